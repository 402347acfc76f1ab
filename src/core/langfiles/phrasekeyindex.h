#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

// One source key that yields a phrase: section and key, bound to a phrase number (row - 1).
// Section and key are kept apart, so a ":" in either never misplaces a write.
//
// The section is the index's own name, shared; the key is a view into the index, valid while
// that index (or a copy of it) lives: whoever keeps a key longer keeps a copy (toByteArray).
struct PhraseKey
{
    QByteArray section;
    QByteArrayView key;
    int phrase = 0;
    QByteArray text() const { return QByteArray(section).append(':').append(key); }
};

// The keys of a pair in source file order. A load of 200,000 keys would otherwise hold 200,000
// byte arrays of its own: keys are offsets into the source file's bytes, which the index keeps
// (keepBytes), and each section name is held once. 16 bytes a key.
//
// The index is built once by the load and read-only after that, so copies share everything
// and cost nothing; a worker may keep one.
class PhraseKeyIndex
{
public:
    PhraseKeyIndex();
    PhraseKeyIndex(std::initializer_list<PhraseKey> keys);

    size_t size() const { return m_data->entries.size(); }
    bool empty() const { return m_data->entries.empty(); }
    PhraseKey operator[](size_t position) const;
    PhraseKey at(size_t position) const { return (*this)[position]; }
    const QByteArray &section(size_t position) const;
    QByteArrayView key(size_t position) const;
    // The phrase alone, for loops that need nothing else of the key.
    int phrase(size_t position) const { return m_data->entries[position].phrase; }
    // The same for this index and its copies; tells whether a pair was loaded since.
    const void *identity() const { return m_data.get(); }

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = PhraseKey;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = PhraseKey;

        const_iterator() = default;
        const_iterator(const PhraseKeyIndex *index, size_t position)
            : m_index(index), m_position(position)
        {
        }
        PhraseKey operator*() const { return (*m_index)[m_position]; }
        const_iterator &operator++()
        {
            ++m_position;
            return *this;
        }
        bool operator==(const const_iterator &other) const
        {
            return m_position == other.m_position;
        }

    private:
        const PhraseKeyIndex *m_index = nullptr;
        size_t m_position = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Keys inside `bytes` (shared, not copied) are kept as offsets into them; others are copied.
    // Before the first append: keys already held point into the bytes kept then.
    void keepBytes(const QByteArray &bytes);
    void reserve(size_t keys);
    void append(QByteArrayView section, QByteArrayView key, int phrase);
    void push_back(const PhraseKey &key) { append(key.section, key.key, key.phrase); }
    void clear();

private:
    struct Entry
    {
        quint32 section = 0;
        quint32 keyOffset = 0;
        quint32 keySize = 0; // the top bit set: the key is in `own`, not in `file`
        qint32 phrase = 0;
    };
    struct Data
    {
        QByteArray file;
        QByteArray own;
        std::vector<QByteArray> sections;
        QHash<QByteArray, quint32> sectionId;
        std::vector<Entry> entries;
    };
    static constexpr quint32 OwnKey = 0x80000000u;

    Data &writable();
    quint32 sectionIdOf(Data &data, QByteArrayView section);

    std::shared_ptr<Data> m_data;
};
