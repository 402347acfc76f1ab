/*
 * Runs the review, stats, check and update commands on small language file pairs and checks which
 * keys they report as stale, marked or ignored. Each test writes a master and its translation,
 * adds a record under .glossmith or a git history where it needs one, then compares exit status,
 * output and often the record's bytes. The steps within a test build on each other, since files
 * are rewritten between runs. Hashes in hand-written records come from the program's own hash
 * functions, so they match the texts. Status 0 means nothing failed, 1 that something was found,
 * and 2 that the command could not do its work.
 */
#include "builtcli.h"
#include "clirun.h"
#include "gitrepo.h"
#include "testfiles.h"

#include "core/editor/reviewrecord.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A pair on disk: Quit's master text changes after --confirm-all adopted the record.
struct ReviewedPair
{
    // Declared first because the two members below write into it while the struct is being built.
    TestFolder dir;
    // Open holds a %s its translation lacks, so the pair also has a lasting printf finding,
    // separate from any change of Quit.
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
    // Neither a record nor a history exists yet, which stats states as a fact, not as a failure.
    const CliOutcome off = Cli({"stats", pair.master, pair.target});
    EXPECT_EQ(off.status, 0);
    EXPECT_TRUE(off.out.contains(QStringLiteral("source change tracking is off")));

