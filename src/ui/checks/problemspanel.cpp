/*
 * Runs the checks over the open document and shows what they find in a dock, in the menu and under
 * the target pane. A full scan works on a snapshot in a one-thread pool and hands its rows back to
 * the UI thread, where ScanDone fills the flat model that the grouped tree follows. Committed rows
 * gather in m_dirty and are checked on the UI thread, followed after a pause by a run of the pair
 * checks. m_generation and m_pairRun number the runs so that late results are dropped, and
 * m_scanning holds back row checks until the scan is in. The text in the pane is checked
 * separately, before it is committed.
 */
#include "problemspanel.h"
#include "ui/editor/accessibletext.h"

#include "core/checks/checksettings.h"
#include "core/checks/paircheck.h"
#include "core/checks/sourcechangedcheck.h"
#include "core/document/ownvalues.h"
#include "problemgroupmodel.h"
#include "problemlistmodel.h"

#include "core/editor/editorevents.h"
#include "core/editor/editorsession.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/phrasecodec.h"
#include "core/review/stalekeys.h"
#include "core/spelling/spellingcheck.h"
#include "ui/editor/editorshell.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QByteArray PanelKey = QByteArrayLiteral("ProblemsPanel");
// Beyond this many changed rows at once (Replace All) the whole file is checked again on the
// other thread.
constexpr int RowsCheckedAtOnce = 2000;

// Up to this many findings, the groups of a new scan open by themselves.
constexpr int OpenGroupsUpTo = 100;

// Keeps the panel's switch in step when the dock's own close button hides it.
class CloseWatcher : public QObject
{
public:
    CloseWatcher(QObject *parent, std::function<void()> closed)
        : QObject(parent), m_closed(std::move(closed))
    {
    }
    // Hiding the dock through setVisible sends no Close event, so the menu switch does not come
    // through here. Returning false lets the dock go on and close.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            m_closed();
        return false;
    }

private:
    std::function<void()> m_closed;
};

} // namespace

ProblemsPanel::ProblemsPanel(EditorShell &shell) : QObject(shell.mainWindow()), m_shell(shell)
{
    setObjectName(QStringLiteral("ProblemsPanel"));
    // With one thread, scans and pair runs wait for each other instead of running side by side.
    m_pool.setMaxThreadCount(1);
    // Added before the settings are read, so that the engine already has this check when they are
    // applied to it.
    m_engine.addCheck(MakeSpellingCheck());
    try {
        ReadCheckSettings(shell.settingsFile(), m_engine);
    } catch (const FileError &) {
        // The window reports an unreadable settings file itself.
    }
    // Gives the text of the Key column when the view asks for it. A finding with a negative key
    // belongs to the row's text and shows the row's entry in m_firstKey instead.
    m_model = new ProblemListModel(
        [this](int row, int key) {
            const size_t at = size_t(row);
            const EditorSession &state = m_shell.state();
            if (key < 0 && at < m_firstKey.size())
                key = m_firstKey[at];
            // A key index past the end of the document's current keys gives an empty text instead
            // of a read out of range.
            if (key < 0 || size_t(key) >= state.doc().PhraseKeyIndex().size())
                return QString();
            return QString::fromUtf8(state.doc().PhraseKeyIndex()[size_t(key)].text());
        },
        this);
    m_groups = new ProblemGroupModel(
        m_model,
        [this](const QString &id) {
            const Check *check = m_engine.check(id);
            // An id the engine does not know is shown as it is.
            return check ? check->name() : id;
        },
        this);
    // The dock comes first: the menu code connects to m_dock and, through checksChanged, fills
    // m_filter and may start a scan that empties the list. ShowCount needs the label from one and
    // the action from the other.
    CreateDock();
    CreateMenuEntries();
    ShowCount();

    m_rowLine = new QLabel;
    m_rowLine->setObjectName(QStringLiteral("ProblemsLine"));
    m_rowLine->setWordWrap(true);
    m_rowLine->hide();
    shell.addBelowTargetPane(m_rowLine);

    m_dirtyTimer.setSingleShot(true);
    // With an interval of 0 the timer fires once control is back in the event loop, so several
    // changes made in one go lead to one check.
    m_dirtyTimer.setInterval(0);
    connect(&m_dirtyTimer, &QTimer::timeout, this, &ProblemsPanel::CheckDirtyRows);
    m_liveTimer.setSingleShot(true);
    m_liveTimer.setInterval(0);
    // The rerun copies the table (tens of ms at 200,000 rows): not on every row change, only
    // once the user pauses.
    m_pairTimer.setSingleShot(true);
    m_pairTimer.setInterval(400);
    connect(&m_pairTimer, &QTimer::timeout, this, &ProblemsPanel::StartPairRun);
    connect(&m_liveTimer, &QTimer::timeout, this, &ProblemsPanel::CheckShownRow);
    // The select-cell step fills the pane before it names the new row: check once it is done.
    connect(shell.targetPane(), &QPlainTextEdit::textChanged, &m_liveTimer,
            qOverload<>(&QTimer::start));

    QAbstractItemModel *grid = shell.grid()->model();
    connect(grid, &QAbstractItemModel::modelReset, this, &ProblemsPanel::TableReset);
    connect(grid, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // The grid's model counts from 0 where the phrase table's rows count from 1 here:
                // a change in grid row 4 is table row 5.
                RowsChanged(topLeft.row() + 1, bottomRight.row() + 1);
            });
}

