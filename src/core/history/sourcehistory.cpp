/*
 * Finds, for the keys of a translation file at HEAD, the value its master file had in the commit
 * that last changed the translation. Run opens the repository, compares the work tree's target
 * with HEAD, collects the first-parent line from HEAD back and then walks it from newest to
 * oldest, dropping keys from the open list as their value turns out to differ in the parent. A
 * cache entry from an earlier run can replace the walk or end it early. HistoryWalk reads from
 * libgit2, and failures reach ReadSourceHistory as a thrown Failure, whose text becomes the
 * result's error.
 */
#include "sourcehistory.h"

#include "gitobjects.h"
#include "historycache.h"

#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

// Totals for the whole process, atomic because several threads may run at once.
std::atomic<qint64> commitsRead{0};
std::atomic<qint64> blobsParsed{0};

// Ends a run with `message` as its error.
struct Failure
{
    QString message;
};

// One commit of the first-parent line and the versions of the two files in it.
struct Step
{
    git_oid commit{};
    git_oid target{};
    git_oid master{};
    // An id above is filled in only when its flag is true, so test the flag before comparing ids.
    bool hasTarget = false;
    bool hasMaster = false;
};

// How the first-parent line ended.
enum class LineEnd
{
    Root,   // the first commit: what it holds, it added
    Graft,  // a shallow clone's boundary: what lies before is unknown
    Cached, // the commit an earlier run answered for
};

// A file version read from the repository: the store reads out of the blob's own bytes.
struct Version
{
    git_oid oid{};
    git::Blob blob; // declared before the store, so it outlives it
    std::unique_ptr<TIniFile32> store;
};

// A key of the target at HEAD whose last change is not found yet.
struct OpenKey
{
    QByteArray section;
    QByteArray key;
    QByteArray value;
};

// Section "Menu" and key "Open" give "Menu\nOpen". The cache stores these ids too, so a new form
// would no longer match entries already on disk.
QByteArray KeyId(QByteArrayView section, QByteArrayView key)
{
    QByteArray id;
    id.reserve(section.size() + 1 + key.size());
    id.append(section).append('\n').append(key);
    return id;
}

// Every key of the store as the editor reads it: the first section of a name (case folded),
// the first line of a key, with the value ReadString gives.
template <class Visit> void ForEachKey(const TIniFile32 &store, Visit visit)
{
    QSet<QByteArray> sections;
    for (const QByteArray &section : store.ReadSections()) {
        // Section names are folded but keys are not: "Menu" and "MENU" count as one section, while
        // "Open" and "open" are two keys.
        const QByteArray lower = section.toLower();
        if (sections.contains(lower))
            continue;
        sections.insert(lower);
        QSet<QByteArrayView> keys;
        for (const auto &[key, value] : store.ReadSectionPairs(section)) {
            if (keys.contains(key))
                continue;
            keys.insert(key);
            visit(section, key, value);
        }
    }
}

// Reads commits and blobs of one repository for Run. It borrows the repository and the cancel
// flag, so both must outlive it.
class HistoryWalk
{
public:
    HistoryWalk(git_repository *repo, QString repoFolder, const std::atomic_bool *cancel)
        : m_repo(repo), m_repoFolder(std::move(repoFolder)), m_cancel(cancel)
    {
    }

    // Run calls this once per commit in both of its loops, so a cancel takes effect between
    // commits and not in the middle of a file. A null flag means the run cannot be cancelled.
    void CheckCancel() const
    {
        if (m_cancel && m_cancel->load())
            throw Failure{QStringLiteral("cancelled")};
    }

    // libgit2 failed while reading the history of `file`.
    [[noreturn]] void Fail(const QString &file) const
    {
        // The libgit2 error text is fetched here, so call this right after the failing call,
        // before another one can replace it.
        throw Failure{QStringLiteral("Cannot read the history of \"%1\" in the git repository "
                                     "\"%2\". %3")
                          .arg(file, m_repoFolder, git::LastError())};
    }