    const CliOutcome confirmed = Cli({"review", pair.master, pair.target, "--confirm-all"});
    EXPECT_EQ(confirmed.status, 0) << confirmed.err.toStdString();
    EXPECT_TRUE(confirmed.out.contains(QStringLiteral("confirmed 2 key(s)")));
    EXPECT_TRUE(QFileInfo::exists(ReviewRecordPath(pair.target)));
    // Confirming writes to the record alone; the translation file must keep its exact bytes.
    EXPECT_EQ(ReadFileBytes(pair.target),
              CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit", "Open=Open"}));

    // Changes Quit and leaves Open as it was confirmed, so exactly one key can be stale. The
    // quotation marks also test the escaping in the JSON output.
    pair.dir.write(QStringLiteral("German.lng"),
                   CrLfLines({"[General]", "LangID=1031", "[Menu]",
                              "Quit=Anwendung schließen \"sofort\"", "Open=Öffnen %s"}));
    EXPECT_TRUE(
        Cli({"stats", pair.master, pair.target})
            .out.contains(QStringLiteral("Stale keys (source changed since translated): 1")));

    const CliOutcome listed =
        Cli({"review", pair.master, pair.target, "--list", "--format", "json"});
    // --list reports through its status too: 1 as soon as there is a key to look at.
    EXPECT_EQ(listed.status, 1);
    const QJsonArray stale = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    ASSERT_EQ(stale.size(), 1);
    const QJsonObject quit = stale[0].toObject();
    EXPECT_EQ(quit[QStringLiteral("section")].toString(), QStringLiteral("Menu"));
    EXPECT_EQ(quit[QStringLiteral("key")].toString(), QStringLiteral("Quit"));
    EXPECT_EQ(quit[QStringLiteral("check")].toString(), QStringLiteral("source-changed"));
    // The record holds a hash of the old text, from which the text cannot be recovered. The field
    // must be there with the value null: a missing one reads as undefined, for which isNull() is
    // false.
    EXPECT_TRUE(quit[QStringLiteral("oldSource")].isNull());
    EXPECT_EQ(quit[QStringLiteral("newSource")].toString(),
              QStringLiteral("Anwendung schließen \"sofort\""));

    // check runs source-changed only when asked.
    EXPECT_FALSE(Cli({"check", pair.master, pair.target, "--format", "json"})
                     .out.contains(QStringLiteral("source-changed")));
    // Two checks in one run: Quit is found through the record, Open through its missing %s. The
    // comparison below covers the order as well.
    const CliOutcome checked = Cli({"check", pair.master, pair.target, "--checks",
                                    "source-changed,printf", "--format", "json"});
    const QJsonArray findings = QJsonDocument::fromJson(checked.out.toUtf8()).array();
    QStringList checks;
    for (const QJsonValue &f : findings)
        checks << f[QStringLiteral("check")].toString() + ':' + f[QStringLiteral("key")].toString();
    EXPECT_EQ(checks, (QStringList{"source-changed:Quit", "printf:Open"}));

    // update writes the files as ever and tells how many keys of each are stale.
    const CliOutcome updated = Cli({"update", pair.dir.root()});
    // Stale keys do not make update fail, unlike --list, which gives 1 for the same pair.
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
    // An ignored finding is "!", a hash of source and translation together, the check's id and the
    // key. number() drops leading zeros, so the hash is padded to 16 digits.
    const QByteArray ignored =
        "!" +
        QByteArray::number(ReviewTextsHash(u"Öffnen %s", u"Open"), 16).rightJustified(16, '0') +
        " printf Open\n";
    // The record is named after the translation file: English.lng has .glossmith/English.review
    // beside it.
    const QString record = pair.dir.write(QStringLiteral(".glossmith/English.review"),
                                          "glossmith-review 1\n[Menu]\n" + ignored);
    // Without the record the missing %s would give status 1, so 0 shows that the finding was
    // ignored.
    EXPECT_EQ(Cli({"check", pair.master, pair.target, "--checks", "printf"}).status, 0);
    // The new translation changes the combined hash, the entry no longer applies, and the finding
    // is back in the next run although the record was not touched.
    pair.dir.write(QStringLiteral("English.lng"),
                   CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit", "Open=Open it"}));
    EXPECT_EQ(Cli({"check", pair.master, pair.target, "--checks", "printf"}).status, 1);

    pair.dir.write(QStringLiteral(".glossmith/English.review"), "glossmith-review 1\n[Menu]\nx\n");
    const CliOutcome confirm = Cli({"review", pair.master, pair.target, "--confirm-all"});
    EXPECT_EQ(confirm.status, 2);
    EXPECT_TRUE(confirm.err.contains(QStringLiteral("English.review")));
    EXPECT_TRUE(confirm.err.contains(QStringLiteral("line 3")));
    // A command that rebuilt the record here would lose whatever the damaged file still held.
    EXPECT_EQ(ReadFileBytes(record), QByteArray("glossmith-review 1\n[Menu]\nx\n"));
    const CliOutcome checked = Cli({"check", pair.master, pair.target, "--checks", "printf"});
    // The status is 1 for the printf finding, not 2: this check can do its work without the
    // record, and the damage is only told on stderr.
    EXPECT_EQ(checked.status, 1);
    EXPECT_TRUE(checked.err.contains(QStringLiteral("line 3")));
}

// The built program, as a pipeline runs it.
CliOutcome Built(const QStringList &args)
{
    return BuiltCli(args, QDir::currentPath());
}

// The hash as a record line starts with it, padded to 16 digits; a space and the key follow. Takes
// UTF-8 and hashes the decoded text.
QByteArray Hex(const char *sourceText)
{
    return QByteArray::number(SourceTextHash(QString::fromUtf8(sourceText)), 16)
        .rightJustified(16, '0');
}

// Two branches each confirmed keys of one record; the merge left its conflict in the file.
// Quit: ours is for the present source; Open: theirs is; Save: neither (stale); Help: theirs
// alone holds it. Both sides ignored a finding of Open.
TEST(CliReview, ConflictedRecordIsReadKeyByKeyAndResolvedOnRequest)
{
    TestFolder dir;
    // The bytes spell "Öffnen". The two f are written as \x66 because f is a hexadecimal digit and
    // would otherwise be read as part of the escape before it.
    const QString master =
        dir.write(QStringLiteral("German.lng"),
                  CrLfLines({"[General]", "LangID=1031", "[Menu]", "Quit=Beenden",
                             "Open=\xc3\x96\x66\x66nen", "Save=Speichern", "Help=Hilfe"}));
    const QString target = dir.write(QStringLiteral("English.lng"),
                                     CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit",
                                                "Open=Open", "Save=Save", "Help=Help"}));
    QDir(dir.root()).mkpath(QStringLiteral(".glossmith"));
    // Ours stands between <<<<<<< and =======, theirs from there to >>>>>>>. Each side has one
    // hash for the present source: ours has "Beenden" for Quit, theirs has "Öffnen" for Open. For
    // Save the sides hold "Sichern" and "Speichern unter", while the source says "Speichern".
    const QByteArray conflicted = "glossmith-review 1\n[Menu]\n<<<<<<< HEAD\n" + Hex("Beenden") +
                                  " Quit\n" + Hex("Datei") + " Open\n" + Hex("Sichern") +
                                  " Save\n!0000000000000001 printf Open\n=======\n" +
                                  Hex("Programm beenden") + " Quit\n" + Hex("\xc3\x96\x66\x66nen") +
                                  " Open\n" + Hex("Speichern unter") + " Save\n" + Hex("Hilfe") +
                                  " Help\n!0000000000000002 printf Open\n>>>>>>> branch\n";
    const QString record = dir.write(QStringLiteral(".glossmith/English.review"), conflicted);

