// Working the main window from the keyboard alone: mnemonics, shortcuts, the paging keys as
// real key events, Copy Source to Target, and the status notes.
#include "core/editor/toolkit.h"
#include "editorfixture.h"
#include "ui/editor/menumnemonics.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace {

// The mnemonic's character of a caption, or a null QChar.
QChar Mnemonic(const QString &caption)
{
    // The bound keeps caption[i + 1] in range, so an empty caption or an "&" at the very end
    // yields no mnemonic.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] != QLatin1Char('&'))
                return caption[i + 1].toLower();
            // A doubled "&" is a literal ampersand. Both halves are skipped, or the second would
            // be read as a mark: in "Tom && &Jerry" the pair is passed over and the result is "j".
            ++i;
        }
    }
    return {};
}

// Every entry of a menu and its submenus, as the user opens them.
void CheckMenu(QMenu *menu, QStringList &faults)
{
    // Sent by hand because the menu is not really opened; whatever is connected to the signal must
    // have run before the entries are read.
    emit menu->aboutToShow();
    // Filled from the whole menu before the check starts, so that a letter counts as free only if
    // no entry uses it, including entries further down. Separators add at most a null QChar, which
    // equals no letter.
    QSet<QChar> used;
    for (const QAction *action : menu->actions())
        used.insert(Mnemonic(action->text()));
    QSet<QChar> seen;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString text = action->text();
        const QChar letter = Mnemonic(text);
        // A repeated letter is a fault only if the caption still holds an unused one. With "&Find"
        // and "&Find Next" in one menu, the second "f" is reported as long as "i", "n", "d", "e",
        // "x" or "t" belongs to no entry.
        if (letter.isNull())
            faults << menu->title() + QStringLiteral(": no mnemonic in ") + text;
        // A letter twice only when no letter of the caption was left free.
        else if (seen.contains(letter) && std::any_of(text.begin(), text.end(), [&](QChar c) {
                     return c.isLetterOrNumber() && !used.contains(c.toLower());
                 }))
            faults << menu->title() + QStringLiteral(": twice ") + letter;
        seen.insert(letter);
        // A submenu starts with its own empty sets, so it may reuse the letters of its parent;
        // only the list of faults is shared.
        if (action->menu())
            CheckMenu(action->menu(), faults);
    }
}

QString Note(QWidget &w)
{
    return Child<QLabel>(w, "StatusNote")->text();
}

} // namespace

TEST(MnemonicTest, MarksAFreeCharacterAndKeepsTheCaption)
{
    const struct
    {
        // The inputs are the caption and the letters already taken, then come the marked caption
        // and the text after unmarking. The rows fix the order of choice: the first letter, then
        // the start of a later word, then a letter inside a word. "Find Next" gives "F" with
        // nothing taken, "N" once "f" is gone, and "i" once "n" is gone too.
        const char *caption, *taken, *marked, *shown;
    } cases[] = {
        {"Find Next", "", "&Find Next", "Find Next"},
        {"Find Next", "f", "Find &Next", "Find Next"},
        {"Find Next", "fn", "F&ind Next", "Find Next"},
        {"Tom & Jerry", "t", "Tom && &Jerry", "Tom & Jerry"}, // a literal "&" stays one
        {"Keys (&&)", "k", "K&eys (&&)", "Keys (&)"},         // already a Qt caption
        {"?", "", "&?", "?"},
        {"&Save", "s", "&Save", "Save"}, // already marked
        {"ab", "ab", "&ab", "ab"},       // all taken: the first letter again
    };
    for (const auto &c : cases) {
        // A fresh string for each case, so that a letter claimed in one row cannot affect the
        // next.
        QString taken = QString::fromLatin1(c.taken);
        const QString marked = WithMnemonic(QString::fromLatin1(c.caption), taken);
        EXPECT_EQ(marked, QString::fromLatin1(c.marked)) << c.caption;
        EXPECT_EQ(WithoutMnemonic(marked), QString::fromLatin1(c.shown)) << c.caption;
    }
}

