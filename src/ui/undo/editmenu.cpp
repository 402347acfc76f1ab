/*
 * Connects the Edit menu and the target pane's undo keys to the history of the loaded file. A menu
 * command first checks that the table is not locked, then changes the session and refreshes the
 * Undo and Redo captions. Keys pressed in the pane come through the event filter, which spends the
 * pane's own undo steps before it calls the same handlers as the menu. Copying the source goes the
 * other way: it edits the pane's text and leaves the table alone.
 */
#include "editmenu.h"

#include "core/document/ownvalues.h"
#include "core/editor/editorevents.h"
#include "core/editor/editorsession.h"
#include "core/langfiles/phrasecodec.h"
#include "core/undo/undocommands.h"
#include "ui/editor/editorshell.h"
#include "ui/editor/panereplace.h"
#include "ui/editor/phrasegridmodel.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>

#include <iterator>

namespace {

// The item starts without text: Undo1 and Redo1 get theirs from UpdateCaptions, the other callers
// set a fixed one.
QAction *AddItem(QMenu *menu, const char *name, EditMenu *owner, void (EditMenu::*handler)())
{
    QAction *item = menu->addAction(QString());
    item->setObjectName(QLatin1String(name));
    QObject::connect(item, &QAction::triggered, owner, handler);
    return item;
}

enum class PaneKey
{
    Other,
    Undo,
    Redo
};

// Accepts both Ctrl+Y and Ctrl+Shift+Z as Redo even where the platform's standard key is only one
// of them. The pair matches the shortcuts of Redo1, so the keys mean the same in the pane as
// elsewhere in the window.
PaneKey Classify(const QKeyEvent *key)
{
    if (key->matches(QKeySequence::Undo))
        return PaneKey::Undo;
    const QKeyCombination combination = key->keyCombination();
    if (key->matches(QKeySequence::Redo) ||
        combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
        combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
        return PaneKey::Redo;
    return PaneKey::Other;
}

} // namespace

EditMenu::EditMenu(EditorShell &shell) : QObject(shell.mainWindow()), m_shell(shell)
{
    setObjectName(QStringLiteral("EditMenu"));
    Edit1 = shell.addMenu(QStringLiteral("Edit1"), QStringLiteral("Edit"));
    Undo1 = AddItem(Edit1, "Undo1", this, &EditMenu::UndoClick);
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = AddItem(Edit1, "Redo1", this, &EditMenu::RedoClick);
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    Edit1->addSeparator()->setObjectName(QStringLiteral("N6"));
    RevertRow1 = AddItem(Edit1, "RevertRow1", this, &EditMenu::RevertRowClick);
    RevertRow1->setText(QStringLiteral("Revert Row"));
    RevertToSaved1 = AddItem(Edit1, "RevertToSaved1", this, &EditMenu::RevertToSavedClick);
    RevertToSaved1->setText(QStringLiteral("Revert to Saved"));
    Edit1->addSeparator()->setObjectName(QStringLiteral("N7"));
    CopySource1 = AddItem(Edit1, "CopySource1", this, &EditMenu::CopySourceClick);
    CopySource1->setText(QStringLiteral("Copy Source to Target"));
    CopySource1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(Edit1, &QMenu::aboutToShow, this, &EditMenu::UpdateCaptions);
    UpdateCaptions();
    // Nothing changes the table under a translation run: its commands wait, as they were.
    connect(&shell.events(), &EditorEvents::tableLocked, this, [this](bool locked) {
        // The position in this list is also the slot in m_enabledBeforeLock, so a new item needs a
        // larger array there. Locking stores each state before disabling, and unlocking puts it
        // back: an item that was already disabled stays disabled.
        QAction *const items[] = {Undo1, Redo1, RevertRow1, RevertToSaved1, CopySource1};
        for (size_t i = 0; i < std::size(items); ++i) {
            if (locked)
                m_enabledBeforeLock[i] = items[i]->isEnabled();
            items[i]->setEnabled(locked ? false : m_enabledBeforeLock[i]);
        }
    });

    shell.targetPane()->installEventFilter(this);

    // The row's keys with their own translations, on the grid row.
    if (auto *model = qobject_cast<PhraseGridModel *>(shell.grid()->model()))
        model->setToolTipProvider(
            [&state = shell.state()](int row) { return OwnValuesContext(state.doc(), row); });
}

// The enabled state of Undo1 stands for the whole menu here; Redo and both Revert commands ask it
// too.
bool EditMenu::available() const
{
    // Nothing changes the table under a translation run.
    return Undo1->isEnabled() && !m_shell.tableLocked();
}

void EditMenu::UpdateCaptions()
{
    Undo1->setText(UndoCaption(m_shell.state()));
    Redo1->setText(RedoCaption(m_shell.state()));
}

void EditMenu::UndoClick()
{
    if (available()) {
        UndoEdit(m_shell.state(), m_shell.toolkit());
        emit m_shell.events().historyStepped();
    }
    // Runs even when the step was refused, so the caption agrees with the history either way.
    UpdateCaptions();
}

void EditMenu::RedoClick()
{
    if (available()) {
        RedoEdit(m_shell.state(), m_shell.toolkit());
        emit m_shell.events().historyStepped();
    }
    UpdateCaptions();
}

void EditMenu::RevertRowClick()
{
    if (available())
        RevertRow(m_shell.state(), m_shell.toolkit());
    UpdateCaptions();
}

void EditMenu::RevertToSavedClick()
{
    if (available())
        RevertToSaved(m_shell.state(), m_shell.toolkit());
    UpdateCaptions();
}

void EditMenu::CopySourceClick()
{
    const EditorSession &state = m_shell.state();
    // Row 0 is refused as well as rows past the end: with a rowCount of 5, rows 1 to 4 can be
    // copied.
    if (m_shell.tableLocked() || state.CurrentRow < 1 ||
        state.CurrentRow >= state.doc().PhraseTable().rowCount())
        return;
    // An edit of the pane like typing: the next row change commits it as one step.
    ReplacePaneText(m_shell.targetPane(),
                    DecodePhraseText(state.doc().PhraseTable().source(state.CurrentRow)));
}

bool EditMenu::eventFilter(QObject *watched, QEvent *event)
{
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (watched != m_shell.targetPane() || (!override && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const PaneKey kind = Classify(key);
    if (kind == PaneKey::Other)
        return QObject::eventFilter(watched, event);
    // Qt asks with ShortcutOverride before it triggers a shortcut. Without the accept, Undo1 would
    // take Ctrl+Z and step the file's history while the pane still had typing to undo.
    if (override) {
        // The key comes to the pane as a key press, not to the menu's shortcut.
        key->accept();
        return true;
    }
    QPlainTextEdit *pane = m_shell.targetPane();
    if (kind == PaneKey::Undo) {
        // After two undoable edits in the pane, the first two presses work on its text and the
        // third reaches UndoClick.
        if (pane->document()->isUndoAvailable())
            pane->undo();
        else
            UndoClick();
    } else {
        if (pane->document()->isRedoAvailable())
            pane->redo();
        else
            RedoClick();
    }
    // Consumed in every case, otherwise the pane would handle the same key a second time.
    return true;
}
