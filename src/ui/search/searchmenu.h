#pragma once

class EditorSession;
class Toolkit;
class TFindForm;
class TReplaceForm;

// The Search menu's commands, for the main window to call from its menu items.

// Find... (Ctrl+F): shows the Find dialog; when it is closed with Find Next, searches.
void SearchClick(EditorSession &state, Toolkit &toolkit, TFindForm &findForm);
// Find Next (F3): searches with the Find dialog's text and Match case; opens the dialog
// instead while its find text is empty.
void SearchNextClick(EditorSession &state, Toolkit &toolkit, TFindForm &findForm);
// Find Next Empty (F9).
void NextEmpty1Click(EditorSession &state, Toolkit &toolkit);
// Find Previous (Shift+F3) and Find Previous Empty (Shift+F9), their counterparts upwards.
void SearchPreviousClick(EditorSession &state, Toolkit &toolkit, TFindForm &findForm);
void PreviousEmptyClick(EditorSession &state, Toolkit &toolkit);
// Replace... (Ctrl+H): shows the Replace dialog modally over the state and grid.
void ReplaceClick(EditorSession &state, Toolkit &toolkit, TReplaceForm &replaceForm);
