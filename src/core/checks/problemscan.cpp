/*
 * Runs checks over a pair's rows, either all of them from a copied snapshot, spread over threads,
 * or in the open document from the current row to the next finding. Both ways join three sources:
 * the rows' texts, the keys whose own translation differs from their row's, and the checks that
 * look at the whole pair. The full scan does the rows first and merges the other two in once its
 * workers have ended. The search for the next problem turns this round, because the first hit of
 * the other two limits how many rows it must check.
 */
#include "problemscan.h"
#include "sourcechangedcheck.h"

#include "checkengine.h"
#include "paircheck.h"

#include "core/document/ownvalues.h"
#include "core/editor/editorsession.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/phrasecodec.h"

#include <algorithm>
#include <iterator>
#include <thread>

QHash<int, QString> DecodedOwnTargets(const PairDocument &doc)
{
    QHash<int, QString> texts;
    for (auto it = doc.OwnTargetValues().valueOfKey.cbegin();
         it != doc.OwnTargetValues().valueOfKey.cend(); ++it) {
        // A key for which this gives null is left out, so the result can hold fewer keys than the
        // document lists.
        if (const QByteArray *value = KeptOwnValue(doc, it.key()))
            texts.insert(it.key(), DecodePhraseText(QString::fromUtf8(*value)));
    }
    return texts;
}

QHash<int, QString> DecodedOwnTargetsOfRow(const PairDocument &doc, int row)
{
    QHash<int, QString> texts;
    // Going through the row's own key list costs only that row's keys, not a walk over the whole
    // pair.
    const auto keys = doc.OwnTargetValues().keysOfRow.constFind(row);
    if (keys == doc.OwnTargetValues().keysOfRow.cend())
        return texts;
    for (const int key : *keys) {
        if (const QByteArray *value = KeptOwnValue(doc, key))
            texts.insert(key, DecodePhraseText(QString::fromUtf8(*value)));
    }
    return texts;
}

std::vector<RowFindings> ScanOwnTargets(const PhraseTable &table, const PhraseKeyIndex &keys,
                                        const QHash<int, QString> &ownTargets, int sourceLangId,
                                        int targetLangId, const std::vector<const Check *> &checks,
                                        const CheckOptions &options)
{
    std::vector<RowFindings> rows;
    if (ownTargets.isEmpty())
        return rows;
    // In row order, and a row's keys in the order of the file.
    std::vector<std::pair<int, int>> rowKeys;
    for (auto it = ownTargets.cbegin(); it != ownTargets.cend(); ++it) {
        const size_t key = size_t(it.key());
        // Phrases count from 0 and rows from 1, so phrase 0 is row 1. A key beyond the index gets
        // -1 and is dropped by the range test below.
        const int row = key < keys.size() ? keys.phrase(key) + 1 : -1;
        if (row >= 1 && row < table.rowCount())
            rowKeys.emplace_back(row, it.key());
    }
    // The hash has no order of its own. Sorting also puts the keys of one row side by side, which
    // the grouping below relies on.
    std::sort(rowKeys.begin(), rowKeys.end());
    for (const auto &[row, key] : rowKeys) {
        CheckInput input = RowCheckInput(table, row, sourceLangId, targetLangId, {});
        const QString &own = ownTargets.value(key);
        if (own == input.target)
            continue; // the row's findings are the key's
        input.target = own;
        // Only this key's line is written with this text.
        const PhraseKey entry = keys[size_t(key)];
        // Other keys keep the list that RowCheckInput made for the row.
        if (entry.key.trimmed().startsWith('['))
            input.keys = {entry.key.toByteArray()};
        std::vector<Finding> findings = CheckEngine::Run(checks, options, std::move(input));
        if (findings.empty())
            continue;
        // Ties the finding to this key, to tell it from one about the row's shared text.
        for (Finding &f : findings)
            f.key = key;
        // Looking at the last entry is enough because the rows are sorted: findings of keys 4 and
        // 9 in row 7 share one entry, key 4's first.
        if (rows.empty() || rows.back().row != row)
            rows.push_back(RowFindings{row, {}});
        std::move(findings.begin(), findings.end(), std::back_inserter(rows.back().findings));
    }
    return rows;
}

