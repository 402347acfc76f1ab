/*
 * Connects the filter bar, the Keys dock, Go to Key, the statistics and the view options to the
 * editor shell, and carries their state from one run to the next. A filter change waits for a
 * typing pause, then startFilter and filterStep collect matching rows in slices and applyRows
 * hands them to the grid. A model reset drops everything tied to the old table, and afterLoad
 * later fills it in again and returns to the remembered row. Table rows count from 1 and the
 * grid's source rows from 0, so the two differ by one throughout. restoreWindow, windowShown and
 * saveWindow share m_memory, with m_touched telling whether there is anything new to write.
 */
#include "navigationcontroller.h"
#include "ui/editor/accessibletext.h"
#include "ui/editor/editorshell.h"

#include "core/editor/editorsession.h"
#include "core/editor/reviewmarks.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/phrasecodec.h"
#include "filterbar.h"
#include "gotokeydialog.h"
#include "pairprogress.h"
#include "rowmarks.h"
#include "statisticswindow.h"
#include "ui/editor/filterproxymodel.h"
#include "ui/editor/gridselectionmodel.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>

namespace {
// Display only: the stored text decoded, a line break as one mark.
QString DecodedForDisplay(const QString &stored)
{
    // Decoding comes first, so that line breaks it produces are marked too. Only the pair of
    // carriage return and line feed is replaced; a lone line feed stays.
    QString text = DecodePhraseText(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\u21b5"));
    return text;
}

QFont PaneFont(bool monospaced)
{
    QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                            : QFont(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}
} // namespace

// The order matters in places: the bar exists before its signals and tab order are set up, and
// createKeysDock runs before createMenus, which takes the dock's toggle action.
NavigationController::NavigationController(EditorShell &shell, QObject *parent)
    : QObject(parent), m_shell(shell)
{
    m_bar = new FilterBar(m_shell.mainWindow());
    m_bar->hide();
    m_shell.addAboveGrid(m_bar);
    // These states depend on a predicate from elsewhere and stay disabled until setStatePredicate
    // brings one. The others are answered by predicateFor itself.
    for (PhraseState state : {PhraseState::WithProblems, PhraseState::WithOwnTranslation,
                              PhraseState::SourceChanged, PhraseState::NeedsReview})
        m_bar->setStateAvailable(state, false);
    connect(m_bar, &FilterBar::settingsChanged, this, &NavigationController::settingsChanged);
    // Tab runs as the eye reads: the filter bar above the grid before it, then the panes.
    if (auto *lastOfBar = m_bar->findChild<QComboBox *>(QStringLiteral("FilterSection"))) {
        QWidget::setTabOrder(lastOfBar, m_shell.grid());
        QWidget::setTabOrder(m_shell.grid(), m_shell.sourcePane());
        QWidget::setTabOrder(m_shell.sourcePane(), m_shell.targetPane());
    }
    connect(m_bar, &FilterBar::hideRequested, this, &NavigationController::hideFilterBar);

    m_goTo = new GoToKeyDialog(m_shell.mainWindow());
    m_statistics = new StatisticsWindow(m_shell.mainWindow());
    createKeysDock();
    createMenus();
    // Right of the window's own panels.
    QStatusBar *statusBar = m_shell.mainWindow()->statusBar();
    statusBar->addPermanentWidget(new PairProgress(m_shell, statusBar), 1);

    m_typingPause.setSingleShot(true);
    // Each further change restarts this timer, so a run of quick keystrokes leads to one filter
    // run.
    m_typingPause.setInterval(TypingPauseMs);
    connect(&m_typingPause, &QTimer::timeout, this, &NavigationController::startFilter);
    m_stepTimer.setSingleShot(true);
    // An interval of 0 fires as soon as the event loop has handled what is waiting, which keeps
    // the window responsive between slices.
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, &NavigationController::filterStep);

    // The tooltip asks lookup() at each call instead of keeping a reference, because a load
    // replaces the lookup.
    m_shell.gridFilter()->setToolTip(
        [this](int sourceRow) { return lookup().keysToolTip(sourceRow + 1); });
    installRowMarks();
    connect(m_shell.gridFilter()->sourceModel(), &QAbstractItemModel::modelReset, this,
            &NavigationController::tableReplaced);
    connect(m_shell.gridSelection(), &QItemSelectionModel::currentRowChanged, this,
            &NavigationController::currentRowChanged);
    for (QSplitter *splitter : {m_shell.gridSplitter(), m_shell.paneSplitter()})
        connect(splitter, &QSplitter::splitterMoved, this, &NavigationController::markTouched);
}

NavigationController::~NavigationController() = default;

void NavigationController::createMenus()
{
    QMenu *search = m_shell.menu(QStringLiteral("Search1"));
    search->addSeparator()->setObjectName(QStringLiteral("N6"));
    GoToKey1 =
        search->addAction(QStringLiteral("Go to Key..."), this, &NavigationController::goToKey);
    GoToKey1->setObjectName(QStringLiteral("GoToKey1"));
    GoToKey1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));

    View1 = m_shell.addMenu(QStringLiteral("View1"), QStringLiteral("View"));
    Filter1 =
        View1->addAction(QStringLiteral("Filter..."), this, &NavigationController::showFilterBar);
    Filter1->setObjectName(QStringLiteral("Filter1"));
    Filter1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    Keys1 = m_keysDock->toggleViewAction();
    Keys1->setObjectName(QStringLiteral("Keys1"));
    Keys1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    View1->addAction(Keys1);
    // triggered fires when the user activates the action, not when the dock is shown or hidden by
    // code, so restoring the window does not count as a change.
    connect(Keys1, &QAction::triggered, this, &NavigationController::markTouched);
    View1->addSeparator();
    ShowDecodedText1 = View1->addAction(QStringLiteral("Show Decoded Text"));
    ShowDecodedText1->setObjectName(QStringLiteral("ShowDecodedText1"));
    ShowDecodedText1->setCheckable(true);
    connect(ShowDecodedText1, &QAction::toggled, this, &NavigationController::setShowDecodedText);
    MonospacedPanes1 = View1->addAction(QStringLiteral("Monospaced Panes"));
    MonospacedPanes1->setObjectName(QStringLiteral("MonospacedPanes1"));
    MonospacedPanes1->setCheckable(true);
    connect(MonospacedPanes1, &QAction::toggled, this, &NavigationController::setMonospacedPanes);
    RowStates1 = View1->addAction(QStringLiteral("Row States"));
    RowStates1->setObjectName(QStringLiteral("RowStates1"));
    RowStates1->setCheckable(true);
    RowStates1->setToolTip(QStringLiteral("Marks in the grid: ring untranslated, triangle with "
                                          "problems, square changed in this session, diamond "
                                          "filled from memory, cross source changed"));
    connect(RowStates1, &QAction::toggled, this, &NavigationController::setRowStates);
    View1->addSeparator();
    Statistics1 = View1->addAction(QStringLiteral("Statistics..."), this,
                                   &NavigationController::showStatistics);
    Statistics1->setObjectName(QStringLiteral("Statistics1"));
    Statistics1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
}

