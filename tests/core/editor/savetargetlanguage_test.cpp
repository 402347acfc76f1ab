/*
 * Saves a target language through SaveTargetLanguage and compares the resulting file byte by byte
 * or key by key. Editor supplies a temporary folder, a session and a fake toolkit whose queued
 * answers stand in for the dialogs, so answers must be queued before the save that asks for them.
 * A typical test loads a source and a target, types into the shown row, saves, and then reads the
 * file back together with the flags, messages and questions left in the session and toolkit. The
 * later tests cover input that must not damage the file: unreadable bytes, NUL characters and
 * lines that look like headers.
 */
#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/langfiles/disksnapshot.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Gives three rows: "Öffnen", shared by Open and Again, then "Speichern", then "Titel = x". Blank
// has no text, so it gets no row and no line in a saved target. In a value, \~ stands for "=".
const QByteArray German = CrLfLines({
    "[General]",
    "Tellora=3.5",
    "LangID=1031",
    "LangName=Deutsch",
    "[Menu]",
    "Open=Öffnen",
    "Again=Öffnen",
    "Save=Speichern",
    "Blank=",
    "[Dia:log]",
    "Title=Titel \\~ x",
});

struct Editor
{
    TestFolder dir;
    EditorSession state;
    FakeToolkit toolkit{state};

    Editor() { state.ProgramFolder = dir.root(); }
    // Returns nothing because ASSERT_TRUE may only be used in a void function.
    void load(const QByteArray &target)
    {
        // A null array means there is no target file and leaves its name empty, which makes the
        // next save ask for one. The names are set before loading because the load call below
        // takes them from the document.
        state.doc().setFileNames(dir.write("German.lng", German),
                                 target.isNull() ? QString() : dir.write("English.lng", target));
        ASSERT_TRUE(LoadLanguageFiles(state, toolkit, state.doc().SourceFileName(),
                                      state.doc().TargetFileName()));
    }
};

} // namespace

TEST(SaveTargetLanguage, NewFileLayout)
{
    Editor e;
    e.state.doc().setTargetLanguage(1033, QStringLiteral("English"));
    e.load(QByteArray());
    // The suggested file name is built from this name for language 1033, not from the document's
    // own language name.
    e.toolkit.englishNames[1033] = QStringLiteral("English");
    e.toolkit.saveDialogAnswers = {e.dir.path("English.lng")};
    e.toolkit.type(QStringLiteral("Open\r\nit = now")); // typed, not committed by a row change

    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    ASSERT_EQ(e.toolkit.saveDialogCalls.size(), 1u);
    EXPECT_EQ(e.toolkit.saveDialogCalls[0].initialDir, e.dir.root());
    EXPECT_EQ(e.toolkit.saveDialogCalls[0].fileName, "English.lng");
    EXPECT_EQ(e.state.doc().TargetFileName(), e.dir.path("English.lng"));
    EXPECT_FALSE(e.state.TargetModified);
    EXPECT_FALSE(e.toolkit.targetModified);
    // Row 1 was typed once but comes out under both Open and Again, the two keys that share it.
    // The line break is written as \n and "=" as \~, so the value stays on one line. Rows without
    // a translation are still written, as empty values, and Tellora is copied from the source.
    EXPECT_EQ(e.dir.read("English.lng"), CrLfLines({
                                             "",
                                             "[General]",
                                             "Glossmith=1.3",
                                             "Tellora=3.5",
                                             "LangName=English",
                                             "LangID=1033",
                                             "",
                                             "[Menu]",
                                             "Open=Open\\nit \\~ now",
                                             "Again=Open\\nit \\~ now",
                                             "Save=",
                                             "",
                                             "[Dia:log]",
                                             "Title=",
                                         }));
    // Each start of the busy state has been matched by an end.
    EXPECT_EQ(e.toolkit.busyDepth, 0);
}

