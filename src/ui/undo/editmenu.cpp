#include "editmenu.h"

#include "ui/shell/mainwindow.h"
#include "ui/editor/phrasegridmodel.h"
#include "core/langfiles/ownvalues.h"
#include "core/undo/undocommands.h"
#include "ui/webtranslate/twebdata.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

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

EditMenu::EditMenu(TMainForm &window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("EditMenu"));
    Edit1 = window.menuBar()->addMenu(QStringLiteral("Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->menuAction()->setObjectName(QStringLiteral("Edit1"));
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
    connect(Edit1, &QMenu::aboutToShow, this, &EditMenu::UpdateCaptions);
    UpdateCaptions();

    window.WideMemoLang2->installEventFilter(this);

    // The row's keys with their own translations, on the grid row.
    if (auto *model = qobject_cast<PhraseGridModel *>(window.WideGridEditor->model()))
        model->setToolTipProvider(
            [&state = window.state()](int row) { return OwnValuesContext(state, row); });
}

bool EditMenu::available() const
{
    // Nothing changes the table under a translation run.
    return Undo1->isEnabled() && !m_window.WebData1().Collecting();
}

void EditMenu::UpdateCaptions()
{
    Undo1->setText(UndoCaption(m_window.state()));
    Redo1->setText(RedoCaption(m_window.state()));
}

void EditMenu::UndoClick()
{
    if (available())
        UndoEdit(m_window.state(), m_window.toolkit());
    UpdateCaptions();
}

void EditMenu::RedoClick()
{
    if (available())
        RedoEdit(m_window.state(), m_window.toolkit());
    UpdateCaptions();
}

void EditMenu::RevertRowClick()
{
    if (available())
        RevertRow(m_window.state(), m_window.toolkit());
    UpdateCaptions();
}

void EditMenu::RevertToSavedClick()
{
    if (available())
        RevertToSaved(m_window.state(), m_window.toolkit());
    UpdateCaptions();
}

bool EditMenu::eventFilter(QObject *watched, QEvent *event)
{
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (watched != m_window.WideMemoLang2 || (!override && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const PaneKey kind = Classify(key);
    if (kind == PaneKey::Other)
        return QObject::eventFilter(watched, event);
    if (override) {
        // The key comes to the pane as a key press, not to the menu's shortcut.
        key->accept();
        return true;
    }
    QPlainTextEdit *pane = m_window.WideMemoLang2;
    if (kind == PaneKey::Undo) {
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
    return true;
}
