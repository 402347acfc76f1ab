/*
 * Plays short scripts of edits, saves, undos and redos on an editor session without a window and
 * checks what is left. Every test begins with a German source and an English target in which Save
 * and Help are empty. run() turns each line of a script into a call on the shared session and the
 * fake toolkit. The counters and the modified flag are compared first, then the target is saved
 * and its bytes are compared with a file built from the expected changes. A last test follows the
 * row, the pane and the menu captions through two undos.
 */
#include "pageserver.h"
#include "core/webtranslate/translatecommands.h"
#include "ui/webtranslate/twebdata.h"

#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/editor/selectcell.h"
#include "core/languages/properties.h"
#include "core/search/searchrows.h"
#include "core/undo/undocommands.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The text for Open is split because a hex escape takes in every hex digit after it, and the "f"
// that follows is one. The phrases Open, Save, Exit and Help are rows 1 to 4 in the scripts below.
const QByteArray German =
    CrLfLines({"[General]", "Tellora=5.0", "LangID=1031", "LangName=Deutsch", "[Menu]",
               "Open=\xc3\x96"
               "ffnen",
               "Save=Speichern", "Exit=Beenden", "Help=Hilfe"});

// The English target as the save writes it, with some values replaced; the file as loaded
// is English({}), so an open and save leaves it byte for byte.
QByteArray English(const std::map<QByteArray, QByteArray> &changed)
{
    // A vector keeps the order of the file, which a map would sort by key. The two empty values
    // are the two untranslated phrases that an unchanged target reports.
    std::vector<std::pair<QByteArray, QByteArray>> values = {
        {"Glossmith", "1.3"}, {"Tellora", "5.0"}, {"LangName", "English"}, {"LangID", "1033"},
        {"Open", "Open"},     {"Save", ""},       {"Exit", "Exit"},        {"Help", ""}};
    QByteArray file = "\r\n[General]\r\n";
    for (auto &[key, value] : values) {
        // Keys that are not in this list are ignored, so a misspelled key in an expectation
        // changes nothing.
        if (const auto it = changed.find(key); it != changed.end())
            value = it->second;
        file += key + '=' + value + "\r\n";
        // LangID is the last General value, so the phrase section starts right after it.
        if (key == "LangID")
            file += "\r\n[Menu]\r\n";
    }
    return file;
}

// One script with the state it must leave. The count and the flag describe the session before the
// closing save, the expected values the file after it.
struct Sequence
{
    const char *name;
    // Each step is an operation and its arguments, separated by single spaces, so an argument
    // cannot contain a space itself.
    std::vector<const char *> steps;
    std::map<QByteArray, QByteArray> expected; // values that differ from the file as loaded
    int untranslated;
    bool modified;
};

// GoogleTest finds this by the type's namespace and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const Sequence &s, std::ostream *os)
{
    *os << s.name;
}

// Serves the scripts and also a plain TEST_F. GetParam() has no value in the latter, so SetUp()
// must not use it.
class UndoSequence : public ::testing::TestWithParam<Sequence>
{
protected:
    void SetUp() override
    {
        state.ProgramFolder = dir.root() + QLatin1Char('/');
        state.doc().setFileNames(dir.write("German.lng", German),
                                 dir.write("English.lng", English({})));
        // Only the "run" step hands this file on, to tell the translation which server to use.
        settings =
            dir.write("Glossmith.ini",
                      "[General]\r\nTranslate=1\r\nTranslateServer=" + server.base() + "\r\n");
        // Knows just the two source texts whose targets are empty. Anything else is answered with
        // 404, so a request for a row that is already filled would not pass as a translation.
        server.pages = [](const QByteArray &target) {
            const QByteArray text = PageServer::QueryText(target);
            const QByteArray answer = text == "Speichern" ? "Save" : text == "Hilfe" ? "Help" : "";
            return PageServer::Page{.status = answer.isEmpty() ? 404 : 200,
                                    .body = ResultPage(answer)};
        };
        web.setTimeout(5000);
        // Comes last, as it needs the file names set above.
        ASSERT_TRUE(LoadLanguageFiles(state, toolkit, state.doc().SourceFileName(),
                                      state.doc().TargetFileName()));
    }

