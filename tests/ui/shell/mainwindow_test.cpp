/*
 * Drives the editor window through its panes, grid, menus and dialogs, and checks what reaches the
 * phrase table, the counters and the status panels. In the row tests start() loads the German and
 * English pair, a step or key changes the current row, and leaving a row writes the target pane
 * back to the table in encoded form. Phrase rows count from 1 but rows of the grid's model from 0,
 * so phrase row 2 is model row 1. Modal boxes get their answer before the action that opens them.
 */
#include "core/editor/toolkit.h"
#include "ui/editor/menumnemonics.h"
#include "core/langfiles/phrasecodec.h"
#include "editorfixture.h"
#include "ui/shell/helpwindow.h"
#include "ui/shell/infoform.h"

#include <QAction>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

namespace {
QString Status(QWidget &w, int panel)
{
    return Child<QLabel>(w, QStringLiteral("StatusPanel%1").arg(panel))->text();
}
} // namespace

TEST_F(EditorTest, LoadShowsTheFirstPhraseWithoutCommitting)
{
    start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Glossmith 1.3"));
    EXPECT_EQ(state().CurrentRow, 1);
    EXPECT_EQ(toolkit().gridRow(), 1);
    EXPECT_EQ(Child<QPlainTextEdit>(*window, "WideMemoLang1")->toPlainText(),
              QStringLiteral("Öffnen"));
    EXPECT_EQ(window->targetPane()->toPlainText(), QStringLiteral("Open"));
    // The cursor stands behind the four characters of "Open", so typing appends to the text.
    EXPECT_EQ(window->targetPane()->textCursor().position(), 4);
    EXPECT_EQ(QApplication::focusWidget(), window->targetPane());
    EXPECT_EQ(Status(*window, 0), QStringLiteral("5 text phrases"));
    // Rows 2 and 4 have no target text.
    EXPECT_EQ(Status(*window, 1), QStringLiteral("2 still to translate"));
    EXPECT_EQ(Status(*window, 2), QString());
    // Filling the panes during a load must not count as an edit.
    EXPECT_FALSE(state().TargetModified);
    EXPECT_EQ(Child<QGroupBox>(*window, "Lang1GroupBox")->title(), QStringLiteral("Deutsch"));
    EXPECT_EQ(Child<QGroupBox>(*window, "Lang2GroupBox")->title(), QStringLiteral("English"));
    QAbstractItemModel *model = window->grid()->model();
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("English"));
    // The grid shows the stored form, in which a line break is a backslash and an "n"; the panes
    // show the decoded text.
    EXPECT_EQ(model->index(3, 0).data().toString(), QStringLiteral("Zeile eins\\nZeile zwei"));
    EXPECT_TRUE(Action(*window, "GermanEnglish1")->isEnabled());
    EXPECT_FALSE(Action(*window, "GermanFrench1")->isEnabled());
}