    git::Commit LookUpCommit(const git_oid &oid, const QString &file) const
    {
        git_commit *commit = nullptr;
        if (git_commit_lookup(&commit, m_repo, &oid) < 0)
            Fail(file);
        return git::Commit(commit);
    }

    // The two files' versions in `commit`.
    Step StepOf(const git_commit *commit, const QByteArray &targetRel, const QByteArray &masterRel,
                const QString &file) const
    {
        Step step;
        step.commit = *git_commit_id(commit);
        git_tree *tree = nullptr;
        if (git_commit_tree(&tree, commit) < 0)
            Fail(file);
        // Takes ownership before BlobAt can throw, so the tree is freed on that path too.
        const git::Tree owned(tree);
        step.hasTarget = BlobAt(tree, targetRel, step.target, file);
        step.hasMaster = BlobAt(tree, masterRel, step.master, file);
        return step;
    }

    // Reads and parses the blob into `version`, unless it holds that blob already.
    void Read(Version &version, const git_oid &oid, const QString &file) const
    {
        // Equal content has an equal id, so a version shared by consecutive reads is parsed once.
        if (version.store && git_oid_equal(&version.oid, &oid))
            return;
        // The store goes before the blob whose bytes it reads. Both are gone before the lookup, so
        // if that throws, the version is left without a store and is not mistaken for a loaded
        // one.
        version.store.reset();
        version.blob.reset();
        git_blob *blob = nullptr;
        if (git_blob_lookup(&blob, m_repo, &oid) < 0)
            Fail(file);
        version.blob.reset(blob);
        version.oid = oid;
        const auto *bytes = static_cast<const char *>(git_blob_rawcontent(blob));
        const auto size = qsizetype(git_blob_rawsize(blob));
        version.store = std::make_unique<TIniFile32>(file, QByteArray::fromRawData(bytes, size));
        ++blobsParsed;
    }

private:
    // False means that the path is missing or is something other than a file, such as a folder;
    // `oid` is then left as it was. Other errors throw.
    bool BlobAt(const git_tree *tree, const QByteArray &path, git_oid &oid,
                const QString &file) const
    {
        git_tree_entry *entry = nullptr;
        const int rc = git_tree_entry_bypath(&entry, tree, path.constData());
        if (rc == GIT_ENOTFOUND)
            return false;
        if (rc < 0)
            Fail(file);
        const git::TreeEntry owned(entry);
        if (git_tree_entry_type(entry) != GIT_OBJECT_BLOB)
            return false;
        // Copied, because the entry that holds the id is freed on return.
        oid = *git_tree_entry_id(entry);
        return true;
    }

    git_repository *m_repo;
    QString m_repoFolder;
    const std::atomic_bool *m_cancel;
};

// The path of `file` inside the work tree `workdir` (both canonical), with "/" separators;
// empty when it lies outside.
QString PathInWorkTree(const QString &workdir, const QString &file)
{
    const QFileInfo info(file);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty()) { // not written yet: its folder decides
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        // If the folder does not exist either, the absolute path is used as it stands, with links
        // unresolved.
        canonical = (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
    }
    const QString relative = QDir(workdir).relativeFilePath(canonical);
    // With the work tree "/w", the file "/w/lang/de.ini" gives "lang/de.ini" and "/x/de.ini" gives
    // "../x/de.ini", which is outside. The slash in the test matters: a file named "..de.ini" at
    // the top of the work tree is inside.
    if (relative.startsWith(QLatin1String("../")) || relative == QLatin1String("..") ||
        QDir::isAbsolutePath(relative)) {
        return {};
    }
    return relative;
}

