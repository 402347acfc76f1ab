#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <vector>

struct KeyChange;
enum class DiskAnswer;

// Message box flags and results, as the logic asks its questions.
namespace MessageBox {
enum Flags : int
{
    YesNoCancelQuestion = 0x23, // Yes, No, Cancel; question icon
    YesNoQuestion = 0x24,       // Yes, No; question icon; Yes is the default
    YesNoDefaultNo = 0x104,     // Yes, No; No is the default
    YesNoDefaultNoQuestion = 0x124,
};
enum Result : int
{
    Yes = 6,
    No = 7,
    Cancel = 2
};
} // namespace MessageBox

// Menu items whose state the logic sets.
enum class MenuItem
{
    GermanEnglish,
    GermanFrench
};

// The stages of a load, in order, as its progress shows them.
enum class LoadStage
{
    Reading, // reading and splitting both files
    Merging, // building the phrase rows; done/total count the source's lines
    Showing, // handing the rows to the grid
};

// Everything the window-free logic needs from the windows: the phrase grid, the two panes,
// the status bar, the menus, message boxes, the busy cursor and the save dialog. The main
// window implements it over Qt Widgets; tests use a scripted double.
class Toolkit
{
public:
    virtual ~Toolkit() = default;

    // Questions and notices, titled "Glossmith". messageBox returns a MessageBox::Result.
    virtual int messageBox(const QString &text, int flags) = 0;
    virtual void showMessage(const QString &text) = 0;
    virtual void showError(const QString &text) = 0;

    // Hourglass cursor while busy; nests.
    virtual void setBusy(bool busy) = 0;
    // Lets pending window events run (repaints after a dialog closed, input during a run).
    virtual void processMessages() = 0;
    // Runs `work` off the window thread where there is a window to keep alive: it repaints
    // and shows `what` as progress, and the user's input waits until the work has ended.
    // Timers and posted events still run meanwhile, so `work` must touch nothing they touch
    // (never the editing state). Without a window the work runs here. See RunAside.
    virtual void runAside(const QString & /*what*/, const std::function<void()> &work) { work(); }

    // The save dialog, filter "Language File (*.lng)|*.lng|All Files|*.*" with the first
    // filter active. `fileName` holds the preset on entry and the chosen path on success.
    virtual bool runSaveDialog(const QString &initialDir, QString &fileName) = 0;

    // The English name of a language identifier from the locale data, empty when unknown.
    virtual QString englishLanguageName(int langId) = 0;

    // True while the main window is shown.
    virtual bool mainWindowVisible() const = 0;

    // The grid. gridRow is the grid's current row (-1 = none). Writing a row other than the
    // current one first runs the select-cell step for it, then makes it current and scrolls it
    // into view; writing the current row does nothing.
    virtual int gridRow() const = 0;
    virtual void setGridRow(int row) = 0;
    // The table was replaced as a whole (after a load): the grid shows it anew, with
    // row 0 as a fixed header when there is a phrase row.
    virtual void tableReset() = 0;
    // A cell of `row` changed.
    virtual void rowChanged(int row) = 0;
    // Captions of the frames around the two panes.
    virtual void setPaneCaptions(const QString &source, const QString &target) = 0;

    // The panes. Writing the target pane clears its modified flag.
    virtual void setSourcePaneText(const QString &text) = 0;
    virtual QString targetPaneText() const = 0;
    virtual void setTargetPaneText(const QString &text) = 0;
    virtual bool targetPaneModified() const = 0;
    virtual void setTargetPaneModified(bool modified) = 0;
    // Focus to the target pane with the caret at `position`.
    virtual void focusTargetPane(int position) = 0;
    // The target pane's length when the program last filled it (kept in the pane's tag).
    virtual int shownTargetLength() const = 0;
    virtual void setShownTargetLength(int length) = 0;

    // Status bar panels 0, 1 and 2.
    virtual void setStatusText(int panel, const QString &text) = 0;

    // A load of `sourceFile` and `targetFile` (empty for a new language) begins; then its
    // progress, `done` of `total` in `stage`, reported often and cheaply; a window shows it
    // once the load takes long. loadEnded follows every loadStarted, however the load ended.
    virtual void loadStarted(const QString & /*sourceFile*/, const QString & /*targetFile*/) {}
    virtual void loadProgress(LoadStage, qint64 /*done*/, qint64 /*total*/) {}
    virtual void loadEnded() {}

    virtual void setMenuItemEnabled(MenuItem item, bool enabled) = 0;

    // The target file changed on disk: shows the keys changed by either side and asks to
    // merge, overwrite or cancel. The user may switch keys both changed to theirs. A
    // `warning` says the file looks damaged; Overwrite is then the default. Without a window
    // to ask, ours is written.
    virtual DiskAnswer askDiskChanges(const QString &fileName, std::vector<KeyChange> &changes,
                                      const QString &warning);
    // The target file was deleted on disk: true to write it again.
    virtual bool askRecreateDeleted(const QString &) { return true; }
};

// Shows the busy cursor for the lifetime of the guard.
class BusyCursor
{
public:
    explicit BusyCursor(Toolkit &toolkit) : m_toolkit(toolkit) { m_toolkit.setBusy(true); }
    ~BusyCursor() { m_toolkit.setBusy(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    Toolkit &m_toolkit;
};

// Runs `work` through Toolkit::runAside and throws here what it threw there.
inline void RunAside(Toolkit &toolkit, const QString &what, const std::function<void()> &work)
{
    std::exception_ptr failure;
    toolkit.runAside(what, [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}
