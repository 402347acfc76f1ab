/*
 * Holds the banded edit distance against a plain one that works through the whole matrix, for
 * pairs of sample texts in both orders and limits from 0 to 25. A second table pins the
 * percentages that MatchSimilarity derives for typical differences: letter case, an added sign,
 * other words and another word order.
 */
#include "core/memory/editdistance.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Unbanded reference, to hold the banded one against.
static int FullDistance(const QString &a, const QString &b)
{
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // A single row serves for the whole matrix, so the value up and to the left must be saved
        // before it is overwritten.
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min(
                {above + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

TEST(EditDistance, BandedAgreesWithFullMatrixWithinItsLimit)
{
    const QStringList texts = {"",
                               "a",
                               "kitten",
                               "sitting",
                               "Datei öffnen",
                               "Datei speichern",
                               "Öffnen der Datei",
                               "abcdefghij",
                               "jihgfedcba",
                               "Zeile eins\\nZeile zwei"};
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            const int full = FullDistance(a, b);
            for (int limit = 0; limit <= 25; ++limit) {
                const int banded = BandedEditDistance(a, b, limit);
                // "kitten" and "sitting" are 3 apart: limit 1 gives 2, meaning "more than 1",
                // while limit 3 and above give 3.
                ASSERT_EQ(banded, full <= limit ? full : limit + 1)
                    << a.toStdString() << " / " << b.toStdString() << " limit " << limit;
            }
        }
    }
}

TEST(EditDistance, SimilarityIsHundredOnlyForEqualTexts)
{
    struct Case
    {
        const char *a, *b;
        // The percentage is rounded down: 8 of 9 units gives 88, 13 of 14 gives 92. A result below
        // `minimum` is reported as 0.
        int minimum, expected;
    } cases[] = {
        {"Open file", "Open file", 60, 100},
        {"Open file", "open file", 60, 88},          // one unit of nine
        {"Open the file", "Open the file.", 60, 92}, // one added unit
        {"abc", "xyz", 0, 0},
        {"abc", "xyz", 60, 0},
        {"Save the file now", "now the file Save", 60, 95}, // word order: sorted words, less 5
        {"a", "b", 60, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchSimilarity(QString::fromUtf8(c.a), QString::fromUtf8(c.b), c.minimum),
                  c.expected)
            << c.a << " / " << c.b;
}
