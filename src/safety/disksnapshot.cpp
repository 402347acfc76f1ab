/*
 * Remembers what a file held and tells later whether the disk still holds the same. Take reads the
 * file itself, while OfFile uses bytes the caller already has and adds the file's time.
 * CompareWithDisk trusts equal size and time first, and reads and hashes the file only when they
 * differ.
 */
#include "disksnapshot.h"

#include "langfiles/fileerror.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {
qint64 ModifiedMs(const QFileInfo &info)
{
    return info.lastModified().toMSecsSinceEpoch();
}
} // namespace

QByteArray DiskSnapshot::HashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Leaves the modification time to the callers, as bytes alone do not tell it.
DiskSnapshot DiskSnapshot::FromBytes(const QString &path, const QByteArray &bytes)
{
    DiskSnapshot snapshot;
    snapshot.path = path;
    snapshot.exists = true;
    snapshot.size = bytes.size();
    snapshot.hash = HashOf(bytes);
    snapshot.bytes = bytes;
    return snapshot;
}

DiskSnapshot DiskSnapshot::Take(const QString &path)
{
    DiskSnapshot snapshot;
    snapshot.path = path;
    if (path.isEmpty())
        return snapshot;
    const QFileInfo info(path);
    // A missing file or a folder is no error: the snapshot says that no file exists. A file that
    // cannot be opened or read throws instead.
    if (!info.exists() || info.isDir())
        return snapshot;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    snapshot = FromBytes(path, bytes);
    // Asks the disk anew, as the QFileInfo above may answer from its cache.
    snapshot.modifiedMs = ModifiedMs(QFileInfo(path));
    return snapshot;
}

DiskSnapshot DiskSnapshot::OfFile(const QString &path, const QByteArray &bytes)
{
    DiskSnapshot snapshot = FromBytes(path, bytes);
    snapshot.modifiedMs = ModifiedMs(QFileInfo(path));
    return snapshot;
}

// Fills `now` when the file is gone or had to be read; the quick exit leaves it untouched. A
// FileError from reading passes through to the caller.
DiskState CompareWithDisk(DiskSnapshot &remembered, DiskSnapshot &now)
{
    const QFileInfo info(remembered.path);
    if (!info.exists() || info.isDir()) {
        now = DiskSnapshot();
        now.path = remembered.path;
        return remembered.exists ? DiskState::Deleted : DiskState::Unchanged;
    }
    if (remembered.exists && info.size() == remembered.size &&
        ModifiedMs(info) == remembered.modifiedMs)
        return DiskState::Unchanged;
    now = DiskSnapshot::Take(remembered.path);
    if (remembered.exists && now.hash == remembered.hash) {
        // Touched, not changed: remember the new time so the bytes are not read again.
        remembered.modifiedMs = now.modifiedMs;
        return DiskState::Unchanged;
    }
    // Also reached when no file existed before and one has appeared since.
    return DiskState::Changed;
}
