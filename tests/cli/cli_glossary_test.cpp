// glossmith-cli check with a glossary (beside the files, --glossary, one that cannot be read,
// deprecated terms) and glossmith-cli glossary import.
#include "clirun.h"
#include "testfiles.h"

#include "core/glossary/glossaryfile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Checks how the command line applies a glossary to a language file pair and how it merges CSV
// terms into a glossary file. The CliGlossary tests write a glossary next to the pair or name one
// by option, run `check`, and read the findings back as JSON. The CliGlossaryImport tests run
// `glossary import`, then load the result or compare its bytes with a copy taken earlier. Exit
// status carries much of the meaning: 0 for success or warnings alone, 1 for findings that fail
// the run, 2 for input that could not be used.
QByteArray Tbx(const char *german, const char *english)
{
    // Starting from a QByteArray makes each + append bytes. Both terms go in unescaped, so callers
    // must pass text without XML markup characters. The English side is tagged en-GB while the
    // target file has LangID 1033, US English, so a finding also shows that the region need not
    // match.
    return QByteArray("<tbx><text><body><conceptEntry id=\"c1\">"
                      "<langSec xml:lang=\"de\"><termSec><term>") +
           german + "</term></termSec></langSec><langSec xml:lang=\"en-GB\"><termSec><term>" +
           english + "</term></termSec></langSec></conceptEntry></body></text></tbx>";
}

// Sets up one file pair whose faults are chosen so that each glossary picks out a different key.
// "Datei" occurs in Open, Close and Count, "Drucker" only in Print.
class CliGlossary : public ::testing::Test
{
protected:
    CliGlossary()
    {
        source =
            folder.write("German.lng", CrLfLines({"[General]", "LangID=1031", "[Menu]",
                                                  "Open=&Datei öffnen", "Print=Drucker wählen",
                                                  "Close=Dateien schließen", "Count=%d Dateien"}));
        // Close never says "file" and Print never says "printer", so each breaks one possible
        // glossary entry. Count drops the %d, which gives the printf check one error that does not
        // depend on a glossary.
        target = folder.write("English.lng", CrLfLines({"[General]", "LangID=1033", "[Menu]",
                                                        "Open=Open &file", "Print=Choose device",
                                                        "Close=Close documents", "Count=files"}));
    }

    // Runs the glossary check alone and returns its findings. Output that does not parse as a JSON
    // array comes back as an empty array, so callers assert the size before they index. The status
    // uses EXPECT because ASSERT works only in functions returning void.
    QJsonArray Json(const QStringList &more, int status)
    {
        const CliOutcome run =
            Cli(QStringList{"check", source, target, "--checks", "glossary", "--format", "json"} +
                more);
        EXPECT_EQ(run.status, status) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).array();
    }

    TestFolder folder;
    QString source, target;
};

