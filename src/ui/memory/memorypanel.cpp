/*
 * Connects the translation memory to the editor: it builds the two docks and the menu and turns
 * signals of the grid, the editor and the memory service into work. A model reset leads to
 * pairLoaded, which imports the pairs, hands the references the new pair and asks for a refresh.
 * refresh shows the reference texts at once, and showMatches adds the memory's matches when they
 * arrive. Lookups and fills carry numbers, by which late answers are told from current ones.
 * m_filled holds the texts put in by a fill, by row, until the row is shown and left or another
 * pair is loaded.
 */
#include "memorypanel.h"
#include "core/editor/counted.h"

#include "concordancedock.h"
#include "core/editor/editorevents.h"
#include "core/editor/editorsession.h"
#include "core/editor/reviewmarks.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/phrasecodec.h"
#include "core/memory/memoryfill.h"
#include "core/memory/memoryimport.h"
#include "core/memory/memoryservice.h"
#include "core/memory/memorysettings.h"
#include "core/memory/referencetranslations.h"
#include "suggestionsdock.h"
#include "ui/editor/editorshell.h"
#include "ui/editor/panereplace.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

MemoryPanel::MemoryPanel(EditorShell &shell)
    : QObject(shell.mainWindow()), m_shell(shell), m_settingsFile(shell.settingsFile())
{
    QMainWindow &window = *shell.mainWindow();
    const MemorySettings settings = ReadMemorySettings(m_settingsFile);
    // The service and the references come before the docks because ConcordanceDock takes both by
    // reference.
    m_service = new MemoryService(ChooseMemoryPath(settings), this);
    m_references = new ReferenceTranslations(this);

    m_dock = new SuggestionsDock(&window);
    window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->setVisible(settings.suggestionsVisible);

    // A menu of its own, before "?"; every existing menu stays as it was.
    Memory1 = shell.addMenu(QStringLiteral("Memory1"), QStringLiteral("Memory"));
    // The dock's own action: Qt keeps its check mark in step with the dock's visibility, so no
    // code here has to.
    ShowSuggestions1 = m_dock->toggleViewAction();
    ShowSuggestions1->setObjectName(QStringLiteral("ShowSuggestions1"));
    ShowSuggestions1->setText(QStringLiteral("Suggestions"));
    ShowSuggestions1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    Memory1->addAction(ShowSuggestions1);
    Memory1->addSeparator();
    FillMemoryFromFolder1 = Memory1->addAction(QStringLiteral("Fill Memory from Folder..."), this,
                                               &MemoryPanel::fillMemoryFromFolder);
    FillMemoryFromFolder1->setObjectName(QStringLiteral("FillMemoryFromFolder1"));
    FillEmptyFromMemory1 = Memory1->addAction(QStringLiteral("Fill Empty Phrases from Memory"),
                                              this, &MemoryPanel::fillEmptyPhrases);
    FillEmptyFromMemory1->setObjectName(QStringLiteral("FillEmptyFromMemory1"));
    m_concordance = new ConcordanceDock(shell, *m_service, *m_references, &window);
    window.addDockWidget(Qt::BottomDockWidgetArea, m_concordance);
    m_concordance->hide();
    // The panels read as the panes do; the window's small font is for its fixed controls.
    m_dock->setFont(shell.targetPane()->font());
    m_concordance->setFont(shell.targetPane()->font());
    Memory1->addSeparator();
    SearchMemory1 =
        Memory1->addAction(QStringLiteral("Search Memory…"), this, &MemoryPanel::searchMemory);
    SearchMemory1->setObjectName(QStringLiteral("SearchMemory1"));

    // triggered comes when the action is activated by menu or shortcut, not when setVisible
    // changes its check mark, so showing the dock at start does not write the settings.
    connect(ShowSuggestions1, &QAction::triggered, this, [this](bool visible) {
        try {
            WriteSuggestionsVisible(m_settingsFile, visible);
        } catch (const FileError &) {
            // Only the panel's state is not remembered; closing reports the settings file.
        }
    });
    // refresh does nothing while the dock is hidden, so the current row has to be looked up when
    // the dock appears.
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            scheduleRefresh();
    });

    for (int n = 1; n <= 9; ++n) {
        // Qt's digit keys follow one another, so n = 3 gives Key_3 and Ctrl+3. The handler below
        // takes n by value, as each shortcut needs its own number.
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)), &window);
        shortcut->setWhatsThis(
            QStringLiteral("Puts the suggestion of that number into the target pane"));
        connect(shortcut, &QShortcut::activated, this, [this, n] { insertSuggestion(n); });
    }

    // These connections hold for the model and selection model the grid has now.
    // QTableView::setModel gives the view a new selection model, so the grid must have its model
    // before this panel is made and keep it.
    QAbstractItemModel *model = shell.grid()->model();
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // A fill computed for the table before is of no use now.
        m_fillTicket = 0;
        // The dropped fill will not turn the action on again, since its handler returns at the
        // ticket test, so it is done here.
        FillEmptyFromMemory1->setEnabled(m_service->available());
        // The load is still running: take its pair once it is done.
        QMetaObject::invokeMethod(this, &MemoryPanel::pairLoaded, Qt::QueuedConnection);
    });
    connect(shell.grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MemoryPanel::scheduleRefresh);
    // With m_lastShown at 7, the next change of row removes entry 7, and filledFromMemory(7) is
    // false from then on even if the text is unchanged. After a load m_lastShown is -1, which
    // stands for no row.
    connect(shell.grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // A filled row the translator saw and left is confirmed.
        m_filled.remove(m_lastShown);
        m_lastShown = m_shell.state().CurrentRow;
    });
    connect(&shell.events(), &EditorEvents::targetSaved, this, &MemoryPanel::targetSaved);
    connect(m_references, &ReferenceTranslations::updated, this, &MemoryPanel::scheduleRefresh);
    connect(m_service, &MemoryService::lookedUp, this, &MemoryPanel::showMatches);
    connect(m_service, &MemoryService::failed, this, &MemoryPanel::memoryFailed);
    connect(m_service, &MemoryService::folderImported, this,
            [this](const QString &folder, int files, int added, const QStringList &errors,
                   const QString &skipped) {
                // Takes away the "Filling memory..." that fillMemoryFromFolder put up.
                m_shell.showStatus(QString());
                // The texts go in by a single arg call, which replaces the markers in one pass; a
                // "%2" inside the folder's name therefore stays as it is.
                QString text = QStringLiteral("Memory filled from \"%1\": %2, %3.")
                                   .arg(folder, Counted(files, "file", "files"),
                                        Counted(added, "new entry", "new entries"));
                if (!skipped.isEmpty())
                    text += QLatin1Char(' ') + skipped;
                if (!errors.isEmpty())
                    text += QStringLiteral("\n\n") + errors.join(QLatin1Char('\n'));
                m_shell.toolkit().showMessage(text);
            });
    connect(m_service, &MemoryService::fillsComputed, this,
            [this](quint64 ticket, const std::vector<RowText> &fills) {
                if (ticket != m_fillTicket)
                    return; // computed for a pair no longer loaded
                // Lets fillEmptyPhrases start again, which refuses while a ticket is set.
                m_fillTicket = 0;
                FillEmptyFromMemory1->setEnabled(m_service->available());
                const int filled = ApplyMemoryFills(m_shell.state(), m_shell.toolkit(), fills);
                // Read back from the table after the fills were applied, not taken from the fill,
                // because filledFromMemory later compares with the table's text.
                for (const RowText &fill : fills)
                    m_filled.insert(fill.row, m_shell.state().doc().PhraseTable().target(fill.row));
                // The fills are marked Needs Review; where the record is not kept, say so.
                const PairDocument &doc = m_shell.state().doc();
                QString said =
                    Counted(filled, "phrase", "phrases") + QStringLiteral(" filled from memory.");
                if (filled > 0 && !ReviewRecordKept(doc))
                    said += QStringLiteral(" They need review for this session only. ") +
                            ReviewMarkNeedsRecord(doc);
                m_shell.toolkit().showMessage(said);
            });
}

