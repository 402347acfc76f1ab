// glossmith-cli check --write-baseline / --baseline: accepted findings stay out of the report
// while their texts stay, wherever their lines move.
#include "clirun.h"
#include "testfiles.h"

#include "core/document/version.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Runs `check` against a small German and English file pair and pins down how accepted findings
// are recorded and later recognised. The constructor writes both files and makes their folder the
// current directory, so the tests can pass plain relative names. Tests then rewrite the target
// through writeTarget() and rerun Check(), comparing exit status, report and messages. The
// starting target has two findings: NotFound lacks the %s (an error) and Name lacks the colon (a
// warning). A baseline must be written before a run can name it.
class CheckBaseline : public ::testing::Test
{
protected:
    CheckBaseline()
    {
        folder.write("German.lng", CrLfLines({"[General]", "LangID=1031", "[Messages]",
                                              "NotFound=Die Datei %s fehlt.",
                                              "Name=Name:", "Count=%d Dateien", "Title=Über"}));
        writeTarget({"NotFound=The file is missing.", "Name=Name", "Count=%d files"});
        // Read before setCurrent(), because the destructor needs the old directory to go back to.
        previous = QDir::currentPath();
        QDir::setCurrent(folder.root());
    }
    // The body runs before the member folder is destroyed, so the process has left that directory
    // by then.
    ~CheckBaseline() override { QDir::setCurrent(previous); }

    void writeTarget(std::initializer_list<const char *> messages, const char *above = "")
    {
        // `above` lands between the section header and the first message, which shifts every
        // message line without changing its text.
        QByteArray bytes = CrLfLines({"[General]", "LangID=1033", "[Messages]"}) + above;
        for (const char *line : messages)
            bytes += QByteArray(line) + "\r\n";
        folder.write("English.lng", bytes);
    }
    static CliOutcome Check(const QStringList &more)
    {
        // Only two checks are named, so the findings stay predictable whatever else runs by
        // default.
        return Cli(QStringList{"check", "German.lng", "English.lng", "--checks",
                               "printf,end-punctuation"} +
                   more);
    }

    TestFolder folder;
    QString previous;
};

TEST_F(CheckBaseline, KnownFindingsStayOutUntilTheirTextChanges)
{
    CliOutcome run = Check({"--write-baseline", "baseline.json"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.count(u'\n'), 2); // the report is still shown
    EXPECT_TRUE(run.err.contains("2 written to the baseline \"baseline.json\""))
        << run.err.toStdString();
    // Made for version control: one finding per line, sorted by key.
    const QList<QByteArray> lines = folder.read("baseline.json").split('\n');
    // Asserted before lines[4] and lines[5] are indexed. Name comes first although NotFound stands
    // earlier in the file, since the order goes by key.
    ASSERT_EQ(lines.size(), 9) << folder.read("baseline.json").constData();
    EXPECT_TRUE(lines[4].contains("\"key\":\"Messages:Name\"")) << lines[4].constData();
    EXPECT_TRUE(lines[5].contains("\"key\":\"Messages:NotFound\"")) << lines[5].constData();

    run = Check({"--baseline", "baseline.json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("0 new, 2 known from the baseline \"baseline.json\""))
        << run.err.toStdString();

    // Blank lines and a new key above: the lines move, the findings stay known.
    writeTarget({"Title=About", "NotFound=The file is missing.", "Name=Name", "Count=%d files"},
                "\r\n\r\n");
    EXPECT_EQ(Check({"--baseline", "baseline.json"}).status, 0);

    // One new fault: exactly that one is reported.
    writeTarget({"NotFound=The file is missing.", "Name=Name", "Count=files"});
    run = Check({"--baseline", "baseline.json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "English.lng:6: error: [printf] “%d” is missing\n");

    // A known finding whose target text changed comes back.
    writeTarget({"NotFound=No file.", "Name=Name", "Count=%d files"});
    // "No file." still lacks the %s, but its text is not the one accepted, so the finding counts
    // as new.
    run = Check({"--baseline", "baseline.json", "--format", "json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.contains("\"key\": \"NotFound\"")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("\"key\": \"Name\"")) << run.out.toStdString();
    // And a warning alone fails only when asked to.
    writeTarget({"NotFound=The file is missing.", "Name=Name!", "Count=%d files"});
    EXPECT_EQ(Check({"--baseline", "baseline.json"}).status, 0);
    EXPECT_EQ(Check({"--baseline", "baseline.json", "--fail-on", "warning"}).status, 1);
}

TEST_F(CheckBaseline, BaselineThatCannotBeUsedFails)
{
    ASSERT_EQ(Check({"--write-baseline", "good.json"}).status, 0);
    const QByteArray good = folder.read("good.json");
    QByteArray otherVersion = good;
    otherVersion.replace("\"version\": \"" + QByteArray(GlossmithVersion) + "\"",
                         "\"version\": \"0.0.1\"");
    // Proves that the replacement matched; otherwise the version case would run with an intact
    // baseline.
    ASSERT_NE(otherVersion, good);
    QByteArray badFingerprint = good;
    badFingerprint.replace("\"fingerprint\":\"", "\"fingerprint\":\"x");
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *says;
    };
    const Case cases[] = {
        {"cut.json", good.left(good.size() / 2), "no JSON"},
        {"other.json", otherVersion, "0.0.1"},
        {"fingerprint.json", badFingerprint, "fingerprint"},
        {"array.json", "[]", "no baseline"},
        {"missing.json", {}, "cannot be used"},
    };
    for (const Case &c : cases) {
        // A null array, as in the missing.json row, means the file is never created; "[]" is not
        // null and gets written.
        const QString path = c.bytes.isNull() ? folder.path(c.name) : folder.write(c.name, c.bytes);
        const CliOutcome run = Check({"--baseline", path});
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_TRUE(run.err.contains(path) && run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
    }
    // A baseline that cannot be written fails too, and leaves no file behind.
    const CliOutcome run = Check({"--write-baseline", folder.path("nowhere/b.json")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("nowhere/b.json")) << run.err.toStdString();
}

} // namespace
