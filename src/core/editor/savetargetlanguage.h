#pragma once

class EditorSession;
class Toolkit;

// The editor's save: commits the pane, checks the file on disk and writes it (WriteTargetFile),
// with the questions and messages around it. Asks for a file name when the target
// has none yet or when `saveAs` is set, with the overwrite question for an existing file.
//
// Returns true when the file was written. A cancelled dialog writes and changes nothing;
// a failed write is shown to the user, leaves the file on disk as it was and keeps
// TargetModified set.
bool SaveTargetLanguage(EditorSession &state, Toolkit &toolkit, bool saveAs);
