#include "core/editor/toolkit.h"
#include "core/navigation/phrasestatistics.h"
#include "editorfixture.h"
#include "ui/editor/filterproxymodel.h"
#include "ui/editor/gridselectionmodel.h"
#include "ui/editor/menumnemonics.h"
#include "ui/navigation/filterbar.h"
#include "ui/navigation/gotokeydialog.h"
#include "ui/navigation/navigationcontroller.h"
#include "ui/navigation/rowmarks.h"
#include "ui/navigation/statisticswindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDockWidget>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

namespace {

// The pair of the editor fixture: 1 Öffnen/Open (Menu:Open, Menu:Again), 2 Speichern/-
// (Menu:Save), 3 Beenden/Exit (Menu:Quit), 4 Zeile eins\nZeile zwei/- (Msg:Two),
// 5 a\~b/x\~y (Msg:Eq).
class NavigationWindow : public EditorTest
{
protected:
    // Starts the window and lets it come round to the loaded pair.
    void open()
    {
        start();
        ASSERT_TRUE(WaitUntil([this] { return !nav().loadPending(); }));
    }
    NavigationController &nav() { return *Child<NavigationController>(*window, "Navigation"); }
    FilterBar &bar() { return *nav().filterBar(); }
    QAbstractItemModel *grid() { return window->grid()->model(); }

    // The table rows the grid shows, in order.
    std::vector<int> shownRows()
    {
        auto *view = static_cast<QAbstractProxyModel *>(grid());
        std::vector<int> rows;
        for (int i = 0; i < view->rowCount(); ++i)
            rows.push_back(view->mapToSource(view->index(i, 0)).row() + 1);
        return rows;
    }
    void filterBy(const FilterSettings &settings)
    {
        if (bar().isHidden())
            QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        bar().setSettings(settings);
        emit bar().settingsChanged();
        nav().finishFilter();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window->targetPane(), key, modifiers);
    }
};

FilterSettings Narrow(const char *text, PhraseState state = PhraseState::All,
                      const char *section = "")
{
    FilterSettings s;
    s.text = QString::fromUtf8(text);
    s.state = state;
    s.section = section;
    return s;
}

} // namespace