// The worker uses check objects through plain pointers from m_engine and posts its result to this
// object, so both must outlive it. The flag cuts a scan short; a pair run has no such flag and is
// waited for to its end.
ProblemsPanel::~ProblemsPanel()
{
    if (m_cancel)
        *m_cancel = true;
    m_pool.waitForDone();
}

void ProblemsPanel::CreateDock()
{
    m_dock = new QDockWidget(QStringLiteral("Problems"), m_shell.mainWindow());
    m_dock->setObjectName(QStringLiteral("ProblemsDock"));
    auto *body = new QWidget(m_dock);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    m_filter = new QComboBox(body);
    m_filter->setObjectName(QStringLiteral("ProblemsFilter"));
    SetAccessibleText(m_filter, QStringLiteral("Check to list"),
                      QStringLiteral("Lists the findings of all checks or of one check"));
    m_count = new QLabel(body);
    m_count->setObjectName(QStringLiteral("ProblemsCount"));
    top->addWidget(m_filter);
    top->addWidget(m_count, 1);
    layout->addLayout(top);
    m_list = new QTreeView(body);
    m_list->setObjectName(QStringLiteral("ProblemsList"));
    SetAccessibleText(m_list, QStringLiteral("Problems"),
                      QStringLiteral("The findings of the checks, grouped by check, one per "
                                     "line; Enter goes to the phrase"));
    m_list->setModel(m_groups);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->setUniformRowHeights(true);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_list->header()->setStretchLastSection(true);
    // Keys like "Settings:coreutils.copy" need room; the message takes what is left.
    m_list->header()->setDefaultSectionSize(
        m_list->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 14);
    layout->addWidget(m_list);
    // Widths the user chose stay.
    connect(m_list->header(), &QHeaderView::sectionResized, this, [this](int section) {
        // Only the Key and Check columns count, as the last one stretches with the window. Resizes
        // made by fitKeyColumn, or while the list is hidden, are not the user's choice.
        if (section < 2 && !m_fittingColumns && m_list->isVisible())
            m_userSizedColumns = true;
    });
    // The list is built again on each change: open groups and the selected finding stay.
    connect(m_list, &QTreeView::expanded, this,
            [this](const QModelIndex &group) { m_openGroups.insert(m_groups->check(group)); });
    connect(m_list, &QTreeView::collapsed, this,
            [this](const QModelIndex &group) { m_openGroups.remove(m_groups->check(group)); });
    // Saves the selected finding before the reset loses the current index. With nothing selected
    // the saved one is kept, so the empty list that StartScan puts up does not wipe it before
    // ScanDone fills the list again.
    connect(m_groups, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (SelectedFinding selected = selectedFinding(); selected.row >= 0)
            m_keepSelected = selected;
    });
    // Connected after setModel, so the view has handled the reset itself by the time this runs; a
    // reset would otherwise throw away the spans and open groups set here.
    connect(m_groups, &QAbstractItemModel::modelReset, this, [this] {
        // A group's name ("Format directives (12)") spans the row, not the Key column alone.
        for (int g = 0; g < m_groups->rowCount(); ++g)
            m_list->setFirstColumnSpanned(g, QModelIndex(), true);
        fitKeyColumn();
        // A copy, because expand emits expanded, whose handler inserts into m_openGroups during
        // the loop. Checks without a group at the moment stay in the set and open again once they
        // have findings.
        const QSet<QString> open = m_openGroups;
        for (const QString &check : open)
            m_list->expand(m_groups->groupOf(check));
        if (m_keepSelected.row < 0)
            return;
        // The finding is looked for by row, check and message, since its line number may have
        // shifted. Of several equal ones the first is selected.
        for (int line = 0; line < m_model->rowCount(); ++line) {
            const Finding &f = m_model->finding(line);
            if (m_model->tableRow(line) == m_keepSelected.row && f.check == m_keepSelected.check &&
                f.message == m_keepSelected.message) {
                m_list->setCurrentIndex(m_groups->indexOfLine(line));
                break;
            }
        }
    });
    auto *ignore = new QAction(QStringLiteral("Ignore This Finding"), m_list);
    ignore->setObjectName(QStringLiteral("IgnoreFinding1"));
    m_list->addAction(ignore);
    connect(ignore, &QAction::triggered, this, &ProblemsPanel::IgnoreCurrentFinding);
    m_dock->setWidget(body);
    // Measured again once shown: a hidden list has neither its width nor its final font.
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            QTimer::singleShot(0, this, [this] { fitKeyColumn(); });
    });
    m_shell.mainWindow()->addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    m_dock->hide();

    connect(m_list, &QAbstractItemView::activated, this, &ProblemsPanel::Activate);
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Entry 0 is "All checks" and carries no id; it clears the filter, as does the index -1 of
        // an empty box.
        m_model->setFilter(index > 0 ? m_filter->itemData(index).toString() : QString());
    });
    m_dock->installEventFilter(new CloseWatcher(m_dock, [this] { RememberPanel(false); }));
}

