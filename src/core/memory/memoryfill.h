#pragma once

#include "core/editor/rowtexts.h"

#include <QString>

#include <vector>

class PairDocument;
class EditorSession;
class Toolkit;
class TranslationMemory;

// The untranslated rows (an empty target text) with their source texts.
std::vector<RowText> UntranslatedRows(const PairDocument &doc);

// For each given row (row, source text), the newest translation of exactly that source text
// for the language pair, when the memory has one.
std::vector<RowText> ComputeFills(TranslationMemory &memory, int sourceLang, int targetLang,
                                  const std::vector<RowText> &untranslated);

// Gives each row its text, as one change of the table: counters, the modified flag, the grid
// and the shown row follow. A row that has a text by now (also the shown row with typing in
// the pane) is left as it is. One undoable step. Returns the number of rows filled.
int ApplyMemoryFills(EditorSession &state, Toolkit &toolkit, const std::vector<RowText> &fills);
// The same where no window shows the table.
int ApplyMemoryFills(PairDocument &doc, const std::vector<RowText> &fills);