MemoryPanel::~MemoryPanel() = default;

// Compares the remembered text with the table each time, so an edit of the row makes this false
// without anyone having to update m_filled. The row is checked against the table's size before the
// table is read.
bool MemoryPanel::filledFromMemory(int row) const
{
    const auto it = m_filled.constFind(row);
    const PhraseTable &table = m_shell.state().doc().PhraseTable();
    return it != m_filled.cend() && row < table.rowCount() && table.target(row) == *it;
}

// Runs from the event loop after the model reset, when the session holds the new pair. The entries
// of m_filled go first, as their row numbers belong to the table before.
void MemoryPanel::pairLoaded()
{
    m_filled.clear();
    m_lastShown = -1;
    const EditorSession &state = m_shell.state();
    importPairs();
    m_references->setPair(state.doc());
    // Until refresh sets a row again, showMatches turns away the answer to a lookup made for the
    // pair before.
    m_shownRow = -1;
    scheduleRefresh();
}

void MemoryPanel::targetSaved()
{
    importPairs();
}

void MemoryPanel::importPairs()
{
    // One batch is one transaction of the import: small beside the table, few commits.
    constexpr size_t PairsPerBatch = 20000;
    // The service calls the lambda for one batch after another. The shared pointer keeps the
    // lambda copyable, and its copies go on from the same position instead of starting over.
    m_service->importBatches([pairs = std::make_shared<StatePairs>(m_shell.state().doc())] {
        return pairs->next(PairsPerBatch);
    });
}