void NavigationController::createKeysDock()
{
    m_keysDock = new QDockWidget(QStringLiteral("Keys"), m_shell.mainWindow());
    m_keysDock->setObjectName(QStringLiteral("KeysDock"));
    m_keysList = new QListWidget(m_keysDock);
    m_keysList->setObjectName(QStringLiteral("KeysList"));
    SetAccessibleText(m_keysList, QStringLiteral("Keys"),
                      QStringLiteral("The section and key of every place the current phrase "
                                     "is used"));
    m_keysDock->setWidget(m_keysList);
    m_shell.mainWindow()->addDockWidget(Qt::RightDockWidgetArea, m_keysDock);
    m_keysDock->hide();
    // currentRowChanged skips the list while the dock is hidden, so the list is filled here when
    // the dock appears.
    connect(m_keysDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            currentRowChanged();
    });
}

void NavigationController::setStatePredicate(PhraseState state, RowPredicate predicate)
{
    // Tested before the move below empties the predicate. An empty predicate takes the state out
    // of the offer again.
    m_bar->setStateAvailable(state, bool(predicate));
    m_plugged[size_t(state)] = std::move(predicate);
}

// A plugged predicate wins over the built-in answer. The ChangedInSession one holds a reference to
// the current table, so it must not be kept beyond that table's life; callers here ask for a new
// one each time.
RowPredicate NavigationController::predicateFor(PhraseState state) const
{
    if (m_plugged[size_t(state)])
        return m_plugged[size_t(state)];
    const PhraseTable &table = m_shell.state().doc().PhraseTable();
    if (state == PhraseState::ChangedInSession)
        return [&table](int row) { return ChangedInSession(table, row); };
    return TargetStatePredicate(state, table);
}

