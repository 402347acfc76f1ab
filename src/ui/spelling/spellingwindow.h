#pragma once

class SpellingController;
class EditorShell;

// Puts spelling into the main window: "Check Spelling" in a "Tools" menu before "?", a note
// beside the status panels, and the underline and context menu in the target pane. The
// controller belongs to the window.
SpellingController *InstallSpelling(EditorShell &shell);
