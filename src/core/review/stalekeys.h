#pragma once

// Which keys' sources changed since they were translated, and the commands around it. The
// record's file and the part it plays in loading, editing, undoing and saving live in the
// editing state's folder (reviewrecord.h, reviewtracking.h), as the load and the save call them.

#include "core/document/reviewstate.h"
#include "core/editor/reviewmarks.h"
#include "core/editor/reviewrecord.h"
#include "core/editor/reviewtracking.h"
#include "core/langfiles/phrasetable.h"

#include <QStringView>

#include <memory>

class PairDocument;
class EditorSession;
struct SourceHistory; // core/history/sourcehistory.h
class Toolkit;

// Judges every key of the state: stale when tracking is on, the key's target text is not
// empty, and its source text's hash differs from the one its translation was made for: the
// record's, else the version history's (when `history` is given), else unknown (not stale).
// Fills the review state's staleKey, staleKeys and oldSource (from the history, else from
// what the translation memory told, memorySource).
void JudgeStaleKeys(PairDocument &doc, const SourceHistory *history);

// Old source texts (decoded) by key position from elsewhere than the history (the
// translation memory): kept for every later judging, and shown where the history knows none.
// Changes no key's staleness.
void TakeOldSources(PairDocument &doc, const QHash<int, QString> &found);

// The rows with at least one stale key.
bool RowIsStale(const PairDocument &doc, int row);
int StaleRowCount(const PairDocument &doc);

// The step name of "Confirm Translation".
QString ConfirmTranslationStepName();
// "Confirm Translation": records the present source text for every key of the row without
// changing any text; one undo step. Returns the number of keys confirmed.
int ConfirmRow(EditorSession &state, Toolkit &toolkit, int row);
// Confirms every translated key (glossmith-cli review --confirm-all); one undo step.
int ConfirmAll(PairDocument &doc);

// Turns tracking on or off for the loaded target (our own setting); turning it on adopts the
// record: keys without an entry get the baseline of the version history where known, else
// the present source. Throws FileError when our settings file cannot be written.
void SetTracking(PairDocument &doc, bool on, const SourceHistory *history);

// "Ignore This Finding" and whether a finding is ignored now.
void IgnoreFinding(PairDocument &doc, int keyPosition, const QString &check);
// Whether ignored findings outlive the session: the record keeps them, and it is written with
// tracking on, or with tracking off where it exists and can be read.
bool IgnoredFindingsKept(const PairDocument &doc);
bool FindingIgnored(const ReviewRecord &record, const QByteArray &keyId, const QString &check,
                    QStringView source, QStringView target);

// The stale keys as the source-changed check reads them: key positions in index order, with
// the old source text where known.
struct StaleKeyList
{
    std::vector<int> keys;
    QHash<int, QString> oldSource;
};
std::shared_ptr<const StaleKeyList> TakeStaleKeys(const PairDocument &doc);

// Per section of the key index, the number of stale keys (sections in index order, those
// without one left out).
std::vector<std::pair<QByteArray, int>> StaleKeysBySection(const PairDocument &doc);
