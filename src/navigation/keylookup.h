#pragma once

#include "langfiles/phrasetable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// Finds a phrase row by its key, "section:key" or a bare key, and lists the keys of a row.
// Built once per load over the key index: the lookups are hashed, the completion scans
// lowered texts kept from the build.
class KeyLookup
{
public:
    KeyLookup() = default;
    explicit KeyLookup(const PhraseKeyIndex &keys);

    // The table row of "section:key" or, failing that, of the first key of that name in any
    // section; exact case first, then any case. -1 when there is none.
    int rowOf(const QString &typed) const;

    // Up to `limit` "section:key" texts, in file order, whose whole text or key starts with
    // `typed`, in any case.
    QStringList completions(const QString &typed, int limit) const;

    // Positions in the key index of the keys bound to a table row, in file order.
    const std::vector<int> &keysOfRow(int row) const;
    // "section:key" of the row's first key; empty when it has none.
    QString firstKeyOfRow(int row) const;

    // Tooltip text: the keys sharing the row's phrase, at most `limit` of them named.
    QString keysToolTip(int row, int limit = 12) const;

    int keyCount() const { return int(m_joined.size()); }

private:
    std::vector<QString> m_joined;  // "section:key" by index position
    std::vector<QString> m_lowered; // the same, lowered
    std::vector<int> m_keyStart;    // where the key starts in the joined text
    QHash<QString, int> m_byJoined, m_byJoinedLower, m_byKey, m_byKeyLower; // -> first position
    std::vector<int> m_rowOfKey;
    std::vector<std::vector<int>> m_keysOfRow;
};
