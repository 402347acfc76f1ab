/*
 * Joins the main window to the translation memory: a suggestions dock, a menu and the Ctrl+1 to
 * Ctrl+9 shortcuts on one side, the memory service and the reference translations on the other. A
 * row change, a loaded pair or updated references queue one refresh, which shows the references at
 * once and asks the service for matches; showMatches adds them when they arrive. Answers come back
 * as signals and carry a ticket, so those for a row or table left behind are dropped. Fills work
 * the same way with a ticket of their own, where 0 means that none is awaited.
 */
#include "memorypanel.h"

#include "app/mainwindow.h"
#include "app/toolkit.h"
#include "langfiles/fileerror.h"
#include "langfiles/phrasecodec.h"
#include "memoryfill.h"
#include "memoryimport.h"
#include "memoryservice.h"
#include "memorysettings.h"
#include "referencetranslations.h"
#include "suggestionsdock.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTableView>

MemoryPanel::MemoryPanel(TMainForm &window, const QString &settingsFile)
    : QObject(&window), m_window(window), m_settingsFile(settingsFile)
{
    const MemorySettings settings = ReadMemorySettings(settingsFile);
    m_service = new MemoryService(ChooseMemoryPath(settings), this);
    m_references = new ReferenceTranslations(this);

    m_dock = new SuggestionsDock(&window);
    window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    // Set before the connections below exist, so restoring the saved state neither writes the
    // settings nor queues a refresh.
    m_dock->setVisible(settings.suggestionsVisible);

    // A menu of its own, before "?"; every existing menu stays as it was.
    Memory1 = new QMenu(QStringLiteral("Memory"), window.menuBar());
    Memory1->setObjectName(QStringLiteral("Memory1"));
    window.menuBar()->insertMenu(window.N1->menuAction(), Memory1);
    // Qt's own action of the dock: its check mark follows the dock's visibility however that
    // changes.
    ShowSuggestions1 = m_dock->toggleViewAction();
    ShowSuggestions1->setObjectName(QStringLiteral("ShowSuggestions1"));
    ShowSuggestions1->setText(QStringLiteral("Suggestions"));
    Memory1->addAction(ShowSuggestions1);
    Memory1->addSeparator();
    FillMemoryFromFolder1 = Memory1->addAction(QStringLiteral("Fill Memory from Folder…"), this,
                                               &MemoryPanel::fillMemoryFromFolder);
    FillMemoryFromFolder1->setObjectName(QStringLiteral("FillMemoryFromFolder1"));
    FillEmptyFromMemory1 = Memory1->addAction(QStringLiteral("Fill Empty Phrases from Memory"),
                                              this, &MemoryPanel::fillEmptyPhrases);
    FillEmptyFromMemory1->setObjectName(QStringLiteral("FillEmptyFromMemory1"));

    // triggered comes from the user choosing the entry, not from setVisible or setChecked, so
    // changes made by code are not written to the settings.
    connect(ShowSuggestions1, &QAction::triggered, this, [this](bool visible) {
        try {
            WriteSuggestionsVisible(m_settingsFile, visible);
        } catch (const FileError &) {
            // Only the panel's state is not remembered; closing reports the settings file.
        }
    });
    // refresh does nothing while the dock is hidden, so the dock has to catch up with the current
    // row when it appears.
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            scheduleRefresh();
    });

    for (int n = 1; n <= 9; ++n) {
        // The digit keys are consecutive in Qt: n = 3 gives Qt::Key_3, so Ctrl+3 inserts
        // suggestion 3. The lambda below copies n, as the loop variable is gone when the key is
        // pressed.
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)), &window);
        connect(shortcut, &QShortcut::activated, this, [this, n] { insertSuggestion(n); });
    }

    // These connections belong to the model and selection model the grid has now. Giving the grid
    // another model later would leave them on the old one.
    QAbstractItemModel *model = window.WideGridEditor->model();
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // A fill computed for the table before is of no use now.
        m_fillTicket = 0;
        // The dropped fill returns early from its handler and would not enable the action again,
        // so it is done here.
        FillEmptyFromMemory1->setEnabled(m_service->available());
        // The load is still running: take its pair once it is done.
        QMetaObject::invokeMethod(this, &MemoryPanel::pairLoaded, Qt::QueuedConnection);
    });
    connect(window.WideGridEditor->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MemoryPanel::scheduleRefresh);
    connect(m_references, &ReferenceTranslations::updated, this, &MemoryPanel::scheduleRefresh);
    connect(m_service, &MemoryService::lookedUp, this, &MemoryPanel::showMatches);
    connect(m_service, &MemoryService::failed, this, &MemoryPanel::memoryFailed);
    connect(m_service, &MemoryService::folderImported, this,
            [this](const QString &folder, int files, int added, const QStringList &errors,
                   const QString &skipped) {
                // Removes the "Filling memory…" text that fillMemoryFromFolder put there.
                m_window.StatusPanels[2]->clear();
                QString text = QStringLiteral("Memory filled from \"%1\": %2 file(s), %3 new "
                                              "entries.")
                                   .arg(folder)
                                   .arg(files)
                                   .arg(added);
                if (!skipped.isEmpty())
                    text += QLatin1Char(' ') + skipped;
                if (!errors.isEmpty())
                    text += QStringLiteral("\n\n") + errors.join(QLatin1Char('\n'));
                m_window.toolkit().showMessage(text);
            });
    connect(m_service, &MemoryService::fillsComputed, this,
            [this](quint64 ticket, const std::vector<RowText> &fills) {
                // The ticket is compared before the fills are applied because they name rows: in
                // another table the same row numbers would hold other phrases.
                if (ticket != m_fillTicket)
                    return; // computed for a pair no longer loaded
                m_fillTicket = 0;
                FillEmptyFromMemory1->setEnabled(m_service->available());
                const int filled = ApplyMemoryFills(m_window.state(), m_window.toolkit(), fills);
                m_window.toolkit().showMessage(
                    QStringLiteral("%1 phrase(s) filled from memory.").arg(filled));
            });
}

