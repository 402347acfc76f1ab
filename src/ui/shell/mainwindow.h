#pragma once

#include "core/editor/editorevents.h"
#include "core/editor/editorsession.h"
#include "editorwindow.h"

#include <array>
#include <memory>

class FilterProxyModel;
class EditMenu;
class GridSelectionModel;
class LoadProgress;
class MemoryPanel;
class NavigationController;
class PhraseGridModel;
class ProblemsPanel;
class QAction;
class QFileDialog;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class SafetyKeeper;
class TDoneForm;
class TFindForm;
class TInfoForm;
class THelpWindow;
class TPropertiesForm;
class TReplaceForm;
class TSelectLangForm;
class TWebData;
class Toolkit;
class WidgetToolkit;

// The editor's main window: the phrase grid, the source and target panes, the status bar and
// the menus. It owns the one EditorSession of the run and the toolkit that the logic uses to
// reach the widgets, and is the shell its features plug into (EditorShell, EditorEvents).
// Only src/ui/shell knows this class; the others take the EditorWindow of CreateEditorWindow
// and find a control by its object name.
class TMainForm : public EditorWindow
{
    Q_OBJECT

public:
    // `programFile` is the editor's own executable; the program folder, the settings file and
    // the help file are found beside it.
    explicit TMainForm(const QString &programFile, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The seam for features.
    EditorSession &state() override { return m_state; }
    Toolkit &toolkit() override;
    EditorEvents &events() override { return m_events; }
    const QString &settingsFile() const override { return m_settingsFile; }
    QMainWindow *mainWindow() override { return this; }
    QMenu *menu(const QString &objectName) override;
    QMenu *addMenu(const QString &objectName, const QString &title) override;
    QTableView *grid() override { return WideGridEditor; }
    QPlainTextEdit *sourcePane() override { return WideMemoLang1; }
    QPlainTextEdit *targetPane() override { return WideMemoLang2; }
    FilterProxyModel *gridFilter() override { return m_gridView; }
    GridSelectionModel *gridSelection() override { return m_gridSelection; }
    QSplitter *gridSplitter() override { return MainSplitter; }
    QSplitter *paneSplitter() override { return LangPanel; }
    void addAboveGrid(QWidget *widget) override;
    void addBelowTargetPane(QWidget *widget) override;
    void addBelowSourcePane(QWidget *widget) override;
    void showStatus(const QString &text) override;
    bool tableLocked() const override;
    void addRowState(PhraseState state, std::function<bool(int row)> predicate) override;
    std::function<bool(int row)> rowState(PhraseState state) override;
    bool addCheck(std::unique_ptr<Check> check) override;
    void checksChanged() override;

    bool formShowDone() const override { return m_formShowDone; }
    bool endedAtStartup() const override { return m_endedAtStartup; }
    bool LoadPair(const QString &sourcePath, const QString &targetPath) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sets the program's other windows, created once at start.
    friend void CreateApplicationWindows(TMainForm &mainForm);

    void CreateControls();
    void CreateMenus();
    QAction *AddItem(QMenu *menu, const char *name, const QString &caption,
                     const QKeySequence &shortcut, void (TMainForm::*handler)());
    // Runs a machine translation run with the commands that would change the table held off.
    void RunTranslation(void (*command)(EditorSession &, Toolkit &, class WebFetcher &,
                                        const QString &));

    // Saves the target file; false when nothing was written (dialog cancelled, write failed).
    bool SaveTarget(bool saveAs);
    // Asks for a language pair and loads it; false when nothing was loaded.
    bool SelectLanguages();

    // The select-cell step for a new grid row, run before the row changes.
    void WideGridEditorSelectCell(int row);
    // The key-release handler; returns true when the key was consumed.
    bool FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    // Notes whether Ctrl was held when Home or End went down, for its release.
    void NoteKeyDown(const QKeyEvent *key);
    void FormResize();
    void Panel3Resize(int panelWidth);

    // Menu commands.
    void SelectLanguage1Click();
    void OpenFolderClick();
    void FillRecentFolders();
    void SaveTargetLanguage1Click();
    void SaveTargetLanguageas1Click();
    void Properties1Click();
    void Quit1Click();
    void SearchClick();
    void SearchNextClick();
    void ReplaceClick();
    void NextEmpty1Click();
    void SearchPreviousClick();
    void PreviousEmptyClick();
    void GermanEnglish1Click();
    void GermanFrench1Click();
    void UpdateallLNGfile1Click();
    void HelpClick();
    void About1Click();

    void FormShow();
    void StartFormShow();
    bool FormCloseQuery();
    void FormClose();

    EditorSession m_state;
    EditorEvents m_events;
    QString m_settingsFile;
    QString m_helpFile;
    bool m_formShowStarted = false;
    bool m_formShowQueued = false;
    bool m_formShowDone = false;
    QString m_saveNote; // the save's note while no edit came after it
    bool m_endedAtStartup = false;

    // The program's other windows, created once at start (see CreateApplicationWindows).
    TInfoForm *InfoForm = nullptr;
    TFindForm *FindForm = nullptr;
    TReplaceForm *ReplaceForm = nullptr;
    TSelectLangForm *SelectLangForm = nullptr;
    TPropertiesForm *PropertiesForm = nullptr;
    TDoneForm *DoneForm = nullptr;

    // Controls, named as in the window's layout; each has its name as its object name.
    QSplitter *MainSplitter = nullptr; // its handle is Splitter1
    QWidget *MainPanel = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QWidget *Panel3 = nullptr;
    QTableView *WideGridEditor = nullptr;
    QSplitter *LangPanel = nullptr; // its handle is Splitter2
    QWidget *Lang1Panel = nullptr;
    QGroupBox *Lang1GroupBox = nullptr;
    QWidget *Panel6 = nullptr;
    QPlainTextEdit *WideMemoLang1 = nullptr;
    QWidget *Lang2Panel = nullptr;
    QGroupBox *Lang2GroupBox = nullptr;
    QWidget *Panel7 = nullptr;
    QPlainTextEdit *WideMemoLang2 = nullptr;
    std::array<QLabel *, 3> StatusPanels{}; // StatusPanel0..2
    QLabel *StatusNote = nullptr;           // showStatus()
    LoadProgress *LoadIndicator = nullptr;  // a long load's progress, beside the panels
    QFileDialog *SaveDialog = nullptr;

    QMenu *File1 = nullptr;
    EditMenu *Edit = nullptr; // the Edit menu and its commands
    QMenu *Search1 = nullptr;
    QMenu *Translate1 = nullptr;
    QMenu *N1 = nullptr;
    QAction *SelectLanguage1 = nullptr;
    QAction *OpenFolder = nullptr;
    QMenu *RecentFolders1 = nullptr;
    QAction *SaveTargetLanguage1 = nullptr;
    QAction *SaveTargetLanguageas1 = nullptr;
    QAction *Properties1 = nullptr;
    QAction *Quit1 = nullptr;
    QAction *Search = nullptr;
    QAction *SearchNext = nullptr;
    QAction *Replace = nullptr;
    QAction *NextEmpty1 = nullptr;
    QAction *GermanEnglish1 = nullptr;
    QAction *GermanFrench1 = nullptr;
    QAction *UpdateallLNGfile1 = nullptr;
    QAction *Help = nullptr;
    QAction *About1 = nullptr;

    // The features, each a child of the window under its object name.
    ProblemsPanel *Problems = nullptr;    // "ProblemsPanel": Problems dock, Find Next Problem
    MemoryPanel *m_memoryPanel = nullptr; // "MemoryPanel": the memory and its Suggestions
    SafetyKeeper *m_safety = nullptr;     // "SafetyKeeper": lock, journal, changes on disk
    NavigationController *m_navigation = nullptr; // "Navigation"

    PhraseGridModel *m_gridModel = nullptr;
    FilterProxyModel *m_gridView = nullptr; // what the grid shows of m_gridModel
    GridSelectionModel *m_gridSelection = nullptr;
    THelpWindow *m_helpWindow = nullptr;
    std::unique_ptr<WidgetToolkit> m_toolkit;
    std::unique_ptr<TWebData> m_webData; // the page fetcher of machine translation runs
    bool m_closeAfterRun = false;        // the user chose to close during a translation run
    bool m_settingsBesideProgram = true;
    QString m_programFolder; // the executable's; the state's folder follows the pair
    // Ctrl was held when Home or End went down: their release counts as Ctrl+Home/End,
    // whichever key is released first.
    bool m_ctrlAtHomeDown = false;
    bool m_ctrlAtEndDown = false;
};
