/*
 * Counts phrases, words, characters, and stale or review-marked keys for a file and for each of
 * its sections. SnapshotForStatistics copies the texts and keys; ComputeStatistics then measures
 * each phrase row once, sums the file totals, and walks the keys to add those stored measures to
 * the sections that use the row. The snapshot leaves tracking, staleKey and reviewKey at their
 * defaults, so they have to be filled in before the computation if those counts are wanted.
 */
#include "phrasestatistics.h"

#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/wordbreaker.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <QHash>
#include <QSet>

#include <memory>

namespace {
// Kept per row so that a phrase used in several sections is decoded and segmented only once.
struct RowCounts
{
    qint64 sourceWords = 0, targetWords = 0, sourceCharacters = 0, targetCharacters = 0;
};

void Add(TextCounts &counts, const RowCounts &row, bool untranslated)
{
    ++counts.phrases;
    counts.untranslated += untranslated ? 1 : 0;
    counts.sourceWords += row.sourceWords;
    counts.targetWords += row.targetWords;
    counts.sourceCharacters += row.sourceCharacters;
    counts.targetCharacters += row.targetCharacters;
}
} // namespace

StatisticsInput SnapshotForStatistics(const PhraseTable &table, const PhraseKeyIndex &keys)
{
    StatisticsInput input;
    input.sources.reserve(size_t(table.rowCount()));
    input.targets.reserve(size_t(table.rowCount()));
    // Row 0 is copied too, so that a vector index equals the table row.
    for (int row = 0; row < table.rowCount(); ++row) {
        input.sources.push_back(table.source(row));
        input.targets.push_back(table.target(row));
    }
    input.keys = keys;
    return input;
}

qint64 CountWords(const QString &text)
{
    icu::BreakIterator *breaker = WordBreaker();
    if (text.isEmpty() || !breaker)
        return 0;
    // A read-only alias: ICU reads the QString's units in place.
    const icu::UnicodeString units(false, reinterpret_cast<const UChar *>(text.utf16()),
                                   int32_t(text.size()));
    // The iterator works on units, which in turn aliases the QString, so both must stay alive and
    // unchanged until the loop ends.
    breaker->setText(units);
    qint64 words = 0;
    breaker->first();
    for (int32_t end = breaker->next(); end != icu::BreakIterator::DONE; end = breaker->next()) {
        // The status describes the segment that ends at this boundary; spaces and punctuation fall
        // below the limit. "Hello, world 42" counts 3.
        if (breaker->getRuleStatus() >= UBRK_WORD_NONE_LIMIT)
            ++words;
    }
    return words;
}

qint64 CountCharacters(const QString &text)
{
    qint64 count = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar unit = text[i];
        // A surrogate pair and a "\r\n" each advance one unit further but count once, so "a\r\nb"
        // gives 3. A surrogate without its partner still counts as one.
        if (unit.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            ++i;
        else if (unit == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        ++count;
    }
    return count;
}

PairStatistics ComputeStatistics(const StatisticsInput &input)
{
    PairStatistics result;
    const size_t rows = input.sources.size();
    std::vector<RowCounts> perRow(rows);
    for (size_t row = 1; row < rows; ++row) {
        const QString source = DecodePhraseText(input.sources[row]);
        const QString target = DecodePhraseText(input.targets[row]);
        RowCounts &c = perRow[row];
        c.sourceWords = CountWords(source);
        c.targetWords = CountWords(target);
        c.sourceCharacters = CountCharacters(source);
        c.targetCharacters = CountCharacters(target);
        // Whether a phrase is untranslated is judged by the stored target, not the decoded one.
        Add(result.file, c, input.targets[row].isEmpty());
    }
    result.file.keys = int(input.keys.size());
    result.tracking = input.tracking;
    // A staleKey vector shorter than the key list is allowed: the positions beyond its end count
    // as not stale.
    const auto stale = [&](size_t position) {
        return input.tracking && position < input.staleKey.size() && input.staleKey[position];
    };
    // One flag per row keeps phrases apart from keys: three stale keys on one row add 3 to
    // staleKeys but 1 to stalePhrases.
    std::vector<char> staleRow(rows, 0);
    std::vector<char> reviewRow(rows, 0);
    for (size_t i = 0; i < input.keys.size(); ++i) {
        const size_t row = size_t(input.keys.phrase(i)) + 1;
        if (row < rows && stale(i)) {
            ++result.file.staleKeys;
            result.file.stalePhrases += staleRow[row] ? 0 : 1;
            staleRow[row] = 1;
        }
        // Review marks are counted whether or not source changes are tracked.
        if (row < rows && i < input.reviewKey.size() && input.reviewKey[i]) {
            ++result.reviewKeys;
            result.reviewPhrases += reviewRow[row] ? 0 : 1;
            reviewRow[row] = 1;
        }
    }

    // A phrase counts once per section, also where a section's keys are split in two blocks.
    QHash<QByteArray, int> sectionAt;
    std::vector<int> countedIn(rows, -1); // the last section that counted the row
    QSet<quint64> countedEarlier;         // (section, row) pairs counted before that
    // Phrases with a stale key counted per section, once each.
    QSet<quint64> staleCounted;
    for (size_t position = 0; position < input.keys.size(); ++position) {
        const PhraseKey &key = input.keys[position];
        const size_t row = size_t(key.phrase) + 1;
        if (row >= rows)
            continue;
        auto at = sectionAt.constFind(key.section);
        if (at == sectionAt.constEnd()) {
            // The map holds an index into result.sections rather than a pointer, since push_back
            // can move the elements.
            at = sectionAt.insert(key.section, int(result.sections.size()));
            result.sections.push_back({key.section, {}});
        }
        TextCounts &counts = result.sections[size_t(*at)].counts;
        // Keys are counted before the duplicate tests below, which concern phrases only.
        ++counts.keys;
        if (stale(position)) {
            ++counts.staleKeys;
            // Section index in the high 32 bits, row in the low 32, so each pair has its own
            // number: section 2, row 5 gives 8589934597.
            const quint64 sectionRow = (quint64(quint32(*at)) << 32) | quint32(row);
            if (!staleCounted.contains(sectionRow)) {
                staleCounted.insert(sectionRow);
                ++counts.stalePhrases;
            }
        }
        // Repeated keys within one section block end here without touching the set.
        if (countedIn[row] == *at)
            continue;
        const quint64 pair = (quint64(quint32(*at)) << 32) | quint32(row);
        // The previous section moves into the set before the lookup. For a row met in sections 0,
        // 1, 0, the second visit stores section 0, so the third finds it and adds nothing.
        if (countedIn[row] >= 0) {
            countedEarlier.insert((quint64(quint32(countedIn[row])) << 32) | quint32(row));
            if (countedEarlier.contains(pair))
                continue;
        }
        countedIn[row] = *at;
        Add(counts, perRow[row], input.targets[row].isEmpty());
    }
    return result;
}