TEST_F(EditorTest, EveryMenuAndEntryHasItsOwnMnemonic)
{
    start();
    QStringList faults;
    QSet<QChar> titles;
    for (QAction *item : window->menuBar()->actions()) {
        const QChar letter = Mnemonic(item->text());
        // Stricter than CheckMenu: two titles of the menu bar may not share a letter even if their
        // captions have none left.
        if (letter.isNull() || titles.contains(letter))
            faults << QStringLiteral("menu bar: ") + item->text();
        titles.insert(letter);
        // Each item of the menu bar must own a menu, because CheckMenu uses the pointer at once.
        CheckMenu(item->menu(), faults);
    }
    // Faults are gathered and checked once, so a single run lists them all.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EditorTest, AltLetterOpensItsMenuAndNeverTypesIntoThePane)
{
    start();
    QPlainTextEdit *pane = window->targetPane();
    const QString before = pane->toPlainText();
    auto *search = Child<QMenu>(*window, "Search1");
    QTest::keyClick(pane, Qt::Key_S, Qt::AltModifier, 's');
    EXPECT_TRUE(WaitUntil([&] { return search->isVisible(); }));
    // An open menu takes the keyboard, so it is hidden and the window made active again before the
    // next key is sent.
    search->hide();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // F10 opens the first menu.
    QTest::keyClick(pane, Qt::Key_F10);
    auto *file = Child<QMenu>(*window, "File1");
    EXPECT_TRUE(WaitUntil([&] { return file->isVisible(); }));
    file->hide();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // A letter no menu has types nothing either.
    QTest::keyClick(pane, Qt::Key_Q, Qt::AltModifier, 'q');
    QTest::keyClick(pane, Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, 'Q');
    EXPECT_EQ(pane->toPlainText(), before);
    // The flag also catches an edit that ends with the same text as before.
    EXPECT_FALSE(pane->document()->isModified());
}

TEST_F(EditorTest, NoTwoCommandsShareAShortcut)
{
    start();
    QMap<QKeySequence, QString> owners;
    QStringList clashes;
    const auto claim = [&](const QKeySequence &key, const QString &name) {
        // Commands without a shortcut all carry the empty sequence and would otherwise clash with
        // each other.
        if (key.isEmpty())
            return;
        if (owners.contains(key) && owners[key] != name)
            clashes << key.toString() + QStringLiteral(": ") + owners[key] + QStringLiteral(", ") +
                           name;
        // The latest claimant becomes the owner, so with three commands on one key the third is
        // reported against the second.
        owners[key] = name;
    };
    for (QAction *action : window->findChildren<QAction *>())
        for (const QKeySequence &key : action->shortcuts())
            claim(key, action->objectName() + action->text());
    // QShortcut objects are not actions and need a pass of their own, checked against the same
    // owners.
    for (QShortcut *shortcut : window->findChildren<QShortcut *>())
        claim(shortcut->key(), QStringLiteral("shortcut ") + shortcut->key().toString());
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();

    // The new ones, on our own commands.
    const struct
    {
        const char *name;
        QKeySequence key;
    } added[] = {
        {"SearchPrevious", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {"PreviousEmpty1", QKeySequence(Qt::SHIFT | Qt::Key_F9)},
        {"FindPreviousProblem1", QKeySequence(Qt::SHIFT | Qt::Key_F8)},
        {"Problems1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)},
        {"ShowSuggestions1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
        {"Keys1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
        {"Statistics1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
        {"CopySource1", QKeySequence(Qt::CTRL | Qt::Key_B)},
    };
    for (const auto &a : added)
        EXPECT_EQ(Action(*window, a.name)->shortcut(), a.key) << a.name;
}

TEST_F(EditorTest, PreviousCounterpartsSearchUpwards)
{
    start();
    // Shift+F9 from row 5 finds row 4, then row 2, then says there is none.
    moveTo(5);
    QTest::keyClick(window->targetPane(), Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(state().CurrentRow, 4);
    QTest::keyClick(window->targetPane(), Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(state().CurrentRow, 2);
    // Set before the key is sent, because the third search ends in a message box that has to be
    // answered while the key is still being handled.
    modals.answer(QMessageBox::Ok);
    QTest::keyClick(window->targetPane(), Qt::Key_F9, Qt::ShiftModifier);
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.back().text, QStringLiteral("No (more) empty field found."));
    // A search that finds nothing must leave the row alone.
    EXPECT_EQ(state().CurrentRow, 2);
}

TEST_F(EditorTest, RowKeysCountCtrlHeldAtKeyDownAndRepeatedReleases)
{
    start();
    QPlainTextEdit *pane = window->targetPane();
    // Ctrl goes up before End: the release of End still moves to the last row.
    moveTo(2);
    // Only the press carries Ctrl, so the window has to remember it until the release arrives.
    QTest::keyPress(pane, Qt::Key_End, Qt::ControlModifier);
    QTest::keyRelease(pane, Qt::Key_End, Qt::NoModifier);
    EXPECT_EQ(state().CurrentRow, 5);
    // The focus widget is asked for anew with each event, as a move to another row may have set
    // the focus again.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Home, Qt::NoModifier);
    EXPECT_EQ(state().CurrentRow, 1);
    // A plain End afterwards is the pane's own again.
    moveTo(3);
    // This press has to clear the remembered Ctrl; if it stayed set, the release would jump to row
    // 5.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(state().CurrentRow, 3);

    // A held PageDown: the auto-repeated releases page on.
    moveTo(1);
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as auto-repeated, which QTest's key functions cannot
        // do. Three press and release pairs lead from row 1 to row 4.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
    EXPECT_EQ(state().CurrentRow, 4);
    // A repeated release pages even without a press of its own, here from row 4 to row 3.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(QApplication::focusWidget(), &up);
    EXPECT_EQ(state().CurrentRow, 3);
}

TEST_F(EditorTest, CopySourceToTargetIsOneUndoInThePaneAndCommitsAsTyped)
{
    start();
    moveTo(3); // Beenden / Exit\rNow
    QPlainTextEdit *pane = window->targetPane();
    const QString before = pane->toPlainText();
    QTest::keyClick(pane, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(pane->toPlainText(), QStringLiteral("Beenden"));
    EXPECT_TRUE(toolkit().targetPaneModified());
    // One undo must restore the whole old text. A copy made as two steps, delete and insert, would
    // leave the pane empty here, and setPlainText would have dropped the undo history.
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane->toPlainText(), before);

    moveTo(2); // empty target
    QTest::keyClick(window->targetPane(), Qt::Key_B, Qt::ControlModifier);
    // Leaving row 2 commits the copied text, so the untranslated count falls from 2 to 1.
    moveTo(1);
    EXPECT_EQ(state().doc().PhraseTable().target(2), QStringLiteral("Speichern"));
    EXPECT_EQ(state().doc().UntranslatedCount(), 1);
    EXPECT_TRUE(state().TargetModified);
}

// The read-only source pane takes a cursor: moved and selected by keys, never typed into.
TEST_F(EditorTest, SourcePaneSelectsByKeyboardAndStaysReadOnly)
{
    start();
    moveTo(3);
    auto *source = Child<QPlainTextEdit>(*window, "WideMemoLang1");
    const QString text = source->toPlainText();
    ASSERT_GE(text.size(), 4);
    source->setFocus();
    QTest::keyClick(source, Qt::Key_Home);
    QTest::keyClick(source, Qt::Key_Right);
    // The cursor stands after the first character, and two steps with Shift select the next two:
    // "ee" in "Beenden". Shift+End then extends from the same anchor to "eenden".
    QTest::keyClick(source, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(source, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(source->textCursor().selectedText(), text.mid(1, 2));
    QTest::keyClick(source, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(source->textCursor().selectedText(), text.mid(1));
    // The selection is still active, so in an editable pane either key would replace or delete it.
    QTest::keyClicks(source, QStringLiteral("x"));
    QTest::keyClick(source, Qt::Key_Backspace);
    EXPECT_EQ(source->toPlainText(), text);
    EXPECT_TRUE(source->isReadOnly());
}

TEST_F(EditorTest, SaveIsNotedInOurOwnStatusArea)
{
    start();
    type(QStringLiteral("!"));
    // Read after typing and before saving, so that only the save could change it.
    const QString panel2 = Child<QLabel>(*window, "StatusPanel2")->text();
    QTest::keyClick(window->targetPane(), Qt::Key_S, Qt::ControlModifier);
    // The table has five phrases but the file six keys, since "Open" is shared by two of them.
    EXPECT_EQ(Note(*window), QStringLiteral("Saved English.lng (6 keys)"));
    EXPECT_EQ(Child<QLabel>(*window, "StatusPanel2")->text(), panel2);
}

TEST_F(EditorTest, StatusPanelsGrowToTheirTexts)
{
    start();
    auto *panel = Child<QLabel>(*window, "StatusPanel2");
    EXPECT_GE(panel->width(), 50);
    panel->setText(QStringLiteral("26360 phrases changed"));
    // The new width comes with a later layout pass, hence the wait. contentsRect leaves out the
    // frame and margins, so the text itself has to fit.
    EXPECT_TRUE(WaitUntil([&] {
        return panel->contentsRect().width() >=
               panel->fontMetrics().horizontalAdvance(panel->text());
    }));
}

TEST_F(EditorTest, GridStaysAtItsLeftEdgeWhenATargetCellIsShown)
{
    start();
    QTableView *grid = window->grid();
    // The user clicks a target cell; the view shows it as well as it can.
    const QModelIndex target = grid->model()->index(3, 1);
    // Column 1 is the right-hand one; bringing it fully into view could push the grid sideways and
    // hide the start of the source column.
    grid->setCurrentIndex(target);
    grid->scrollTo(target);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid->columnViewportPosition(0), 0);
}
