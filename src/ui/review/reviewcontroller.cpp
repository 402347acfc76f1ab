/*
 * Finds translations whose source text has changed since they were made, shows the difference and
 * takes the user through them. After a load with tracking on, or when tracking is switched on,
 * startHistory() queues one background job that reads the version history and then the translation
 * memory. Both answers return as queued calls on the window thread and count only while their
 * generation is current; stopHistory() ends that validity and comes before each new start. Grid
 * signals, answers and commands lead to refresh(), which sets the menu entries, the count, the
 * diff label and the stale keys of the problem check.
 */
#include "reviewcontroller.h"

#include "core/checks/sourcechangedcheck.h"
#include "core/editor/counted.h"
#include "core/editor/editorevents.h"
#include "core/editor/editorsession.h"
#include "core/editor/toolkit.h"
#include "core/history/sourcehistory.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/phrasecodec.h"
#include "core/memory/memorysettings.h"
#include "core/memory/oldsources.h"
#include "core/memory/translationmemory.h"
#include "core/navigation/phrasefilter.h"
#include "core/review/stalekeys.h"
#include "core/review/worddiff.h"
#include "needsreviewcontroller.h"
#include "ui/editor/accessibletext.h"
#include "ui/editor/editorshell.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>

namespace {

// The old sources the translation memory knows, asked for on the history's worker thread.
struct MemoryAsk
{
    // Everything the worker needs is gathered here on the window thread, so the lookup does not
    // read the document while the user edits it.
    QString path;
    int sourceLang = 0;
    int targetLang = 0;
    std::vector<OldSourceQuery> queries;
};

// An empty answer stands alike for no queries, a cancelled job, no memory file and a memory that
// cannot be read; the caller treats them all as nothing found.
QHash<int, QString> OldSourcesOf(const MemoryAsk &ask, const std::atomic_bool *cancel)
{
    // No memory yet: nothing to know, and a lookup creates none.
    if (ask.queries.empty() || cancel->load() || !QFileInfo(ask.path).isFile())
        return {};
    try {
        TranslationMemory memory(ask.path, TranslationMemory::Access::ReadOnly);
        return OldSourcesFromMemory(memory, ask.sourceLang, ask.targetLang, ask.queries, cancel);
    } catch (const MemoryError &) {
        return {}; // the Memory menu's own service tells of a memory that cannot be used
    }
}

QString DiffHtml(const std::vector<WordDiffPart> &parts)
{
    QString html;
    for (const WordDiffPart &part : parts) {
        // Escaped before the break tags go in, as the other order would escape those too. The
        // label shows rich text, so a less-than sign in a phrase would otherwise be read as the
        // start of a tag.
        QString text = part.text.toHtmlEscaped();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        // Struck out and underlined as well as coloured: colour is never the only cue.
        switch (part.kind) {
        case WordDiffPart::Removed:
            html += QStringLiteral("<s style=\"background-color:#f4c7c3\">") + text +
                    QStringLiteral("</s>");
            break;
        case WordDiffPart::Added:
            html += QStringLiteral("<u style=\"background-color:#c6efce\">") + text +
                    QStringLiteral("</u>");
            break;
        case WordDiffPart::Kept:
            html += text;
            break;
        }
    }
    return html;
}
} // namespace

