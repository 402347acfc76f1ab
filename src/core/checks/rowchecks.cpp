/*
 * Prepares what a row check reads from the key index and the phrase table, and joins finding
 * lists. Phrase p of the index is table row p + 1 throughout. The functions share no state and
 * none of them sorts, so the order of the input carries over to the result.
 */
#include "rowchecks.h"

#include "core/langfiles/phrasecodec.h"

#include <algorithm>
#include <iterator>

QHash<int, QByteArrayList> HeaderRiskKeys(const PhraseKeyIndex &index)
{
    QHash<int, QByteArrayList> keys;
    for (const PhraseKey &entry : index) {
        if (entry.key.trimmed().startsWith('['))
            keys[entry.phrase + 1].append(entry.key.toByteArray());
    }
    return keys;
}

std::vector<int> FirstKeyOfRows(const PhraseKeyIndex &index, int rowCount)
{
    // With rowCount 4 and keys of phrases 2, 0, 2 the result is {-1, 1, -1, 0}: the earliest key
    // wins. A negative count gives an empty list.
    std::vector<int> first(size_t(std::max(rowCount, 0)), -1);
    for (size_t i = 0; i < index.size(); ++i) {
        const size_t row = size_t(index.phrase(i)) + 1;
        if (row < first.size() && first[row] < 0)
            first[row] = int(i);
    }
    return first;
}

CheckInput RowCheckInput(const PhraseTable &table, int row, int sourceLangId, int targetLangId,
                         const QHash<int, QByteArrayList> &headerKeys)
{
    CheckInput input;
    // Only escapes change in decoding; most texts have none and are shared as they are.
    const auto decoded = [](const QString &stored) {
        return stored.contains(u'\\') ? DecodePhraseText(stored) : stored;
    };
    input.source = decoded(table.source(row));
    input.target = decoded(table.target(row));
    input.sourceLangId = sourceLangId;
    input.targetLangId = targetLangId;
    input.keys = headerKeys.value(row);
    return input;
}

void MergeRowFindings(std::vector<RowFindings> &rows, std::vector<RowFindings> more)
{
    if (more.empty())
        return;
    std::vector<RowFindings> merged;
    merged.reserve(rows.size() + more.size());
    auto a = rows.begin();
    auto b = more.begin();
    while (a != rows.end() || b != more.end()) {
        if (b == more.end() || (a != rows.end() && a->row < b->row)) {
            merged.push_back(std::move(*a++));
        } else if (a == rows.end() || b->row < a->row) {
            merged.push_back(std::move(*b++));
        } else {
            // Both lists have this row: the findings of `more` go after those of `rows`, so {2, 5}
            // and {5, 7} give {2, 5, 7}. A row repeated within one list may stay repeated.
            std::move(b->findings.begin(), b->findings.end(), std::back_inserter(a->findings));
            ++b;
            merged.push_back(std::move(*a++));
        }
    }
    rows = std::move(merged);
}
