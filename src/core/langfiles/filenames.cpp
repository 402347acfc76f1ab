/*
 * Takes paths apart and joins them as plain text, without asking the disk.
 */
#include "filenames.h"

QString FileNamePart(const QString &path)
{
    // Without a "/" the index is -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString LangNameFromFileName(const QString &path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString JoinPath(const QString &folder, const QString &name)
{
    QString result = folder;
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result + (name.startsWith(QLatin1Char('/')) ? name.mid(1) : name);
}
