// Concordance: where a word or phrase occurs in the memory's pairs and the reference languages.
#include "concordance.h"

#include "memorystatements.h"
#include "referencetable.h"
#include "translationmemory.h"
#include "trigrams.h"

#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/phrasetable.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Trigrams of a long phrase beyond these add reading but hardly narrow the candidates.
constexpr qsizetype MaxTrigrams = 24;

bool WordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Decoding is needed only where a backslash occurs; other text is already in its plain form.
QString Decoded(const QString &stored)
{
    return stored.contains(u'\\') ? DecodePhraseText(stored) : stored;
}

// The FTS5 query asking for every trigram of the phrase (as the memory stores it).
QString TrigramQuery(const QString &phrase)
{
    QStringList grams = Trigrams(EncodePhraseText(phrase.simplified()));
    if (grams.size() > MaxTrigrams) {
        QStringList spread;
        // Picks indexes spread evenly over the phrase: with 30 trigrams, i = 3 takes index 3, i =
        // 4 takes 5 and i = 23 takes 28. Fewer terms can only admit more candidates, and
        // HoldsPhrase tests each of those afterwards.
        for (qsizetype i = 0; i < MaxTrigrams; ++i)
            spread << grams[i * grams.size() / MaxTrigrams];
        grams.swap(spread);
    }
    QStringList terms;
    for (QString gram : grams) {
        // A trigram holding a surrogate may be cut through the middle of a character. Leaving a
        // term out merely widens the search; if none remains, the query is empty and the caller
        // reads all sources.
        if (std::any_of(gram.begin(), gram.end(),
                        [](QChar c) { return c.isSurrogate() || c.isNull(); }))
            continue;
        // Inside a quoted FTS5 string a quote is written twice, so the trigram a"b becomes "a""b".
        gram.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        terms << QLatin1Char('"') + gram + QLatin1Char('"');
    }
    return terms.join(QStringLiteral(" AND "));
}

} // namespace

// Looks for the phrase as whole words, ignoring letter case and treating runs of white space as
// one space.
bool HoldsPhrase(const QString &text, const QString &phrase)
{
    const QString wanted = phrase.simplified();
    if (wanted.isEmpty())
        return false;
    const QString line = text.simplified();
    // Continues one unit after each rejected match, so overlapping ones are tried as well. For
    // "cat" in "concat cat" the match at 3 fails because 'n' precedes it, and the one at 7
    // succeeds.
    for (qsizetype at = line.indexOf(wanted, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(wanted, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + wanted.size();
        // A boundary is required only where the phrase's own edge is a word character; a phrase
        // beginning with "(" may follow a letter directly.
        const bool startsWord = at == 0 || !WordChar(line[at - 1]) || !WordChar(wanted[0]);
        const bool endsWord =
            end == line.size() || !WordChar(line[end]) || !WordChar(wanted.back());
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// Works in two passes that share one limit: entries whose source holds the phrase, then entries
// where only the target does. Newest first applies within one source, not across the whole result.
// Cancelling or a database failure still returns the hits gathered so far.
std::vector<ConcordanceHit> TranslationMemory::concordance(const QString &phrase, int limit,
                                                           const std::atomic<bool> *cancel)
{
    std::vector<ConcordanceHit> hits;
    if (phrase.simplified().isEmpty() || limit <= 0)
        return hits;
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    try {
        SqliteStatement entries(m_db,
                                "SELECT e.target_lang, e.target, f.path, e.key FROM entries e "
                                "JOIN files f ON f.id = e.file_id WHERE e.source_id = ?1 "
                                "ORDER BY e.time DESC, e.id DESC");
        const auto addEntries = [&](qint64 id, const QString &source) {
            entries.bind(1, id);
            while (entries.step() && int(hits.size()) < limit) {
                hits.push_back({Decoded(source), Decoded(entries.units(1)),
                                QString::number(entries.integer(0)),
                                entries.text(2) + u':' + entries.text(3), true});
            }
            // The statement is bound again for the next source, and SQLite accepts new bindings
            // only after a reset.
            entries.reset();
        };
        // Sources through the trigram index; a phrase too short for a trigram reads them all.
        const QString query = TrigramQuery(phrase);
        // The identifiers are collected before any source is examined, so the shared termRows
        // statement is finished and reset before the other queries run.
        std::vector<qint64> ids;
        if (query.isEmpty()) {
            SqliteStatement all(m_db, "SELECT id FROM sources");
            while (all.step())
                ids.push_back(all.integer(0));
        } else {
            SqliteStatement &rows = m_sql->termRows;
            rows.bind(1, query);
            while (rows.step())
                ids.push_back(rows.integer(0));
            rows.reset();
        }
        // Remembers the sources that matched, so the target pass does not list their entries a
        // second time.
        std::unordered_set<qint64> found;
        for (const qint64 id : ids) {
            if (int(hits.size()) >= limit || cancelled())
                return hits;
            SqliteStatement &text = m_sql->sourceById;
            text.bind(1, id);
            // An identifier without a row yields an empty text, which cannot hold the phrase and
            // is skipped below.
            const QString source = text.step() ? text.units(1) : QString();
            text.reset();
            if (!HoldsPhrase(Decoded(source), phrase))
                continue;
            found.insert(id);
            addEntries(id, source);
        }
        // Targets have no index of their own: each is read once.
        SqliteStatement targets(m_db, "SELECT e.source_id, s.text, e.target_lang, e.target, "
                                      "f.path, e.key FROM entries e "
                                      "JOIN sources s ON s.id = e.source_id "
                                      "JOIN files f ON f.id = e.file_id ORDER BY e.id");
        for (qint64 n = 0; targets.step(); ++n) {
            // Cancellation is polled at rows 0, 1024, 2048 and so on, while the limit is tested at
            // each row.
            if (int(hits.size()) >= limit || ((n & 1023) == 0 && cancelled()))
                break;
            if (found.count(targets.integer(0)))
                continue;
            const QString target = Decoded(targets.units(3));
            if (HoldsPhrase(target, phrase)) {
                hits.push_back({Decoded(targets.units(1)), target,
                                QString::number(targets.integer(2)),
                                targets.text(4) + u':' + targets.text(5), false});
            }
        }
    } catch (const SqliteFailure &failure) {
        fail(failure.message);
    }
    return hits;
}

// Checks both sides of each reference text in a single pass, so a row matching in source and
// target gives one hit, marked as a source hit. The callback answers false to stop on cancellation
// or a full list, and true to go on.
std::vector<ConcordanceHit> SearchReferences(const ReferenceTable &references,
                                             const PhraseTable &table, const QString &phrase,
                                             int limit, const std::atomic<bool> *cancel)
{
    std::vector<ConcordanceHit> hits;
    if (phrase.simplified().isEmpty() || limit <= 0)
        return hits;
    qint64 seen = 0;
    references.forEachText([&](int row, const QString &language, int key, const QString &stored) {
        if ((++seen & 1023) == 0 && cancel && cancel->load(std::memory_order_relaxed))
            return false;
        // The references may hold rows beyond the end of the phrase table; these have no source to
        // show and are passed over.
        if (row >= table.rowCount())
            return true;
        const QString source = Decoded(table.source(row));
        const QString target = Decoded(stored);
        const bool inSource = HoldsPhrase(source, phrase);
        if (inSource || HoldsPhrase(target, phrase))
            hits.push_back({source, target, language, references.keyName(key), inSource});
        return int(hits.size()) < limit;
    });
    return hits;
}
