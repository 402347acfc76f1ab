// glossmith-cli check on keys that share a row but hold a translation of their own: each key
// is judged by its own text and reported at its own line.
#include "builtcli.h"
#include "testfiles.h"

#include <QDir>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The built program, as a pipeline runs it.
CliOutcome CheckProgram(const QStringList &args)
{
    return BuiltCli(QStringList{"check"} + args, QDir::currentPath());
}

class CliOwnValues : public ::testing::Test
{
protected:
    TestFolder folder;
    // C1 and C2 share the row "Drucken %s"; C2 holds a French text of its own.
    const QString source =
        folder.write("German.lng",
                     CrLfLines({"[General]", "LangID=1031", "[S]", "C1=Drucken %s", "C2=Drucken %s",
                                "C3=Seite %d", "T1=Datei öffnen", "T2=Datei öffnen"}));
    const QString target =
        folder.write("French.lng", CrLfLines({"[General]", "LangID=1036", "[S]", "C1=Imprimer %s",
                                              "C2=Impression", "C3=Page", "T1=Ouvrir le fichier",
                                              "T2=Ouvrir le document"}));
};

TEST_F(CliOwnValues, EachKeyIsJudgedByItsOwnText)
{
    const CliOutcome text = CheckProgram({source, target, "--checks", "printf"});
    EXPECT_EQ(text.status, 1) << text.err.toStdString();
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << text.out.toStdString();
    // C2 at its own line (5), C3 at line 6; C1 keeps its %s.
    EXPECT_TRUE(lines[0].startsWith(target + ":5:")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(target + ":6:")) << lines[1].toStdString();

    const CliOutcome json =
        CheckProgram({source, target, "--checks", "printf", "--format", "json"});
    const QJsonArray findings = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(findings.size(), 2);
    const QJsonObject own = findings[0].toObject();
    EXPECT_EQ(own["key"].toString(), "C2");
    EXPECT_EQ(own["line"].toInt(), 5);
    EXPECT_EQ(own["target"].toString(), "Impression");
    EXPECT_EQ(findings[1].toObject()["key"].toString(), "C3");
}

TEST_F(CliOwnValues, GlossaryJudgesEachKeysOwnText)
{
    folder.write("glossary.tbx",
                 "<tbx><text><body><conceptEntry id=\"c1\"><langSec xml:lang=\"de\"><termSec>"
                 "<term>Datei</term></termSec></langSec><langSec xml:lang=\"fr\"><termSec>"
                 "<term>fichier</term></termSec></langSec></conceptEntry></body></text></tbx>");
    const CliOutcome run =
        CheckProgram({source, target, "--checks", "glossary", "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray findings = QJsonDocument::fromJson(run.out.toUtf8()).array();
    ASSERT_EQ(findings.size(), 1) << run.out.toStdString();
    EXPECT_EQ(findings[0].toObject()["key"].toString(), "T2");
    EXPECT_EQ(findings[0].toObject()["line"].toInt(), 8);
}

} // namespace