    const CliOutcome listed = Built({"review", master, target, "--list", "--format", "json"});
    EXPECT_EQ(listed.status, 1) << listed.err.toStdString();
    const QJsonArray stale = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    // Only Save is left: for the other keys one side's hash fits the present source, and that is
    // enough.
    ASSERT_EQ(stale.size(), 1) << listed.out.toStdString();
    EXPECT_EQ(stale[0][QStringLiteral("key")].toString(), QStringLiteral("Save"));
    // The conflict is told on stderr, so the JSON on stdout still parses.
    EXPECT_TRUE(listed.err.contains(QStringLiteral("1 conflict"))) << listed.err.toStdString();
    const CliOutcome stats = Built({"stats", master, target, "--format", "json"});
    EXPECT_EQ(stats.status, 0);
    EXPECT_EQ(QJsonDocument::fromJson(
                  stats.out.toUtf8())[QStringLiteral("pairs")][0][QStringLiteral("staleKeys")]
                  .toInt(),
              1);
    EXPECT_EQ(ReadFileBytes(record), conflicted); // reading writes nothing

    const CliOutcome resolved = Built({"review", master, target, "--resolve"});
    EXPECT_EQ(resolved.status, 0) << resolved.err.toStdString();
    // The side that fits the present source wins, the ignored findings of both sides are kept, and
    // Help is added from theirs. Save keeps our hash, "Sichern", which still does not match, so
    // resolving does not hide that the key is stale.
    EXPECT_EQ(ReadFileBytes(record), "glossmith-review 1\n[Menu]\n" + Hex("Beenden") + " Quit\n" +
                                         Hex("\xc3\x96\x66\x66nen") +
                                         " Open\n!0000000000000001 printf Open\n" +
                                         "!0000000000000002 printf Open\n" + Hex("Sichern") +
                                         " Save\n" + Hex("Hilfe") + " Help\n");
    // A second run finds nothing to do and succeeds, so the command can be repeated.
    const CliOutcome again = Built({"review", master, target, "--resolve"});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.contains(QStringLiteral("holds no conflict markers")));
}

