// Two editors on one target file, as real processes with real lock files: the second is told
// who holds it and gets it read-only; the lock of an editor that has ended (killed, a zombie
// not yet reaped, its number now another program's) is taken over without a question.
#include "faketoolkit.h"
#include "testfiles.h"

#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/safety/recoveryjournal.h"
#include "core/safety/recoveryoffer.h"
#include "core/safety/targetlock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A forked editor that locks `target` (with `prepare` run first in the child) and then runs
// `after` (by default: waits until it is killed).
pid_t HoldInChild(const QString &target, const std::function<void()> &prepare = {},
                  const QString &fallback = QString(), const std::function<void()> &after = {})
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (prepare)
            prepare();
        // Without a folder of its own: the one this child's environment would give.
        TargetLock lock(fallback.isNull() ? TargetLock::FallbackFolder() : fallback);
        LockHolder holder;
        const char state = lock.acquire(target, holder) == TargetLock::Acquired ? 'a' : 'x';
        if (write(fds[1], &state, 1) != 1)
            _exit(3);
        if (after)
            after();
        for (;;)
            pause();
    }
    close(fds[1]);
    char state = 0;
    if (read(fds[0], &state, 1) != 1 || state != 'a')
        ADD_FAILURE() << "the child did not get the lock";
    close(fds[0]);
    return pid;
}

// Whether a lock file in the folder is still locked by someone.
bool LockStillTaken(const QString &folder)
{
    const QDir locks(folder);
    const QStringList names = locks.entryList({QStringLiteral("*.lock")}, QDir::Files);
    return std::any_of(names.begin(), names.end(), [&](const QString &name) {
        const int fd = ::open(QFile::encodeName(locks.filePath(name)).constData(), O_RDONLY);
        const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            ::close(fd);
        return taken;
    });
}

char ProcessState(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() ? line[close + 2] : 0;
}