TEST(SaveTargetLanguage, UpdatesExistingFileInPlace)
{
    Editor e;
    // Holds what a save has to leave alone: a comment, the key Extra, the key Orphan that the
    // source lacks, and an unknown section. It lacks Again and [Dia:log], which the save must add.
    e.load(CrLfLines({"; translated by hand", "[General]", "LangID=1033", "LangName=Engl\xC3\xAEsh",
                      "Extra=stays", "[Menu]", "Save = Save ", "Open=Open", "Orphan=kept", "",
                      "[Unknown]", "x=y"}));
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_TRUE(e.toolkit.saveDialogCalls.empty());
    EXPECT_TRUE(e.toolkit.questions.empty());
    // Existing keys keep their places, and only the spaces around "Save" go. Glossmith and Tellora
    // join the end of [General]. Again goes directly before the next header and so lands below the
    // blank line, with the text of Open, whose row it shares. The missing section comes last,
    // after a blank line of its own.
    EXPECT_EQ(e.dir.read("English.lng"),
              CrLfLines({"; translated by hand", "[General]", "LangID=1033",
                         "LangName=Engl\xC3\xAEsh", "Extra=stays", "Glossmith=1.3", "Tellora=3.5",
                         "[Menu]", "Save=Save", "Open=Open", "Orphan=kept", "", "Again=Open",
                         "[Unknown]", "x=y", "", "[Dia:log]", "Title="}));
    // What the save remembers of the file, without reading it back, is what reading gives.
    const DiskSnapshot again = DiskSnapshot::Take(e.state.doc().TargetFileName());
    EXPECT_EQ(e.state.TargetOnDisk.bytes, again.bytes);
    EXPECT_EQ(e.state.TargetOnDisk.hash, again.hash);
    EXPECT_EQ(e.state.TargetOnDisk.modifiedMs, again.modifiedMs);
    EXPECT_TRUE(e.state.TargetOnDisk.exists);
}

// The one write of a save leaves the bytes that one write per key would have left.
TEST(SaveTargetLanguage, SameBytesAsSingleWrites)
{
    Editor e;
    // Sections and keys stand in another order than in the source, so the bytes match only if
    // existing lines keep their places.
    const QByteArray target = CrLfLines({"[Menu]", "Save=Save", "[General]", "LangID=1033", "Z=1"});
    e.load(target);
    e.toolkit.type(QStringLiteral("Ouvrir"));
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));

    const QString reference = e.dir.write("reference.lng", target);
    TIniFile32 ini(reference);
    // The order of these writes matters: a missing key goes to the end of its section, so swapping
    // two of them would change the reference bytes.
    ini.WriteString("General", "Glossmith", "1.3");
    ini.WriteString("General", "Tellora", "3.5");
    ini.WriteString("General", "LangName", "English");
    ini.WriteInteger("General", "LangID", 1033);
    // Runs after the save, which has by then moved the typed "Ouvrir" into its row. The key's
    // phrase number counts from 0 and the table's rows from 1, hence the + 1.
    for (const PhraseKey &k : e.state.doc().PhraseKeyIndex())
        ini.WriteString(k.section, k.key.toByteArray(),
                        EncodeUtf8(e.state.doc().PhraseTable().target(k.phrase + 1)));
    EXPECT_EQ(e.dir.read("English.lng"), ReadFileBytes(reference));
}

TEST(SaveTargetLanguage, DialogCancelAndOverwriteQuestion)
{
    Editor e;
    e.state.doc().setTargetLanguage(1036, e.state.doc().TargetLangName());
    e.load(QByteArray());
    e.toolkit.englishNames[1036] = QStringLiteral("French");

    // An empty answer is a cancelled dialog: the save returns false, the document stays unnamed
    // and no file appears.
    e.toolkit.saveDialogAnswers = {QString()};
    EXPECT_FALSE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_TRUE(e.state.doc().TargetFileName().isEmpty());
    EXPECT_EQ(e.toolkit.saveDialogCalls.back().fileName, "French.lng");
    EXPECT_FALSE(QFile::exists(e.dir.path("French.lng")));

    // An existing file: No reopens the dialog with the name chosen last, Yes writes.
    const QString existing = e.dir.write("Taken.lng", "[General]\r\nLangID=7\r\n");
    // The same file is chosen twice, because the No to the first question brings the dialog back
    // and only the second question gets a Yes.
    e.toolkit.saveDialogAnswers = {existing, existing};
    e.toolkit.answers = {MessageBox::No, MessageBox::Yes};
    EXPECT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    ASSERT_EQ(e.toolkit.questions.size(), 2u);
    EXPECT_EQ(e.toolkit.questions[0].text, "Language File already exists.\n\nOverwrite?");
    EXPECT_EQ(e.toolkit.questions[0].flags, 0x124);
    EXPECT_EQ(e.toolkit.saveDialogCalls.back().fileName, "Taken.lng");
    EXPECT_EQ(e.toolkit.saveDialogCalls.back().initialDir, e.dir.root());
    // The file held 7 before, so 1036 proves that the Yes really wrote into it.
    EXPECT_EQ(TIniFile32(existing).ReadString("General", "LangID", ""), "1036");

    // Save As on a named file starts from that file.
    e.toolkit.saveDialogAnswers = {QString()};
    EXPECT_FALSE(SaveTargetLanguage(e.state, e.toolkit, true));
    EXPECT_EQ(e.toolkit.saveDialogCalls.back().fileName, "Taken.lng");
}