    void run(const QString &line)
    {
        // Empty parts are kept by the split: "type 1 " gives "type", "1" and "", and typing the
        // empty text erases the row.
        const QStringList w = line.split(QLatin1Char(' '));
        const QString &op = w[0];
        if (op == "type") {
            // Moves to the row first, so a "type" on another row also leaves the current one. On
            // the same row it simply goes on typing.
            toolkit.setGridRow(w[1].toInt());
            toolkit.type(w[2]);
        } else if (op == "move") {
            toolkit.setGridRow(w[1].toInt());
        } else if (op == "undo") {
            EXPECT_TRUE(UndoEdit(state, toolkit)) << line.toStdString();
        } else if (op == "redo") {
            EXPECT_TRUE(RedoEdit(state, toolkit)) << line.toStdString();
        } else if (op == "save") {
            EXPECT_TRUE(SaveTargetLanguage(state, toolkit, false));
        } else if (op == "replaceall") {
            ReplaceAllTargets(state, toolkit, w[1], w[2], false);
        } else if (op == "run") {
            GermanEnglish1Click(state, toolkit, web, settings);
        } else if (op == "props") {
            ApplyProperties(state, w[1].toInt(), w[2]);
        } else if (op == "revert") {
            // The answer has to be waiting before the call, because reverting asks for
            // confirmation.
            toolkit.answers.push_back(MessageBox::Yes);
            EXPECT_TRUE(RevertToSaved(state, toolkit));
        } else if (op == "revertrow") {
            EXPECT_TRUE(RevertRow(state, toolkit));
        } else {
            // Leaves only this function; the remaining steps still run, but the test is marked as
            // failed.
            FAIL() << "unknown step " << line.toStdString();
        }
    }

    TestFolder dir;
    EditorSession state;
    // Built from the session, so it has to stay declared after it.
    FakeToolkit toolkit{state};
    PageServer server;
    TWebData web;
    QString settings;
};

TEST_P(UndoSequence, LeavesTheStateAndTheSavedBytesExpected)
{
    const Sequence &s = GetParam();
    for (const char *step : s.steps)
        run(QString::fromUtf8(step));
    EXPECT_EQ(state.doc().UntranslatedCount(), s.untranslated);
    // Has to be read before the save below, which would settle the flag.
    EXPECT_EQ(state.TargetModified, s.modified);
    EXPECT_EQ(toolkit.status[1], StillToTranslateText(s.untranslated));
    // Runs also after scripts that end unmodified, so these too must reproduce the file byte for
    // byte.
    ASSERT_TRUE(SaveTargetLanguage(state, toolkit, false));
    EXPECT_EQ(dir.read("English.lng"), English(s.expected));
    EXPECT_TRUE(toolkit.errors.isEmpty()) << toolkit.errors.join('\n').toStdString();
}

