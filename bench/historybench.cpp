// The version history walk on a large pair: a master and a target of N keys with C commits
// that each change a random subset of both, written through libgit2 into a folder; then the
// first run of ReadSourceHistory, a second run served from its cache, and a run after one new
// commit. The baseline is the raw read of every file version in the repository (inflated by
// libgit2, not parsed).
//
//   historybench DIR [KEYS] [COMMITS]
#include "core/history/sourcehistory.h"

#include <git2.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// Wall time and this process's CPU time, in ms: the machine is shared, so CPU time is the
// steadier figure.
struct Timing
{
    qint64 wall = 0;
    qint64 cpu = 0;
};

// Adds user and system time over all threads of the process, so the result can exceed the wall
// time. Microseconds are summed before the division: 1 s 600000 us of user time and 2 s 700000 us
// of system time give 3000 + 1300 = 4300 ms.
qint64 CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

template <class Work> Timing Measure(Work work)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 cpu = CpuMs();
    work();
    // Braced initialisers are evaluated left to right, so the wall time is taken before the second
    // getrusage call.
    return {timer.elapsed(), CpuMs() - cpu};
}

void Print(const char *what, const Timing &t, const Timing &baseline)
{
    // The divisor is at least 1 ms, so a baseline too short to register cannot divide by zero. The
    // baseline printed against itself shows 1.000, or 0.000 if its CPU time was 0.
    std::printf("%-22s wall %6lld ms, cpu %6lld ms (%.3f x baseline cpu)\n", what, t.wall, t.cpu,
                double(t.cpu) / double(std::max<qint64>(baseline.cpu, 1)));
}

// libgit2 signals failure with a negative code. The process ends here, so callers go on as if
// their call had succeeded. The last error can be null, hence the "?".
void Check(int rc, const char *what)
{
    if (rc < 0) {
        const git_error *error = git_error_last();
        std::fprintf(stderr, "%s: %s\n", what, error ? error->message : "?");
        std::exit(1);
    }
}

constexpr int KeysPerSection = 500;

// Key name and section both come from the index, so key i stays in the same place in all versions
// and only its value differs. Numbering runs on across sections: index 500 opens [Section1] with
// K500.
QByteArray Serialise(const std::vector<QByteArray> &values)
{
    QByteArray bytes;
    // 32 bytes per value is only an estimate to save reallocations; longer texts still fit because
    // append grows the buffer.
    bytes.reserve(qsizetype(values.size()) * 32);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i % KeysPerSection == 0)
            bytes.append("[Section")
                .append(QByteArray::number(qulonglong(i / KeysPerSection)))
                .append("]\r\n");
        bytes.append('K')
            .append(QByteArray::number(qulonglong(i)))
            .append('=')
            .append(values[i])
            .append("\r\n");
    }
    return bytes;
}

class Generator
{
public:
    // The fixed seed makes runs with the same arguments and standard library draw the same keys.
    Generator(const QString &folder, int keys) : m_folder(folder), m_random(25)
    {
        Check(git_repository_init(&m_repo, QFile::encodeName(folder).constData(), 0), "init");
        // Objects compressed at zlib's fastest level: the files are large and many.
        git_odb *odb = nullptr;
        Check(git_repository_odb(&odb, m_repo), "odb");
        git_odb_backend *loose = nullptr;
        // The 1 is the compression level and the 0 after it turns fsync off; the last two zeros
        // leave directory and file modes at their defaults.
        Check(git_odb_backend_loose(&loose, QFile::encodeName(folder + "/.git/objects").constData(),
                                    1, 0, 0, 0),
              "loose backend");
        // Backends with a higher priority are tried first, so 100 puts this one ahead of the
        // repository's default loose backend for new objects. The database owns the backend from
        // here on.
        Check(git_odb_add_backend(odb, loose, 100), "add backend");
        // Releases only the reference obtained above; the repository keeps its own, and with it
        // the added backend.
        git_odb_free(odb);
        m_master.resize(size_t(keys));
        m_target.resize(size_t(keys));
        for (int i = 0; i < keys; ++i) {
            m_master[size_t(i)] = "Quelltext " + QByteArray::number(i) + " Version 0";
            m_target[size_t(i)] = "Target text " + QByteArray::number(i) + " version 0";
        }
    }
    ~Generator() { git_repository_free(m_repo); }