TEST(SaveTargetLanguage, NoRowShownCommitsNothing)
{
    Editor e;
    e.load(CrLfLines({"[Menu]", "Open=Open"}));
    // Without a current row the typed text has no row to go to, so the save must write the table
    // as loaded.
    e.state.CurrentRow = -1;
    e.toolkit.type(QStringLiteral("typed while no row is shown"));
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_EQ(TIniFile32(e.state.doc().TargetFileName()).ReadString("Menu", "Open", ""), "Open");
}

TEST(SaveTargetLanguage, FailedWriteKeepsFileAndModifiedFlag)
{
    Editor e;
    e.load(CrLfLines({"[Menu]", "Open=Open"}));
    // Read before the file is made read-only, to compare with what the failed save leaves.
    const QByteArray before = e.dir.read("English.lng");
    QFile::setPermissions(e.state.doc().TargetFileName(), QFileDevice::ReadOwner);
    e.toolkit.type(QStringLiteral("changed"));
    EXPECT_FALSE(SaveTargetLanguage(e.state, e.toolkit, false));
    ASSERT_EQ(e.toolkit.errors.size(), 1);
    EXPECT_TRUE(e.toolkit.errors[0].contains(e.state.doc().TargetFileName()));
    // The flag must survive the failure, otherwise the typed change would count as saved while the
    // file still holds the old text.
    EXPECT_TRUE(e.state.TargetModified);
    EXPECT_EQ(e.dir.read("English.lng"), before);
    // The busy state has to end on the failing path too.
    EXPECT_EQ(e.toolkit.busyDepth, 0);
}

// Values we could not read stay in the file while their row is untranslated.
TEST(SaveTargetLanguageMends, MalformedValuesSurviveOpenAndSave)
{
    Editor e;
    // Neither value is valid UTF-8: \xC3 must be followed by a continuation byte, which "(" is
    // not, and \xFF never occurs. Their rows therefore open as untranslated.
    e.load(CrLfLines({"[Menu]", "Open=\xC3(bad", "Save=\xFF"}));
    e.toolkit.messages.clear();
    // Translate "Speichern" (row 2) and leave "Öffnen" (row 1) empty.
    e.toolkit.setGridRow(2);
    e.toolkit.type(QStringLiteral("Save"));
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    const TIniFile32 saved(e.state.doc().TargetFileName());
    // Row 1 is still empty, so the old bytes of Open stay. Save had unreadable bytes too, but its
    // row now has a translation, which replaces them.
    EXPECT_EQ(saved.ReadString("Menu", "Open", ""), "\xC3(bad");
    EXPECT_EQ(saved.ReadString("Menu", "Again", ""), "");
    EXPECT_EQ(saved.ReadString("Menu", "Save", ""), "Save");
}

// A section name holding ":" is written back to its own section.
TEST(SaveTargetLanguageMends, SectionWithColon)
{
    Editor e;
    e.load(CrLfLines({"[Dia:log]", "Title=Title = x"}));
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    const TIniFile32 saved(e.state.doc().TargetFileName());
    // Only the first "=" separates key and value; the second belongs to the text.
    EXPECT_EQ(saved.ReadString("Dia:log", "Title", ""), "Title = x");
    // [Dia:log] keeps its place at the top, and the sections the file lacked follow it.
    EXPECT_EQ(saved.ReadSections(), (QByteArrayList{"Dia:log", "General", "Menu"}));
}

// A NUL character (typed, or from a translation page) never reaches the file.
TEST(SaveTargetLanguageMends, NulCharactersAreDropped)
{
    Editor e;
    e.load(CrLfLines({"[Menu]", "Open=Open"}));
    e.state.doc().setTargetLanguage(e.state.doc().TargetLangID(),
                                    QStringLiteral("Eng") + QChar(0) + QStringLiteral("lish"));
    e.toolkit.type(QStringLiteral("Op") + QChar(0) + QStringLiteral("en it"));
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    // Looks at the raw bytes, since a reader that stops at a NUL would hide whatever comes after
    // it.
    EXPECT_FALSE(e.dir.read("English.lng").contains('\0'));
    const TIniFile32 saved(e.state.doc().TargetFileName());
    EXPECT_FALSE(saved.TruncatedAtNul());
    EXPECT_EQ(saved.ReadString("Menu", "Open", ""), "Open it");
    EXPECT_EQ(saved.ReadString("General", "LangName", ""), "English");
}

