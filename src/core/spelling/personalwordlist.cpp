#include "personalwordlist.h"

#include "core/langfiles/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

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
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot read the word list %1.").arg(m_path));
    const QString text = QString::fromUtf8(file.readAll());
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView word = line.trimmed();
        if (!word.isEmpty())
            words.append(word.toString());
    }
    return words;
}

void PersonalWordList::add(const QString &word) const
{
    const QString entry = word.trimmed();
    if (entry.isEmpty())
        return;
    QByteArray content;
    if (QFileInfo::exists(m_path)) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Cannot read the word list %1.").arg(m_path));
        content = file.readAll();
        if (!content.isEmpty() && !content.endsWith('\n'))
            content.append('\n');
    }
    content.append(entry.toUtf8()).append('\n');

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw FileError(
            QStringLiteral("Cannot write the word list %1: %2").arg(m_path, file.errorString()));
}
