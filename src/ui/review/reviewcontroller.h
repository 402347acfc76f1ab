#pragma once

#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class EditorShell;
class SourceChangedCheck;
class QAction;
class QLabel;
struct SourceHistory;

// Source changes in the main window: "Track Source Changes", the mark of a row whose source
// changed since its translation was confirmed (through the navigation's row marks and filter
// state), the old source against the new one under the source pane, "Next Source Change",
// "Confirm Translation" and the count in the status bar. The version history, and the
// translation memory for old sources the history does not know, are read on a worker thread
// after each load while tracking is on.
class ReviewController : public QObject
{
    Q_OBJECT

public:
    explicit ReviewController(EditorShell &shell);
    ~ReviewController() override;

    // Menu commands.
    void setTracking(bool on);
    void nextSourceChange();
    // Confirms the shown row where tracking is on, then moves to the next row that needs
    // work (empty, source changed, needs review, with a problem).
    void confirmTranslation();

    // True while the version history of the loaded pair is being read.
    bool historyRunning() const { return m_historyRunning; }
    // True while the translation memory is asked for old sources, after the history.
    bool oldSourcesPending() const { return m_oldSourcesPending; }

    QAction *TrackSourceChanges1 = nullptr;
    QAction *NextSourceChange1 = nullptr;
    QAction *ConfirmTranslation1 = nullptr;

signals:
    // The version history of the loaded pair was read and judged (tests wait for it).
    void historyJudged();

private:
    void createMenuEntries();
    void pairLoaded();
    void startHistory(bool adopting);
    void stopHistory();
    void switchTracking(bool on, const SourceHistory *history);
    void historyRead(quint64 generation, const SourceHistory &history);
    void oldSourcesRead(quint64 generation, const QHash<int, QString> &found);
    void refresh();
    // Whether a row needs work: Confirm Translation moves on to the next such row.
    std::function<bool(int)> rowNeedsWork();
    void showDiff();
    void historyProgress(quint64 generation, int done, int total);

    EditorShell &m_shell;
    QLabel *m_diff = nullptr;              // under the source pane
    QLabel *m_count = nullptr;             // in the status bar, while tracking
    QTimer m_refreshTimer;                 // gathers the row updates of one command
    SourceChangedCheck *m_check = nullptr; // owned by the panel's engine
    int m_findingsFor = 0;                 // the stale key count the check's list is for

    QThreadPool m_pool;
    std::shared_ptr<std::atomic_bool> m_cancel;
    quint64 m_generation = 0; // a newer load makes an older history run's answer stale
    bool m_historyRunning = false;
    bool m_oldSourcesPending = false;
    bool m_adopting = false; // tracking goes on once the history is read
    int m_progressShown = -1;
};
