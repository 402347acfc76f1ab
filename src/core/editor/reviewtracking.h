#pragma once

#include "core/document/reviewstate.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

class PairDocument;
class EditorSession;
struct ReviewChange;

// The review record's part in loading, editing, undoing and saving a pair: which keys are
// stale judged against the record (and the version history's baseline), a key confirmed when
// its text is written, the record written beside the target. Judging is a hash compare per key.

// "Track Source Changes" for one target in our settings file ([Review] Track.<file name>);
// nullopt when never set.
std::optional<bool> TrackingSetting(const QString &settingsFile, const QString &targetFile);
// Throws FileError naming the settings file.
void WriteTrackingSetting(const QString &settingsFile, const QString &targetFile, bool on);
// Tracking is on when the setting says so, else when the record's folder exists (a team
// committed it).
bool TrackingWanted(const QString &settingsFile, const QString &targetFile);

// After a load of `targetPath`: forgets the previous target's review state (our settings file
// stays), reads the record where there is one (its ignored findings hold with tracking off),
// resolves its git conflicts and judges every key. Returns the message for a record that
// cannot be read (the record is then empty and Review.recordProblem says why) or held
// conflicts; empty otherwise. Never throws.
QString OpenReviewRecord(PairDocument &doc, const QString &targetPath);
// What becomes of a record that cannot be read, and what the user can do.
QString RecordKeptAdvice();
// For each key whose record sides differ (ReviewRecord::otherSide): the side made for the
// key's present source text wins; where neither is, the first side's stays, so the key reads
// as stale (never as confirmed by mistake).
void ResolveRecordConflicts(PairDocument &doc);
// Forgets the review state of the previous pair, keeping our settings file (a pair taken in).
void ForgetReviewState(PairDocument &doc);

// The keys of each row and, with tracking on, the present sources' hashes, after the table or
// index changed.
void IndexReviewKeys(PairDocument &doc);
std::span<const int> KeysOfRow(const PairDocument &doc, int row);

// Whether the key has a translation: its own value, else its row's text.
bool KeyIsTranslated(const PairDocument &doc, int keyPosition);
// The hash the key's translation was made for (record, else baseline), when known.
std::optional<quint64> KeyBaseline(const PairDocument &doc, int keyPosition);

// "Needs Review" (reviewmarks.h): whether the key's mark holds, its translation being the one
// marked; the hash a mark of the key's translation holds now.
bool KeyNeedsReview(const PairDocument &doc, int keyPosition);
quint64 MarkedKeyHash(const PairDocument &doc, int keyPosition);
// Drops the marks whose translation changed since (the save, before the record is written);
// returns whether there were any.
bool DropLapsedMarks(PairDocument &doc);

// Judges every key anew (load, undo, redo, tracking switched), or the keys of one row.
void RejudgeStaleKeys(PairDocument &doc);
void RejudgeRow(PairDocument &doc, int row);

// Records the key's present source in the record when it differs; returns the change.
std::optional<ReviewChange> ConfirmKey(PairDocument &doc, int keyPosition);
// The same, noted in the open undo step. Returns whether the record changed.
bool ConfirmKey(EditorSession &state, int keyPosition);
// A row's text was written: with tracking on, its keys are confirmed when it is not empty.
void ConfirmEditedRow(EditorSession &state, int row);
// Undo and redo of a step's confirmations; the caller judges the keys anew.
void ApplyReviewChanges(PairDocument &doc, const std::vector<ReviewChange> &changes, bool back);

// Writes the record when tracking is on and it changed, or when it does not exist yet (with
// tracking off: when it exists and its ignored findings changed); keys no longer in the source
// are dropped. Never overwrites a record that cannot be read, nor conflicts that came after
// the load (throws FileError saying so); a record unreadable at load but repaired since keeps
// what it holds under this session's entries. Called by the save, after the target was
// written. Throws FileError.
void SaveReviewRecord(PairDocument &doc);
