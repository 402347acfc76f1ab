#pragma once

#include "core/langfiles/phrasetable.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

// Finds a phrase row by its key, "section:key" or a bare key, and lists the keys of a row.
// Built once per load over the key index, which it reads in place and which must outlive it:
// the lookups go through hashes of the lowered texts, so the build allocates no text per key.
// Keys compare in any case (ASCII), as the language files' keys do.
class KeyLookup
{
public:
    KeyLookup() = default;
    explicit KeyLookup(const PhraseKeyIndex &keys);

    // The table row of "section:key" or, failing that, of the first key of that name in any
    // section. -1 when there is none.
    int rowOf(const QString &typed) const;

    // Up to `limit` "section:key" texts, in file order, whose whole text or key starts with
    // `typed`, in any case.
    QStringList completions(const QString &typed, int limit) const;

    // Positions in the key index of the keys bound to a table row, in file order.
    std::span<const int> keysOfRow(int row) const;
    // "section:key" of the row's first key; empty when it has none.
    QString firstKeyOfRow(int row) const;

    // Tooltip text: the keys sharing the row's phrase, at most `limit` of them named.
    QString keysToolTip(int row, int limit = 12) const;

private:
    QString joined(int position) const;
    // (hash of the lowered text, position), sorted: one block of memory, no node per key.
    using HashIndex = std::vector<std::pair<size_t, int>>;
    int find(const HashIndex &index, const QByteArray &lowered, bool whole) const;

    const PhraseKeyIndex *m_keys = nullptr;
    HashIndex m_byJoined, m_byKey;
    std::vector<int> m_rowStart; // keys of row r: m_rowKeys[start[r], start[r+1])
    std::vector<int> m_rowKeys;
};
