// The report formats of glossmith-cli check, on one small pair, run from the pair's folder as a
// pipeline runs it from its checkout.
#include "builtcli.h"
#include "testfiles.h"

#include "core/checks/checkengine.h"
#include "core/checks/sourcechangedcheck.h"
#include "core/glossary/glossarycheck.h"
#include "core/spelling/spellingcheck.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The source's line 5 (Menu:Open) has no line in the target: its shared text's translation
// comes from Menu:Same. The target's keys stand after a comment, blank lines and a repeated
// section, whose lines count although no lookup reaches them.
class CheckReportFixture : public ::testing::Test
{
protected:
    // The files are written first, then the old folder is saved and left. Check passes bare file
    // names, so they resolve, and appear in the reports, relative to the pair's folder.
    CheckReportFixture()
    {
        folder.write("German.lng",
                     CrLfLines({"[General]", "LangID=1031", "", "[Menu]", "Open=Öffnen...",
                                "Same=Öffnen...", "", "[Messages]", "NotFound=Die Datei %s fehlt.",
                                "Name=Name:", "Space=Zeile\\nEin Wort."}));
        folder.write(
            "English.lng",
            CrLfLines({"[General]", "LangID=1033", "; by hand", "", "[Menu]", "Same=Open", "",
                       "[Other]", "X=y", "[Other]", "Y=z", "; more", "[Messages]",
                       "NotFound=The file is missing.", "Name=Name", "Space=Line\\nOne  word."}));
        folder.write("French.lng",
                     CrLfLines({"[General]", "LangID=1036", "[Messages]", "Name=Nom"}));
        previous = QDir::currentPath();
        QDir::setCurrent(folder.root());
    }
    // The destructor's body runs before the members are destroyed, so the process has left the
    // folder by the time the TestFolder object goes.
    ~CheckReportFixture() override { QDir::setCurrent(previous); }

    // One command with one source and two targets. The check list is fixed, so checks added to the
    // program later cannot change the five expected findings. `more` goes last and can add options
    // such as --warnings-as-errors.
    static CliOutcome Check(const QString &format, const QStringList &more = {})
    {
        return Cli(QStringList{"check", "German.lng", "English.lng", "French.lng", "--checks",
                               "printf,end-punctuation,double-space", "--format", format} +
                   more);
    }

    TestFolder folder;
    QString previous;
};

const char *const Punctuation = "ends with no punctuation, the source with ";

TEST_F(CheckReportFixture, TextPointsAtTheKeysLine)
{
    const CliOutcome run = Check("text");
    // The one printf error is enough for status 1; warnings alone would give 0, as the French pair
    // shows in the last test here.
    EXPECT_EQ(run.status, 1);
    const QString p = QString::fromUtf8(Punctuation);
    // The form is FILE:LINE: LEVEL, with a column only where one is known. Column 16 counts the
    // raw line: "Space=" fills 1 to 6, "Line" 7 to 10, the two characters of \n 11 and 12, "One"
    // 13 to 15, so the first of the two spaces is 16.
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{
                  "German.lng:5: warning: [end-punctuation] " + p + "“…”",
                  "English.lng:14: error: [printf] “%s” is missing",
                  "English.lng:15: warning: [end-punctuation] " + p + "“:”",
                  "English.lng:16:16: warning: [double-space] two spaces in a row",
                  "French.lng:4: warning: [end-punctuation] " + p + "“:”",
              }));
    // The summary goes to stderr, which leaves stdout to the report. Only the two targets count as
    // files, not the source.
    EXPECT_EQ(run.err, "glossmith-cli check: 2 file(s), 5 finding(s): 1 error(s), 4 warning(s)\n");
}

