#pragma once

class PhraseTable;

// True when the row's target differs from its text at load (PhraseTable::loadedTarget) in
// what the panes show; a text only rewritten by moving through it (a dropped "\r") does not
// count. The table keeps the texts at load itself, so telling the rows changed in this
// session needs no copy of them.
bool ChangedInSession(const PhraseTable &table, int row);