MemoryPanel::~MemoryPanel() = default;

// Runs from the event loop after a model reset, when the load has finished. Offers the loaded pair
// to the memory and gives it to the references before the dock is refreshed.
void MemoryPanel::pairLoaded()
{
    const EditingState &state = m_window.state();
    m_service->importBatch(PairsOfState(state));
    m_references->setPair(state);
    // Makes showMatches refuse answers still under way for the table before, even when the current
    // row has the same number as the row shown then.
    m_shownRow = -1;
    scheduleRefresh();
}

// Offers the pairs of the whole editing state again, so that translations entered since the load
// reach the memory too.
void MemoryPanel::targetSaved()
{
    m_service->importBatch(PairsOfState(m_window.state()));
}

// Merges any number of requests within one turn of the event loop into a single refresh: the first
// sets the flag and queues the call, the others return.
void MemoryPanel::scheduleRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    // After the select-cell step: the row it shows is the one to look up.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so that a request made during it queues another one
            // instead of being lost.
            m_refreshQueued = false;
            refresh();
        },
        Qt::QueuedConnection);
}

// Shows the current row in two steps: source text and references now, memory matches later through
// showMatches. Without an available memory the first step is all there is.
void MemoryPanel::refresh()
{
    if (!m_dock->isVisible())
        return;
    const EditingState &state = m_window.state();
    const int row = state.CurrentRow;
    // Phrase rows start at 1. Outside the table the dock is emptied, and -1 keeps a late answer
    // from filling it again.
    if (row < 1 || row >= state.PhraseTable.rowCount()) {
        m_shownRow = -1;
        m_dock->clear();
        return;
    }
    m_shownRow = row;
    const bool lookingUp = m_service->available();
    m_dock->showSuggestions(state.PhraseTable.source(row), m_references->forRow(row), {},
                            lookingUp);
    // Only the newest ticket is kept, which outdates each earlier lookup. The answer has to arrive
    // after this assignment, or showMatches would not recognise it.
    if (lookingUp)
        m_lookup = m_service->lookup(state.SourceLangID, state.TargetLangID,
                                     state.PhraseTable.source(row));
}

