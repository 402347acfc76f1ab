/*
 * Reads, merges and writes the review record, a line-based text file with confirmed hashes,
 * ignored findings and review marks per key. ReadReviewRecord checks and loads the file,
 * ParseReviewRecord splits it into the two sides of any git conflicts, ParseLines turns a side
 * into a record and MergeRecordSides joins the two. FormatReviewRecord goes the other way, in the
 * order of the key index, and WriteReviewRecord puts the result on disk. Damage and file errors
 * surface as FileError. The hashes are stored, so a change to how one is computed makes existing
 * records stop matching.
 */
#include "reviewrecord.h"

#include "core/langfiles/atomicfile.h"
#include "core/langfiles/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QByteArray FirstLine = QByteArrayLiteral("glossmith-review 1");
// The first line without its version number, by which ParseLines tells a record of another version
// from a file that is no record.
const QByteArray FormatName = QByteArrayLiteral("glossmith-review ");

// FNV-1a: xor first, then multiply, wrapping at 64 bits. The running hash is passed in, so calls
// chain: hashing "a" and then "b" gives the same as hashing "ab".
quint64 fnv(quint64 hash, QByteArrayView bytes)
{
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte above 0x7f would otherwise be
        // sign-extended and change the upper bits of the hash too.
        hash ^= quint8(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}
constexpr quint64 FnvOffset = 0xcbf29ce484222325ULL;
// About 32 bytes a key: far beyond any real catalogue.
constexpr qint64 MaxRecordSize = qint64(256) << 20;

QByteArray hex16(quint64 value)
{
    // Padded to the fixed width that ParseLines expects: 255 becomes "00000000000000ff".
    return QByteArray::number(value, 16).rightJustified(16, '0');
}

// Accepts just the form hex16 writes: 16 digits, lower case. On failure `value` may hold the
// digits read so far, so it counts only when the result is true.
bool parseHex16(QByteArrayView text, quint64 &value)
{
    if (text.size() != 16)
        return false;
    value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = value << 4 | quint64(digit);
    }
    return true;
}

// Being noreturn, it lets the parsers use what they just checked without a return after each call.
[[noreturn]] void corrupt(const QString &shownName, int line, const QString &what)
{
    throw FileError(QStringLiteral("The review record \"%1\" is damaged at line %2: %3.")
                        .arg(QDir::toNativeSeparators(shownName))
                        .arg(line)
                        .arg(what));
}

} // namespace

// A record line cannot hold a newline, so the separator keeps section "a" with key "bc" apart from
// section "ab" with key "c". ParseLines builds its ids in the same form; the two must stay alike
// or lookups miss.
QByteArray ReviewKeyId(const PhraseKey &key)
{
    QByteArray id;
    id.reserve(key.section.size() + 1 + key.key.size());
    return id.append(key.section).append('\n').append(key.key);
}

// simplified() trims the ends and turns each run of whitespace into one space, so "Open  file\n"
// and "Open file" hash alike and a change of spacing alone does not count as a new source text.
quint64 SourceTextHash(QStringView decodedText)
{
    return fnv(FnvOffset, decodedText.toString().simplified().toUtf8());
}

quint64 ReviewTextsHash(QStringView source, QStringView target)
{
    const quint64 first = fnv(FnvOffset, source.toUtf8());
    // The zero byte between the texts keeps "ab" + "c" apart from "a" + "bc". Its length is given
    // because a view of the bare literal would end at the zero and be empty.
    return fnv(fnv(first, QByteArrayView("\0", 1)), target.toUtf8());
}

const QString NeedsReviewId = QStringLiteral("needs-review");

// Hashes the bytes as stored, without the whitespace folding of SourceTextHash, so even a changed
// space makes another text.
quint64 MarkedTextHash(QByteArrayView storedTarget)
{
    return fnv(FnvOffset, storedTarget);
}