// The commits a shallow clone has no parents for, and the list's bytes as its signature.
QSet<QByteArray> ReadGrafts(git_repository *repo, QByteArray &signature)
{
    QFile file(QDir(QString::fromUtf8(git_repository_path(repo))).filePath("shallow"));
    QSet<QByteArray> grafts;
    // Without the file the signature stays empty, which still differs from a shallow clone's, so
    // Run notices when a clone stops or starts being shallow.
    if (!file.open(QIODevice::ReadOnly))
        return grafts;
    signature = file.readAll();
    for (const QByteArray &line : signature.split('\n')) {
        // Brought to the lower-case hexadecimal form that OidText gives, since Run looks commits
        // up by that text.
        const QByteArray id = line.trimmed().toLower();
        if (!id.isEmpty())
            grafts.insert(id);
    }
    return grafts;
}

// Keys whose value in the work tree's target differs from HEAD's (none or either missing).
QSet<QByteArray> WrittenNow(const TIniFile32 *head, const TIniFile32 *workTree)
{
    QSet<QByteArray> written;
    // One pass visits only the keys of its first file, so both directions are needed. With A=1,
    // B=2 at HEAD and A=1, C=3 in the work tree, the first pass finds B and the second finds C.
    const auto compare = [&written](const TIniFile32 &one, const TIniFile32 *other) {
        ForEachKey(one, [&](const QByteArray &section, QByteArrayView key, QByteArrayView value) {
            const QByteArrayView otherValue =
                other ? other->ValueView(section, QByteArray::fromRawData(key.data(), key.size()))
                      : QByteArrayView();
            // A null view equals an empty one, so against a missing file a key with an empty value
            // is not listed.
            if (otherValue != value)
                written.insert(KeyId(section, key));
        });
    };
    if (head)
        compare(*head, workTree);
    if (workTree)
        compare(*workTree, head);
    return written;
}

QString ShortId(const git_oid &oid)
{
    return git::OidText(oid).left(12);
}

// A run can have several things to say, such as a detached HEAD and a shallow clone; they are
// joined into one line of text.
void AddNotice(SourceHistory &result, const QString &text)
{
    if (!result.notice.isEmpty())
        result.notice += u' ';
    result.notice += text;
}

