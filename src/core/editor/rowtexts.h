#pragma once

#include <QString>

#include <vector>

class EditorSession;
class PairDocument;
class Toolkit;

// A row's new target text, as the table stores it.
struct RowText
{
    int row = 0;
    QString text;
    // What the target pane shows when the row is on show, if not the decoded text: a
    // translation run shows its answer as it came (decoding does not undo the encoding).
    QString paneText = QString();
};

// How one bulk update treats the rows, the target pane and the counters. Callers differ only
// here.
struct RowUpdate
{
    // The undoable step's name; inside an open step (a translation run) the rows join it.
    QString what = QStringLiteral("Changes on Disk");
    // Fills (memory, translation runs): only rows without a text take one, never an empty
    // one, and never the shown row while the translator writes in its pane. Otherwise every
    // row takes its text, and a pane with typing in it keeps the typing, which wins when the
    // row is left.
    bool fillEmptyOnly = false;
    // Replace All leaves the untranslated count and the status bar as they were.
    bool keepCounters = false;
    // Fills from the memory and translation runs: the rows written are marked Needs Review
    // until a person edits or confirms them.
    bool markForReview = false;
};

// The one bulk update of row texts: puts the texts into their rows in order (a later change of
// the same row wins), keeps the untranslated count, refreshes the grid and the shown row's
// pane, and marks the target modified when a text changed. Rows outside the table and texts
// equal to the row's present one are skipped. One call is one undoable step. Returns the
// number of changes that took effect.
int SetRowTexts(EditorSession &state, Toolkit &toolkit, const std::vector<RowText> &changes,
                const RowUpdate &update = {});
// The same on a document alone (glossmith-cli): the rows and the count only, no undo step.
int SetRowTexts(PairDocument &doc, const std::vector<RowText> &changes,
                const RowUpdate &update = {});
