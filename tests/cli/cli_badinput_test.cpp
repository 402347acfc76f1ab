// What glossmith-cli does with input that is not what it expects: every such case fails
// with status 2 and a message naming the file, and nothing passes silently.
#include "builtcli.h"
#include "memorycommands.h"
#include "statscommand.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Feeds the command line damaged, missing or odd input and checks the exit status together with
// the text it prints. Each test starts from a fresh pair of language files and adds its own bad
// ones to the same folder. Most tests go through Cli; those where a read could block for ever, or
// where files are written, start the built program through BuiltCli, whose time limit turns a hang
// into status -1 and so into a failed expectation. A few runs with good input show that the
// refusals come from the bad value and not from the fixture.
class CliBadInput : public ::testing::Test
{
protected:
    // Declared first because the initializers of source and english already write into it.
    TestFolder folder;
    // The colon in "Name:" matters to the JSON test, which relies on a target that lost it.
    const QString source =
        folder.write("German.lng", CrLfLines({"[General]", "LangID=1031", "[Menu]", "Open=Öffnen",
                                              "Name=Name:", "Quit=Beenden"}));
    // Holds only Open, so Name and Quit are left for the update test to add.
    const QString english =
        folder.write("English.lng", CrLfLines({"[General]", "LangID=1033", "[Menu]", "Open=Open"}));
};

} // namespace

