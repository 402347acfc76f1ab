#pragma once

#include "core/langfiles/filenames.h"

#include <QByteArray>
#include <QString>

class EditorSession;
struct LanguagePair;
class Toolkit;

// Merges a source and a target language file into the editing state: one row per distinct
// source text, the key index, the counters, the [General] values, the header and the panes,
// then shows row 1 through the select-cell step.
//
// An empty target path means a new target language: TargetLangID and TargetLangName keep
// the values the caller set. The caller sets SourceFileName and TargetFileName itself.
//
// Returns false when the user declined the version warning. Throws FileError when a file
// cannot be read or the source yields no phrase row. In both cases nothing of the editing
// state has changed.
bool LoadLanguageFiles(EditorSession &state, Toolkit &toolkit, const QString &sourcePath,
                       const QString &targetPath);

// Puts a merged pair into the editing state (rows, key index, counters, [General] values,
// the target on disk) and clears the history; the grid and the panes are the caller's.
void TakeLanguagePair(EditorSession &state, LanguagePair pair);

// True when the target's host version is newer than the source's. Versions compare as
// decimal fractions of their leading run of digits and points ("3.10" reads as 3.1).
bool CompareVersions(const QByteArray &sourceVersion, const QByteArray &targetVersion);