// The record sits in a subfolder beside the target file. The ending is dropped in any letter case,
// so "app.LNG" gives "app.review", while "app.txt" keeps its ending and gives "app.txt.review".
QString ReviewRecordPath(const QString &targetFile)
{
    const QFileInfo info(targetFile);
    QString name = info.fileName();
    if (name.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
        name.chop(4);
    return info.dir().filePath(QStringLiteral(".glossmith/") + name + QStringLiteral(".review"));
}

namespace {

struct RecordLine
{
    // The number in the file, kept because each side leaves out the other side's lines and could
    // not count for itself.
    int number = 0;
    // A view into the content handed to ParseReviewRecord, which has to outlive the parsing.
    QByteArrayView text;
};

// Git's conflict markers, as a merge writes them into a text file.
enum class Marker
{
    None,
    Ours,   // <<<<<<< name
    Base,   // ||||||| name (diff3 style)
    Theirs, // =======
    End,    // >>>>>>> name
};

Marker MarkerOf(QByteArrayView line)
{
    const auto opens = [&line](char c) {
        // Seven marker characters end the line or are followed by a blank: "<<<<<<< HEAD" is a
        // marker, eight "<" are not. Record lines start with "[", "!" or a hex digit, so none of
        // them can be taken for a marker.
        if (line.size() < 7 || (line.size() > 7 && line[7] != ' '))
            return false;
        for (int i = 0; i < 7; ++i)
            if (line[i] != c)
                return false;
        return true;
    };
    if (opens('<'))
        return Marker::Ours;
    if (opens('|'))
        return Marker::Base;
    if (line == "=======")
        return Marker::Theirs;
    if (opens('>'))
        return Marker::End;
    return Marker::None;
}

// One version of the record, its lines numbered as in the file.
ReviewRecord ParseLines(const std::vector<RecordLine> &lines, const QString &shownName)
{
    ReviewRecord record;
    // Kept apart from the name because "[]" opens a section whose name is empty.
    bool inSection = false;
    QByteArray section;
    bool first = true;
    for (const RecordLine &numbered : lines) {
        const int lineNumber = numbered.number;
        QByteArrayView line = numbered.text;
        // The format line has to come first; even a blank line before it is refused.
        if (first) {
            first = false;
            if (line == FirstLine)
                continue;
            if (line.startsWith(FormatName))
                corrupt(shownName, lineNumber,
                        QStringLiteral("version \"%1\" is not known to this program")
                            .arg(QString::fromUtf8(line.sliced(FormatName.size()))));
            corrupt(shownName, lineNumber, QStringLiteral("this is no review record of Glossmith"));
        }
        if (line.isEmpty())
            continue;
        if (line.front() == '[') {
            if (!line.endsWith(']'))
                corrupt(shownName, lineNumber, QStringLiteral("a section line ends in \"]\""));
            section = line.sliced(1, line.size() - 2).toByteArray();
            inSection = true;
            continue;
        }
        // The "!" sets ignored findings and review marks apart from confirmed keys; behind it the
        // line goes on with the same hash and blank.
        const bool ignored = line.front() == '!';
        if (ignored)
            line = line.sliced(1);
        quint64 hash = 0;
        // The length test stands first because the two reads after it need 17 characters.
        if (line.size() < 17 || !parseHex16(line.first(16), hash) || line[16] != ' ')
            corrupt(shownName, lineNumber,
                    QStringLiteral("a line starts with 16 hex digits and a blank"));
        if (!inSection)
            corrupt(shownName, lineNumber, QStringLiteral("a key comes before any section"));
        QByteArrayView rest = line.sliced(17);
        if (!ignored) {
            const QByteArray id = section + '\n' + rest.toByteArray();
            if (record.confirmed.contains(id))
                corrupt(shownName, lineNumber, QStringLiteral("the key is listed twice"));
            record.confirmed.insert(id, hash);
            continue;
        }
        const qsizetype blank = rest.indexOf(' ');
        // Covers both a missing blank (-1) and an empty check name (0). Only the first blank
        // separates, so a key may hold blanks itself: "spelling Main Menu" is the check "spelling"
        // for the key "Main Menu".
        if (blank <= 0)
            corrupt(shownName, lineNumber,
                    QStringLiteral("an ignored finding names its check and its key"));
        const QString check = QString::fromUtf8(rest.first(blank));
        const QByteArray id = section + '\n' + rest.sliced(blank + 1).toByteArray();
        // Marks share the syntax of ignored findings and are told apart by this name alone, so no
        // check may use it as its own id.
        if (check == NeedsReviewId) {
            if (record.needsReview.contains(id))
                corrupt(shownName, lineNumber, QStringLiteral("the mark is listed twice"));
            record.needsReview.insert(id, hash);
            continue;
        }
        std::vector<IgnoredFinding> &list = record.ignored[id];
        // One check may be ignored for two pairs of texts, as two sides of a merge left it.
        for (const IgnoredFinding &known : list)
            if (known.check == check && known.textsHash == hash)
                corrupt(shownName, lineNumber, QStringLiteral("the finding is listed twice"));
        list.push_back({check, hash});
    }
    // Still set only when there was no line at all: an empty file is damaged, whereas
    // ReadReviewRecord takes a missing one as an empty record.
    if (first)
        corrupt(shownName, 1, QStringLiteral("the file is empty"));
    return record;
}

} // namespace

// Each side of the conflicts is parsed as a complete record, so a key may stand once on each side
// but not twice on one. If a conflict gives a key hash 1 on our side and 2 on theirs, `confirmed`
// gets 1 and `otherSide` gets 2.
ReviewRecord ParseReviewRecord(QByteArrayView content, const QString &shownName)
{
    // Lines outside conflicts belong to both sides; inside, to the side they stand on.
    std::vector<RecordLine> ours, theirs;
    // The last marker passed, and so the part of a conflict the current line stands in; None
    // outside conflicts.
    Marker at = Marker::None;
    int conflicts = 0;
    int opened = 0;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        // The last line may lack its newline.
        if (end < 0)
            end = content.size();
        QByteArrayView line = content.sliced(start, end - start);
        start = end + 1;
        ++lineNumber;
        // One carriage return at the end is accepted, so a record with CR LF line ends reads the
        // same and its keys do not end in "\r".
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            corrupt(shownName, lineNumber, QStringLiteral("a line holds a carriage return"));
        const Marker marker = MarkerOf(line);
        if (marker == Marker::None) {
            // Lines of the common base go to neither side.
            if (at != Marker::Theirs && at != Marker::Base)
                ours.push_back({lineNumber, line});
            if (at != Marker::Ours && at != Marker::Base)
                theirs.push_back({lineNumber, line});
            continue;
        }
        // The order is ours, optionally base, theirs, end. A conflict opened inside another is
        // refused as well.
        const bool inOrder =
            (marker == Marker::Ours && at == Marker::None) ||
            (marker == Marker::Base && at == Marker::Ours) ||
            (marker == Marker::Theirs && (at == Marker::Ours || at == Marker::Base)) ||
            (marker == Marker::End && at == Marker::Theirs);
        if (!inOrder)
            corrupt(shownName, lineNumber,
                    QStringLiteral("a git conflict marker stands out of order"));
        // Remembered so that the error for an unclosed conflict names the line where it starts,
        // not the end of the file.
        if (marker == Marker::Ours)
            opened = lineNumber;
        at = marker == Marker::End ? Marker::None : marker;
        conflicts += int(marker == Marker::End);
    }
    if (at != Marker::None)
        corrupt(shownName, opened, QStringLiteral("a git conflict opened here is never closed"));
    ReviewRecord record = ParseLines(ours, shownName);
    // Without conflicts both lists hold the same lines, so the second is not parsed.
    if (conflicts > 0) {
        MergeRecordSides(record, ParseLines(theirs, shownName));
        record.conflicts = conflicts;
    }
    return record;
}

