#include "reviewrecord.h"

#include "core/langfiles/atomicfile.h"
#include "core/langfiles/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray FirstLine = QByteArrayLiteral("glossmith-review 1");
const QByteArray FormatName = QByteArrayLiteral("glossmith-review ");

quint64 fnv(quint64 hash, QByteArrayView bytes)
{
    for (const char c : bytes) {
        hash ^= quint8(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}
constexpr quint64 FnvOffset = 0xcbf29ce484222325ULL;

QByteArray hex16(quint64 value)
{
    return QByteArray::number(value, 16).rightJustified(16, '0');
}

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

[[noreturn]] void corrupt(const QString &shownName, int line, const QString &what)
{
    throw FileError(QStringLiteral("The review record \"%1\" is damaged at line %2: %3.")
                        .arg(QDir::toNativeSeparators(shownName))
                        .arg(line)
                        .arg(what));
}

} // namespace

QByteArray ReviewKeyId(const PhraseKey &key)
{
    QByteArray id;
    id.reserve(key.section.size() + 1 + key.key.size());
    return id.append(key.section).append('\n').append(key.key);
}

quint64 SourceTextHash(QStringView decodedText)
{
    return fnv(FnvOffset, decodedText.toString().simplified().toUtf8());
}

quint64 ReviewTextsHash(QStringView source, QStringView target)
{
    const quint64 first = fnv(FnvOffset, source.toUtf8());
    return fnv(fnv(first, QByteArrayView("\0", 1)), target.toUtf8());
}

QString ReviewRecordPath(const QString &targetFile)
{
    const QFileInfo info(targetFile);
    QString name = info.fileName();
    if (name.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
        name.chop(4);
    return info.dir().filePath(QStringLiteral(".glossmith/") + name + QStringLiteral(".review"));
}

ReviewRecord ParseReviewRecord(QByteArrayView content, const QString &shownName)
{
    ReviewRecord record;
    int lineNumber = 0;
    bool inSection = false;
    QByteArray section;
    qsizetype at = 0;
    while (at < content.size()) {
        qsizetype end = content.indexOf('\n', at);
        if (end < 0)
            end = content.size();
        QByteArrayView line = content.sliced(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            corrupt(shownName, lineNumber, QStringLiteral("a line holds a carriage return"));
        if (lineNumber == 1) {
            if (line == FirstLine)
                continue;
            if (line.startsWith(FormatName))
                corrupt(shownName, 1,
                        QStringLiteral("version \"%1\" is not known to this program")
                            .arg(QString::fromUtf8(line.sliced(FormatName.size()))));
            corrupt(shownName, 1, QStringLiteral("this is no review record of Glossmith"));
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
        const bool ignored = line.front() == '!';
        if (ignored)
            line = line.sliced(1);
        quint64 hash = 0;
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
        if (blank <= 0)
            corrupt(shownName, lineNumber,
                    QStringLiteral("an ignored finding names its check and its key"));
        const QString check = QString::fromUtf8(rest.first(blank));
        const QByteArray id = section + '\n' + rest.sliced(blank + 1).toByteArray();
        std::vector<IgnoredFinding> &list = record.ignored[id];
        for (const IgnoredFinding &known : list)
            if (known.check == check)
                corrupt(shownName, lineNumber, QStringLiteral("the finding is listed twice"));
        list.push_back({check, hash});
    }
    if (lineNumber == 0)
        corrupt(shownName, 1, QStringLiteral("the file is empty"));
    return record;
}

ReviewRecord ReadReviewRecord(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    return ParseReviewRecord(file.readAll(), path);
}

QByteArray FormatReviewRecord(const ReviewRecord &record, const PhraseKeyIndex &order)
{
    QByteArray out = FirstLine + '\n';
    out.reserve(qsizetype(order.size()) * 32);
    bool first = true;
    QByteArray section;
    for (const PhraseKey &key : order) {
        const QByteArray id = ReviewKeyId(key);
        const auto confirmed = record.confirmed.constFind(id);
        const auto ignored = record.ignored.constFind(id);
        const bool hasIgnored = ignored != record.ignored.cend() && !ignored->empty();
        if (confirmed == record.confirmed.cend() && !hasIgnored)
            continue;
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
    }
    return out;
}

void WriteReviewRecord(const QString &path, const ReviewRecord &record, const PhraseKeyIndex &order)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileError(
            QStringLiteral("Cannot create folder \"%1\".").arg(QDir::toNativeSeparators(folder)));
    const AtomicWrite written =
        WriteFileAtomically(path, FormatReviewRecord(record, order), QDir::toNativeSeparators(path),
                            WriteRule::OurFile);
    if (!written.ok())
        throw FileError(written.error);
}
