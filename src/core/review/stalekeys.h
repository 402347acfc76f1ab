#pragma once

// PLANNED INTERFACE (the review helper implements it; names and meanings are fixed, more may
// be added).

#include "core/editor/reviewstate.h"
#include "core/langfiles/phrasetable.h"

#include <QStringView>

struct EditingState;
struct SourceHistory; // core/history/sourcehistory.h
class Toolkit;

QByteArray ReviewKeyId(const PhraseKey &key); // section + '\n' + key

// 64-bit hash of a source text as the panes show it (decoded). Runs of white space count as
// one space and the ends are trimmed: a change of white space alone makes nothing stale.
quint64 SourceTextHash(QStringView decodedText);
// Hash of a finding's two texts, for "Ignore This Finding".
quint64 ReviewTextsHash(QStringView source, QStringView target);

// <folder of the target>/.glossmith/<target file name without .lng>.review
QString ReviewRecordPath(const QString &targetFile);

// Throws FileError naming the file (and line) for a corrupt or foreign record. A missing
// file reads as an empty record.
ReviewRecord ReadReviewRecord(const QString &path);
// Writes the record atomically, keys in the order of the source's key index (`order`), so
// diffs stay clean. Creates the folder. Throws FileError.
void WriteReviewRecord(const QString &path, const ReviewRecord &record,
                       const PhraseKeyIndex &order);

// Judges every key of the state: stale when tracking is on, the key's target text is not
// empty, and its source text's hash differs from the one its translation was made for: the
// record's, else the version history's (when `history` is given), else unknown (not stale).
// Fills state.Review.staleKey, staleKeys and oldSource (from the history).
void JudgeStaleKeys(EditingState &state, const SourceHistory *history);

// The rows with at least one stale key.
bool RowIsStale(const EditingState &state, int row);
int StaleRowCount(const EditingState &state);

// "Confirm Translation": records the present source text for every key of the row without
// changing any text; one undo step. Returns the number of keys confirmed.
int ConfirmRow(EditingState &state, Toolkit &toolkit, int row);
// Confirms every translated key (glossmith-cli review --confirm-all).
int ConfirmAll(EditingState &state);

// Turns tracking on or off for the loaded target (our own setting); turning it on adopts the
// record: keys without an entry get the baseline of the version history where known, else
// the present source.
void SetTracking(EditingState &state, bool on, const SourceHistory *history);

// Writes the record when tracking is on and it changed (called by the save, after the
// target was written). Throws FileError.
void SaveReviewRecord(EditingState &state);

// "Ignore This Finding" and whether a finding is ignored now.
void IgnoreFinding(EditingState &state, int keyPosition, const QString &check);
bool FindingIgnored(const ReviewRecord &record, const QByteArray &keyId, const QString &check,
                    QStringView source, QStringView target);
