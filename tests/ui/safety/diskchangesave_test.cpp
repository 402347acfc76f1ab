// In the main window: the save after another program changed the target reads, compares and
// merges on a worker while the window goes on, and writes what the same save writes without
// a window (where it all runs on the calling thread).
#include "editorfixture.h"
#include "headlesstoolkit.h"

#include "core/editor/diskguard.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/recordededit.h"
#include "core/editor/savetargetlanguage.h"
#include "ui/editor/loadprogress.h"
#include "ui/editor/widgettoolkit.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// The target as another program leaves it: Open changed, a key of its own added.
const QByteArray Theirs =
    CrLfLines({"[General]", "LangID=1033", "LangName=English", "", "[Menu]", "Open=Open up",
               "Quit=Exit\\rNow", "", "[Msg]", "Eq=x\\~y", "Help=Help"});

// Without a window: every question gets the scripted answer, and the work runs here.
class ScriptedToolkit : public HeadlessToolkit
{
public:
    ScriptedToolkit(EditorSession &state, DiskAnswer answer)
        : HeadlessToolkit(state, MessageBox::Yes), m_answer(answer)
    {
    }
    DiskAnswer askDiskChanges(const QString &, std::vector<KeyChange> &, const QString &) override
    {
        return m_answer;
    }

private:
    DiskAnswer m_answer;
};

struct SaveCase
{
    const char *name;
    const char *button; // object name of the dialog's button
    DiskAnswer answer;  // the same answer without a window
    bool saved;
};

void PrintTo(const SaveCase &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace

class DiskChangeSaveTest : public EditorTest
{
public:
    // Holds each work on its worker until the window thread, from a timer, has looked at the
    // progress shown for it and lets it go.
    void holdAsideWork()
    {
        auto &widgets = dynamic_cast<WidgetToolkit &>(toolkit());
        progress = Child<LoadProgress>(*window, "LoadProgress");
        progress->setShowAfterMs(0);
        widgets.setAsideGate([this] {
            const int ticket = ++arrived;
            for (int i = 0; i < 1000 && released < ticket; ++i)
                QThread::msleep(5);
        });
        peek.setInterval(2);
        QObject::connect(&peek, &QTimer::timeout, [this] {
            if (released >= arrived || !progress->isVisible())
                return;
            shown << progress->findChild<QLabel *>()->text();
            if (whileHeld)
                whileHeld();
            ++released;
        });
        peek.start();
    }

    // The same edit and the same change on disk, saved without a window: the bytes it writes.
    QByteArray savedWithoutWindow(DiskAnswer answer, const char *lateEdit = nullptr)
    {
        TestFolder other;
        EditorSession headless;
        ScriptedToolkit scripted(headless, answer);
        headless.doc().setFileNames(other.write(QStringLiteral("German.lng"), GermanFile()),
                                    other.write(QStringLiteral("English.lng"), EnglishFile()));
        EXPECT_TRUE(LoadLanguageFiles(headless, scripted, headless.doc().SourceFileName(),
                                      headless.doc().TargetFileName()));
        for (const auto &[row, text] : {std::pair{2, "Save"}, std::pair{3, lateEdit}}) {
            if (!text)
                continue;
            scripted.setGridRow(row);
            scripted.type(QString::fromUtf8(text));
            scripted.setGridRow(1);
        }
        other.write(QStringLiteral("English.lng"), Theirs);
        SaveTargetLanguage(headless, scripted, false);
        return ReadFileBytes(headless.doc().TargetFileName());
    }

    LoadProgress *progress = nullptr;
    std::atomic<int> arrived{0};
    std::atomic<int> released{0};
    QStringList shown;
    std::function<void()> whileHeld;
    QTimer peek;
};

class DiskChangeSave : public DiskChangeSaveTest, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(DiskChangeSave, RunsAsideAndWritesWhatTheSaveWithoutAWindowWrites)
{
    const SaveCase &c = GetParam();
    start();
    moveTo(2);
    type(QStringLiteral("Save"));
    moveTo(1);
    dir.write(QStringLiteral("English.lng"), Theirs);
    holdAsideWork();
    modals.then([&](QWidget *modal) {
        modal->findChild<QPushButton *>(QString::fromUtf8(c.button))->click();
    });

    Action(*window, "SaveTargetLanguage1")->trigger();
    ASSERT_TRUE(modals.done());
    QStringList expected{QStringLiteral("Reading English.lng"),
                         QStringLiteral("Comparing English.lng with the file on disk")};
    if (c.answer == DiskAnswer::Merge)
        expected << QStringLiteral("Merging English.lng");
    EXPECT_EQ(shown, expected); // each seen by the window thread while its worker waited
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(dir.read(QStringLiteral("English.lng")), savedWithoutWindow(c.answer));
    EXPECT_EQ(state().TargetModified, !c.saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, DiskChangeSave,
                         ::testing::Values(SaveCase{"Merge", "Merge", DiskAnswer::Merge, true},
                                           SaveCase{"Overwrite", "Overwrite", DiskAnswer::Overwrite,
                                                    true},
                                           SaveCase{"Cancel", "Cancel", DiskAnswer::Cancel, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A row changed while the comparison runs (a timer, a reply): that comparison is dropped and
// made again, so the save writes the change as well and nothing is left unsaved.
TEST_F(DiskChangeSaveTest, ATableChangedUnderTheComparisonIsComparedAgain)
{
    start();
    moveTo(2);
    type(QStringLiteral("Save"));
    moveTo(1);
    dir.write(QStringLiteral("English.lng"), Theirs);
    holdAsideWork();
    whileHeld = [this] {
        if (!shown.endsWith(QStringLiteral("Comparing English.lng with the file on disk")) ||
            shown.size() > 2)
            return;
        RecordedEdit edit(state(), StepName::Typing());
        state().TargetModified = true;
        SetTargetText(state(), 3, QStringLiteral("Leave"));
        toolkit().rowChanged(3);
    };
    modals.then(
        [](QWidget *modal) { modal->findChild<QPushButton *>(QStringLiteral("Merge"))->click(); });

    Action(*window, "SaveTargetLanguage1")->trigger();
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(shown.count(QStringLiteral("Comparing English.lng with the file on disk")), 2);
    EXPECT_EQ(dir.read(QStringLiteral("English.lng")),
              savedWithoutWindow(DiskAnswer::Merge, "Leave"));
    EXPECT_TRUE(dir.read(QStringLiteral("English.lng")).contains("Quit=Leave\r\n"));
    EXPECT_FALSE(state().TargetModified);
}
