#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// Readable test output for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A temporary folder for file tests.
class TestFolder
{
public:
    TestFolder();
    QString path(const QString &name) const;
    // Writes bytes to a file in the folder and returns its path.
    QString write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    const QString &root() const { return m_root; }

private:
    QTemporaryDir m_dir;
    QString m_root;
};

// Reads a whole file; an empty result for a missing file.
QByteArray ReadFileBytes(const QString &path);
// Joins lines with CR LF after each, as the store writes them.
QByteArray CrLfLines(std::initializer_list<const char *> lines);