// Merges requests: a load can bring a model reset, a row change and new references in quick
// succession, and the flag turns those that come before the queued call runs into one refresh.
void MemoryPanel::scheduleRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    // After the select-cell step: the row it shows is the one to look up.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before refresh, so a request made while it runs is queued and not lost.
            m_refreshQueued = false;
            refresh();
        },
        Qt::QueuedConnection);
}

// First half of showing a row: draws the reference texts with no matches yet and starts the lookup
// whose answer showMatches takes.
void MemoryPanel::refresh()
{
    if (!m_dock->isVisible())
        return;
    const EditorSession &state = m_shell.state();
    const int row = state.CurrentRow;
    // Row 0 is not looked up: in a table of 10 rows, rows 1 to 9 get suggestions. For other rows
    // the dock is emptied, so the texts of the row before cannot be inserted.
    if (row < 1 || row >= state.doc().PhraseTable().rowCount()) {
        m_shownRow = -1;
        m_dock->clear();
        return;
    }
    m_shownRow = row;
    const bool lookingUp = m_service->available();
    m_dock->showSuggestions(state.doc().PhraseTable().source(row), m_references->forRow(row), {},
                            lookingUp);
    // m_lookup keeps the newest ticket only, so the answer for a row passed on the way no longer
    // matches.
    if (lookingUp)
        m_lookup = m_service->lookup(state.doc().SourceLangID(), state.doc().TargetLangID(),
                                     state.doc().PhraseTable().source(row));
}

void MemoryPanel::showMatches(quint64 ticket, const std::vector<MemoryMatch> &matches)
{
    const EditorSession &state = m_shell.state();
    // The ticket alone is not enough: when the row has changed but the queued refresh has not run
    // yet, the old lookup still has the newest ticket, and only the comparison of rows stops it.
    if (ticket != m_lookup || m_shownRow != state.CurrentRow || m_shownRow < 1)
        return; // a stale answer
    const int row = m_shownRow;
    // The row's own text, as the memory took it from this file, is no suggestion.
    std::vector<MemoryMatch> useful;
    // Both conditions must hold to leave a match out. A match of 100 with another target stays,
    // and so does one of 90 with the same target.
    for (const MemoryMatch &m : matches) {
        if (!(m.similarity == 100 && m.target == state.doc().PhraseTable().target(row)))
            useful.push_back(m);
    }
    // The references are passed again because showSuggestions replaces the whole list; they come
    // first both times, so their numbers do not move when the matches arrive.
    m_dock->showSuggestions(state.doc().PhraseTable().source(row), m_references->forRow(row),
                            useful, false);
}

