/*
 * Runs the enabled checks over small in-memory pairs and over the sample files, and compares the
 * rows and keys they report. Scans work on a snapshot taken from the session's document, so a test
 * that edits a row needs a new snapshot to see the effect. The search for the next problem instead
 * works on the live session through a fake toolkit, whose current row is both its starting point
 * and its result. Rows count from 1 throughout, while phrases and keys count from 0.
 */
#include "core/checks/checkengine.h"
#include "core/checks/problemscan.h"
#include "core/document/ownvalues.h"
#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// Rows 2 and 4 have problems; row 3 is untranslated; row 5 holds a key line that would read
// back as a header.
class ProblemScan : public ::testing::Test
{
protected:
    ProblemScan()
    {
        PairContents pair;
        pair.table.setHeader("English", "Deutsch");
        const char16_t *rows[][2] = {
            {u"Open", u"Öffnen"},    // 1
            {u"Open %s", u"Öffnen"}, // 2: %s lost
            {u"Close", u""},         // 3
            {u"Line\\n", u"Zeile"},  // 4: line break lost
            {u"Note", u"Notiz]"},    // 5: "[Tip=Notiz]"
        };
        for (const auto &row : rows)
            pair.table.appendPhrase(QString::fromUtf16(row[0]), QString::fromUtf16(row[1]));
        // The number is the phrase from 0, so the two keys with 4 share row 5. Of these only
        // "[Tip" makes a line that starts and ends with a bracket.
        pair.index = {{"Menu", "Open", 0}, {"Menu", "OpenAs", 1}, {"Menu", "Close", 2},
                      {"Msg", "Line", 3},  {"Msg", "Note", 4},    {"Msg", "[Tip", 4}};
        pair.sourceLangID = 1033;
        pair.targetLangID = 1031;
        // Set by hand to match the one empty target above.
        pair.untranslated = 1;
        // The pair is moved from here and must be complete by now.
        state.doc().take(std::move(pair));
        toolkit.setGridRow(1);
        engine.setEnabled("newlines", true); // off by default
    }

    // Declared before the toolkit, which is built from it: members are initialised in this order
    // and destroyed in reverse.
    EditorSession state;
    FakeToolkit toolkit{state};
    CheckEngine engine;
};

TEST_F(ProblemScan, FindsTheRowsWithProblems)
{
    const PhraseSnapshot snapshot = TakePhraseSnapshot(state.doc());
    const auto rows = ScanRows(snapshot, engine.enabledChecks(), engine.options);
    // Stops the test on a wrong count, since the lines below index into the rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].row, 2);
    EXPECT_EQ(rows[0].findings[0].check, QStringLiteral("printf"));
    EXPECT_EQ(rows[1].row, 4);
    EXPECT_EQ(rows[1].findings[0].check, QStringLiteral("newlines"));
    EXPECT_EQ(rows[2].row, 5);
    EXPECT_EQ(rows[2].findings.back().check, QStringLiteral("header-line"));

    // Indexed by row number, so slot 0 belongs to no row and holds -1. Row 5 has keys 4 and 5 and
    // gives the first, 4.
    const std::vector<int> first =
        FirstKeyOfRows(state.doc().PhraseKeyIndex(), state.doc().PhraseTable().rowCount());
    EXPECT_EQ(first, (std::vector<int>{-1, 0, 1, 2, 3, 4}));

    // Edits after the snapshot do not reach it.
    state.doc().setRowTarget(2, "%s öffnen");
    EXPECT_EQ(ScanRows(snapshot, engine.enabledChecks(), engine.options).size(), 3u);
    EXPECT_EQ(
        ScanRows(TakePhraseSnapshot(state.doc()), engine.enabledChecks(), engine.options).size(),
        2u);
}

TEST_F(ProblemScan, FindNextProblemMovesThroughTheRowChange)
{
    // Comes from the key index alone, so one result serves all searches here, which only see
    // targets change.
    const auto headerKeys = HeaderRiskKeys(state.doc().PhraseKeyIndex());
    toolkit.type("Offen %d"); // a problem in the shown row, committed by the move
    // The search starts after the shown row: it goes to row 2 although row 1 has just become a
    // problem itself.
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 2);
    EXPECT_EQ(state.doc().PhraseTable().target(1), QStringLiteral("Offen %d"));
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 4);
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 5);
    // Row 1 still has its problem, so a false result here also shows that the search does not wrap
    // around. The row stays where it was and one message is given.
    EXPECT_FALSE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 5);
    EXPECT_EQ(toolkit.messages, QStringList{NoProblemFoundText()});

    // Switched-off checks do not stop it.
    toolkit.setGridRow(1);
    engine.setEnabled("printf", false);
    // Row 2 has only its printf problem, so the search now passes it, and untranslated row 3 as
    // well.
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 4);
}

