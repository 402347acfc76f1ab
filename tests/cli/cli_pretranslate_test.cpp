// pretranslate and the memory from the command line, against the editor's own steps.
#include "clirun.h"
#include "testfiles.h"

#include "core/editor/headlesstoolkit.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/memory/memoryfill.h"
#include "core/memory/translationmemory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QByteArray German =
    CrLfLines({"[General]", "Tellora=2.4", "LangID=1031", "LangName=Deutsch", "", "[Menu]",
               "Open=Datei öffnen", "Save=Datei speichern", "Again=Datei öffnen", "Quit=Beenden",
               "", "[Help]", "About=Über"});

// A translated folder fills the memory; a second folder holds the file to fill.
class CliMemoryFixture : public ::testing::Test
{
protected:
    CliMemoryFixture()
    {
        folder.write("done/German.lng", German);
        folder.write("done/English.lng",
                     CrLfLines({"[General]", "LangID=1033", "[Menu]", "Open=Open file",
                                "Save=Save file", "Quit=Quit"}));
        EXPECT_EQ(Cli({"memory", "import", folder.path("done"), "--memory", memory}).status, 0);
    }

    TestFolder folder;
    const bool folders = QDir(folder.root()).mkpath("done") && QDir(folder.root()).mkpath("todo");
    const QString memory = folder.path("m.sqlite");
    const QString source = folder.write("todo/German.lng", German);
    const QByteArray todo =
        CrLfLines({"[General]", "LangID=1033", "; kept as it is", "[Menu]", "Open=", "Quit=Fin"});
    const QString target = folder.write("todo/English.lng", todo);
};

} // namespace

// The same file comes out of the command line as out of the editor's fill and save.
TEST_F(CliMemoryFixture, PretranslateWritesTheBytesOfTheEditorsFillAndSave)
{
    CliOutcome run =
        Cli({"pretranslate", source, target, "--memory", memory, "--dry-run", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(ReadFileBytes(target), todo) << "a dry run wrote";
    const QJsonObject plan = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(plan.value("phrases").toInt(), 2); // "Datei öffnen" (two keys), "Datei speichern"
    EXPECT_FALSE(plan.value("written").toBool());
    QStringList keys;
    for (const QJsonValue &key : plan.value("keys").toArray())
        keys << key.toObject().value("key").toString() + "=" +
                    key.toObject().value("target").toString();
    EXPECT_EQ(keys, QStringList({"Open=Open file", "Save=Save file", "Again=Open file"}));

    run = Cli({"pretranslate", source, target, "--memory", memory});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "2 phrase(s) filled in " + QDir::toNativeSeparators(target) + "\n");

    // The editor: load, Fill Empty Phrases from Memory, Save.
    // Same file name: a file without LangName takes its name from the file's.
    ASSERT_TRUE(QDir(folder.root()).mkpath("editor"));
    const QString byEditor = folder.write("editor/English.lng", todo);
    EditorSession state;
    HeadlessToolkit toolkit(state, MessageBox::No);
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, source, byEditor));
    state.doc().setFileNames(source, byEditor);
    {
        TranslationMemory tm(memory);
        ApplyMemoryFills(state, toolkit,
                         ComputeFills(tm, state.doc().SourceLangID(), state.doc().TargetLangID(),
                                      UntranslatedRows(state.doc())));
    }
    ASSERT_TRUE(SaveTargetLanguage(state, toolkit, false));
    const QByteArray written = ReadFileBytes(target);
    EXPECT_EQ(written, ReadFileBytes(byEditor));
    for (const char *line : {"\r\nGlossmith=1.3\r\n", "\r\nAbout=\r\n", "\r\nOpen=Open file\r\n",
                             "\r\nQuit=Fin\r\n", "\r\n; kept as it is\r\n"})
        EXPECT_TRUE(written.contains(line)) << line << "\n" << written.constData();
}

TEST_F(CliMemoryFixture, NothingToFillWritesNothing)
{
    const QString full = folder.write(
        "todo/Full.lng", CrLfLines({"[General]", "LangID=1033", "[Menu]", "Open=Auf"}));
    const QByteArray before = ReadFileBytes(full);
    const CliOutcome run = Cli({"pretranslate", source, full, "--memory", folder.path("empty.sqlite")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(ReadFileBytes(full), before);
}

// A damaged memory fills nothing rather than a part, and says so.
TEST_F(CliMemoryFixture, DamagedMemoryFailsBeforeWriting)
{
    QFile file(memory);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 pages = file.size() / 4096;
    ASSERT_GT(pages, 2);
    for (qint64 page = 1; page < pages; page += 2) { // every other page after the schema's
        file.seek(page * 4096 + 8);
        file.write(QByteArray(512, '\x5a'));
    }
    file.close();
    const CliOutcome run = Cli({"pretranslate", source, target, "--memory", memory});
    EXPECT_EQ(run.status, 2) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("m.sqlite")) << run.err.toStdString();
    EXPECT_EQ(ReadFileBytes(target), todo);
}

// Looking up only reads: a memory the user may not write serves all the same.
TEST_F(CliMemoryFixture, LooksUpInAReadOnlyMemory)
{
    // Root writes through permission bits; an immutable file stops even root.
    if (QProcess::execute("chattr", {"+i", memory}) != 0)
        GTEST_SKIP() << "chattr +i is not available here";
    struct Undo
    {
        QString path;
        ~Undo() { QProcess::execute("chattr", {"-i", path}); }
    } undo{memory};
    const CliOutcome run = Cli({"memory", "lookup", "--source-lang", "1031", "--target-lang", "1033",
                         "Datei öffnen", "--memory", memory});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Open file")) << run.out.toStdString();
}
