/*
 * Packs phrase keys into fixed-size entries and rebuilds section, key and phrase from them on
 * request. An append turns the section name into a number and the key into an offset, either into
 * the bytes kept from the source file or into a buffer of copied keys. Edits of existing data
 * first pass through writable(), so other copies of the index don't see them.
 */
#include "phrasekeyindex.h"

#include <limits>

PhraseKeyIndex::PhraseKeyIndex() : m_data(std::make_shared<Data>()) {}

PhraseKeyIndex::PhraseKeyIndex(std::initializer_list<PhraseKey> keys) : PhraseKeyIndex()
{
    reserve(keys.size());
    for (const PhraseKey &key : keys)
        push_back(key);
}

PhraseKey PhraseKeyIndex::operator[](size_t position) const
{
    return {section(position), key(position), m_data->entries[position].phrase};
}

const QByteArray &PhraseKeyIndex::section(size_t position) const
{
    return m_data->sections[m_data->entries[position].section];
}

QByteArrayView PhraseKeyIndex::key(size_t position) const
{
    const Entry &entry = m_data->entries[position];
    const QByteArray &bytes = (entry.keySize & OwnKey) ? m_data->own : m_data->file;
    return QByteArrayView(bytes).sliced(entry.keyOffset, entry.keySize & ~OwnKey);
}

PhraseKeyIndex::Data &PhraseKeyIndex::writable()
{
    // Copies share the data; the first append after a copy gives this index its own.
    if (m_data.use_count() > 1)
        m_data = std::make_shared<Data>(*m_data);
    return *m_data;
}

void PhraseKeyIndex::keepBytes(const QByteArray &bytes)
{
    Q_ASSERT(m_data->entries.empty());
    writable().file = bytes;
}

void PhraseKeyIndex::reserve(size_t keys)
{
    writable().entries.reserve(keys);
}

void PhraseKeyIndex::clear()
{
    // Fresh data rather than emptying the old: copies keep their keys, and identity() changes.
    m_data = std::make_shared<Data>();
}

quint32 PhraseKeyIndex::sectionIdOf(Data &data, QByteArrayView section)
{
    // Keys come section by section: most ask for the section of the key before.
    if (!data.sections.empty() && data.sections.back() == section)
        return quint32(data.sections.size() - 1);
    // A section that returns later gets its first number again: A, B, A gives 0, 1, 0.
    const QByteArray name = section.toByteArray();
    const auto known = data.sectionId.constFind(name);
    if (known != data.sectionId.cend())
        return *known;
    const auto id = quint32(data.sections.size());
    data.sections.push_back(name);
    data.sectionId.insert(name, id);
    return id;
}

void PhraseKeyIndex::append(QByteArrayView section, QByteArrayView key, int phrase)
{
    Data &data = writable();
    Entry entry;
    entry.section = sectionIdOf(data, section);
    entry.phrase = phrase;
    const char *begin = data.file.constData();
    // Offsets and sizes within this limit leave the top bit free for OwnKey.
    const auto max = qsizetype(std::numeric_limits<qint32>::max());
    // Addresses are compared, not contents: equal bytes held in another buffer are copied. An
    // empty key takes the other branch, with size 0.
    if (!key.isEmpty() && begin && key.data() >= begin &&
        key.data() + key.size() <= begin + data.file.size() && data.file.size() <= max) {
        entry.keyOffset = quint32(key.data() - begin);
        entry.keySize = quint32(key.size());
    } else {
        Q_ASSERT(data.own.size() + key.size() <= max);
        entry.keyOffset = quint32(data.own.size());
        // A 5-byte key is stored as 0x80000005; key() masks the bit off to get 5.
        entry.keySize = quint32(key.size()) | OwnKey;
        data.own.append(key);
    }
    data.entries.push_back(entry);
}