TEST_F(CheckReportFixture, JsonAndGithubCarryEveryField)
{
    const CliOutcome json = Check("json");
    const QJsonArray findings = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(findings.size(), 5) << json.out.toStdString();
    // `file` is the translation the finding is about, `lineFile` the file its line number belongs
    // to. They differ where the target has no line of its own for the key, as with Menu:Open.
    struct Expected
    {
        const char *file, *lineFile;
        int line, column;
        const char *section, *key, *check;
    };
    const Expected expected[] = {
        {"English.lng", "German.lng", 5, 0, "Menu", "Open", "end-punctuation"},
        {"English.lng", "English.lng", 14, 0, "Messages", "NotFound", "printf"},
        {"English.lng", "English.lng", 15, 0, "Messages", "Name", "end-punctuation"},
        {"English.lng", "English.lng", 16, 16, "Messages", "Space", "double-space"},
        {"French.lng", "French.lng", 4, 0, "Messages", "Name", "end-punctuation"},
    };
    // A set, so its size is 5 only if no two findings share a fingerprint. Messages:Name is
    // reported in English and in French by the same check and must still get two.
    QSet<QString> fingerprints;
    for (int i = 0; i < 5; ++i) {
        const QJsonObject f = findings[i].toObject();
        const Expected &e = expected[i];
        EXPECT_EQ(f["file"].toString(), e.file) << i;
        EXPECT_EQ(f["lineFile"].toString(), e.lineFile) << i;
        EXPECT_EQ(f["line"].toInt(), e.line) << i;
        // toInt(0) gives 0 for a field that is absent as well, so 0 in the table stands for "no
        // column".
        EXPECT_EQ(f["column"].toInt(0), e.column) << i;
        EXPECT_EQ(f["section"].toString(), e.section) << i;
        EXPECT_EQ(f["key"].toString(), e.key) << i;
        EXPECT_EQ(f["check"].toString(), e.check) << i;
        EXPECT_EQ(f["fingerprint"].toString().size(), 32) << i;
        fingerprints.insert(f["fingerprint"].toString());
    }
    EXPECT_EQ(fingerprints.size(), 5);
    // The JSON holds the text as it is meant: the backslash and n of the file have become a real
    // line break.
    EXPECT_EQ(findings[3].toObject()["target"].toString(), "Line\nOne  word.");

    // "%", ":" and "," are escaped where GitHub would read them as syntax.
    const CliOutcome github = Check("github");
    EXPECT_EQ(github.status, 1);
    const QStringList lines = github.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << github.out.toStdString();
    // The key's colon is escaped because it stands in a property of the command: "Menu:Open"
    // becomes "Menu%3AOpen". There is no col, since the finding has no column.
    EXPECT_EQ(lines[0], "::warning file=German.lng,line=5,title=[end-punctuation] Menu%3AOpen::" +
                            QString::fromUtf8(Punctuation) + "“…”");
    // In the message the percent sign is the one escaped: "%s" is written "%25s", which GitHub
    // turns back into "%s".
    EXPECT_EQ(lines[1],
              "::error file=English.lng,line=14,title=[printf] Messages%3ANotFound::“%25s” is "
              "missing");
    EXPECT_EQ(lines[3], "::warning file=English.lng,line=16,col=16,title=[double-space] "
                        "Messages%3ASpace::two spaces in a row");
}

TEST_F(CheckReportFixture, JUnitHasASuitePerFileAndACasePerKey)
{
    // The same findings twice: the option changes how warnings are filed, not which cases exist or
    // their order.
    for (const bool strict : {false, true}) {
        const CliOutcome run =
            Check("junit", strict ? QStringList{"--warnings-as-errors"} : QStringList{});
        // Status 1 in both rounds, as the printf error fails the run even without the option.
        EXPECT_EQ(run.status, 1);
        QXmlStreamReader xml(run.out);
        QStringList seen; // element name, then its interesting attributes
        // Flattens the document to one text per start tag, so nesting shows only through order.
        // Attributes are taken in the order of the name list, whatever their order in the file,
        // and others are ignored.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            QString line = xml.name().toString();
            for (const char *name : {"name", "classname", "tests", "failures", "line"}) {
                if (a.hasAttribute(QLatin1String(name)))
                    line += QStringLiteral(" %1=%2").arg(name, a.value(QLatin1String(name)));
            }
            seen << line;
        }
        // atEnd() also turns true at a parse error, so a broken document would end the loop early;
        // asking for the error first gives the real cause rather than a list mismatch.
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << run.out.toStdString();
        // A finding that does not fail the run is kept in its case as system-out, so it can still
        // be read in a passing test.
        const QString f = strict ? "failure" : "system-out";
        const QStringList expected = {
            QStringLiteral("testsuites name=glossmith-cli check tests=5 failures=%1")
                .arg(strict ? 5 : 1),
            QStringLiteral("testsuite name=English.lng tests=4 failures=%1").arg(strict ? 4 : 1),
            "testcase name=Menu:Open classname=English.lng line=5",
            f,
            "testcase name=Messages:NotFound classname=English.lng line=14",
            "failure",
            "testcase name=Messages:Name classname=English.lng line=15",
            f,
            "testcase name=Messages:Space classname=English.lng line=16",
            f,
            QStringLiteral("testsuite name=French.lng tests=1 failures=%1").arg(strict ? 1 : 0),
            "testcase name=Messages:Name classname=French.lng line=4",
            f,
        };
        EXPECT_EQ(seen, expected) << run.out.toStdString();
    }
}