// Waits on the condition (a process changes state on its own time).
bool Eventually(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

void Reap(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

struct Editor
{
    TestFolder dir;
    EditorSession state;
    FakeToolkit toolkit{state};
    QString fallback = dir.path("locks");

    Editor()
    {
        state.ProgramFolder = dir.root();
        state.doc().setFileNames(
            dir.write("English.lng", CrLfLines({"[Menu]", "Open=Open", "Save=Save"})),
            dir.write("Deutsch.lng", CrLfLines({"[Menu]", "Open=Öffnen"})));
        EXPECT_TRUE(LoadLanguageFiles(state, toolkit, state.doc().SourceFileName(),
                                      state.doc().TargetFileName()));
    }
};

// A lock is the editor's own state: it goes to the user's folder, never beside the language
// files, which a team may keep under version control.
TEST(TargetLock, LeavesNothingBesideTheLanguageFiles)
{
    Editor e;
    TargetLock lock(e.fallback);
    EXPECT_TRUE(LockTarget(e.state, e.toolkit, lock));
    EXPECT_TRUE(lock.lockFile().startsWith(e.fallback));
    EXPECT_FALSE(QFileInfo::exists(TargetLock::LockPathBeside(e.state.doc().TargetFileName())));
}

TEST(TargetLock, HeldTellsWhoAndOpensReadOnly)
{
    Editor e;
    const pid_t holder = HoldInChild(e.state.doc().TargetFileName(), {}, e.fallback);
    TargetLock lock(e.fallback);
    EXPECT_FALSE(LockTarget(e.state, e.toolkit, lock));
    Reap(holder);

    ASSERT_EQ(e.toolkit.messages.size(), 1);
    EXPECT_TRUE(e.toolkit.messages[0].contains(QSysInfo::machineHostName()));
    EXPECT_TRUE(e.toolkit.messages[0].contains(QStringLiteral("process %1").arg(holder)));
    EXPECT_EQ(e.state.ReadOnlyTarget, e.state.doc().TargetFileName());

    // The window works, but the file is not written.
    const QByteArray before = ReadFileBytes(e.state.doc().TargetFileName());
    e.toolkit.setGridRow(1);
    e.toolkit.type(QStringLiteral("Aufmachen"));
    EXPECT_FALSE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_EQ(e.toolkit.errors.size(), 1);
    EXPECT_EQ(ReadFileBytes(e.state.doc().TargetFileName()), before);
}

TEST(TargetLock, EndedHolderLosesTheLockWithoutAQuestion)
{
    enum End
    {
        KilledAndReaped,
        Zombie,      // killed, not yet reaped by its parent
        NumberReused // the number now runs another program
    };
    for (const End end : {KilledAndReaped, Zombie, NumberReused}) {
        SCOPED_TRACE(int(end));
        Editor e;
        pid_t holder = 0;
        if (end == NumberReused) {
            holder = HoldInChild(e.state.doc().TargetFileName(), {}, e.fallback, [] {
                execl("/bin/sleep", "sleep", "60", static_cast<char *>(nullptr));
                _exit(4);
            });
            // The program file changes before the lock's descriptor is let go: wait for both.
            ASSERT_TRUE(Eventually([&] {
                return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(holder))
                           .endsWith(QStringLiteral("/sleep")) &&
                       !LockStillTaken(e.fallback);
            }));
        } else {
            holder = HoldInChild(e.state.doc().TargetFileName(), {}, e.fallback);
            kill(holder, SIGKILL);
            if (end == KilledAndReaped)
                waitpid(holder, nullptr, 0);
            else
                ASSERT_TRUE(Eventually([holder] { return ProcessState(holder) == 'Z'; }));
        }

        TargetLock lock(e.fallback);
        EXPECT_TRUE(LockTarget(e.state, e.toolkit, lock));
        EXPECT_TRUE(e.toolkit.questions.empty());
        EXPECT_TRUE(e.toolkit.messages.empty());
        EXPECT_TRUE(lock.held());
        EXPECT_TRUE(e.state.ReadOnlyTarget.isEmpty());
        EXPECT_EQ(lock.endedHolder().pid, holder);
        Reap(holder);

        // Now this editor holds it: a second one is told, and gets it once it is released.
        TargetLock second(e.fallback);
        LockHolder found;
        EXPECT_EQ(second.acquire(e.state.doc().TargetFileName(), found), TargetLock::Held);
        EXPECT_EQ(found.pid, QCoreApplication::applicationPid());
        lock.release();
        EXPECT_EQ(second.acquire(e.state.doc().TargetFileName(), found), TargetLock::Acquired);
        EXPECT_EQ(second.endedHolder().pid, 0);
    }
}

TEST(TargetLock, EditorsWithDifferentEnvironmentsFindTheSameLock)
{
    Editor e;
    const QString runtime = e.dir.path("run"), home = e.dir.path("home");
    // The holder runs with a runtime folder and another home; this editor has neither set.
    const pid_t holder = HoldInChild(e.state.doc().TargetFileName(), [&] {
        setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
        setenv("HOME", home.toLocal8Bit().constData(), 1);
    });
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    TargetLock lock;
    LockHolder found;
    EXPECT_EQ(lock.acquire(e.state.doc().TargetFileName(), found), TargetLock::Held);
    EXPECT_EQ(found.pid, holder);
    if (!savedRuntime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    Reap(holder);
    // Beside the file, never as a language file.
    EXPECT_FALSE(lock.lockFile().endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive));
}

TEST(TargetLock, FolderThatCannotTakeTheLockSendsItToTheUsersFolder)
{
    Editor e;
    TestFolder users;
    const QString fallback = users.path("locks");
    // Root writes through permission bits; an immutable folder refuses even root.
    const QByteArray folder = QFile::encodeName(e.dir.root());
    if (std::system(("chattr +i '" + folder + "' 2>/dev/null").constData()) != 0)
        GTEST_SKIP() << "chattr +i does not work here";
    TargetLock first(fallback), second(fallback);
    LockHolder found;
    const TargetLock::State firstState = first.acquire(e.state.doc().TargetFileName(), found);
    const QString firstFile = first.lockFile();
    const TargetLock::State secondState = second.acquire(e.state.doc().TargetFileName(), found);
    first.release();
    const TargetLock::State afterRelease = second.acquire(e.state.doc().TargetFileName(), found);
    EXPECT_EQ(std::system(("chattr -i '" + folder + "'").constData()), 0);

    EXPECT_EQ(firstState, TargetLock::Acquired);
    EXPECT_TRUE(firstFile.startsWith(fallback));
    EXPECT_EQ(secondState, TargetLock::Held);
    EXPECT_EQ(afterRelease, TargetLock::Acquired);
    // An editor that can write beside the file still finds the lock in the user's folder.
    TargetLock third(fallback);
    EXPECT_EQ(third.acquire(e.state.doc().TargetFileName(), found), TargetLock::Held);
}

TEST(TargetLock, HolderOnAnotherMachineIsAskedAbout)
{
    for (const bool takeOver : {true, false}) {
        Editor e;
        LockHolder elsewhere;
        elsewhere.pid = 4242;
        elsewhere.host = QStringLiteral("elsewhere");
        elsewhere.machine = "0123456789abcdef";
        const QString path = TargetLock::LockPathBeside(e.state.doc().TargetFileName());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(elsewhere.serialize());
        file.close();

        TargetLock lock(e.fallback);
        e.toolkit.answers = {takeOver ? MessageBox::Yes : MessageBox::No};
        EXPECT_EQ(LockTarget(e.state, e.toolkit, lock), takeOver);
        ASSERT_EQ(e.toolkit.questions.size(), 1u);
        EXPECT_TRUE(e.toolkit.questions[0].text.contains(QStringLiteral("host elsewhere")));
        EXPECT_EQ(lock.held(), takeOver);
        EXPECT_EQ(e.state.ReadOnlyTarget.isEmpty(), takeOver);
        EXPECT_EQ(ProcessIdentity::Parse(ReadFileBytes(path)).pid,
                  takeOver ? QCoreApplication::applicationPid() : 4242);
    }
}

TEST(TargetLock, RestartAfterACrashOffersTheJournalOnly)
{
    // The crashed editor changed a row, journaled it, and was killed; the restart comes before
    // its parent reaped it.
    Editor e;
    const QString journals = e.dir.path("journals");
    const pid_t crashed = HoldInChild(e.state.doc().TargetFileName(), {}, e.fallback, [&] {
        RecoveryJournal journal(journals);
        journal.begin(e.state);
        e.toolkit.setGridRow(1);
        e.toolkit.type(QStringLiteral("Aufmachen"));
        e.toolkit.setGridRow(2);
        journal.sync(e.state, e.toolkit);
        kill(getpid(), SIGKILL);
    });
    ASSERT_TRUE(Eventually([crashed] { return ProcessState(crashed) == 'Z'; }));

    Editor restarted;
    restarted.state.doc().setFileNames(e.state.doc().SourceFileName(),
                                       e.state.doc().TargetFileName());
    ASSERT_TRUE(LoadLanguageFiles(restarted.state, restarted.toolkit,
                                  e.state.doc().SourceFileName(), e.state.doc().TargetFileName()));
    TargetLock lock(e.fallback);
    RecoveryJournal journal(journals);
    restarted.toolkit.answers = {MessageBox::Yes};
    EXPECT_TRUE(LockTarget(restarted.state, restarted.toolkit, lock));
    EXPECT_EQ(OfferRecovery(restarted.state, restarted.toolkit, journal), 1);
    ASSERT_EQ(restarted.toolkit.questions.size(), 1u);
    EXPECT_TRUE(
        restarted.toolkit.questions[0].text.startsWith(QStringLiteral("Restore 1 unsaved")));
    Reap(crashed);
}

} // namespace

// The test run's editors lock in the run's own folder: a lock left by a crashed test never
// reaches the user's ~/.cache, and two builds' tests never meet there.
TEST(TargetLock, TestRunLocksInItsOwnFolder)
{
    Editor e;
    TargetLock lock;
    EXPECT_TRUE(LockTarget(e.state, e.toolkit, lock));
    EXPECT_TRUE(lock.lockFile().startsWith(QDir::homePath() + QLatin1Char('/')));
    EXPECT_TRUE(QDir::homePath().startsWith(QDir::tempPath()));
}
