// A sync that the disk refuses halfway (a full tmpfs: ENOSPC; a file-size limit: EFBIG)
// leaves the journal's whole records as they were; once there is room again the next sync
// goes on, and a restart restores every change.
#include "journalfixture.h"

#include "core/langfiles/fileerror.h"

#include <QFileInfo>

#include <iostream>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

// How the child makes the second sync fail; each fault needs its own set-up and its own way of
// making room again.
enum class Fault
{
    FileSizeLimit,
    FullTmpfs,
};

// An exit status apart from 0 (report sent) and 3 (report not sent), so the parent can tell a
// skipped fault from a failed one.
constexpr int Skipped = 77;

// Runs in a forked child: returns what went wrong, empty when all is well.
QString FillAndRecover(const TestFolder &dir, Fault fault)
{
    // Failures are collected as text, because a gtest failure recorded in the forked child would
    // not reach the parent's results.
    QStringList wrong;
    const auto check = [&wrong](bool ok, const QString &what) {
        if (!ok)
            wrong << what;
    };
    const QString journals = dir.path("journals");
    const QString filler = journals + "/filler";
    // The tmpfs must be in place before the editor writes its journal there. The private mount
    // namespace keeps it out of sight of other processes, and it goes away with the child.
    if (fault == Fault::FullTmpfs) {
        QDir().mkpath(journals);
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
            mount("tmpfs", QFile::encodeName(journals).constData(), "tmpfs", 0, "size=64k"))
            _exit(Skipped); // no right to mount here
    }
    // Set after the first sync: the length of the journal's whole records, to which the failed
    // sync must return.
    qint64 before = 0;
    {
        // This editor has to be gone before the restart below, since the journal of a running
        // editor is not offered to another one.
        Editor editor(dir);
        OfferRecovery(editor.state, editor.toolkit, editor.journal);
        editor.edit(1, "Aufmachen");
        check(editor.journal.sync(editor.state, editor.toolkit) == 1, "first sync");
        const QString file = editor.journal.fileName();
        before = QFileInfo(file).size();

        // The disk fills up.
        rlimit limit = {};
        if (fault == Fault::FileSizeLimit) {
            // By default SIGXFSZ ends the process; ignored, it lets the write return EFBIG
            // instead.
            signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &limit);
            rlimit small = limit;
            // Only the soft limit drops, so the child may raise it again without privileges. With
            // a journal of 200 bytes the limit is 210: ten bytes of the next record fit, then the
            // write fails.
            small.rlim_cur = rlim_t(before + 10); // room for part of a record
            setrlimit(RLIMIT_FSIZE, &small);
        } else {
            QFile fill(filler);
            fill.open(QIODevice::WriteOnly);
            // Blocks of 1000 bytes fill most of the space quickly, and the single bytes below take
            // what is left. The flush after each write matters: QFile buffers, so the error shows
            // only when the data reaches the disk.
            const QByteArray block(1000, 'x');
            while (fill.write(block) == block.size() && fill.flush()) {
            }
            // The last page of the journal may still take a few bytes: it did hold a line.
            QFile top(filler + "2");
            top.open(QIODevice::WriteOnly);
            while (top.write("x", 1) == 1 && top.flush()) {
            }
            check(top.size() < 5000, "tmpfs full");
        }
        // 3000 times "ü" is 6000 bytes in UTF-8, too much for the ten bytes of the limit or the
        // rest of a 4096-byte page.
        editor.edit(2, QString(3000, QChar(u'ü')).toUtf8().constData());
        try {
            editor.journal.sync(editor.state, editor.toolkit);
            check(false, "sync on a full disk succeeded");
        } catch (const FileError &error) {
            const QString expected = fault == Fault::FullTmpfs ? "The disk is full." : "too large";
            check(error.message().contains(file) && error.message().contains(expected),
                  "message: " + error.message());
        }
        // A half record left behind would join with the next one appended and make a damaged line
        // in the middle of the journal.
        check(QFileInfo(file).size() == before, "the half record is rolled back");

        // Room again.
        if (fault == Fault::FileSizeLimit)
            setrlimit(RLIMIT_FSIZE, &limit);
        else
            check(QFile::remove(filler) && QFile::remove(filler + "2"), "filler removed");
        editor.edit(3, "Ende");
        // Two rows: row 2, still pending from the failed sync, and row 3, edited since.
        check(editor.journal.sync(editor.state, editor.toolkit) == 2, "sync with room again");
    } // gone without saving

    Editor restarted(dir);
    restarted.toolkit.answers = {MessageBox::Yes};
    // Row 1 comes from the first sync, rows 2 and 3 from the one after the failure.
    check(OfferRecovery(restarted.state, restarted.toolkit, restarted.journal) == 3,
          "three rows restored");
    check(restarted.toolkit.errors.isEmpty(), "no error on restart");
    check(restarted.state.doc().PhraseTable().target(1) == "Aufmachen" &&
              restarted.state.doc().PhraseTable().target(2) == QString(3000, QChar(u'ü')) &&
              restarted.state.doc().PhraseTable().target(3) == "Ende",
          "restored texts");
    return wrong.join("; ");
}

TEST(JournalFullDisk, AFailedSyncKeepsWholeRecordsAndTheNextOneGoesOn)
{
    for (const Fault fault : {Fault::FileSizeLimit, Fault::FullTmpfs}) {
        SCOPED_TRACE(fault == Fault::FullTmpfs ? "full tmpfs" : "file size limit");
        Pair pair;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The signal setting, the size limit and the mount belong to a process, so a child for
        // each fault keeps them out of the test runner and out of the other fault.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            const QByteArray wrong = FillAndRecover(pair.dir, fault).toUtf8();
            const bool sent =
                write(fds[1], wrong.constData(), size_t(wrong.size())) == wrong.size();
            _exit(sent ? 0 : 3);
        }
        // While the parent holds a write end open, the read loop below would never see the end of
        // the pipe.
        close(fds[1]);
        QByteArray wrong;
        char buffer[512];
        // Reading to the end comes before waitpid: a child blocked on a full pipe could not exit
        // while the parent waited for it.
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            wrong.append(buffer, n);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // Comes before the check for status 0, since a skipped child exits without a report.
        if (WEXITSTATUS(status) == Skipped) {
            std::cerr << "no tmpfs could be mounted: the full tmpfs is not tried\n";
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(wrong.toStdString(), "");
    }
}

} // namespace