ReviewController::ReviewController(EditorShell &shell) : QObject(shell.mainWindow()), m_shell(shell)
{
    setObjectName(QStringLiteral("Review"));
    // One thread makes the jobs run one after the other: after a quick second load, the new job
    // waits until the cancelled one has ended, and the two never use the history cache at the same
    // time.
    m_pool.setMaxThreadCount(1);
    // "Track Source Changes" is remembered per target in our settings file.
    shell.state().doc().setTrackingSettingsFile(shell.settingsFile());
    shell.addRowState(PhraseState::SourceChanged,
                      [this](int row) { return RowIsStale(m_shell.state().doc(), row); });

    // The source-changed check joins the Problems panel and F8.
    auto check = std::make_unique<SourceChangedCheck>();
    // addCheck() takes over the unique_ptr, so the plain pointer is taken beforehand. It is stored
    // only if the check was accepted, and refresh() tests m_check before using it.
    SourceChangedCheck *added = check.get();
    if (shell.addCheck(std::move(check))) {
        m_check = added;
        shell.checksChanged();
    }

    m_diff = new QLabel(shell.mainWindow());
    m_diff->setObjectName(QStringLiteral("SourceDiff"));
    m_diff->setWordWrap(true);
    m_diff->setTextFormat(Qt::RichText);
    m_diff->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetAccessibleText(m_diff, QStringLiteral("Source change"),
                      QStringLiteral("The source text the translation was made for against the "
                                     "source text now: removed words struck out, new words "
                                     "underlined"));
    // Stays hidden until showDiff() comes upon a stale row.
    m_diff->hide();
    shell.addBelowSourcePane(m_diff);

    m_count = new QLabel(shell.mainWindow()->statusBar());
    m_count->setObjectName(QStringLiteral("SourceChangesCount"));
    shell.mainWindow()->statusBar()->addPermanentWidget(m_count);
    m_count->hide();

    // refresh() uses the menu actions and m_count without testing them, so they are made before
    // the signals that lead to it are connected.
    createMenuEntries();
    // Owned by this controller through its parent. It adds to the same menu, so being made after
    // createMenuEntries() puts its entries below these.
    new NeedsReviewController(shell, this);

    m_refreshTimer.setSingleShot(true);
    // Lets the signals of a bulk update run together: each start() replaces the pending timeout,
    // and refresh() runs once when the event loop comes round.
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ReviewController::refresh);
    connect(&shell.events(), &EditorEvents::pairLoaded, this, &ReviewController::pairLoaded);
    connect(&shell.events(), &EditorEvents::tableLocked, &m_refreshTimer,
            qOverload<>(&QTimer::start));
    // Only asks the job to stop, so closing need not wait here; the destructor does the waiting.
    connect(&shell.events(), &EditorEvents::closing, this, [this] {
        if (m_cancel)
            *m_cancel = true;
    });
    QAbstractItemModel *grid = shell.grid()->model();
    // Commits, bulk updates and undo steps change rows: an edit confirms its row.
    connect(grid, &QAbstractItemModel::dataChanged, &m_refreshTimer, qOverload<>(&QTimer::start));
    connect(grid, &QAbstractItemModel::modelReset, &m_refreshTimer, qOverload<>(&QTimer::start));
    // A move to another row changes neither the count nor the menu entries, so the diff alone is
    // renewed, and at once.
    connect(shell.grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ReviewController::showDiff);
    // Ignored findings live in the review record: where none will be written, the user hears
    // that this one is ignored for this session only.
    connect(&shell.events(), &EditorEvents::findingIgnored, this, [this] {
        const EditorSession &state = m_shell.state();
        // Silent unless the record has changes that will not be kept. An empty recordProblem then
        // leads to the advice about tracking, a filled one to the message that the record cannot
        // be read.
        if (state.doc().Review().recordModified && !IgnoredFindingsKept(state.doc()))
            m_shell.showStatus(
                state.doc().Review().recordProblem.isEmpty()
                    ? QStringLiteral("The finding is ignored for this session only: ignored "
                                     "findings are kept in the review record, which Track "
                                     "Source Changes starts.")
                    : QStringLiteral("The finding is ignored for this session only: the "
                                     "review record cannot be read."));
    });
    // An undo step may hold confirmations alone, which change no row's text.
    connect(&shell.events(), &EditorEvents::historyStepped, &m_refreshTimer,
            qOverload<>(&QTimer::start));
}

// The flag is set before the wait, so that a long history can break off early. Answers still in
// the event queue do no harm afterwards: their QPointer is null by the time they run.
ReviewController::~ReviewController()
{
    if (m_cancel)
        *m_cancel = true;
    m_pool.waitForDone();
}

