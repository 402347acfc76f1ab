#pragma once

class EditorSession;
class Toolkit;

// The select-cell step, run before the grid's current row changes to `row`: commits the
// target pane into the row being left, brings UntranslatedCount up to date and shows
// `row` decoded in the two panes. Does nothing while the main window is hidden.
void WideGridEditorSelectCell(EditorSession &state, Toolkit &toolkit, int row);

// How a commit counts the row it commits.
enum class Counting
{
    // The select-cell step: UntranslatedCount follows at once.
    Now,
    // The save: only typing in a phrase row is committed, and its count waits for the row's
    // next commit (EditHistory::uncounted), so the figure on show does not move.
    AtNextCommit,
};

// The one commit of the target pane into the shown row: when a row is shown, its target cell
// takes the encoded pane text and TargetModified follows. Counted now, UntranslatedCount and
// status panel 1 follow too, and the pane counts as freshly shown (its length becomes
// ShownTargetLength, its modified flag is cleared), so the row may stay on show. Commands
// that change the table as a whole commit this way first.
void CommitShownRow(EditorSession &state, Toolkit &toolkit, Counting counting = Counting::Now);

// What the next commit changes UntranslatedCount by: the pane against the length it had
// when the row was shown.
int UncountedChange(const Toolkit &toolkit);

// The status panel 1 text for an untranslated count.
#include <QString>
inline QString StillToTranslateText(int count)
{
    return QString::number(count) + QStringLiteral(" still to translate");
}
