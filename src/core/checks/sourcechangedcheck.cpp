/*
 * Turns a list of stale key positions into warnings on their rows, and filters out findings a
 * review record marks as ignored. The list is set from outside and read under a mutex, while
 * runPair works on its own reference to it. Both halves meet in the finding's check id and key
 * position, which the filter uses to look a finding up in the record.
 */
#include "sourcechangedcheck.h"

#include "builtinchecks.h"
#include "rowchecks.h"

#include <algorithm>
#include <iterator>

#include "core/review/stalekeys.h"

QString SourceChangedCheckId()
{
    return QStringLiteral("source-changed");
}

QString SourceChangedMessage(const QString &oldSource)
{
    const QString changed = QStringLiteral("The source changed since this was translated");
    // Null means the old text is not known; an empty one that is not null is still quoted.
    if (oldSource.isNull())
        return changed + QLatin1Char('.');
    return changed + QStringLiteral("; it was: ") + Quoted(oldSource);
}

QString SourceChangedCheck::id() const
{
    return SourceChangedCheckId();
}

QString SourceChangedCheck::name() const
{
    return QStringLiteral("Source changed");
}

QString SourceChangedCheck::explanation() const
{
    return QStringLiteral("the source text changed since the translation was written or "
                          "confirmed (needs source change tracking)");
}

void SourceChangedCheck::setStaleKeys(std::shared_ptr<const StaleKeyList> keys)
{
    const std::lock_guard lock(m_mutex);
    m_keys = std::move(keys);
}

bool SourceChangedCheck::hasWork() const
{
    const std::lock_guard lock(m_mutex);
    return m_keys && !m_keys->keys.empty();
}

void SourceChangedCheck::runPair(const PhraseSnapshot &snapshot, const CheckOptions &,
                                 std::vector<RowFindings> &out) const
{
    // The lock covers only the copy of the pointer. The scan then runs unlocked, and its list
    // stays alive even if setStaleKeys puts in another meanwhile.
    std::shared_ptr<const StaleKeyList> keys;
    {
        const std::lock_guard lock(m_mutex);
        keys = m_keys;
    }
    if (!keys)
        return;
    std::vector<RowFindings> found;
    for (const int position : keys->keys) {
        if (position < 0 || size_t(position) >= snapshot.keys.size())
            continue; // judged for another load
        const int row = snapshot.keys.phrase(size_t(position)) + 1;
        if (row < 1 || row >= snapshot.table.rowCount())
            continue;
        Finding finding =
            MakeFinding(Severity::Warning, SourceChangedMessage(keys->oldSource.value(position)));
        finding.check = id();
        finding.key = position;
        // This joins only neighbouring keys of a row: keys on rows 4, 2, 4 give three entries
        // here.
        if (found.empty() || found.back().row != row)
            found.push_back({row, {}});
        found.back().findings.push_back(std::move(finding));
    }
    // Keys of one row may lie apart in the index.
    std::stable_sort(found.begin(), found.end(),
                     [](const RowFindings &a, const RowFindings &b) { return a.row < b.row; });
    // After the sort equal rows are adjacent, so 2, 4, 4 becomes 2, 4 with both findings on row 4.
    // MergeRowFindings needs this order and one entry per row.
    std::vector<RowFindings> rows;
    for (RowFindings &row : found) {
        if (!rows.empty() && rows.back().row == row.row)
            std::move(row.findings.begin(), row.findings.end(),
                      std::back_inserter(rows.back().findings));
        else
            rows.push_back(std::move(row));
    }
    MergeRowFindings(out, std::move(rows));
}

void DropIgnoredFindings(std::vector<RowFindings> &rows, const PhraseSnapshot &snapshot,
                         const ReviewRecord &record)
{
    // Checked here too, to spare the pass over the key index that FirstKeyOfRows makes.
    if (record.ignored.isEmpty())
        return;
    DropIgnoredFindings(rows, snapshot.table, snapshot.keys, snapshot.ownTargets,
                        FirstKeyOfRows(snapshot.keys, snapshot.table.rowCount()), record);
}

void DropIgnoredFindings(std::vector<RowFindings> &rows, const PhraseTable &table,
                         const PhraseKeyIndex &keys, const QHash<int, QString> &ownTargets,
                         const std::vector<int> &firstKey, const ReviewRecord &record)
{
    if (record.ignored.isEmpty())
        return;
    for (RowFindings &row : rows) {
        // Only the decoded source and target are used below, so the languages and header keys stay
        // empty.
        const CheckInput input = RowCheckInput(table, row.row, 0, 0, {});
        std::erase_if(row.findings, [&](const Finding &f) {
            // A finding without a key of its own is looked up under the row's first key; a row
            // without keys gives -1, and its findings are kept.
            const int key = f.key >= 0                          ? f.key
                            : size_t(row.row) < firstKey.size() ? firstKey[size_t(row.row)]
                                                                : -1;
            if (key < 0 || size_t(key) >= keys.size())
                return false;
            const auto own = ownTargets.constFind(key);
            // The key's own translation, where it has one, stands in for the row's text when the
            // record is asked.
            const QString &target = own != ownTargets.cend() ? *own : input.target;
            return FindingIgnored(record, ReviewKeyId(keys[size_t(key)]), f.check, input.source,
                                  target);
        });
    }
    std::erase_if(rows, [](const RowFindings &row) { return row.findings.empty(); });
}