TEST_F(CliBadInput, NoLanguageFileFailsEveryCommandWithItsName)
{
    // A NUL after each ASCII character gives little-endian UTF-16 without a byte order mark.
    QByteArray utf16;
    for (const char c : QByteArray("[General]\r\nLangID=1033\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    QByteArray noise; // no NUL byte, no line that starts a section
    for (int i = 0; i < 3000; ++i) {
        // Gives the same bytes on every run, in the range 1 to 255: i = 0 gives 14, i = 1 gives
        // 28. The value of '[' does come up, hence the swap for 'x' that keeps a section from
        // starting by chance.
        const int byte = 1 + (i * 7919 + 13) % 255;
        noise += char(byte == '[' ? 'x' : byte);
    }
    const QString fifo = folder.path("fifo.lng");
    // Opening a FIFO for reading waits for a writer, and none ever comes here, so the commands
    // have to refuse it before they open it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(folder.root()).mkdir("Folder.lng");
    const QStringList targets = {
        folder.path("Missing.lng"),
        folder.path("Folder.lng"),
        fifo,
        folder.write("Empty.lng", {}),
        folder.write("Utf16.lng", utf16),
        folder.write("Noise.lng", noise),
        folder.write("Plain.lng", "just some words\r\nno section\r\n"),
        QStringLiteral("/bin/ls"),
    };
    const QString memory = folder.path("m.sqlite");
    for (const QString &target : targets) {
        // The bad file takes the source place once and the target place in the other runs, so both
        // arguments are covered.
        for (const QStringList &args :
             {QStringList{"check", source, target}, QStringList{"check", target, english},
              QStringList{"stats", source, target},
              QStringList{"pretranslate", source, target, "--memory", memory}}) {
            const CliOutcome run = Cli(args);
            EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
            EXPECT_TRUE(run.err.contains(target))
                << args.join(' ').toStdString() << ": " << run.err.toStdString();
        }
    }
}

TEST_F(CliBadInput, ValuesTheLoadCannotReadFailTheCheck)
{
    // Byte D6 is Ö in Latin-1, but in UTF-8 it opens a two-byte sequence that 'f' cannot continue.
    // The literal is split after it because a hex escape takes in every hex digit that follows,
    // and "ff" would be read as part of the number.
    const QString latin1 =
        folder.write("Latin1.lng", "[General]\r\nLangID=1033\r\n[Menu]\r\nOpen=\xD6"
                                   "ffnen\r\n");
    const CliOutcome run = Cli({"check", source, latin1});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(latin1) && run.err.contains("cannot be read"))
        << run.err.toStdString();
}

TEST_F(CliBadInput, LengthRatioMustBeAFinitePositiveNumber)
{
    // "1e999" is written as a plain number but is too large for a double, so it belongs with the
    // infinities.
    for (const char *ratio : {"nan", "inf", "-inf", "NaN", "0", "-2", "two", "1e999"}) {
        const CliOutcome run = Cli({"check", source, english, "--length-ratio", ratio});
        EXPECT_EQ(run.status, 2) << ratio;
        EXPECT_TRUE(run.err.contains("--length-ratio")) << ratio;
    }
    // The same files pass with a usable ratio, even though the English one lacks two keys.
    EXPECT_EQ(Cli({"check", source, english, "--length-ratio", "2.5"}).status, 0);
}

TEST_F(CliBadInput, StatsHasItsOwnHelpAndSeparatedColumns)
{
    const CliOutcome help = Cli({"stats", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("Exit status")) << help.out.toStdString();

    const CliOutcome run = Cli({"stats", source, english});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The column titles are on the third line of the output.
    const QString header = run.out.split(u'\n').at(2);
    // Splitting at spaces turns "Src words" into two entries and drops the padding. Two titles
    // that ran together would come out as one entry and break the comparison.
    EXPECT_EQ(header.split(u' ', Qt::SkipEmptyParts),
              QStringList({"Section", "Keys", "Phrases", "Untransl.", "Src", "words", "Tgt",
                           "words", "Src", "chars", "Tgt", "chars"}))
        << header.toStdString();
}

// A language file may carry a lone surrogate (three bytes of UTF-8 each); the JSON must stay
// valid UTF-8 that strict readers accept.
TEST_F(CliBadInput, JsonIsValidUtf8EvenForLoneSurrogates)
{
    // ED A0 80 is U+D800 in the three-byte form, the first half of a surrogate pair without its
    // second.
    const QString target = folder.write(
        "Broken.lng", "[General]\r\nLangID=1033\r\n[Menu]\r\nName=Na\xED\xA0\x80me\r\n");
    // The lost colon is the finding that carries the text.
    const CliOutcome run =
        Cli({"check", source, target, "--format", "json", "--checks", "end-punctuation"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray bytes = run.out.toUtf8();
    // An escaped surrogate would be plain ASCII and pass as UTF-8, yet strict JSON readers refuse
    // it, so the escape is ruled out too.
    EXPECT_FALSE(bytes.contains("\\ud800")) << bytes.constData();
    const QJsonArray findings = QJsonDocument::fromJson(bytes).array();
    ASSERT_FALSE(findings.isEmpty()) << bytes.constData();
    // The three bytes together become one replacement character, not one each.
    EXPECT_EQ(findings[0].toObject().value("target").toString(),
              QStringLiteral("Na") + QChar(0xFFFD) + QStringLiteral("me"));
}

TEST_F(CliBadInput, MemoryCommandsRefuseWhatIsNotThere)
{
    // Neither the file nor its folder exists; a lookup must report that and not create either.
    const QString typo = folder.path("typo/x.sqlite");
    CliOutcome run = Cli({"memory", "lookup", "--source-lang", "1031", "--target-lang", "1033",
                          "Öffnen", "--memory", typo});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("typo/x.sqlite")) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.path("typo"))) << "a lookup created the folder";

    // The memory's folder exists this time, so the error has to come from the import path.
    run = Cli({"memory", "import", "/nonexistent", "--memory", folder.path("m.sqlite")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("/nonexistent")) << run.err.toStdString();
}

// What is no regular file is refused at once, as for language files: a FIFO would block the
// reading for ever and /dev/zero grow it until the program is killed.
TEST_F(CliBadInput, BaselineThatIsNoRegularFileIsRefused)
{
    const QString fifo = folder.path("baseline.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.root()).mkdir("folder.json"));
    for (const QString &path : {fifo, QStringLiteral("/dev/zero"), folder.path("folder.json")}) {
        // A program that opened the FIFO or kept reading /dev/zero would be killed after 30
        // seconds and return -1 instead of 2.
        const CliOutcome run =
            BuiltCli({"check", source, english, "--baseline", path}, folder.root());
        EXPECT_EQ(run.status, 2) << path.toStdString();
        EXPECT_TRUE(run.err.contains(path) && run.err.contains("no regular file"))
            << run.err.toStdString();
    }
}

// A baseline that could not be written is told, and never counted as written.
TEST_F(CliBadInput, BaselineNotWrittenIsNotCountedAsWritten)
{
    ASSERT_TRUE(QDir(folder.root()).mkdir("folder.json"));
    TestFolder outside;
    const QString victim = outside.path("victim.json");
    // The link points to a file that does not exist yet. Writing through it would create
    // victim.json in the other folder, which the last check of this test rules out.
    ASSERT_TRUE(QFile::link(victim, folder.path("linked.json")));
    for (const QString &path : {folder.path("folder.json"), folder.path("linked.json")}) {
        const CliOutcome run =
            BuiltCli({"check", source, english, "--write-baseline", path}, folder.root());
        EXPECT_EQ(run.status, 2) << path.toStdString();
        EXPECT_TRUE(run.err.contains("Cannot write file \"" + path + "\""))
            << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("written to the baseline")) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(victim));
}

// update names each *.lng that is no regular file and fails, after updating the others.
TEST_F(CliBadInput, UpdateNamesWhatIsNoLanguageFile)
{
    const QString fifo = folder.path("Fifo.lng");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A link to itself can never be resolved, while Dangling.lng below names a file that is not
    // there. Both still match *.lng in the folder listing.
    ASSERT_TRUE(QFile::link("Loop.lng", folder.path("Loop.lng")));
    ASSERT_TRUE(QFile::link("Gone.lng", folder.path("Dangling.lng")));
    const CliOutcome run = BuiltCli({"update", folder.root()}, folder.root());
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    for (const char *name : {"Fifo.lng", "Loop.lng", "Dangling.lng"})
        EXPECT_TRUE(run.err.contains(folder.path(name))) << name << ": " << run.err.toStdString();
    // English.lng began without Quit, so finding the key proves that the bad neighbours did not
    // stop the update.
    EXPECT_TRUE(folder.read("English.lng").contains("Quit=")) << "the others are updated";
}
