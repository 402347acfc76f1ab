/*
 * Runs the stats command in process, with its two output streams caught in strings, and compares
 * what it prints with the known counts of a pair of language files. Arguments go in through
 * Stats(), and the exit code is looked at before the text, because the counts mean something only
 * after a success. The fixture supplies the folder holding German.lng and English.lng, and a test
 * writes further files into it when it needs them.
 */
#include "cli/statscommand.h"

#include "navigationfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
struct CliRun
{
    // Starts at a value that no test expects (they expect 0 or 2), so it cannot pass for a real
    // result.
    int code = -1;
    QString out, err;
};

CliRun Stats(const QStringList &args)
{
    CliRun run;
    QTextStream out(&run.out), err(&run.err);
    run.code = StatsCommand(args, out, err);
    // Both streams write into the strings of run, so they are flushed before run is handed back.
    out.flush();
    err.flush();
    return run;
}
} // namespace

using StatsCommandTest = NavigationPair;

TEST_F(StatsCommandTest, JsonGivesTheWindowsNumbersForEveryTarget)
{
    const QString german = dir.path(QStringLiteral("German.lng"));
    const QString english = dir.path(QStringLiteral("English.lng"));
    const QString empty = dir.write(QStringLiteral("Empty.lng"), "[General]\r\nLangID=1036\r\n");
    const CliRun run =
        Stats({german, english, empty, QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject all = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(all[QStringLiteral("source")].toString(), german);
    const QJsonArray pairs = all[QStringLiteral("pairs")].toArray();
    // The pairs follow the order of the targets in the arguments: English first, then Empty. The
    // size is asserted because the lines below index into the array.
    ASSERT_EQ(pairs.size(), 2);
    const QJsonObject file = pairs[0][QStringLiteral("file")].toObject();
    EXPECT_EQ(pairs[0][QStringLiteral("target")].toString(), english);
    EXPECT_EQ(file[QStringLiteral("keys")].toInt(), 8);
    EXPECT_EQ(file[QStringLiteral("phrases")].toInt(), 6);
    EXPECT_EQ(file[QStringLiteral("untranslated")].toInt(), 3);
    EXPECT_EQ(file[QStringLiteral("sourceWords")].toInt(), 14);
    EXPECT_EQ(file[QStringLiteral("targetCharacters")].toInt(), 25);
    const QJsonArray sections = pairs[0][QStringLiteral("sections")].toArray();
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[1][QStringLiteral("section")].toString(), QStringLiteral("Msg"));
    EXPECT_EQ(sections[1][QStringLiteral("untranslated")].toInt(), 2);
    // A target without phrases leaves every phrase untranslated.
    EXPECT_EQ(pairs[1][QStringLiteral("file")][QStringLiteral("untranslated")].toInt(), 6);
    EXPECT_EQ(pairs[1][QStringLiteral("file")][QStringLiteral("targetWords")].toInt(), 0);
}

TEST_F(StatsCommandTest, TextHasALineForTheFileAndEachSection)
{
    const CliRun run =
        Stats({dir.path(QStringLiteral("German.lng")), dir.path(QStringLiteral("English.lng"))});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The split drops blank lines, so the fixed indexes below count only lines with text.
    ASSERT_EQ(lines.size(), 7) << run.out.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("German.lng")));
    // The file's row is not the sum of its sections. Keys add up (4 + 4 = 8), and so do
    // untranslated phrases (1 + 2 = 3), but phrases give 3 + 4 = 7 against 6 and source words 4 +
    // 12 = 16 against 14. simplified() folds the padding, so column widths may change freely.
    EXPECT_EQ(lines[3].simplified(), QStringLiteral("(file) 8 6 3 14 7 77 25"));
    EXPECT_EQ(lines[4].simplified(), QStringLiteral("[Menu] 4 3 1 4 3 28 13"));
    EXPECT_EQ(lines[5].simplified(), QStringLiteral("[Msg] 4 4 2 12 6 61 21"));
    EXPECT_EQ(lines[6], QStringLiteral("Stale keys: unknown, source change tracking is off"));
}

TEST_F(StatsCommandTest, BadInputIsNamedWithItsOwnExitCode)
{
    const QString german = dir.path(QStringLiteral("German.lng"));
    const QString missing = dir.path(QStringLiteral("Missing.lng"));
    // The last member is a piece of text the error output has to contain, mostly the offending
    // argument itself, so the user can tell which one was refused.
    const struct
    {
        const char *name;
        QStringList args;
        int code;
        QString inError;
    } cases[] = {
        {"no target", {german}, 2, QStringLiteral("needs a SOURCE and a TARGET")},
        {"unknown format",
         {german, german, QStringLiteral("--format=xml")},
         2,
         QStringLiteral("xml")},
        {"format without value",
         {german, german, QStringLiteral("--format")},
         2,
         QStringLiteral("--format")},
        {"unknown option", {german, german, QStringLiteral("--fast")}, 2, QStringLiteral("--fast")},
        // A file that cannot be read is a bad argument too: status 2, as documented.
        {"missing target", {german, missing}, 2, missing},
        {"a folder as source", {dir.root(), german}, 2, dir.root()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = Stats(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.contains(c.inError)) << run.err.toStdString();
        // Nothing may reach standard output on failure, or a caller parsing it would take a
        // fragment for a result.
        EXPECT_TRUE(run.out.isEmpty());
    }
}
