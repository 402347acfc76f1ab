// Two editors on one target file: the second is told who holds it and gets it read-only; the
// lock of an editor killed without releasing it is stale and may be taken over.
#include "faketoolkit.h"
#include "testfiles.h"

#include "core/editor/editingstate.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/safety/targetlock.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A forked editor that holds the lock of `target` until it is killed.
pid_t HoldInChild(const QString &folder, const QString &target)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        TargetLock lock(folder);
        LockHolder holder;
        const char state = lock.acquire(target, holder) == TargetLock::Acquired ? 'a' : 'x';
        if (write(fds[1], &state, 1) != 1)
            _exit(3);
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

void Kill(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

struct Editor
{
    TestFolder dir;
    EditingState state;
    FakeToolkit toolkit{state};
    QString locks = dir.path("locks");

    Editor()
    {
        state.ProgramFolder = dir.root();
        state.SourceFileName = dir.write("English.lng", CrLfLines({"[Menu]", "Open=Open"}));
        state.TargetFileName = dir.write("Deutsch.lng", CrLfLines({"[Menu]", "Open=Öffnen"}));
        EXPECT_TRUE(LoadLanguageFiles(state, toolkit, state.SourceFileName, state.TargetFileName));
    }
};

TEST(TargetLock, HeldTellsWhoAndOpensReadOnly)
{
    Editor e;
    const pid_t holder = HoldInChild(e.locks, e.state.TargetFileName);
    TargetLock lock(e.locks);
    EXPECT_FALSE(LockTarget(e.state, e.toolkit, lock));
    Kill(holder);

    ASSERT_EQ(e.toolkit.messages.size(), 1);
    EXPECT_TRUE(e.toolkit.messages[0].contains(QSysInfo::machineHostName()));
    EXPECT_TRUE(e.toolkit.messages[0].contains(QStringLiteral("process %1").arg(holder)));
    EXPECT_EQ(e.state.ReadOnlyTarget, e.state.TargetFileName);

    // The window works, but the file is not written.
    const QByteArray before = ReadFileBytes(e.state.TargetFileName);
    e.toolkit.setGridRow(1);
    e.toolkit.type(QStringLiteral("Aufmachen"));
    EXPECT_FALSE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_EQ(e.toolkit.errors.size(), 1);
    EXPECT_EQ(ReadFileBytes(e.state.TargetFileName), before);
}

TEST(TargetLock, StaleLockIsTakenOverOrLeftReadOnly)
{
    for (const bool takeOver : {true, false}) {
        Editor e;
        Kill(HoldInChild(e.locks, e.state.TargetFileName)); // ends without releasing
        TargetLock lock(e.locks);
        e.toolkit.answers = {takeOver ? MessageBox::Yes : MessageBox::No};
        EXPECT_EQ(LockTarget(e.state, e.toolkit, lock), takeOver);
        EXPECT_EQ(e.toolkit.questions.size(), 1u);
        EXPECT_EQ(lock.held(), takeOver);
        EXPECT_EQ(e.state.ReadOnlyTarget.isEmpty(), takeOver);
        if (!takeOver)
            continue;

        // Now this editor holds it: a second one is told.
        TargetLock second(e.locks);
        LockHolder holder;
        EXPECT_EQ(second.acquire(e.state.TargetFileName, holder), TargetLock::Held);
        EXPECT_EQ(holder.pid, QCoreApplication::applicationPid());
        lock.release();
        EXPECT_EQ(second.acquire(e.state.TargetFileName, holder), TargetLock::Acquired);
    }
}

} // namespace