TEST_F(EditorTest, SelectCellCommitsAndCountsAsItMovesOn)
{
    start();
    const struct
    {
        const char *name;
        int row;
        std::function<void(EditorTest &)> edit;
        const char *stored; // the row's target cell after moving on
        // The count starts at 2 after each load: filling an empty row makes it 1, erasing a filled
        // one makes it 3, and replacing a text leaves it alone.
        int untranslated;
        bool modified;
    } cases[] = {
        {"typing into an empty row", 2, [](EditorTest &t) { t.type(QStringLiteral("Save")); },
         "Save", 1, true},
        {"erasing a text", 1, [](EditorTest &t) { t.eraseTarget(); }, "", 3, true},
        {"replacing a text", 1,
         [](EditorTest &t) {
             // Without erasing first, the new text would be appended to "Open".
             t.eraseTarget();
             t.type(QStringLiteral("Open file"));
         },
         "Open file", 2, true},
        // The stored "\r" does not survive the panes: the cell is rewritten decoded and
        // encoded again, and nothing counts as changed.
        {"moving on without typing", 3, [](EditorTest &) {}, "ExitNow", 2, false},
        {"a line break typed", 4,
         [](EditorTest &t) {
             // Covers all three encodings at once: the break is stored as "\n", "=" as "\~", and
             // the backslash is doubled.
             t.type(QStringLiteral("Line one"));
             QTest::keyClick(t.window->targetPane(), Qt::Key_Return);
             t.type(QStringLiteral("a=b\\c"));
         },
         "Line one\\na\\~b\\\\c", 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again from disk undoes the previous case, since none of the edits is saved.
        ASSERT_TRUE(
            window->LoadPair(state().doc().SourceFileName(), state().doc().TargetFileName()));
        moveTo(c.row);
        c.edit(*this);
        // The row must really be left for the commit to happen, so the destination has to differ
        // from it: row 5 goes to 1, the others to 5.
        const int next = c.row == 5 ? 1 : 5;
        moveTo(next);
        EXPECT_EQ(state().doc().PhraseTable().cell(1, c.row), QString::fromUtf8(c.stored));
        EXPECT_EQ(state().doc().UntranslatedCount(), c.untranslated);
        EXPECT_EQ(Status(*window, 1),
                  QString::number(c.untranslated) + QStringLiteral(" still to translate"));
        EXPECT_EQ(state().TargetModified, c.modified);
        EXPECT_EQ(state().CurrentRow, next);
        // The grid must show the new text as well, not only the table: phrase row 4 is model row
        // 3.
        EXPECT_EQ(window->grid()->model()->index(c.row - 1, 1).data().toString(),
                  QString::fromUtf8(c.stored));
    }
}

TEST_F(EditorTest, ClickOnTheShownRowCommitsItAndShowsItAgain)
{
    start();
    moveTo(2);
    // A marker text, so that the check further down can tell that the click clears this panel.
    Child<QLabel>(*window, "StatusPanel2")->setText(QStringLiteral("50%"));
    type(QStringLiteral("Save"));
    QTableView *grid = window->grid();
    // Model row 1 is phrase row 2, the one already shown. The click brings no change of row, yet
    // it must commit and reload all the same.
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(state().doc().PhraseTable().cell(1, 2), QStringLiteral("Save"));
    EXPECT_EQ(state().doc().UntranslatedCount(), 1);
    EXPECT_TRUE(state().TargetModified);
    EXPECT_EQ(state().CurrentRow, 2);
    // The pane has been filled again from the table, so it counts as unmodified and its cursor is
    // back at the end of "Save".
    EXPECT_FALSE(window->targetPane()->document()->isModified());
    EXPECT_EQ(window->targetPane()->textCursor().position(), 4);
    EXPECT_EQ(QApplication::focusWidget(), window->targetPane());
    EXPECT_EQ(Status(*window, 2), QString());

    // A click on another row moves there after committing.
    type(QStringLiteral(" all"));
    // The words just typed went in behind "Save" because the first click had returned focus and
    // cursor to the pane. This cell is in phrase row 5, in the target column.
    const QRect other = grid->visualRect(grid->model()->index(4, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(state().doc().PhraseTable().cell(1, 2), QStringLiteral("Save all"));
    EXPECT_EQ(state().CurrentRow, 5);
    EXPECT_EQ(window->targetPane()->toPlainText(), QStringLiteral("x=y"));
}

namespace {
// Records the key releases that reach a widget.
class ReleaseRecorder : public QObject
{
public:
    QList<int> keys;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease)
            keys << static_cast<QKeyEvent *>(event)->key();
        // Returning false lets the event go on, so recording does not change what the pane
        // receives.
        return false;
    }
};
} // namespace

TEST_F(EditorTest, PagingKeysMoveOnReleaseAndStopAtTheEdges)
{
    start();
    ReleaseRecorder recorder;
    // Qt calls the filter installed last on an object first. A key missing from the record was
    // therefore taken before it came to the pane.
    window->targetPane()->installEventFilter(&recorder);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Rows before and after the key. Equal numbers stand for an edge, where the key has
        // nowhere to go.
        int from, to;
    } cases[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 1, 2},
        {Qt::Key_PageDown, Qt::ShiftModifier, 2, 3},
        {Qt::Key_PageUp, Qt::NoModifier, 3, 2},
        {Qt::Key_PageUp, Qt::NoModifier, 1, 1},
        {Qt::Key_PageDown, Qt::NoModifier, 5, 5},
        {Qt::Key_End, Qt::ControlModifier, 2, 5},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 3, 5},
        {Qt::Key_Home, Qt::ControlModifier, 4, 1},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("key %1 from %2").arg(c.key).arg(c.from).toStdString());
        moveTo(c.from);
        // Leaves an uncommitted edit in the pane, which shows whether the key committed the row or
        // left it alone.
        type(QStringLiteral("x"));
        const QString typed = window->targetPane()->toPlainText();
        // Typing may have recorded releases too, so the list is emptied just before the key under
        // test.
        recorder.keys.clear();
        keyRelease(c.key, c.modifiers);
        EXPECT_FALSE(recorder.keys.contains(c.key)) << "passed on";
        EXPECT_EQ(toolkit().gridRow(), c.to);
        EXPECT_EQ(state().CurrentRow, c.to);
        // The table holds encoded text and the pane decoded text, so the cell is decoded before
        // comparing. At an edge the row is not left, and the edit must still be pending.
        if (c.to != c.from)
            EXPECT_EQ(DecodePhraseText(state().doc().PhraseTable().cell(1, c.from)), typed);
        else
            EXPECT_TRUE(window->targetPane()->document()->isModified()) << "nothing committed";
    }

    // Other keys, and Home/End without Ctrl, pass on and move nothing.
    moveTo(3);
    recorder.keys.clear();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Home, Qt::Key_End, Qt::Key_Down})
        keyRelease(key);
    // The whole list is compared, so each key must arrive once and in the order sent.
    EXPECT_EQ(recorder.keys, (QList<int>{Qt::Key_A, Qt::Key_Home, Qt::Key_End, Qt::Key_Down}));
    EXPECT_EQ(state().CurrentRow, 3);
}

