/*
 * Tests the memory and pretranslate commands by calling their entry functions directly, with a
 * translation memory kept in an SQLite file inside a temporary test folder. The main test is a
 * chain: import fills the memory from a German and English pair, lookup reads an entry back, and
 * pretranslate uses the same memory to fill a third file. The others cover failures, which must
 * give status 2 and a telling message, and keys that import skips without failing.
 */
#include "memorycommands.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct CliRun
{
    int status;
    QString out, err;
};

// The command is passed as a function, so the arguments start after its name: "import" comes
// first, not "memory".
CliRun Cli(int (*command)(const QStringList &, QTextStream &, QTextStream &), QStringList args)
{
    // The braces matter: status has no initial value of its own and would otherwise be
    // indeterminate until the command returns.
    CliRun run{};
    QTextStream out(&run.out), err(&run.err);
    run.status = command(args, out, err);
    out.flush();
    err.flush();
    return run;
}

// Quit exists in German alone, so pairing the two files gives two entries, Open and Save.
const QByteArray German = CrLfLines({"[General]", "LangID=1031", "[Menu]", "Open=Datei öffnen",
                                     "Save=Datei speichern", "Quit=Beenden"});
const QByteArray English =
    CrLfLines({"[General]", "LangID=1033", "[Menu]", "Open=Open file", "Save=Save file"});

} // namespace

TEST(MemoryCommands, ImportLookupAndPretranslateFromAScript)
{
    TestFolder dir;
    dir.write("German.lng", German);
    const QString english = dir.write("English.lng", English);
    const QString memory = dir.path("tm/memory.sqlite");

    CliRun run = Cli(MemoryCommand, {"import", dir.root(), "--memory", memory});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith(": 1 file(s), 2 new entries\n")) << run.out.toStdString();
    // Importing the same translation again, this time by its file instead of its folder, must add
    // nothing: pairs already stored are not counted as new.
    run = Cli(MemoryCommand, {"import", english, "--memory", memory});
    EXPECT_TRUE(run.out.endsWith(": 1 file(s), 0 new entries\n")) << run.out.toStdString();

    run = Cli(MemoryCommand, {"lookup", "--source-lang", "1031", "--target-lang=1033",
                              "Datei öffnen!", "--format", "json", "--memory", memory});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray matches = QJsonDocument::fromJson(run.out.toUtf8()).array();
    ASSERT_EQ(matches.size(), 1); // "Datei speichern" stays below 60 %
    const QJsonObject best = matches[0].toObject();
    EXPECT_EQ(best.value("source").toString(), QStringLiteral("Datei öffnen"));
    EXPECT_EQ(best.value("target").toString(), QStringLiteral("Open file"));
    // "Datei öffnen!" has 13 characters, 12 of which match the stored text: 12 / 13 is 92.3 %,
    // given as 92. It must be written as a whole number, since toInt returns 0 for a fraction.
    EXPECT_EQ(best.value("similarity").toInt(), 92); // one unit of 13 added
    EXPECT_EQ(best.value("key").toString(), QStringLiteral("Menu:Open"));
    EXPECT_EQ(best.value("file").toString(), english);

    // Despite its name the file has LangID 1033, the language of the stored translations, so they
    // apply to it. Open is empty and gets filled, Save is absent and gets added, and Quit keeps
    // its existing text.
    const QString french = dir.write(
        "French.lng", CrLfLines({"[General]", "LangID=1033", "[Menu]", "Open=", "Quit=Fin"}));
    run = Cli(PretranslateCommand, {dir.path("German.lng"), french, "--memory", memory});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Saved as the editor saves (tests/cli compares the bytes with the editor's own save).
    const QByteArray filled = ReadFileBytes(french);
    // The line breaks on both sides make each pattern match a whole line, so a longer value or a
    // key that merely ends the same way does not count.
    for (const char *line : {"\r\nGlossmith=1.3\r\n", "\r\nOpen=Open file\r\n",
                             "\r\nSave=Save file\r\n", "\r\nQuit=Fin\r\n"})
        EXPECT_TRUE(filled.contains(line)) << line << "\n" << filled.constData();
}

TEST(MemoryCommands, WrongUseAndBadFilesFailWithAMessage)
{
    TestFolder dir;
    // 2048 times the letter z is no SQLite database, so opening it as a memory has to fail with a
    // message that names the file.
    const QString corrupt = dir.write("bad.sqlite", QByteArray(2048, 'z'));
    struct Case
    {
        int (*command)(const QStringList &, QTextStream &, QTextStream &);
        QStringList args;
        // Part of the expected error text; the rest of the wording may change without breaking the
        // test.
        const char *message;
    } cases[] = {
        {MemoryCommand, {}, "import or lookup"},
        {MemoryCommand, {"forget"}, "unknown action"},
        {MemoryCommand, {"lookup", "text", "--source-lang", "de"}, "need a number"},
        {MemoryCommand,
         {"lookup", "--source-lang", "1", "--target-lang", "2", "a", "--format", "xml"},
         "text or json"},
        {MemoryCommand,
         {"import", dir.path("none.lng"), "--memory", dir.path("m.sqlite")},
         "none.lng"},
        {MemoryCommand,
         {"lookup", "--source-lang", "1", "--target-lang", "2", "a", "--memory", corrupt},
         "bad.sqlite"},
        {PretranslateCommand, {"only-one"}, "SOURCE and TARGET"},
        {PretranslateCommand,
         {dir.path("a.lng"), dir.path("b.lng"), "--memory", dir.path("m.sqlite")},
         "b.lng"},
        {PretranslateCommand, {"a", "b", "--nope"}, "unknown option"},
    };
    for (const Case &c : cases) {
        const CliRun run = Cli(c.command, c.args);
        EXPECT_EQ(run.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message)))
            << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
    }
}

TEST(MemoryCommands, ImportSaysHowManyKeysItSkippedAndWhy)
{
    TestFolder dir;
    dir.write("German.lng", CrLfLines({"[General]", "LangID=1031", "[Menu]", "Open=Datei öffnen",
                                       "Smile=Lächeln \xf0\x9f\x98\x80"}));
    dir.write("English.lng",
              CrLfLines({"[General]", "LangID=1033", "[Menu]", "Open=Open file", "Smile=Smile"}));
    const CliRun run =
        Cli(MemoryCommand, {"import", dir.root(), "--memory", dir.path("memory.sqlite")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // A skipped key does not fail the import: of the two keys one is stored, and the status stays
    // 0. The count ends its line, with "entry" in the singular, and the skipped key is reported
    // separately.
    EXPECT_TRUE(run.out.contains(": 1 file(s), 1 new entry\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(": 1 key(s) skipped: their text is not well-formed UTF-8"))
        << run.out.toStdString();
}
