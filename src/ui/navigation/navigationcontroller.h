#pragma once

#include "core/navigation/keylookup.h"
#include "core/navigation/phrasefilter.h"
#include "core/navigation/sessionchanges.h"
#include "core/navigation/windowmemory.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

class EditorShell;
class FilterBar;
class GoToKeyDialog;
class QAction;
class QDockWidget;
class QListWidget;
class QMenu;
class StatisticsWindow;

// Finding one's way in the main window: the filter bar over the grid, Go to Key, the keys of the
// shown row, the Statistics window, the view options, and what the window remembers between
// runs. The main window creates it once and calls the few hooks below; other features add
// their row states through the shell.
class NavigationController : public QObject
{
    Q_OBJECT

public:
    explicit NavigationController(EditorShell &shell, QObject *parent = nullptr);
    ~NavigationController() override;

    // The states other features answer ("with problems", "with a key's own translation").
    void setStatePredicate(PhraseState state, RowPredicate predicate);
    // Whether a row is in the state: the plugged predicate, else the editor's own.
    RowPredicate predicateFor(PhraseState state) const;
    // A line of another feature under the keys of the shown row (a key's own translation);
    // empty text shows nothing.
    // Rows filled from memory that still want a review, for View > Row States.
    void setMemoryFillPredicate(RowPredicate filled) { m_memoryFill = std::move(filled); }
    void setKeysNote(std::function<QString(int tableRow)> note) { m_keysNote = std::move(note); }

    // Hooks of the main window: restoreWindow once its default size and place are set,
    // windowShown at its first showing, saveWindow when it closes (throws FileError).
    void restoreWindow();
    void windowShown();
    void saveWindow();
    // The toolkit moved to a row the filter hid, and showed it.
    void rowRevealed(int tableRow);

    // Menu commands.
    void showFilterBar();
    void hideFilterBar();
    void goToKey();
    void showStatistics();
    void setShowDecodedText(bool on);
    void setMonospacedPanes(bool on);
    // View > Row States: marks in the grid's first column.
    void setRowStates(bool on);

    // Runs a pending filter to its end at once (tests, and before the window closes).
    void finishFilter();
    bool filterPending() const;

    // True from a load until the window has come round to restore the pair's row.
    bool loadPending() const { return m_loadPending; }

    const KeyLookup &lookup();
    const WindowMemory &memory() const { return m_memory; }

    FilterBar *filterBar() const { return m_bar; }
    GoToKeyDialog *goToKeyDialog() const { return m_goTo; }
    StatisticsWindow *statisticsWindow() const { return m_statistics; }
    QDockWidget *keysDock() const { return m_keysDock; }
    QListWidget *keysList() const { return m_keysList; }

    QMenu *View1 = nullptr;
    QAction *Filter1 = nullptr;
    QAction *GoToKey1 = nullptr;
    QAction *Keys1 = nullptr;
    QAction *ShowDecodedText1 = nullptr;
    QAction *MonospacedPanes1 = nullptr;
    QAction *RowStates1 = nullptr;
    QAction *Statistics1 = nullptr;

    // Rows a filter step looks at before it lets the window handle input again.
    static constexpr int RowsPerStep = 20000;
    // Quiet time after the last key before the filter runs.
    static constexpr int TypingPauseMs = 30;

private:
    void createMenus();
    void createKeysDock();
    void installRowMarks();
    void settingsChanged();
    void startFilter();
    void filterStep();
    void applyRows(std::vector<int> sourceRows, bool filtering);
    void tableReplaced();
    void afterLoad();
    void currentRowChanged();
    void rememberShownRow();
    void markTouched() { m_touched = true; }

    EditorShell &m_shell;
    FilterBar *m_bar = nullptr;
    GoToKeyDialog *m_goTo = nullptr;
    StatisticsWindow *m_statistics = nullptr;
    QDockWidget *m_keysDock = nullptr;
    QListWidget *m_keysList = nullptr;

    std::array<RowPredicate, PhraseStateCount> m_plugged;
    std::function<QString(int)> m_keysNote;
    RowPredicate m_memoryFill;
    DecodedTexts m_decoded;
    std::optional<KeyLookup> m_lookup;
    bool m_sectionsKnown = false;

    QTimer m_typingPause;
    QTimer m_stepTimer;
    std::unique_ptr<PhraseFilter> m_filter;
    std::vector<int> m_found; // table rows found so far
    int m_nextRow = 0;

    WindowMemory m_memory;
    QByteArray m_shownGeometry; // at the first showing: a different one at close was the user's
    bool m_touched = false;
    QString m_pairSource, m_pairTarget; // the pair whose rows the grid shows
    int m_shownRow = -1;
    bool m_loadPending = false;
    bool m_rowStates = false;
};