TEST_F(CliGlossary, UsesTheGlossaryBesideTheFilesOrTheOneNamed)
{
    // No glossary: the check finds nothing.
    EXPECT_TRUE(Json({}, 0).isEmpty());

    folder.write("glossary.tbx", Tbx("Datei", "file"));
    // Open passes with "&file" despite the accelerator mark, and Count passes with "files" for
    // "Dateien". Only "Close documents" lacks the term. The status is 0 because the finding is a
    // warning.
    const QJsonArray beside = Json({}, 0);
    ASSERT_EQ(beside.size(), 1);
    const QJsonObject f = beside[0].toObject();
    EXPECT_EQ(f["section"].toString(), "Menu");
    EXPECT_EQ(f["key"].toString(), "Close");
    EXPECT_EQ(f["check"].toString(), "glossary");
    EXPECT_EQ(f["severity"].toString(), "warning");
    EXPECT_EQ(f["message"].toString(), "The term \"Datei\" is not translated as agreed: \"file\"");

    // --glossary wins over the one beside the files.
    const QString other = folder.write("terms.tbx", Tbx("Drucker", "printer"));
    // glossary.tbx still lies beside the files here. Close is absent from the result, so the named
    // glossary replaces that one and is not merged with it.
    const QJsonArray named = Json({"--glossary", other}, 0);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].toObject()["key"].toString(), "Print");

    // On by default: a plain run reports it too, and --fail-on warning fails on it.
    const CliOutcome plain = Cli(
        {"check", source, target, "--glossary", other, "--fail-on", "warning", "--format", "text"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_TRUE(plain.out.contains("[glossary]")) << plain.out.toStdString();
}

// The real program: a glossary nested 100,000 deep once overflowed the stack. A glossary that
// cannot be read is told, its check left out, and the other checks run; the run fails.
TEST_F(CliGlossary, AGlossaryThatCannotBeReadIsToldAndTheOtherChecksRun)
{
    const int n = 100000;
    const QString deep = folder.write(
        "glossary.tbx", "<tbx><text><body><conceptEntry><langSec xml:lang=\"de\"><termSec><term>" +
                            QByteArray("<a>").repeated(n) + "x" + QByteArray("</a>").repeated(n) +
                            "</term></termSec></langSec></conceptEntry></body></text></tbx>");
    // A separate process, so that a crash shows up as a CrashExit status here and does not end the
    // test run itself.
    QProcess cli;
    cli.start(QStringLiteral(GLOSSMITH_CLI), {"check", source, target, "--format", "json"});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 2);
    const QString said = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_TRUE(said.contains(deep + "\", line 1: elements nest more than 100 deep. The "
                                     "\"glossary\" check is left out."))
        << said.toStdString();
    const QJsonArray found = QJsonDocument::fromJson(cli.readAllStandardOutput()).array();
    // The one finding left is Count, where "%d Dateien" became "files". It proves that the other
    // checks still ran.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].toObject()["check"].toString(), "printf");

    const QString broken = folder.write("glossary.tbx", "<tbx><text>\n<body>\n</text></tbx>");
    ASSERT_TRUE(QDir().mkdir(folder.path("folder.tbx")));
    const QString fifo = folder.path("fifo.tbx");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. A
    // program that opened it without looking at the file type first could hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The first case passes no option and so meets the broken glossary beside the source; the
    // others name theirs. The expected texts begin with the path and its closing quote, which ties
    // each message to the right file.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{}, broken + "\", line 3:"},
        {{"--glossary", broken}, broken + "\", line 3:"},
        {{"--glossary", folder.path("no.tbx")}, folder.path("no.tbx") + "\". No such file."},
        {{"--glossary", folder.path("folder.tbx")},
         folder.path("folder.tbx") + "\". It is a folder, not a file."},
        {{"--glossary", fifo}, fifo + "\". It is not a regular file"},
    };
    for (const auto &[more, says] : cases) {
        const CliOutcome run = Cli(QStringList{"check", source, target, "--format", "json"} + more);
        // The printf error alone would give 1; an unreadable glossary outranks it.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(says)) << run.err.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8()).array().size(), 1)
            << run.out.toStdString();
    }
    // Left out, the glossary is not read at all.
    EXPECT_EQ(Cli({"check", source, target, "--skip", "glossary"}).status, 1);
}

TEST_F(CliGlossary, ATargetUsingADeprecatedTermIsAFinding)
{
    // Uses the element names martif, termEntry, langSet and tig, where Tbx() writes tbx,
    // conceptEntry, langSec and termSec, so both vocabularies have to be understood.
    folder.write("glossary.tbx", R"(<martif><text><body><termEntry id="doc">
<langSet xml:lang="de"><tig><term>Datei</term></tig></langSet>
<langSet xml:lang="en"><tig><term>file</term></tig>
<tig><term>document</term><termNote type="administrativeStatus">deprecatedTerm-admn-sts</termNote></tig>
</langSet></termEntry></body></text></martif>)");
    const QJsonArray found = Json({}, 0);
    // One key yields both findings, and the deprecated term is reported first. Open and Count use
    // "file" and stay clear.
    ASSERT_EQ(found.size(), 2);
    // "Close documents": the deprecated term, and no agreed one.
    EXPECT_EQ(found[0].toObject()["key"].toString(), "Close");
    // The suggested replacement is the term of the same concept and language that carries no
    // deprecated status.
    EXPECT_EQ(found[0].toObject()["message"].toString(),
              "The term \"document\" is deprecated in the glossary: use \"file\"");
    EXPECT_EQ(found[1].toObject()["message"].toString(),
              "The term \"Datei\" is not translated as agreed: \"file\"");
}

TEST_F(CliGlossary, HelpNamesTheOptionAndTheCheck)
{
    const CliOutcome help = Cli({"check", "--help"});
    EXPECT_TRUE(help.out.contains("--glossary <FILE>")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("glossary.tbx in the folder of SOURCE"));
    // The leading line break and two spaces tie the match to a row in the list of checks, so a
    // mention of the glossary inside a sentence does not satisfy it.
    EXPECT_TRUE(help.out.contains(QRegularExpression("\n  glossary +A term of the glossary")));
}

} // namespace