TEST_F(CheckReportFixture, SarifHasRulesResultsAndLocations)
{
    const CliOutcome run = Check("sarif");
    EXPECT_EQ(run.status, 1);
    const QJsonObject sarif = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(sarif["version"].toString(), "2.1.0");
    const QJsonArray runs = sarif["runs"].toArray();
    ASSERT_EQ(runs.size(), 1);
    const QJsonObject first = runs[0].toObject();
    const QJsonObject driver = first["tool"].toObject()["driver"].toObject();
    EXPECT_EQ(driver["name"].toString(), "glossmith-cli");
    EXPECT_FALSE(driver["version"].toString().isEmpty());
    EXPECT_TRUE(driver["informationUri"].toString().startsWith("https://"));
    // Built here only for its ids; no check is run, so the glossary check can do without a
    // glossary. The three checks are added in the order the program's rules must follow, as the
    // ids are compared one by one.
    CheckEngine engine;
    engine.addCheck(MakeSpellingCheck());
    engine.addCheck(MakeGlossaryCheck(nullptr));
    engine.addCheck(std::make_unique<SourceChangedCheck>());
    const QJsonArray rules = driver["rules"].toArray();
    // The rules name every check the engine knows, not just the three this run asked for. An
    // ASSERT, so that ids()[i] stays in range.
    ASSERT_EQ(rules.size(), engine.ids().size());
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const QJsonObject rule = rules[i].toObject();
        EXPECT_EQ(rule["id"].toString(), engine.ids()[i]);
        EXPECT_FALSE(rule["shortDescription"].toObject()["text"].toString().isEmpty());
        EXPECT_FALSE(rule["fullDescription"].toObject()["text"].toString().isEmpty());
        EXPECT_FALSE(rule["defaultConfiguration"].toObject()["level"].toString().isEmpty());
    }
    // The base address ends in a slash because relative addresses are resolved against it; without
    // the slash its last folder would be dropped.
    EXPECT_EQ(first["originalUriBaseIds"].toObject()["%SRCROOT%"].toObject()["uri"].toString(),
              QUrl::fromLocalFile(QDir::currentPath() + "/").toString());

    const QJsonArray results = first["results"].toArray();
    ASSERT_EQ(results.size(), 5);
    const QJsonObject missing = results[1].toObject();
    EXPECT_EQ(missing["ruleId"].toString(), "printf");
    // ruleIndex is a position in the rules array and must lead to the same rule that ruleId names.
    EXPECT_EQ(rules[missing["ruleIndex"].toInt()].toObject()["id"].toString(), "printf");
    EXPECT_EQ(missing["level"].toString(), "error");
    EXPECT_EQ(missing["message"].toObject()["text"].toString(), "“%s” is missing");
    const QJsonObject physical =
        missing["locations"].toArray()[0].toObject()["physicalLocation"].toObject();
    // The file name stays relative and refers to the base by its id, so the result does not depend
    // on where the checkout lies.
    EXPECT_EQ(physical["artifactLocation"].toObject(),
              (QJsonObject{{"uri", "English.lng"}, {"uriBaseId", "%SRCROOT%"}}));
    EXPECT_EQ(physical["region"].toObject()["startLine"].toInt(), 14);
    // The key carries its section here, "Messages:NotFound", while the JSON report has the bare
    // "NotFound" beside a separate section field.
    EXPECT_EQ(missing["properties"].toObject(), (QJsonObject{{"section", "Messages"},
                                                             {"key", "Messages:NotFound"},
                                                             {"source", "Die Datei %s fehlt."},
                                                             {"target", "The file is missing."}}));
    EXPECT_EQ(missing["partialFingerprints"].toObject().size(), 1);
    const QJsonObject region = results[3]
                                   .toObject()["locations"]
                                   .toArray()[0]
                                   .toObject()["physicalLocation"]
                                   .toObject()["region"]
                                   .toObject();
    // Compares the whole object, so an added field such as an end column would fail the test.
    EXPECT_EQ(region, (QJsonObject{{"startLine", 16}, {"startColumn", 16}}));
    // The key the target lacks points into the source.
    EXPECT_EQ(results[0]
                  .toObject()["locations"]
                  .toArray()[0]
                  .toObject()["physicalLocation"]
                  .toObject()["artifactLocation"]
                  .toObject()["uri"]
                  .toString(),
              "German.lng");
}