// Built at first use and dropped by tableReplaced. References and pointers to the result hold only
// until the next load.
const KeyLookup &NavigationController::lookup()
{
    if (!m_lookup)
        m_lookup.emplace(m_shell.state().doc().PhraseKeyIndex());
    return *m_lookup;
}

// The filter.

void NavigationController::showFilterBar()
{
    // A bar already on show keeps its running or finished filter; the shortcut then only moves the
    // focus.
    if (!m_bar->isVisible()) {
        m_bar->show();
        markTouched();
        startFilter();
    }
    m_bar->textBox()->setFocus(Qt::ShortcutFocusReason);
    m_bar->textBox()->selectAll();
}

void NavigationController::hideFilterBar()
{
    m_bar->hide();
    startFilter(); // lifts the filter; its choices stay for the next showing
    m_shell.targetPane()->setFocus(Qt::OtherFocusReason);
}

void NavigationController::settingsChanged()
{
    m_bar->setNote(QString());
    // Starting a running timer begins the pause anew. The filter itself runs when startFilter is
    // called at the end of it.
    m_typingPause.start();
}

bool NavigationController::filterPending() const
{
    // A filter is pending in two phases: while the typing pause runs, and while rows are still
    // being collected.
    return m_typingPause.isActive() || m_filter != nullptr;
}

// Completes the filter at once for a caller that cannot wait for the timers. The loop ends because
// filterStep resets m_filter when it reaches the last row or finds nothing to do.
void NavigationController::finishFilter()
{
    if (m_typingPause.isActive()) {
        m_typingPause.stop();
        startFilter();
    }
    while (m_filter)
        filterStep();
}

// Begins a new run from the bar's current choice, dropping any run under way so that its rows
// cannot mix with the new ones.
void NavigationController::startFilter()
{
    m_typingPause.stop();
    m_stepTimer.stop();
    m_filter.reset();
    const FilterSettings settings = m_bar->settings();
    // isHidden asks whether the bar itself was hidden. isVisible would also be false while the
    // main window is not on show yet, and a restored filter would then be lifted.
    if (m_bar->isHidden() || !settings.narrows()) {
        m_bar->setCount(0, 0);
        m_bar->setNote(QString());
        applyRows({}, false);
        return;
    }
    // The list is out of date between a table reset and afterLoad, so a filter started in that
    // time fills it here.
    if (!m_sectionsKnown) {
        m_bar->setSections(SectionsInOrder(m_shell.state().doc().PhraseKeyIndex()));
        m_sectionsKnown = true;
    }
    auto filter = std::make_unique<PhraseFilter>(settings, m_shell.state().doc().PhraseTable(),
                                                 m_shell.state().doc().PhraseKeyIndex(),
                                                 predicateFor(settings.state));
    // With an invalid expression the error goes into the note, and the grid keeps the rows it had.
    if (!filter->valid()) {
        m_bar->setNote(filter->errorText());
        return;
    }
    m_filter = std::move(filter);
    m_found.clear();
    // Collecting starts at table row 1, which is source row 0. The first slice runs right away, so
    // a small table is done without the timer.
    m_nextRow = 1;
    filterStep();
}

