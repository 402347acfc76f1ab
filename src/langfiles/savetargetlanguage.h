#pragma once

struct EditingState;
class TIniFile32;
class Toolkit;

// Writes the [General] keys and every key of the key index into the target file, which is
// updated in place and replaced atomically in one write. Asks for a file name when the target
// has none yet or when `saveAs` is set, with the overwrite question for an existing file.
//
// Returns true when the file was written. A cancelled dialog writes and changes nothing;
// a failed write is shown to the user, leaves the file on disk as it was and keeps
// TargetModified set.
bool SaveTargetLanguage(EditingState &state, Toolkit &toolkit, bool saveAs);

// The writes of a save into an open store: the [General] keys, then every key of the index.
void WriteTargetKeys(const EditingState &state, TIniFile32 &store);
