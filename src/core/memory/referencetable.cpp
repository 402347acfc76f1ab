/*
 * Builds and answers a table of what other language files hold for the keys of one index. Reading
 * first groups key positions by phrase, then packs each file's values into one buffer with a span
 * per key. Both steps use the same key positions, so a row leads to its keys and each key to its
 * text in every file. Files are held by shared pointer, which lets a new table take over unchanged
 * ones from the table before.
 */
#include "referencetable.h"

#include "core/editor/loadlanguagefiles.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/utf8.h"

#include <QFileInfo>

namespace {

std::shared_ptr<const ReferenceTable::FileTexts> readFile(const QString &path,
                                                          const PhraseKeyIndex &keys)
{
    // Time and size are taken before the contents are read. If the file changes in between, the
    // older stamp is kept, so the next reading sees a difference and reads the file again.
    const QFileInfo info(path);
    auto texts = std::make_shared<ReferenceTable::FileTexts>();
    texts->path = path;
    texts->modified = info.lastModified();
    texts->size = info.size();
    const TIniFile32 file(path);
    texts->language = DecodeUtf8(file.ReadString("General", "LangName", {}));
    if (texts->language.isEmpty())
        texts->language = LangNameFromFileName(path);
    texts->spans.reserve(keys.size());
    for (const PhraseKey &key : keys) {
        const QByteArray value = file.ReadString(key.section, key.key.toByteArray(), {});
        // A key the file lacks still gets a span, of length 0, because spans are found by key
        // position. The offset must be taken before the value is appended.
        texts->spans.emplace_back(quint32(texts->bytes.size()), quint32(value.size()));
        texts->bytes += value;
    }
    texts->bytes.squeeze();
    return texts;
}

QString textOf(const ReferenceTable::FileTexts &file, int key)
{
    const auto [offset, length] = file.spans[size_t(key)];
    // The raw data is a view into the packed buffer, not a copy; it is used only for this
    // decoding, while the file's texts are alive.
    return DecodeUtf8(QByteArray::fromRawData(file.bytes.constData() + offset, length));
}

} // namespace

std::shared_ptr<const ReferenceTable>
ReferenceTable::Read(Keys sharedKeys, int phraseCount, const QStringList &files,
                     const std::shared_ptr<const ReferenceTable> &previous,
                     const std::atomic<bool> &cancel)
{
    auto table = std::make_shared<ReferenceTable>();
    table->m_keys = std::move(sharedKeys);
    const PhraseKeyIndex &keys = *table->m_keys;
    // A counting sort by phrase. With 3 phrases and keys of phrases 2, 0, 2, the counts are 0, 1,
    // 0, 2, the row starts 0, 1, 1, 3 and the row keys 1, 0, 2; phrase 1 has an empty range.
    std::vector<int> counts(size_t(phraseCount) + 1, 0);
    for (const PhraseKey &key : keys) {
        if (key.phrase >= 0 && key.phrase < phraseCount)
            ++counts[size_t(key.phrase) + 1];
    }
    table->m_rowStart.assign(size_t(phraseCount) + 1, 0);
    for (int p = 0; p < phraseCount; ++p)
        table->m_rowStart[size_t(p) + 1] = table->m_rowStart[size_t(p)] + counts[size_t(p) + 1];
    table->m_rowKeys.resize(size_t(table->m_rowStart.back()));
    // The next free slot of each phrase. Keys are placed in index order, so the first key of a row
    // is the one with the lowest position.
    std::vector<int> fill(table->m_rowStart.begin(), table->m_rowStart.end() - 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        const int p = keys.phrase(i);
        if (p >= 0 && p < phraseCount)
            table->m_rowKeys[size_t(fill[size_t(p)]++)] = int(i);
    }

    for (const QString &path : files) {
        if (cancel.load())
            break;
        const QFileInfo info(path);
        std::shared_ptr<const FileTexts> reused;
        // Spans mean something only for the index they were made with, so the very same index
        // object is required, not an equal one.
        if (previous && previous->m_keys == table->m_keys) {
            for (const auto &old : previous->m_files) {
                if (old->path == path && old->modified == info.lastModified() &&
                    old->size == info.size())
                    reused = old;
            }
        }
        try {
            table->m_files.push_back(reused ? reused : readFile(path, keys));
        } catch (const FileError &) {
            // A file that cannot be read gives no reference; the others still do.
        }
    }
    return table;
}

QString ReferenceTable::keyName(int key) const
{
    return QString::fromUtf8((*m_keys)[size_t(key)].text());
}

std::vector<ReferenceText> ReferenceTable::forRow(int row) const
{
    std::vector<ReferenceText> result;
    // Rows count from 1 and phrases from 0; a row outside the table gives an empty result.
    const int phrase = row - 1;
    if (phrase < 0 || phrase + 1 >= int(m_rowStart.size()))
        return result;
    const int begin = m_rowStart[size_t(phrase)];
    const int end = m_rowStart[size_t(phrase) + 1];
    if (begin == end)
        return result;
    for (const auto &file : m_files) {
        const QString first = textOf(*file, m_rowKeys[size_t(begin)]);
        if (!first.isEmpty())
            result.push_back({file->language, keyName(m_rowKeys[size_t(begin)]), first});
        // Other keys are compared with the first key's text only: "Open", "Open", "Launch" gives
        // "Open" and "Launch". When the first text is empty, every non-empty one is listed.
        for (int k = begin + 1; k < end; ++k) {
            const int key = m_rowKeys[size_t(k)];
            const QString text = textOf(*file, key);
            if (!text.isEmpty() && text != first)
                result.push_back({file->language, keyName(key), text});
        }
    }
    return result;
}

void ReferenceTable::forEachText(const std::function<bool(int row, const QString &language, int key,
                                                          const QString &text)> &visit) const
{
    for (const auto &file : m_files) {
        for (size_t phrase = 0; phrase + 1 < m_rowStart.size(); ++phrase) {
            for (int k = m_rowStart[phrase]; k < m_rowStart[phrase + 1]; ++k) {
                const int key = m_rowKeys[size_t(k)];
                const QString text = textOf(*file, key);
                // A visitor's false ends the whole walk, the remaining files included.
                if (!text.isEmpty() && !visit(int(phrase) + 1, file->language, key, text))
                    return;
            }
        }
    }
}
