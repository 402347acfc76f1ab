#pragma once

#include <QString>
#include <QStringList>

// The folders whose language files were opened last, newest first, kept in the settings
// file's "Folders" section ("Recent1" …). Each ends in "/".
class RecentFolders
{
public:
    static constexpr int MaxFolders = 8;

    // The remembered folders that still exist. A settings file that cannot be read gives none.
    static QStringList read(const QString &settingsFile);

    // Puts `folder` first (once) and keeps at most MaxFolders. Throws FileError when the
    // settings file cannot be written.
    static void remember(const QString &settingsFile, const QString &folder);

    // `folder` first, the others after it in their order, without it and without repeats.
    static QStringList withFirst(const QStringList &folders, const QString &folder);
};