void ReviewController::createMenuEntries()
{
    QMenu *menu = m_shell.menu(QStringLiteral("Search1"));
    menu->addSeparator()->setObjectName(QStringLiteral("N7"));
    NextSourceChange1 = menu->addAction(QStringLiteral("Next Source Change"), this,
                                        &ReviewController::nextSourceChange);
    NextSourceChange1->setObjectName(QStringLiteral("NextSourceChange1"));
    NextSourceChange1->setShortcut(QKeySequence(Qt::Key_F7));
    ConfirmTranslation1 = menu->addAction(QStringLiteral("Confirm Translation"), this,
                                          &ReviewController::confirmTranslation);
    ConfirmTranslation1->setObjectName(QStringLiteral("ConfirmTranslation1"));
    // Return and the Enter key of the number pad are different keys to Qt, so both are bound.
    ConfirmTranslation1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    TrackSourceChanges1 = menu->addAction(QStringLiteral("Track Source Changes"));
    TrackSourceChanges1->setObjectName(QStringLiteral("TrackSourceChanges1"));
    TrackSourceChanges1->setCheckable(true);
    TrackSourceChanges1->setToolTip(
        QStringLiteral("Marks translations whose source text changed since they were written "
                       "or confirmed, and keeps a record of them beside the language files"));
    // Connected to triggered() and not to toggled(): refresh() calls setChecked() to show the
    // state, and that must not switch tracking.
    connect(TrackSourceChanges1, &QAction::triggered, this, &ReviewController::setTracking);
}

// Loads and the version history.

void ReviewController::pairLoaded()
{
    // The load read the record and judged the keys against it; the history adds its baseline.
    stopHistory();
    // -1 is no possible count, so refresh() hands the check its keys anew. Without it, a new pair
    // with 4 stale keys after an old one with 4 would look unchanged, and the check would keep the
    // old pair's keys.
    if (m_shell.state().doc().Review().tracking)
        m_findingsFor = -1;
    // Shows at once what the load found; historyRead() refreshes again when the slower history has
    // arrived.
    refresh();
    if (m_shell.state().doc().Review().tracking)
        startHistory(false);
}

// Makes the current job's answers void. The flag lets a running job end early, but it cannot call
// back an answer already in the event queue; the raised generation takes care of that one.
// Clearing the three states also stops refresh() from holding the check mark of an adoption that
// was broken off.
void ReviewController::stopHistory()
{
    ++m_generation;
    if (m_cancel)
        *m_cancel = true;
    m_historyRunning = false;
    m_oldSourcesPending = false;
    m_adopting = false;
}

// Queues the job for the open pair and expects stopHistory() to have run before. With adopting
// set, tracking is still off, and historyRead() switches it on once the history is known.
void ReviewController::startHistory(bool adopting)
{
    const EditorSession &state = m_shell.state();
    if (state.doc().TargetFileName().isEmpty())
        return;
    // Each job gets a flag of its own. Setting the old one back to false would let a cancelled job
    // carry on, as it still holds a share in that flag.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_historyRunning = true;
    m_oldSourcesPending = true;
    m_adopting = adopting;
    // No percentage has been shown yet, so even 0 % counts as new.
    m_progressShown = -1;
    const quint64 generation = m_generation;
    QPointer<ReviewController> self(this);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                          QStringLiteral("/history");
    // Where the record holds only the hash of an old source, the memory may know its text.
    MemoryAsk memory{ChooseMemoryPath(ReadMemorySettings(m_shell.settingsFile())),
                     state.doc().SourceLangID(), state.doc().TargetLangID(),
                     OldSourceQueries(state.doc())};
    // File names, cache folder and queries are captured by value, and the shared pointer keeps the
    // flag alive even if the controller goes first. Inside the job, self is only passed on; it is
    // tested on the window thread.
    m_pool.start([self, generation, cancel = m_cancel, master = state.doc().SourceFileName(),
                  target = state.doc().TargetFileName(), cache, memory = std::move(memory)] {
        // Called on the worker, which must not touch widgets, so each report is posted to the
        // window thread.
        const auto progress = [self, generation](int done, int total) {
            QMetaObject::invokeMethod(
                qApp,
                [self, generation, done, total] {
                    if (self)
                        self->historyProgress(generation, done, total);
                },
                Qt::QueuedConnection);
        };
        SourceHistory history = ReadSourceHistory(master, target, cache, progress, cancel.get());
        // The controller may be gone: the answers go through the application object. The
        // history's comes first: the memory's only adds texts to what it judged.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, history = std::move(history)] {
                if (self)
                    self->historyRead(generation, history);
            },
            Qt::QueuedConnection);
        // The capture calls OldSourcesOf() here on the worker, before the answer is posted; only
        // its result crosses to the window thread. As the history's answer is already on its way,
        // a slow memory does not hold it up.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, found = OldSourcesOf(memory, cancel.get())] {
                if (self)
                    self->oldSourcesRead(generation, found);
            },
            Qt::QueuedConnection);
    });
}

