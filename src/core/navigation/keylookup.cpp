/*
 * Resolves typed key names to table rows and rows back to their keys. The constructor hashes the
 * lowered key texts into two sorted vectors and groups key positions by row; rowOf searches the
 * hashes through find, completions scans the key index itself, and the row functions slice the
 * grouped positions. Positions count keys in the index, while a table row is the key's phrase
 * number plus one, and mixing the two gives wrong answers. A default-constructed object finds
 * nothing.
 */
#include "keylookup.h"

#include <algorithm>

namespace {
void LowerAscii(QByteArray &text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
}

// The size test comes first so that the comparison cannot run past the end of the text. Case is
// folded on both sides, so neither argument has to be lowered beforehand.
bool StartsWithLowered(QByteArrayView text, qsizetype from, QByteArrayView prefix)
{
    if (text.size() - from < prefix.size())
        return false;
    return qstrnicmp(text.data() + from, prefix.data(), prefix.size()) == 0;
}
} // namespace

KeyLookup::KeyLookup(const PhraseKeyIndex &keys) : m_keys(&keys)
{
    const int n = int(keys.size());
    m_byJoined.reserve(size_t(n));
    m_byKey.reserve(size_t(n));
    QByteArray buffer;
    int rows = 0;
    for (int i = 0; i < n; ++i) {
        const PhraseKey &key = keys[size_t(i)];
        buffer.resize(0); // keeps its capacity
        buffer.append(key.section);
        buffer.append(':');
        buffer.append(key.key);
        LowerAscii(buffer);
        m_byJoined.emplace_back(qHash(buffer), i);
        // Skips the section and the colon to hash the bare key from the same buffer. This hash of
        // a view has to equal the one find takes of a QByteArray with the same bytes.
        m_byKey.emplace_back(qHash(QByteArrayView(buffer).sliced(key.section.size() + 1)), i);
        rows = std::max(rows, key.phrase + 2);
    }
    // Pairs with equal hashes are ordered by position, which find relies on to return the earliest
    // key.
    std::sort(m_byJoined.begin(), m_byJoined.end());
    std::sort(m_byKey.begin(), m_byKey.end());
    // Rows to keys, counted first so each row's keys lie side by side in file order.
    m_rowStart.assign(size_t(rows) + 1, 0);
    // The count for row r goes into slot r + 1, so the running sum turns slot r into that row's
    // start. Phrases 0, 0, 1 give rows 0 to 2 the counts 0, 2, 1 and the starts 0, 0, 2, 3.
    for (const PhraseKey &key : keys)
        ++m_rowStart[size_t(key.phrase) + 2];
    for (size_t r = 1; r < m_rowStart.size(); ++r)
        m_rowStart[r] += m_rowStart[r - 1];
    m_rowKeys.resize(keys.size());
    // A working copy of the starts: each entry moves on as a position is placed, while m_rowStart
    // stays intact for keysOfRow.
    std::vector<int> filled(m_rowStart.begin(), m_rowStart.end() - 1);
    for (int i = 0; i < n; ++i)
        m_rowKeys[size_t(filled[size_t(keys.phrase(size_t(i))) + 1]++)] = i;
}

QString KeyLookup::joined(int position) const
{
    return QString::fromUtf8((*m_keys)[size_t(position)].text());
}

int KeyLookup::find(const HashIndex &index, const QByteArray &lowered, bool whole) const
{
    const size_t hash = qHash(lowered);
    // Position -1 sorts before every real position, so the search lands on the first entry with
    // this hash.
    auto at = std::lower_bound(index.begin(), index.end(), std::pair<size_t, int>(hash, -1));
    // Positions of one hash come in file order: the first equal text is the one.
    for (; at != index.end() && at->first == hash; ++at) {
        const PhraseKey &key = (*m_keys)[size_t(at->second)];
        // An equal hash only makes a candidate. With the sizes equal, the prefix test amounts to a
        // full comparison, so a collision is passed over.
        const bool same =
            whole ? key.section.size() + 1 + key.key.size() == lowered.size() &&
                        StartsWithLowered(key.text(), 0, lowered)
                  : key.key.size() == lowered.size() && StartsWithLowered(key.key, 0, lowered);
        if (same)
            return at->second;
    }
    return -1;
}

int KeyLookup::rowOf(const QString &typed) const
{
    QByteArray lowered = typed.trimmed().toUtf8();
    if (!m_keys || lowered.isEmpty())
        return -1;
    LowerAscii(lowered);
    // The bare key is only a fallback, so a full "section:key" match wins over it.
    int position = find(m_byJoined, lowered, true);
    if (position < 0)
        position = find(m_byKey, lowered, false);
    return position < 0 ? -1 : m_keys->phrase(size_t(position)) + 1;
}

QStringList KeyLookup::completions(const QString &typed, int limit) const
{
    QStringList found;
    const QByteArray prefix = typed.trimmed().toUtf8();
    if (!m_keys || prefix.isEmpty())
        return found;
    QByteArray buffer;
    for (size_t i = 0; i < m_keys->size() && found.size() < limit; ++i) {
        const PhraseKey &key = (*m_keys)[i];
        if (StartsWithLowered(key.key, 0, prefix)) {
            found << joined(int(i));
            continue;
        }
        // The whole text only when the prefix reaches into it past the section.
        if (!StartsWithLowered(key.section, 0, prefix.left(key.section.size())))
            continue;
        // For section "Menu", both "me" and "menu:op" get this far; the joined text decides about
        // the colon and what follows.
        buffer.resize(0); // keeps its capacity
        buffer.append(key.section);
        buffer.append(':');
        buffer.append(key.key);
        if (StartsWithLowered(buffer, 0, prefix))
            found << joined(int(i));
    }
    return found;
}

std::span<const int> KeyLookup::keysOfRow(int row) const
{
    // The last element of m_rowStart is an end mark, not a row, hence the + 1. The returned span
    // points into m_rowKeys and is valid only as long as that vector.
    if (row < 0 || size_t(row) + 1 >= m_rowStart.size())
        return {};
    const int start = m_rowStart[size_t(row)];
    return {m_rowKeys.data() + start, size_t(m_rowStart[size_t(row) + 1] - start)};
}

QString KeyLookup::firstKeyOfRow(int row) const
{
    const std::span<const int> keys = keysOfRow(row);
    return keys.empty() ? QString() : joined(keys.front());
}

QString KeyLookup::keysToolTip(int row, int limit) const
{
    const std::span<const int> keys = keysOfRow(row);
    if (keys.empty())
        return {};
    QStringList lines;
    lines << (keys.size() == 1 ? QStringLiteral("1 key")
                               : QStringLiteral("%1 keys").arg(keys.size()));
    // With 15 keys and a limit of 12, the text has "15 keys", twelve names and "… and 3 more".
    for (size_t i = 0; i < keys.size() && int(i) < limit; ++i)
        lines << joined(keys[i]);
    if (int(keys.size()) > limit)
        lines << QStringLiteral("… and %1 more").arg(int(keys.size()) - limit);
    return lines.join(QLatin1Char('\n'));
}