void MemoryPanel::showMatches(quint64 ticket, const std::vector<MemoryMatch> &matches)
{
    const EditingState &state = m_window.state();
    // The ticket alone is not enough: after a move from row 5 to row 6 the newest ticket still
    // belongs to row 5 until the queued refresh has run. Comparing the rows closes that gap.
    if (ticket != m_lookup || m_shownRow != state.CurrentRow || m_shownRow < 1)
        return; // a stale answer
    const int row = m_shownRow;
    // The row's own text, as the memory took it from this file, is no suggestion.
    std::vector<MemoryMatch> useful;
    for (const MemoryMatch &m : matches) {
        // Both conditions are needed: an exact match with another translation is a real
        // alternative, and a similar phrase with the same translation is still worth showing.
        if (!(m.similarity == 100 && m.target == state.PhraseTable.target(row)))
            useful.push_back(m);
    }
    // Replaces the whole content of the dock, so the references are passed again; the false ends
    // the looking-up state set by refresh.
    m_dock->showSuggestions(state.PhraseTable.source(row), m_references->forRow(row), useful,
                            false);
}

void MemoryPanel::insertSuggestion(int n)
{
    // With the dock hidden the shortcuts do nothing, since the user could not see which suggestion
    // a number stands for.
    const QString text = m_dock->isVisible() ? m_dock->suggestion(n) : QString();
    if (text.isEmpty() || m_window.state().CurrentRow < 1)
        return;
    QPlainTextEdit *pane = m_window.WideMemoLang2;
    pane->setFocus();
    // As if typed: one edit of the pane, which marks it modified and undoes in one step.
    QTextCursor cursor = pane->textCursor();
    cursor.beginEditBlock();
    // Suggestions are in the stored, escaped form, so they are decoded for the pane. Text selected
    // in the pane is replaced, as with typing.
    cursor.insertText(DecodePhraseText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    cursor.endEditBlock();
    // textCursor() returned a copy; setting it back moves the visible caret behind the inserted
    // text.
    pane->setTextCursor(cursor);
}

void MemoryPanel::fillMemoryFromFolder()
{
    const QString start = QFileInfo(m_window.state().SourceFileName).absolutePath();
    const QString folder = QFileDialog::getExistingDirectory(
        &m_window, QStringLiteral("Fill Memory from Folder"), start);
    if (folder.isEmpty())
        return;
    m_window.StatusPanels[2]->setText(QStringLiteral("Filling memory…"));
    m_service->importFolder(folder);
}

void MemoryPanel::fillEmptyPhrases()
{
    // One fill at a time: a second request is ignored until the first is answered, dropped by a
    // model reset or ended by a failure.
    if (m_fillTicket != 0)
        return;
    const EditingState &state = m_window.state();
    // The counter goes on after a dropped fill, so tickets do not repeat: if fill 3 is dropped,
    // the next is 4 and the late answer 3 does not match.
    m_fillTicket = ++m_fillCount;
    FillEmptyFromMemory1->setEnabled(false); // until this one is done
    m_service->computeFills(m_fillTicket, state.SourceLangID, state.TargetLangID,
                            UntranslatedRows(state));
}

// Turns off both commands that need the memory and forgets a running fill. The queued refresh asks
// again whether the memory is available, and if not, shows the references alone without waiting
// for matches.
void MemoryPanel::memoryFailed(const QString &message)
{
    FillMemoryFromFolder1->setEnabled(false);
    FillEmptyFromMemory1->setEnabled(false);
    m_fillTicket = 0;
    scheduleRefresh();
    m_window.toolkit().showError(message + QStringLiteral("\n\nGlossmith goes on without "
                                                          "the translation memory."));
}
