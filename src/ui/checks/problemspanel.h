#pragma once

#include "core/checks/checkengine.h"
#include "core/checks/problemscan.h"

#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QAbstractItemView;
class QTreeView;
class ProblemGroupModel;
class ProblemListModel;
class EditorShell;

// The checks in the main window: the "Problems" dock (hidden at first, its state kept in the
// settings file), "Find Next Problem" (F8), the findings of the shown row below the target
// pane with their spans underlined, and a menu of the checks' switches. The whole file is
// checked on another thread after each load; committed rows are checked again on their own.
class ProblemsPanel : public QObject
{
    Q_OBJECT

public:
    explicit ProblemsPanel(EditorShell &shell);
    ~ProblemsPanel() override;

    // Where another check joins: add it, then call checksChanged().
    CheckEngine &engine() { return m_engine; }
    // Reads the switches again and checks the whole file anew.
    void checksChanged();

    QDockWidget *dock() const { return m_dock; }
    QAction *findNextAction() const { return m_findNext; }
    QAction *panelAction() const { return m_panelAction; }
    ProblemListModel *model() const { return m_model; }
    // True while a scan of the whole file runs.
    bool scanning() const { return m_scanning; }

    // "N problems in M rows".
    QString countText() const;

    // The list as the panel shows it, grouped by check. Its context menu shows the view's
    // actions: another part adds one with listView()->addAction() and reads selectedFinding().
    QAbstractItemView *listView() const;
    ProblemGroupModel *groupModel() const { return m_groups; }
    struct SelectedFinding
    {
        int row = -1; // table row; -1 when no finding is selected
        int key = -1; // position in the key index: the finding's key, else its row's first
        QString check;
        QString message;
    };
    SelectedFinding selectedFinding() const;

private:
    void CreateDock();
    void CreateMenuEntries();
    void StartScan();
    void ScanDone(quint64 generation, std::vector<RowFindings> rows);
    void TableReset();
    void RowsChanged(int firstRow, int lastRow);
    void CheckDirtyRows();
    void CheckShownRow();
    void ShowCount();
    void Activate(const QModelIndex &index);
    // Checks over the whole pair, again after rows changed, on the pool.
    void StartPairRun();
    void PairRunDone(quint64 generation, quint64 run, std::vector<RowFindings> rows);
    QSet<QString> PairCheckIds() const;
    // Find Next Problem (F8) and Find Previous Problem (Shift+F8), going round at the ends.
    void FindProblem(bool forward);
    void RememberPanel(bool visible);
    void SwitchCheck(const QString &id, bool enabled);
    void IgnoreCurrentFinding();
    void fitKeyColumn();

    EditorShell &m_shell;
    CheckEngine m_engine;
    bool m_fittingColumns = false;
    bool m_userSizedColumns = false;
    QHash<int, QByteArrayList> m_headerKeys;
    std::vector<int> m_firstKey;

    QDockWidget *m_dock = nullptr;
    QComboBox *m_filter = nullptr;
    QLabel *m_count = nullptr;
    QTreeView *m_list = nullptr;
    ProblemListModel *m_model = nullptr;
    ProblemGroupModel *m_groups = nullptr;
    QSet<QString> m_openGroups; // by check id, kept across the list's rebuilds
    SelectedFinding m_keepSelected;
    QLabel *m_rowLine = nullptr; // below the target pane
    QAction *m_findNext = nullptr;
    QAction *m_findPrevious = nullptr;
    QAction *m_panelAction = nullptr;
    QMenu *m_checksMenu = nullptr;

    QThreadPool m_pool;
    std::shared_ptr<std::atomic_bool> m_cancel;
    quint64 m_generation = 0;
    quint64 m_pairRun = 0;
    bool m_scanning = false;
    QSet<int> m_dirty;   // committed while a scan ran, or waiting for the timer
    QTimer m_dirtyTimer; // gathers the commits of one command (Replace All)
    QTimer m_liveTimer;  // checks the shown row once typing pauses
    QTimer m_pairTimer;  // reruns the checks over the whole pair once edits pause
};
