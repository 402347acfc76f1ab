#pragma once

#include "core/editor/changedrows.h"
#include "core/editor/ownvalues.h"
#include "core/editor/version.h"
#include "core/langfiles/disksnapshot.h"
#include "core/langfiles/phrasetable.h"
#include "edithistory.h"
#include "reviewstate.h"

#include <QByteArray>
#include <QSet>
#include <QString>

// Everything the editor knows about the loaded pair. The main window owns the one instance
// for the whole run; every command reads and changes it, never a copy.
struct EditingState
{
    ::PhraseTable PhraseTable;
    ::PhraseKeyIndex PhraseKeyIndex;
    int UntranslatedCount = 0;
    int CurrentRow = -1; // row shown in the panes; -1 = none
    bool TargetModified = false;
    QString SourceFileName; // full paths
    QString TargetFileName; // empty for a new target language
    int SourceLangID = 0;
    int TargetLangID = 0;
    QString SourceLangName;
    QString TargetLangName;
    QByteArray HostVersion;
    QByteArray EditorVersion = GlossmithVersion;

    // Folder of the program file, ending in "/". Set once at start.
    QString ProgramFolder;

    // Positions in PhraseKeyIndex whose value in the target file is not valid UTF-8.
    // The save leaves those values alone while their row's target is empty.
    QSet<int> MalformedTargetKeys;

    // SHA-256 of the source's bytes as the load read them (the recovery journal names the
    // source by it); empty when unknown, and then the file is read for it.
    QByteArray SourceHash;
    // The target file as last read or written, to notice changes made by other programs.
    DiskSnapshot TargetOnDisk;
    // True while a save compares the target with the disk: its work runs while the window goes
    // on, and the check on regaining focus waits for the next time.
    bool CheckingDisk = false;
    // A target file another editor holds: the window works, the save refuses this path.
    QString ReadOnlyTarget;
    // Keys whose own translation differs from the text their shared row shows.
    ::OwnTargetValues OwnTargetValues;

    // The undo history since the load.
    EditHistory History;
    // Rows set since the recovery journal last looked (StoreTargetText notes them).
    ::ChangedRows UnjournaledRows;

    // Which keys' sources changed since they were translated, and the record that says so.
    ReviewState Review;
};