// A record or a history that cannot be read fails every command that reads it, naming it;
// the record stays as it was.
TEST(CliReview, UnreadableRecordOrHistoryFailsEveryReader)
{
    // `apply` damages a finished repository, and `named` is the text that stderr must then
    // contain. A plain function pointer will do, as the lambdas capture nothing.
    struct Damage
    {
        const char *name;
        void (*apply)(GitRepo &);
        const char *named;
    };
    const Damage damages[] = {
        {"a damaged record",
         [](GitRepo &repo) {
             repo.write(QStringLiteral(".glossmith/English.review"),
                        "glossmith-review 1\n[Menu]\nx\n");
         },
         "English.review\" is damaged at line 3"},
        {"an unreadable history",
         [](GitRepo &repo) {
             // A valid record without entries, so that the history is the only thing that can fail
             // in this case.
             repo.write(QStringLiteral(".glossmith/English.review"), "glossmith-review 1\n");
             QFile config(repo.path(QStringLiteral(".git/config")));
             ASSERT_TRUE(config.open(QIODevice::Append));
             // Git refuses a repository format it does not know, and a later setting overrides the
             // earlier one, so appending to the file is enough.
             config.write("[core]\n\trepositoryformatversion = 99\n");
         },
         "git repository"},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each damage gets a repository of its own, so the second is not tried on top of the
        // first.
        GitRepo repo;
        repo.write(QStringLiteral("German.lng"),
                   CrLfLines({"[General]", "LangID=1031", "[Menu]", "Quit=Beenden"}));
        repo.write(QStringLiteral("English.lng"),
                   CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit"}));
        // Must come before the damage: once the configuration is changed, git would refuse the
        // commit too.
        repo.commit("translated");
        damage.apply(repo);
        const QString master = repo.path(QStringLiteral("German.lng"));
        const QString target = repo.path(QStringLiteral("English.lng"));
        // Read after the damage was applied, as these are the bytes the commands have to leave
        // alone.
        const QByteArray record =
            ReadFileBytes(repo.path(QStringLiteral(".glossmith/English.review")));
        const QStringList runs[] = {
            {"review", master, target, "--list"},
            {"stats", master, target, "--format", "json"},
            {"check", master, target, "--checks", "source-changed"},
        };
        for (const QStringList &args : runs) {
            const CliOutcome run = Built(args);
            EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(damage.named))) << run.err.toStdString();
            // An unreadable record must not be passed off as "nothing is stale".
            EXPECT_FALSE(run.out.contains(QStringLiteral("\"staleKeys\": 0")));
        }
        EXPECT_EQ(ReadFileBytes(repo.path(QStringLiteral(".glossmith/English.review"))), record);
    }
}

// Asked for, source-changed reads the git history when there is no record, and writes
// nothing; with neither a record nor a history it says so and fails.
TEST(CliReview, SourceChangedWithoutRecordReadsTheHistoryOrSaysItCannot)
{
    GitRepo repo;
    repo.write(QStringLiteral("German.lng"),
               CrLfLines({"[General]", "LangID=1031", "[Menu]", "Quit=Beenden", "Open=Offnen"}));
    repo.write(QStringLiteral("English.lng"),
               CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit", "Open=Open"}));
    // The first commit holds both files, so the translation counts as made for "Beenden"; the next
    // changes the master alone. Open has the same text in both and must not be reported.
    repo.commit("translated");
    repo.write(QStringLiteral("German.lng"), CrLfLines({"[General]", "LangID=1031", "[Menu]",
                                                        "Quit=Programm beenden", "Open=Offnen"}));
    repo.commit("the master changed");
    const QString master = repo.path(QStringLiteral("German.lng"));
    const QString target = repo.path(QStringLiteral("English.lng"));
    // --fail-on warning makes a warning enough for status 1.
    const CliOutcome checked = Built({"check", master, target, "--checks", "source-changed",
                                      "--format", "json", "--fail-on", "warning"});
    EXPECT_EQ(checked.status, 1) << checked.err.toStdString();
    const QJsonArray findings = QJsonDocument::fromJson(checked.out.toUtf8()).array();
    ASSERT_EQ(findings.size(), 1) << checked.out.toStdString();
    EXPECT_EQ(findings[0][QStringLiteral("key")].toString(), QStringLiteral("Quit"));
    // Lists hidden entries too, so a .glossmith folder made by the check would show up beside
    // .git.
    EXPECT_EQ(QDir(repo.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".git", "English.lng", "German.lng"}));

    // The same two files outside the repository: the texts are equal, so the different result can
    // only come from the missing history.
    TestFolder plain;
    const QString plainMaster = plain.write(QStringLiteral("German.lng"), ReadFileBytes(master));
    const QString plainTarget = plain.write(QStringLiteral("English.lng"), ReadFileBytes(target));
    const CliOutcome nothing =
        Built({"check", plainMaster, plainTarget, "--checks", "source-changed"});
    // The check was asked for by name, so having nothing to compare with is a failure instead of
    // an empty result.
    EXPECT_EQ(nothing.status, 2);
    EXPECT_TRUE(nothing.err.contains(QStringLiteral("neither a review record")))
        << nothing.err.toStdString();
    // The other checks need neither.
    EXPECT_EQ(Built({"check", plainMaster, plainTarget, "--checks", "printf"}).status, 0);
}

} // namespace

