/*
 * Lists a folder's files in an order fixed by ListedBefore, so both functions sort alike.
 * ListFiles goes through QDir and QString names, while ListFilesWithUndecodableNames walks the raw
 * directory entries and keeps just the names that fail to decode as UTF-8.
 */
#include "listfiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// NTFS orders names by their upper-cased UTF-16 units; the exact names break ties so the
// order is total.
bool ListedBefore(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t ua = a.at(i).toUpper().unicode();
        const char16_t ub = b.at(i).toUpper().unicode();
        if (ua != ub)
            return ua < ub;
    }
    // Reached when the names agree, letter case aside, over their common length; the shorter goes
    // first. "DE.lng" and "de.lng" also tie in size, and the exact comparison puts "DE.lng" first,
    // since 'D' is 68 and 'd' is 100.
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

} // namespace

QStringList ListFiles(const QString &pattern)
{
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : pattern.left(slash + 1);
    const QString name = pattern.mid(slash + 1);
    if (name.isEmpty())
        return {};
    // Folders, broken links, pipes and the like are left out: only a regular file can
    // be a language file.
    QStringList names = QDir(folder).entryList({name}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    std::sort(names.begin(), names.end(), ListedBefore);
    return names;
}

QStringList ListFilesWithUndecodableNames(const QString &folder, const QByteArray &suffix)
{
    QStringList shown;
    const QByteArray path = QFile::encodeName(folder);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return shown;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.size() < suffix.size() ||
            name.right(suffix.size()).compare(suffix, Qt::CaseInsensitive) != 0)
            continue;
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString decoded = utf8(name);
        if (!utf8.hasError())
            continue;
        struct stat st;
        // The raw bytes are used here because the decoded text no longer leads to the file. stat
        // follows links, so a link to a regular file counts too.
        if (::stat((path + '/' + name).constData(), &st) == 0 && S_ISREG(st.st_mode))
            shown.append(std::move(decoded));
    }
    ::closedir(dir);
    std::sort(shown.begin(), shown.end(), ListedBefore);
    return shown;
}
