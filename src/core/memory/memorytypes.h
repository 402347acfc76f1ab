#pragma once

#include <QString>

#include <exception>
#include <vector>

// One translated text as the memory keeps it: stored (escaped) texts, as in the language
// files, with the language identifiers of both sides and where it came from.
struct MemoryPair
{
    QString source;
    QString target;
    QString key; // "section:key" of the first key with this text
};

// Pairs of one file, all of one language pair.
struct MemoryBatch
{
    int sourceLang = 0;
    int targetLang = 0;
    QString file; // full path of the target file
    std::vector<MemoryPair> pairs;
    // Keys left out because a text of theirs is not UTF-8 as the host writes it (a 4-byte
    // sequence, a broken one), which the editor does not load either.
    int malformed = 0;
};

// A fuzzy or exact match of the memory, best first in a result.
struct MemoryMatch
{
    QString source;
    QString target;
    int similarity = 0; // percent, 100 only for the same source text
    QString file;
    QString key;
    qint64 time = 0; // seconds since the epoch, when the entry was first recorded
};

// A source text recorded with a given translation, and when its entry was first recorded.
struct MemorySource
{
    QString source; // stored (escaped) text
    qint64 time = 0;

    bool operator==(const MemorySource &) const = default;
};

// The memory cannot be used. The message names the database file.
class MemoryError : public std::exception
{
public:
    explicit MemoryError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// One place where a searched word or phrase occurs: a pair of the memory or a key of a
// reference language. Texts are decoded, as the panes show them.
struct ConcordanceHit
{
    QString source;
    QString target;
    QString language; // the target's: a language identifier as text, or a reference file's name
    QString origin;   // the file and key it came from
    bool inSource = false; // the words were found in the source text (else in the target)
};