// A language file may hold control characters and lone surrogates, which XML cannot carry and
// strict JSON readers refuse; GitHub reads CR and LF in a message as its end.
TEST_F(CheckReportFixture, ReportsStayWellFormedForAnyText)
{
    // The literal is split after \x01 because the following "a" is a hexadecimal digit and would
    // be read as part of the escape. ED A0 80 is the surrogate U+D800 written in the manner of
    // UTF-8, on its own.
    folder.write("Odd.lng", "[General]\r\nLangID=1033\r\n[Messages]\r\nName=N\x01"
                            "a\xED\xA0\x80me%\\nx\r\n");
    // Ends with --format so that each run only adds the name. --warnings-as-errors turns the
    // punctuation warning into the failure elements and ::error commands looked for below.
    const QStringList odd = {"check",           "German.lng",           "Odd.lng", "--checks",
                             "end-punctuation", "--warnings-as-errors", "--format"};
    QXmlStreamReader xml(Cli(odd + QStringList{"junit"}).out);
    QStringList failures;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"failure")
            failures << xml.readElementText();
    }
    // Checked before the texts are used: a raw control character would stop the parser here.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_FALSE(failures.isEmpty());
    // Controls and line breaks show escaped, a lone surrogate as U+FFFD; none goes silently.
    EXPECT_TRUE(failures[0].contains(QStringLiteral("target: N\\u0001a\uFFFDme%\\nx")))
        << failures[0].toStdString();

    const CliOutcome sarif = Cli(odd + QStringList{"sarif"});
    // An escaped lone surrogate is still refused by strict readers, so it has to be replaced, not
    // merely escaped.
    EXPECT_FALSE(sarif.out.contains("\\ud800"));
    QJsonParseError error{};
    QJsonDocument::fromJson(sarif.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);

    const CliOutcome github = Cli(odd + QStringList{"github"});
    // A line break let through from the translation would make a second line without this prefix.
    for (const QString &line : github.out.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith("::error file=Odd.lng,")) << line.toStdString();
}

// No character a CI log or a terminal takes for a line break or a command, but the report's
// own line ends, and no line that starts with a workflow command of the text's.
void ExpectNoLineFromTheText(const QByteArray &out, const QString &what)
{
    const QString text = QString::fromUtf8(out);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The ranges are the C0 controls, DEL with the C1 controls (NEL, U+0085, is among them),
        // and the line and paragraph separators. Tabs and carriage returns are refused too, so a
        // report has to end its lines with a bare line feed.
        EXPECT_FALSE(u != u'\n' &&
                     (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029))
            << what.toStdString() << ": raw U+" << std::hex << int(u);
    }
    for (const QString &line : text.split(u'\n')) {
        // Trimmed first, so a command behind leading blanks is caught as well. The github format's
        // own "::error file=" lines do not match, because "::error::" requires the colons right
        // after the word.
        EXPECT_FALSE(line.trimmed().startsWith(QLatin1String("::stop-commands::")) ||
                     line.trimmed().startsWith(QLatin1String("::error::")))
            << what.toStdString() << ": " << line.toStdString();
    }
}

