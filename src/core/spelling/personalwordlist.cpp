/*
 * Reads a word list file and appends to it, holding no state but the path, so each call sees the
 * file as it is on disk. Reading decodes and filters line by line, while adding carries the old
 * bytes over undecoded and writes the whole file anew. SpellChecker reads the list once when built
 * and adds to it later.
 */
#include "personalwordlist.h"

#include "core/langfiles/atomicfile.h"
#include "core/langfiles/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

QString PersonalWordList::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("spelling"));
}

QString PersonalWordList::pathFor(const QString &folder, const QString &locale)
{
    return QDir(folder).filePath(locale + QStringLiteral(".txt"));
}

QStringList PersonalWordList::read() const
{
    QStringList words;
    if (!QFileInfo::exists(m_path))
        return words;
    QFile file(m_path);
    // A folder of that name exists too, but is refused here.
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot read the word list %1.").arg(m_path));
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    qsizetype from = 0;
    // CR and LF each end a line: "a\r\nb" yields "a", an empty line that is dropped, then "b".
    while (from <= bytes.size()) {
        qsizetype end = from;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        // Each line on its own, so a bad byte spoils only its line and never turns into U+FFFD;
        // a line's leading U+FEFF is part of its word (the file's mark is gone already).
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        const QString line = utf8(QByteArrayView(bytes).sliced(from, end - from));
        const QString word = line.trimmed();
        // The decoder has run by now, since storing its result in a QString converts the bytes;
        // hasError means nothing earlier.
        if (!utf8.hasError() && !word.isEmpty())
            words.append(word);
        from = end + 1;
    }
    return words;
}

void PersonalWordList::add(const QString &word) const
{
    const QString entry = word.trimmed();
    if (entry.isEmpty())
        return;
    // Tested after trimming, so "word\n" is stored as "word" while "two\nwords" throws.
    if (entry.contains(QLatin1Char('\n')) || entry.contains(QLatin1Char('\r')) ||
        !entry.isValidUtf16())
        throw FileError(QStringLiteral("Cannot add \"%1\" to the word list %2: a word is one "
                                       "line of text.")
                            .arg(entry, m_path));
    QByteArray content;
    if (QFileInfo::exists(m_path)) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Cannot read the word list %1.").arg(m_path));
        content = file.readAll();
        // Without this, adding "bar" after an unended last line "foo" would make "foobar".
        if (!content.isEmpty() && !content.endsWith('\n'))
            content.append('\n');
    }
    // A new file's first bytes would read as a byte-order mark and be dropped.
    if (content.isEmpty() && entry.startsWith(QChar(0xFEFF)))
        content = "\xEF\xBB\xBF";
    // Duplicates are not looked for: adding a word twice gives two lines.
    content.append(entry.toUtf8()).append('\n');

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const AtomicWrite written = WriteFileAtomically(m_path, content, m_path, WriteRule::OurFile);
    if (!written.ok())
        throw FileError(
            QStringLiteral("Cannot write the word list %1: %2").arg(m_path, written.reason));
}