void ReviewController::historyProgress(quint64 generation, int done, int total)
{
    // Reports of an earlier job, or ones arriving after the history has been taken, would write
    // over newer messages. The test of total also guards the division.
    if (generation != m_generation || !m_historyRunning || total <= 0)
        return;
    const int percent = int(qint64(done) * 100 / total);
    // Skips reports that would repeat the message: 10 to 19 of 1000 steps all give 1 %, and the
    // status bar is written once.
    if (percent == m_progressShown)
        return;
    m_progressShown = percent;
    m_shell.showStatus(QStringLiteral("Reading the version history... %1 %").arg(percent));
}

void ReviewController::historyRead(quint64 generation, const SourceHistory &history)
{
    // A newer load, or tracking switched meanwhile: the answer is about another state.
    if (generation != m_generation || !m_historyRunning)
        return;
    m_historyRunning = false;
    EditorSession &state = m_shell.state();
    // Null outside a repository or after an error. Adopting then goes ahead without a history,
    // while a pair already tracked keeps the judgement made at its load.
    const SourceHistory *known =
        history.inRepository && history.error.isEmpty() ? &history : nullptr;
    if (m_adopting) {
        // Cleared before the switch, so that refresh() shows the tracking state that came of it
        // and no longer the check mark held during the wait.
        m_adopting = false;
        switchTracking(true, known);
    } else if (state.doc().Review().tracking && known) {
        JudgeStaleKeys(state.doc(), known);
    }
    m_shell.showStatus(!history.error.isEmpty() ? history.error : history.notice);
    // The history may have changed which keys are stale while their number stayed the same, so the
    // check has to take them again.
    m_findingsFor = -1;
    refresh();
    // Comes last, so that a listener finds the keys judged and the window refreshed.
    emit historyJudged();
}

void ReviewController::oldSourcesRead(quint64 generation, const QHash<int, QString> &found)
{
    // Has a flag of its own because historyRead() comes first and has already cleared
    // m_historyRunning by now.
    if (generation != m_generation || !m_oldSourcesPending)
        return;
    m_oldSourcesPending = false;
    TakeOldSources(m_shell.state().doc(), found);
    if (!found.isEmpty()) {
        m_findingsFor = -1; // the findings name the old texts now
        refresh();
    }
}

// Commands.

void ReviewController::setTracking(bool on)
{
    // Comes first in both directions: an answer asked for under the old state must not be applied
    // after the switch.
    stopHistory();
    // Turning it on adopts the record: what the version history knows comes first.
    if (on && !m_shell.state().doc().Review().tracking) {
        // The document does not track yet; the check mark stands for the wait, and refresh() keeps
        // it through m_adopting until historyRead() has the result.
        TrackSourceChanges1->setChecked(true);
        m_shell.showStatus(QStringLiteral("Reading the version history..."));
        startHistory(true);
        return;
    }
    // Reached when turning tracking off, or on when it is on already; neither waits for a history.
    switchTracking(on, nullptr);
    m_findingsFor = -1;
    refresh();
}

// A FileError is shown to the user and goes no further. The callers refresh afterwards, so the
// menu shows the state the document has and not the one asked for.
void ReviewController::switchTracking(bool on, const SourceHistory *history)
{
    try {
        SetTracking(m_shell.state().doc(), on, history);
    } catch (const FileError &error) {
        m_shell.toolkit().showError(error.message());
    }
}

