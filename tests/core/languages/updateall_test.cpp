#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/languages/updateall.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <unistd.h>

namespace {

const QByteArray German =
    CrLfLines({"[General]", "Tellora=3.5", "LangID=1031", "LangName=Deutsch", "[Menu]",
               "Open=\xc3\x96"
               "ffnen",
               "Save=Speichern", "Store=Speichern",
               "Close=Schlie\xc3\x9f"
               "en",
               "Blank=", "[Help]",
               "About=\xc3\x9c"
               "ber"});
const QByteArray English =
    CrLfLines({"; kept as it is", "[General]", "Tellora=3.0", "LangID=1033", "LangName=English",
               "[Menu]", "Open=Open", "Save=Save", "Blank=kept"});
const QByteArray French =
    CrLfLines({"[General]", "Tellora=3.5", "LangID=1036",
               "LangName=Fran\xc3\xa7"
               "ais",
               "[Menu]", "Save=Enregistrer", "Store=Stocker", "Extra=Seulement"});
const QByteArray Newer = CrLfLines(
    {"[General]", "Tellora=4.0", "LangID=1040", "LangName=Italiano", "[Menu]", "Open=Apri"});

class UpdateAll : public ::testing::Test
{
protected:
    UpdateAll() { state.ProgramFolder = dir.root(); }

    bool run()
    {
        return UpdateAllLanguageFiles(state, toolkit, [this] { ++doneShown; });
    }

    // Loads a pair as the editor would have it open before the command.
    void open(const QString &source, const QString &target)
    {
        state.doc().setFileNames(dir.path(source), dir.path(target));
        ASSERT_TRUE(LoadLanguageFiles(state, toolkit, state.doc().SourceFileName(),
                                      state.doc().TargetFileName()));
    }

    TestFolder dir;
    EditorSession state;
    FakeToolkit toolkit{state};
    int doneShown = 0;
};

} // namespace

TEST_F(UpdateAll, BringsEveryFileUpToDateWithTheMaster)
{
    dir.write("German.lng", German);
    dir.write("English.lng", English);
    dir.write("French.lng", French);

    ASSERT_TRUE(run());
    EXPECT_EQ(doneShown, 1);
    EXPECT_TRUE(toolkit.questions.empty());
    EXPECT_TRUE(toolkit.errors.empty());
    EXPECT_EQ(dir.read("German.lng"), German);

    // Missing keys are filled from the key that shares their master text, or left empty; a
    // new section goes to the end; the master's host version is taken over.
    EXPECT_EQ(dir.read("English.lng"),
              CrLfLines({"; kept as it is", "[General]", "Tellora=3.5", "LangID=1033",
                         "LangName=English", "Glossmith=1.3", "[Menu]", "Open=Open", "Save=Save",
                         "Blank=kept", "Store=Save", "Close=", "", "[Help]", "About="}));
    // Keys sharing one master text keep translations of their own (a key without one gets
    // the translation of the first); keys the master lacks stay.
    EXPECT_EQ(dir.read("French.lng"),
              CrLfLines({"[General]", "Tellora=3.5", "LangID=1036",
                         "LangName=Fran\xc3\xa7"
                         "ais",
                         "Glossmith=1.3", "[Menu]", "Save=Enregistrer", "Store=Stocker",
                         "Extra=Seulement", "Open=", "Close=", "", "[Help]", "About="}));

    // The master is listed last and skipped: the state names the pair loaded last.
    EXPECT_EQ(state.doc().SourceFileName(), dir.path("German.lng"));
    EXPECT_EQ(state.doc().TargetFileName(), dir.path("French.lng"));
    EXPECT_EQ(state.doc().TargetLangID(), 1036);
    EXPECT_FALSE(state.TargetModified);
}