// Modified means different from the last save, not from the load: "UndoPastSave" ends with an
// empty Save but is modified, since the file holds Store, and one redo makes it unmodified again.
// "ReplaceAll" ignores case: Open, Store and Exit become Op3n, Stor3 and 3xit, the empty Help
// stays, so one phrase is untranslated. Reverting a row is an edit of its own, so the flag stays
// set although the text is back to that of the file, whereas undoing the typing clears it.
INSTANTIATE_TEST_SUITE_P(
    EditMenu, UndoSequence,
    ::testing::Values(
        Sequence{"TypedRow", {"type 2 Store", "move 3"}, {{"Save", "Store"}}, 1, true},
        Sequence{"TypedRowUndone", {"type 2 Store", "move 3", "undo"}, {}, 2, false},
        Sequence{"TypedRowRedone",
                 {"type 2 Store", "move 3", "undo", "redo"},
                 {{"Save", "Store"}},
                 1,
                 true},
        // Ctrl+Z with a typed text not yet committed takes that text back.
        Sequence{"UncommittedTypingUndone", {"type 2 Store", "undo"}, {}, 2, false},
        Sequence{"TypedRowErasedThenUndone", {"type 1 ", "move 2", "undo"}, {}, 2, false},
        Sequence{"ReplaceAll",
                 {"type 2 Store", "replaceall e 3"},
                 {{"Open", "Op3n"}, {"Save", "Stor3"}, {"Exit", "3xit"}},
                 1,
                 true},
        Sequence{"ReplaceAllUndone",
                 {"type 2 Store", "replaceall e 3", "undo"},
                 {{"Save", "Store"}},
                 1,
                 true},
        Sequence{"ReplaceAllAndTypingUndone",
                 {"type 2 Store", "replaceall e 3", "undo", "undo"},
                 {},
                 2,
                 false},
        Sequence{"TranslationRun", {"run"}, {{"Save", "Save"}, {"Help", "Help"}}, 0, true},
        Sequence{"TranslationRunUndone", {"run", "undo"}, {}, 2, false},
        Sequence{"TranslationRunRedone",
                 {"run", "undo", "redo"},
                 {{"Save", "Save"}, {"Help", "Help"}},
                 0,
                 true},
        Sequence{"PropertiesUndone", {"props 1036 Fran\u00E7ais", "undo"}, {}, 2, false},
        Sequence{"PropertiesRedone",
                 {"props 1036 Fran\u00E7ais", "undo", "redo"},
                 {{"LangID", "1036"},
                  {"LangName", "Fran\xc3\xa7"
                               "ais"}},
                 2,
                 true},
        Sequence{"UndoPastSave", {"type 2 Store", "move 3", "save", "undo"}, {}, 2, true},
        // The save commits a typed text that is counted only when the row is left.
        Sequence{"SavedMidRowThenTypedOnUndone",
                 {"type 2 Sto", "save", "type 2 Store", "move 3", "undo"},
                 {{"Save", "Sto"}},
                 1,
                 false},
        Sequence{"UndoPastSaveThenRedo",
                 {"type 2 Store", "move 3", "save", "undo", "redo"},
                 {{"Save", "Store"}},
                 1,
                 false},
        Sequence{"RevertToSaved",
                 {"type 2 Store", "move 3", "save", "type 4 Aid", "move 1", "replaceall e 3",
                  "props 1036 X", "revert"},
                 {{"Save", "Store"}},
                 1,
                 false},
        Sequence{"RevertToSavedThenRedo",
                 {"type 2 Store", "move 3", "save", "type 4 Aid", "move 1", "revert", "redo"},
                 {{"Save", "Store"}, {"Help", "Aid"}},
                 0,
                 true},
        Sequence{"RevertRow", {"type 1 Opened", "move 2", "move 1", "revertrow"}, {}, 2, true},
        Sequence{"RevertRowUndone",
                 {"type 1 Opened", "move 2", "move 1", "revertrow", "undo"},
                 {{"Open", "Opened"}},
                 2,
                 true}),
    [](const auto &info) { return std::string(info.param.name); });

// Undo shows the row it changed through the normal row change; a step over many rows shows
// its first row, also when the grid stands on it with no row shown (after Replace All).
TEST_F(UndoSequence, UndoShowsTheChangedRow)
{
    run("type 3 Leave");
    // Leaving the row commits the typed text and puts the grid somewhere else, so the undo has to
    // bring it back to row 3.
    run("move 1");
    run("undo");
    EXPECT_EQ(toolkit.row, 3);
    EXPECT_EQ(state.CurrentRow, 3);
    EXPECT_EQ(toolkit.targetPane, "Exit");
    // With nothing left to undo the caption is the bare word, while the redo names the step it
    // would repeat.
    EXPECT_EQ(UndoCaption(state), "Undo");
    EXPECT_EQ(RedoCaption(state), "Redo Typing");

    // Rows 2 and 4 are empty, so only Open and Exit contain the letter: two changes, the first of
    // them in row 1.
    run("replaceall e 3");
    EXPECT_EQ(state.CurrentRow, -1);
    EXPECT_EQ(toolkit.status[2], "2 phrases changed");
    EXPECT_EQ(UndoCaption(state), "Undo Replace All");
    run("undo");
    EXPECT_EQ(toolkit.row, 1);
    EXPECT_EQ(state.CurrentRow, 1);
    EXPECT_EQ(toolkit.targetPane, "Open");
    // The message about the replaced phrases must not outlive the undo that took them back.
    EXPECT_EQ(toolkit.status[2], "");
}

} // namespace
