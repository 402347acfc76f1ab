#pragma once

#include <QString>
#include <QStringList>

// The translator's own words for one language: a plain UTF-8 text file, one word a line,
// kept in the user's data folder. Words are only ever added; a missing file is an empty
// list. Lines end in LF, CR LF or CR; a leading byte-order mark is no part of the first word.
// A line that is not valid UTF-8 is no word: it is left out of the list, never read as
// another word, and stays in the file as it was when a word is added.
class PersonalWordList
{
public:
    explicit PersonalWordList(QString path) : m_path(std::move(path)) {}

    // The folder the lists live in: "spelling" in the program's data folder.
    static QString defaultFolder();
    // The list of a locale ("fr_FR") in a folder.
    static QString pathFor(const QString &folder, const QString &locale);

    const QString &path() const { return m_path; }

    // The words of the file, blank lines and surrounding spaces left out. Throws FileError
    // naming the file when it exists but cannot be read.
    QStringList read() const;
    // Adds a word to the end of the file, creating folder and file as needed; the file is
    // replaced atomically, so a failed write loses none of the words already there. Throws
    // FileError naming the file, also for a word that cannot be one line of the file (a line
    // break or a lone surrogate in it), which is not written.
    void add(const QString &word) const;

private:
    QString m_path;
};
