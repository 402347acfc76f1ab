#pragma once

#include <QObject>

class QAction;
class QMenu;
class EditorShell;

// The Edit menu (after File) over the history of the loaded file, and the Ctrl+Z rule of the
// target pane: while the pane has typing of its own to undo, Ctrl+Z (and Redo) work there;
// once it has nothing left, they go to the file's history.
class EditMenu : public QObject
{
    Q_OBJECT

public:
    // Adds the menu to the window's menu bar, which is to hold the File menu only so far.
    explicit EditMenu(EditorShell &shell);

    QMenu *Edit1 = nullptr;
    QAction *Undo1 = nullptr;
    QAction *Redo1 = nullptr;
    QAction *RevertRow1 = nullptr;
    QAction *RevertToSaved1 = nullptr;
    QAction *CopySource1 = nullptr; // Copy Source to Target (Ctrl+B)

    void UndoClick();
    void RedoClick();
    void RevertRowClick();
    void RevertToSavedClick();
    // Puts the shown row's source text in the target pane, one undo in the pane away.
    void CopySourceClick();
    // Captions "Undo <what>" and "Redo <what>" as the history stands.
    void UpdateCaptions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool available() const;

    EditorShell &m_shell;
    bool m_enabledBeforeLock[5] = {true, true, true, true, true};
};
