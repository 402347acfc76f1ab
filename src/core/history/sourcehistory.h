#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>

// What the version history tells about one target file's keys.
struct SourceHistory
{
    // Key id: section + '\n' + key, raw bytes as in the target file (the section as its first
    // header of that name spells it).
    // For each key whose target value last changed in a commit: the master file's raw value
    // of that key at that commit (the value as written in the file, escapes and all). A key
    // the master lacked at that commit is not listed, nor is a key whose last change lies
    // beyond what the repository holds (a shallow clone).
    QHash<QByteArray, QByteArray> masterValueThen;
    // Keys whose target value in the work tree differs from HEAD's (uncommitted edits): they
    // were written against the master as it is now, so they are never stale.
    QSet<QByteArray> writtenNow;
    QString error;  // empty on success; else one clear sentence naming the file or folder
    QString notice; // e.g. shallow clone / detached HEAD: what is known, said once
    bool inRepository = false;
};

using HistoryProgress = std::function<void(int done, int total)>;

// Walks the first-parent line from HEAD (a merge counts like any other commit), reads each
// version of the two files once, and keeps what it learnt in a file of its own in
// `cacheFolder` (none when empty), so that a second run over the same HEAD reads no file
// version and a run after new commits walks only those. Safe to run on a worker thread;
// returns early with error "cancelled" when *cancel becomes true. Files outside a git work
// tree: error, notice and maps empty, `inRepository` false.
SourceHistory ReadSourceHistory(const QString &masterPath, const QString &targetPath,
                                const QString &cacheFolder, const HistoryProgress &progress = {},
                                const std::atomic_bool *cancel = nullptr);

// The work done by all runs so far in this process, so tests can tell a walk from a cache hit.
struct SourceHistoryWork
{
    qint64 commitsRead = 0; // commits whose first parent was followed
    qint64 blobsParsed = 0; // file versions read from the repository and parsed
};
SourceHistoryWork SourceHistoryWorkDone();
