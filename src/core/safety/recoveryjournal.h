#pragma once

#include "core/editor/rowtexts.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

struct EditingState;

// The pair a journal belongs to, with hashes of both files as they were loaded: replaying
// rows makes sense only over the same files.
struct JournalBase
{
    QString sourceFile;
    QString targetFile;
    QByteArray sourceHash;
    QByteArray targetHash;
    bool operator==(const JournalBase &) const = default;
};

struct JournalContents
{
    JournalBase base;
    std::vector<RowText> changes; // in the order made; a later change of a row wins
    QDateTime lastChange;
    int rowCount() const; // distinct rows changed
};

// The recovery journal of one target file: every committed row change not yet saved is
// appended, with fsync, so a crash or a power cut loses at most the changes since the last
// sync. Plain text in the user's data folder, one file per target file:
//   Glossmith recovery journal 1
//   source <path, base64> <SHA-256, hex>
//   target <path, base64> <SHA-256, hex>
//   <ms since epoch> <row> <text, UTF-8, base64>     (one line per change)
// A line cut short by a crash (no line end) is ignored.
class RecoveryJournal
{
public:
    // The folder of the journals: "recovery" in the user's data folder.
    static QString DefaultFolder();
    // The journal of a target file, named by a hash of its canonical path.
    static QString PathFor(const QString &targetFile, const QString &folder = DefaultFolder());

    explicit RecoveryJournal(QString folder = DefaultFolder());

    // Starts with a freshly loaded pair: the table as it is now is the baseline. `keepFile`
    // continues an existing journal (restored changes are in it already); otherwise nothing
    // is written before the first change. Throws FileError when the source cannot be read.
    void begin(const EditingState &state, bool keepFile = false);
    // True when begin ran for the pair now in `state`.
    bool follows(const EditingState &state) const;
    // Appends the rows whose text differs from what was last journaled, creating the file
    // first, and syncs it to the disk. Returns the number of rows appended. Throws FileError.
    int sync(const EditingState &state);
    // The target on disk changed under the editor (a merge on regaining focus): the journal
    // starts again over the file now on disk, holding the rows that still differ from it.
    // Throws FileError.
    void rebase(const EditingState &state);
    // After a save, or a close that discards: removes the file; the table becomes the baseline.
    void discard(const EditingState &state);

    QString pathFor(const QString &targetFile) const { return PathFor(targetFile, m_folder); }
    const QString &fileName() const { return m_file; }
    const JournalBase &base() const { return m_base; }

private:
    QString m_folder;
    QString m_file;
    JournalBase m_base;
    std::vector<QString> m_written; // per row, the text the journal (or the file) holds
    bool m_fileExists = false;
};

// The base of the pair now loaded. Throws FileError when the source cannot be read.
JournalBase CurrentJournalBase(const EditingState &state);

// Reads a journal; nothing when there is none. Throws FileError naming the file when it is
// damaged.
std::optional<JournalContents> ReadJournal(const QString &file);

// Renames a journal aside (never deletes it) and returns its new name.
QString SetJournalAside(const QString &file);
