/*
 * Checks that one call of SetRowTexts leaves the whole editor in step: row targets, untranslated
 * count, shown pane, modified flag, status bar and undo history. Each case builds a fresh Table,
 * so no rows or history pass from one case to the next. Where a case types into the pane, that
 * happens before the call, because the typed text is what the call must not overwrite.
 */
#include "faketoolkit.h"

#include "core/editor/editorsession.h"
#include "core/editor/rowtexts.h"
#include "core/editor/selectcell.h"

#include <gtest/gtest.h>

namespace {

// Rows 1-3: "eins" translated, row 2 empty, row 3 translated. Row 2 is on show.
struct Table
{
    EditorSession state;
    FakeToolkit toolkit{state};

    Table()
    {
        PairContents pair;
        pair.table.setHeader(QStringLiteral("Deutsch"), QStringLiteral("English"));
        pair.table.appendPhrase(QStringLiteral("eins"), QStringLiteral("one"));
        pair.table.appendPhrase(QStringLiteral("zwei"), QString());
        pair.table.appendPhrase(QStringLiteral("drei"), QStringLiteral("three"));
        // Set by hand, so it has to match the one empty target above. The expected counts start
        // from it: clearing row 1 and filling row 2 gives 1 + 1 - 1 = 1.
        pair.untranslated = 1;
        state.doc().take(std::move(pair));
        toolkit.setGridRow(2);
    }
};

// Every caller's policy over the same table: which rows change, the count, the status bar,
// and the shown row's pane, which never loses what the translator is typing.
TEST(SetRowTexts, EachPolicyChangesTheRowsItMayAndKeepsTheCount)
{
    struct Case
    {
        const char *name;
        RowUpdate update;
        bool typing; // the translator has typed into the shown row's pane
        std::vector<RowText> changes;
        QStringList targets; // rows 1-3 afterwards
        int untranslated;
        QString pane;
        // The return value counts the changes carried out, not the distinct rows: two changes to
        // row 3 give 2, while row 9, outside the table, adds nothing.
        int changed;
    } cases[] = {
        {"set and clear",
         {},
         false,
         {{1, ""}, {2, "two"}, {9, "outside"}},
         {"", "two", "three"},
         1,
         "two",
         2},
        {"typing keeps the pane", {}, true, {{2, "two"}}, {"one", "two", "three"}, 0, "mine", 1},
        {"a later change wins",
         {},
         false,
         {{3, "3"}, {3, "drei!"}},
         {"one", "", "drei!"},
         1,
         "",
         2},
        {"fills only empty rows",
         {QStringLiteral("Fill"), true},
         false,
         {{1, "uno"}, {2, "two"}, {3, ""}},
         {"one", "two", "three"},
         0,
         "two",
         1},
        {"fills skip a row being written",
         {QStringLiteral("Fill"), true},
         true,
         {{2, "two"}},
         {"one", "", "three"},
         1,
         "mine",
         0},
        {"replace all keeps the count",
         {QStringLiteral("Replace All"), false, true},
         false,
         {{1, ""}},
         {"", "", "three"},
         1,
         "",
         1},
        {"a translation run shows its answer as it came",
         {QStringLiteral("Translation Run"), true},
         false,
         {{2, "a \\~ b", "a \\~ b"}},
         {"one", "a \\~ b", "three"},
         0,
         "a \\~ b",
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        if (c.typing)
            t.toolkit.type(QStringLiteral("mine"));
        EXPECT_EQ(SetRowTexts(t.state, t.toolkit, c.changes, c.update), c.changed);
        // Table rows count from 1 and the expected list from 0.
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(t.state.doc().PhraseTable().target(row), c.targets[row - 1]) << row;
        EXPECT_EQ(t.state.doc().UntranslatedCount(), c.untranslated);
        EXPECT_EQ(t.toolkit.targetPane, c.pane);
        EXPECT_EQ(t.state.TargetModified, c.changed > 0);
        // With keepCounters the count is left alone even when it no longer fits the rows: Replace
        // All empties row 1 beside the empty row 2, yet the count stays 1.
        const bool counted = c.changed > 0 && !c.update.keepCounters;
        EXPECT_EQ(t.toolkit.status[1],
                  counted ? StillToTranslateText(c.untranslated) : StillToTranslateText(1));
        // One call is one step of the history.
        EXPECT_EQ(t.state.History.count(), c.changed > 0 ? 1 : 0);
    }
}

} // namespace
