/*
 * Runs the searches and replacements over one small table in which row 0 is the header and the
 * phrases start at row 1. Two positions matter: toolkit.row, the grid row a search starts from,
 * and state.CurrentRow, the row whose texts are in the panes, or -1 when none is shown. A typed
 * edit stays in the target pane until its row is left or a replace takes it in; that commit
 * encodes an equals sign and adjusts the untranslated count. A replacement itself does neither, so
 * several tests compare the values before and after a row change.
 */
#include "core/search/searchrows.h"

#include "core/editor/editorsession.h"
#include "core/editor/selectcell.h"
#include "faketoolkit.h"

#include <gtest/gtest.h>

namespace {

// A loaded table with row 1 shown, as after a load.
class SearchRows : public ::testing::Test
{
protected:
    SearchRows()
    {
        PairContents pair;
        pair.table.setHeader(QStringLiteral("Deutsch Datei"), QStringLiteral("English Datei"));
        const char16_t *rows[][2] = {
            {u"Datei öffnen", u"Open file"},  // 1
            {u"Speichern", u" "},             // 2: only a space, not empty
            {u"Hilfe", u"datei help"},        // 3: match in the target alone
            {u"a\\~b", u"x\\ny"},             // 4: "a=b" and a line break, stored
            {u"Ende", u""},                   // 5
            {u"Schließen", u""},              // 6
            {u"Letzte Datei", u"Last Datei"}, // 7
        };
        for (const auto &row : rows)
            pair.table.appendPhrase(QString::fromUtf16(row[0]), QString::fromUtf16(row[1]));
        // Set by hand to agree with the empty targets of rows 5 and 6; the space in row 2 does not
        // count. The tests expect counts that start from this 2, so a new row with an empty target
        // has to raise it.
        pair.untranslated = 2;
        state.doc().take(std::move(pair));
        // Has to come after take(), since the row to show is in the table handed over there.
        toolkit.setGridRow(1);
    }

    void moveTo(int row) { toolkit.setGridRow(row); }
    QString target(int row) const { return state.doc().PhraseTable().target(row); }

