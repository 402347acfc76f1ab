#pragma once

#include "core/editor/rowtexts.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

// The pair a journal belongs to, with hashes of both files as they were loaded and the
// table's row count: replaying rows makes sense only over the same files.
struct JournalBase
{
    QString sourceFile;
    QString targetFile;
    QByteArray sourceHash;
    QByteArray targetHash;
    int rows = 0; // rows of the table, the header row 0 included
    bool operator==(const JournalBase &) const = default;
};

struct JournalContents
{
    JournalBase base;
    std::vector<RowText> changes; // in the order made; a later change of a row wins
    QDateTime lastChange;
    qint64 wholeBytes = 0; // the length of the complete lines; what follows was cut short
};

// The text form of a journal. Plain text, one record a line, each line after the first
// opening with the CRC-32 (8 hex digits) of the rest of the line:
//   Glossmith recovery journal 2
//   <crc> source <path, UTF-8, base64> <SHA-256, hex>
//   <crc> target <path, UTF-8, base64> <SHA-256, hex>
//   <crc> rows <row count>
//   <crc> <ms since epoch> <row> <stored text, as the file holds it, base64>
// The file is only ever appended to in whole lines; a last line without its end was cut
// short by a crash and is ignored.
QByteArray JournalHeader(const JournalBase &base);
// One line: the payload after its checksum.
QByteArray JournalLine(const QByteArray &payload);
QByteArray JournalRecord(qint64 msecs, int row, const QString &text);

// Reads a journal's bytes. Accepts only what the editor can have written: every checksum
// right, every row inside the table, every text well-formed UTF-8 without a raw line break.
// Anything else throws FileError naming `file`; nothing of such a journal is used.
JournalContents ParseJournal(const QByteArray &data, const QString &file);
