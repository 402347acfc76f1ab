#pragma once

#include <QString>

#include <vector>

struct EditingState;
class Toolkit;

// A row's new target text, as the table stores it.
struct RowText
{
    int row = 0;
    QString text;
};

// Puts the texts into their rows in order (a later change of the same row wins), keeps the
// untranslated count, refreshes the grid and, unless the user is typing there, the target
// pane. Rows outside the table are skipped. Marks the target modified when a text changed.
// One call is one undoable step, named `what`. Returns the number of rows whose text changed.
int ApplyRowTexts(EditingState &state, Toolkit &toolkit, const std::vector<RowText> &changes,
                  const QString &what = QStringLiteral("Changes on Disk"));