PhraseSnapshot TakePhraseSnapshot(const PairDocument &doc)
{
    // Works out the header keys anew; a caller that already has them passes them to the other
    // overload.
    return TakePhraseSnapshot(doc, HeaderRiskKeys(doc.PhraseKeyIndex()));
}

PhraseSnapshot TakePhraseSnapshot(const PairDocument &doc, QHash<int, QByteArrayList> headerKeys)
{
    PhraseSnapshot snapshot;
    // One array of views: the copy shares the texts' bytes with the table.
    snapshot.table = doc.PhraseTable();
    snapshot.keys = doc.PhraseKeyIndex();
    snapshot.ownTargets = DecodedOwnTargets(doc);
    snapshot.headerKeys = std::move(headerKeys);
    snapshot.sourceLangId = doc.SourceLangID();
    snapshot.targetLangId = doc.TargetLangID();
    return snapshot;
}

namespace {

void ScanRange(const PhraseSnapshot &snapshot, const std::vector<const Check *> &checks,
               const CheckOptions &options, const std::atomic_bool *cancel, int first, int last,
               std::vector<RowFindings> &rows)
{
    const PhraseTable &table = snapshot.table;
    for (int row = first; row < last; ++row) {
        if (!table.hasTarget(row))
            continue;
        // The flag is read only at row numbers divisible by 1024, to keep the loop cheap. Relaxed
        // order will do, as no other data hangs on the flag: seeing it late only costs some more
        // rows.
        if (cancel && (row & 1023) == 0 && cancel->load(std::memory_order_relaxed))
            break;
        std::vector<Finding> findings =
            CheckEngine::Run(checks, options,
                             RowCheckInput(table, row, snapshot.sourceLangId, snapshot.targetLangId,
                                           snapshot.headerKeys));
        if (!findings.empty())
            rows.push_back(RowFindings{row, std::move(findings)});
    }
}

} // namespace

// The result is in row order whatever the number of threads, because findings are kept by chunk
// and not by worker. The same check objects run on several threads at once, so their run() must
// not change shared state.
std::vector<RowFindings> ScanRows(const PhraseSnapshot &snapshot,
                                  const std::vector<const Check *> &checks,
                                  const CheckOptions &options, const std::atomic_bool *cancel,
                                  int threads)
{
    const int rowCount = snapshot.table.rowCount();
    // Small files are not worth a thread.
    threads = std::clamp(threads, 1, std::max(1, (rowCount - 1) / 5000));
    // The rows go out in chunks, each to whichever thread is free next: a thread the
    // scheduler holds back does not hold up the others with a fixed share of its own.
    const int chunk = threads == 1 ? std::max(rowCount, 1) : 2048;
    // Rounds up over the rows from 1 on. With 12001 rows and two threads, 12000 rows make 6
    // chunks, and the last one covers rows 10241 to 12000.
    const int chunks = (rowCount - 1 + chunk - 1) / chunk;
    // A table without phrases gives no chunk, but one slot must exist, since parts[0] is taken
    // below.
    std::vector<std::vector<RowFindings>> parts{size_t(std::max(chunks, 1))};
    std::atomic_int next{0};
    const auto scan = [&] {
        // The atomic counter hands each chunk to one thread, so each slot has a single writer and
        // needs no lock.
        for (int c = next++; c < chunks; c = next++) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                break;
            const int first = 1 + c * chunk;
            ScanRange(snapshot, checks, options, cancel, first, std::min(rowCount, first + chunk),
                      parts[size_t(c)]);
        }
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread scans too.
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(scan);
    scan();
    // The workers use this function's locals by reference, so they must end before the parts are
    // read or the function returns.
    for (std::thread &worker : workers)
        worker.join();
    std::vector<RowFindings> rows = std::move(parts[0]);
    for (size_t c = 1; c < parts.size(); ++c)
        std::move(parts[c].begin(), parts[c].end(), std::back_inserter(rows));
    // A cancelled scan returns the rows found so far, possibly with gaps between chunks. The
    // result does not show this; the caller has to look at the flag.
    if (cancel && cancel->load())
        return rows;
    MergeRowFindings(rows,
                     ScanOwnTargets(snapshot.table, snapshot.keys, snapshot.ownTargets,
                                    snapshot.sourceLangId, snapshot.targetLangId, checks, options));
    MergeRowFindings(rows, RunPairChecks(snapshot, checks, options));
    return rows;
}

