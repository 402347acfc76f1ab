// A save that is killed at any moment, or that runs out of disk space, leaves the target file
// whole (old or new content) and no temporary file behind once the next save has run. The
// saves run in forked children, which the tests kill or limit.
#include "faketoolkit.h"
#include "testfiles.h"

#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/langfiles/inifile.h"

#include <QDir>
#include <QRandomGenerator>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A target file of about 300 KB whose [General] section holds the key that the child flips.
QByteArray LargeTarget(const char *round)
{
    QByteArray bytes = CrLfLines({"", "[General]", "Glossmith=1.3", "LangID=1033"});
    bytes += QByteArray("Round=") + round + "\r\n";
    for (int section = 0; section < 20; ++section) {
        bytes += "\r\n[Section" + QByteArray::number(section) + "]\r\n";
        for (int key = 0; key < 60; ++key) {
            bytes += "Key" + QByteArray::number(key) + '=' + QByteArray(240, char('a' + key % 26)) +
                     "\\n\xc3\xa4\r\n";
        }
    }
    return bytes;
}

// Files in the folder other than `keep`.
QStringList Leftovers(const TestFolder &folder, const QStringList &keep)
{
    QStringList names = QDir(folder.root()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : keep)
        names.removeAll(name);
    return names;
}

// Runs `body` in a forked child that reports through `out` and never returns.
pid_t Fork(const std::function<int(int out)> &body, int &in)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        _exit(body(fds[1]));
    }
    close(fds[1]);
    in = fds[0];
    return pid;
}

void Say(int out, const QByteArray &text)
{
    if (write(out, text.constData(), size_t(text.size())) < 0)
        _exit(2);
}

} // namespace

TEST(CrashSafeSave, KilledSaveLeavesOldOrNewFile)
{
    TestFolder folder;
    const QByteArray even = LargeTarget("even");
    const QByteArray odd = LargeTarget("odd");
    const QString path = folder.write(QStringLiteral("English.lng"), even);
    const QStringList target = {QStringLiteral("English.lng")};

    int killedMidWrite = 0;
    int sawNew = 0;
    for (int round = 0; round < 200; ++round) {
        int in = -1;
        const pid_t child = Fork(
            [&](int out) {
                TIniFile32 store(path);
                Say(out, "saving"); // so the kill lands among the saves
                for (unsigned n = 0;; ++n)
                    store.WriteString("General", "Round", n % 2 ? "odd" : "even");
                return 0;
            },
            in);
        ASSERT_GT(child, 0);
        char ready[6];
        ASSERT_EQ(read(in, ready, sizeof ready), ssize_t(sizeof ready));
        close(in);
        // Not a wait for anything: a random moment among the saves, so the rounds kill the
        // writer at every step of a write (creating, writing, syncing, renaming).
        usleep(QRandomGenerator::global()->bounded(10000u));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const QByteArray now = ReadFileBytes(path);
        ASSERT_TRUE(now == even || now == odd) << "round " << round << ": " << now.size()
                                               << " bytes, neither the old nor the new content";
        sawNew += now == odd ? 1 : 0;
        // At most the temporary of the save that was killed; every save clears older ones.
        const QStringList leftovers = Leftovers(folder, target);
        ASSERT_LE(leftovers.size(), 1) << leftovers.join(' ').toStdString();
        killedMidWrite += int(leftovers.size());
    }
    std::printf("killed mid-write %d times of 200; new content seen %d times\n", killedMidWrite,
                sawNew);

    // The next save removes what a killed one left.
    TIniFile32 store(path);
    store.WriteString("General", "Round", "even");
    EXPECT_EQ(ReadFileBytes(path), even);
    EXPECT_TRUE(Leftovers(folder, target).isEmpty())
        << Leftovers(folder, target).join(' ').toStdString();
}

TEST(CrashSafeSave, FullDiskKeepsOldFileAndNamesIt)
{
    TestFolder folder;
    const QString source =
        folder.write(QStringLiteral("German.lng"),
                     CrLfLines({"[General]", "LangID=1031", "[A]", "One=Eins", "Two=Zwei"}));
    const QByteArray old = LargeTarget("even");
    const QString target = folder.write(QStringLiteral("English.lng"), old);

    // Files may grow to 64 KB in the child: the new target (over 300 KB) cannot be written.
    int in = -1;
    const pid_t child = Fork(
        [&](int out) {
            std::signal(SIGXFSZ, SIG_IGN); // past the limit a write fails with EFBIG
            const rlimit limit{65536, 65536};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            EditorSession state;
            state.doc().setTargetFileName(target);
            FakeToolkit toolkit(state);
            if (!LoadLanguageFiles(state, toolkit, source, target))
                return 2;
            toolkit.type(QString(200000, QLatin1Char('x')));
            const bool saved = SaveTargetLanguage(state, toolkit, false);
            Say(out, toolkit.errors.join('\n').toUtf8());
            return saved ? 0 : 3;
        },
        in);
    ASSERT_GT(child, 0);
    QByteArray shown;
    char buffer[512];
    for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, n);
    close(in);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << shown.toStdString();
    EXPECT_TRUE(shown.contains(target.toUtf8())) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Cannot write file")) << shown.toStdString();
    EXPECT_EQ(ReadFileBytes(target), old);
    EXPECT_TRUE(Leftovers(folder, {"German.lng", "English.lng"}).isEmpty());
}
