/*
 * Runs the check and update commands on small language files and compares exit status, printed
 * text and what is left on disk. The fixture writes a German master and two translations, and its
 * helper passes an argument list to RunCli inside the test process and hands back the status and
 * both outputs; one test starts the built program instead. The expectations share one scale of
 * statuses: 0 when nothing worse than a warning turns up, 1 when check finds an error, 2 for wrong
 * use or a missing file.
 */
#include "clicommands.h"
#include "testfiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// A master and two translations: English with one broken placeholder (an error) and two
// spaces in a row (a warning), French with a warning alone.
class CliFixture : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so a test may rewrite or delete these files
    // without another one noticing. The expected line and column numbers depend on this exact
    // text. English lacks Same, and French lacks Open, Same and NotFound; the update test relies
    // on such gaps.
    CliFixture()
    {
        source = folder.write(
            "German.lng", CrLfLines({"[General]", "Tellora=2.4", "LangID=1031", "LangName=Deutsch",
                                     "", "[Menu]", "Open=Öffnen...", "Same=Öffnen...", "",
                                     "[Messages]", "NotFound=Die Datei %s fehlt.", "Name=Name:"}));
        english = folder.write(
            "English.lng", CrLfLines({"[General]", "Tellora=2.4", "LangID=1033", "LangName=English",
                                      "", "[Menu]", "Open=Open...", "", "[Messages]",
                                      "NotFound=The file is missing.", "Name=The  name:"}));
        french = folder.write(
            "French.lng", CrLfLines({"[General]", "LangID=1036", "[Messages]", "Name=Le  nom :"}));
    }

    struct Run
    {
        // No test expects -1, so a status that was never set cannot pass for a result.
        int status = -1;
        QString out;
        QString err;
    };
    static Run Cli(const QStringList &args)
    {
        Run run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        run.status = RunCli(args, out, err);
        // The streams write into run through pointers, so anything they still hold has to reach
        // the strings before run is returned.
        out.flush();
        err.flush();
        return run;
    }

    TestFolder folder;
    QString source, english, french;
};

TEST_F(CliFixture, CheckReportsFindingsAsTextLines)
{
    const Run run = Cli({"check", source, english, french});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // Columns count from 1 and include the key: in "Name=The  name:" the value starts at column 6
    // and the first of the two spaces is at 9; in "Name=Le  nom :" it is at 8. The missing
    // placeholder is reported with a line but no column.
    EXPECT_EQ(lines, (QStringList{
                         english + ":10: error: [printf] “%s” is missing",
                         english + ":11:9: warning: [double-space] two spaces in a row",
                         french + ":4:8: warning: [double-space] two spaces in a row",
                     }));
    // The master is not counted: three paths were given, but the summary speaks of 2 files.
    EXPECT_EQ(run.err, "glossmith-cli check: 2 file(s), 3 finding(s): 1 error(s), 2 warning(s)\n");
    // Nothing is written.
    EXPECT_EQ(folder.read("English.lng").count("\r\n"), 11);
}

TEST_F(CliFixture, CheckExitStatusFollowsTheWorstFinding)
{
    struct Case
    {
        QStringList args;
        int status;
        const char *errContains;
    };
    // Skipping printf leaves English with its double space, a mere warning, hence 0; naming printf
    // in --checks keeps the error, hence 1. In the row with Missing.lng the English file still
    // holds that error, yet the missing file decides the status: 2 outranks 1.
    const Case cases[] = {
        {{"check", source, french}, 0, ""}, // warnings alone pass
        {{"check", source, english, "--skip", "printf"}, 0, ""},
        {{"check", source, english, "--checks=printf,tags"}, 1, ""},
        {{"check", source, folder.path("Missing.lng"), english}, 2, "Missing.lng"},
        {{"check", folder.path("None.lng"), english}, 2, "None.lng"},
        {{"check", source}, 2, "TARGET"},
        {{"check", source, english, "--format", "xml"}, 2, "xml"},
        {{"check", source, english, "--skip", "spelling-typo"}, 2, "spelling-typo"},
        {{"check", source, english, "--length-ratio", "-1"}, 2, "--length-ratio"},
        {{"check", source, english, "--verbose"}, 2, "--verbose"},
        {{"frobnicate"}, 2, "frobnicate"},
        {{}, 2, "--help"},
    };
    for (const Case &c : cases) {
        const Run run = Cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.errContains))) << run.err.toStdString();
    }
}

