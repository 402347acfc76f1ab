// The real glossmith-cli program: how it starts and where it keeps its data.
#include "testfiles.h"

#include "core/memory/translationmemory.h"
#include "core/editor/settingslocation.h"
#include "core/spelling/personalwordlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The status stays -1 unless the program ran to a normal end, so a failed start, a timeout and a
// crash all miss the 0 and 2 the tests expect.
struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

// Blocks until the program ends and keeps its two output channels apart. With an empty dataHome
// the child inherits the test process's own environment, including changes made by qputenv;
// otherwise it gets a copy with the data folder set.
Outcome RunProgram(const QString &program, const QStringList &args, const QString &dataHome = {})
{
    QProcess process;
    if (!dataHome.isEmpty()) {
        // setProcessEnvironment replaces the whole environment, so the copy starts from the
        // system's; without that the child would lose PATH, the locale and the rest.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome);
        // A value from the tester's own shell must not reach the child, whose memory is expected
        // under dataHome.
        environment.remove("GLOSSMITH_MEMORY");
        process.setProcessEnvironment(environment);
    }
    process.start(program, args);
    Outcome run;
    // waitForFinished is also false when the program could not be started. The result then carries
    // -1 and two empty texts, so a failure message printed from run.err is blank.
    if (!process.waitForFinished(60000))
        return run;
    // exitCode() means something only after a normal exit; a crash is mapped to -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// GLOSSMITH_CLI has to be a string literal given at compile time, as QStringLiteral accepts
// nothing else.
Outcome RunCliProgram(const QStringList &args, const QString &dataHome = {})
{
    return RunProgram(QStringLiteral(GLOSSMITH_CLI), args, dataHome);
}

// The editor's own paths under a data folder of the test's choosing: the editor's name, and
// XDG_DATA_HOME, for as long as this lives.
class EditorPaths
{
public:
    // The initialisers save the old name and variable before the body overwrites them. The change
    // is process-wide, so an instance belongs in a small scope that closes once the paths are
    // worked out.
    explicit EditorPaths(const QString &dataHome)
        : m_name(QCoreApplication::applicationName()), m_home(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        QCoreApplication::setApplicationName(ApplicationName());
    }
    ~EditorPaths()
    {
        QCoreApplication::setApplicationName(m_name);
        // Null and empty differ here: qgetenv gives a null array for a variable that was not set,
        // which must be unset again, while one set to an empty text is put back as empty.
        if (m_home.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_home);
    }

private:
    QString m_name;
    QByteArray m_home;
};

class CliProgram : public ::testing::Test
{
protected:
    // Must stay the first member: the initialisers below call folder.path() and folder.write(),
    // and members are built in the order of their declaration. Each test gets a fresh fixture.
    TestFolder folder;
    const QString data = folder.path("data");
    const QString source =
        folder.write("German.lng", CrLfLines({"[General]", "LangID=1031", "[Messages]",
                                              "NotFound=Die Datei fehlt.", "Quit=Beenden"}));
    // LangID 1033 is US English, which is why the tests deal with the en_US word list and
    // dictionary. The one planted misspelling is "mising".
    const QString typo =
        folder.write("English.lng", CrLfLines({"[General]", "LangID=1033", "[Messages]",
                                               "NotFound=The file is mising.", "Quit=Quit"}));
};

} // namespace

// One start per run: the program never executes itself (or anything else) again.
TEST_F(CliProgram, StartsExactlyOnce)
{
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    const QString log = folder.path("execve.log");
    // LeakSanitizer cannot run under ptrace: a sanitizer build counts its starts all the same.
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    // The new option goes behind existing ones with a colon: "a=1" becomes "a=1:detect_leaks=0",
    // while an empty value gets no leading colon.
    qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    // -f follows child processes too, so a program started by a fork would be counted. -o keeps
    // the trace out of the program's own stderr.
    const Outcome run = RunProgram(strace, {"-f", "-qq", "-e", "trace=execve", "-o", log,
                                        QStringLiteral(GLOSSMITH_CLI), "stats", source, typo});
    // Put back before the first ASSERT, which leaves the test on failure and would otherwise leak
    // the changed variable into later tests.
    if (asan.isEmpty())
        qunsetenv("ASAN_OPTIONS");
    else
        qputenv("ASAN_OPTIONS", asan);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QList<QByteArray> calls = ReadFileBytes(log).split('\n');
    QList<QByteArray> execs;
    for (const QByteArray &line : calls) {
        // The open parenthesis matters: when strace splits a call over two lines, the second reads
        // "execve resumed" and is not counted again.
        if (line.contains("execve("))
            execs.append(line);
    }
    // The one expected call is strace's own start of the program. An ASSERT, because execs[0] is
    // read next.
    ASSERT_EQ(execs.size(), 1) << ReadFileBytes(log).constData();
    EXPECT_TRUE(execs[0].contains(QFile::encodeName(QStringLiteral(GLOSSMITH_CLI))));
}