void ReviewController::nextSourceChange()
{
    const EditorSession &state = m_shell.state();
    Toolkit &toolkit = m_shell.toolkit();
    if (!state.doc().Review().tracking) {
        m_shell.showStatus(QStringLiteral("Tracking of source changes is off."));
        return;
    }
    const int rows = state.doc().PhraseTable().rowCount();
    // No current row counts as row 0, so the search begins at row 1.
    const int current = std::max(toolkit.gridRow(), 0);
    int found = -1;
    QString note;
    // Together with the second pass this visits each phrase row once, the current one last. In a
    // table of 10 rows with 6 current and 2 and 6 stale, it looks at 7, 8, 9, then 1 and 2, and
    // stops there; if only 6 were stale, it would end on 6 again.
    for (int row = current + 1; row < rows && found < 0; ++row)
        if (RowIsStale(state.doc(), row))
            found = row;
    if (found < 0) {
        // Past the last one the search goes round, and says so.
        for (int row = 1; row <= current && row < rows && found < 0; ++row)
            if (RowIsStale(state.doc(), row))
                found = row;
        note = QStringLiteral("Next Source Change went on from the first row.");
    }
    if (found < 0) {
        m_shell.showStatus(QStringLiteral("No source changed since its translation."));
        return;
    }
    toolkit.setGridRow(found);
    m_shell.showStatus(note);
}