// Does nothing once the user has set a width, so it can be called after each reset and each time
// the dock appears.
void ProblemsPanel::fitKeyColumn()
{
    // The Key column as wide as its longest key (the view measures the lines it shows, a
    // thousand at most, indentation included), at most half the list; the Check column as
    // wide as its ids.
    if (m_userSizedColumns)
        return;
    QHeaderView *header = m_list->header();
    // With a list 1000 pixels wide the limit is 500, so a key column measured at 620 is cut to
    // 500. With one 500 wide the half would be 250, and the floor of 320 applies.
    const int half = std::max(m_list->viewport()->width() / 2, 320);
    // resizeColumnToContents and resizeSection emit sectionResized; the flag keeps its handler
    // from taking these widths for the user's.
    m_fittingColumns = true;
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    header->resizeSection(
        0, std::min(std::max(header->sectionSize(0) + 8, header->defaultSectionSize()), half));
    header->resizeSection(1, header->sectionSize(1) + 8);
    m_fittingColumns = false;
}

// Marks the finding's check as ignored for the keys concerned, then scans again so that the worker
// drops it from the list. A group's line gives -1 and nothing happens.
void ProblemsPanel::IgnoreCurrentFinding()
{
    // Quiet for its key (or every key of its row) until the key's texts change.
    const int line = m_groups->line(m_list->currentIndex());
    if (line < 0 || line >= m_model->rowCount())
        return;
    const Finding finding = m_model->finding(line);
    const int row = m_model->tableRow(line);
    EditorSession &state = m_shell.state();
    // A finding of the row's text is not one of the keys that hold a text of their own.
    for (size_t i = 0; i < state.doc().PhraseKeyIndex().size(); ++i)
        if (finding.key >= 0 ? int(i) == finding.key
                             : state.doc().PhraseKeyIndex().phrase(i) + 1 == row &&
                                   !KeptOwnValue(state.doc(), int(i)))
            IgnoreFinding(state.doc(), int(i), finding.check);
    StartScan();
    emit m_shell.events().findingIgnored();
}