namespace {

TEST(CliGlossaryImport, AddsTheCsvsConceptsOrWritesNothing)
{
    TestFolder folder;
    // The quoted field holds a comma and must arrive as the single term "Drucker, lokal", not as
    // two columns.
    const QString csv =
        folder.write("terms.csv", "de,en\nDatei,file\n\"Drucker, lokal\",printer\n");
    const QString tbx = folder.path("glossary.tbx");
    // Created, then the same CSV again: nothing is added twice.
    for (int run = 1; run <= 3; ++run) {
        const CliOutcome imported = Cli({"glossary", "import", csv, "--out", tbx});
        EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
        EXPECT_TRUE(imported.err.contains(run == 1 ? "2 concepts added (\""
                                                   : "0 concepts added, 2 skipped: already in "
                                                     "the glossary"))
            << imported.err.toStdString();
        const GlossaryLoad load = LoadGlossaryFile(tbx);
        ASSERT_NE(load.glossary, nullptr) << load.error.toStdString();
        ASSERT_EQ(load.glossary->concepts().size(), 2u);
        EXPECT_EQ(load.glossary->concepts().back().terms,
                  (std::vector<GlossaryTerm>{{"de", "Drucker, lokal"}, {"en", "printer"}}));
    }
    // Taken after the good imports, so that the refused ones below can be shown to leave the
    // glossary byte for byte as it was.
    const QByteArray before = ReadFileBytes(tbx);
    const QString bad = folder.write("bad.csv", "de,en\nDatei,\"file\n");
    const CliOutcome refused = Cli({"glossary", "import", bad, "--out", tbx});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(bad + "\", line 2: a quoted field is never closed"))
        << refused.err.toStdString();
    const QString broken = folder.write("broken.tbx", "<tbx>\n<text>");
    const CliOutcome unreadable = Cli({"glossary", "import", csv, "--out", broken});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_TRUE(unreadable.err.contains(broken + "\", line 2:")) << unreadable.err.toStdString();
    EXPECT_EQ(ReadFileBytes(tbx), before);
    EXPECT_EQ(ReadFileBytes(broken), QByteArray("<tbx>\n<text>"));
    EXPECT_EQ(Cli({"glossary", "export", csv}).status, 2);
}

// What the glossary holds beyond terms (the title, definitions, notes, term notes) stays byte
// for byte; a deprecated term stays deprecated.
TEST(CliGlossaryImport, KeepsEverythingTheGlossaryHolds)
{
    TestFolder folder;
    const QByteArray held = R"(<?xml version="1.0" encoding="UTF-8"?>
<tbx type="TBX-Basic" style="dca" xml:lang="en" xmlns="urn:iso:std:iso:30042:ed-2">
 <tbxHeader><fileDesc><titleStmt><title>Team terms</title></titleStmt></fileDesc></tbxHeader>
 <text>
  <body>
   <conceptEntry id="file">
    <descrip type="definition">A named set of data</descrip>
    <langSec xml:lang="de"><termSec><term>Datei</term></termSec></langSec>
    <langSec xml:lang="en">
     <termSec><term>file</term><termNote type="partOfSpeech">noun</termNote></termSec>
     <termSec><term>document</term><termNote type="administrativeStatus">deprecatedTerm-admn-sts</termNote></termSec>
     <note>Never "document".</note>
    </langSec>
   </conceptEntry>
  </body>
 </text>
</tbx>
)";
    const QString tbx = folder.write("glossary.tbx", held);
    // Three rows, three outcomes. The first matches the concept "file" and adds its French term.
    // The second has an empty French cell and so brings nothing new. The third matches no concept
    // and becomes one, giving 2 in all.
    const QString csv = folder.write("terms.csv", "de,en,fr\nDatei,file,fichier\nDatei,file,\n"
                                                  "Drucker,printer,imprimante\n");
    const CliOutcome imported = Cli({"glossary", "import", csv, "--out", tbx});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.err.contains("1 concept added, 1 joined to a concept already there, 1 "
                                      "skipped: already in the glossary (\"" +
                                      tbx + "\", 2 in all)"))
        << imported.err.toStdString();
    const QByteArray after = ReadFileBytes(tbx);
    // Only insertions: the lines of the file before are all there, in order.
    qsizetype at = 0;
    for (const QByteArray &line : held.split('\n')) {
        // Each search starts where the previous line was found, so a line that is gone or now
        // stands only further up gives -1.
        at = after.indexOf(line, at);
        ASSERT_GE(at, 0) << "lost: " << line.toStdString() << "\n" << after.toStdString();
    }
    // The two English terms must still be neighbours: nothing may be inserted between them, and
    // the term note stays inside its own element.
    EXPECT_TRUE(after.contains("     <termSec><term>file</term><termNote type=\"partOfSpeech\">noun"
                               "</termNote></termSec>\n     <termSec><term>document</term>"))
        << after.toStdString();
    const GlossaryLoad load = LoadGlossaryFile(tbx);
    ASSERT_NE(load.glossary, nullptr) << load.error.toStdString();
    // The existing concept keeps its id and gains French after its other terms, while the new one
    // gets the id c2. The `true` marks "document" as still deprecated after the round trip.
    EXPECT_EQ(load.glossary->concepts(),
              (std::vector<GlossaryConcept>{
                  {"file",
                   {{"de", "Datei"}, {"en", "file"}, {"en", "document", true}, {"fr", "fichier"}}},
                  {"c2", {{"de", "Drucker"}, {"en", "printer"}, {"fr", "imprimante"}}}}));
}