// Confirms the current row and moves to the next one that needs work. The steps build on each
// other: the row is confirmed and its marks cleared before the search, the search decides the
// second half of the note, and refresh() comes at the end, when the stale keys are settled.
void ReviewController::confirmTranslation()
{
    EditorSession &state = m_shell.state();
    Toolkit &toolkit = m_shell.toolkit();
    const int row = toolkit.gridRow();
    const int rows = state.doc().PhraseTable().rowCount();
    // Row 0 holds no phrase, so a table with a single row has nothing to confirm.
    if (rows < 2 || m_shell.tableLocked())
        return;
    // Without tracking there is nothing to record: the command only moves on. A person's
    // confirmation lifts the row's Needs Review marks either way.
    const int confirmed =
        state.doc().Review().tracking && row >= 1 ? ConfirmRow(state, toolkit, row) : 0;
    if (row >= 1 && ClearReviewMarks(state.doc(), row) > 0)
        toolkit.rowChanged(row);
    // Stays empty when nothing was confirmed, so the status then tells only about the move.
    QString note = confirmed > 0 ? QStringLiteral("Confirmed the translation of %1.")
                                       .arg(Counted(confirmed, "key", "keys"))
                                 : QString();
    // On to the next row that needs work, round past the last one.
    const auto needsWork = rowNeedsWork();
    const int current = std::max(row, 0);
    int found = -1;
    for (int next = current + 1; next < rows && found < 0; ++next)
        if (needsWork(next))
            found = next;
    bool wrapped = false;
    // Ends before the current row, unlike the search in nextSourceChange(). In a table of 9 rows
    // with 5 current, it goes through 6, 7, 8 and then 1 to 4: a row 2 that needs work is found
    // with a wrap, while row 5 itself, even if it still has a problem, leads to the message that
    // no other row does.
    for (int next = 1; next < current && found < 0; ++next)
        if (needsWork(next)) {
            found = next;
            wrapped = true;
        }
    // Puts a space only between two sentences, so a note without a confirmation does not begin
    // with one.
    const auto add = [&note](const QString &text) {
        note += (note.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    };
    if (found < 0)
        add(QStringLiteral("No other row needs work."));
    else if (wrapped)
        add(QStringLiteral("Confirm Translation went on from the first row."));
    if (found >= 0)
        toolkit.setGridRow(found);
    m_shell.showStatus(note);
    // Has the check take the stale keys again, whatever their number is now.
    m_findingsFor = -1;
    refresh();
}

// The returned function holds references to the document and its phrase table, so it is for use
// within one command and not for keeping.
std::function<bool(int)> ReviewController::rowNeedsWork()
{
    // Empty, a source changed, marked for review, or with a problem of the Problems panel.
    const PairDocument &doc = m_shell.state().doc();
    // Either state may come back without a function: untranslated then falls back on hasTarget(),
    // and problems count as none. The problems are asked about last, and only for rows the other
    // tests let through.
    const std::function<bool(int)> empty = m_shell.rowState(PhraseState::Untranslated);
    const std::function<bool(int)> problems = m_shell.rowState(PhraseState::WithProblems);
    const PhraseTable &table = doc.PhraseTable();
    return [&doc, &table, empty, problems](int row) {
        return (empty ? empty(row) : !table.hasTarget(row)) || RowIsStale(doc, row) ||
               RowNeedsReview(doc, row) || (problems && problems(row));
    };
}

// What the window shows.

void ReviewController::refresh()
{
    const EditorSession &state = m_shell.state();
    const bool tracking = state.doc().Review().tracking;
    // While a history is read for adoption the document does not track yet; without m_adopting, a
    // refresh in that time would take the check mark away.
    TrackSourceChanges1->setChecked(tracking || m_adopting);
    NextSourceChange1->setEnabled(tracking);
    // With tracking off it still moves on to the next row that needs work.
    ConfirmTranslation1->setEnabled(state.doc().PhraseTable().rowCount() > 1 &&
                                    !m_shell.tableLocked());
    m_count->setVisible(tracking);
    if (tracking)
        m_count->setText(QStringLiteral("Source changed: %1")
                             .arg(Counted(StaleRowCount(state.doc()), "phrase", "phrases")));
    // Confirming a row changes its state but not necessarily its text, so the view is redrawn
    // without waiting for a change of data.
    m_shell.grid()->viewport()->update();
    showDiff();
    // The Problems panel checks anew when the stale keys changed (a confirmation, an undo).
    const int stale = tracking ? state.doc().Review().staleKeys : 0;
    // Compares the number of stale keys and not the keys, which is cheap enough for each refresh:
    // a confirmation that takes it from 4 to 3 sets off a new check. Where the keys may differ
    // under an equal number, the callers set m_findingsFor to -1 first.
    if (m_check && stale != m_findingsFor) {
        // Stored before checksChanged(), so that a refresh following from it finds the count
        // already handled and does not go round again.
        m_findingsFor = stale;
        m_check->setStaleKeys(TakeStaleKeys(state.doc()));
        m_shell.checksChanged();
    }
}

void ReviewController::showDiff()
{
    const EditorSession &state = m_shell.state();
    const int row = m_shell.toolkit().gridRow();
    // The tests run from left to right, so RowIsStale() is asked only with tracking on and for a
    // row from 1 up.
    if (!state.doc().Review().tracking || row < 1 || !RowIsStale(state.doc(), row)) {
        m_diff->hide();
        m_diff->clear();
        return;
    }
    // The first stale key of the row whose earlier source is known.
    QString before;
    // Kept apart from the text, because an earlier source that is known may itself be empty.
    bool known = false;
    // One row can stand for several keys, and each has its own stale flag and its own earlier
    // source. A stale key without a known text is passed over, since a later key of the row may
    // have one.
    for (int position : KeysOfRow(state.doc(), row)) {
        const size_t at = size_t(position);
        // The size test comes first: a position past the end of staleKey counts as not stale
        // instead of being read.
        if (at < state.doc().Review().staleKey.size() && state.doc().Review().staleKey[at]) {
            const auto old = state.doc().Review().oldSource.constFind(position);
            if (old != state.doc().Review().oldSource.constEnd()) {
                before = *old;
                known = true;
                break;
            }
        }
    }
    // Stands alone when no earlier text is known. If oldSourcesRead() brings one later, its
    // refresh() comes back here and adds the comparison.
    QString html = QStringLiteral("<b>Source changed since the translation was confirmed.</b>");
    if (known)
        html += QStringLiteral("<br>") +
                DiffHtml(WordDiff(before, DecodePhraseText(state.doc().PhraseTable().source(row))));
    m_diff->setText(html);
    m_diff->show();
}
