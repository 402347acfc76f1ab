/*
 * Gives tests a scratch folder and byte-exact file access, with no newline translation in either
 * direction. The folder is deleted along with its TestFolder.
 */
#include "testfiles.h"

#include <QFile>

#include <gtest/gtest.h>

TestFolder::TestFolder()
{
    EXPECT_TRUE(m_dir.isValid());
    // Ends in a slash, so path() can simply append a name.
    m_root = m_dir.path() + QLatin1Char('/');
}

QString TestFolder::path(const QString &name) const
{
    return m_root + name;
}

QString TestFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString p = path(name);
    QFile file(p);
    // An existing file is replaced, which lets a test override a fixture's files.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << p.toStdString();
    file.write(bytes);
    return p;
}

QByteArray TestFolder::read(const QString &name) const
{
    return ReadFileBytes(path(name));
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray CrLfLines(std::initializer_list<const char *> lines)
{
    QByteArray out;
    // The last line gets an ending too: {"a", "b"} gives "a\r\nb\r\n".
    for (const char *line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}