void NavigationController::filterStep()
{
    // finishFilter can complete the run while the step timer is still set; the late timeout then
    // ends here.
    if (!m_filter)
        return;
    // The end is exclusive: with a rowCount of 5, table rows 1 to 4 are collected, in one slice or
    // several.
    const int end = m_shell.state().doc().PhraseTable().rowCount();
    const int to = std::min(end, m_nextRow + RowsPerStep);
    m_filter->collect(m_nextRow, to, m_found);
    m_nextRow = to;
    if (m_nextRow < end) {
        m_stepTimer.start(); // lets the window handle the next key first
        return;
    }
    // Reset before the grid changes, so filterPending() is already false for whatever reacts to
    // the new rows.
    m_filter.reset();
    std::vector<int> sourceRows;
    sourceRows.reserve(m_found.size() + 1);
    // The row on show stays in the grid, so the filter never moves the panes.
    const int shown = m_shell.toolkit().gridRow();
    // Merges the shown row into the ascending result once. With found rows 2, 5, 9 and row 6 on
    // show, source rows 1, 4, 5, 8 result. With row 5 on show it is found already and gives 1, 4,
    // 8; row 12 is added after the loop. Below 1 no row is on show and nothing is added.
    bool shownAdded = shown < 1;
    for (int row : m_found) {
        if (!shownAdded && shown < row) {
            sourceRows.push_back(shown - 1);
            shownAdded = true;
        }
        shownAdded = shownAdded || row == shown;
        sourceRows.push_back(row - 1);
    }
    if (!shownAdded)
        sourceRows.push_back(shown - 1);
    applyRows(std::move(sourceRows), true);
    // Comes after applyRows, because the count is read from the grid's filter.
    m_bar->setCount(m_shell.gridFilter()->shownCount(),
                    m_shell.state().doc().PhraseTable().phraseCount());
}

void NavigationController::applyRows(std::vector<int> sourceRows, bool filtering)
{
    // Nothing to lift when no filter is on, which spares the grid a needless reset.
    if (!filtering && !m_shell.gridFilter()->filtering())
        return;
    // The grid's current row is the table row on show: keep it current through the reset
    // without running the select-cell step, which would commit and show it again.
    const int current = m_shell.toolkit().gridRow();
    m_shell.gridSelection()->setHookBlocked(true);
    if (filtering)
        m_shell.gridFilter()->setShownRows(std::move(sourceRows));
    else
        m_shell.gridFilter()->showAll();
    if (current >= 1) {
        // The index is mapped after the rows have changed, since one taken earlier would belong to
        // the old arrangement. filterStep put the current row into the list, so it has a place
        // there.
        const QModelIndex at = m_shell.gridFilter()->mapFromSource(
            m_shell.gridFilter()->sourceModel()->index(current - 1, 0));
        m_shell.grid()->setCurrentIndex(at);
        m_shell.grid()->scrollTo(at);
    }
    // Unblocked only after the current index is set again; earlier, setting it would run the step
    // the block holds back.
    m_shell.gridSelection()->setHookBlocked(false);
}

// Only the note and the count change here; the row must be in the grid already for the count to
// include it. The next change in the bar clears the note.
void NavigationController::rowRevealed(int tableRow)
{
    m_bar->setNote(QStringLiteral("Row %1 does not match the filter; shown until the filter "
                                  "changes.")
                       .arg(tableRow));
    m_bar->setCount(m_shell.gridFilter()->shownCount(),
                    m_shell.state().doc().PhraseTable().phraseCount());
}

// Loads.