void ProblemsPanel::CreateMenuEntries()
{
    QMenu *menu = m_shell.menu(QStringLiteral("Search1"));
    menu->addSeparator()->setObjectName(QStringLiteral("ProblemsSeparator"));
    m_findNext = menu->addAction(QStringLiteral("Find Next Problem"));
    m_findNext->setObjectName(QStringLiteral("FindNextProblem1"));
    m_findNext->setShortcut(QKeySequence(Qt::Key_F8));
    connect(m_findNext, &QAction::triggered, this, [this] { FindProblem(true); });
    m_findPrevious = menu->addAction(QStringLiteral("Find Previous Problem"));
    m_findPrevious->setObjectName(QStringLiteral("FindPreviousProblem1"));
    m_findPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    connect(m_findPrevious, &QAction::triggered, this, [this] { FindProblem(false); });

    m_panelAction = menu->addAction(QStringLiteral("Problems"));
    m_panelAction->setObjectName(QStringLiteral("Problems1"));
    m_panelAction->setCheckable(true);
    m_panelAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    // triggered comes from the user and not from setChecked, so the mark set by the visibility
    // handler below does not write the settings again.
    connect(m_panelAction, &QAction::triggered, this, [this](bool visible) {
        m_dock->setVisible(visible);
        RememberPanel(visible);
    });
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this] {
        // Only the panel's own state: a minimised window hides it too.
        if (m_shell.mainWindow()->isVisible())
            m_panelAction->setChecked(!m_dock->isHidden());
    });

    m_checksMenu = menu->addMenu(QStringLiteral("Checks"));
    m_checksMenu->menuAction()->setObjectName(QStringLiteral("Checks1"));
    m_checksMenu->setToolTipsVisible(true);
    // Called once m_panelAction exists, because a scan started from there sets its status tip
    // through ShowCount.
    checksChanged();

    try {
        if (TIniFile32(m_shell.settingsFile()).ReadBool(ChecksSection, PanelKey, false)) {
            m_dock->show();
            // Set by hand, because the handler above leaves the mark alone as long as the main
            // window is not visible.
            m_panelAction->setChecked(true);
        }
    } catch (const FileError &) {
    }
}

