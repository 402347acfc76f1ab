#pragma once

#include <QString>

#include <optional>

class EditorSession;
class LocaleProvider;
class Toolkit;

// What the user confirmed in Select Languages; an empty optional is a list with no
// selection.
struct LanguageChoice
{
    std::optional<QString> sourcePath;
    bool newTarget = false;             // the "New Target Language" tab is active
    std::optional<QString> targetPath;  // existing target file
    std::optional<int> newTargetLangID; // catalogue entry for a new target
    QString folder; // the folder listed, ending in "/"; empty: the one the state names
};

// Sets the file names (and, for a new target, TargetLangID and TargetLangName) and loads the
// pair. Returns true when it was loaded. When the load is declined or fails, the names,
// identifier and language name go back to those of the pair still shown, so a later save
// never writes that pair into the declined file; a read error is shown. A choice with no
// source, or no target, changes nothing. Once loaded, the listed folder becomes the one whose
// files later showings list and where a new target is saved.
bool ApplyLanguageChoice(EditorSession &state, Toolkit &toolkit, const LocaleProvider &locale,
                         const LanguageChoice &choice);

// Offers to save unsaved changes before another pair is chosen. Returns false when the
// command must stop: Cancel, or Yes with a save that did not complete, so the edits are
// never dropped by the load that would follow.
bool SaveBeforeSelectingLanguages(EditorSession &state, Toolkit &toolkit);