TEST(CliGlossaryImport, TakesTheSeparatorAndRefusesWhatIsNoLanguage)
{
    TestFolder folder;
    const QString tbx = folder.path("glossary.tbx");
    const QString semicolons = folder.write("de.csv", "de;en\r\nDatei;file\r\n");
    // No --separator is given, so the semicolon has to be recognised from the file itself.
    const CliOutcome imported = Cli({"glossary", "import", semicolons, "--out", tbx});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    const GlossaryLoad load = LoadGlossaryFile(tbx);
    ASSERT_NE(load.glossary, nullptr) << load.error.toStdString();
    EXPECT_EQ(load.glossary->concepts(),
              (std::vector<GlossaryConcept>{{"c1", {{"de", "Datei"}, {"en", "file"}}}}));
    const QByteArray before = ReadFileBytes(tbx);

    // Numeric LangIDs, as the language files use them, are not accepted as column headings; the
    // message names the first offending column.
    const QString ids = folder.write("ids.csv", "1031,1033\nDatei,file\n");
    const QString odd = folder.write("odd.csv", "de,xx-notalang\nDatei,file\n");
    const QString dir = folder.path("dir.csv");
    ASSERT_TRUE(QDir().mkdir(dir));
    const QString fifo = folder.path("fifo.csv");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // With tab as separator the heading "de;en" stays one column, so the whole of it is refused as
    // a language. The folder and the FIFO are each tried twice, as the CSV to read and as the
    // glossary to write, because the two roles have different messages.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{ids}, ids + "\", line 1: \"1031\" (column 1) is not a language tag"},
        {{odd}, odd + "\", line 1: \"xx-notalang\" (column 2) is not a language tag"},
        {{semicolons, "--separator", "tab"}, "line 1: \"de;en\" (column 1) is not a language"},
        {{semicolons, "--separator", "|"}, "--separator takes comma, semicolon or tab"},
        {{dir}, "Cannot open file \"" + dir + "\". It is a folder, not a file."},
        {{fifo}, "Cannot open file \"" + fifo + "\". It is not a regular file"},
        {{semicolons, "--out", dir}, "Cannot open the glossary \"" + dir + "\". It is a folder"},
        {{semicolons, "--out", fifo}, "Cannot open the glossary \"" + fifo + "\". It is not a"},
    };
    for (const auto &[more, says] : cases) {
        // Cases that test the output path bring their own --out; the others get the good glossary,
        // so each run has exactly one.
        const CliOutcome run =
            Cli(QStringList{"glossary", "import"} + more +
                (more.contains("--out") ? QStringList{} : QStringList{"--out", tbx}));
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(says)) << run.err.toStdString();
        // Qt's errorString() gives this text when no cause was recorded, so seeing it would mean
        // that the user was not told the real reason.
        EXPECT_FALSE(run.err.contains("Unknown error")) << run.err.toStdString();
    }
    EXPECT_EQ(ReadFileBytes(tbx), before);
}

} // namespace