// Joins their side into `record`, which holds ours. A key confirmed on one side only is taken
// over; where both confirmed it with different hashes, ours stays in `confirmed` and theirs goes
// to `otherSide`.
void MergeRecordSides(ReviewRecord &record, const ReviewRecord &theirs)
{
    for (auto it = theirs.confirmed.cbegin(); it != theirs.confirmed.cend(); ++it) {
        const auto ours = record.confirmed.constFind(it.key());
        if (ours == record.confirmed.cend())
            record.confirmed.insert(it.key(), *it);
        else if (*ours != *it)
            record.otherSide.insert(it.key(), *it);
    }
    for (auto it = theirs.ignored.cbegin(); it != theirs.ignored.cend(); ++it) {
        std::vector<IgnoredFinding> &list = record.ignored[it.key()];
        for (const IgnoredFinding &finding : *it) {
            // A finding is the same only if both check and texts hash agree, so one check can end
            // up listed for two pairs of texts, which ParseLines accepts.
            const bool known =
                std::any_of(list.begin(), list.end(), [&finding](const IgnoredFinding &f) {
                    return f.check == finding.check && f.textsHash == finding.textsHash;
                });
            if (!known)
                list.push_back(finding);
        }
    }
    // Where both sides marked a key, our hash stays.
    for (auto it = theirs.needsReview.cbegin(); it != theirs.needsReview.cend(); ++it)
        if (!record.needsReview.contains(it.key()))
            record.needsReview.insert(it.key(), *it);
}

