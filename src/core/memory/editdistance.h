#pragma once

#include <QStringView>

// Levenshtein distance over UTF-16 units, computed only inside a band of `limit` cells on
// each side of the diagonal. Returns the distance when it is at most `limit`, else limit + 1;
// texts whose lengths differ by more than `limit` are rejected without any work.
int BandedEditDistance(QStringView a, QStringView b, int limit);

// Similarity in whole percent: 100 only for equal texts, else
// 100 * (1 - distance / longer length), rounded down, never 100. Returns 0 as soon as the
// result would fall below `minimum`, so a failing candidate costs only its band.
int Similarity(QStringView a, QStringView b, int minimum);

// The similarity used for ranking: the better of the plain one and the one of the two texts
// with their words sorted (so a change of word order still scores), the latter at a small
// discount because the order did change.
int MatchSimilarity(QStringView a, QStringView b, int minimum);
