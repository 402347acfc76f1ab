#pragma once

#include <QByteArrayView>
#include <QHashFunctions>

#include <vector>

// The key index of one INI block: line numbers in an open-addressed table, 4 bytes a slot.
// The keys themselves are not kept: the table reads them back from the lines through the
// `nameOf(line)` the caller passes, so a key costs no copy and no pointer.
class IniKeyTable
{
public:
    // Empties the table, with room for `count` keys without growing.
    void reset(qsizetype count)
    {
        size_t size = 16;
        while (!roomFor(size_t(count), size))
            size *= 2;
        m_slots.assign(size, 0);
        m_count = 0;
    }

    // The line of `name`, or -1.
    template <class NameOf> int find(QByteArrayView name, const NameOf &nameOf) const
    {
        if (m_slots.empty())
            return -1;
        return int(m_slots[slotOf(name, nameOf)]) - 1;
    }

    // Files `line` under `name` unless an earlier line has that name already.
    template <class NameOf> void insertFirst(QByteArrayView name, int line, const NameOf &nameOf)
    {
        if (!roomFor(m_count + 1, m_slots.size()))
            grow(nameOf);
        quint32 &slot = m_slots[slotOf(name, nameOf)];
        if (slot == 0) {
            slot = quint32(line) + 1;
            ++m_count;
        }
    }

private:
    // At most three quarters full, so a probe for a missing key ends soon.
    static bool roomFor(size_t count, size_t size) { return count * 4 <= size * 3; }

    // The slot holding `name`, or the empty one where it would go.
    template <class NameOf> size_t slotOf(QByteArrayView name, const NameOf &nameOf) const
    {
        const size_t mask = m_slots.size() - 1;
        // Seeded per process, so a file cannot be made of colliding keys.
        size_t i = qHash(name, seed()) & mask;
        while (m_slots[i] != 0 && nameOf(int(m_slots[i]) - 1) != name)
            i = (i + 1) & mask;
        return i;
    }

    template <class NameOf> void grow(const NameOf &nameOf)
    {
        std::vector<quint32> old(m_slots.empty() ? 16 : m_slots.size() * 2, 0);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const quint32 line : old) {
            if (line == 0)
                continue;
            size_t i = qHash(nameOf(int(line) - 1), seed()) & mask;
            while (m_slots[i] != 0)
                i = (i + 1) & mask;
            m_slots[i] = line;
        }
    }

    static size_t seed()
    {
        static const size_t value = QHashSeed::globalSeed();
        return value;
    }

    std::vector<quint32> m_slots; // line + 1, or 0 where empty; a power of two in size
    size_t m_count = 0;
};
