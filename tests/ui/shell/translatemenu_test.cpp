// Machine translation driven through the main window's menu, against a local page server.
#include "pageserver.h"
#include "core/editor/toolkit.h"
#include "editorfixture.h"
#include "ui/webtranslate/twebdata.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

// Every page arrives slowly, so the test can act while the run is in progress.
PageServer::Page SlowPage(const QByteArray &)
{
    // The body goes out 16 bytes at a time with 60 ms between pieces. An action timed at 100 ms
    // therefore falls inside the first page, which the tests that expect a single request depend
    // on.
    PageServer::Page page;
    page.body = ResultPage("Save");
    page.pieceBytes = 16;
    page.pieceDelayMs = 60;
    return page;
}

} // namespace

// Adds a local page server to the editor fixture and points the settings at it, so that a
// translation run needs no network service.
class TranslateMenuTest : public EditorTest
{
public:
    void startWithServer()
    {
        // The page function and the settings must be in place before start(), as the window takes
        // the server address and the visible menu from there. A failed assertion in this helper
        // does not end the calling test.
        server.pages = SlowPage;
        dir.write(QStringLiteral("glossmith.ini"),
                  CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng",
                             "Translate=1", QByteArray("TranslateServer=" + server.base())}));
        start();
        ASSERT_TRUE(Child<QMenu>(*window, "Translate1")->menuAction()->isVisible());
        ASSERT_TRUE(Action(*window, "GermanEnglish1")->isEnabled());
    }
    // The entries that must be disabled for as long as a run lasts and enabled again after it.
    std::vector<QAction *> heldOffItems() const
    {
        return {Action(*window, "SelectLanguage1"), Action(*window, "Properties1"),
                Action(*window, "Replace"), Action(*window, "GermanEnglish1"),
                Action(*window, "UpdateallLNGfile1")};
    }

    PageServer server;
};

TEST_F(TranslateMenuTest, RunFillsEmptyRowsWhileTheWindowStaysUsable)
{
    startWithServer();
    // Starts as false so that a timer that never fires fails the test.
    bool heldOff = false;
    int rowDuringRun = -1;
    // Armed before the trigger, because trigger() comes back only after the run; the timer fires
    // from the events handled meanwhile.
    QTimer::singleShot(100, window.get(), [&] {
        heldOff = true;
        // One entry that is still enabled turns the result false for good.
        for (QAction *item : heldOffItems())
            heldOff = heldOff && !item->isEnabled();
        moveTo(3); // the window takes input between the pieces of a page
        rowDuringRun = state().CurrentRow;
    });
    Action(*window, "GermanEnglish1")->trigger();

    EXPECT_TRUE(heldOff);
    EXPECT_EQ(rowDuringRun, 3);
    EXPECT_EQ(server.requests.size(), 2); // rows 2 and 4 were empty
    EXPECT_EQ(state().doc().PhraseTable().target(2), "Save");
    EXPECT_EQ(state().doc().PhraseTable().target(4), "Save");
    EXPECT_EQ(state().doc().UntranslatedCount(), 0);
    // Row 3 was shown during the run, yet no row is shown once it has ended.
    EXPECT_EQ(state().CurrentRow, -1);
    for (QAction *item : heldOffItems())
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

TEST_F(TranslateMenuTest, EscStopsTheRun)
{
    startWithServer();
    // The key goes to the target pane, so Esc has to work while the focus is in the text.
    QTimer::singleShot(100, window.get(),
                       [&] { QTest::keyClick(window->targetPane(), Qt::Key_Escape); });
    Action(*window, "GermanEnglish1")->trigger();

    EXPECT_FALSE(window->tableLocked());
    EXPECT_EQ(server.requests.size(), 1); // the second request was never sent
    // Both rows stay empty, so the page that was under way when Esc came is not entered either.
    EXPECT_EQ(state().doc().UntranslatedCount(), 2);
    EXPECT_TRUE(Action(*window, "SelectLanguage1")->isEnabled());
}

// Esc in a box opened during the run belongs to the box; the run goes on.
TEST_F(TranslateMenuTest, EscInADialogDoesNotStopTheRun)
{
    startWithServer();
    QTimer::singleShot(100, window.get(), [&] {
        // Queued first, since showMessage() blocks until the box is closed.
        modals.then([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
        toolkit().showMessage(QStringLiteral("No match found."));
    });
    Action(*window, "GermanEnglish1")->trigger();

    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(state().doc().UntranslatedCount(), 0);
}

TEST_F(TranslateMenuTest, ClosingDuringARunAsksAndClosesOnceItEnded)
{
    startWithServer();
    modals.answer(QMessageBox::Yes);
    QTimer::singleShot(100, window.get(), [&] { window->close(); });
    Action(*window, "GermanEnglish1")->trigger();

    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_TRUE(modals.seen[0].text.contains(QStringLiteral("translation run")));
    // The window may still be visible when trigger() returns, so the test waits for it to go.
    EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }));
    // Answering Yes ends the run within the first page; the second empty row is never asked for.
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(EditorTest, UpdateAllFromTheMenuEndsInTheDoneBox)
{
    dir.write(
        QStringLiteral("glossmith.ini"),
        CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng", "Translate=1"}));
    // This file lacks both the version line and the Save phrase of the source. The update has to
    // add "Tellora=2.4" and an empty "Save=" and keep "Open=Ouvrir".
    dir.write(QStringLiteral("French.lng"),
              CrLfLines({"[General]", "LangID=1036", "[Menu]", "Open=Ouvrir"}));
    start();
    QString shown;
    modals.then([&](QWidget *modal) {
        shown = modal->windowTitle();
        static_cast<QDialog *>(modal)->accept();
    });
    Action(*window, "UpdateallLNGfile1")->trigger();

    EXPECT_EQ(shown, QStringLiteral("DONE!"));
    const QByteArray french = dir.read(QStringLiteral("French.lng"));
    EXPECT_TRUE(french.contains("Tellora=2.4\r\n")) << french.constData();
    EXPECT_TRUE(french.contains("Save=\r\n")) << french.constData();
    EXPECT_TRUE(french.contains("Open=Ouvrir\r\n")) << french.constData();
    EXPECT_EQ(dir.read(QStringLiteral("German.lng")), GermanFile());
    // The update writes files on disk and must not mark the open target as changed.
    EXPECT_FALSE(state().TargetModified);
}
