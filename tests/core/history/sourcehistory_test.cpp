#include "core/history/historycache.h"
#include "core/history/sourcehistory.h"

#include "gitrepo.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

const QString Master = QStringLiteral("lang/German.lng");
const QString Target = QStringLiteral("lang/English.lng");

// A history of four commits on the first-parent line and two on a side branch:
//   c1  both files written
//   c2  master: A, B (with an escape), W changed, M moved to [T]; target: X added (the
//       master lacks it), W's line respaced (same value)
//   c3  master: N added; target: B and N translated, M moved to [T], R removed
//   side1 (from c3) target: C changed;  side2: master: C changed
//   c4  merge of side2 into c3 (tree of side2)
// Then uncommitted: the target's C edited, the master's A edited again.
struct History
{
    GitRepo repo;
    git_oid c1{}, c2{}, c3{}, side1{}, side2{}, c4{};

    History()
    {
        repo.write(Master,
                   Lines({"[S]", "A=Eins", "B=Zwei", "C=Drei", "W=Weiß", "M=Bewegt", "R=Rot"}));
        repo.write(Target,
                   Lines({"[S]", "A=One", "B=Two", "C=Three", "W=White", "M=Moved", "R=Red"}));
        c1 = repo.commit("c1");
        repo.write(Master, Lines({"[S]", "A=Eins neu", "B=Zwei\\nmal", "C=Drei", "W=Weiß!", "R=Rot",
                                  "[T]", "M=Bewegt"}));
        repo.write(Target, Lines({"[S]", "A=One", "B=Two", "C=Three", "W = White  ", "M=Moved",
                                  "R=Red", "X=Extra"}));
        c2 = repo.commit("c2");
        repo.write(Master, Lines({"[S]", "A=Eins neu", "B=Zwei\\nmal", "C=Drei", "W=Weiß!", "R=Rot",
                                  "N=Neu", "[T]", "M=Bewegt"}));
        repo.write(Target, Lines({"[S]", "A=One", "B=Two\\ntimes", "C=Three", "W = White  ",
                                  "X=Extra", "N=New", "[T]", "M=Moved"}));
        c3 = repo.commit("c3");
        repo.write(Target, Lines({"[S]", "A=One", "B=Two\\ntimes", "C=Three (side)", "W = White  ",
                                  "X=Extra", "N=New", "[T]", "M=Moved"}));
        side1 = repo.commitWithParents("side1", {c3}, false);
        repo.write(Master, Lines({"[S]", "A=Eins neu", "B=Zwei\\nmal", "C=Drei (side 2)", "W=Weiß!",
                                  "R=Rot", "N=Neu", "[T]", "M=Bewegt"}));
        side2 = repo.commitWithParents("side2", {side1}, false);
        c4 = repo.commitWithParents("merge side", {c3, side2}, true);
        writeUncommitted();
    }

    void writeUncommitted()
    {
        repo.write(Target, Lines({"[S]", "A=One", "B=Two\\ntimes", "C=Three now", "W = White  ",
                                  "X=Extra", "N=New", "[T]", "M=Moved"}));
        repo.write(Master, Lines({"[S]", "A=Eins neuer", "B=Zwei\\nmal", "C=Drei (side 2)",
                                  "W=Weiß!", "R=Rot", "N=Neu", "[T]", "M=Bewegt"}));
    }

    SourceHistory read(const QString &cacheFolder = {}) const
    {
        return ReadSourceHistory(repo.path(Master), repo.path(Target), cacheFolder);
    }
};

using Answers = QHash<QByteArray, QByteArray>;

const Answers AtHead = {
    {"S\nA", "Eins"},          // master changed after the translation: stale
    {"S\nB", "Zwei\\nmal"},    // translation edited after the master change, escapes kept
    {"S\nC", "Drei (side 2)"}, // changed on a side branch: the merge, first parent only
    {"S\nW", "Weiß"},          // respaced in c2 with the same value: no change there
    {"S\nN", "Neu"},           // added on both sides
    {"T\nM", "Bewegt"},        // moved to another section: added there
    // S\nX: the master lacked it; S\nR, S\nM: no longer in the target
};

QSet<QByteArray> Ids(std::initializer_list<const char *> ids)
{
    QSet<QByteArray> set;
    for (const char *id : ids)
        set.insert(id);
    return set;
}

TEST(SourceHistoryTest, FindsEachKeysMasterTextAtItsLastTranslation)
{
    const History history;
    const SourceHistory result = history.read();
    EXPECT_TRUE(result.inRepository);
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.notice, QString());
    EXPECT_EQ(result.masterValueThen, AtHead);
    // Only the target's uncommitted edit counts; the master's edit is what "now" is.
    EXPECT_EQ(result.writtenNow, Ids({"S\nC"}));
}