// Reads the settings again and rebuilds the Checks menu and the filter from the engine's checks,
// then scans if there are phrases. If the settings can't be read, the lists are still built from
// the engine as it stands.
void ProblemsPanel::checksChanged()
{
    try {
        ReadCheckSettings(m_shell.settingsFile(), m_engine);
    } catch (const FileError &) {
    }
    m_checksMenu->clear();
    const QString current = m_filter->currentData().toString();
    // Without this, clearing the box would report index -1 and reset the model's filter, and the
    // list would be rebuilt while the box is still being filled.
    m_filter->blockSignals(true);
    m_filter->clear();
    m_filter->addItem(QStringLiteral("All checks"));
    for (const QString &id : m_engine.ids()) {
        const Check *check = m_engine.check(id);
        // People read the name; the tooltip adds the id that the settings and scripts use.
        const QString tip = QStringLiteral("%1 (%2)").arg(check->explanation(), id);
        // A "&" in a name is shown, not taken for the entry's key.
        QAction *item = m_checksMenu->addAction(
            QString(check->name()).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setObjectName(QStringLiteral("Check_") + id);
        item->setCheckable(true);
        // Set before toggled is connected, so that showing the stored state does not call
        // SwitchCheck, which would write the settings and start a scan for each check that is on.
        item->setChecked(m_engine.isEnabled(id));
        item->setToolTip(tip);
        item->setStatusTip(check->explanation());
        connect(item, &QAction::toggled, this,
                [this, id](bool enabled) { SwitchCheck(id, enabled); });
        m_filter->addItem(check->name(), id);
        m_filter->setItemData(m_filter->count() - 1, tip, Qt::ToolTipRole);
    }
    // The earlier choice is found by its id, as its place may have changed. If the id is not
    // there, findData gives -1 and the box goes to entry 0, "All checks".
    m_filter->setCurrentIndex(std::max(0, m_filter->findData(current)));
    m_filter->blockSignals(false);
    if (m_shell.state().doc().PhraseTable().phraseCount() > 0)
        StartScan();
}

// The engine is switched before the settings are written, so a failed write is reported but the
// switch still holds for this session. The scan renews the list and CheckShownRow the marks in the
// pane.
void ProblemsPanel::SwitchCheck(const QString &id, bool enabled)
{
    m_engine.setEnabled(id, enabled);
    try {
        WriteCheckSettings(m_shell.settingsFile(), m_engine);
    } catch (const FileError &error) {
        m_shell.toolkit().showError(error.message());
    }
    StartScan();
    CheckShownRow();
}

// Goes by rows, not by list lines: several findings in one row are a single stop, and rows whose
// findings the filter hides are visited too.
void ProblemsPanel::FindProblem(bool forward)
{
    // The list is current unless a scan runs; then every row is checked on the way.
    CheckDirtyRows();
    Toolkit &toolkit = m_shell.toolkit();
    const int current = std::max(toolkit.gridRow(), 0);
    if (m_scanning) {
        // The rows the scan has not reached: looked at one by one, downwards only.
        if (forward)
            FindNextProblem(m_shell.state(), toolkit, m_engine, m_headerKeys);
        else
            m_shell.showStatus(QStringLiteral("Problems are still being checked."));
        return;
    }
    int row = forward ? m_model->nextRowAfter(current) : m_model->previousRowBefore(current);
    QString note;
    // With findings in rows 3 and 8 and the grid on row 8, the forward search gives -1 and starts
    // over from 0, which leads to row 3. Backwards it starts over from the row count, one past the
    // last row.
    if (row < 0) {
        // Past the last finding the search goes round, and says so.
        row = forward ? m_model->nextRowAfter(0)
                      : m_model->previousRowBefore(m_shell.state().doc().PhraseTable().rowCount());
        note = forward ? QStringLiteral("Find Next Problem went on from the first row.")
                       : QStringLiteral("Find Previous Problem went on from the last row.");
    }
    // Still nothing after going round means that no row has a finding.
    if (row < 0) {
        toolkit.showMessage(NoProblemFoundText());
        return;
    }
    toolkit.setGridRow(row);
    m_shell.showStatus(note);
}

void ProblemsPanel::RememberPanel(bool visible)
{
    try {
        TIniFile32 ini(m_shell.settingsFile(), WriteRule::OurFile);
        ini.WriteBool(ChecksSection, PanelKey, visible);
    } catch (const FileError &error) {
        m_shell.toolkit().showError(error.message());
    }
}

// The two tables are built anew before the scan, whose snapshot takes m_headerKeys with it. They
// are indexed by rows and keys of the document, so those of the table before the reset no longer
// fit.
void ProblemsPanel::TableReset()
{
    const EditorSession &state = m_shell.state();
    m_headerKeys = HeaderRiskKeys(state.doc().PhraseKeyIndex());
    m_firstKey = FirstKeyOfRows(state.doc().PhraseKeyIndex(), state.doc().PhraseTable().rowCount());
    StartScan();
    m_liveTimer.start();
}

// Drops the scan under way and starts one over the whole document. The list stays empty and the
// count reads "Checking..." until ScanDone.
void ProblemsPanel::StartScan()
{
    if (m_cancel)
        *m_cancel = true;
    // Each scan gets a flag of its own, shared with its worker. Setting one common flag back to
    // false could let the scan just cancelled run on.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const quint64 generation = ++m_generation;
    m_scanning = true;
    // Rows waiting for a check are covered by the snapshot taken below. Rows changed after it
    // gather here again and are checked by ScanDone.
    m_dirty.clear();
    m_model->setAll({});
    ShowCount();
    // The captures are evaluated here on the UI thread, before the worker starts, so the worker
    // reads copies and not the document the user goes on editing.
    m_pool.start([this, generation, cancel = m_cancel,
                  snapshot = TakePhraseSnapshot(m_shell.state().doc(), m_headerKeys),
                  checks = m_engine.enabledChecks(), options = m_engine.options,
                  record = m_shell.state().doc().Review().record] {
        std::vector<RowFindings> rows = ScanRows(snapshot, checks, options, cancel.get());
        DropIgnoredFindings(rows, snapshot, record); // "Ignore This Finding"
        if (*cancel)
            return;
        QMetaObject::invokeMethod(
            this, [this, generation, rows = std::move(rows)] { ScanDone(generation, rows); },
            Qt::QueuedConnection);
    });
}

void ProblemsPanel::ScanDone(quint64 generation, std::vector<RowFindings> rows)
{
    // The cancel flag can come too late, when the result is already queued for the UI thread. The
    // number tells such a result from that of the latest scan.
    if (generation != m_generation)
        return;
    std::map<int, std::vector<Finding>> findings;
    for (RowFindings &row : rows)
        findings.emplace(row.row, std::move(row.findings));
    m_model->setAll(std::move(findings));
    // Exactly 100 findings still open their groups. With more, just the groups that were open
    // before open again, through the modelReset handler.
    if (m_model->findingCount() <= OpenGroupsUpTo) {
        for (int group = 0; group < m_groups->rowCount(); ++group)
            m_list->expand(m_groups->index(group, 0));
    }
    // Cleared before CheckDirtyRows, which returns at once during a scan. The rows changed since
    // the snapshot are checked after setAll, so their new findings replace the scan's older ones.
    m_scanning = false;
    CheckDirtyRows();
    // The count said "Checking..." since the scan started; with no rows committed meanwhile
    // nothing else would replace it.
    ShowCount();
}

// Takes table rows, both ends included. Rows 1 to 2001 differ by 2000 and start a full scan; rows
// 1 to 2000 are still checked one by one. During a scan they are just noted, and ScanDone sees to
// them.
void ProblemsPanel::RowsChanged(int firstRow, int lastRow)
{
    if (lastRow - firstRow >= RowsCheckedAtOnce || m_dirty.size() >= RowsCheckedAtOnce) {
        StartScan();
        return;
    }
    for (int row = firstRow; row <= lastRow; ++row)
        m_dirty.insert(row);
    // A single commit is checked at once; a run of them (Replace All) once it is over.
    if (!m_scanning) {
        if (m_dirty.size() == 1)
            CheckDirtyRows();
        else
            m_dirtyTimer.start();
    }
}

// Checks the noted rows on the UI thread and replaces their findings one row at a time, which
// leaves the rest of the flat list as it is. It does nothing during a scan, so callers need not
// ask first.
void ProblemsPanel::CheckDirtyRows()
{
    if (m_scanning || m_dirty.isEmpty())
        return;
    const EditorSession &state = m_shell.state();
    const PhraseTable &table = state.doc().PhraseTable();
    // The pair checks' findings stay until their own run over the whole pair replaces them.
    const QSet<QString> pairIds = PairCheckIds();
    const std::vector<const Check *> checks = m_engine.enabledChecks();
    for (const int row : std::as_const(m_dirty)) {
        // Row numbers were noted earlier and are tested against the table as it is now.
        if (row < 1 || row >= table.rowCount())
            continue;
        // A list with a single row, the form that the merge and ignore steps below work on.
        std::vector<RowFindings> checked{
            {row, CheckEngine::Run(checks, m_engine.options,
                                   RowCheckInput(table, row, state.doc().SourceLangID(),
                                                 state.doc().TargetLangID(), m_headerKeys))}};
        // The keys with a translation of their own, while it holds, each alone.
        const QHash<int, QString> own = DecodedOwnTargetsOfRow(state.doc(), row);
        MergeRowFindings(checked,
                         ScanOwnTargets(table, state.doc().PhraseKeyIndex(), own,
                                        state.doc().SourceLangID(), state.doc().TargetLangID(),
                                        checks, m_engine.options));
        // What the translator ignored stays quiet when the row is committed again.
        DropIgnoredFindings(checked, table, state.doc().PhraseKeyIndex(), own, m_firstKey,
                            state.doc().Review().record);
        std::vector<Finding> findings;
        if (!checked.empty())
            findings = std::move(checked.front().findings);
        // The pointer leads into the model's own map, and setRow erases that entry, so the
        // findings to keep are copied out first.
        if (const std::vector<Finding> *before = m_model->findingsOf(row)) {
            for (const Finding &f : *before) {
                if (pairIds.contains(f.check))
                    findings.push_back(f);
            }
        }
        m_model->setRow(row, std::move(findings));
    }
    m_dirty.clear();
    ShowCount();
    // Each batch starts the wait afresh, so a series of commits less than 400 ms apart leads to
    // one pair run after the last.
    m_pairTimer.start();
}

// Goes through the engine's ids whether switched on or not, so that findings of a pair check are
// recognised in either state.
QSet<QString> ProblemsPanel::PairCheckIds() const
{
    QSet<QString> ids;
    for (const QString &id : m_engine.ids()) {
        if (dynamic_cast<const PairCheck *>(m_engine.check(id)))
            ids.insert(id);
    }
    return ids;
}

// Runs the enabled pair checks over a snapshot of the whole document in the pool. The run number
// grows with each call that gets this far, so when two runs overlap the later one counts.
void ProblemsPanel::StartPairRun()
{
    std::vector<const Check *> checks = m_engine.enabledChecks();
    const std::vector<const PairCheck *> pairChecks = PairChecks(checks);
    if (pairChecks.empty())
        return;
    const quint64 run = ++m_pairRun;
    if (std::none_of(pairChecks.begin(), pairChecks.end(),
                     [](const PairCheck *check) { return check->hasWork(); })) {
        // Nothing to find (the last stale key was confirmed, say): what they found goes.
        PairRunDone(m_generation, run, {});
        // Called directly, without the pool: an empty result takes away what the pair checks had
        // listed and leaves the other findings.
        return;
    }
    m_pool.start([this, generation = m_generation, run,
                  snapshot = TakePhraseSnapshot(m_shell.state().doc(), m_headerKeys),
                  checks = std::move(checks), options = m_engine.options] {
        std::vector<RowFindings> rows = RunPairChecks(snapshot, checks, options);
        QMetaObject::invokeMethod(
            this,
            [this, generation, run, rows = std::move(rows)] { PairRunDone(generation, run, rows); },
            Qt::QueuedConnection);
    });
}

void ProblemsPanel::PairRunDone(quint64 generation, quint64 run, std::vector<RowFindings> rows)
{
    // A scan of the whole file, or a later run, supersedes this one.
    if (generation != m_generation || run != m_pairRun || m_scanning)
        return;
    std::map<int, std::vector<Finding>> findings;
    for (RowFindings &row : rows)
        findings.emplace(row.row, std::move(row.findings));
    m_model->replaceChecks(PairCheckIds(), std::move(findings));
    ShowCount();
}

// Gives, for instance, "1 problem in 1 row" or "3 problems in 2 rows". The numbers cover all
// checks, whatever the filter shows.
QString ProblemsPanel::countText() const
{
    if (m_scanning)
        return QStringLiteral("Checking...");
    const int count = m_model->findingCount();
    const int rows = m_model->rowsWithFindings();
    return QStringLiteral("%1 %2 in %3 %4")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("problem") : QStringLiteral("problems"))
        .arg(rows)
        .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
}