    // Changes `count` random keys in each file (none in the first commit) and commits.
    void commit(int number, int count)
    {
        // Both bounds are inclusive, so the lists need at least one key. One distribution serves
        // both lists because they have the same length.
        std::uniform_int_distribution<size_t> pick(0, m_master.size() - 1);
        for (int i = 0; i < count && number > 0; ++i) {
            // Master and target draw their keys separately and with repetition, so 1000 draws may
            // touch fewer than 1000 keys. The commit number in the text makes the value new, so
            // with a count of at least 1 both files get a new blob in each commit after the first.
            m_master[pick(m_random)] = "Quelltext geändert in " + QByteArray::number(number);
            m_target[pick(m_random)] = "Target text changed in " + QByteArray::number(number);
        }
        git_treebuilder *builder = nullptr;
        // Without a source tree the builder starts empty, so the tree holds exactly the two files
        // inserted below. ReadAllBlobs relies on that count.
        Check(git_treebuilder_new(&builder, m_repo, nullptr), "tree builder");
        for (const auto &[name, values] :
             {std::pair("German.lng", &m_master), std::pair("English.lng", &m_target)}) {
            const QByteArray bytes = Serialise(*values);
            git_oid blob;
            Check(
                git_blob_create_from_buffer(&blob, m_repo, bytes.constData(), size_t(bytes.size())),
                "blob");
            Check(git_treebuilder_insert(nullptr, builder, name, &blob, GIT_FILEMODE_BLOB),
                  "insert");
            if (m_writeFiles) {
                // Written from the same buffer as the blob, so the file on disk equals the
                // committed version byte for byte.
                QFile file(m_folder + '/' + name);
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                    Check(-1, "work tree file");
            }
        }
        git_oid treeId;
        Check(git_treebuilder_write(&treeId, builder), "tree");
        git_treebuilder_free(builder);
        git_tree *tree = nullptr;
        Check(git_tree_lookup(&tree, m_repo, &treeId), "tree lookup");
        git_signature *who = nullptr;
        // The time comes from the commit number and not from the clock, so equal content gives
        // equal commit ids, and the times rise along the history.
        Check(git_signature_new(&who, "Bench", "bench@example.org", 1700000000 + number, 0),
              "signature");
        git_commit *parent = nullptr;
        git_oid head;
        // In a new repository HEAD names a branch that does not exist yet. The lookup then fails,
        // the parent stays null and a root commit with no parents is created.
        if (git_reference_name_to_id(&head, m_repo, "HEAD") == 0)
            Check(git_commit_lookup(&parent, m_repo, &head), "parent");
        const git_commit *parents[] = {parent};
        git_oid id;
        // Passing "HEAD" moves the current branch to the new commit, where the next call finds it
        // as the parent.
        Check(git_commit_create(&id, m_repo, "HEAD", who, who, nullptr, "bench", tree,
                                parent ? 1 : 0, parents),
              "commit");
        git_commit_free(parent);
        git_signature_free(who);
        git_tree_free(tree);
    }

    // The next commit also writes the work tree's files, which then match HEAD.
    void writeFilesFromNowOn() { m_writeFiles = true; }
    git_repository *repo() const { return m_repo; }

private:
    QString m_folder;
    git_repository *m_repo = nullptr;
    std::mt19937 m_random;
    std::vector<QByteArray> m_master, m_target;
    bool m_writeFiles = false;
};

