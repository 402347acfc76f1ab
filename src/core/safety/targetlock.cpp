#include "targetlock.h"

#include "core/editor/editorsession.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/atomicfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The same file is locked under the same name however it was reached (a link, "..").
QString CanonicalTarget(const QString &targetFile)
{
    const QFileInfo info(targetFile);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

LockHolder ReadHolder(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? ProcessIdentity::Parse(file.read(4096)) : LockHolder();
}

bool WriteAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool SameFile(int fd, const QByteArray &path)
{
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

QString SystemError(const QString &path, int error)
{
    return QStringLiteral("\"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

QString TargetLock::FallbackFolder()
{
    // Not $HOME or $XDG_*: two editors started with different environments must agree. A
    // sandbox (the tests) names its own folder, which every editor inside it inherits.
    if (const QString own = qEnvironmentVariable("GLOSSMITH_LOCK_FOLDER"); !own.isEmpty())
        return own;
    QString home;
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        home = QFile::decodeName(entry->pw_dir);
    if (home.isEmpty())
        home = QDir::homePath();
    return home + QStringLiteral("/.cache/glossmith/locks");
}

QString TargetLock::LockPathBeside(const QString &targetFile)
{
    const QFileInfo target(CanonicalTarget(targetFile));
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() +
           QStringLiteral(".glossmith-lock");
}

QString TargetLock::FallbackLockPath(const QString &targetFile, const QString &fallbackFolder)
{
    const QByteArray id =
        QCryptographicHash::hash(CanonicalTarget(targetFile).toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    return fallbackFolder + QLatin1Char('/') + QString::fromLatin1(id) + QStringLiteral(".lock");
}

TargetLock::TargetLock(QString fallbackFolder) : m_fallback(std::move(fallbackFolder)) {}

TargetLock::~TargetLock()
{
    release();
}

TargetLock::State TargetLock::acquire(const QString &targetFile, LockHolder &holder)
{
    release();
    m_target = targetFile;
    m_error.clear();
    m_ended = {};
    const QString places[] = {LockPathBeside(targetFile), FallbackLockPath(targetFile, m_fallback)};
    // A running holder in either place keeps the file: an editor that could not write beside
    // the file locked it in the other place.
    bool elsewhere = false;
    for (const QString &path : places) {
        if (!QFileInfo::exists(path))
            continue;
        const LockHolder found = ReadHolder(path);
        switch (FateOf(found)) {
        case ProcessFate::Running:
            holder = found;
            m_path = path;
            return Held;
        case ProcessFate::Unknown:
            if (!elsewhere) {
                holder = found;
                m_path = path;
            }
            elsewhere = true;
            break;
        case ProcessFate::Ended:
            if (found.pid > 0 && m_ended.pid == 0)
                m_ended = found;
            break;
        }
    }
    if (elsewhere) {
        m_ended = {};
        return OtherHost;
    }
    // Taken in the user's own folder only: a lock is this editor's state, and nothing of ours
    // appears beside the language files unless the user asks for it.
    for (const QString &path : {places[1]}) {
        QDir().mkpath(m_fallback);
        switch (take(path)) {
        case Take::Taken:
            return Acquired;
        case Take::Busy:
            holder = ReadHolder(path);
            m_path = path;
            m_ended = {};
            return Held;
        case Take::NoPlace:
            break;
        }
    }
    m_ended = {};
    return Unavailable;
}

TargetLock::Take TargetLock::take(const QString &path)
{
    if (const QString problem = OurFileLinkProblem(path, path); !problem.isEmpty()) {
        m_error = problem;
        return Take::NoPlace;
    }
    const QByteArray final = QFile::encodeName(path);
    const QByteArray temp = final + ".new-" + QByteArray::number(qint64(::getpid()));
    const QByteArray record = OwnProcessIdentity().serialize();
    for (int attempt = 0; attempt < 10; ++attempt) {
        ::unlink(temp.constData()); // left by an earlier process with our number
        const int fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            m_error = SystemError(path, errno);
            return Take::NoPlace;
        }
        const auto fail = [&](Take result, int error) {
            if (error)
                m_error = SystemError(path, error);
            ::close(fd);
            ::unlink(temp.constData());
            return result;
        };
        // The file is complete and locked before it gets its name: an editor that finds it
        // never sees half a record or an unheld lock.
        if (!WriteAll(fd, record) || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return fail(Take::NoPlace, errno);
        if (::link(temp.constData(), final.constData()) == 0) {
            ::unlink(temp.constData());
            m_fd = fd;
            m_path = path;
            return Take::Taken;
        }
        if (errno != EEXIST)
            return fail(Take::NoPlace, errno);
        // There is a lock already. Its holder's flock ends with the holder; holding it
        // ourselves while the file is replaced keeps two editors from both taking it.
        const int old = ::open(final.constData(), O_RDONLY | O_CLOEXEC);
        if (old < 0) {
            const int error = errno;
            fail(Take::NoPlace, 0);
            if (error == ENOENT)
                continue; // released meanwhile
            m_error = SystemError(path, error);
            return Take::NoPlace;
        }
        if (::flock(old, LOCK_EX | LOCK_NB) != 0) {
            ::close(old);
            return fail(Take::Busy, 0);
        }
        if (!SameFile(old, final)) { // replaced or released meanwhile: look again
            ::close(old);
            fail(Take::Busy, 0);
            continue;
        }
        const bool renamed = ::rename(temp.constData(), final.constData()) == 0;
        const int error = errno;
        ::close(old);
        if (!renamed)
            return fail(Take::NoPlace, error);
        m_fd = fd;
        m_path = path;
        return Take::Taken;
    }
    return Take::Busy;
}

bool TargetLock::takeOver()
{
    if (m_target.isEmpty() || held())
        return held();
    return take(m_path) == Take::Taken;
}

void TargetLock::release()
{
    if (m_fd < 0)
        return;
    // Still ours by flock: nobody can have replaced it.
    const QByteArray path = QFile::encodeName(m_path);
    if (SameFile(m_fd, path))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}

bool LockTarget(EditorSession &state, Toolkit &toolkit, TargetLock &lock)
{
    state.ReadOnlyTarget.clear();
    if (state.doc().TargetFileName().isEmpty()) {
        lock.release();
        return true;
    }
    LockHolder holder;
    switch (lock.acquire(state.doc().TargetFileName(), holder)) {
    case TargetLock::Acquired:
        return true;
    case TargetLock::OtherHost:
        if (toolkit.messageBox(
                QStringLiteral("The file \"%1\" is marked as open by a Glossmith on another "
                               "computer (host %2, process %3), which cannot be checked from "
                               "here.\n\nTake it over?")
                    .arg(state.doc().TargetFileName(), holder.host)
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
                .arg(state.doc().TargetFileName(), holder.host)
                .arg(holder.pid));
        break;
    case TargetLock::Unavailable:
        toolkit.showMessage(QStringLiteral("The file \"%1\" cannot be locked against other "
                                           "editors: %2\n\nIt opens read-only.")
                                .arg(state.doc().TargetFileName(), lock.error()));
        break;
    }
    lock.release();
    state.ReadOnlyTarget = state.doc().TargetFileName();
    return false;
}
