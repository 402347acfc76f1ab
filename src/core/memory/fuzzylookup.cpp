// Fuzzy lookup: candidates through the trigram index, scores from the edit distance.
#include "editdistance.h"
#include "memorystatements.h"
#include "translationmemory.h"
#include "trigrams.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Trigrams as common as this share too little to tell candidates apart; reading their
// document lists would cost more than it brings.
constexpr qint64 CommonTrigramDocs = 20000;
// Upper bound of document numbers read per lookup, and of candidates scored.
constexpr qint64 PostingBudget = 20000;
constexpr size_t MaxCandidates = 150;
// Trigrams looked up per text: a long text has thousands, and a few hundred spread over it
// single out its near copies as well.
constexpr qsizetype MaxTrigrams = 200;
// Matrix cells of edit distance per lookup, some tens of milliseconds: the best candidates
// come first, so a long text's lookup stops early rather than taking seconds.
constexpr std::int64_t CellBudget = 30'000'000;

QString quotedTerm(QString term)
{
    term.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + term + QLatin1Char('"');
}

} // namespace

std::vector<qint64> TranslationMemory::candidates(const QString &source)
{
    struct Term
    {
        QString text;
        qint64 docs;
    };
    std::vector<Term> terms;
    QStringList grams = Trigrams(source);
    if (grams.size() > MaxTrigrams) {
        QStringList spread;
        for (qsizetype i = 0; i < MaxTrigrams; ++i)
            spread << grams[i * grams.size() / MaxTrigrams];
        grams.swap(spread);
    }
    for (const QString &gram : grams) {
        // SQLite's conversion to UTF-8 joins a lone surrogate with the unit after it (the
        // closing quote of the term) and ends the text at U+0000: "unterminated string".
        if (std::any_of(gram.begin(), gram.end(),
                        [](QChar c) { return c.isSurrogate() || c.isNull(); }))
            continue;
        SqliteStatement &docs = m_sql->termDocs;
        docs.bind(1, gram);
        const qint64 count = docs.step() ? docs.integer(0) : 0;
        docs.reset();
        if (count > 0 && count <= CommonTrigramDocs)
            terms.push_back({gram, count});
    }
    // The rarest trigrams first: they single out the closest texts for the least reading.
    std::sort(terms.begin(), terms.end(),
              [](const Term &a, const Term &b) { return a.docs < b.docs; });

    // The document numbers of all terms in one flat list, counted after a sort: a hash map
    // of tens of thousands of nodes spent most of a lookup on allocations and cache misses.
    std::vector<qint64> postings;
    postings.reserve(size_t(std::min<qint64>(PostingBudget, 1 << 16)));
    qint64 read = 0;
    for (const Term &term : terms) {
        if (read + term.docs > PostingBudget && read > 0)
            break;
        read += term.docs;
        SqliteStatement &rows = m_sql->termRows;
        rows.bind(1, quotedTerm(term.text));
        while (rows.step())
            postings.push_back(rows.integer(0));
        rows.reset();
    }
    std::sort(postings.begin(), postings.end());

    std::vector<std::pair<int, qint64>> ranked;
    for (size_t i = 0; i < postings.size();) {
        size_t j = i + 1;
        while (j < postings.size() && postings[j] == postings[i])
            ++j;
        ranked.emplace_back(int(j - i), postings[i]);
        i = j;
    }
    const size_t keep = std::min(ranked.size(), MaxCandidates);
    std::partial_sort(ranked.begin(), ranked.begin() + qsizetype(keep), ranked.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<qint64> ids;
    ids.reserve(keep + 1);
    for (size_t i = 0; i < keep; ++i)
        ids.push_back(ranked[i].second);
    return ids;
}

std::vector<qint64> TranslationMemory::variantCandidates(const QString &source)
{
    // A query one unit longer than the longest source indexed by its deletions still finds it
    // by one; longer texts meet their sources by a half.
    std::vector<qint64> ids;
    std::vector<quint64> keys = DeletionVariants(source, MaxVariantLength + 1);
    for (const quint64 half : HalfKeyQueries(source))
        keys.push_back(half);
    for (const quint64 hash : keys) {
        SqliteStatement &rows = m_sql->variantSources;
        rows.bind(1, qint64(hash));
        while (rows.step())
            ids.push_back(rows.integer(0));
        rows.reset();
    }
    return ids;
}

std::vector<MemoryMatch> TranslationMemory::lookup(int sourceLang, int targetLang,
                                                   const QString &source, int limit, int minimum,
                                                   const std::atomic<bool> *cancel)
{
    std::vector<MemoryMatch> matches;
    if (source.isEmpty() || limit <= 0)
        return matches;
    DistanceBudget budget{CellBudget, cancel};
    try {
        // The exact text first, then the texts one edit away, then the trigram index's best.
        std::vector<qint64> ids;
        if (const qint64 exact = findSource(sourceLang, source, StableTextHash(source)))
            ids.push_back(exact);
        for (const qint64 id : variantCandidates(source))
            ids.push_back(id);
        for (const qint64 id : candidates(source))
            ids.push_back(id);
        std::unordered_set<qint64> seen;

        for (const qint64 id : ids) {
            if (!seen.insert(id).second)
                continue;
            if (budget.spent())
                break;
            SqliteStatement &text = m_sql->sourceById;
            text.bind(1, id);
            QString candidate;
            const bool found = text.step() && text.integer(0) == sourceLang;
            if (found)
                candidate = text.units(1);
            text.reset();
            if (!found)
                continue;
            const int similarity = MatchSimilarity(source, candidate, minimum, &budget);
            if (similarity < minimum)
                continue;
            SqliteStatement &entries = m_sql->entriesOf;
            entries.bind(1, id);
            entries.bind(2, targetLang);
            entries.bind(3, qint64(limit));
            while (entries.step()) {
                matches.push_back({candidate, entries.units(0), similarity, entries.text(1),
                                   entries.text(2), entries.integer(3)});
            }
            entries.reset();
        }
    } catch (const SqliteFailure &failure) {
        fail(failure.message);
    }
    std::sort(matches.begin(), matches.end(), [](const MemoryMatch &a, const MemoryMatch &b) {
        if (a.similarity != b.similarity)
            return a.similarity > b.similarity;
        if (a.time != b.time)
            return a.time > b.time;
        return a.target < b.target;
    });
    if (matches.size() > size_t(limit))
        matches.resize(size_t(limit));
    return matches;
}