void NavigationController::tableReplaced()
{
    // The old pair's row, under the key it had; the key index is already the new one, so the
    // key is only known when the old lookup was built.
    if (!m_pairSource.isEmpty() && m_shownRow >= 1) {
        // m_shownRow still holds the old table's row, as currentRowChanged last stored it. An
        // empty key leaves afterLoad with the row number alone.
        const QString key = m_lookup ? m_lookup->firstKeyOfRow(m_shownRow) : QString();
        m_memory.rememberRow(m_pairSource, m_pairTarget, m_shownRow, key);
    }
    // Emptied so that a second reset before afterLoad does not remember a row for a pair that is
    // gone.
    m_pairSource.clear();
    m_shownRow = -1;
    // The lookup was built from the old key index and must not answer for the new one.
    m_lookup.reset();
    m_sectionsKnown = false;
    m_stepTimer.stop();
    m_filter.reset();
    m_decoded.clear();
    // The loader still has to show row 1; the rest waits until it has.
    m_loadPending = true;
    // Queued, so afterLoad runs once control is back in the event loop.
    QMetaObject::invokeMethod(this, &NavigationController::afterLoad, Qt::QueuedConnection);
}

void NavigationController::afterLoad()
{
    // Several resets in a row queue several calls; the first does the work and the rest stop here.
    if (!m_loadPending)
        return;
    m_loadPending = false;
    m_pairSource = m_shell.state().doc().SourceFileName();
    m_pairTarget = m_shell.state().doc().TargetFileName();
    m_bar->setSections(SectionsInOrder(m_shell.state().doc().PhraseKeyIndex()));
    m_sectionsKnown = true;
    if (const WindowMemory::LastRow *last = m_memory.lastRow(m_pairSource, m_pairTarget)) {
        // The key is tried first, as it finds the phrase even when rows have moved: a key
        // remembered at row 12 and now at row 15 leads to 15. If the key is empty or gone, row 12
        // itself is used, provided the table still has it.
        int row = last->key.isEmpty() ? -1 : lookup().rowOf(last->key);
        if (row < 1 && last->row < m_shell.state().doc().PhraseTable().rowCount())
            row = last->row;
        if (row >= 1)
            m_shell.toolkit().setGridRow(row);
    }
    // Last, so that the row just restored is the one filterStep keeps in the grid.
    startFilter();
}

void NavigationController::currentRowChanged()
{
    // Stored even while the dock is hidden, because tableReplaced needs it to remember where the
    // old pair stood.
    m_shownRow = m_shell.toolkit().gridRow();
    if (!m_keysDock->isVisible())
        return;
    m_keysList->clear();
    const KeyLookup &keys = lookup();
    const std::span<const int> positions = keys.keysOfRow(m_shownRow);
    const PhraseKeyIndex &index = m_shell.state().doc().PhraseKeyIndex();
    // The list stops at 500 keys, which bounds the work for a phrase used in very many places. A
    // row with 700 keys shows the first 500.
    for (size_t i = 0; i < positions.size() && i < 500; ++i)
        m_keysList->addItem(QString::fromUtf8(index[size_t(positions[i])].text()));
    // The note is optional twice over: no callback may be set, and the callback may return an
    // empty text.
    if (const QString note = m_keysNote ? m_keysNote(m_shownRow) : QString(); !note.isEmpty())
        m_keysList->addItem(note);
}

// Go to Key and Statistics.

void NavigationController::goToKey()
{

    // Set at each showing, since a load may have replaced the lookup since the last one.
    m_goTo->setLookup(&lookup());
    m_goTo->keyBox()->selectAll();
    m_goTo->keyBox()->setFocus();
    if (m_goTo->exec() != QDialog::Accepted || m_goTo->typedKey().isEmpty())
        return;
    const QString key = m_goTo->typedKey();
    const int row = lookup().rowOf(key);
    // rowOf answers below 1 for a key it does not find, and the current row then stays where it
    // is.
    if (row < 1) {
        m_shell.toolkit().showMessage(KeyNotFoundText(key));
        return;
    }
    m_shell.toolkit().setGridRow(row);
}