// Fills `result` as it goes and returns as soon as nothing more can be learnt. It may throw with
// `result` half filled, which ReadSourceHistory clears up.
void Run(SourceHistory &result, const QString &masterPath, const QString &targetPath,
         const QString &cacheFolder, const HistoryProgress &progress,
         const std::atomic_bool *cancel)
{
    // The target's folder may not exist yet; the master's folder then serves as the place to
    // search from.
    QString start = QFileInfo(targetPath).absolutePath();
    if (!QFileInfo(start).isDir())
        start = QFileInfo(masterPath).absolutePath();
    git_repository *opened = nullptr;
    // With no flags set, libgit2 also looks for a repository in the parent folders.
    const int rc =
        git_repository_open_ext(&opened, QFile::encodeName(start).constData(), 0, nullptr);
    if (rc == GIT_ENOTFOUND)
        return;
    if (rc < 0) {
        // Set before the throw, since ReadSourceHistory carries this one field over into the error
        // result.
        result.inRepository = true;
        throw Failure{QStringLiteral("Cannot read the git repository that holds the folder "
                                     "\"%1\". %2")
                          .arg(QDir::toNativeSeparators(start), git::LastError())};
    }
    const git::Repository repo(opened);
    const char *workdirText = git_repository_workdir(repo.get());
    if (!workdirText)
        return; // a bare repository has no work tree for the files to sit in
    result.inRepository = true;
    // PathInWorkTree compares canonical paths, so links in the work tree's own path must be
    // resolved too, or its files would seem to lie outside.
    const QString workdir = QFileInfo(QFile::decodeName(workdirText)).canonicalFilePath();
    const QString targetRel = PathInWorkTree(workdir, targetPath);
    const QString masterRel = PathInWorkTree(workdir, masterPath);
    for (const auto &[path, rel] : {std::pair(targetPath, targetRel), {masterPath, masterRel}}) {
        if (rel.isEmpty()) {
            throw Failure{
                QStringLiteral("The file \"%1\" lies outside the git work tree "
                               "\"%2\" that holds its translation pair.")
                    .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(workdir))};
        }
    }
    const QByteArray targetRelBytes = targetRel.toUtf8();
    const QByteArray masterRelBytes = masterRel.toUtf8();
    HistoryWalk walk(repo.get(), QDir::toNativeSeparators(workdir), cancel);

    // The work tree's target, against which uncommitted edits show.
    std::unique_ptr<TIniFile32> workTarget;
    // A target missing from the work tree leaves this null, and WrittenNow then lists HEAD's
    // non-empty keys as changed.
    if (QFileInfo(targetPath).isFile()) {
        try {
            workTarget = std::make_unique<TIniFile32>(targetPath);
        } catch (const FileError &error) {
            throw Failure{error.message()};
        }
    }

    const QString notCommitted =
        QStringLiteral("The file \"%1\" is not yet committed, so the history of its keys is "
                       "unknown.");
    // Comes before HEAD is resolved, because a repository without commits has no id to resolve it
    // to.
    if (git_repository_head_unborn(repo.get()) == 1) {
        AddNotice(result, notCommitted.arg(QDir::toNativeSeparators(targetPath)));
        result.writtenNow = WrittenNow(nullptr, workTarget.get());
        return;
    }
    git_oid headId;
    if (git_reference_name_to_id(&headId, repo.get(), "HEAD") < 0)
        walk.Fail(targetPath);
    if (git_repository_head_detached(repo.get()) == 1) {
        AddNotice(result, QStringLiteral("HEAD is detached at commit %1: the history is read "
                                         "from that commit back.")
                              .arg(ShortId(headId)));
    }
    const git::Commit headCommit = walk.LookUpCommit(headId, targetPath);
    const Step head = walk.StepOf(headCommit.get(), targetRelBytes, masterRelBytes, targetPath);
    // No reason to stop: older commits may still hold the master, and changedIn passes over those
    // that do not.
    if (!head.hasMaster)
        AddNotice(result, notCommitted.arg(QDir::toNativeSeparators(masterPath)));
    if (!head.hasTarget) {
        AddNotice(result, notCommitted.arg(QDir::toNativeSeparators(targetPath)));
        result.writtenNow = WrittenNow(nullptr, workTarget.get());
        return;
    }

    // The target at HEAD, and what the work tree changed in it. When the work tree's bytes
    // hash to HEAD's blob, nothing changed and nothing needs parsing.
    Version headTarget;
    // Used in two places, but Read returns at once when the blob is already loaded. An unchanged
    // target with a cache entry for this HEAD is not parsed from the repository at all.
    const auto readHeadTarget = [&] { walk.Read(headTarget, head.target, targetPath); };
    git_oid workId;
    // The hash is taken after the repository's filters, such as line-ending conversion, so it can
    // be compared with the stored blob. If hashing fails, the file counts as changed and the two
    // versions are compared key by key.
    const bool unchanged =
        workTarget &&
        git_repository_hashfile(&workId, repo.get(), targetRelBytes.constData(), GIT_OBJECT_BLOB,
                                targetRelBytes.constData()) == 0 &&
        git_oid_equal(&workId, &head.target);
    if (!unchanged) {
        readHeadTarget();
        result.writtenNow = WrittenNow(headTarget.store.get(), workTarget.get());
    }
    workTarget.reset();

    QByteArray graftsSignature;
    const QSet<QByteArray> grafts = ReadGrafts(repo.get(), graftsSignature);
    const QString pairIdentity = workdir + u'\n' + masterRel + u'\n' + targetRel;
    const QString cachePath =
        cacheFolder.isEmpty() ? QString() : HistoryCachePath(cacheFolder, pairIdentity);
    std::optional<HistoryCacheEntry> cached;
    if (!cachePath.isEmpty()) {
        cached = ReadHistoryCache(cachePath, pairIdentity);
        // A different list of grafts can move the point where the history ends, so the old answers
        // may no longer hold. The head is compared as raw bytes below and must have the full
        // length.
        if (cached &&
            (cached->graftsSignature != graftsSignature || cached->head.size() != GIT_OID_RAWSZ))
            cached.reset();
    }
    const auto shallowNotice = [&](const QString &cutAt) {
        AddNotice(result,
                  QStringLiteral("The git repository \"%1\" is a shallow clone that ends at "
                                 "commit %2: keys whose translation last changed before it "
                                 "are not judged.")
                      .arg(QDir::toNativeSeparators(workdir), cutAt.left(12)));
    };
    const QByteArray headRaw(reinterpret_cast<const char *>(headId.id), GIT_OID_RAWSZ);
    // The work tree's edits were worked out above because the cache does not hold them; the
    // shallow notice is built again from the stored commit.
    if (cached && cached->head == headRaw) {
        result.masterValueThen = std::move(cached->masterValueThen);
        if (!cached->cutAt.isEmpty())
            shallowNotice(cached->cutAt);
        return;
    }

    // The first-parent line from HEAD, down to the first commit, a graft or the commit of
    // the cache.
    std::vector<Step> line{head};
    // Stays Root when the loop ends at a commit without parents; the other two exits set it.
    LineEnd end = LineEnd::Root;
    {
        git::Commit commit = walk.LookUpCommit(headId, targetPath);
        for (;;) {
            walk.CheckCancel();
            // A reference into `line`, good only until the push at the end of this round.
            const git_oid &id = line.back().commit;
            // Tested before the parent count, so that a graft which shows no parents ends the line
            // as Graft. Taken for Root, it would be credited with having added what it merely
            // holds.
            if (grafts.contains(git::OidText(id).toLatin1())) {
                end = LineEnd::Graft;
                break;
            }
            // The cached commit is already on the line as its last step, so the commit after it
            // has a parent to compare with: three new commits make a line of four. If it is not
            // met, after a rewritten history for instance, the walk runs to its natural end and
            // the cached answers go unused.
            if (cached && QByteArrayView(reinterpret_cast<const char *>(id.id), GIT_OID_RAWSZ) ==
                              QByteArrayView(cached->head)) {
                end = LineEnd::Cached;
                break;
            }
            if (git_commit_parentcount(commit.get()) == 0)
                break;
            // The parent's id lies inside the current commit, which is released only once the
            // lookup has returned.
            commit = walk.LookUpCommit(*git_commit_parent_id(commit.get(), 0), targetPath);
            ++commitsRead;
            line.push_back(walk.StepOf(commit.get(), targetRelBytes, masterRelBytes, targetPath));
        }
    }

    readHeadTarget();
    // Keys with an empty value at HEAD are not followed, so they get no entry in masterValueThen.
    std::vector<OpenKey> open;
    ForEachKey(*headTarget.store,
               [&](const QByteArray &section, QByteArrayView key, QByteArrayView value) {
                   if (!value.isEmpty())
                       open.push_back({section, key.toByteArray(), value.toByteArray()});
               });
    // The open list has its own copies of the keys and values, so HEAD's version can be freed
    // before older ones are loaded.
    headTarget.store.reset();
    headTarget.blob.reset();

    QHash<QByteArray, QByteArray> &found = result.masterValueThen;
    Version master;
    // The keys of `keys` last changed in line[at]: the master's values there.
    const auto changedIn = [&](size_t at, const std::vector<OpenKey> &keys) {
        // A commit can change the target without changing an open key; leaving here then saves
        // reading the master.
        if (keys.empty() || !line[at].hasMaster)
            return;
        walk.Read(master, line[at].master, masterPath);
        for (const OpenKey &key : keys) {
            const QByteArrayView value = master.store->ValueView(key.section, key.key);
            if (!value.isEmpty())
                found.insert(KeyId(key.section, key.key), value.toByteArray());
        }
    };

    const int total = int(line.size());
    Version older;
    QString cutAt;
    // Take a key that reads "Neu", "Neu", "Alt" from newest to oldest. At 0 the parent has the
    // same value and the key stays open; at 1 the parent has "Alt", so the key changed in line[1]
    // and the master's value there is recorded.
    for (size_t at = 0; at < line.size() && !open.empty(); ++at) {
        walk.CheckCancel();
        if (progress)
            progress(int(at), total);
        // The last step has no parent on the line, so the way the line ended decides. A root added
        // the keys still open, a graft leaves them unanswered, and a cached commit answers them
        // from the earlier run.
        if (at + 1 == line.size()) {
            if (end == LineEnd::Root) {
                changedIn(at, open);
            } else if (end == LineEnd::Graft) {
                cutAt = git::OidText(line[at].commit);
            } else {
                cutAt = cached->cutAt; // what the cache left out, a shallow clone still lacks
                // These keys have kept their value since the cached commit, so what was found then
                // still holds.
                for (const OpenKey &key : open) {
                    const QByteArray id = KeyId(key.section, key.key);
                    const auto it = cached->masterValueThen.constFind(id);
                    if (it != cached->masterValueThen.cend())
                        found.insert(id, *it);
                }
            }
            open.clear();
            break;
        }
        // While keys are open, line[at] holds the target: a parent without it empties the list
        // below and ends the loop.
        const Step &next = line[at + 1];
        if (next.hasTarget && git_oid_equal(&next.target, &line[at].target))
            continue;
        // The target changed in line[at]: keys whose value differs in its parent changed there.
        std::vector<OpenKey> changed;
        std::vector<OpenKey> still;
        if (next.hasTarget) {
            walk.Read(older, next.target, targetPath);
            for (OpenKey &key : open) {
                // Open keys have non-empty values, so an empty value in the parent counts as a
                // change.
                if (older.store->ValueView(key.section, key.key) == QByteArrayView(key.value))
                    still.push_back(std::move(key));
                else
                    changed.push_back(std::move(key));
            }
        } else {
            // The parent has no target, so line[at] added the file and with it each key still
            // open.
            changed.swap(open);
        }
        changedIn(at, changed);
        open.swap(still);
    }
    if (progress)
        progress(total, total);
    // Empty when the keys were all settled before the end of the line, so a shallow clone gives no
    // notice then.
    if (!cutAt.isEmpty())
        shallowNotice(cutAt);

    // A cancel or a failure throws past this point, so a walk that was broken off is not stored.
    if (!cachePath.isEmpty()) {
        HistoryCacheEntry entry;
        entry.head = headRaw;
        entry.graftsSignature = graftsSignature;
        entry.cutAt = cutAt;
        entry.masterValueThen = found;
        WriteHistoryCache(cachePath, pairIdentity, entry);
    }
}

} // namespace

SourceHistory ReadSourceHistory(const QString &masterPath, const QString &targetPath,
                                const QString &cacheFolder, const HistoryProgress &progress,
                                const std::atomic_bool *cancel)
{
    // Must span the call to Run, whose handles are freed on return or while an exception unwinds,
    // before the library shuts down.
    const git::Library library;
    SourceHistory result;
    try {
        Run(result, masterPath, targetPath, cacheFolder, progress, cancel);
    } catch (const Failure &failure) {
        // The maps and notices gathered so far are dropped, so an error does not come with partial
        // answers.
        const bool inRepository = result.inRepository;
        result = SourceHistory();
        result.inRepository = inRepository;
        result.error = failure.message;
    }
    return result;
}

SourceHistoryWork SourceHistoryWorkDone()
{
    // Two separate loads: while another run is at work, the numbers may come from slightly
    // different moments.
    return {commitsRead.load(), blobsParsed.load()};
}
