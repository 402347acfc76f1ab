#pragma once

#include <QByteArray>
#include <QString>

// What a file on disk looked like when the editor last read or wrote it: its size, its
// modification time and a hash of its bytes, and the bytes themselves (the base of a merge).
struct DiskSnapshot
{
    QString path;        // empty: no file is watched (a new target language)
    bool exists = false; // false: the file was missing when the snapshot was taken
    qint64 size = 0;
    qint64 modifiedMs = 0; // milliseconds since the epoch, UTC
    QByteArray hash;       // SHA-256 of the bytes
    QByteArray bytes;
    // The hash of a changed file the user chose to leave for now; not asked about again on
    // regaining focus (the save still asks).
    QByteArray dismissedHash;
    // The hash of a damaged file (emptied, cut short) the user chose on regaining focus to
    // overwrite: the save writes the whole of ours without asking again.
    QByteArray overwriteHash;

    // Reads the file. A missing file gives a snapshot with `exists` false. Throws FileError
    // when the file exists but cannot be read.
    static DiskSnapshot Take(const QString &path);
    static DiskSnapshot FromBytes(const QString &path, const QByteArray &bytes);
    // The snapshot of a file just read or written as `bytes`, without reading it again.
    static DiskSnapshot OfFile(const QString &path, const QByteArray &bytes);
    static QByteArray HashOf(const QByteArray &bytes);
};

enum class DiskState
{
    Unchanged,
    Changed,
    Deleted
};

// Compares the remembered snapshot with the file now on disk; `now` receives the file's
// current snapshot when it differs. The bytes decide, so a file only touched is not reported.
// Unless `readAlways`, size and time equal count as unchanged without reading: cheap, but
// blind to a copy that keeps both (cp -p, rsync -t, tar), so a save reads always.
DiskState CompareWithDisk(DiskSnapshot &remembered, DiskSnapshot &now, bool readAlways = false);