ReviewRecord ReadReviewRecord(const QString &path)
{
    const QFileInfo info(path);
    // No record yet is a normal state, not an error.
    if (!info.exists())
        return {};
    // A FIFO would block the reader, a device never end.
    if (!info.isFile())
        throw FileError(QStringLiteral("The review record \"%1\" is no regular file.")
                            .arg(QDir::toNativeSeparators(path)));
    if (info.size() > MaxRecordSize)
        throw FileError(QStringLiteral("The review record \"%1\" is larger than %2 MiB: it is no "
                                       "record of ours.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(MaxRecordSize >> 20));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    // The read has its own bound because the file can grow after its size was taken.
    const QByteArray bytes = file.read(MaxRecordSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    return ParseReviewRecord(bytes, path);
}

// Writes the keys found in `order`; entries for other keys are left out, as are `otherSide` and
// `conflicts`. Following the index rather than the record's containers gives the same record the
// same bytes each time, which keeps differences between saved files small.
QByteArray FormatReviewRecord(const ReviewRecord &record, const PhraseKeyIndex &order)
{
    QByteArray out = FirstLine + '\n';
    // An estimate that saves reallocations; longer output still grows the buffer.
    out.reserve(qsizetype(order.size()) * 32);
    bool first = true;
    QByteArray section;
    for (const PhraseKey &key : order) {
        const QByteArray id = ReviewKeyId(key);
        const auto confirmed = record.confirmed.constFind(id);
        const auto ignored = record.ignored.constFind(id);
        // MergeRecordSides reaches its lists through operator[], which can create an empty one, so
        // an entry alone does not prove a finding.
        const bool hasIgnored = ignored != record.ignored.cend() && !ignored->empty();
        const auto marked = record.needsReview.constFind(id);
        const bool hasMark = marked != record.needsReview.cend();
        if (confirmed == record.confirmed.cend() && !hasIgnored && !hasMark)
            continue;
        // `first` is needed because the section name starts out empty: a first key in the section
        // "" would otherwise get no section line, and ParseLines would refuse the file. Sections
        // that alternate in the index get their line again each time, which the parser allows.
        if (first || key.section != section) {
            out.append('[').append(key.section).append("]\n");
            section = key.section;
            first = false;
        }
        if (confirmed != record.confirmed.cend())
            out.append(hex16(*confirmed)).append(' ').append(key.key).append('\n');
        if (hasIgnored)
            for (const IgnoredFinding &finding : *ignored)
                out.append('!')
                    .append(hex16(finding.textsHash))
                    .append(' ')
                    .append(finding.check.toUtf8())
                    .append(' ')
                    .append(key.key)
                    .append('\n');
        // Written in the form of an ignored finding, with NeedsReviewId in place of the check, as
        // ParseLines expects.
        if (hasMark)
            out.append('!')
                .append(hex16(*marked))
                .append(' ')
                .append(NeedsReviewId.toUtf8())
                .append(' ')
                .append(key.key)
                .append('\n');
    }
    return out;
}

void WriteReviewRecord(const QString &path, const ReviewRecord &record, const PhraseKeyIndex &order)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there, so only the first save creates it.
    if (!QDir().mkpath(folder))
        throw FileError(
            QStringLiteral("Cannot create folder \"%1\".").arg(QDir::toNativeSeparators(folder)));
    const AtomicWrite written =
        WriteFileAtomically(path, FormatReviewRecord(record, order), QDir::toNativeSeparators(path),
                            WriteRule::OurFile);
    // The write reports failure through its result; it is thrown here so that callers handle
    // reading and writing errors alike.
    if (!written.ok())
        throw FileError(written.error);
}
