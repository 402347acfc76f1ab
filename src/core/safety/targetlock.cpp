#include "targetlock.h"

#include "core/editor/toolkit.h"
#include "core/editor/editingstate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>

#include <signal.h>

namespace {

bool ProcessRunning(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString TargetLock::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/glossmith-locks");
}

QString TargetLock::LockPathFor(const QString &targetFile, const QString &folder)
{
    const QFileInfo info(targetFile);
    const QString canonical = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray id =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QLatin1Char('/') + QString::fromLatin1(id) + QStringLiteral(".lock");
}

TargetLock::TargetLock(QString folder) : m_folder(std::move(folder)) {}

TargetLock::~TargetLock() = default;

TargetLock::State TargetLock::acquire(const QString &targetFile, LockHolder &holder)
{
    release();
    QDir().mkpath(m_folder);
    m_path = LockPathFor(targetFile, m_folder);
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a holder that has ended makes a lock stale, never its age: an editor may stay open
    // for days.
    m_lock->setStaleLockTime(0);
    // Look before trying: QLockFile would quietly take a dead editor's lock, and the user is
    // to be told about it.
    // A running holder is asked about before QLockFile's own test, which also counts a
    // holder whose process name differs from the application name as gone.
    if (m_lock->getLockInfo(&holder.pid, &holder.host, &holder.application)) {
        const bool sameHost = holder.host.isEmpty() || holder.host == QSysInfo::machineHostName();
        return sameHost && !ProcessRunning(holder.pid) ? Stale : Held;
    }
    if (m_lock->tryLock(0))
        return Acquired;
    m_lock->getLockInfo(&holder.pid, &holder.host, &holder.application);
    return Held;
}

bool TargetLock::takeOver()
{
    if (!m_lock)
        return false;
    m_lock->removeStaleLockFile();
    return m_lock->tryLock(0);
}

void TargetLock::release()
{
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
    m_lock.reset();
}

bool LockTarget(EditingState &state, Toolkit &toolkit, TargetLock &lock)
{
    state.ReadOnlyTarget.clear();
    if (state.TargetFileName.isEmpty()) {
        lock.release();
        return true;
    }
    LockHolder holder;
    switch (lock.acquire(state.TargetFileName, holder)) {
    case TargetLock::Acquired:
        return true;
    case TargetLock::Stale:
        if (toolkit.messageBox(
                QStringLiteral("The file \"%1\" is still marked as open by a Glossmith that is "
                               "no longer running (host %2, process %3).\n\nTake it over?")
                    .arg(state.TargetFileName, holder.host)
                    .arg(holder.pid),
                MessageBox::YesNoQuestion) == MessageBox::Yes &&
            lock.takeOver())
            return true;
        break;
    case TargetLock::Held:
        toolkit.showMessage(
            QStringLiteral("The file \"%1\" is open in another Glossmith (host %2, process "
                           "%3).\n\nIt opens read-only: Save is off until you close that one and "
                           "open the file again.")
                .arg(state.TargetFileName, holder.host)
                .arg(holder.pid));
        break;
    }
    lock.release();
    state.ReadOnlyTarget = state.TargetFileName;
    return false;
}