namespace {

// Marks written by the editor: Quit's is for its present translation, Open's for one changed
// since (lapsed). stats counts and review --list lists Quit's alone, and a mark is a finding.
TEST(CliReview, NeedsReviewMarksAreCountedAndListedThroughTheBuiltProgram)
{
    ReviewedPair pair;
    QDir(pair.dir.root()).mkpath(QStringLiteral(".glossmith"));
    // A mark hashes the translation alone, unlike an ignored finding, which covers source and
    // translation. It lapses when the translation changes.
    const auto mark = [](const char *translation, const char *key) {
        return "!" + QByteArray::number(MarkedTextHash(translation), 16).rightJustified(16, '0') +
               " needs-review " + key + "\n";
    };
    // Quit's translation is "Exit", so its mark holds. Open's is "Open" while its mark was made
    // for "Opening", so that one has lapsed.
    pair.dir.write(QStringLiteral(".glossmith/English.review"),
                   "glossmith-review 1\n[Menu]\n" + mark("Exit", "Quit") + mark("Opening", "Open"));

    const CliOutcome stats = Built({"stats", pair.master, pair.target});
    EXPECT_EQ(stats.status, 0) << stats.err.toStdString();
    // The line end belongs to the searched text, so that a count such as 10 would not match.
    EXPECT_TRUE(stats.out.contains(QStringLiteral("Keys marked Needs Review: 1\n")))
        << stats.out.toStdString();
    const CliOutcome json = Built({"stats", pair.master, pair.target, "--format", "json"});
    const QJsonObject first = QJsonDocument::fromJson(json.out.toUtf8())
                                  .object()[QStringLiteral("pairs")]
                                  .toArray()[0]
                                  .toObject();
    // The default of -1 tells a missing field from a count of 0 in the failure message.
    EXPECT_EQ(first[QStringLiteral("needsReviewKeys")].toInt(-1), 1);

    const CliOutcome listed =
        Built({"review", pair.master, pair.target, "--list", "--format", "json"});
    // A mark alone makes --list return 1; no source has changed in this pair.
    EXPECT_EQ(listed.status, 1) << listed.err.toStdString();
    const QJsonArray marked = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    ASSERT_EQ(marked.size(), 1) << listed.out.toStdString();
    EXPECT_EQ(marked[0][QStringLiteral("check")].toString(), QStringLiteral("needs-review"));
    EXPECT_EQ(marked[0][QStringLiteral("key")].toString(), QStringLiteral("Quit"));
    EXPECT_EQ(marked[0][QStringLiteral("translation")].toString(), QStringLiteral("Exit"));
    const CliOutcome text = Built({"review", pair.master, pair.target, "--list"});
    EXPECT_EQ(text.status, 1);
    // Compares the whole output: the path is printed as it was given, and the lapsed mark of Open
    // adds no line.
    EXPECT_EQ(text.out, pair.target + QStringLiteral(": [Menu] Quit\n  needs review: Exit\n"));

    // A damaged record counts nothing and says so.
    pair.dir.write(QStringLiteral(".glossmith/English.review"), "glossmith-review 1\n[Menu]\nx\n");
    const CliOutcome damaged = Built({"stats", pair.master, pair.target});
    EXPECT_EQ(damaged.status, 2);
    // The line still appears, with "unknown" in place of a number, so a reader does not take the
    // unreadable record for one without marks.
    EXPECT_TRUE(damaged.out.contains(
        QStringLiteral("Keys marked Needs Review: unknown, the review record cannot be read")));
}

} // namespace
