/*
 * Keeps the stale flags of translation keys in step with the record, the version history and the
 * translation memory, and carries out the commands that change them. JudgeStaleKeys rebuilds
 * baselines and old texts and then hands over to RejudgeStaleKeys; the row and section queries
 * just read the flags this leaves. Confirming, switching tracking and ignoring findings change the
 * record held in the document's ReviewState, and the first two judge again afterwards so the flags
 * match. Translatable rows are numbered from 1, as row 0 is the header.
 */
#include "stalekeys.h"

#include <functional>

#include "core/document/ownvalues.h"
#include "core/editor/editorsession.h"
#include "core/editor/recordededit.h"
#include "core/editor/selectcell.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/phrasecodec.h"
#include "historybaseline.h"

#include <QFileInfo>

void JudgeStaleKeys(PairDocument &doc, const SourceHistory *history)
{
    ReviewState &review = doc.reviewState();
    // The arrays of the review state are indexed by key position, so a size that differs from the
    // key index means they do not describe the present keys.
    if (review.sourceHash.size() != doc.PhraseKeyIndex().size())
        IndexReviewKeys(doc);
    review.baseline.clear();
    review.oldSource.clear();
    // The history goes first because TakeOldSources fills gaps and leaves an old text already
    // present alone.
    if (history)
        TakeHistoryBaseline(doc, *history);
    TakeOldSources(doc, QHash<int, QString>(review.memorySource));
    RejudgeStaleKeys(doc);
}

void TakeOldSources(PairDocument &doc, const QHash<int, QString> &found)
{
    ReviewState &review = doc.reviewState();
    review.memorySource = found;
    for (auto old = found.cbegin(); old != found.cend(); ++old)
        if (!review.oldSource.contains(old.key()))
            review.oldSource.insert(old.key(), *old);
}

bool RowIsStale(const PairDocument &doc, int row)
{
    // With a count of zero the answer is known without looking up the row's keys.
    if (doc.Review().staleKeys == 0)
        return false;
    for (const int position : KeysOfRow(doc, row))
        if (doc.Review().staleKey[size_t(position)])
            return true;
    return false;
}

int StaleRowCount(const PairDocument &doc)
{
    if (doc.Review().staleKeys == 0)
        return 0;
    int count = 0;
    for (int row = 1; row < doc.PhraseTable().rowCount(); ++row)
        count += int(RowIsStale(doc, row));
    return count;
}

QString ConfirmTranslationStepName()
{
    return QStringLiteral("Confirm Translation");
}

namespace {

// The key's target text as the panes show it: its own translation, else its row's.
QString decodedTarget(const PairDocument &doc, int keyPosition)
{
    if (const QByteArray *own = KeptOwnValue(doc, keyPosition))
        return DecodePhraseText(QString::fromUtf8(*own));
    // Phrases count from 0 and their rows from 1, so phrase 4 is found in row 5.
    return DecodePhraseText(
        doc.PhraseTable().target(doc.PhraseKeyIndex().phrase(size_t(keyPosition)) + 1));
}

// Confirms the translated keys of the rows through `confirm`, which says whether it changed
// the record, and judges the rows anew.
int confirmKeys(PairDocument &doc, int firstRow, int endRow,
                const std::function<bool(int)> &confirm)
{
    int confirmed = 0;
    // endRow is exclusive, and untranslated keys are passed over without calling confirm.
    for (int row = firstRow; row < endRow; ++row) {
        for (const int position : KeysOfRow(doc, row))
            if (KeyIsTranslated(doc, position))
                confirmed += int(confirm(position));
        RejudgeRow(doc, row);
    }
    return confirmed;
}

} // namespace

int ConfirmRow(EditorSession &state, Toolkit &toolkit, int row)
{
    if (!state.doc().reviewState().tracking || row < 1 ||
        row >= state.doc().PhraseTable().rowCount())
        return 0;
    // Typing in the pane is committed first, which confirms the row by itself.
    if (row == state.CurrentRow)
        CommitShownRow(state, toolkit);
    int confirmed = 0;
    {
        // The block closes the edit before rowChanged runs, so the toolkit is told once the step
        // is complete.
        RecordedEdit edit(state, ConfirmTranslationStepName());
        confirmed = confirmKeys(state.doc(), row, row + 1,
                                [&state](int position) { return ConfirmKey(state, position); });
    }
    toolkit.rowChanged(row);
    return confirmed;
}

