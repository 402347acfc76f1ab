/*
 * Builds small git repositories for tests through libgit2. Writing or removing a file updates the
 * index at the same time, and a commit is made from the index, not from the folder, so it holds
 * what was staged last. The plain commit looks up HEAD and hands over to the one with explicit
 * parents. A libgit2 error passed to Check becomes a test failure and an exception.
 */
#include "gitrepo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace {

void Check(int rc, const char *what)
{
    // libgit2 reports errors as negative codes. ADD_FAILURE only records the failure, so the throw
    // is what stops the caller from using a null handle.
    if (rc < 0) {
        const git_error *error = git_error_last();
        ADD_FAILURE() << what << ": " << (error ? error->message : "?");
        throw std::runtime_error(what);
    }
}

} // namespace

// m_dir is declared before m_root, so the folder exists here. The canonical path has its symbolic
// links resolved.
GitRepo::GitRepo() : m_root(QDir(m_dir.path()).canonicalPath())
{
    git_libgit2_init();
    Check(git_repository_init(&m_repo, QFile::encodeName(m_root).constData(), 0), "init");
}

GitRepo::~GitRepo()
{
    // Must come before the shutdown; the folder itself goes afterwards, with m_dir.
    git_repository_free(m_repo);
    git_libgit2_shutdown();
}

QString GitRepo::path(const QString &relative) const
{
    return m_root + u'/' + relative;
}

void GitRepo::write(const QString &relative, const QByteArray &bytes)
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << file.toStdString();
    out.close(); // the index reads the file
    git_index *index = nullptr;
    Check(git_repository_index(&index, m_repo), "index");
    Check(git_index_add_bypath(index, relative.toUtf8().constData()), "add");
    Check(git_index_write(index), "write index");
    git_index_free(index);
}

void GitRepo::remove(const QString &relative)
{
    QFile::remove(path(relative));
    git_index *index = nullptr;
    Check(git_repository_index(&index, m_repo), "index");
    Check(git_index_remove_bypath(index, relative.toUtf8().constData()), "remove");
    Check(git_index_write(index), "write index");
    git_index_free(index);
}

git_oid GitRepo::commit(const char *message)
{
    git_oid head;
    // Fails while the branch has no commit yet, and the first commit then gets no parent.
    if (git_reference_name_to_id(&head, m_repo, "HEAD") == 0)
        return commitWithParents(message, {head}, true);
    return commitWithParents(message, {}, true);
}

git_oid GitRepo::commitWithParents(const char *message, std::initializer_list<git_oid> parents,
                                   bool moveHead)
{
    git_index *index = nullptr;
    Check(git_repository_index(&index, m_repo), "index");
    git_oid treeId;
    Check(git_index_write_tree(&treeId, index), "write tree");
    git_index_free(index);
    git_tree *tree = nullptr;
    Check(git_tree_lookup(&tree, m_repo, &treeId), "tree");
    std::vector<git_commit *> commits;
    for (const git_oid &parent : parents) {
        git_commit *commit = nullptr;
        Check(git_commit_lookup(&commit, m_repo, &parent), "parent");
        commits.push_back(commit);
    }
    git_signature *who = nullptr;
    // Each commit is dated one second after the one before.
    Check(git_signature_new(&who, "Test", "test@example.org", m_time++, 0), "signature");
    git_oid id;
    // Without a reference name no branch moves. With "HEAD", libgit2 demands that the first parent
    // is its current commit.
    Check(git_commit_create(&id, m_repo, moveHead ? "HEAD" : nullptr, who, who, nullptr, message,
                            tree, commits.size(), const_cast<const git_commit **>(commits.data())),
          "commit");
    git_signature_free(who);
    for (git_commit *commit : commits)
        git_commit_free(commit);
    git_tree_free(tree);
    return id;
}

void GitRepo::detachHeadAt(const git_oid &commit)
{
    // Moves HEAD only; files and index stay.
    Check(git_repository_set_head_detached(m_repo, &commit), "detach");
}

QByteArray GitRepo::hex(const git_oid &oid)
{
    char text[GIT_OID_HEXSZ + 1];
    git_oid_tostr(text, sizeof text, &oid);
    return QByteArray(text);
}

QByteArray Lines(std::initializer_list<const char *> lines)
{
    // The last line gets its CR LF too.
    QByteArray bytes;
    for (const char *line : lines)
        bytes.append(line).append("\r\n");
    return bytes;
}
