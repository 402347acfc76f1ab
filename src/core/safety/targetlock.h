#pragma once

#include "processidentity.h"

#include <QString>

class EditorSession;
class Toolkit;

// Who holds a lock.
using LockHolder = ProcessIdentity;

// One editor per target file. The lock lies where every editor of the file looks, whatever its
// environment: in a fixed folder of the user (home from the password database, not the
// environment), named by a hash of the file's canonical path. A lock beside the file
// (".<name>.glossmith-lock", as another machine on a shared folder may leave it) is looked at
// too, never made. The holder keeps the lock file open with flock(2), which the system drops
// the moment the holder ends; the file tells who the holder is.
class TargetLock
{
public:
    enum State
    {
        Acquired,   // ours now (maybe taken from a holder that has ended)
        Held,       // another running editor holds it
        OtherHost,  // held from another machine, which this one cannot look into
        Unavailable // no place could take a lock
    };

    // The user's own folder for locks: from the password database, not the environment
    // (but for $GLOSSMITH_LOCK_FOLDER, which a sandbox sets for everything inside it).
    static QString FallbackFolder();
    // Beside the file, then in `fallbackFolder`.
    static QString LockPathBeside(const QString &targetFile);
    static QString FallbackLockPath(const QString &targetFile, const QString &fallbackFolder);

    explicit TargetLock(QString fallbackFolder = FallbackFolder());
    ~TargetLock();
    TargetLock(const TargetLock &) = delete;
    TargetLock &operator=(const TargetLock &) = delete;

    // Releases the lock held and tries the one of `targetFile`; `holder` tells who has it
    // when it is not acquired. A holder that has provably ended loses it without a question.
    State acquire(const QString &targetFile, LockHolder &holder);
    // Takes the lock from a holder on another machine (after asking the user).
    bool takeOver();
    void release();

    bool held() const { return m_fd >= 0; }
    // The lock file held, or the one looked at last.
    const QString &lockFile() const { return m_path; }
    // The holder that had ended when acquire took its lock over (pid 0: there was none).
    const LockHolder &endedHolder() const { return m_ended; }
    // Why the lock could not be made (for Unavailable).
    const QString &error() const { return m_error; }

private:
    enum class Take
    {
        Taken,
        Busy,
        NoPlace,
    };
    Take take(const QString &path);

    QString m_fallback;
    QString m_target;
    QString m_path;
    QString m_error;
    LockHolder m_ended;
    int m_fd = -1;
};

// After a pair was loaded: locks its target. When another editor holds it, says who and
// opens it read-only (state.ReadOnlyTarget); the lock of a holder on another machine may be
// taken over after a question. Returns true when the target is open for writing.
bool LockTarget(EditorSession &state, Toolkit &toolkit, TargetLock &lock);
