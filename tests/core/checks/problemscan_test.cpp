#include "core/checks/checkengine.h"
#include "core/checks/problemscan.h"
#include "faketoolkit.h"
#include "core/editor/editingstate.h"
#include "core/editor/loadlanguagefiles.h"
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
        state.PhraseTable.setHeader("English", "Deutsch");
        const char16_t *rows[][2] = {
            {u"Open", u"Öffnen"},    // 1
            {u"Open %s", u"Öffnen"}, // 2: %s lost
            {u"Close", u""},         // 3
            {u"Line\\n", u"Zeile"},  // 4: line break lost
            {u"Note", u"Notiz]"},    // 5: "[Tip=Notiz]"
        };
        for (const auto &row : rows)
            state.PhraseTable.appendPhrase(QString::fromUtf16(row[0]), QString::fromUtf16(row[1]));
        state.PhraseKeyIndex = {{"Menu", "Open", 0}, {"Menu", "OpenAs", 1}, {"Menu", "Close", 2},
                                {"Msg", "Line", 3},  {"Msg", "Note", 4},    {"Msg", "[Tip", 4}};
        state.SourceLangID = 1033;
        state.TargetLangID = 1031;
        state.UntranslatedCount = 1;
        toolkit.setGridRow(1);
        engine.setEnabled("newlines", true); // off by default
    }

    EditingState state;
    FakeToolkit toolkit{state};
    CheckEngine engine;
};

TEST_F(ProblemScan, FindsTheRowsWithProblems)
{
    const PhraseSnapshot snapshot = TakePhraseSnapshot(state);
    const auto rows = ScanRows(snapshot, engine.enabledChecks(), engine.options);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].row, 2);
    EXPECT_EQ(rows[0].findings[0].check, QStringLiteral("printf"));
    EXPECT_EQ(rows[1].row, 4);
    EXPECT_EQ(rows[1].findings[0].check, QStringLiteral("newlines"));
    EXPECT_EQ(rows[2].row, 5);
    EXPECT_EQ(rows[2].findings.back().check, QStringLiteral("header-line"));

    const std::vector<int> first =
        FirstKeyOfRows(state.PhraseKeyIndex, state.PhraseTable.rowCount());
    EXPECT_EQ(first, (std::vector<int>{-1, 0, 1, 2, 3, 4}));

    // Edits after the snapshot do not reach it.
    state.PhraseTable.setTarget(2, "%s öffnen");
    EXPECT_EQ(ScanRows(snapshot, engine.enabledChecks(), engine.options).size(), 3u);
    EXPECT_EQ(ScanRows(TakePhraseSnapshot(state), engine.enabledChecks(), engine.options).size(),
              2u);
}

TEST_F(ProblemScan, FindNextProblemMovesThroughTheRowChange)
{
    const auto headerKeys = HeaderRiskKeys(state.PhraseKeyIndex);
    toolkit.type("Offen %d"); // a problem in the shown row, committed by the move
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 2);
    EXPECT_EQ(state.PhraseTable.target(1), QStringLiteral("Offen %d"));
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 4);
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 5);
    EXPECT_FALSE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 5);
    EXPECT_EQ(toolkit.messages, QStringList{NoProblemFoundText()});

    // Switched-off checks do not stop it.
    toolkit.setGridRow(1);
    engine.setEnabled("printf", false);
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, headerKeys));
    EXPECT_EQ(toolkit.row, 4);
}

} // namespace

namespace {

// The sample files hold real interface texts translated by hand: a checker that flags them
// would cost the translator's trust.
TEST(SampleFiles, RealTranslationsStayQuiet)
{
    const QString folder = QStringLiteral(GLOSSMITH_SAMPLE_DIR "/");
    for (const char *target : {"English.lng", "French.lng"}) {
        EditingState state;
        FakeToolkit toolkit(state);
        ASSERT_TRUE(LoadLanguageFiles(state, toolkit, folder + "German.lng", folder + target));
        CheckEngine engine;
        const auto rows =
            ScanRows(TakePhraseSnapshot(state), engine.enabledChecks(), engine.options);
        for (const RowFindings &row : rows) {
            ADD_FAILURE() << target << " row " << row.row << ": "
                          << row.findings[0].check.toStdString() << ": "
                          << row.findings[0].message.toStdString();
        }
    }
}

} // namespace
