/*
 * Writes and reads the line form of a recovery journal. After the plain first line, the writers
 * pass their payloads through JournalLine, and ParseJournal has Checked verify and strip the
 * checksum before the fields are looked at. The readers encode a decoded value again and compare
 * it with the input, so one value has one accepted spelling. The first complete line that fails
 * ends the parse with an exception.
 */
#include "journalformat.h"

#include "core/langfiles/fileerror.h"
#include "core/langfiles/utf8.h"

#include <QList>

#include <array>
#include <climits>

namespace {

const QByteArray Magic = QByteArrayLiteral("Glossmith recovery journal 2");
// Written by earlier versions, without checksums: a damaged one cannot be told from a whole.
const QByteArray OldMagic = QByteArrayLiteral("Glossmith recovery journal 1");

// CRC-32 (IEEE 802.3): finds every single-bit flip and every burst up to 32 bits.
quint32 Crc32(QByteArrayView bytes)
{
    // Built on first use: entry n is the remainder of the byte n after eight shifts, which lets
    // the loop below take a whole byte per step.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The line's payload when its checksum is right.
bool Checked(const QByteArray &line, QByteArray &payload)
{
    // Eight digits and the space are 9 characters, so an empty payload passes this test.
    if (line.size() < 9 || line[8] != ' ')
        return false;
    payload = line.mid(9);
    return line.left(8) == QByteArray::number(Crc32(payload), 16).rightJustified(8, '0');
}

bool StrictBase64(const QByteArray &text, QByteArray &bytes)
{
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // "QQ" without padding is refused, as its byte encodes back to "QQ==".
    if (!result || result.decoded.toBase64() != text)
        return false;
    bytes = std::move(result.decoded);
    return true;
}

// A non-negative decimal number as the editor writes it (no sign, no leading zero).
bool Number(const QByteArray &text, qint64 &value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    // "07" and "+7" both parse as 7 but fail the comparison with "7".
    return ok && value >= 0 && QByteArray::number(value) == text;
}

bool ParseBase(const QByteArray &payload, const char *name, QString &path, QByteArray &hash)
{
    const QList<QByteArray> parts = payload.split(' ');
    QByteArray pathBytes;
    // fromHex skips characters that are not hex digits, so the way back through toHex is what
    // exposes them; 64 digits make the 32 bytes of a SHA-256.
    if (parts.size() != 3 || parts[0] != name || !StrictBase64(parts[1], pathBytes) ||
        parts[2].size() != 64 || QByteArray::fromHex(parts[2]).toHex() != parts[2])
        return false;
    path = QString::fromUtf8(pathBytes);
    hash = QByteArray::fromHex(parts[2]);
    return path.toUtf8() == pathBytes;
}

bool ParseRecord(const QByteArray &payload, int rows, qint64 &time, RowText &change)
{
    const QList<QByteArray> parts = payload.split(' ');
    qint64 row = 0;
    QByteArray text;
    // Row 0 is the header and is refused, so a table of 3 rows accepts rows 1 and 2.
    if (parts.size() != 3 || !Number(parts[0], time) || !Number(parts[1], row) || row < 1 ||
        row >= rows || !StrictBase64(parts[2], text) || !IsWellFormedUtf8(text) ||
        text.contains('\r') || text.contains('\n'))
        return false;
    change.row = int(row);
    change.text = DecodeUtf8(text);
    return true;
}

} // namespace

QByteArray JournalLine(const QByteArray &payload)
{
    return QByteArray::number(Crc32(payload), 16).rightJustified(8, '0') + ' ' + payload + '\n';
}

QByteArray JournalHeader(const JournalBase &base)
{
    const auto baseLine = [](const char *name, const QString &path, const QByteArray &hash) {
        return JournalLine(QByteArray(name) + ' ' + path.toUtf8().toBase64() + ' ' + hash.toHex());
    };
    return Magic + '\n' + baseLine("source", base.sourceFile, base.sourceHash) +
           baseLine("target", base.targetFile, base.targetHash) +
           JournalLine("rows " + QByteArray::number(base.rows));
}

QByteArray JournalRecord(qint64 msecs, int row, const QString &text)
{
    return JournalLine(QByteArray::number(msecs) + ' ' + QByteArray::number(row) + ' ' +
                       EncodeUtf8(text).toBase64());
}

JournalContents ParseJournal(const QByteArray &data, const QString &file)
{
    const auto damaged = [&file](qsizetype line) {
        return FileError(QStringLiteral("The recovery journal \"%1\" is damaged (line %2).")
                             .arg(file)
                             .arg(line));
    };
    JournalContents contents;
    // With no line end at all lastIndexOf gives -1 and wholeBytes becomes 0.
    contents.wholeBytes = data.lastIndexOf('\n') + 1;
    // Tested before the line checks, which would report such a journal as damaged.
    if (data.startsWith(OldMagic + '\n'))
        throw FileError(QStringLiteral("The recovery journal \"%1\" was written by an earlier "
                                       "version of Glossmith and cannot be restored.")
                            .arg(file));
    const QList<QByteArray> lines = data.left(contents.wholeBytes).split('\n');
    // The last element is what follows the last line end: empty, or cut short.
    if (lines.size() < 5 || lines[0] != Magic)
        throw damaged(1);
    // Four complete lines split into five elements, the last one empty, so lines[0] to lines[3]
    // exist from here on.
    QByteArray payload;
    JournalBase &base = contents.base;
    if (!Checked(lines[1], payload) ||
        !ParseBase(payload, "source", base.sourceFile, base.sourceHash))
        throw damaged(2);
    if (!Checked(lines[2], payload) ||
        !ParseBase(payload, "target", base.targetFile, base.targetHash))
        throw damaged(3);
    qint64 rows = 0;
    if (!Checked(lines[3], payload) || !payload.startsWith("rows ") ||
        !Number(payload.mid(5), rows) || rows > INT_MAX)
        throw damaged(4);
    base.rows = int(rows);
    qint64 last = 0;
    // Stops before the empty last element; a header without records leaves changes empty and
    // lastChange at the epoch.
    for (qsizetype i = 4; i + 1 < lines.size(); ++i) {
        qint64 time = 0;
        RowText change;
        if (!Checked(lines[i], payload) || !ParseRecord(payload, base.rows, time, change))
            throw damaged(i + 1);
        contents.changes.push_back(std::move(change));
        // The latest time counts, not the last one read, so a clock set back between two records
        // does not lower it.
        last = std::max(last, time);
    }
    contents.lastChange = QDateTime::fromMSecsSinceEpoch(last);
    return contents;
}
