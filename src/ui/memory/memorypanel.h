#pragma once

#include "core/memory/memorytypes.h"

#include <QHash>
#include <QObject>

class ConcordanceDock;
class MemoryService;
class QAction;
class QMenu;
class ReferenceTranslations;
class SuggestionsDock;
class EditorShell;

// The memory in the main window: the "Suggestions" dock, Ctrl+1 to Ctrl+9, the "Memory"
// menu, and the memory filled from every pair loaded or saved. It watches the grid for loads
// and row changes, and the editor's events for saves.
class MemoryPanel : public QObject
{
    Q_OBJECT

public:
    explicit MemoryPanel(EditorShell &shell);
    ~MemoryPanel() override;

    SuggestionsDock *dock() const { return m_dock; }
    MemoryService &service() { return *m_service; }
    ReferenceTranslations &references() { return *m_references; }

    QMenu *Memory1 = nullptr;
    QAction *ShowSuggestions1 = nullptr;
    QAction *FillMemoryFromFolder1 = nullptr;
    QAction *FillEmptyFromMemory1 = nullptr;
    QAction *SearchMemory1 = nullptr;
    ConcordanceDock *concordance() const { return m_concordance; }

    // True while a row filled by "Fill Empty Phrases from Memory" still holds that text and
    // has not been shown and left since (which confirms it).
    bool filledFromMemory(int row) const;

private:
    void pairLoaded();
    // The target file was written: its pairs go into the memory.
    void targetSaved();
    // Hands the table's translated pairs to the memory, a batch at a time.
    void importPairs();
    void scheduleRefresh();
    void refresh();
    void showMatches(quint64 ticket, const std::vector<MemoryMatch> &matches);
    void insertSuggestion(int n);
    void fillMemoryFromFolder();
    void fillEmptyPhrases();
    // Shows "Search Memory", seeded with the text selected in a pane.
    void searchMemory();
    void memoryFailed(const QString &message);

    EditorShell &m_shell;
    QString m_settingsFile;
    SuggestionsDock *m_dock = nullptr;
    ConcordanceDock *m_concordance = nullptr;
    MemoryService *m_service = nullptr;
    ReferenceTranslations *m_references = nullptr;
    bool m_refreshQueued = false;
    int m_shownRow = -1;
    quint64 m_lookup = 0;
    quint64 m_fillCount = 0;
    quint64 m_fillTicket = 0;     // the fill being computed; 0 = none (a load drops it)
    QHash<int, QString> m_filled; // table row -> stored text the fill gave it
    int m_lastShown = -1;         // the row shown before the current one
};
