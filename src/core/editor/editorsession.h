#pragma once

#include "core/document/pairdocument.h"
#include "core/editor/changedrows.h"
#include "core/editor/edithistory.h"
#include "core/langfiles/disksnapshot.h"

#include <QString>

// The editor's session over the loaded pair: the document, and what only the window's work
// on it knows (the shown row, the modified flag, the undo history, the journal's marks, the
// disk watch, the lock). The main window owns the one instance for the whole run; its commands
// work on it, never on a copy.
class EditorSession
{
public:
    EditorSession()
    {
        // Rows set since the journal last looked: the document tells each change.
        QObject::connect(&m_document, &PairDocument::rowChanged, &m_document,
                         [this](int row) { UnjournaledRows.note(row); });
        QObject::connect(&m_document, &PairDocument::pairTaken, &m_document,
                         [this] { UnjournaledRows.noteAll(); });
    }
    EditorSession(const EditorSession &) = delete;
    EditorSession &operator=(const EditorSession &) = delete;

    PairDocument &doc() { return m_document; }
    const PairDocument &doc() const { return m_document; }

    int CurrentRow = -1; // row shown in the panes; -1 = none
    bool TargetModified = false;

    // Folder of the program file, ending in "/". Set once at start.
    QString ProgramFolder;

    // The target file as last read or written, to notice changes made by other programs.
    DiskSnapshot TargetOnDisk;
    // True while a save compares the target with the disk: its work runs while the window goes
    // on, and the check on regaining focus waits for the next time.
    bool CheckingDisk = false;
    // A target file another editor holds: the window works, the save refuses this path.
    QString ReadOnlyTarget;

    // The undo history since the load.
    EditHistory History;
    // Rows set since the recovery journal last looked.
    ::ChangedRows UnjournaledRows;

private:
    PairDocument m_document;
};
