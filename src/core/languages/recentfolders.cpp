/*
 * Keeps a short list of folders in the settings file. remember reads the stored list, lets
 * withFirst put the new folder in front, and writes the result back. Paths go through WithSlash
 * before they are compared, so different spellings of one path count as one folder.
 */
#include "recentfolders.h"

#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QByteArray Section = QByteArrayLiteral("Folders");

QByteArray KeyOf(int i)
{
    return "Recent" + QByteArray::number(i + 1);
}

QString WithSlash(const QString &folder)
{
    // cleanPath drops a trailing slash except for the root, hence the test before adding one:
    // "/a//b/" becomes "/a/b" and then "/a/b/", while "/" stays "/".
    QString path = QDir::cleanPath(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

QStringList RecentFolders::read(const QString &settingsFile)
{
    QStringList folders;
    try {
        const TIniFile32 ini(settingsFile);
        for (int i = 0; i < MaxFolders; ++i) {
            const QString folder = QString::fromUtf8(ini.ReadString(Section, KeyOf(i), {}));
            if (!folder.isEmpty() && QFileInfo(folder).isDir() &&
                !folders.contains(WithSlash(folder)))
                folders << WithSlash(folder);
        }
    } catch (const FileError &) {
        // Only a convenience: the menu is empty, the settings' own readers say what is wrong.
    }
    return folders;
}

void RecentFolders::remember(const QString &settingsFile, const QString &folder)
{
    QStringList folders = withFirst(read(settingsFile), folder);
    TIniFile32 ini(settingsFile, WriteRule::OurFile);
    TIniFile32::WriteBatch batch(ini);
    // Goes through all the keys, not just the filled ones: with three folders Recent4 to Recent8
    // are deleted, or older entries would come back at the next read.
    for (int i = 0; i < MaxFolders; ++i) {
        if (i < folders.size())
            ini.WriteString(Section, KeyOf(i), folders[i].toUtf8());
        else
            ini.DeleteKey(Section, KeyOf(i));
    }
    batch.commit();
}

QStringList RecentFolders::withFirst(const QStringList &folders, const QString &folder)
{
    QStringList result{WithSlash(folder)};
    for (const QString &other : folders) {
        const QString path = WithSlash(other);
        if (!result.contains(path))
            result << path;
    }
    while (result.size() > MaxFolders)
        result.removeLast();
    return result;
}
