#pragma once

class TIniFile32;
class EditorSession;
class Toolkit;

// What the user chose when the target file changed on disk.
enum class DiskAnswer
{
    Merge,     // keys only they changed take theirs, only we changed take ours
    Overwrite, // write ours, as if the file had not changed
    Cancel     // write nothing
};

enum class SaveCheck
{
    Proceed,  // write as usual
    Written,  // the check wrote the file itself (merged, or recreated)
    Cancelled // write nothing
};

// Before a save to the file that was read: compares it with the disk and asks when it changed
// or was deleted. A file opened read-only is refused with a message. Throws FileError when
// the file on disk cannot be read or the merge cannot be written.
SaveCheck CheckTargetBeforeSave(EditorSession &state, Toolkit &toolkit);

// When the main window regains focus: asks once about a changed or deleted target. A merge
// brings their changes into the table (ours stay as unsaved edits); nothing is written.
void CheckTargetOnFocus(EditorSession &state, Toolkit &toolkit);

// After a save: the file on disk becomes the base of the next comparison.
void RememberTargetOnDisk(EditorSession &state);
