#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// What one walk of a file pair's history learnt, kept between runs in a file of our own.
struct HistoryCacheEntry
{
    QByteArray head;            // the commit the answers hold for (raw object id)
    QByteArray graftsSignature; // the repository's list of grafts (shallow) then
    QString cutAt;              // the graft commit some keys' history stopped at; else empty
    QHash<QByteArray, QByteArray> masterValueThen;
};

// The cache file of one pair in `folder`: named for the work tree and the two paths in it,
// which it also holds, so that two pairs never read each other's answers.
QString HistoryCachePath(const QString &folder, const QString &pairIdentity);

// The entry, or nothing when the file is missing, belongs to another pair, or is damaged in
// any way (its checksum covers every byte), or is no regular file: such a file is rebuilt by
// the next write.
std::optional<HistoryCacheEntry> ReadHistoryCache(const QString &path, const QString &pairIdentity);

// The same over the file's bytes; every count is bounded by the bytes that follow it.
std::optional<HistoryCacheEntry> ParseHistoryCache(const QByteArray &bytes,
                                                   const QString &pairIdentity);
// The file's bytes for the entry: the magic line, the body, its checksum.
QByteArray FormatHistoryCache(const QString &pairIdentity, const HistoryCacheEntry &entry);
// The magic line, `body` and the checksum of both: a body any checksum accepts (tests, fuzzing).
QByteArray SealHistoryCache(QByteArrayView body);

// Replaces the file atomically; false when it could not be written (the cache only saves
// time, so the caller goes on without it).
bool WriteHistoryCache(const QString &path, const QString &pairIdentity,
                       const HistoryCacheEntry &entry);
