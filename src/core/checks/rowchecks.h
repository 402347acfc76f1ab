#pragma once

#include "check.h"
#include "phrasesnapshot.h"

#include "core/langfiles/phrasetable.h"

#include <QByteArrayList>
#include <QHash>

#include <vector>

// What a check of one row is given, and how the findings of several scans come together.

// The key lines a row is written under that could read back as a header: only keys that
// start with "[" can. Most files have none, so the map is small.
QHash<int, QByteArrayList> HeaderRiskKeys(const PhraseKeyIndex &index);

// For every table row, the position in the key index of its first key, or -1.
std::vector<int> FirstKeyOfRows(const PhraseKeyIndex &index, int rowCount);

// What a check of one row needs, taken from the table (stored texts are decoded here).
CheckInput RowCheckInput(const PhraseTable &table, int row, int sourceLangId, int targetLangId,
                         const QHash<int, QByteArrayList> &headerKeys);

// Adds `more` to `rows`; both in row order, and so is the result.
void MergeRowFindings(std::vector<RowFindings> &rows, std::vector<RowFindings> more);
