/*
 * Drives undo and redo in the editor window with simulated key presses and with the actions of the
 * Edit menu. Both tests make their file change the same way: text typed in row 2 reaches the
 * document when moveTo leaves that row. The first test then checks which history Ctrl+Z and the
 * redo keys act on, and the second how the menu captions follow the same step.
 */
#include "editorfixture.h"
#include "ui/editor/menumnemonics.h"

#include "ui/undo/editmenu.h"
#include "core/editor/selectcell.h"
#include "ui/editor/widgettoolkit.h"
#include "core/langfiles/phrasecodec.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

namespace {

void CtrlKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers extra = Qt::NoModifier)
{
    QTest::keyClick(target, key, Qt::ControlModifier | extra);
}

// Ctrl+Z undoes the pane's own typing first; once the pane has nothing left, the file's
// history. Redo keys likewise. Every key goes in as the user would press it.
TEST_F(EditorTest, CtrlZUndoesThePaneFirstThenTheFileHistory)
{
    start();
    QPlainTextEdit *pane = window->targetPane();
    moveTo(2);
    type(QStringLiteral("Save"));
    // Leaving row 2 commits its text. That commit is the file step taken back further down, so the
    // asserts end the test here if it did not happen.
    moveTo(1);
    ASSERT_EQ(state().doc().PhraseTable().target(2), "Save");
    ASSERT_EQ(state().doc().UntranslatedCount(), 1);

    type(QStringLiteral("!"));
    CtrlKey(pane, Qt::Key_Z);
    EXPECT_EQ(pane->toPlainText(), DecodePhraseText(state().doc().PhraseTable().target(1)));
    EXPECT_EQ(state().doc().PhraseTable().target(2), "Save")
        << "the pane's undo left the file alone";

    // The "!" is gone and the pane has nothing of its own left, so this press takes back "Save" in
    // row 2. The window has to move there from row 1, the count goes from 1 back to 2, and the
    // file counts as unmodified again.
    CtrlKey(pane, Qt::Key_Z);
    EXPECT_EQ(state().doc().PhraseTable().target(2), "");
    EXPECT_EQ(state().doc().UntranslatedCount(), 2);
    EXPECT_FALSE(state().TargetModified);
    EXPECT_EQ(toolkit().gridRow(), 2);
    EXPECT_EQ(state().CurrentRow, 2);
    EXPECT_EQ(Child<QLabel>(*window, "StatusPanel1")->text(), StillToTranslateText(2));

    for (const auto &redo : {QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
                             QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)}) {
        QTest::keyClick(window->targetPane(), redo.key(), redo.keyboardModifiers());
        EXPECT_EQ(state().doc().PhraseTable().target(2), "Save");
        EXPECT_EQ(pane->toPlainText(), "Save");
        EXPECT_TRUE(state().TargetModified);
        // Undoing at the end of each pass gives the second redo key the same start as the first,
        // and leaves a step to redo for the grid check below.
        CtrlKey(pane, Qt::Key_Z);
        EXPECT_EQ(state().doc().PhraseTable().target(2), "");
    }

    // From the grid the shortcut reaches the file history at once.
    window->grid()->setFocus();
    CtrlKey(window->grid(), Qt::Key_Y);
    EXPECT_EQ(state().doc().PhraseTable().target(2), "Save");
}

TEST_F(EditorTest, EditMenuFollowsFileWithCaptionsThatNameTheStep)
{
    start();
    const QList<QAction *> menus = window->menuBar()->actions();
    ASSERT_GE(menus.size(), 2);
    EXPECT_EQ(menus[0], Child<QMenu>(*window, "File1")->menuAction());
    EXPECT_EQ(WithoutMnemonic(menus[1]->text()), "Edit");
    EditMenu &edit = *Child<EditMenu>(*window, "EditMenu");
    EXPECT_EQ(WithoutMnemonic(edit.Undo1->text()), "Undo");
    EXPECT_EQ(edit.Undo1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(edit.Redo1->shortcuts(),
              QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    EXPECT_EQ(WithoutMnemonic(edit.RevertRow1->text()), "Revert Row");
    EXPECT_EQ(WithoutMnemonic(edit.RevertToSaved1->text()), "Revert to Saved");

    moveTo(2);
    type(QStringLiteral("Save"));
    moveTo(1);
    // The menu is not opened here, so the signal that precedes its opening is raised by hand to
    // bring the captions up to date.
    emit edit.Edit1->aboutToShow();
    EXPECT_EQ(WithoutMnemonic(edit.Undo1->text()), "Undo Typing");
    edit.Undo1->trigger();
    // No aboutToShow is raised after the trigger: the captions must follow the undo without it.
    EXPECT_EQ(WithoutMnemonic(edit.Undo1->text()), "Undo");
    EXPECT_EQ(WithoutMnemonic(edit.Redo1->text()), "Redo Typing");

    // Revert to Saved asks first; No changes nothing.
    edit.Redo1->trigger();
    // The answer is set before the trigger because the question comes up while trigger() is still
    // running.
    modals.answer(QMessageBox::No);
    edit.RevertToSaved1->trigger();
    EXPECT_EQ(state().doc().PhraseTable().target(2), "Save");
    modals.answer(QMessageBox::Yes);
    edit.RevertToSaved1->trigger();
    EXPECT_EQ(state().doc().PhraseTable().target(2), "");
    EXPECT_FALSE(state().TargetModified);
}

} // namespace