void MemoryPanel::insertSuggestion(int n)
{
    // A hidden dock counts as having no suggestions, so the shortcuts do not insert a text whose
    // number the user cannot see. A number beyond the list gives an empty text as well.
    const QString text = m_dock->isVisible() ? m_dock->suggestion(n) : QString();
    if (text.isEmpty() || m_shell.state().CurrentRow < 1)
        return;
    // The suggestion is the whole translation, in place of what the pane held.
    ReplacePaneText(m_shell.targetPane(), DecodePhraseText(text));
}

void MemoryPanel::fillMemoryFromFolder()
{
    const QString start = QFileInfo(m_shell.state().doc().SourceFileName()).absolutePath();
    const QString folder = QFileDialog::getExistingDirectory(
        m_shell.mainWindow(), QStringLiteral("Fill Memory from Folder"), start);
    // Empty when the user cancelled. Otherwise the end of the import is reported by the
    // folderImported handler.
    if (folder.isEmpty())
        return;
    m_shell.showStatus(QStringLiteral("Filling memory..."));
    m_service->importFolder(folder);
}

void MemoryPanel::fillEmptyPhrases()
{
    // One fill at a time: the ticket stays set until its answer, a load or a failure resets it.
    if (m_fillTicket != 0)
        return;
    const EditorSession &state = m_shell.state();
    // m_fillCount only goes up, so numbers are not used twice. If a load drops fill 1 and the user
    // starts another, that one is 2, and the late answer 1 matches neither 0 nor 2.
    m_fillTicket = ++m_fillCount;
    FillEmptyFromMemory1->setEnabled(false); // until this one is done
    m_service->computeFills(m_fillTicket, state.doc().SourceLangID(), state.doc().TargetLangID(),
                            UntranslatedRows(state.doc()));
}

void MemoryPanel::memoryFailed(const QString &message)
{
    FillMemoryFromFolder1->setEnabled(false);
    FillEmptyFromMemory1->setEnabled(false);
    // No longer waits for a fill; if its answer still comes, the ticket test drops it.
    m_fillTicket = 0;
    // Draws the dock again with a fresh look at available(), as it may still say that a lookup is
    // running.
    scheduleRefresh();
    m_shell.toolkit().showError(message + QStringLiteral("\n\nGlossmith goes on without "
                                                         "the translation memory."));
}

void MemoryPanel::searchMemory()
{
    // The text selected in the target pane, else the one in the source pane.
    QString seed = m_shell.targetPane()->textCursor().selectedText().simplified();
    // Also empty when only white space was selected. selectedText() has paragraph separators for
    // line breaks, and simplified() makes them spaces, so a selection over several lines becomes
    // one phrase.
    if (seed.isEmpty())
        seed = m_shell.sourcePane()->textCursor().selectedText().simplified();
    m_concordance->show();
    m_concordance->raise();
    // Beside another panel at the bottom it would get only its least width: half the row.
    QTimer::singleShot(0, m_concordance, [this] {
        // Done from the event loop, as the width is not settled right after show(). In a window
        // 1200 wide, a dock of 300 is below the limit of 400 and gets 600, while one of 500 keeps
        // its width.
        QMainWindow &window = *m_shell.mainWindow();
        if (!m_concordance->isFloating() &&
            window.dockWidgetArea(m_concordance) == Qt::BottomDockWidgetArea &&
            m_concordance->width() < window.width() / 3)
            window.resizeDocks({m_concordance}, {window.width() / 2}, Qt::Horizontal);
    });
    // Found by the object name ConcordanceDock gives its text box; the name must stay the same in
    // both places, or this is null.
    auto *text = m_concordance->findChild<QLineEdit *>(QStringLiteral("ConcordanceText"));
    text->setFocus();
    // With no selection the last phrase and its results stay, and the phrase is selected so that
    // typing replaces it.
    if (!seed.isEmpty())
        m_concordance->search(seed);
    else
        text->selectAll();
}
