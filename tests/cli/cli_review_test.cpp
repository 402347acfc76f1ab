#include "clirun.h"
#include "testfiles.h"

#include "core/editor/reviewrecord.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A pair on disk: Quit's master text changes after --confirm-all adopted the record.
struct ReviewedPair
{
    TestFolder dir;
    QString master = dir.write(
        QStringLiteral("German.lng"),
        CrLfLines({"[General]", "LangID=1031", "[Menu]", "Quit=Beenden", "Open=Öffnen %s"}));
    QString target =
        dir.write(QStringLiteral("English.lng"),
                  CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit", "Open=Open"}));
};

TEST(CliReview, ConfirmAllAdoptsTheRecordThenStatsCheckAndListSeeTheChange)
{
    ReviewedPair pair;
    const CliOutcome off = Cli({"stats", pair.master, pair.target});
    EXPECT_EQ(off.status, 0);
    EXPECT_TRUE(off.out.contains(QStringLiteral("source change tracking is off")));

    const CliOutcome confirmed = Cli({"review", pair.master, pair.target, "--confirm-all"});
    EXPECT_EQ(confirmed.status, 0) << confirmed.err.toStdString();
    EXPECT_TRUE(confirmed.out.contains(QStringLiteral("confirmed 2 key(s)")));
    EXPECT_TRUE(QFileInfo::exists(ReviewRecordPath(pair.target)));
    EXPECT_EQ(ReadFileBytes(pair.target),
              CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit", "Open=Open"}));

    pair.dir.write(QStringLiteral("German.lng"),
                   CrLfLines({"[General]", "LangID=1031", "[Menu]",
                              "Quit=Anwendung schließen \"sofort\"", "Open=Öffnen %s"}));
    EXPECT_TRUE(
        Cli({"stats", pair.master, pair.target})
            .out.contains(QStringLiteral("Stale keys (source changed since translated): 1")));

    const CliOutcome listed =
        Cli({"review", pair.master, pair.target, "--list", "--format", "json"});
    EXPECT_EQ(listed.status, 1);
    const QJsonArray stale = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    ASSERT_EQ(stale.size(), 1);
    const QJsonObject quit = stale[0].toObject();
    EXPECT_EQ(quit[QStringLiteral("section")].toString(), QStringLiteral("Menu"));
    EXPECT_EQ(quit[QStringLiteral("key")].toString(), QStringLiteral("Quit"));
    EXPECT_EQ(quit[QStringLiteral("check")].toString(), QStringLiteral("source-changed"));
    EXPECT_TRUE(quit[QStringLiteral("oldSource")].isNull());
    EXPECT_EQ(quit[QStringLiteral("newSource")].toString(),
              QStringLiteral("Anwendung schließen \"sofort\""));

    // check runs source-changed only when asked.
    EXPECT_FALSE(Cli({"check", pair.master, pair.target, "--format", "json"})
                     .out.contains(QStringLiteral("source-changed")));
    const CliOutcome checked = Cli({"check", pair.master, pair.target, "--checks",
                                    "source-changed,printf", "--format", "json"});
    const QJsonArray findings = QJsonDocument::fromJson(checked.out.toUtf8()).array();
    QStringList checks;
    for (const QJsonValue &f : findings)
        checks << f[QStringLiteral("check")].toString() + ':' + f[QStringLiteral("key")].toString();
    EXPECT_EQ(checks, (QStringList{"source-changed:Quit", "printf:Open"}));

    // update writes the files as ever and tells how many keys of each are stale.
    const CliOutcome updated = Cli({"update", pair.dir.root()});
    EXPECT_EQ(updated.status, 0);
    EXPECT_TRUE(updated.out.contains(QStringLiteral("English.lng: 1 key(s) stale")))
        << updated.out.toStdString();
}

// An ignored finding stays out of check while the key's texts stay; a damaged record is
// named with its line, never overwritten by --confirm-all, and does not stop check.
TEST(CliReview, IgnoredFindingsAndDamagedRecord)
{
    ReviewedPair pair;
    QDir(pair.dir.root()).mkpath(QStringLiteral(".glossmith"));
    const QByteArray ignored =
        "!" +
        QByteArray::number(ReviewTextsHash(u"Öffnen %s", u"Open"), 16).rightJustified(16, '0') +
        " printf Open\n";
    const QString record = pair.dir.write(QStringLiteral(".glossmith/English.review"),
                                          "glossmith-review 1\n[Menu]\n" + ignored);
    EXPECT_EQ(Cli({"check", pair.master, pair.target, "--checks", "printf"}).status, 0);
    pair.dir.write(QStringLiteral("English.lng"),
                   CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit", "Open=Open it"}));
    EXPECT_EQ(Cli({"check", pair.master, pair.target, "--checks", "printf"}).status, 1);

    pair.dir.write(QStringLiteral(".glossmith/English.review"), "glossmith-review 1\n[Menu]\nx\n");
    const CliOutcome confirm = Cli({"review", pair.master, pair.target, "--confirm-all"});
    EXPECT_EQ(confirm.status, 2);
    EXPECT_TRUE(confirm.err.contains(QStringLiteral("English.review")));
    EXPECT_TRUE(confirm.err.contains(QStringLiteral("line 3")));
    EXPECT_EQ(ReadFileBytes(record), QByteArray("glossmith-review 1\n[Menu]\nx\n"));
    const CliOutcome checked = Cli({"check", pair.master, pair.target, "--checks", "printf"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_TRUE(checked.err.contains(QStringLiteral("line 3")));
}

} // namespace
