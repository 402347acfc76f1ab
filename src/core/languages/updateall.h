#pragma once

#include <functional>

struct EditingState;
class Toolkit;

// Brings every language file of the program folder up to date with the master file
// "German.lng": each one is loaded as the target against the master and saved again, through
// the same load and save as the editor's own commands. `showDone` shows the "DONE!" box when
// the run went through every file.
//
// Unsaved changes are offered for saving first; Cancel, or a save that does not complete,
// stops before anything happens. A master that is missing, has no [General] section or yields
// no phrase row stops the run before anything is written. A file that cannot be read or
// written ends the run with a message naming it; the files before it stay saved. Afterwards
// the editing state names the pair that is actually loaded, never a skipped or declined file.
//
// Returns true when the run went through every file.
bool UpdateAllLanguageFiles(EditingState &state, Toolkit &toolkit,
                            const std::function<void()> &showDone);
