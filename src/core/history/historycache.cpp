/*
 * Keeps the result of one history walk in a checksummed file and gives it back only when the whole
 * file checks out. Writing streams the entry into a body, seals it between the magic line and a
 * hash, and replaces the file atomically. Reading goes the other way and verifies the hash before
 * it decodes a field. The pair identity travels in the body and is compared on reading, so a
 * mismatch gives no entry rather than a partial one.
 */
#include "historycache.h"

#include "core/langfiles/atomicfile.h"
#include "core/langfiles/disksnapshot.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray Magic = QByteArrayLiteral("Glossmith history cache 1\n");
constexpr int ChecksumSize = 32;   // SHA-256
constexpr qint64 EntryMinimum = 8; // two QByteArray lengths
// Far beyond the answers of any real pair; bounds what a damaged or foreign file costs.
constexpr qint64 MaxCacheSize = qint64(1) << 30;

} // namespace

QString HistoryCachePath(const QString &folder, const QString &pairIdentity)
{
    // 24 hexadecimal digits keep 12 bytes of the hash; should two pairs share a name, the identity
    // in the body tells them apart.
    const QByteArray name = DiskSnapshot::HashOf(pairIdentity.toUtf8()).toHex().left(24);
    return QDir(folder).filePath(QStringLiteral("history-%1.cache").arg(QLatin1String(name)));
}

QByteArray SealHistoryCache(QByteArrayView body)
{
    QByteArray bytes = Magic;
    bytes.append(body);
    bytes += DiskSnapshot::HashOf(bytes);
    return bytes;
}

std::optional<HistoryCacheEntry> ParseHistoryCache(const QByteArray &bytes,
                                                   const QString &pairIdentity)
{
    // A shorter file would make the sizes computed below negative.
    if (bytes.size() < Magic.size() + ChecksumSize || !bytes.startsWith(Magic))
        return std::nullopt;
    const qsizetype bodySize = bytes.size() - ChecksumSize;
    if (DiskSnapshot::HashOf(QByteArray::fromRawData(bytes.constData(), bodySize)) !=
        bytes.right(ChecksumSize)) {
        return std::nullopt;
    }

    QDataStream in(
        QByteArray::fromRawData(bytes.constData() + Magic.size(), bodySize - Magic.size()));
    // Must match the version FormatHistoryCache sets, or the same bytes may decode differently.
    in.setVersion(QDataStream::Qt_6_4);
    QString identity;
    HistoryCacheEntry entry;
    qint64 count = 0;
    in >> identity >> entry.head >> entry.graftsSignature >> entry.cutAt >> count;
    if (in.status() != QDataStream::Ok || identity != pairIdentity || count < 0)
        return std::nullopt;
    // Each entry takes at least its two lengths: a count beyond what the rest can hold is
    // damage, and must not reserve memory for it.
    if (count > in.device()->bytesAvailable() / EntryMinimum)
        return std::nullopt;
    // With 80 bytes left, a count of 10 gets here and 11 does not.
    entry.masterValueThen.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        QByteArray id, value;
        in >> id >> value;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        entry.masterValueThen.insert(id, value);
    }
    if (!in.atEnd())
        return std::nullopt;
    return entry;
}

std::optional<HistoryCacheEntry> ReadHistoryCache(const QString &path, const QString &pairIdentity)
{
    // A FIFO would block the reader, a device never end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxCacheSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asks for one byte over the limit, so a file that grew after the size check is refused
    // instead of cut short.
    const QByteArray bytes = file.read(MaxCacheSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxCacheSize)
        return std::nullopt;
    return ParseHistoryCache(bytes, pairIdentity);
}

QByteArray FormatHistoryCache(const QString &pairIdentity, const HistoryCacheEntry &entry)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        // ParseHistoryCache reads these fields in the same order and takes the count as 64 bits.
        out << pairIdentity << entry.head << entry.graftsSignature << entry.cutAt
            << qint64(entry.masterValueThen.size());
        for (auto it = entry.masterValueThen.cbegin(); it != entry.masterValueThen.cend(); ++it)
            out << it.key() << it.value();
    }
    return SealHistoryCache(body);
}

bool WriteHistoryCache(const QString &path, const QString &pairIdentity,
                       const HistoryCacheEntry &entry)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return WriteFileAtomically(path, FormatHistoryCache(pairIdentity, entry), path,
                               WriteRule::OurFile)
        .ok();
}