// A key line that would read as a section header is never written: an existing key keeps its
// line, a new one is left out, one message names both, and every other key is written.
TEST(SaveTargetLanguageMends, KeyLinesThatReadAsHeadersAreNotWritten)
{
    Editor e;
    // "[Open=Datei" is a key line because nothing closes its bracket, but with the value "File]"
    // it would become a header. "[Box]=Kiste" does not end in "]", so it stays a key line and can
    // be written.
    const QString source =
        e.dir.write("Source.lng", CrLfLines({"[General]", "LangID=1031", "[Menu]", "[Open=Datei",
                                             "[New=Neu", "Quit=Ende", "[Box]=Kiste"}));
    const QString target =
        e.dir.write("English.lng", CrLfLines({"[Menu]", "[Open=File", "Quit=Exit"}));
    ASSERT_TRUE(LoadLanguageFiles(e.state, e.toolkit, source, target));
    // This test brings its own source and so does without Editor's load; the name set here is
    // where the save writes, without a dialog.
    e.state.doc().setTargetFileName(target);
    // Translations that close the bracket, as a translation page might answer.
    e.state.doc().setRowTarget(1, QStringLiteral("File]"));
    // The spaces after the bracket do not help: the line still counts as a header, so the new key
    // is left out.
    e.state.doc().setRowTarget(2, QStringLiteral("New ]  "));
    e.state.doc().setRowTarget(3, QStringLiteral("Quit"));
    e.state.doc().setRowTarget(4, QStringLiteral("Box"));
    // Drops whatever loading reported, so that the single message counted below comes from the
    // save.
    e.toolkit.messages.clear();

    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    // [Open keeps its old value and [New is absent. [Box] stands below the blank line because
    // [General] comes first, with a blank line before it, and a new key of [Menu] then goes
    // directly before that header. Tellora is empty as the source has none, and LangID is 0 as the
    // target names no language.
    EXPECT_EQ(e.dir.read("English.lng"),
              CrLfLines({"[Menu]", "[Open=File", "Quit=Quit", "", "[Box]=Box", "[General]",
                         "Glossmith=1.3", "Tellora=", "LangName=English", "LangID=0"}));
    ASSERT_EQ(e.toolkit.messages.size(), 1);
    const QString &message = e.toolkit.messages[0];
    EXPECT_TRUE(message.contains("[Menu] [Open")) << message.toStdString();
    EXPECT_TRUE(message.contains("[Menu] [New")) << message.toStdString();
    EXPECT_FALSE(message.contains("Quit")) << message.toStdString();
    EXPECT_TRUE(message.contains(target)) << message.toStdString();
    const TIniFile32 saved(target);
    EXPECT_EQ(saved.ReadString("Menu", "Quit", ""), "Quit");
}

// Values that could not be read protect only the file they came from: Save As into another
// file writes every key.
TEST(SaveTargetLanguageMends, SaveAsWritesEveryKey)
{
    Editor e;
    e.load(CrLfLines({"[Menu]", "Open=\xC3(bad", "Save=\xFF"}));
    e.toolkit.messages.clear();
    const QString other = e.dir.path("Other.lng");
    e.toolkit.saveDialogAnswers = {other};
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, true));
    const TIniFile32 saved(other);
    EXPECT_EQ(saved.ReadSection("Menu"), (QByteArrayList{"Open", "Again", "Save"}));
    // ReadString also gives the default for an empty value, so this alone does not prove that the
    // key exists. The key list above and the raw lines below do.
    EXPECT_EQ(saved.ReadString("Menu", "Open", "missing"), "missing"); // written, empty
    EXPECT_TRUE(e.dir.read("Other.lng").contains("\r\nOpen=\r\n"));
    EXPECT_TRUE(e.dir.read("Other.lng").contains("\r\nSave=\r\n"));
    // The file read first still holds its values.
    EXPECT_TRUE(e.dir.read("English.lng").contains("Open=\xC3(bad"));
}
