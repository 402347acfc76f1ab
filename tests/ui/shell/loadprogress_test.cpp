#include "ui/editor/loadprogress.h"
#include "editorfixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

namespace {

// The order in which the window's frame and the load's progress reach the screen.
class PaintLog : public QObject
{
public:
    PaintLog(QWidget *frame, LoadProgress *progress) : m_frame(frame), m_progress(progress)
    {
        frame->installEventFilter(this);
        progress->installEventFilter(this);
    }
    QStringList events;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (watched == m_frame && !events.contains("frame"))
            events << "frame";
        if (watched == m_progress) {
            const QString text = m_progress->findChild<QLabel *>()->text();
            if (events.isEmpty() || events.last() != text)
                events << text;
        }
        return false;
    }

private:
    QWidget *m_frame;
    LoadProgress *m_progress;
};

} // namespace

// The window paints its frame before the load begins; a long load then shows its stages in
// the status bar, each painted at once although the window thread is busy, and the indicator
// goes when the load is done, leaving the status bar and the grid as a load always leaves
// them. (Every load counts as long here: the test cannot rely on time.)
TEST_F(EditorTest, FrameFirstThenTheLoadsProgress)
{
    window = CreateEditorWindow(programFile());
    auto *progress = Child<LoadProgress>(*window, "LoadProgress");
    progress->setShowAfterMs(0);
    PaintLog log(window->menuBar(), progress);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(WaitUntil([this] { return window->formShowDone(); }));

    EXPECT_EQ(log.events, (QStringList{"frame", "Reading German.lng and English.lng",
                                       "Merging phrases", "Showing phrases"}));
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(Child<QLabel>(*window, "StatusPanel0")->text(), "5 text phrases");
    EXPECT_EQ(state().CurrentRow, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Without a long load the status bar holds only its three panels, as it always did.
TEST_F(EditorTest, QuickLoadLeavesTheStatusBarAsItWas)
{
    start();
    auto *progress = Child<LoadProgress>(*window, "LoadProgress");
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(progress->stageText(LoadStage::Reading), "Reading German.lng and English.lng");
}