TEST(SourceHistoryTest, UncommittedTargetChangesAreWrittenNow)
{
    History history;
    history.repo.write(Target, Lines({"[S]", "A=One", "B=Two\\ntimes", "C=Three (side)", "W=White",
                                      "N=New", "Y=Why", "[T]", "M=Moved"}));
    const SourceHistory result = history.read();
    // X removed, Y added; W respaced and C as committed are not edits.
    EXPECT_EQ(result.writtenNow, Ids({"S\nX", "S\nY"}));
    EXPECT_EQ(result.masterValueThen, AtHead);
}

TEST(SourceHistoryTest, DetachedHeadReadsFromThatCommitAndSaysSo)
{
    History history;
    history.repo.detachHeadAt(history.c3);
    const SourceHistory result = history.read();
    EXPECT_EQ(result.error, QString());
    EXPECT_TRUE(result.notice.contains("detached"));
    EXPECT_TRUE(result.notice.contains(GitRepo::hex(history.c3).left(12)));
    Answers expected = AtHead;
    expected["S\nC"] = "Drei"; // at c3 the side branch is not merged yet
    EXPECT_EQ(result.masterValueThen, expected);
    EXPECT_EQ(result.writtenNow, Ids({"S\nC"}));
}

TEST(SourceHistoryTest, ShallowCloneLeavesOutWhatLiesBeyondItsGraft)
{
    History history;
    QFile shallow(history.repo.path(".git/shallow"));
    ASSERT_TRUE(shallow.open(QIODevice::WriteOnly));
    shallow.write(GitRepo::hex(history.c2) + '\n');
    shallow.close();
    QTemporaryDir cache;

    const SourceHistory result = history.read(cache.path());
    EXPECT_EQ(result.error, QString());
    EXPECT_TRUE(result.notice.contains("shallow")) << result.notice.toStdString();
    EXPECT_TRUE(result.notice.contains(GitRepo::hex(history.c2).left(12)));
    // A and W last changed in c1, before the graft: unknown. The rest is known.
    Answers expected = AtHead;
    expected.remove("S\nA");
    expected.remove("S\nW");
    EXPECT_EQ(result.masterValueThen, expected);
    // Served from the cache, the notice stays; also for a new commit walked on top of it.
    EXPECT_EQ(history.read(cache.path()).notice, result.notice);
    history.repo.commit("c5");
    const SourceHistory onTop = history.read(cache.path());
    EXPECT_EQ(onTop.notice, result.notice);
    EXPECT_EQ(onTop.masterValueThen, expected);

    // Once the whole history is there, the cache of the shallow clone no longer holds.
    ASSERT_TRUE(QFile::remove(history.repo.path(".git/shallow")));
    const SourceHistory full = history.read(cache.path());
    EXPECT_EQ(full.notice, QString());
    EXPECT_EQ(full.masterValueThen, AtHead);
}

TEST(SourceHistoryTest, FilesNotYetCommittedAreNamed)
{
    struct Case
    {
        const char *name;
        bool commitMaster;
        bool commitTarget;
        const char *named; // the file the notice names
    };
    const Case cases[] = {
        {"no commit at all", false, false, "English.lng"},
        {"target not committed", true, false, "English.lng"},
        {"master not committed", false, true, "German.lng"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GitRepo repo;
        repo.write("other.txt", "x");
        if (c.commitMaster)
            repo.write(Master, Lines({"[S]", "A=Eins"}));
        if (c.commitTarget)
            repo.write(Target, Lines({"[S]", "A=One"}));
        if (c.commitMaster || c.commitTarget)
            repo.commit("first");
        repo.write(Master, Lines({"[S]", "A=Eins"}));
        repo.write(Target, Lines({"[S]", "A=One"}));
        const SourceHistory result =
            ReadSourceHistory(repo.path(Master), repo.path(Target), QString());
        EXPECT_TRUE(result.inRepository);
        EXPECT_EQ(result.error, QString());
        EXPECT_TRUE(result.notice.contains(c.named)) << result.notice.toStdString();
        EXPECT_TRUE(result.notice.contains("not yet committed"));
        EXPECT_TRUE(result.masterValueThen.isEmpty());
        // An uncommitted translation was written against the master as it is now.
        EXPECT_EQ(result.writtenNow, c.commitTarget ? QSet<QByteArray>() : Ids({"S\nA"}));
    }
}

TEST(SourceHistoryTest, FilesOutsideAWorkTreeAreNotInARepository)
{
    QTemporaryDir folder;
    const QString master = folder.filePath("German.lng");
    const QString target = folder.filePath("English.lng");
    QFile(master).open(QIODevice::WriteOnly);
    const SourceHistory result = ReadSourceHistory(master, target, QString());
    EXPECT_FALSE(result.inRepository);
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.notice, QString());
    EXPECT_TRUE(result.masterValueThen.isEmpty());
    EXPECT_TRUE(result.writtenNow.isEmpty());
}

