#pragma once

#include "core/editor/recordededit.h"

#include <QString>

#include <utility>
#include <vector>

class EditorSession;
class Toolkit;

// The Edit menu's commands over the history of EditorSession::History. Each first commits the
// target pane (a typed text becomes a step of its own), then changes the table and moves the
// grid to the first row it changed through the normal row change, so that row is shown.
// Restoring covers the row texts, UntranslatedCount, LangID, LangName and TargetModified,
// which is false exactly when the history stands where the file was last saved.

// Captions of the Edit menu's first two items: "Undo <what>" / "Redo <what>", or plain
// "Undo" / "Redo" when there is nothing to take back or do again.
QString UndoCaption(const EditorSession &state);
QString RedoCaption(const EditorSession &state);

// Undo and Redo; false when there was nothing to do.
bool UndoEdit(EditorSession &state, Toolkit &toolkit);
bool RedoEdit(EditorSession &state, Toolkit &toolkit);

// The shown row back to its text at load, as one step. False when no row is shown or it
// already has that text.
bool RevertRow(EditorSession &state, Toolkit &toolkit);

// Asks, then takes the history back to the last save (Redo goes forward again). When the
// saved state has left the history, the pair is loaded again from disk. False when the user
// said No or there was nothing to revert.
bool RevertToSaved(EditorSession &state, Toolkit &toolkit);
QString RevertToSavedQuestion();