// A translation that holds a line break and a workflow command after it, a NEL, a line
// separator and a terminal's escape: every format keeps them off the start of a line, as a
// CI log would otherwise obey "::error::" or "::stop-commands::".
TEST_F(CheckReportFixture, NoFormatLetsTheTextStartALine)
{
    // In order: a backslash and n, which the program reads as a line break; C2 85, the UTF-8 form
    // of NEL; E2 80 A8, that of U+2028; and the escape sequence for red text.
    const QByteArray planted = "\\n::error::pwned\xC2\x85::stop-commands::x\xE2\x80\xA8y\x1B[31m";
    // The planted text sits in an attribute of a tag the source "Name:" does not have, so the tags
    // check has something to report and quotes the text.
    folder.write("Planted.lng", "[General]\r\nLangID=1033\r\n[Messages]\r\nName=Name: <i a=\"" +
                                    planted + "\">\r\n");
    for (const char *format : {"text", "github", "json", "sarif", "junit"}) {
        const QByteArray out =
            BuiltCli({"check", "German.lng", "Planted.lng", "--checks", "tags", "--format", format},
                     folder.root())
                .out.toUtf8();
        // Makes sure the text did reach the report; with no finding the next check would pass on
        // an empty output.
        EXPECT_TRUE(out.contains("pwned")) << format << ": " << out.constData();
        ExpectNoLineFromTheText(out, QString::fromLatin1(format));
        // Compares the contents; two const char pointers would be compared as addresses.
        if (QByteArray(format) == "json") { // the texts themselves stay as they are
            const QJsonArray findings = QJsonDocument::fromJson(out).array();
            ASSERT_EQ(findings.size(), 1) << out.constData();
            // Parsing undoes the escapes, so the reader of the JSON gets NEL, the separator and
            // the escape character back, although none stood raw in the output.
            EXPECT_TRUE(findings[0]["target"].toString().contains(
                QStringLiteral("pwned\u0085::stop-commands::x\u2028y\u001B[31m")));
        }
    }
}

