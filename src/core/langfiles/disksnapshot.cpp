/*
 * Captures a file's size, time, SHA-256 and bytes, and later decides whether the disk still holds
 * the same content. FromBytes fills in everything but the time; Take and OfFile build on it and
 * add the time from the disk. CompareWithDisk goes from cheap to costly: existence, then size and
 * time, then a full read through Take, where the hash decides.
 */
#include "disksnapshot.h"

#include "fileerror.h"
#include "readopenfile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

namespace {
qint64 ModifiedMs(const QFileInfo &info)
{
    return info.lastModified().toMSecsSinceEpoch();
}
} // namespace

QByteArray DiskSnapshot::HashOf(const QByteArray &bytes)
{
    // The same SHA-256 as before (journals keep these hashes), at the speed of the hardware.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()),
                   reinterpret_cast<unsigned char *>(digest.data()), &size, EVP_sha256(),
                   nullptr) != 1)
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    // EVP_MAX_MD_SIZE leaves room for 64 bytes and SHA-256 fills 32. The uninitialized rest must
    // go, or equal files would get unequal hashes.
    digest.truncate(int(size));
    return digest;
}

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
    if (!info.exists() || info.isDir())
        return snapshot;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray bytes = ReadOpenFile(file);
    if (file.error() != QFileDevice::NoError)
        throw FileError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    snapshot = FromBytes(path, bytes);
    snapshot.modifiedMs = ModifiedMs(QFileInfo(path));
    return snapshot;
}

DiskSnapshot DiskSnapshot::OfFile(const QString &path, const QByteArray &bytes)
{
    DiskSnapshot snapshot = FromBytes(path, bytes);
    snapshot.modifiedMs = ModifiedMs(QFileInfo(path));
    return snapshot;
}

DiskState CompareWithDisk(DiskSnapshot &remembered, DiskSnapshot &now, bool readAlways)
{
    const QFileInfo info(remembered.path);
    // A folder at the path counts as missing, as it does in Take. With nothing remembered either,
    // as for an empty path, the answer is Unchanged.
    if (!info.exists() || info.isDir()) {
        now = DiskSnapshot();
        now.path = remembered.path;
        return remembered.exists ? DiskState::Deleted : DiskState::Unchanged;
    }
    if (!readAlways && remembered.exists && info.size() == remembered.size &&
        ModifiedMs(info) == remembered.modifiedMs)
        return DiskState::Unchanged;
    now = DiskSnapshot::Take(remembered.path);
    // Without a remembered file there is no hash to match, so a file that has appeared since is
    // Changed even when it is empty.
    if (remembered.exists && now.hash == remembered.hash) {
        // Touched, not changed: remember the new time so the bytes are not read again.
        remembered.modifiedMs = now.modifiedMs;
        return DiskState::Unchanged;
    }
    return DiskState::Changed;
}