// Reads every blob of the first-parent line once, as raw bytes: what any walk must at least do.
void ReadAllBlobs(git_repository *repo, int &blobs, qint64 &bytes)
{
    git_oid id;
    Check(git_reference_name_to_id(&id, repo, "HEAD"), "head");
    // Holds the blob last read for each of the two tree entries. Entries are sorted by name, so an
    // index means the same file in all commits.
    git_oid previous[2] = {};
    for (;;) {
        git_commit *commit = nullptr;
        Check(git_commit_lookup(&commit, repo, &id), "commit");
        git_tree *tree = nullptr;
        Check(git_commit_tree(&tree, commit), "tree");
        for (int i = 0; i < 2; ++i) {
            const git_oid *blobId = git_tree_entry_id(git_tree_entry_byindex(tree, size_t(i)));
            // The walk goes from new to old, so a version shared by neighbouring commits is read
            // once. 200 generated commits, which differ in both files, give 400 blobs.
            if (git_oid_equal(blobId, &previous[i]))
                continue;
            previous[i] = *blobId;
            git_blob *blob = nullptr;
            Check(git_blob_lookup(&blob, repo, blobId), "blob");
            bytes += qint64(git_blob_rawsize(blob));
            ++blobs;
            git_blob_free(blob);
        }
        git_tree_free(tree);
        const bool root = git_commit_parentcount(commit) == 0;
        if (!root)
            id = *git_commit_parent_id(commit, 0);
        git_commit_free(commit);
        if (root)
            break;
    }
}

// Replaces the result of the previous run. An error ends the program, so no timing is printed for
// a failed read.
void Run(const QString &folder, const QString &cache, SourceHistory &result)
{
    result = ReadSourceHistory(folder + "/German.lng", folder + "/English.lng", cache);
    if (!result.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: historybench DIR [KEYS] [COMMITS]\n");
        return 2;
    }
    // The absolute path has no trailing slash, so the suffix for the cache names a sibling folder
    // and not one inside the repository.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int keys = argc > 2 ? std::atoi(argv[2]) : 200000;
    const int commits = argc > 3 ? std::atoi(argv[3]) : 200;
    // 200000 keys give 1000 changes; below 200 keys the division gives 0, and the minimum of 1
    // still makes the commits differ.
    const int changes = std::max(1, keys / 200); // per file and commit
    if (QDir(folder).exists() && !QDir(folder).isEmpty()) {
        std::fprintf(stderr, "%s is not empty\n", qPrintable(folder));
        return 2;
    }
    QDir().mkpath(folder);
    const QString cache = folder + "-cache";
    // Whatever an earlier run left in the sibling folder is deleted, so the first run starts
    // without a cache.
    QDir(cache).removeRecursively();
    git_libgit2_init();

    QElapsedTimer timer;
    timer.start();
    {
        // The block ends the generator's life, and frees its repository, before libgit2 is shut
        // down.
        Generator generator(folder, keys);
        for (int c = 0; c < commits; ++c) {
            // Only the last generated commit needs its files on disk, which spares the writes for
            // the others. The flag stays set, so the later extra commit updates them too.
            if (c == commits - 1)
                generator.writeFilesFromNowOn();
            generator.commit(c, changes);
        }
        std::printf("generated %d keys, %d commits (%d changes per file and commit) in %lld ms\n",
                    keys, commits, changes, timer.elapsed());

        // A separate handle has its own object cache, so objects the generator has already loaded
        // do not shorten the baseline.
        git_repository *repo = nullptr;
        Check(git_repository_open(&repo, QFile::encodeName(folder).constData()), "open");
        int blobs = 0;
        qint64 bytes = 0;
        const Timing raw = Measure([&] { ReadAllBlobs(repo, blobs, bytes); });
        git_repository_free(repo);
        std::printf("baseline: raw read of %d blobs, %.0f MB\n", blobs, double(bytes) / 1e6);
        Print("baseline", raw, raw);

        SourceHistory result;
        Print("first run", Measure([&] { Run(folder, cache, result); }), raw);
        std::printf("  %lld keys with a known master text\n",
                    qlonglong(result.masterValueThen.size()));
        Print("second run", Measure([&] { Run(folder, cache, result); }), raw);
        // Continues the numbering: after commits 0 to 199 this is number 200, with new texts and a
        // later time.
        generator.commit(commits, changes);
        Print("after one new commit", Measure([&] { Run(folder, cache, result); }), raw);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports the peak in KiB. It covers the whole process, so generating the repository
    // counts as well as reading the history.
    std::printf("peak RSS %ld MiB\n", usage.ru_maxrss / 1024);
    git_libgit2_shutdown();
    return 0;
}