TEST_F(EditorTest, PagingKeysOnATableOfOnePhrase)
{
    // Only "k" under [A] makes a phrase; the LangID entry in [General] does not count as one.
    dir.write(QStringLiteral("One.lng"), CrLfLines({"[General]", "LangID=1031", "[A]", "k=Eins"}));
    start();
    ASSERT_TRUE(window->LoadPair(dir.path(QStringLiteral("One.lng")), QString()));
    for (auto [key, modifiers] :
         {std::pair{Qt::Key_End, Qt::ControlModifier}, std::pair{Qt::Key_Home, Qt::ControlModifier},
          std::pair{Qt::Key_PageDown, Qt::NoModifier}, std::pair{Qt::Key_PageUp, Qt::NoModifier}}) {
        // The only row is both first and last, so each key meets an edge.
        keyRelease(key, modifiers);
        EXPECT_EQ(state().CurrentRow, 1);
        EXPECT_EQ(toolkit().gridRow(), 1);
    }
}

TEST_F(EditorTest, StepsWhileTheWindowIsHiddenChangeNothing)
{
    start();
    moveTo(2);
    type(QStringLiteral("Save"));
    window->hide();
    // The step must be dropped as a whole. A commit without the move would fill row 2 and lower
    // the count, and a move without the commit would lose the typed text.
    moveTo(4);
    EXPECT_EQ(state().CurrentRow, 2);
    EXPECT_EQ(state().doc().PhraseTable().cell(1, 2), QString());
    EXPECT_EQ(state().doc().UntranslatedCount(), 2);
    EXPECT_FALSE(state().TargetModified);
    // The typed text stays in the pane, still uncommitted.
    EXPECT_EQ(window->targetPane()->toPlainText(), QStringLiteral("Save"));
    EXPECT_EQ(Child<QPlainTextEdit>(*window, "WideMemoLang1")->toPlainText(),
              QStringLiteral("Speichern"));
}

