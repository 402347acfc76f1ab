#include "editdistance.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {
constexpr int WordOrderDiscount = 5;

QString sortedWords(QStringView text)
{
    QStringList words;
    for (QStringView word : text.tokenize(u' ', Qt::SkipEmptyParts))
        words << word.toString();
    words.sort();
    return words.join(u' ');
}
} // namespace

int BandedEditDistance(QStringView a, QStringView b, int limit)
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
    }
    return std::min(row[size_t(m)], tooFar);
}

int Similarity(QStringView a, QStringView b, int minimum)
{
    if (a == b)
        return 100;
    const int longer = int(std::max(a.size(), b.size()));
    // distance <= longer * (100 - minimum) / 100 keeps the result at or above the minimum.
    const int limit = longer * (100 - std::clamp(minimum, 0, 100)) / 100;
    const int distance = BandedEditDistance(a, b, limit);
    if (distance > limit)
        return 0;
    const int percent = 100 - (distance * 100 + longer - 1) / longer;
    return std::min(percent, 99);
}

int MatchSimilarity(QStringView a, QStringView b, int minimum)
{
    const int plain = Similarity(a, b, minimum);
    if (plain == 100 || !a.contains(u' '))
        return plain;
    const int reordered =
        Similarity(sortedWords(a), sortedWords(b), minimum + WordOrderDiscount) - WordOrderDiscount;
    const int best = std::max(plain, reordered);
    return best >= minimum ? std::min(best, 99) : 0;
}