// review --list shows the source a translation was made for ("was:", from the history) and
// the source now: both texts from the file.
TEST(CliReviewList, NeitherSourceStartsALine)
{
    TestFolder dir;
    // The name and mail address are passed with each call, so commits work on a machine where git
    // has no identity set. The result is false if git could not start, took over a minute or
    // failed.
    const auto git = [&](const QStringList &args) {
        QProcess run;
        run.setWorkingDirectory(dir.root());
        run.start(QStringLiteral("git"),
                  QStringList{"-c", "user.name=T", "-c", "user.email=t@example.org"} + args);
        return run.waitForFinished(60000) && run.exitCode() == 0;
    };
    ASSERT_TRUE(git({"init", "-q"}));
    // Source and translation go into the same commit, which makes this text the one the
    // translation was made for. After the line break comes a workflow command, then the escape
    // sequence that clears a screen.
    dir.write("German.lng",
              CrLfLines({"[General]", "LangID=1031", "[Menu]", "Quit=Alt\\n::error::was\x1B[2J"}));
    dir.write("English.lng", CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Old"}));
    ASSERT_TRUE(git({"add", "-A"}) && git({"commit", "-q", "-m", "one"}));
    dir.write("German.lng",
              CrLfLines({"[General]", "LangID=1031", "[Menu]", "Quit=Neu\\n::stop-commands::now"}));
    // The second commit changes the source alone, so the translation falls behind and --list has
    // both texts to show.
    ASSERT_TRUE(git({"commit", "-q", "-am", "two"}));
    // The folder is left empty: with no record in it, the old text has to come from the history.
    ASSERT_TRUE(QDir(dir.root()).mkdir(".glossmith"));

    const QByteArray out =
        BuiltCli({"review", "German.lng", "English.lng", "--list"}, dir.root()).out.toUtf8();
    // Both texts must be shown up to their line breaks, otherwise the next check could pass
    // because nothing was printed.
    EXPECT_TRUE(out.contains("  was: Alt") && out.contains("  now: Neu")) << out.constData();
    ExpectNoLineFromTheText(out, "review --list");
}

// Microsoft's validator, where the install script put it (GLOSSMITH_SARIF_MULTITOOL names
// another). It exits with 0 whatever it finds: its findings are in the SARIF it writes.
QString SarifValidator()
{
    const QString named = qEnvironmentVariable("GLOSSMITH_SARIF_MULTITOOL");
    // A variable set to an empty text counts as not set.
    return !named.isEmpty()
               ? named
               : QStringLiteral("/opt/glossmith-sarif/node_modules/.bin/sarif-multitool");
}

// The validator's errors on `files`, one run for all (it takes seconds to start), each as
// "FILE URI: RULE: MESSAGE".
QStringList ValidatorErrors(const QStringList &files, const QString &log)
{
    QProcess validator;
    validator.start(SarifValidator(), QStringList{"validate"} + files +
                                          QStringList{"-o", log, "--log", "ForceOverwrite"});
    // Also false when the validator cannot be started. The wait is three minutes.
    if (!validator.waitForFinished(180000))
        return {"the validator did not finish"};
    const QJsonObject sarif = QJsonDocument::fromJson(ReadFileBytes(log)).object();
    // The object is empty when the log does not parse as a JSON object; the validator's own output
    // then goes into the message.
    if (sarif.isEmpty())
        return {"the validator wrote no log: " + QString::fromUtf8(validator.readAll())};
    QStringList errors;
    for (const QJsonValue &result : sarif["runs"].toArray()[0].toObject()["results"].toArray()) {
        const QJsonObject r = result.toObject();
        // A result without a level counts as a warning, which is SARIF's default, and is passed
        // over.
        if (r["level"].toString("warning") != "error")
            continue;
        const QString uri = r["locations"]
                                .toArray()[0]
                                .toObject()["physicalLocation"]
                                .toObject()["artifactLocation"]
                                .toObject()["uri"]
                                .toString();
        errors << uri + ": " + r["ruleId"].toString() + ": " +
                      QJsonDocument(r["message"].toObject()).toJson(QJsonDocument::Compact);
    }
    return errors;
}

TEST_F(CheckReportFixture, SarifPassesMicrosoftsValidator)
{
    if (!QFileInfo(SarifValidator()).isExecutable())
        GTEST_SKIP() << "no SARIF validator at " << SarifValidator().toStdString()
                     << " (scripts/install-deps.sh installs it)";
    const CliOutcome run = Check("sarif");
    const QString ours = folder.write("checks.sarif", run.out.toUtf8());
    // Beside it a run without its tool, to show that the validator does report errors.
    QJsonObject broken = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // Qt's JSON values are copies, so the change is made in the innermost object and then written
    // back outwards: `first` into `runs`, `runs` into `broken`.
    QJsonArray runs = broken["runs"].toArray();
    QJsonObject first = runs[0].toObject();
    first.remove("tool");
    runs[0] = first;
    broken["runs"] = runs;
    const QString control = folder.write("broken.sarif", QJsonDocument(broken).toJson());
    const QStringList errors = ValidatorErrors({ours, control}, folder.path("validation.log"));
    ASSERT_FALSE(errors.isEmpty()) << "the validator found nothing wrong in broken.sarif";
    // Each error must belong to the control file; one that names checks.sarif fails the test, and
    // so does the message that the validator did not finish.
    for (const QString &error : errors)
        EXPECT_TRUE(error.contains("broken.sarif")) << error.toStdString();
}

TEST_F(CheckReportFixture, FailOnAndWarningsAsErrorsSetTheStatus)
{
    struct Case
    {
        QStringList args;
        int status;
    };
    // The French pair has one warning. By default it leaves the status at 0; --fail-on warning and
    // --warnings-as-errors each make it 1. One case uses the form with an equals sign. The last
    // two give values the program does not accept, which is status 2, not a finding.
    const Case cases[] = {
        {{"check", "German.lng", "French.lng", "--checks", "end-punctuation"}, 0},
        {{"check", "German.lng", "French.lng", "--checks", "end-punctuation", "--fail-on",
          "warning"},
         1},
        {{"check", "German.lng", "French.lng", "--checks", "end-punctuation", "--fail-on=error"},
         0},
        {{"check", "German.lng", "French.lng", "--checks", "end-punctuation",
          "--warnings-as-errors"},
         1},
        {{"check", "German.lng", "French.lng", "--fail-on", "note"}, 2},
        {{"check", "German.lng", "English.lng", "--format", "xml"}, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Cli(c.args).status, c.status) << c.args.join(' ').toStdString();
}

} // namespace
