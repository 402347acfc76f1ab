/*
 * Turns the key index into hashes and per-row lists once, so that finding a row by its key needs
 * no scan. The vectors are parallel: one position in the key index addresses the joined text, its
 * lowered form, the start of the key and the table row. The hashes store such positions, and
 * m_keysOfRow leads back from a row to its positions.
 */
#include "keylookup.h"

namespace {
// Gives keysOfRow something to return by reference for a row without keys.
const std::vector<int> NoKeys;
}

KeyLookup::KeyLookup(const PhraseKeyIndex &keys)
{
    const size_t n = keys.size();
    m_joined.reserve(n);
    m_lowered.reserve(n);
    m_keyStart.reserve(n);
    m_rowOfKey.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const PhraseKey &key = keys[i];
        const QString section = QString::fromUtf8(key.section);
        const QString name = QString::fromUtf8(key.key);
        QString joined = section + QLatin1Char(':') + name;
        // Phrases count from 0 and table rows from 1: phrase 4 is row 5.
        const int row = key.phrase + 1;
        m_lowered.push_back(joined.toLower());
        // The key starts behind the colon: "Main:Title" has its key at 4 + 1 = 5.
        m_keyStart.push_back(int(section.size()) + 1);
        m_joined.push_back(std::move(joined));
        m_rowOfKey.push_back(row);
        // Grows to the highest row met; rows without keys get empty lists.
        if (size_t(row) >= m_keysOfRow.size())
            m_keysOfRow.resize(size_t(row) + 1);
        m_keysOfRow[size_t(row)].push_back(int(i));
    }
    // First occurrence wins in every hash: fill them back to front.
    for (size_t i = n; i-- > 0;) {
        m_byJoined.insert(m_joined[i], int(i));
        m_byJoinedLower.insert(m_lowered[i], int(i));
        m_byKey.insert(m_joined[i].mid(m_keyStart[i]), int(i));
        m_byKeyLower.insert(m_lowered[i].mid(m_keyStart[i]), int(i));
    }
}

int KeyLookup::rowOf(const QString &typed) const
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return -1;
    const QString lowered = text.toLower();
    // The order is the preference: whole text before bare key, exact case before any case within
    // each. The first hit ends the search.
    for (const auto *hash : {&m_byJoined, &m_byJoinedLower, &m_byKey, &m_byKeyLower}) {
        const bool lower = hash == &m_byJoinedLower || hash == &m_byKeyLower;
        const auto at = hash->constFind(lower ? lowered : text);
        if (at != hash->constEnd())
            return m_rowOfKey[size_t(*at)];
    }
    return -1;
}

QStringList KeyLookup::completions(const QString &typed, int limit) const
{
    QStringList found;
    const QString lowered = typed.trimmed().toLower();
    if (lowered.isEmpty())
        return found;
    // A linear scan in index order that stops at the limit. For "Main:Title", both "ma" and "ti"
    // match.
    for (size_t i = 0; i < m_lowered.size() && found.size() < limit; ++i) {
        const QString &text = m_lowered[i];
        if (text.startsWith(lowered) || QStringView(text).mid(m_keyStart[i]).startsWith(lowered))
            found << m_joined[i];
    }
    return found;
}

const std::vector<int> &KeyLookup::keysOfRow(int row) const
{
    return row >= 0 && size_t(row) < m_keysOfRow.size() ? m_keysOfRow[size_t(row)] : NoKeys;
}

QString KeyLookup::firstKeyOfRow(int row) const
{
    const std::vector<int> &keys = keysOfRow(row);
    return keys.empty() ? QString() : m_joined[size_t(keys.front())];
}

QString KeyLookup::keysToolTip(int row, int limit) const
{
    const std::vector<int> &keys = keysOfRow(row);
    if (keys.empty())
        return {};
    QStringList lines;
    lines << (keys.size() == 1 ? QStringLiteral("1 key")
                               : QStringLiteral("%1 keys").arg(keys.size()));
    for (size_t i = 0; i < keys.size() && int(i) < limit; ++i)
        lines << m_joined[size_t(keys[i])];
    // With 15 keys and a limit of 12 the text has the count, 12 names and "… and 3 more".
    if (int(keys.size()) > limit)
        lines << QStringLiteral("… and %1 more").arg(int(keys.size()) - limit);
    return lines.join(QLatin1Char('\n'));
}
