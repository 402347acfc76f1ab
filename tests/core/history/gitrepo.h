#pragma once

#include <git2.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>

// A real git repository in a temporary folder, written through libgit2 (no git program):
// files go into the work tree, commits take the whole work tree's tracked files.
class GitRepo
{
public:
    GitRepo();
    ~GitRepo();
    GitRepo(const GitRepo &) = delete;
    GitRepo &operator=(const GitRepo &) = delete;

    QString path(const QString &relative) const;
    const QString &root() const { return m_root; }
    git_repository *repo() const { return m_repo; }

    // Writes a work tree file (and tracks it from the next commit on).
    void write(const QString &relative, const QByteArray &bytes);
    void remove(const QString &relative);
    // Commits the tracked files with the given parents; moves HEAD (and its branch) only when
    // `moveHead`. The default parent is HEAD's commit, if any.
    git_oid commit(const char *message);
    git_oid commitWithParents(const char *message, std::initializer_list<git_oid> parents,
                              bool moveHead);
    void detachHeadAt(const git_oid &commit);
    // The hex id, as a shallow clone lists its grafts.
    static QByteArray hex(const git_oid &oid);

private:
    QTemporaryDir m_dir;
    QString m_root;
    git_repository *m_repo = nullptr;
    int m_time = 1700000000;
};

// Lines joined with CR LF, as language files are written.
QByteArray Lines(std::initializer_list<const char *> lines);