// The work done by one call.
struct Work
{
    qint64 commits;
    qint64 blobs;
};

template <class Run> Work Measure(Run run)
{
    const SourceHistoryWork before = SourceHistoryWorkDone();
    run();
    const SourceHistoryWork after = SourceHistoryWorkDone();
    return {after.commitsRead - before.commitsRead, after.blobsParsed - before.blobsParsed};
}

TEST(SourceHistoryTest, CacheServesTheSameHeadAndWalksOnlyNewCommits)
{
    History history;
    QTemporaryDir cache;
    SourceHistory first, second, third;
    const Work firstWork = Measure([&] { first = history.read(cache.path()); });
    EXPECT_EQ(firstWork.commits, 3); // c4 to c1, first parents only
    // Each of the four target versions once, and the master in the four commits where a key
    // last changed.
    EXPECT_EQ(firstWork.blobs, 4 + 4);
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files).size(), 1);

    // Same HEAD: no commit read, only HEAD's target to see the uncommitted edit.
    const Work secondWork = Measure([&] { second = history.read(cache.path()); });
    EXPECT_EQ(secondWork.commits, 0);
    EXPECT_EQ(secondWork.blobs, 1);
    EXPECT_EQ(second.masterValueThen, first.masterValueThen);
    EXPECT_EQ(second.writtenNow, first.writtenNow);

    // One new commit: only it is walked, and the answer equals a walk without the cache.
    const git_oid c5 = history.repo.commit("c5");
    const Work thirdWork = Measure([&] { third = history.read(cache.path()); });
    EXPECT_EQ(thirdWork.commits, 1);
    EXPECT_EQ(thirdWork.blobs, 3); // the target at c5 and c4, the master at c5
    const SourceHistory fresh = history.read();
    EXPECT_EQ(third.masterValueThen, fresh.masterValueThen);
    EXPECT_EQ(third.masterValueThen.value("S\nC"), "Drei (side 2)");
    EXPECT_EQ(third.writtenNow, QSet<QByteArray>());
    // The master's A changed in c5 with no new translation: still the old text.
    EXPECT_EQ(third.masterValueThen.value("S\nA"), "Eins");

    // Another pair in the same cache folder has its own answers (here the roles swapped).
    SourceHistory swapped;
    const Work swappedWork = Measure([&] {
        swapped =
            ReadSourceHistory(history.repo.path(Target), history.repo.path(Master), cache.path());
    });
    EXPECT_EQ(swappedWork.commits, 4);
    EXPECT_EQ(swapped.masterValueThen.value("S\nA"), "One");
    EXPECT_EQ(Measure([&] { history.read(cache.path()); }).commits, 0);

    // Back to an older HEAD that is not on the cached line: a full walk, right answers.
    history.repo.detachHeadAt(history.c2);
    const SourceHistory older = history.read(cache.path());
    EXPECT_EQ(older.masterValueThen.value("S\nC"), "Drei");
    EXPECT_EQ(older.masterValueThen.value("S\nX"), QByteArray());
    Q_UNUSED(c5);
}

// The cache file's fields again with the count of answers `recount` makes of its own, under a
// valid checksum: damage the checksum cannot see.
QByteArray Recounted(const QByteArray &file, qint64 (*recount)(qint64))
{
    const qsizetype start = file.indexOf('\n') + 1;
    QDataStream in(file.mid(start, file.size() - start - 32));
    in.setVersion(QDataStream::Qt_6_4);
    QString identity, cutAt;
    QByteArray head, grafts;
    qint64 count = 0;
    in >> identity >> head >> grafts >> cutAt >> count;
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << identity << head << grafts << cutAt << recount(count);
    body += in.device()->readAll();
    return SealHistoryCache(body);
}