void NavigationController::showStatistics()
{
    const EditorSession &state = m_shell.state();
    const QString title =
        state.doc().SourceLangName() + QStringLiteral(" \u2192 ") + state.doc().TargetLangName();
    StatisticsInput input =
        SnapshotForStatistics(state.doc().PhraseTable(), state.doc().PhraseKeyIndex());
    input.tracking = state.doc().Review().tracking;
    input.staleKey = state.doc().Review().staleKey;
    // The flags are filled only when the record lists something to review; otherwise reviewKey
    // stays empty and no key is checked. When filled, it has one entry for each position in the
    // key index.
    if (!state.doc().Review().record.needsReview.isEmpty()) {
        input.reviewKey.resize(state.doc().PhraseKeyIndex().size());
        for (size_t position = 0; position < input.reviewKey.size(); ++position)
            input.reviewKey[position] = KeyNeedsReview(state.doc(), int(position));
    }
    m_statistics->count(std::move(input), title);
    m_statistics->show();
    // The window may be open already behind others, where show() alone would not bring it forward.
    m_statistics->raise();
}

// View options.

void NavigationController::setShowDecodedText(bool on)
{
    // A call from code differs from the menu's check mark, so the mark is set first; the nested
    // call it causes finds both equal and goes on. A call from the menu finds them equal at once.
    if (ShowDecodedText1->isChecked() != on)
        ShowDecodedText1->setChecked(on); // comes back here through the signal
    markTouched();
    // Without a function the grid shows the stored text. The conversion touches only what is
    // displayed, not the table.
    m_shell.gridFilter()->setDisplayText(
        on ? std::function<QString(const QString &)>(DecodedForDisplay) : nullptr);
}

void NavigationController::setMonospacedPanes(bool on)
{
    if (MonospacedPanes1->isChecked() != on)
        MonospacedPanes1->setChecked(on);
    // Applies the font to both panes, so source and translation stay comparable in width and
    // height.
    markTouched();
    m_shell.sourcePane()->setFont(PaneFont(on));
    m_shell.targetPane()->setFont(PaneFont(on));
}

void NavigationController::setRowStates(bool on)
{
    markTouched();
    m_rowStates = on;
    if (on)
        m_shell.grid()->setIconSize(RowMarksIconSize());
    // The decoration function reads m_rowStates when it is called, so a repaint is enough to show
    // or remove the marks.
    m_shell.grid()->viewport()->update();
}

// Gives the grid one function that works out a row's icon whenever it is asked. The predicates are
// fetched inside it, so one plugged in later or a newly loaded table takes effect without
// installing it again.
void NavigationController::installRowMarks()
{
    m_shell.gridFilter()->setDecoration([this](int sourceRow) -> QVariant {
        const int row = sourceRow + 1;
        const RowPredicate changed = predicateFor(PhraseState::SourceChanged);
        const bool sourceChanged = changed && changed(row);
        // With the option off there are three outcomes: the source-changed mark, an empty icon of
        // the same room while tracking, or no icon when not tracking.
        if (!m_rowStates) { // a changed source shows all the same
            // While tracking, rows without the mark keep its room, so the texts stay in line.
            return m_shell.state().doc().reviewState().tracking
                       ? QVariant(SingleRowMarkIcon(sourceChanged ? MarkSourceChanged : RowMark(0)))
                       : QVariant();
        }
        const RowPredicate problems = predicateFor(PhraseState::WithProblems);
        unsigned marks = 0;
        // Untranslated and ChangedInSession are called without a test because predicateFor has its
        // own answer for them. WithProblems and SourceChanged may have none and are tested first.
        if (predicateFor(PhraseState::Untranslated)(row))
            marks |= MarkUntranslated;
        if (problems && problems(row))
            marks |= MarkProblems;
        if (predicateFor(PhraseState::ChangedInSession)(row))
            marks |= MarkChanged;
        if (m_memoryFill && m_memoryFill(row))
            marks |= MarkFromMemory;
        if (sourceChanged)
            marks |= MarkSourceChanged;
        // The marks are bits in one value, so an untranslated row with problems gets both marks in
        // a single icon.
        return QVariant(RowMarksIcon(marks));
    });
}

