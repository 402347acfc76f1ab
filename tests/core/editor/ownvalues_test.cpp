/*
 * Checks that keys sharing one source text keep differing target texts through load and save. The
 * parameterised cases write a German and an English file, load them, optionally type into the
 * shared row and undo that, then save by one of two routes and compare the lines on disk. Typing
 * into the row replaces the texts of all its keys, while undo brings the separate ones back. A
 * last test without the fixture requires an unedited pair to come back byte for byte.
 */
#include "core/document/ownvalues.h"
#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/languages/updateall.h"
#include "core/undo/undocommands.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// One German text behind three keys; English needs two words where German has one.
const QByteArray German =
    CrLfLines({"[General]", "Tellora=5.0", "LangID=1031", "LangName=Deutsch", "[coreutils]",
               "T0541=%lu Benutzer", "T0542=%lu Benutzer", "T0543=%lu Benutzer", "T0600=Datei"});

// The argument is a whole line, not a value, so a case can pass a key with text, an empty key or a
// comment line. It lands between T0542 and T0600, and that position matters to the expected
// output.
QByteArray English(const char *third)
{
    return CrLfLines({"", "[General]", "Glossmith=1.3", "Tellora=5.0", "LangName=English",
                      "LangID=1033", "", "[coreutils]", "T0541=%lu user", "T0542=%lu users", third,
                      "T0600=File"});
}

struct OwnValuesCase
{
    const char *name;
    const char *third;   // the third key's line in the target file, or "" for none
    const char *typed;   // typed into the shared row and committed, or nullptr
    bool undoTyping;     // then taken back
    bool updateAll;      // saved by Update all instead of Ctrl+S
    QByteArray expected; // the [coreutils] lines after the save
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then show the case name instead of a dump of the object.
void PrintTo(const OwnValuesCase &c, std::ostream *os)
{
    *os << c.name;
}

class OwnValues : public ::testing::TestWithParam<OwnValuesCase>
{
protected:
    // Members are built in this order: the toolkit takes the session, so state has to be declared
    // before it.
    TestFolder dir;
    EditorSession state;
    FakeToolkit toolkit{state};
};

TEST_P(OwnValues, SaveKeepsEveryKeysOwnTranslationUnlessItsRowWasEdited)
{
    const OwnValuesCase &c = GetParam();
    state.ProgramFolder = dir.root() + QLatin1Char('/');
    const QString source = dir.write("German.lng", German);
    const QString target = dir.write("English.lng", English(c.third));
    state.doc().setFileNames(source, target);
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, source, target));
    // The row shows the first key's text. T0542 differs from it and counts as its own translation;
    // T0543 is equal, empty or absent, so the count stays 1 in each case.
    EXPECT_EQ(state.doc().PhraseTable().target(1), "%lu user");
    EXPECT_EQ(toolkit.status[2], "3 keys; 1 has its own translation: coreutils:T0542 = %lu users");

    // The load leaves row 1 current, so the text goes into the shared row, and moving to row 2
    // commits it.
    if (c.typed) {
        toolkit.type(QString::fromUtf8(c.typed));
        toolkit.setGridRow(2);
        // Told once, where it stays until the next row change.
        EXPECT_TRUE(toolkit.status[2].contains("coreutils:T0542 = %lu users"));
        // After the edit all three keys have the same text, so coming back to row 1 and leaving
        // again brings no message.
        toolkit.setGridRow(1);
        toolkit.setGridRow(2);
        EXPECT_EQ(toolkit.status[2], "");
    }
    // Undo has to restore T0542's separate "%lu users" as well as the row's "%lu user".
    if (c.undoTyping) {
        ASSERT_TRUE(UndoEdit(state, toolkit));
    }

    if (c.updateAll) {
        ASSERT_TRUE(UpdateAllLanguageFiles(state, toolkit, [] {}));
    } else {
        ASSERT_TRUE(SaveTargetLanguage(state, toolkit, false));
    }
    const QByteArray saved = dir.read("English.lng");
    // Anchoring at the section header checks the order of the lines too: a missing T0543 is
    // expected after T0600, with the comment line left in place.
    EXPECT_TRUE(saved.contains("[coreutils]\r\n" + c.expected)) << saved.toStdString();
}

// The lambda's result becomes part of the test name, so case names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    SharedText, OwnValues,
    ::testing::Values(
        OwnValuesCase{
            "OpenAndSave", "T0543=%lu user", nullptr, false, false,
            CrLfLines({"T0541=%lu user", "T0542=%lu users", "T0543=%lu user", "T0600=File"})},
        OwnValuesCase{
            "RowEdited", "T0543=%lu user", "%lu people", false, false,
            CrLfLines({"T0541=%lu people", "T0542=%lu people", "T0543=%lu people", "T0600=File"})},
        OwnValuesCase{
            "RowEditedThenUndone", "T0543=%lu user", "%lu people", true, false,
            CrLfLines({"T0541=%lu user", "T0542=%lu users", "T0543=%lu user", "T0600=File"})},
        OwnValuesCase{
            "UpdateAll", "T0543=%lu user", nullptr, false, true,
            CrLfLines({"T0541=%lu user", "T0542=%lu users", "T0543=%lu user", "T0600=File"})},
        // An empty or missing value is no translation of its own: it takes the row's text.
        OwnValuesCase{
            "ThirdKeyEmpty", "T0543=", nullptr, false, false,
            CrLfLines({"T0541=%lu user", "T0542=%lu users", "T0543=%lu user", "T0600=File"})},
        OwnValuesCase{"ThirdKeyMissing", "; no third key", nullptr, false, false,
                      CrLfLines({"T0541=%lu user", "T0542=%lu users", "; no third key",
                                 "T0600=File", "T0543=%lu user"})}),
    [](const auto &info) { return std::string(info.param.name); });

// The issue's own case: two keys, two English texts, one German text; open and save.
TEST(OwnValuesGerman, BothEnglishTextsSurviveOpenAndSave)
{
    TestFolder dir;
    EditorSession state;
    FakeToolkit toolkit{state};
    const QByteArray german =
        CrLfLines({"[General]", "LangID=1031", "[who]", "One=%lu Benutzer", "Many=%lu Benutzer"});
    // The whole file is compared after the save, so the blank lines, the header order and the
    // empty Tellora value, which the German file lacks, count as well.
    const QByteArray english =
        CrLfLines({"", "[General]", "Glossmith=1.3", "Tellora=", "LangName=English", "LangID=1033",
                   "", "[who]", "One=%lu user", "Many=%lu users"});
    const QString target = dir.write("English.lng", english);
    state.doc().setTargetFileName(target);
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, dir.write("German.lng", german), target));
    ASSERT_TRUE(SaveTargetLanguage(state, toolkit, false));
    EXPECT_EQ(dir.read("English.lng"), english);
    EXPECT_EQ(OwnValuesContext(state.doc(), 1),
              "2 keys; 1 has its own translation: who:Many = %lu users");
}

} // namespace
