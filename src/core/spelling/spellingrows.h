#pragma once

#include "spellchecker.h"

#include <QList>

#include <functional>

class PhraseTable;

// The misspelled words of one phrase row's target text, positions in the decoded text.
struct RowMisspellings
{
    int row = 0;
    QList<Misspelling> words;
};

// Checks the target text of every phrase row (rows 1 to N; empty ones are skipped) on all
// cores, decoded as the target pane shows it. Rows come back in table order. `progress`,
// when given, is called on the calling thread now and then with the rows done so far.
QList<RowMisspellings> CheckTargetRows(const PhraseTable &table, const SpellChecker &checker,
                                       const std::function<void(int done)> &progress = {});