TEST_F(EditorTest, ResizingSharesTheSidesEvenlyAndColumnsFollowTheGrid)
{
    start();
    // A wide, a tall and an odd size. With 1001 by 601 the halves may not come out even, so the
    // widths may differ by one pixel and the height is compared with a rounded-down half.
    for (QSize size : {QSize(900, 520), QSize(700, 700), QSize(1001, 601)}) {
        window->resize(size);
        // A window system may apply a new size later, so the size is awaited before the layout is
        // judged.
        ASSERT_TRUE(WaitUntil([&] { return window->size() == size; }));
        // The panels and the columns follow once the layouts have run.
        EXPECT_TRUE(WaitUntil([&] {
            return std::abs(Child<QWidget>(*window, "MainPanel")->width() -
                            Child<QSplitter>(*window, "LangPanel")->width()) <= 1 &&
                   Child<QWidget>(*window, "Lang1Panel")->height() ==
                       Child<QSplitter>(*window, "LangPanel")->height() / 2 &&
                   window->grid()->horizontalHeader()->sectionSize(0) ==
                       window->grid()->width() / 2;
        }));
        // The same conditions are checked singly after the wait, so that a failure shows which
        // measure is off and by how much.
        EXPECT_LE(std::abs(Child<QWidget>(*window, "MainPanel")->width() -
                           Child<QSplitter>(*window, "LangPanel")->width()),
                  1);
        EXPECT_EQ(Child<QWidget>(*window, "Lang1Panel")->height(),
                  Child<QSplitter>(*window, "LangPanel")->height() / 2);
        EXPECT_EQ(window->grid()->horizontalHeader()->sectionSize(0), window->grid()->width() / 2);
    }
    // A drag of the splitter between the sides: both columns take half the new grid width.
    QHeaderView *columns = window->grid()->horizontalHeader();
    // Deliberately not half the grid, so the later check passes only if the columns are worked out
    // again.
    columns->resizeSection(0, 40);
    const int total = Child<QWidget>(*window, "MainPanel")->width() +
                      Child<QSplitter>(*window, "LangPanel")->width();
    // The second part is what remains after the division, so the two add up to the total: 1000
    // splits into 333 and 667.
    Child<QSplitter>(*window, "MainSplitter")->setSizes({total / 3, total - total / 3});
    EXPECT_TRUE(WaitUntil([&] {
        return Child<QWidget>(*window, "MainPanel")->width() == total / 3 &&
               columns->sectionSize(0) == window->grid()->width() / 2 &&
               columns->sectionSize(1) == window->grid()->width() / 2;
    }));
    EXPECT_EQ(Child<QWidget>(*window, "MainPanel")->width(), total / 3);
    EXPECT_EQ(columns->sectionSize(0), window->grid()->width() / 2);
    EXPECT_EQ(columns->sectionSize(1), window->grid()->width() / 2);
}

TEST_F(EditorTest, MenusCarryTheirCaptionsShortcutsAndHandlers)
{
    start();
    const struct
    {
        const char *name;
        const char *caption;
        // An empty sequence means that the command must have no shortcut, which is checked too.
        QKeySequence shortcut;
    } items[] = {
        {"SelectLanguage1", "Select Languages", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"SaveTargetLanguage1", "Save Target Language", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"SaveTargetLanguageas1", "Save Target Language As...", {}},
        {"Properties1", "Properties...", {}},
        {"Quit1", "Quit", {}},
        {"Search", "Find...", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"SearchNext", "Find Next", QKeySequence(Qt::Key_F3)},
        {"Replace", "Replace...", QKeySequence(Qt::CTRL | Qt::Key_H)},
        {"NextEmpty1", "Find Next Empty", QKeySequence(Qt::Key_F9)},
        {"GermanEnglish1", "German -> English [altavista]", {}},
        {"GermanFrench1", "German ->French [altavista]", {}},
        {"UpdateallLNGfile1", "Update all LNG file", {}},
        {"Help", "Help", QKeySequence(Qt::Key_F1)},
        {"About1", "About...", {}},
    };
    for (const auto &item : items) {
        auto *action = window->findChild<QAction *>(QLatin1String(item.name));
        ASSERT_TRUE(action) << item.name;
        // Mnemonic marks are taken out first, so the caption is compared whichever letter was
        // chosen.
        EXPECT_EQ(WithoutMnemonic(action->text()), QString::fromUtf8(item.caption));
        EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
    }
    EXPECT_EQ(WithoutMnemonic(Child<QMenu>(*window, "File1")->title()), QStringLiteral("File"));
    EXPECT_EQ(WithoutMnemonic(Child<QMenu>(*window, "Search1")->title()), QStringLiteral("Search"));
    EXPECT_EQ(WithoutMnemonic(Child<QMenu>(*window, "Translate1")->title()),
              QStringLiteral("Translate"));
    EXPECT_EQ(WithoutMnemonic(Child<QMenu>(*window, "N1")->title()), QStringLiteral("?"));
    // Not asked for by the settings file.
    EXPECT_FALSE(Child<QMenu>(*window, "Translate1")->menuAction()->isVisible());

    // A shortcut reaches its command: F9 moves to the next untranslated phrase.
    QTest::keyClick(window->targetPane(), Qt::Key_F9);
    // The search starts at row 1, and row 2 is the first one without a target text.
    EXPECT_EQ(window->toolkit().gridRow(), 2);
    EXPECT_EQ(state().CurrentRow, 2);
}

