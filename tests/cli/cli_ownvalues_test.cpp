// glossmith-cli check on keys that share a row but hold a translation of their own: each key
// is judged by its own text and reported at its own line.
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct ProgramRun
{
    int status = -1;
    QString out;
    QString err;
};

ProgramRun CheckProgram(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(GLOSSMITH_CLI), QStringList{"check"} + args);
    ProgramRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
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
    const ProgramRun text = CheckProgram({source, target, "--checks", "printf"});
    EXPECT_EQ(text.status, 1) << text.err.toStdString();
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << text.out.toStdString();
    // C2 at its own line (5), C3 at line 6; C1 keeps its %s.
    EXPECT_TRUE(lines[0].startsWith(target + ":5:")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(target + ":6:")) << lines[1].toStdString();

    const ProgramRun json =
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
    const ProgramRun run =
        CheckProgram({source, target, "--checks", "glossary", "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray findings = QJsonDocument::fromJson(run.out.toUtf8()).array();
    ASSERT_EQ(findings.size(), 1) << run.out.toStdString();
    EXPECT_EQ(findings[0].toObject()["key"].toString(), "T2");
    EXPECT_EQ(findings[0].toObject()["line"].toInt(), 8);
}

} // namespace