std::vector<const PairCheck *> PairChecks(const std::vector<const Check *> &checks)
{
    std::vector<const PairCheck *> pairChecks;
    for (const Check *check : checks) {
        if (const auto *pairCheck = dynamic_cast<const PairCheck *>(check))
            pairChecks.push_back(pairCheck);
    }
    return pairChecks;
}

std::vector<RowFindings> RunPairChecks(const PhraseSnapshot &snapshot,
                                       const std::vector<const Check *> &checks,
                                       const CheckOptions &options)
{
    std::vector<RowFindings> rows;
    for (const PairCheck *check : PairChecks(checks)) {
        // Each check fills a list of its own, as its rows start from the top again; merging list
        // by list keeps the whole in row order.
        std::vector<RowFindings> found;
        check->runPair(snapshot, options, found);
        MergeRowFindings(rows, std::move(found));
    }
    return rows;
}

QString NoProblemFoundText()
{
    return QStringLiteral("No problem found.");
}

bool FindNextProblem(EditorSession &state, Toolkit &toolkit, const CheckEngine &engine,
                     const QHash<int, QByteArrayList> &headerKeys)
{
    const std::vector<const Check *> checks = engine.enabledChecks();
    const PhraseTable &table = state.doc().PhraseTable();
    int found = -1;
    {
        BusyCursor busy(toolkit);
        // With a negative grid row the search starts at row 1. It runs forward only, leaves out
        // the current row and does not wrap round.
        const int current = std::max(toolkit.gridRow(), 0);
        // Findings the translator ignored for a key do not count while its texts stay.
        const bool ignoring = !state.doc().Review().record.ignored.isEmpty();
        const bool pairChecks = !PairChecks(checks).empty();
        // Copied only when a pair check or the ignored findings need it; otherwise the empty one
        // is never read.
        const PhraseSnapshot snapshot =
            pairChecks || ignoring ? TakePhraseSnapshot(state.doc()) : PhraseSnapshot();
        // The pair checks look at the whole pair at once, and the keys' own translations are
        // few: their first row after the current one bounds the search of the rows.
        std::vector<RowFindings> early = ScanOwnTargets(
            table, state.doc().PhraseKeyIndex(), DecodedOwnTargets(state.doc()),
            state.doc().SourceLangID(), state.doc().TargetLangID(), checks, engine.options);
        if (pairChecks)
            MergeRowFindings(early, RunPairChecks(snapshot, checks, engine.options));
        // Has to come before the first row is picked, or an ignored finding could end the search.
        if (ignoring)
            DropIgnoredFindings(early, snapshot, state.doc().Review().record);
        int earlyRow = -1;
        for (const RowFindings &row : early) {
            if (row.row > current) {
                earlyRow = row.row;
                break;
            }
        }
        // With the current row 10 and an early hit in row 40, only rows 11 to 39 are checked, and
        // 40 stands if they have nothing.
        const int end = earlyRow > 0 ? earlyRow : table.rowCount();
        found = earlyRow;
        for (int row = current + 1; row < end; ++row) {
            if (!table.hasTarget(row))
                continue;
            // A list of one row, the form DropIgnoredFindings takes. The entry is there even when
            // the checks find nothing, so its findings are tested too.
            std::vector<RowFindings> rowFindings{
                {row, CheckEngine::Run(checks, engine.options,
                                       RowCheckInput(table, row, state.doc().SourceLangID(),
                                                     state.doc().TargetLangID(), headerKeys))}};
            if (ignoring)
                DropIgnoredFindings(rowFindings, snapshot, state.doc().Review().record);
            if (!rowFindings.empty() && !rowFindings.front().findings.empty()) {
                found = row;
                break;
            }
        }
    }
    if (found < 0) {
        toolkit.showMessage(NoProblemFoundText());
        return false;
    }
    toolkit.setGridRow(found);
    return true;
}
