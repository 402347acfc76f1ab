#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

struct EditingState;
class Toolkit;

// Who holds a lock.
struct LockHolder
{
    qint64 pid = 0;
    QString host;
    QString application;
};

// One editor per target file: a lock file in the user's runtime folder, named by a hash of
// the file's canonical path. A lock whose holder is gone (same host, process ended) is stale.
class TargetLock
{
public:
    enum State
    {
        Acquired,
        Held, // another running editor holds it
        Stale // left behind by an editor that ended without releasing it
    };

    // The runtime folder's "glossmith-locks" subfolder.
    static QString DefaultFolder();
    static QString LockPathFor(const QString &targetFile, const QString &folder = DefaultFolder());

    explicit TargetLock(QString folder = DefaultFolder());
    ~TargetLock();

    // Releases the lock held and tries the one of `targetFile`; `holder` tells who has it
    // when it is not acquired.
    State acquire(const QString &targetFile, LockHolder &holder);
    // Removes a stale lock and acquires it.
    bool takeOver();
    void release();

    bool held() const { return m_lock && m_lock->isLocked(); }
    const QString &lockFile() const { return m_path; }

private:
    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// After a pair was loaded: locks its target. When another editor holds it, says who and
// opens it read-only (state.ReadOnlyTarget); a stale lock may be taken over. Returns true
// when the target is open for writing.
bool LockTarget(EditingState &state, Toolkit &toolkit, TargetLock &lock);
