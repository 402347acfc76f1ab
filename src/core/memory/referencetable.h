#pragma once

#include "core/langfiles/phrasetable.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The text of a key in another language file.
struct ReferenceText
{
    QString language; // the file's LangName, else its file name without extension
    QString key;      // "section:key"
    QString text;     // stored (escaped) text
};

// The texts of every key of a key index in a set of language files: read once, then asked
// per row without touching a file. Values are kept as their UTF-8 bytes, packed per file, so
// 30 files of 200,000 keys stay small. Immutable once built; shared between threads.
class ReferenceTable
{
public:
    struct FileTexts
    {
        QString path;
        QString language;
        QDateTime modified;
        qint64 size = -1;
        QByteArray bytes;                               // the values, one after another
        std::vector<std::pair<quint32, quint32>> spans; // per key: offset and length
    };

    // The key index the table answers for, shared with the reader that made it: a copy of
    // 200,000 keys costs 11 MB.
    using Keys = std::shared_ptr<const PhraseKeyIndex>;

    // Reads the files (skipping one that cannot be read); a file already in `previous`
    // (read for the same `keys`) with the same time and size is taken over unread. Stops
    // early, with what it has, when `cancel` is set.
    static std::shared_ptr<const ReferenceTable>
    Read(Keys keys, int phraseCount, const QStringList &files,
         const std::shared_ptr<const ReferenceTable> &previous, const std::atomic<bool> &cancel);

    // For the row: each file's text of the row's first key, then the texts of its other keys
    // where they differ from that one. Files without any text for the row are left out.
    std::vector<ReferenceText> forRow(int row) const;

    size_t fileCount() const { return m_files.size(); }
    // Each file's stored text of each key with one: (row, language, key position, text).
    // Stops when `visit` returns false.
    void forEachText(const std::function<bool(int row, const QString &language, int key,
                                              const QString &text)> &visit) const;
    // "section:key" of a key position of the index, made when asked.
    QString keyName(int key) const;

private:
    std::vector<std::shared_ptr<const FileTexts>> m_files;
    Keys m_keys;
    std::vector<int> m_rowStart; // keys of phrase p: m_rowKeys[m_rowStart[p] .. m_rowStart[p+1])
    std::vector<int> m_rowKeys;
};