void ProblemsPanel::ShowCount()
{
    m_count->setText(countText());
    m_panelAction->setStatusTip(countText());
}

// Takes an index of either model: in the flat list the row is the line itself, in the tree the
// group model looks it up. A group's own line gives -1 and leaves the grid where it is.
void ProblemsPanel::Activate(const QModelIndex &index)
{
    const int line = index.model() == m_model ? index.row() : m_groups->line(index);
    if (line < 0 || line >= m_model->rowCount())
        return;
    m_shell.toolkit().setGridRow(m_model->tableRow(line));
}

QAbstractItemView *ProblemsPanel::listView() const
{
    return m_list;
}

// Describes the selected finding by values instead of an index, so that it can be found again
// after a reset. With no finding selected the result keeps its defaults, which callers tell by the
// negative row.
ProblemsPanel::SelectedFinding ProblemsPanel::selectedFinding() const
{
    const int line = m_groups->line(m_list->currentIndex());
    if (line < 0 || line >= m_model->rowCount())
        return {};
    const Finding &f = m_model->finding(line);
    SelectedFinding selected;
    selected.row = m_model->tableRow(line);
    selected.key = f.key;
    if (selected.key < 0 && size_t(selected.row) < m_firstKey.size())
        selected.key = m_firstKey[size_t(selected.row)];
    selected.check = f.check;
    selected.message = f.message;
    return selected;
}

