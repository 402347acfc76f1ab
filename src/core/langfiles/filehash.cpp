/*
 * Computes a file's SHA-256 through one reused 1 MiB buffer, falling back to a whole read when
 * OpenSSL gives no usable context.
 */
#include "filehash.h"

#include "disksnapshot.h"
#include "fileerror.h"
#include "readopenfile.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <memory>

QByteArray HashOfFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    // Nothing has been read from the file yet, so the fallback still hashes it from its first
    // byte.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return DiskSnapshot::HashOf(ReadOpenFile(file));
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            throw FileError(
                QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
        // Zero is the end of the file; a negative count, a failed read, has already thrown above.
        if (n == 0)
            break;
        EVP_DigestUpdate(context.get(), piece.constData(), size_t(n));
    }
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char *>(digest.data()), &size);
    // Cut to the 32 bytes written, so that it compares equal to a snapshot's hash.
    digest.truncate(int(size));
    return digest;
}
