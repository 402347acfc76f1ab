#pragma once

#include <QStringView>

#include <atomic>
#include <cstdint>
#include <limits>

// The work one lookup may spend on edit distances, in matrix cells, and a flag that stops it
// at once (the editor quits, or a newer lookup makes this one stale). A distance cut short
// counts as "too far".
struct DistanceBudget
{
    std::int64_t cells = std::numeric_limits<std::int64_t>::max();
    const std::atomic<bool> *cancel = nullptr;

    bool spent() const { return cells <= 0 || (cancel && cancel->load(std::memory_order_relaxed)); }
};

// Levenshtein distance over UTF-16 units, computed only inside a band of `limit` cells on
// each side of the diagonal. Returns the distance when it is at most `limit`, else limit + 1;
// texts whose lengths differ by more than `limit` are rejected without any work.
int BandedEditDistance(QStringView a, QStringView b, int limit, DistanceBudget *budget = nullptr);

// The same result, but the band starts narrow and doubles only while the distance lies
// beyond it, and texts whose units differ too much in number are rejected in one pass: the
// work grows with the length times the distance found, not with the square of the length.
int BoundedEditDistance(QStringView a, QStringView b, int limit, DistanceBudget *budget = nullptr);

// Similarity in whole percent: 100 only for equal texts, else
// 100 * (1 - distance / longer length), rounded down, never 100. Returns 0 as soon as the
// result would fall below `minimum`, so a failing candidate costs only its band.
int Similarity(QStringView a, QStringView b, int minimum, DistanceBudget *budget = nullptr);

// The similarity used for ranking: the better of the plain one and the one of the two texts
// with their words sorted (so a change of word order still scores), the latter at a small
// discount because the order did change.
int MatchSimilarity(QStringView a, QStringView b, int minimum, DistanceBudget *budget = nullptr);