// Keys sharing a row with a translation of their own are judged by it, at their key.
TEST(OwnTargets, EachKeyIsScannedAndFoundByItsOwnText)
{
    EditorSession state;
    FakeToolkit toolkit{state};
    PairContents pair;
    pair.table.setHeader("Deutsch", "Français");
    pair.table.appendPhrase("Ende", "Fin");               // 1
    pair.table.appendPhrase("Drucken %s", "Imprimer %s"); // 2: C2 lacks %s
    pair.table.appendPhrase("Weiter", "Suite");           // 3: "[Tip=Astuce]"
    pair.index = {{"S", "End", 0},  {"S", "C1", 1},   {"S", "C2", 1},
                  {"S", "More", 2}, {"S", "[Tip", 2}, {"S", "Next", 2}};
    // The numbers are positions in pair.index: 2 is C2, 4 is "[Tip" and 5 is Next, whose value
    // equals the row's text. Both table and index are read here, so this has to happen before the
    // pair is moved away.
    pair.ownValues = FindOwnTargetValues(pair.table, pair.index,
                                         {{2, "Impression"}, {4, "Astuce]"}, {5, "Suite"}});
    state.doc().take(std::move(pair));
    CheckEngine engine;
    const auto rows =
        ScanRows(TakePhraseSnapshot(state.doc()), engine.enabledChecks(), engine.options);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].row, 2);
    ASSERT_EQ(rows[0].findings.size(), 1u);
    EXPECT_EQ(rows[0].findings[0].check, QStringLiteral("printf"));
    // C1 uses the row's text, which keeps %s, so the row's single finding must point at C2.
    EXPECT_EQ(rows[0].findings[0].key, 2);
    EXPECT_EQ(rows[1].row, 3);
    ASSERT_EQ(rows[1].findings.size(), 1u);
    EXPECT_EQ(rows[1].findings[0].check, QStringLiteral("header-line"));
    // The row's text "Suite" would give no header line; only the key's own "Astuce]" closes the
    // bracket.
    EXPECT_EQ(rows[1].findings[0].key, 4);

    const auto headerKeys = HeaderRiskKeys(state.doc().PhraseKeyIndex());
    toolkit.setGridRow(1);
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 2);
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 3);

    // A new text for the row: the save writes it into every key, the own ones are gone.
    toolkit.setGridRow(1);
    state.doc().setRowTarget(2, "Imprimer %s !");
    // C2 now reads the new text with its %s, so row 2 drops out. Row 3 was not edited and keeps
    // its own values and its finding.
    const auto after =
        ScanRows(TakePhraseSnapshot(state.doc()), engine.enabledChecks(), engine.options);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].row, 3);
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 3);
}

} // namespace

namespace {

// The sample files hold real interface texts translated by hand: a checker that flags them
// would cost the translator's trust.
TEST(SampleFiles, RealTranslationsStayQuiet)
{
    // The macro must be a string literal, as it is joined with the "/" at compile time.
    const QString folder = QStringLiteral(GLOSSMITH_SAMPLE_DIR "/");
    for (const char *target : {"English.lng", "French.lng"}) {
        // A new session for each target, so nothing carries over from the file before.
        EditorSession state;
        FakeToolkit toolkit(state);
        // A failed load leaves the whole test, so the remaining target is not tried.
        ASSERT_TRUE(LoadLanguageFiles(state, toolkit, folder + "German.lng", folder + target));
        // Left at its defaults, so checks that are off by default, such as newlines, are not tried
        // on the samples.
        CheckEngine engine;
        const auto rows =
            ScanRows(TakePhraseSnapshot(state.doc()), engine.enabledChecks(), engine.options);
        // Reports each flagged row but only its first finding; a row in the result has at least
        // one.
        for (const RowFindings &row : rows) {
            ADD_FAILURE() << target << " row " << row.row << ": "
                          << row.findings[0].check.toStdString() << ": "
                          << row.findings[0].message.toStdString();
        }
    }
}

} // namespace
