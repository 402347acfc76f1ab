#pragma once

#include <QObject>
#include <QString>

// What the editor's features listen to, so that none of them needs to know who loads, saves
// or closes: the window, a dialog's flow or a test raise these.
class EditorEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // A pair was loaded into the editing state and the grid shows it.
    void pairLoaded();
    // The target was written to `fileName`.
    void targetSaved(const QString &fileName);
    // The user chose to close without saving: unsaved work is given up on purpose.
    void discarded();
    // A translation run writes into the table: commands that would change its shape wait.
    void tableLocked(bool locked);
    // The window is closing; long work is to stop.
    void closing();
    // An undo or redo step of the file's history ran: it may hold changes no row's text shows
    // (confirmations). Raised by the Edit menu.
    void historyStepped();
    // The user ignored a finding of the Problems panel. Raised by the panel.
    void findingIgnored();
};
