#pragma once

#include <QString>

class EditorSession;
class Toolkit;

// The row searches and replacements of the Search menu and the Replace dialog. Each works on
// the phrase rows after the grid's current row (the header row is never looked at) and moves
// only through Toolkit::setGridRow, so the select-cell step commits the row being left.

inline QString NoMatchFoundText()
{
    return QStringLiteral("No match found.");
}
inline QString NoEmptyFieldFoundText()
{
    return QStringLiteral("No (more) empty field found.");
}
inline QString SearchFinishedText()
{
    return QStringLiteral("Search is finished.");
}
inline QString PhrasesChangedText(int count)
{
    return QStringLiteral("%1 phrases changed").arg(count);
}

// Find Next: selects the next row whose source or target text contains the find text, or
// shows "No match found.". Returns true when a row was selected.
bool FindNextPhrase(EditorSession &state, Toolkit &toolkit, const QString &findText,
                    bool matchCase);

// Find Next Empty: selects the next row whose target text is empty, or shows
// "No (more) empty field found.".
bool FindNextEmptyTarget(EditorSession &state, Toolkit &toolkit);

// Find Previous and Find Previous Empty: as the two above, over the rows before the grid's
// current one, nearest first, with the same messages.
bool FindPreviousPhrase(EditorSession &state, Toolkit &toolkit, const QString &findText,
                        bool matchCase);
bool FindPreviousEmptyTarget(EditorSession &state, Toolkit &toolkit);

// The Replace dialog's Find Next: as FindNextPhrase, over the target texts only.
bool FindNextTarget(EditorSession &state, Toolkit &toolkit, const QString &findText,
                    bool matchCase);

// The Replace dialog's Replace: replaces in the target text of the grid's current row when it
// contains the find text, then runs FindNextTarget. The row shown in the panes is committed
// first and its target pane then shows the new text, so an edit typed there takes part in the
// replacement instead of being overwritten.
void ReplaceInGridRow(EditorSession &state, Toolkit &toolkit, const QString &findText,
                      const QString &replacement, bool matchCase);

// Replace All: commits the row shown in the panes, replaces in every target text that contains
// the find text, and shows "Search is finished.", then "<n> phrases changed" in status panel 2.
// Undo takes it back as one step. After at least one replacement both panes
// are empty and no row is shown; the grid keeps its row. Returns the number of rows changed.
int ReplaceAllTargets(EditorSession &state, Toolkit &toolkit, const QString &findText,
                      const QString &replacement, bool matchCase);