TEST_F(NavigationWindow, AFirstStartWithoutOurSectionLooksAsBefore)
{
    open();
    EXPECT_EQ(window->size(), QSize(629, 480));
    EXPECT_TRUE(bar().isHidden());
    EXPECT_TRUE(nav().keysDock()->isHidden());
    EXPECT_FALSE(nav().ShowDecodedText1->isChecked());
    EXPECT_FALSE(nav().MonospacedPanes1->isChecked());
    EXPECT_EQ(window->targetPane()->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(grid()->rowCount(), 5);
    EXPECT_EQ(grid()->index(3, 0).data().toString(), QStringLiteral("Zeile eins\\nZeile zwei"));
    EXPECT_EQ(grid()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Deutsch"));
    // The new menu stands beside the others; the old ones keep their places.
    QStringList menus;
    for (QAction *menu : window->menuBar()->actions())
        menus << WithoutMnemonic(menu->text());
    EXPECT_EQ(menus,
              (QStringList{"File", "Edit", "Search", "Translate", "Memory", "View", "Tools", "?"}));

    moveTo(3);
    EXPECT_TRUE(window->close());
    // Nothing of ours was changed, so the settings file holds only what it always held.
    EXPECT_EQ(dir.read(QStringLiteral("glossmith.ini")),
              CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng"}));
}

TEST_F(NavigationWindow, TheFilterNarrowsTheGridAndKeepsTheRowOnShow)
{
    open();
    moveTo(2);
    const struct
    {
        const char *name;
        FilterSettings settings;
        std::vector<int> shown; // row 2, on show, always stays
    } cases[] = {
        {"decoded text", Narrow("="), {2, 5}},
        {"any case across a line break", Narrow("EINS\r\nzeile"), {2, 4}},
        {"state", Narrow("", PhraseState::Translated), {1, 2, 3, 5}},
        {"section", Narrow("", PhraseState::All, "Msg"), {2, 4, 5}},
        {"text, state and section", Narrow("e", PhraseState::Untranslated, "Msg"), {2, 4}},
        {"nothing narrows", Narrow(""), {1, 2, 3, 4, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        filterBy(c.settings);
        EXPECT_EQ(shownRows(), c.shown);
        EXPECT_EQ(toolkit().gridRow(), 2);
        EXPECT_EQ(state().CurrentRow, 2);
        EXPECT_EQ(bar().countText(),
                  c.settings.narrows() ? QStringLiteral("%1 of 5 phrases shown").arg(c.shown.size())
                                       : QString());
    }
    // The header stays the header.
    EXPECT_EQ(grid()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("English"));

    // A regular expression only when asked for, and a broken one says why.
    filterBy(Narrow("^(Beenden|Exit)"));
    EXPECT_EQ(shownRows(), (std::vector<int>{2}));
    FilterSettings regex = Narrow("^(Beenden|Exit)");
    regex.regex = true;
    filterBy(regex);
    EXPECT_EQ(shownRows(), (std::vector<int>{2, 3}));
    regex.text = QStringLiteral("(");
    filterBy(regex);
    EXPECT_FALSE(bar().note().isEmpty());

    // Esc hides the bar and lifts the filter; showing it again brings its choice back.
    filterBy(Narrow("zeile"));
    QTest::keyClick(bar().textBox(), Qt::Key_Escape);
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(grid()->rowCount(), 5);
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    nav().finishFilter();
    EXPECT_FALSE(bar().isHidden());
    EXPECT_EQ(bar().textBox()->text(), QStringLiteral("zeile"));
    EXPECT_EQ(shownRows(), (std::vector<int>{2, 4}));
}

TEST_F(NavigationWindow, CommandsWorkOnTableRowsAndShowTheHiddenRowTheyLandOn)
{
    open();
    eraseTarget();
    type(QStringLiteral("Opened"));
    filterBy(Narrow("zeile")); // rows 1 (on show, edited) and 4
    ASSERT_EQ(shownRows(), (std::vector<int>{1, 4}));

    // Find Next Empty lands on row 2, which the filter hides: it is shown, and the bar says so.
    press(Qt::Key_F9);
    EXPECT_EQ(toolkit().gridRow(), 2);
    EXPECT_EQ(state().CurrentRow, 2);
    EXPECT_EQ(Child<QPlainTextEdit>(*window, "WideMemoLang1")->toPlainText(),
              QStringLiteral("Speichern"));
    EXPECT_EQ(state().doc().PhraseTable().target(1),
              QStringLiteral("Opened")); // row left, committed
    EXPECT_EQ(shownRows(), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(bar().note().contains(QStringLiteral("Row 2"))) << bar().note().toStdString();
    EXPECT_EQ(bar().countText(), QStringLiteral("3 of 5 phrases shown"));

    // Paging passes over the hidden row 3, committing the row it leaves.
    type(QStringLiteral("Save"));
    keyRelease(Qt::Key_PageDown);
    EXPECT_EQ(state().CurrentRow, 4);
    EXPECT_EQ(state().doc().PhraseTable().target(2), QStringLiteral("Save"));
    EXPECT_EQ(state().doc().UntranslatedCount(), 1);
    keyRelease(Qt::Key_PageUp);
    EXPECT_EQ(state().CurrentRow, 2);
    keyRelease(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(state().CurrentRow, 1);
    keyRelease(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(state().CurrentRow, 4);

    // A click on a shown row runs the select-cell step with the table's row number.
    auto *view = static_cast<QAbstractProxyModel *>(grid());
    const QModelIndex second = view->index(1, 0); // table row 2
    QTest::mouseClick(window->grid()->viewport(), Qt::LeftButton, {},
                      window->grid()->visualRect(second).center());
    EXPECT_EQ(state().CurrentRow, 2);
}

TEST_F(NavigationWindow, GoToKeyMovesCompletesAndNamesAMissingKey)
{
    open();
    const struct
    {
        const char *typed;
        int row; // 0: not there
    } cases[] = {{"Msg:Eq", 5}, {"quit", 3}, {"Menu:Again", 1}, {"Msg:Save", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        moveTo(2);
        modals.then([&](QWidget *modal) {
            auto *dialog = qobject_cast<GoToKeyDialog *>(modal);
            ASSERT_TRUE(dialog);
            dialog->keyBox()->setText(QString::fromUtf8(c.typed));
            dialog->accept();
        });
        if (c.row == 0)
            modals.answer(QMessageBox::Ok);
        // Ctrl+G while the window is active; offscreen, a closed dialog leaves no window
        // active, so the later rounds use the menu item.
        if (&c == &cases[0])
            QTest::keyClick(window->targetPane(), Qt::Key_G, Qt::ControlModifier);
        else
            nav().GoToKey1->trigger();
        ASSERT_TRUE(modals.done());
        if (c.row == 0) {
            EXPECT_EQ(modals.seen.back().text,
                      QStringLiteral("The key \"Msg:Save\" is not in the source file."));
            EXPECT_EQ(state().CurrentRow, 2);
        } else {
            EXPECT_EQ(state().CurrentRow, c.row);
        }
    }

    // Completion from the index as the user types.
    GoToKeyDialog *dialog = nav().goToKeyDialog();
    dialog->setLookup(&nav().lookup());
    dialog->show();
    // Whether showing selects the last key depends on the window getting active; start empty.
    dialog->keyBox()->clear();
    QTest::keyClicks(dialog->keyBox(), QStringLiteral("me"));
    QAbstractItemModel *candidates = dialog->completer()->model();
    ASSERT_EQ(candidates->rowCount(), 4);
    EXPECT_EQ(candidates->index(0, 0).data().toString(), QStringLiteral("Menu:Open"));
    dialog->reject();
}

TEST_F(NavigationWindow, GoToKeyGoesWithOneEnterWhileTheCompletionsAreOpen)
{
    open();
    // Typed key by key through the dialog's window, as the system delivers them: once the list
    // of completions is open, it receives the keys.
    const struct
    {
        const char *typed;
        bool pick; // Down to the first completion before Enter
        int row;
    } cases[] = {{"Msg:Eq", false, 5}, {"Menu:Quit", false, 3}, {"Msg:T", true, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        moveTo(2);
        bool listWasOpen = false;
        modals.then([&](QWidget *modal) {
            auto *dialog = qobject_cast<GoToKeyDialog *>(modal);
            ASSERT_TRUE(dialog);
            // Typing starts once the key box has the focus, as for a user: a late activation
            // of the main window would otherwise take the keys and close the list.
            EXPECT_TRUE(QTest::qWaitFor([dialog] {
                if (QApplication::focusWidget() != dialog->keyBox()) {
                    dialog->activateWindow();
                    dialog->keyBox()->setFocus();
                }
                return QApplication::focusWidget() == dialog->keyBox();
            }));
            for (const char *key = c.typed; *key; ++key)
                QTest::keyClick(dialog->windowHandle(), *key);
            listWasOpen = dialog->completer()->popup()->isVisible();
            if (c.pick)
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Down);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
            // One Enter closes the dialog: a second one would reach the main window.
            EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }));
        });
        nav().GoToKey1->trigger();
        ASSERT_TRUE(modals.done());
        EXPECT_TRUE(listWasOpen);
        EXPECT_EQ(state().CurrentRow, c.row);
        EXPECT_TRUE(modals.unexpected.isEmpty());
    }
}

TEST_F(NavigationWindow, RowTooltipAndKeysPanelNameTheKeysSharingThePhrase)
{
    open();
    EXPECT_EQ(grid()->index(0, 1).data(Qt::ToolTipRole).toString(),
              QStringLiteral("2 keys\nMenu:Open\nMenu:Again"));
    nav().Keys1->trigger();
    ASSERT_TRUE(nav().keysDock()->isVisible());
    EXPECT_EQ(nav().keysList()->count(), 2);
    // Another feature's line stands under the keys.
    nav().setKeysNote(
        [](int row) { return row == 4 ? QStringLiteral("Own translation: Msg:Two") : QString(); });
    moveTo(4);
    ASSERT_EQ(nav().keysList()->count(), 2);
    EXPECT_EQ(nav().keysList()->item(0)->text(), QStringLiteral("Msg:Two"));
    EXPECT_EQ(nav().keysList()->item(1)->text(), QStringLiteral("Own translation: Msg:Two"));
}

TEST_F(NavigationWindow, StatisticsWindowShowsTheCountsOfTheFileAndEachSection)
{
    open();
    moveTo(2);
    type(QStringLiteral("Save it"));
    moveTo(3);
    nav().Statistics1->trigger();
    StatisticsWindow *stats = nav().statisticsWindow();
    QSignalSpy counted(stats, &StatisticsWindow::counted);
    ASSERT_TRUE(counted.wait(10000));
    const PairStatistics expected = ComputeStatistics(
        SnapshotForStatistics(state().doc().PhraseTable(), state().doc().PhraseKeyIndex()));
    QTableWidget *table = stats->table();
    ASSERT_EQ(table->rowCount(), 3);
    const auto cell = [&](int row, int column) { return table->item(row, column)->text(); };
    EXPECT_EQ(cell(0, 2), QStringLiteral("6")); // keys
    EXPECT_EQ(cell(0, 3), QStringLiteral("5")); // phrases
    EXPECT_EQ(cell(0, 4), QStringLiteral("1")); // untranslated, after the commit of row 2
    EXPECT_EQ(cell(0, 6), QString::number(expected.file.targetWords));
    EXPECT_EQ(cell(1, 0), QStringLiteral("Menu"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("100 %"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("Msg"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("50 %"));
    stats->close();
}

TEST_F(NavigationWindow, ViewOptionsChangeOnlyTheDisplay)
{
    open();
    nav().ShowDecodedText1->trigger();
    EXPECT_EQ(grid()->index(3, 0).data().toString(), QStringLiteral("Zeile eins\u21b5Zeile zwei"));
    EXPECT_EQ(grid()->index(4, 1).data().toString(), QStringLiteral("x=y"));
    EXPECT_EQ(state().doc().PhraseTable().source(4), QStringLiteral("Zeile eins\\nZeile zwei"));
    nav().MonospacedPanes1->trigger();
    EXPECT_TRUE(QFontInfo(Child<QPlainTextEdit>(*window, "WideMemoLang1")->font()).fixedPitch());
    EXPECT_TRUE(QFontInfo(window->targetPane()->font()).fixedPitch());
    nav().MonospacedPanes1->trigger();
    EXPECT_EQ(window->targetPane()->font().family(), QStringLiteral("Arial"));
}

TEST_F(NavigationWindow, RowStatesMarkEachStateByShapeAndAreRemembered)
{
    open();
    EXPECT_FALSE(nav().RowStates1->isChecked()); // off with no setting of ours
    const auto marks = [&](int row) {
        return grid()->index(row - 1, 0).data(Qt::DecorationRole).value<QIcon>();
    };
    EXPECT_TRUE(marks(2).isNull());
    nav().RowStates1->trigger();
    // A row without marks keeps the room of the marks, so its text stays in line.
    EXPECT_EQ(marks(5).actualSize(RowMarksIconSize()), RowMarksIconSize());
    // Row 2 untranslated; row 1 changed in this session; row 3 a problem (plugged in here).
    nav().setStatePredicate(PhraseState::WithProblems, [](int row) { return row == 3; });
    type(QStringLiteral(" up"));
    moveTo(2);
    const struct
    {
        int row;
        unsigned marks;
    } cases[] = {{1, MarkChanged}, {2, MarkUntranslated}, {3, MarkProblems}, {5, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(marks(c.row).cacheKey(), RowMarksIcon(c.marks).cacheKey());
        EXPECT_TRUE(grid()->index(c.row - 1, 1).data(Qt::DecorationRole).isNull());
    }
    // Each state alone draws a different picture (shape, not colour alone).
    QSet<QByteArray> pictures;
    for (unsigned mark :
         {MarkUntranslated, MarkProblems, MarkChanged, MarkFromMemory, MarkSourceChanged}) {
        const QImage image = RowMarksIcon(mark)
                                 .pixmap(RowMarksIconSize())
                                 .toImage()
                                 .convertToFormat(QImage::Format_Grayscale8);
        pictures.insert(
            QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    // The one mark a changed source shows without Row States is a shape of its own too.
    QSet<QByteArray> singles;
    for (unsigned mark : {MarkUntranslated, MarkSourceChanged}) {
        const QImage image = SingleRowMarkIcon(RowMark(mark))
                                 .pixmap(QSize(12, 12))
                                 .toImage()
                                 .convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(image.isNull());
        singles.insert(
            QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), 5);
    EXPECT_EQ(singles.size(), 2);

    modals.answer(QMessageBox::No); // the edit is not saved
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dir.read(QStringLiteral("glossmith.ini")).contains("RowStates=1"));
    window.reset();
    open();
    EXPECT_TRUE(nav().RowStates1->isChecked());
}

TEST_F(NavigationWindow, TheWindowRemembersItsLayoutAndTheLastRowOfTheSamePair)
{
    open();
    window->resize(700, 520);
    window->move(40, 30);
    moveTo(4);
    filterBy(Narrow("", PhraseState::Untranslated));
    nav().ShowDecodedText1->trigger();
    nav().Keys1->trigger();
    EXPECT_TRUE(window->close());
    const QByteArray settings = dir.read(QStringLiteral("glossmith.ini"));
    EXPECT_TRUE(settings.startsWith(
        CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng"})));
    EXPECT_TRUE(settings.contains("\r\n[Window]\r\n"));
    window.reset();

    open();
    EXPECT_EQ(window->size(), QSize(700, 520));
    // The row is restored once the load has shown its first row.
    EXPECT_TRUE(WaitUntil([&] { return state().CurrentRow == 4; }));
    EXPECT_EQ(toolkit().gridRow(), 4);
    EXPECT_FALSE(bar().isHidden());
    EXPECT_EQ(bar().settings().state, PhraseState::Untranslated);
    nav().finishFilter();
    EXPECT_EQ(shownRows(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(nav().ShowDecodedText1->isChecked());
    EXPECT_TRUE(nav().keysDock()->isVisible());
    window->close();
    window.reset();

    // Another target file of the same name elsewhere is not the same pair.
    TestFolder elsewhere;
    elsewhere.write(QStringLiteral("English.lng"), EnglishFile());
    dir.write(QStringLiteral("glossmith.ini"),
              dir.read(QStringLiteral("glossmith.ini"))
                  .replace("TargetFile=English.lng",
                           "TargetFile=" + elsewhere.path(QStringLiteral("English.lng")).toUtf8()));
    open();
    EXPECT_EQ(state().CurrentRow, 1);
    EXPECT_EQ(window->size(), QSize(700, 520));
}
