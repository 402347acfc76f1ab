#include "editdistance.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {
constexpr int WordOrderDiscount = 5;
constexpr int FirstBand = 8;
// Rows between two looks at the cancel flag.
constexpr int RowsPerCheck = 64;

// A lower bound of the edit distance: each edit changes the count of at most two units, so
// half the summed differences of the counts (units folded into 256 classes, which only
// lowers the bound) cannot exceed it.
int CountBound(QStringView a, QStringView b)
{
    std::array<int, 256> counts{};
    for (const QChar c : a)
        ++counts[c.unicode() & 0xFF];
    for (const QChar c : b)
        --counts[c.unicode() & 0xFF];
    int surplus = 0, deficit = 0;
    for (const int count : counts)
        (count > 0 ? surplus : deficit) += std::abs(count);
    return std::max(surplus, deficit);
}

// The length of sortedWords(text), without making it.
int sortedLength(QStringView text)
{
    int units = 0, words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool blank = c == u' ';
        units += int(!blank);
        words += int(!blank && !inWord);
        inWord = !blank;
    }
    return units + std::max(words - 1, 0);
}

QString sortedWords(QStringView text)
{
    QStringList words;
    for (QStringView word : text.tokenize(u' ', Qt::SkipEmptyParts))
        words << word.toString();
    words.sort();
    return words.join(u' ');
}
} // namespace

int BandedEditDistance(QStringView a, QStringView b, int limit, DistanceBudget *budget)
{
    if (a.size() < b.size())
        std::swap(a, b); // a is the longer one
    const int n = int(a.size());
    const int m = int(b.size());
    if (limit < 0)
        return 0;
    if (n - m > limit)
        return limit + 1;
    if (m == 0)
        return n;

    // One row of the matrix over b, holding only the band |i - j| <= limit; cells outside
    // the band count as "too far".
    const int tooFar = limit + 1;
    std::vector<int> row(size_t(m) + 1, tooFar);
    for (int j = 0; j <= std::min(m, limit); ++j)
        row[size_t(j)] = j;
    for (int i = 1; i <= n; ++i) {
        const int from = std::max(1, i - limit);
        const int to = std::min(m, i + limit);
        int diagonal = row[size_t(from - 1)];
        row[size_t(from - 1)] = from - 1 == 0 && i <= limit ? i : tooFar;
        int best = row[size_t(from - 1)];
        const QChar ca = a[i - 1];
        for (int j = from; j <= to; ++j) {
            const int above = row[size_t(j)];
            int cell = diagonal + (ca == b[j - 1] ? 0 : 1);
            cell = std::min(cell, above + 1);
            cell = std::min(cell, row[size_t(j - 1)] + 1);
            cell = std::min(cell, tooFar);
            diagonal = above;
            row[size_t(j)] = cell;
            best = std::min(best, cell);
        }
        if (to < m)
            row[size_t(to + 1)] = tooFar;
        if (best > limit)
            return tooFar;
        if (budget) {
            budget->cells -= to - from + 1;
            if ((i % RowsPerCheck == 0 || budget->cells <= 0) && budget->spent())
                return tooFar;
        }
    }
    return std::min(row[size_t(m)], tooFar);
}

int BoundedEditDistance(QStringView a, QStringView b, int limit, DistanceBudget *budget)
{
    if (limit < 0)
        return 0;
    if (std::abs(a.size() - b.size()) > limit || CountBound(a, b) > limit)
        return limit + 1;
    for (int band = std::min(limit, FirstBand);; band = std::min(limit, band * 2)) {
        const int distance = BandedEditDistance(a, b, band, budget);
        if (distance <= band)
            return distance;
        if (band == limit || (budget && budget->spent()))
            return limit + 1;
    }
}

int Similarity(QStringView a, QStringView b, int minimum, DistanceBudget *budget)
{
    if (a == b)
        return 100;
    const int longer = int(std::max(a.size(), b.size()));
    // distance <= longer * (100 - minimum) / 100 keeps the result at or above the minimum.
    const int limit = longer * (100 - std::clamp(minimum, 0, 100)) / 100;
    const int distance = BoundedEditDistance(a, b, limit, budget);
    if (distance > limit)
        return 0;
    const int percent = 100 - (distance * 100 + longer - 1) / longer;
    return std::min(percent, 99);
}

int MatchSimilarity(QStringView a, QStringView b, int minimum, DistanceBudget *budget)
{
    const int plain = Similarity(a, b, minimum, budget);
    if (plain == 100 || !a.contains(u' '))
        return plain;
    // The reordered texts only count when they beat the plain score, which bounds their band.
    const int needed = std::max(minimum, plain + 1) + WordOrderDiscount;
    if (needed > 99)
        return plain;
    // When the lengths of the reordered texts alone rule the score out, the words need no
    // sorting, which for a long text costs far more than the distance.
    const int sortedA = sortedLength(a), sortedB = sortedLength(b);
    const int longer = std::max(sortedA, sortedB);
    if (std::abs(sortedA - sortedB) > longer * (100 - needed) / 100)
        return plain;
    const int reordered =
        Similarity(sortedWords(a), sortedWords(b), needed, budget) - WordOrderDiscount;
    const int best = std::max(plain, reordered);
    return best >= minimum ? std::min(best, 99) : 0;
}