TEST_F(CliFixture, CheckWritesOneJsonArray)
{
    const Run run = Cli({"check", source, english, "--format", "json"});
    EXPECT_EQ(run.status, 1);
    QJsonParseError error;
    // The parser reports an error if anything but white space follows the array, so this also
    // shows that no summary line is mixed into the standard output.
    const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    const QJsonArray findings = doc.array();
    ASSERT_EQ(findings.size(), 2);
    const QJsonObject first = findings[0].toObject();
    // QJsonObject returns its keys sorted, hence the alphabetical list. Equality means that adding
    // or dropping a field of a finding fails here.
    EXPECT_EQ(first.keys(),
              (QStringList{"check", "file", "fingerprint", "key", "line", "lineFile", "message",
                           "row", "section", "severity", "source", "target"}));
    EXPECT_EQ(first["line"].toInt(), 10);
    EXPECT_EQ(first["lineFile"].toString(), english);
    EXPECT_EQ(first["file"].toString(), english);
    EXPECT_EQ(first["section"].toString(), "Messages");
    EXPECT_EQ(first["key"].toString(), "NotFound");
    EXPECT_EQ(first["row"].toInt(), 2);
    EXPECT_EQ(first["check"].toString(), "printf");
    EXPECT_EQ(first["severity"].toString(), "error");
    EXPECT_EQ(first["source"].toString(), "Die Datei %s fehlt.");
    EXPECT_EQ(first["target"].toString(), "The file is missing.");

    // No finding: still one (empty) array.
    const Run clean = Cli({"check", source, english, "--format=json", "--checks", "tags"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(QJsonDocument::fromJson(clean.out.toUtf8()).array().size(), 0);
}

// The steps share one folder and build on each other. Removing the master has to come last,
// because an update without it ends with 2.
TEST_F(CliFixture, UpdateBringsEveryFileUpToDate)
{
    folder.write("Newer.lng", CrLfLines({"[General]", "Tellora=9.0", "LangID=1033"}));
    const QByteArray newer = folder.read("Newer.lng");
    Run run = Cli({"update", folder.root()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The master has the same text for Open and Same, so the new Same line takes the translation
    // English already has for Open. French has nothing to reuse for NotFound, which is added with
    // an empty value.
    EXPECT_TRUE(folder.read("English.lng").contains("Same=Open..."));
    EXPECT_TRUE(folder.read("French.lng").contains("NotFound=\r\n"));
    EXPECT_EQ(folder.read("Newer.lng"), newer);
    EXPECT_TRUE(run.out.contains("1 file(s) left untouched"));

    // Newer.lng claims version 9.0 against the master's 2.4, which is why the first run left its
    // bytes alone. With --newer yes it is updated too and takes over the master's 2.4.
    run = Cli({"update", folder.root(), "--newer", "yes"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(folder.read("Newer.lng").contains("Tellora=2.4"));

    EXPECT_EQ(Cli({"update", folder.path("nowhere")}).status, 2);
    EXPECT_EQ(Cli({"update", folder.root(), "--newer", "maybe"}).status, 2);
    QFile::remove(source);
    run = Cli({"update", folder.root()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("German.lng")) << run.err.toStdString();
}

// A link to the master is never written; a file whose name is not UTF-8 is named on one
// line of the error output and left as it is, and the run still succeeds.
TEST_F(CliFixture, UpdateSkipsLinksToTheMasterAndNamesUnreadableFiles)
{
    const QByteArray master = folder.read("German.lng");
    // Writing through this link would change German.lng itself, so comparing the master's bytes
    // after the run shows whether the link was skipped.
    ASSERT_TRUE(QFile::link(source, folder.path("Deutsch.lng")));
    // The byte 0xE7 followed by "a" is not valid UTF-8. The literal is split because a hex escape
    // takes in all hex digits that follow, and the "a" of "ais" would be read as part of it.
    const QByteArray rawName = QFile::encodeName(folder.root()) + "/Fran\xe7"
                                                                  "ais.lng";
    FILE *file = std::fopen(rawName.constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("[General]\r\nLangID=1036\r\n", file);
    std::fclose(file);

    // The oddly named file is removed straight after the run, before the checks, since a failing
    // ASSERT_EQ leaves the test at once.
    const Run run = Cli({"update", folder.root()});
    ::unlink(rawName.constData()); // no QString path reaches it to clean up
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(folder.read("German.lng"), master);
    EXPECT_TRUE(folder.read("English.lng").contains("Same=Open..."));
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith("glossmith-cli update: These language files were not "
                                    "updated, because their names are not valid UTF-8"));
    EXPECT_TRUE(lines[0].contains("Fran")) << lines[0].toStdString();
}

TEST(CliHelp, EveryCommandExplainsItself)
{
    for (const QStringList &args :
         {QStringList{"--help"}, QStringList{"check", "--help"}, QStringList{"update", "-h"}}) {
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(RunCli(args, o, e), 0);
        // Only the standard output is examined, so only its stream needs flushing before the
        // string is read.
        o.flush();
        EXPECT_TRUE(out.contains("Usage") || out.contains("SYNOPSIS")) << out.toStdString();
        EXPECT_TRUE(out.contains("xit status", Qt::CaseInsensitive));
    }
}

// The real program, as a build pipeline runs it.
TEST_F(CliFixture, ProgramExitsWithTheStatusAndPrintsBothFormats)
{
    struct Case
    {
        QStringList args;
        int status;
        const char *outStarts;
    };
    // Text output starts with "/" because a finding begins with the absolute path of its file;
    // JSON output starts with the bracket of the array.
    const Case cases[] = {
        {{"check", source, french}, 0, "/"},
        {{"check", source, english, "--format", "json"}, 1, "["},
        {{"check", source, folder.path("Missing.lng")}, 2, ""},
    };
    for (const Case &c : cases) {
        QProcess process;
        process.start(QStringLiteral(GLOSSMITH_CLI), c.args);
        // Waits up to 60 seconds. The result is also false if the program could not be started,
        // and then there is no exit code to compare.
        ASSERT_TRUE(process.waitForFinished(60000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().startsWith(c.outStarts));
    }
}

} // namespace

// Spelling is off unless asked for; asked for, it flags words the dictionary does not know.
TEST_F(CliFixture, SpellingOnlyWhenAsked)
{
    const QString typo =
        folder.write("Typo.lng", CrLfLines({"[General]", "LangID=1033", "[Messages]",
                                            "NotFound=The file %s is mising.", "Name=Name:"}));
    const Run quiet = Cli({"check", source, typo});
    EXPECT_FALSE(quiet.out.contains("spelling")) << quiet.out.toStdString();
    const Run asked = Cli({"check", source, typo, "--checks", "spelling"});
    EXPECT_EQ(asked.status, 0) << asked.err.toStdString(); // a warning
    // In "NotFound=The file %s is mising." the value starts at column 10 and the unknown word at
    // 25. The whole output is compared, so a finding from another check would fail the test.
    EXPECT_EQ(asked.out.split(u'\n', Qt::SkipEmptyParts),
              QStringList{typo + ":4:25: warning: [spelling] Unknown word \"mising\""});
}
