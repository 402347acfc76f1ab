#pragma once

struct EditingState;
class Toolkit;

// The select-cell step, run before the grid's current row changes to `row`: commits the
// target pane into the row being left, brings UntranslatedCount up to date and shows
// `row` decoded in the two panes. Does nothing while the main window is hidden.
void WideGridEditorSelectCell(EditingState &state, Toolkit &toolkit, int row);

// The commit of the select-cell step alone: when a row is shown, its target cell takes the
// encoded pane text, TargetModified and UntranslatedCount follow, and status panel 1 shows
// the count. The pane then counts as freshly shown (its length becomes ShownTargetLength,
// its modified flag is cleared), so the row may stay on show. Commands that change the
// table as a whole commit this way first.
void CommitShownRow(EditingState &state, Toolkit &toolkit);

// What the next commit changes UntranslatedCount by: the pane against the length it had
// when the row was shown.
int UncountedChange(const Toolkit &toolkit);

// The status panel 1 text for an untranslated count.
#include <QString>
inline QString StillToTranslateText(int count)
{
    return QString::number(count) + QStringLiteral(" still to translate");
}