// Checks the text as it stands in the pane, committed or not, against the source of the current
// row. On a row outside the table there are no findings, which clears the marks and hides the line
// below the pane.
void ProblemsPanel::CheckShownRow()
{
    QPlainTextEdit *pane = m_shell.targetPane();
    const EditorSession &state = m_shell.state();
    const int row = state.CurrentRow;
    std::vector<Finding> findings;
    if (row >= 1 && row < state.doc().PhraseTable().rowCount()) {
        CheckInput input;
        input.source = DecodePhraseText(state.doc().PhraseTable().source(row));
        input.target = m_shell.toolkit().targetPaneText();
        input.sourceLangId = state.doc().SourceLangID();
        input.targetLangId = state.doc().TargetLangID();
        input.keys = m_headerKeys.value(row);
        findings = m_engine.run(input);
    }
    QList<QTextEdit::ExtraSelection> marks;
    QStringList lines;
    for (const Finding &f : findings) {
        // The name the Checks menu shows; the id stays for scripts and settings.
        const Check *check = m_engine.check(f.check);
        lines << QStringLiteral("%1: %2").arg(check ? check->name() : f.check, f.message);
        // A finding without a length concerns no particular stretch of text: it is listed below
        // the pane but not underlined.
        if (f.length <= 0)
            continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(pane->document());
        mark.cursor.setPosition(f.start);
        // The character count includes the closing paragraph mark, so the last valid position is
        // one less. In "abcd" the count is 5, and a finding at 2 with length 5 ends at 4 instead
        // of 7. A position out of range would leave the cursor where it was.
        mark.cursor.setPosition(
            std::min(f.start + f.length, pane->document()->characterCount() - 1),
            QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        mark.format.setUnderlineColor(f.severity == Severity::Error ? QColor(Qt::red)
                                                                    : QColor(0xe0, 0x80, 0x00));
        marks << mark;
    }
    // Replaces the marks of the previous check, also when there are none now. Extra selections are
    // not part of the document, so they do not emit textChanged and start the timer again.
    pane->setExtraSelections(marks);
    m_rowLine->setText(lines.join(QLatin1Char('\n')));
    m_rowLine->setToolTip(countText());
    m_rowLine->setVisible(!lines.isEmpty());
}
