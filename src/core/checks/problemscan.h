#pragma once

#include "check.h"
#include "phrasesnapshot.h"
#include "rowchecks.h"

#include "core/langfiles/phrasetable.h"

#include <QHash>

#include <atomic>

class PairDocument;
class EditorSession;
class CheckEngine;
class Toolkit;

PhraseSnapshot TakePhraseSnapshot(const PairDocument &doc);
// The same with the header keys the caller keeps for the loaded key index.
PhraseSnapshot TakePhraseSnapshot(const PairDocument &doc, QHash<int, QByteArrayList> headerKeys);

// The decoded own translations of the keys whose own value still holds.
QHash<int, QString> DecodedOwnTargets(const PairDocument &doc);
// The same for the keys of one row.
QHash<int, QString> DecodedOwnTargetsOfRow(const PairDocument &doc, int row);

// Every key is judged by its own text: the row checks over each own translation in
// `ownTargets` (key position -> decoded text) that differs from its row's text, each finding
// naming its key; rows in row order. Own translations are rare, so this costs nothing much
// beside the scan of the rows.
std::vector<RowFindings> ScanOwnTargets(const PhraseTable &table, const PhraseKeyIndex &keys,
                                        const QHash<int, QString> &ownTargets, int sourceLangId,
                                        int targetLangId, const std::vector<const Check *> &checks,
                                        const CheckOptions &options);

// Every row of the snapshot with at least one finding, in row order, with the findings of the
// keys' own translations (ScanOwnTargets). Checks over the whole
// pair (PairCheck) run once after the rows, and their findings join their rows. Stops early, with
// what it has, when `cancel` becomes true. With `threads` above 1 a large file is shared out among
// that many threads; the checks are const, so they may run side by side.
std::vector<RowFindings> ScanRows(const PhraseSnapshot &snapshot,
                                  const std::vector<const Check *> &checks,
                                  const CheckOptions &options,
                                  const std::atomic_bool *cancel = nullptr, int threads = 1);

// "Find Next Problem": moves the grid, through the normal row change, to the first row after
// the current one with a finding of an enabled check. Shows "No problem found." when there
// is none; returns whether a row was found.
bool FindNextProblem(EditorSession &state, Toolkit &toolkit, const CheckEngine &engine,
                     const QHash<int, QByteArrayList> &headerKeys);

QString NoProblemFoundText();