int ConfirmAll(PairDocument &doc)
{
    if (!doc.reviewState().tracking)
        return 0;
    return confirmKeys(doc, 1, doc.PhraseTable().rowCount(),
                       [&doc](int position) { return ConfirmKey(doc, position).has_value(); });
}

void SetTracking(PairDocument &doc, bool on, const SourceHistory *history)
{
    // Written before the early return and before the state changes: the setting is stored even
    // when tracking already has that value, and a throw leaves the state as it was.
    WriteTrackingSetting(doc.reviewState().settingsFile, doc.TargetFileName(), on);
    ReviewState &review = doc.reviewState();
    if (review.tracking == on)
        return;
    review.tracking = on;
    if (review.recordPath.isEmpty() && !doc.TargetFileName().isEmpty())
        review.recordPath = ReviewRecordPath(doc.TargetFileName());
    if (!on) {
        RejudgeStaleKeys(doc);
        return;
    }
    JudgeStaleKeys(doc, history);
    // Adopting: what is not recorded yet counts as made for its baseline, else for now.
    for (int position = 0; position < int(doc.PhraseKeyIndex().size()); ++position) {
        // A key without a translation has nothing that was made for a source, so it gets no entry.
        if (!KeyIsTranslated(doc, position))
            continue;
        const QByteArray id = ReviewKeyId(doc.PhraseKeyIndex()[size_t(position)]);
        if (review.record.confirmed.contains(id))
            continue;
        // A key with baseline 7 and present hash 9 is recorded with 7 and so counts as stale
        // below; with no baseline it gets 9 and does not.
        review.record.confirmed.insert(
            id, review.baseline.value(position, review.sourceHash[size_t(position)]));
        review.recordModified = true;
    }
    RejudgeStaleKeys(doc);
}

void IgnoreFinding(PairDocument &doc, int keyPosition, const QString &check)
{
    const PhraseKey &key = doc.PhraseKeyIndex()[size_t(keyPosition)];
    const int row = key.phrase + 1;
    const QString source = DecodePhraseText(doc.PhraseTable().source(row));
    const QString target = decodedTarget(doc, keyPosition);
    std::vector<IgnoredFinding> &list = doc.reviewState().record.ignored[ReviewKeyId(key)];
    // A merge may have left the check ignored for older texts too: the present ones replace them.
    std::erase_if(list, [&check](const IgnoredFinding &known) { return known.check == check; });
    // The hash covers both texts, so a later edit of either one lets the finding show again.
    list.push_back({check, ReviewTextsHash(source, target)});
    doc.reviewState().recordModified = true;
}

bool IgnoredFindingsKept(const PairDocument &doc)
{
    return ReviewRecordKept(doc);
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

std::shared_ptr<const StaleKeyList> TakeStaleKeys(const PairDocument &doc)
{
    // A copy of the judged state: later judging changes the document's flags but not a list handed
    // out.
    auto list = std::make_shared<StaleKeyList>();
    const ReviewState &review = doc.Review();
    for (size_t position = 0; position < review.staleKey.size(); ++position)
        if (review.staleKey[position]) {
            list->keys.push_back(int(position));
            const auto old = review.oldSource.constFind(int(position));
            if (old != review.oldSource.cend())
                list->oldSource.insert(int(position), *old);
        }
    return list;
}

std::vector<std::pair<QByteArray, int>> StaleKeysBySection(const PairDocument &doc)
{
    std::vector<std::pair<QByteArray, int>> sections;
    const ReviewState &review = doc.Review();
    for (size_t position = 0; position < review.staleKey.size(); ++position) {
        if (!review.staleKey[position])
            continue;
        const QByteArray &section = doc.PhraseKeyIndex()[position].section;
        // Comparing with the last group alone relies on keys of one section standing together in
        // the index. Stale keys in sections A, A, B give A 2 and B 1.
        if (sections.empty() || sections.back().first != section)
            sections.emplace_back(section, 0);
        ++sections.back().second;
    }
    return sections;
}