// The memory and the personal word lists are the editor's, in its data folder.
TEST_F(CliProgram, SharesTheEditorsDataFolder)
{
    QString memoryPath, wordList;
    {
        // The scope ends before any program is started, so the paths are computed as the editor
        // would and the test's environment is restored by then.
        const EditorPaths editor(data);
        memoryPath = TranslationMemory::DefaultPath();
        wordList = PersonalWordList::pathFor(PersonalWordList::defaultFolder(), "en_US");
    }
    ASSERT_TRUE(memoryPath.startsWith(data + "/")) << memoryPath.toStdString();

    Outcome run = RunCliProgram({"memory", "import", folder.root()}, data);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(memoryPath).isFile()) << memoryPath.toStdString();
    // A second process does the lookup, so the answer has to come from what the import stored: the
    // two files pair "Beenden" with "Quit" under the same key.
    run = RunCliProgram(
        {"memory", "lookup", "--source-lang", "1031", "--target-lang", "1033", "Beenden"}, data);
    EXPECT_TRUE(run.out.contains("Quit")) << run.out.toStdString() << run.err.toStdString();

    // The control run: without a word list the misspelling must be reported, or its absence
    // further down would prove nothing. A spelling finding alone leaves the status at 0.
    run = RunCliProgram({"check", source, typo, "--checks", "spelling"}, data);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("mising")) << run.out.toStdString();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(wordList).path()));
    // folder.write takes a name relative to its folder, so the absolute word list path is first
    // made relative to the root.
    folder.write(QDir(folder.root()).relativeFilePath(wordList), "mising\n");
    run = RunCliProgram({"check", source, typo, "--checks", "spelling"}, data);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The status is 0 with and without the finding, so only the output shows that the list was
    // read.
    EXPECT_FALSE(run.out.contains("mising")) << "the editor's word list was not read";
}

// Asked for by name, the spelling check never goes quietly off.
TEST_F(CliProgram, SpellingThatCannotRunFails)
{
    QString wordList;
    {
        const EditorPaths editor(data);
        wordList = PersonalWordList::pathFor(PersonalWordList::defaultFolder(), "en_US");
    }
    // LangID 1049 is Russian. The step relies on the program finding no Russian dictionary on the
    // machine.
    const QString russian = folder.write(
        "Russian.lng", CrLfLines({"[General]", "LangID=1049", "[Messages]", "Quit=Выход"}));
    Outcome run = RunCliProgram({"check", source, russian, "--checks", "spelling"}, data);
    // Status 2 means the check could not run, as opposed to a run that merely had findings.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("no spelling dictionary") && run.err.contains(russian))
        << run.err.toStdString();

    ASSERT_TRUE(QDir().mkpath(wordList)); // a folder where the word list belongs
    run = RunCliProgram({"check", source, typo, "--checks", "spelling"}, data);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(wordList)) << run.err.toStdString();
    // Removed so that the next failure can come from the dictionary alone.
    QDir(wordList).removeRecursively();

    // A damaged dictionary, found before the system's.
    ASSERT_TRUE(QDir().mkpath(folder.path("data/hunspell")));
    folder.write("data/hunspell/en_US.aff", "SET UTF-8\nPFX A Y 1\nPFX A 0 re .\nSFX\n");
    // A .dic file starts with its number of words; here that line is text.
    folder.write("data/hunspell/en_US.dic", "not a count\n\xff\xfe\x00\x01");
    run = RunCliProgram({"check", source, typo, "--checks", "spelling"}, data);
    EXPECT_EQ(run.status, 2) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("en_US")) << run.err.toStdString();
    // Not asked for, spelling stays off and nothing fails.
    EXPECT_EQ(RunCliProgram({"check", source, typo}, data).status, 0);
}
