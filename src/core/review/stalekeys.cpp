#include "stalekeys.h"

#include "core/editor/editingstate.h"
#include "core/editor/ownvalues.h"
#include "core/editor/recordededit.h"
#include "core/editor/selectcell.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/phrasecodec.h"
#include "historybaseline.h"

#include <QFileInfo>

void JudgeStaleKeys(EditingState &state, const SourceHistory *history)
{
    ReviewState &review = state.Review;
    if (review.sourceHash.size() != state.PhraseKeyIndex.size())
        IndexReviewKeys(state);
    review.baseline.clear();
    review.oldSource.clear();
    if (history)
        TakeHistoryBaseline(state, *history);
    TakeOldSources(state, QHash<int, QString>(review.memorySource));
    RejudgeStaleKeys(state);
}

void TakeOldSources(EditingState &state, const QHash<int, QString> &found)
{
    ReviewState &review = state.Review;
    review.memorySource = found;
    for (auto old = found.cbegin(); old != found.cend(); ++old)
        if (!review.oldSource.contains(old.key()))
            review.oldSource.insert(old.key(), *old);
}

bool RowIsStale(const EditingState &state, int row)
{
    if (state.Review.staleKeys == 0)
        return false;
    for (const int position : KeysOfRow(state, row))
        if (state.Review.staleKey[size_t(position)])
            return true;
    return false;
}

int StaleRowCount(const EditingState &state)
{
    if (state.Review.staleKeys == 0)
        return 0;
    int count = 0;
    for (int row = 1; row < state.PhraseTable.rowCount(); ++row)
        count += int(RowIsStale(state, row));
    return count;
}

QString ConfirmTranslationStepName()
{
    return QStringLiteral("Confirm Translation");
}

namespace {

// The key's target text as the panes show it: its own translation, else its row's.
QString decodedTarget(const EditingState &state, int keyPosition)
{
    if (const QByteArray *own = KeptOwnValue(state, keyPosition))
        return DecodePhraseText(QString::fromUtf8(*own));
    return DecodePhraseText(
        state.PhraseTable.target(state.PhraseKeyIndex.phrase(size_t(keyPosition)) + 1));
}

int confirmKeys(EditingState &state, int firstRow, int endRow)
{
    int confirmed = 0;
    RecordedEdit edit(state, ConfirmTranslationStepName());
    for (int row = firstRow; row < endRow; ++row) {
        for (const int position : KeysOfRow(state, row))
            if (KeyIsTranslated(state, position))
                confirmed += int(ConfirmKey(state, position));
        RejudgeRow(state, row);
    }
    return confirmed;
}

} // namespace

int ConfirmRow(EditingState &state, Toolkit &toolkit, int row)
{
    if (!state.Review.tracking || row < 1 || row >= state.PhraseTable.rowCount())
        return 0;
    // Typing in the pane is committed first, which confirms the row by itself.
    if (row == state.CurrentRow)
        CommitShownRow(state, toolkit);
    const int confirmed = confirmKeys(state, row, row + 1);
    toolkit.rowChanged(row);
    return confirmed;
}

int ConfirmAll(EditingState &state)
{
    if (!state.Review.tracking)
        return 0;
    return confirmKeys(state, 1, state.PhraseTable.rowCount());
}

void SetTracking(EditingState &state, bool on, const SourceHistory *history)
{
    WriteTrackingSetting(state.Review.settingsFile, state.TargetFileName, on);
    ReviewState &review = state.Review;
    if (review.tracking == on)
        return;
    review.tracking = on;
    if (review.recordPath.isEmpty() && !state.TargetFileName.isEmpty())
        review.recordPath = ReviewRecordPath(state.TargetFileName);
    if (!on) {
        RejudgeStaleKeys(state);
        return;
    }
    JudgeStaleKeys(state, history);
    // Adopting: what is not recorded yet counts as made for its baseline, else for now.
    for (int position = 0; position < int(state.PhraseKeyIndex.size()); ++position) {
        if (!KeyIsTranslated(state, position))
            continue;
        const QByteArray id = ReviewKeyId(state.PhraseKeyIndex[size_t(position)]);
        if (review.record.confirmed.contains(id))
            continue;
        review.record.confirmed.insert(
            id, review.baseline.value(position, review.sourceHash[size_t(position)]));
        review.recordModified = true;
    }
    RejudgeStaleKeys(state);
}

void IgnoreFinding(EditingState &state, int keyPosition, const QString &check)
{
    const PhraseKey &key = state.PhraseKeyIndex[size_t(keyPosition)];
    const int row = key.phrase + 1;
    const QString source = DecodePhraseText(state.PhraseTable.source(row));
    const QString target = decodedTarget(state, keyPosition);
    std::vector<IgnoredFinding> &list = state.Review.record.ignored[ReviewKeyId(key)];
    // A merge may have left the check ignored for older texts too: the present ones replace them.
    std::erase_if(list, [&check](const IgnoredFinding &known) { return known.check == check; });
    list.push_back({check, ReviewTextsHash(source, target)});
    state.Review.recordModified = true;
}

bool IgnoredFindingsKept(const EditingState &state)
{
    const ReviewState &review = state.Review;
    if (state.TargetFileName.isEmpty() || !review.recordProblem.isEmpty())
        return false;
    return review.tracking || QFileInfo::exists(ReviewRecordPath(state.TargetFileName));
}

bool FindingIgnored(const ReviewRecord &record, const QByteArray &keyId, const QString &check,
                    QStringView source, QStringView target)
{
    const auto list = record.ignored.constFind(keyId);
    if (list == record.ignored.cend())
        return false;
    const quint64 texts = ReviewTextsHash(source, target);
    for (const IgnoredFinding &known : *list)
        if (known.check == check && known.textsHash == texts)
            return true;
    return false;
}

std::shared_ptr<const StaleKeyList> TakeStaleKeys(const EditingState &state)
{
    auto list = std::make_shared<StaleKeyList>();
    const ReviewState &review = state.Review;
    for (size_t position = 0; position < review.staleKey.size(); ++position)
        if (review.staleKey[position]) {
            list->keys.push_back(int(position));
            const auto old = review.oldSource.constFind(int(position));
            if (old != review.oldSource.cend())
                list->oldSource.insert(int(position), *old);
        }
    return list;
}

std::vector<std::pair<QByteArray, int>> StaleKeysBySection(const EditingState &state)
{
    std::vector<std::pair<QByteArray, int>> sections;
    const ReviewState &review = state.Review;
    for (size_t position = 0; position < review.staleKey.size(); ++position) {
        if (!review.staleKey[position])
            continue;
        const QByteArray &section = state.PhraseKeyIndex[position].section;
        if (sections.empty() || sections.back().first != section)
            sections.emplace_back(section, 0);
        ++sections.back().second;
    }
    return sections;
}