TEST_F(UpdateAll, FolderCases)
{
    const struct
    {
        const char *what;
        std::map<QString, QByteArray> files;
        std::deque<int> answers; // to the version warning
        bool done;
        QStringList unchanged;
        QStringList updated;
        const char *error; // a text the error names, or none
    } cases[] = {
        {"the master alone", {{"German.lng", German}}, {}, true, {"German.lng"}, {}, nullptr},
        {"master listed in upper case",
         {{"GERMAN.LNG", German}, {"English.lng", English}},
         {},
         true,
         {"GERMAN.LNG"},
         {"English.lng"},
         nullptr},
        {"newer file declined",
         {{"German.lng", German}, {"English.lng", English}, {"Italian.lng", Newer}},
         {MessageBox::No},
         true,
         {"German.lng", "Italian.lng"},
         {"English.lng"},
         nullptr},
        {"newer file accepted",
         {{"German.lng", German}, {"Italian.lng", Newer}},
         {MessageBox::Yes},
         true,
         {"German.lng"},
         {"Italian.lng"},
         nullptr},
        {"no language file at all", {}, {}, false, {}, {}, "German.lng\" was not found"},
        {"master missing",
         {{"English.lng", English}},
         {},
         false,
         {"English.lng"},
         {},
         "German.lng\" was not found"},
        {"master without [General]",
         {{"German.lng", CrLfLines({"[Menu]", "Open=\xc3\x96"
                                              "ffnen"})},
          {"English.lng", English}},
         {},
         false,
         {"German.lng", "English.lng"},
         {},
         "German.lng\" has no [General] section"},
        {"master without a phrase",
         {{"German.lng", CrLfLines({"[General]", "LangID=1031", "[Menu]", "Open=", "Bad=\xc3"})},
          {"English.lng", English}},
         {},
         false,
         {"German.lng", "English.lng"},
         {},
         "German.lng\" holds no text phrase"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        EditorSession st;
        st.ProgramFolder = folder.root();
        FakeToolkit tk(st);
        tk.answers = c.answers;
        for (const auto &[name, bytes] : c.files)
            folder.write(name, bytes);

        int done = 0;
        EXPECT_EQ(UpdateAllLanguageFiles(st, tk, [&] { ++done; }), c.done);
        EXPECT_EQ(done, c.done ? 1 : 0);
        EXPECT_TRUE(tk.answers.empty());
        for (const QString &name : c.unchanged)
            EXPECT_EQ(folder.read(name), c.files.at(name)) << name.toStdString();
        for (const QString &name : c.updated)
            EXPECT_TRUE(folder.read(name).contains("Glossmith=1.3\r\n")) << name.toStdString();
        if (c.error) {
            ASSERT_EQ(tk.errors.size(), 1);
            EXPECT_TRUE(tk.errors[0].contains(QString::fromUtf8(c.error)))
                << tk.errors[0].toStdString();
        } else {
            EXPECT_TRUE(tk.errors.empty()) << tk.errors.join('\n').toStdString();
        }
        // Every version warning asked is the loader's own.
        for (const auto &q : tk.questions)
            EXPECT_EQ(q.flags, MessageBox::YesNoDefaultNo);
    }
}

TEST_F(UpdateAll, UnwritableFileEndsTheRun)
{
    dir.write("German.lng", German);
    dir.write("Alpha.lng", English);
    const QString beta = dir.write("Beta.lng", French);
    dir.write("Gamma.lng", English);
    ASSERT_TRUE(QFile::setPermissions(beta, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    EXPECT_FALSE(run());
    EXPECT_EQ(doneShown, 0);
    ASSERT_EQ(toolkit.errors.size(), 1);
    EXPECT_TRUE(toolkit.errors[0].contains(beta)) << toolkit.errors[0].toStdString();
    EXPECT_TRUE(dir.read("Alpha.lng").contains("Glossmith=1.3\r\n"));
    EXPECT_EQ(dir.read("Beta.lng"), French);
    EXPECT_EQ(dir.read("Gamma.lng"), English);
}

// Unsaved edits in the loaded target are offered for saving before the run.
TEST_F(UpdateAll, AsksToSaveUnsavedEditsFirst)
{
    const struct
    {
        const char *what;
        bool modified, paneModified;
        int answer;
        bool readOnlyTarget;
        bool runs;
        const char *englishOpen; // the value of Open in English.lng afterwards
    } cases[] = {
        {"Cancel", false, true, MessageBox::Cancel, false, false, "Open=Open\r\n"},
        {"No drops the edit", false, true, MessageBox::No, false, true, "Open=Open\r\n"},
        {"Yes saves the edit", false, true, MessageBox::Yes, false, true, "Open=Opened\r\n"},
        {"Yes, modified table", true, false, MessageBox::Yes, false, true, "Open=Changed\r\n"},
        {"Yes, save fails", false, true, MessageBox::Yes, true, false, "Open=Open\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        EditorSession st;
        st.ProgramFolder = folder.root();
        FakeToolkit tk(st);
        folder.write("German.lng", German);
        const QString english = folder.write("English.lng", English);
        folder.write("French.lng", French);
        st.doc().setFileNames(folder.path("German.lng"), english);
        ASSERT_TRUE(LoadLanguageFiles(st, tk, st.doc().SourceFileName(), english));
        ASSERT_EQ(st.CurrentRow, 1);
        if (c.paneModified)
            tk.type("Opened");
        if (c.modified) {
            st.doc().setRowTarget(1, "Changed");
            st.TargetModified = true;
        }
        if (c.readOnlyTarget) {
            ASSERT_TRUE(QFile::setPermissions(english, QFileDevice::ReadOwner));
        }
        tk.answers = {c.answer};

        int done = 0;
        EXPECT_EQ(UpdateAllLanguageFiles(st, tk, [&] { ++done; }), c.runs);
        ASSERT_EQ(tk.questions.size(), 1u);
        EXPECT_EQ(tk.questions[0].text, "Save Target Language?");
        EXPECT_EQ(tk.questions[0].flags, 0x23);
        EXPECT_EQ(done, c.runs ? 1 : 0);
        EXPECT_TRUE(folder.read("English.lng").contains(c.englishOpen))
            << folder.read("English.lng").toStdString();
        EXPECT_EQ(folder.read("French.lng").contains("Glossmith="), c.runs);
        if (!c.runs) {
            // Nothing was dropped: the edit is still there to be saved.
            EXPECT_TRUE(st.TargetModified || tk.targetPaneModified());
            EXPECT_EQ(st.doc().TargetFileName(), english);
        }
    }
}

TEST_F(UpdateAll, NoQuestionWithoutUnsavedEdits)
{
    dir.write("German.lng", German);
    dir.write("English.lng", English);
    open("German.lng", "English.lng");
    ASSERT_TRUE(run());
    EXPECT_TRUE(toolkit.questions.empty());
}

// The state names the pair that is loaded, so the next save and the settings file never
// pair one file's texts with another file.
TEST_F(UpdateAll, StateNamesThePairActuallyLoaded)
{
    dir.write("German.lng", German);
    dir.write("English.lng", English);
    dir.write("Italian.lng", Newer);

    // The last listed file is declined: the state keeps the file loaded before it.
    toolkit.answers = {MessageBox::No};
    ASSERT_TRUE(run());
    EXPECT_EQ(state.doc().SourceFileName(), dir.path("German.lng"));
    EXPECT_EQ(state.doc().TargetFileName(), dir.path("English.lng"));
    EXPECT_EQ(state.doc().TargetLangID(), 1033);
    EXPECT_EQ(state.doc().TargetLangName(), "English");

    state.doc().setRowTarget(1, "Open it");
    state.TargetModified = true;
    ASSERT_TRUE(SaveTargetLanguage(state, toolkit, false));
    EXPECT_TRUE(dir.read("English.lng").contains("Open=Open it\r\n"));
    EXPECT_EQ(dir.read("Italian.lng"), Newer);
}

TEST_F(UpdateAll, NothingLoadedKeepsThePairShown)
{
    dir.write("German.lng", German);
    dir.write("Italian.lng", Newer);
    // A new French target translated from Italian.lng is open.
    state.doc().setFileNames(dir.path("Italian.lng"), state.doc().TargetFileName());
    state.doc().setTargetLanguage(1036, "French");
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, state.doc().SourceFileName(), {}));

    // The only file besides the master is declined: the new target stays as it was.
    toolkit.answers = {MessageBox::No};
    ASSERT_TRUE(run());
    EXPECT_EQ(doneShown, 1);
    EXPECT_EQ(state.doc().SourceFileName(), dir.path("Italian.lng"));
    EXPECT_EQ(state.doc().TargetFileName(), "");
    EXPECT_EQ(state.doc().TargetLangID(), 1036);
    EXPECT_EQ(dir.read("Italian.lng"), Newer);
}

// Loading and saving let window events run, so the menu command can be chosen again while a
// run is going on: that second start does nothing.
TEST_F(UpdateAll, SecondStartDuringARunDoesNothing)
{
    dir.write("German.lng", German);
    dir.write("English.lng", English);
    bool nested = true;
    ASSERT_TRUE(UpdateAllLanguageFiles(state, toolkit, [&] {
        nested = UpdateAllLanguageFiles(state, toolkit, [&] { ++doneShown; });
    }));
    EXPECT_FALSE(nested);
    EXPECT_EQ(doneShown, 0);
    // The run is over: the command works again.
    EXPECT_TRUE(run());
    EXPECT_EQ(doneShown, 1);
}

// Files that are not what their names say: a link to the master is never written through, and
// a name that is not UTF-8 is named at the end instead of being passed over in silence.
TEST_F(UpdateAll, LinksToTheMasterAndUnreadableNames)
{
    const QString master = dir.write("German.lng", German);
    dir.write("English.lng", English);
    ASSERT_TRUE(QFile::link(master, dir.path("Deutsch.lng")));
    const QByteArray rawName = QFile::encodeName(dir.root()) + "/Fran\xe7"
                                                               "ais.lng";
    {
        FILE *f = std::fopen(rawName.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(French.constData(), 1, size_t(French.size()), f);
        std::fclose(f);
    }

    EXPECT_TRUE(run());
    EXPECT_EQ(doneShown, 1);
    EXPECT_EQ(dir.read("German.lng"), German);
    EXPECT_TRUE(dir.read("English.lng").contains("Glossmith=1.3\r\n"));
    ASSERT_EQ(toolkit.errors.size(), 1);
    EXPECT_TRUE(toolkit.errors[0].contains("not valid UTF-8")) << toolkit.errors[0].toStdString();
    EXPECT_TRUE(toolkit.errors[0].contains("Fran")) << toolkit.errors[0].toStdString();
    // The file itself is untouched, and no second file was made from its decoded name.
    FILE *f = std::fopen(rawName.constData(), "rb");
    ASSERT_NE(f, nullptr);
    QByteArray bytes(French.size() + 10, '\0');
    bytes.resize(qsizetype(std::fread(bytes.data(), 1, size_t(bytes.size()), f)));
    std::fclose(f);
    EXPECT_EQ(bytes, French);
    EXPECT_EQ(QDir(dir.root()).entryList({"*.lng"}, QDir::Files).size(), 3);
    ::unlink(rawName.constData()); // no QString path reaches it to clean up
}

// glossmith-cli runs the file work alone (UpdateLanguageFile): each file ends with the bytes
// the editor's run leaves, also for a value that is not UTF-8 and a newer file taken over or
// left.
TEST_F(UpdateAll, FileWorkAloneWritesWhatTheEditorsRunWrites)
{
    const std::map<QString, QByteArray> files = {
        {"German.lng", German},
        {"English.lng", English},
        {"French.lng", French + CrLfLines({"Open=\xff\xfe"})},
        {"Italian.lng", Newer},
    };
    for (const bool takeNewer : {false, true}) {
        SCOPED_TRACE(takeNewer ? "newer taken" : "newer left");
        TestFolder editor, alone;
        for (const auto &[name, bytes] : files) {
            editor.write(name, bytes);
            alone.write(name, bytes);
        }
        EditorSession editorState;
        editorState.ProgramFolder = editor.root();
        FakeToolkit editorToolkit{editorState};
        editorToolkit.answers.push_back(takeNewer ? MessageBox::Yes : MessageBox::No);
        ASSERT_TRUE(UpdateAllLanguageFiles(editorState, editorToolkit, [] {}));

        const UpdateAllFiles listed = ListUpdateAllFiles(alone.root());
        EXPECT_EQ(listed.targets.size(), 3);
        int left = 0;
        for (const QString &target : listed.targets)
            left += UpdateLanguageFile(listed.master, target, takeNewer) ? 0 : 1;
        EXPECT_EQ(left, takeNewer ? 0 : 1);
        for (const auto &[name, bytes] : files) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(alone.read(name), editor.read(name));
        }
        EXPECT_EQ(editor.read("Italian.lng") == Newer, !takeNewer);
    }
}