    // Declared before `toolkit`, which is built from it: members are constructed in the order of
    // declaration.
    EditorSession state;
    FakeToolkit toolkit{state};
};

// Row 0 is the header and can never be a result, which leaves 0 free to mean that nothing was
// found.
struct FindCase
{
    int from; // grid row before the search; -1 = none
    const char16_t *find;
    bool matchCase;
    int expected; // selected row; 0 = "No match found."
};

TEST_F(SearchRows, FindNextSelectsTheNextMatchingRow)
{
    const FindCase cases[] = {
        {1, u"datei", false, 3},   // the row after the current one, target column
        {1, u"Datei", true, 7},    // match case passes over "datei"
        {3, u"DATEI", false, 7},   // source column
        {7, u"datei", false, 0},   // last row: no wrap-around to earlier matches
        {1, u"öffnen", false, 0},  // the current row itself is never reported
        {-1, u"Datei", true, 1},   // no current row: starts at row 1
        {0, u"Deutsch", false, 0}, // the header never matches
        {0, u"English", false, 0}, {1, u"=", false, 0}, // stored as backslash and tilde
        {1, u"\\~", true, 4},      {1, u"\\n", true, 4},
    };
    for (const FindCase &c : cases) {
        // Assigned directly, not through setGridRow, so state.CurrentRow still has the row the
        // previous case left. The third case starts at 3 while CurrentRow is 7 and still expects
        // row 7: the search counts from the grid's row.
        toolkit.row = c.from;
        // Messages add up over calls; without this the exact comparison below would also see those
        // of earlier cases.
        toolkit.messages.clear();
        const bool found = FindNextPhrase(state, toolkit, QString::fromUtf16(c.find), c.matchCase);
        const QString label = QString::fromUtf16(c.find) + " from " + QString::number(c.from);
        if (c.expected > 0) {
            EXPECT_TRUE(found) << label.toStdString();
            EXPECT_EQ(toolkit.row, c.expected) << label.toStdString();
            EXPECT_EQ(state.CurrentRow, c.expected) << label.toStdString();
            EXPECT_TRUE(toolkit.messages.isEmpty()) << label.toStdString();
        } else {
            EXPECT_FALSE(found) << label.toStdString();
            EXPECT_EQ(toolkit.row, c.from) << label.toStdString();
            EXPECT_EQ(toolkit.messages, QStringList{NoMatchFoundText()}) << label.toStdString();
        }
    }
}

TEST_F(SearchRows, FindNextEmptySelectsTheNextEmptyTarget)
{
    const struct
    {
        int from;
        int expected; // 0 = "No (more) empty field found."
    } cases[] = {{1, 5}, {-1, 5}, {0, 5}, {5, 6}, {6, 0}, {7, 0}};
    // From row 1 the search passes row 2, whose target is a single space, and stops at row 5. From
    // 6 and 7 it does not wrap round to row 5.
    for (const auto &c : cases) {
        toolkit.row = c.from;
        toolkit.messages.clear();
        const bool found = FindNextEmptyTarget(state, toolkit);
        EXPECT_EQ(found, c.expected > 0) << "from " << c.from;
        EXPECT_EQ(toolkit.row, c.expected > 0 ? c.expected : c.from) << "from " << c.from;
        EXPECT_EQ(toolkit.messages.isEmpty(), c.expected > 0) << "from " << c.from;
        if (c.expected == 0) {
            EXPECT_EQ(toolkit.messages, QStringList{NoEmptyFieldFoundText()});
        }
    }
}

TEST_F(SearchRows, FindPreviousCountsUpwardsToRowOne)
{
    const FindCase cases[] = {
        {7, u"datei", false, 3},  // nearest first
        {3, u"DATEI", false, 1},  // source column
        {7, u"Datei", true, 1},   // match case passes over "datei"
        {1, u"datei", false, 0},  // first row: no wrap-around to later matches
        {7, u"Letzte", false, 0}, // the current row itself is never reported
        {-1, u"Datei", true, 0},  // no current row: nothing above it
    };
    for (const FindCase &c : cases) {
        toolkit.row = c.from;
        toolkit.messages.clear();
        const QString label = QString::fromUtf16(c.find) + " from " + QString::number(c.from);
        const bool found =
            FindPreviousPhrase(state, toolkit, QString::fromUtf16(c.find), c.matchCase);
        EXPECT_EQ(found, c.expected > 0) << label.toStdString();
        EXPECT_EQ(toolkit.row, c.expected > 0 ? c.expected : c.from) << label.toStdString();
        EXPECT_EQ(toolkit.messages,
                  c.expected > 0 ? QStringList() : QStringList{NoMatchFoundText()})
            << label.toStdString();
    }
    // From row 5 nothing is found, because the space in row 2 is not an empty target.
    for (auto [from, expected] : {std::pair{7, 6}, std::pair{6, 5}, std::pair{5, 0}}) {
        toolkit.row = from;
        toolkit.messages.clear();
        EXPECT_EQ(FindPreviousEmptyTarget(state, toolkit), expected > 0) << from;
        EXPECT_EQ(toolkit.row, expected > 0 ? expected : from) << from;
    }
    // The list is cleared before each step, so this is what the last one, from row 5, reported.
    EXPECT_EQ(toolkit.messages, QStringList{NoEmptyFieldFoundText()});
}

TEST_F(SearchRows, MovingCommitsTheRowLeft)
{
    moveTo(5);
    toolkit.type(QStringLiteral("Ende=Schluss"));
    // Going on to row 6 commits row 5: its target turns from empty into text, so the count falls
    // from 2 to 1, and the "=" is stored as backslash and tilde.
    ASSERT_TRUE(FindNextEmptyTarget(state, toolkit));
    EXPECT_EQ(target(5), QStringLiteral("Ende\\~Schluss"));
    EXPECT_EQ(state.doc().UntranslatedCount(), 1);
    EXPECT_TRUE(state.TargetModified);
    EXPECT_EQ(toolkit.targetPane, QString());
    EXPECT_EQ(toolkit.sourcePane, QStringLiteral("Schließen"));
}

TEST_F(SearchRows, ReplaceDialogFindNextLooksAtTargetsOnly)
{
    EXPECT_TRUE(FindNextTarget(state, toolkit, QStringLiteral("Datei"), false));
    EXPECT_EQ(toolkit.row, 3);
    // Back to row 1 so that row 5 lies ahead: "Ende" is there, but only as a source.
    toolkit.row = 1;
    EXPECT_FALSE(FindNextTarget(state, toolkit, QStringLiteral("Ende"), false));
    EXPECT_EQ(toolkit.messages, QStringList{NoMatchFoundText()});
}

TEST_F(SearchRows, ReplaceWhereTheRowDoesNotMatchOnlyMovesOn)
{
    // Row 1 has "Datei" in its source alone, so nothing is replaced. The grid goes on to row 3,
    // the next matching target, and that text is shown but not yet changed.
    ReplaceInGridRow(state, toolkit, QStringLiteral("datei"), QStringLiteral("file"), false);
    EXPECT_EQ(target(1), QStringLiteral("Open file"));
    EXPECT_FALSE(state.TargetModified);
    EXPECT_EQ(toolkit.row, 3);
    EXPECT_EQ(toolkit.targetPane, QStringLiteral("datei help"));
    EXPECT_EQ(target(3), QStringLiteral("datei help"));
}

TEST_F(SearchRows, ReplaceInTheLastMatchingRowStaysThere)
{
    moveTo(7);
    // The message is about the search for a further match after the replacement, so it appears
    // although row 7 itself was changed.
    ReplaceInGridRow(state, toolkit, QStringLiteral("Datei"), QStringLiteral("File"), true);
    EXPECT_EQ(target(7), QStringLiteral("Last File"));
    EXPECT_EQ(toolkit.targetPane, QStringLiteral("Last File"));
    EXPECT_TRUE(state.TargetModified);
    EXPECT_EQ(toolkit.row, 7);
    EXPECT_EQ(toolkit.messages, QStringList{NoMatchFoundText()});
}

TEST_F(SearchRows, ReplaceByAnEqualsSignIsEncodedWhenThePaneIsCommitted)
{
    moveTo(3);
    // No later target contains " help", so the grid stays on row 3 and nothing commits the pane
    // yet: table and pane both hold the plain "=".
    ReplaceInGridRow(state, toolkit, QStringLiteral(" help"), QStringLiteral("="), true);
    EXPECT_EQ(target(3), QStringLiteral("datei="));
    EXPECT_EQ(toolkit.targetPane, QStringLiteral("datei="));
    // Leaving row 3 commits its pane, and only now does the stored text get its escape.
    moveTo(4);
    EXPECT_EQ(target(3), QStringLiteral("datei\\~"));
}

TEST_F(SearchRows, ReplaceThatEmptiesTheShownRowCountsAtTheRowChange)
{
    moveTo(3);
    // The target is emptied at once, but the count stays at 2 while the row is shown. The move to
    // row 1 commits the empty pane and raises it to 3.
    ReplaceInGridRow(state, toolkit, QStringLiteral("datei help"), QString(), true);
    EXPECT_EQ(target(3), QString());
    EXPECT_EQ(toolkit.targetPane, QString());
    EXPECT_EQ(state.doc().UntranslatedCount(), 2);
    EXPECT_EQ(toolkit.row, 3);
    moveTo(1);
    EXPECT_EQ(state.doc().UntranslatedCount(), 3);
    EXPECT_EQ(target(3), QString());
}

TEST_F(SearchRows, ReplaceTakesAnEditTypedInTheShownRow)
{
    moveTo(5);
    toolkit.type(QStringLiteral("Datei Ende"));
    // The typed text has to reach the table before the match is tested, since the stored target of
    // row 5 was empty. "Datei Ende" becomes "File Ende", and the search then passes the empty row
    // 6 and stops at row 7.
    ReplaceInGridRow(state, toolkit, QStringLiteral("datei"), QStringLiteral("File"), false);
    EXPECT_EQ(target(5), QStringLiteral("File Ende"));
    EXPECT_EQ(toolkit.row, 7);
    // Counted once, when the edit went in, not again when the row was left.
    EXPECT_EQ(state.doc().UntranslatedCount(), 1);
}

TEST_F(SearchRows, ReplaceWithNoRowShownLeavesThePanesEmpty)
{
    moveTo(7);
    // Called for its after-effect: it changes row 3 and leaves no row shown, while the grid stays
    // on row 7. The replacement below therefore works on the grid's row and must not fill the
    // panes.
    ReplaceAllTargets(state, toolkit, QStringLiteral("help"), QStringLiteral("Hilfe"), true);
    ASSERT_EQ(state.CurrentRow, -1);
    ReplaceInGridRow(state, toolkit, QStringLiteral("Datei"), QStringLiteral("File"), true);
    EXPECT_EQ(target(7), QStringLiteral("Last File"));
    EXPECT_EQ(toolkit.targetPane, QString());
    EXPECT_EQ(state.CurrentRow, -1);
    EXPECT_EQ(toolkit.row, 7);
}

TEST_F(SearchRows, ReplaceAllChangesEveryMatchingTargetAndEmptiesThePanes)
{
    moveTo(4);
    // The result counts the changed rows, here 3 and 7. The "=" goes into the table as it is,
    // without the escape a commit would give it.
    ASSERT_EQ(
        ReplaceAllTargets(state, toolkit, QStringLiteral("datei"), QStringLiteral("="), false), 2);
    EXPECT_EQ(target(3), QStringLiteral("= help"));
    EXPECT_EQ(target(7), QStringLiteral("Last ="));
    EXPECT_EQ(state.doc().PhraseTable().source(1), QStringLiteral("Datei öffnen"));
    // The column comes first and the row second, so this is the header above the targets. It
    // contains "Datei" and must stay as it was, like the source in row 1.
    EXPECT_EQ(state.doc().PhraseTable().cell(1, 0), QStringLiteral("English Datei"));
    EXPECT_TRUE(state.TargetModified);
    EXPECT_EQ(state.CurrentRow, -1);
    EXPECT_EQ(toolkit.row, 4);
    EXPECT_EQ(toolkit.sourcePane, QString());
    EXPECT_EQ(toolkit.targetPane, QString());
    EXPECT_EQ(toolkit.messages, QStringList{SearchFinishedText()});
}

TEST_F(SearchRows, ReplaceAllWithoutAMatchChangesNothing)
{
    moveTo(3);
    // Without a match the panes are not emptied and row 3 stays the current row; only the closing
    // message is the same as after a successful run.
    EXPECT_EQ(ReplaceAllTargets(state, toolkit, QStringLiteral("zzz"), QStringLiteral("y"), true),
              0);
    EXPECT_EQ(state.CurrentRow, 3);
    EXPECT_EQ(toolkit.targetPane, QStringLiteral("datei help"));
    EXPECT_EQ(toolkit.sourcePane, QStringLiteral("Hilfe"));
    EXPECT_FALSE(state.TargetModified);
    EXPECT_EQ(toolkit.messages, QStringList{SearchFinishedText()});
}

TEST_F(SearchRows, ReplaceAllThatEmptiesATargetLeavesTheCountAlone)
{
    // Row 1 is written in the table, not committed from the pane, so the count and the status text
    // stay at 2. Since no row is shown afterwards, the move to row 2 has nothing to commit and
    // does not change the count either.
    ReplaceAllTargets(state, toolkit, QStringLiteral("Open file"), QString(), true);
    EXPECT_EQ(target(1), QString());
    EXPECT_EQ(state.doc().UntranslatedCount(), 2);
    EXPECT_EQ(toolkit.status[1], StillToTranslateText(2));
    moveTo(2);
    EXPECT_EQ(state.doc().UntranslatedCount(), 2);
}

TEST_F(SearchRows, ReplaceAllKeepsAnEditTypedInTheShownRow)
{
    moveTo(6);
    toolkit.type(QStringLiteral("Datei schließen"));
    // The edit is committed first, which lowers the count to 1, and is then searched like the
    // other targets. Row 3 is left out because its "datei" differs in case.
    ReplaceAllTargets(state, toolkit, QStringLiteral("Datei"), QStringLiteral("File"), true);
    EXPECT_EQ(target(6), QStringLiteral("File schließen"));
    EXPECT_EQ(target(7), QStringLiteral("Last File"));
    EXPECT_EQ(state.doc().UntranslatedCount(), 1);
    EXPECT_EQ(state.CurrentRow, -1);
}

TEST_F(SearchRows, ReplaceAllWithoutAMatchCommitsAnEditOnce)
{
    moveTo(6);
    toolkit.type(QStringLiteral("Schließen"));
    // The edit is committed even though nothing matches, and row 6 stays shown. Leaving it later
    // commits the same text again, which must not lower the count a second time.
    ReplaceAllTargets(state, toolkit, QStringLiteral("zzz"), QStringLiteral("y"), true);
    EXPECT_EQ(target(6), QStringLiteral("Schließen"));
    EXPECT_EQ(state.doc().UntranslatedCount(), 1);
    EXPECT_TRUE(state.TargetModified);
    EXPECT_EQ(state.CurrentRow, 6);
    moveTo(7);
    EXPECT_EQ(state.doc().UntranslatedCount(), 1);
}

} // namespace
