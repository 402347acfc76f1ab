// glossmith-cli check with a glossary: glossary.tbx beside the files, --glossary, and a
// glossary that cannot be read.
#include "clirun.h"
#include "testfiles.h"

#include "core/glossary/glossaryfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QByteArray Tbx(const char *german, const char *english)
{
    return QByteArray("<tbx><text><body><conceptEntry id=\"c1\">"
                      "<langSec xml:lang=\"de\"><termSec><term>") +
           german + "</term></termSec></langSec><langSec xml:lang=\"en-GB\"><termSec><term>" +
           english + "</term></termSec></langSec></conceptEntry></body></text></tbx>";
}

class CliGlossary : public ::testing::Test
{
protected:
    CliGlossary()
    {
        source = folder.write("German.lng",
                              CrLfLines({"[General]", "LangID=1031", "[Menu]", "Open=&Datei öffnen",
                                         "Print=Drucker wählen", "Close=Dateien schließen"}));
        target = folder.write("English.lng",
                              CrLfLines({"[General]", "LangID=1033", "[Menu]", "Open=Open &file",
                                         "Print=Choose device", "Close=Close documents"}));
    }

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
    const QJsonArray named = Json({"--glossary", other}, 0);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].toObject()["key"].toString(), "Print");

    // On by default: a plain run reports it too, and --fail-on warning fails on it.
    const CliOutcome plain = Cli(
        {"check", source, target, "--glossary", other, "--fail-on", "warning", "--format", "text"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_TRUE(plain.out.contains("[glossary]")) << plain.out.toStdString();
}

TEST_F(CliGlossary, AGlossaryThatCannotBeReadStopsTheRun)
{
    const QString broken = folder.write("glossary.tbx", "<tbx><text>\n<body>\n</text></tbx>");
    for (const QStringList &more : {QStringList{}, QStringList{"--glossary", broken}}) {
        const CliOutcome run =
            Cli(QStringList{"check", source, target, "--checks", "glossary"} + more);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(broken + "\", line 3:")) << run.err.toStdString();
    }
    const CliOutcome missing = Cli({"check", source, target, "--glossary", folder.path("no.tbx")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains(folder.path("no.tbx"))) << missing.err.toStdString();
    // Left out, the glossary is not read at all.
    EXPECT_EQ(Cli({"check", source, target, "--skip", "glossary"}).status, 0);
}

TEST_F(CliGlossary, HelpNamesTheOptionAndTheCheck)
{
    const CliOutcome help = Cli({"check", "--help"});
    EXPECT_TRUE(help.out.contains("--glossary <FILE>")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("glossary.tbx in the folder of SOURCE"));
    EXPECT_TRUE(help.out.contains(QRegularExpression("\n  glossary +A term of the glossary")));
}

} // namespace

namespace {

TEST(CliGlossaryImport, AddsTheCsvsConceptsOrWritesNothing)
{
    TestFolder folder;
    const QString csv =
        folder.write("terms.csv", "de,en\nDatei,file\n\"Drucker, lokal\",printer\n");
    const QString tbx = folder.path("glossary.tbx");
    for (int run = 1; run <= 2; ++run) { // created, then added to
        const CliOutcome imported = Cli({"glossary", "import", csv, "--out", tbx});
        EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
        const GlossaryLoad load = LoadGlossaryFile(tbx);
        ASSERT_NE(load.glossary, nullptr) << load.error.toStdString();
        ASSERT_EQ(load.glossary->concepts().size(), size_t(2 * run));
        EXPECT_EQ(load.glossary->concepts().back().terms,
                  (std::vector<GlossaryTerm>{{"de", "Drucker, lokal"}, {"en", "printer"}}));
    }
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

} // namespace