// Memory.

void NavigationController::restoreWindow()
{
    try {
        m_memory = ReadWindowMemory(m_shell.settingsFile());
    } catch (const FileError &) {
        return; // the settings are read again at the first showing, which reports it
    }
    if (!m_memory.present)
        return;
    if (!m_memory.geometry.isEmpty())
        m_shell.mainWindow()->restoreGeometry(m_memory.geometry);
    if (!m_memory.docks.isEmpty())
        m_shell.mainWindow()->restoreState(m_memory.docks);
    // This sets the controls silently, so no filter starts here; afterLoad starts it once a table
    // is there.
    m_bar->setSettings(m_memory.filter);
    m_bar->setVisible(m_memory.filterShown);
    ShowDecodedText1->setChecked(m_memory.showDecodedText);
    MonospacedPanes1->setChecked(m_memory.monospacedPanes);
    RowStates1->setChecked(m_memory.rowStates);
    // Setting the check marks above runs their handlers, which call markTouched. Clearing the flag
    // last leaves only later changes to count.
    m_touched = false;
}

void NavigationController::windowShown()
{
    // Taken before the early return, since saveWindow compares against it in just the case where
    // no section was read.
    m_shownGeometry = m_shell.mainWindow()->saveGeometry();
    if (!m_memory.present)
        return;
    // The sizes wait until the window is shown, when the splitters have their real extent. A list
    // without exactly two sizes is ignored and the layout stays.
    if (m_memory.mainSplit.size() == 2)
        m_shell.gridSplitter()->setSizes(m_memory.mainSplit);
    if (m_memory.paneSplit.size() == 2)
        m_shell.paneSplitter()->setSizes(m_memory.paneSplit);
}

void NavigationController::saveWindow()
{
    // Without a section of ours the file stays as it was until something of ours changed.
    if (!m_memory.present && !m_touched && m_shell.mainWindow()->saveGeometry() == m_shownGeometry)
        return;
    m_memory.geometry = m_shell.mainWindow()->saveGeometry();
    m_memory.docks = m_shell.mainWindow()->saveState();
    m_memory.mainSplit = m_shell.gridSplitter()->sizes();
    m_memory.paneSplit = m_shell.paneSplitter()->sizes();
    // isHidden again, because isVisible would be false for a bar whose window is closed already.
    m_memory.filterShown = !m_bar->isHidden();
    // settings() includes a section still pending, so a choice the list has not yet matched is
    // kept too.
    m_memory.filter = m_bar->settings();
    m_memory.showDecodedText = ShowDecodedText1->isChecked();
    m_memory.monospacedPanes = MonospacedPanes1->isChecked();
    m_memory.rowStates = RowStates1->isChecked();
    if (m_loadPending) {
        // Closed before the window came round to the loaded pair: it is the one in the state.
        m_pairSource = m_shell.state().doc().SourceFileName();
        m_pairTarget = m_shell.state().doc().TargetFileName();
    }
    const int row = m_shell.toolkit().gridRow();
    // The key is stored beside the row number so that afterLoad can find the phrase again after
    // rows have moved.
    if (!m_pairSource.isEmpty() && row >= 1)
        m_memory.rememberRow(m_pairSource, m_pairTarget, row, lookup().firstKeyOfRow(row));
    WriteWindowMemory(m_shell.settingsFile(), m_memory);
    // From now on the file has our section, so later calls write without the test at the top.
    m_memory.present = true;
}