TEST_F(EditorTest, HelpOpensTheDocumentInItsOwnWindowWhichClosesWithTheEditor)
{
    start();
    EXPECT_TRUE(Action(*window, "Help")->isEnabled());
    QTest::keyClick(window->targetPane(), Qt::Key_F1);
    THelpWindow *help = Child<THelpWindow>(*window, "HelpWindow");
    ASSERT_TRUE(help->isVisible());
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Glossmith Help")));
    // Opened over the editor, not at the screen's corner.
    EXPECT_LE((help->geometry().center() - window->geometry().center()).manhattanLength(), 4);
    // The help window is still open here, so its disappearance has to come from closing the
    // editor.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(help->isVisible());
}

TEST_F(EditorTest, MissingHelpFileIsReportedAndDisablesHelp)
{
    // The file has to be gone before start(), because that is when the message appears.
    QFile::remove(dir.path(QStringLiteral("Glossmith.html")));
    modals.answer(QMessageBox::Ok);
    start();
    // Stops the test here if no box came up, as front() on an empty list is undefined.
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.front().text, QStringLiteral("Help file not found!\n\n") +
                                            dir.path(QStringLiteral("Glossmith.html")));
    EXPECT_EQ(modals.seen.front().title, QStringLiteral("Glossmith"));
    EXPECT_FALSE(Action(*window, "Help")->isEnabled());
    // The editor works all the same.
    EXPECT_EQ(state().CurrentRow, 1);
}

namespace {
// QDesktopServices calls its handler by method name through the meta-object. That is why the class
// needs Q_OBJECT, an invokable open() and the moc include further down.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
    Q_INVOKABLE void open(const QUrl &url) { urls << url; }
};
} // namespace

TEST_F(EditorTest, AboutBoxShowsTheVersionAndOpensItsLinks)
{
    start();
    auto *info = Child<TInfoForm>(*window, "InfoForm");
    EXPECT_EQ(info->VersionsText->text(), QStringLiteral("Version 1.3"));
    EXPECT_EQ(info->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(info->size(), QSize(274, 209));

    UrlCatcher catcher;
    // While these handlers are set, the links end up in the catcher and start no browser or mail
    // program.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    // Handed over before the command is triggered, because the box is modal and trigger() does not
    // return until it closes.
    modals.then([](QWidget *modal) {
        auto *box = qobject_cast<TInfoForm *>(modal);
        ASSERT_TRUE(box);
        QTest::mouseClick(box->WebLabel1, Qt::LeftButton);
        QTest::mouseClick(box->WebLabel2, Qt::LeftButton);
        // Closes the box; otherwise trigger() would go on waiting.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    Action(*window, "About1")->trigger();
    // The catcher is a local object, so the handlers must be removed before it is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_EQ(catcher.urls,
              (QList<QUrl>{QUrl(QStringLiteral("https://glossmith.example.org")),
                           QUrl(QStringLiteral("mailto:support@glossmith.example.org"))}));
    // Leaving with Escape counts as accepted here, whereas a plain QDialog would report Rejected.
    EXPECT_EQ(info->result(), QDialog::Accepted);
}

#include "mainwindow_test.moc"

// Every hint of the application shows for the same time, not only the target pane's.
TEST_F(EditorTest, HintTimeIsApplicationWide)
{
    start();
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (QWidget *widget : {static_cast<QWidget *>(window->targetPane()),
                            static_cast<QWidget *>(Child<QPlainTextEdit>(*window, "WideMemoLang1")),
                            static_cast<QWidget *>(Child<QLabel>(*window, "StatusPanel0"))}) {
        // Sent directly, so the test need not hover and wait; the event takes the position both
        // within the widget and on the screen.
        QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(widget, &hint);
        // Qt's default is -1, which derives the time from the length of the text, so 8000
        // milliseconds must have been set by the time the event was handled.
        EXPECT_EQ(widget->toolTipDuration(), 8000) << widget->objectName().toStdString();
    }
}