TEST(SourceHistoryTest, DamagedCacheIsIgnoredAndRebuilt)
{
    struct Damage
    {
        const char *name;
        QByteArray (*apply)(QByteArray);
    };
    const Damage damages[] = {
        {"a flipped byte", [](QByteArray b) { return b[b.size() / 2] ^= 0x20, b; }},
        {"cut in half", [](QByteArray b) { return b.left(b.size() / 2); }},
        {"empty", [](QByteArray) { return QByteArray(); }},
        {"foreign bytes", [](QByteArray) { return QByteArray("[S]\r\nA=Eins\r\n"); }},
        {"a longer tail", [](QByteArray b) { return b + "more"; }},
        {"a count of 2^40 under a valid checksum",
         [](QByteArray b) { return Recounted(b, [](qint64) { return qint64(1) << 40; }); }},
        {"one answer more than it holds",
         [](QByteArray b) { return Recounted(b, [](qint64 n) { return n + 1; }); }},
    };
    const History history;
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        QTemporaryDir cache;
        history.read(cache.path());
        const QStringList files = QDir(cache.path()).entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1);
        const QString file = QDir(cache.path()).filePath(files.front());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray damaged = damage.apply(f.readAll());
        f.resize(0);
        f.seek(0);
        f.write(damaged);
        f.close();

        SourceHistory result;
        const Work work = Measure([&] { result = history.read(cache.path()); });
        EXPECT_EQ(work.commits, 3); // walked again
        EXPECT_EQ(result.error, QString());
        EXPECT_EQ(result.masterValueThen, AtHead);
        // Rebuilt: the next run is served from it.
        EXPECT_EQ(Measure([&] { history.read(cache.path()); }).commits, 0);
    }
}

// A cache that is no regular file (a FIFO would block the reader) is passed by and replaced.
TEST(SourceHistoryTest, CacheThatIsNoFileIsPassedBy)
{
    const History history;
    QTemporaryDir cache;
    history.read(cache.path());
    const QStringList files = QDir(cache.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString file = QDir(cache.path()).filePath(files.front());
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);

    SourceHistory result;
    EXPECT_EQ(Measure([&] { result = history.read(cache.path()); }).commits, 3);
    EXPECT_EQ(result.masterValueThen, AtHead);
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST(SourceHistoryTest, UnreadableRepositoryIsAnErrorNamingItAndWritesNoCache)
{
    struct Case
    {
        const char *name;
        void (*damage)(History &);
        const char *named;
    };
    const Case cases[] = {
        {"unknown repository format",
         [](History &h) {
             QFile config(h.repo.path(".git/config"));
             config.open(QIODevice::Append);
             config.write("[core]\n\trepositoryformatversion = 99\n");
         },
         "lang"},
        {"a commit object damaged",
         [](History &h) {
             const QByteArray id = GitRepo::hex(h.c2);
             const QString object = h.repo.path(".git/objects/" + id.left(2) + '/' + id.mid(2));
             QFile::setPermissions(object, QFile::ReadOwner | QFile::WriteOwner);
             QFile file(object);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write("not a zlib stream");
         },
         "English.lng"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        c.damage(history);
        QTemporaryDir cache;
        const SourceHistory result = history.read(cache.path());
        EXPECT_TRUE(result.inRepository);
        EXPECT_TRUE(result.error.contains(c.named)) << result.error.toStdString();
        EXPECT_TRUE(result.masterValueThen.isEmpty());
        EXPECT_TRUE(QDir(cache.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST(SourceHistoryTest, CancelEndsEarlyWithoutCache)
{
    const History history;
    QTemporaryDir cache;
    std::atomic_bool cancel{false};
    int calls = 0;
    const SourceHistory result = ReadSourceHistory(
        history.repo.path(Master), history.repo.path(Target), cache.path(),
        [&](int, int) { cancel = ++calls == 1; }, &cancel);
    EXPECT_EQ(result.error, "cancelled");
    EXPECT_TRUE(result.masterValueThen.isEmpty());
    EXPECT_TRUE(QDir(cache.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(SourceHistoryTest, ProgressCountsUpToTheWholeLine)
{
    const History history;
    std::vector<std::pair<int, int>> seen;
    ReadSourceHistory(history.repo.path(Master), history.repo.path(Target), QString(),
                      [&](int done, int total) { seen.emplace_back(done, total); });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(4, 4));
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1].first, seen[i].first);
}

TEST(SourceHistoryTest, MasterOutsideTheTargetsWorkTreeIsAnError)
{
    const History history;
    QTemporaryDir elsewhere;
    const QString master = elsewhere.filePath("German.lng");
    QFile(master).open(QIODevice::WriteOnly);
    const SourceHistory result = ReadSourceHistory(master, history.repo.path(Target), QString());
    EXPECT_TRUE(result.inRepository);
    EXPECT_TRUE(result.error.contains("German.lng")) << result.error.toStdString();
    EXPECT_TRUE(result.masterValueThen.isEmpty());
}

} // namespace
