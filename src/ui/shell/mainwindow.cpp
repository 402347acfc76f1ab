#include "mainwindow.h"

#include "commandshelp.h"
#include "helpwindow.h"
#include "hinttime.h"
#include "infoform.h"
#include "ui/editor/messagebox.h"
#include "core/editor/selectcell.h"
#include "core/editor/settings.h"
#include "ui/editor/widgettoolkit.h"
#include "ui/checks/problemlistmodel.h"
#include "ui/checks/problemspanel.h"
#include "core/langfiles/fileerror.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/languages/iculocaleprovider.h"
#include "core/languages/languagecatalogue.h"
#include "ui/glossary/glossarycontroller.h"
#include "ui/memory/memorypanel.h"
#include "ui/navigation/navigationcontroller.h"
#include "ui/review/reviewcontroller.h"
#include "ui/safety/safetykeeper.h"
#include "core/editor/settingslocation.h"
#include "ui/spelling/spellingwindow.h"
#include "core/webtranslate/translaterun.h"
#include "ui/webtranslate/twebdata.h"
#include "ui/editor/menumnemonics.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

namespace {
const QString HelpFileName = QStringLiteral("Glossmith.html");
constexpr int HintHidePause = 8000; // ms
constexpr int FrameWaitMs = 500;    // longest wait for the window's first paint
} // namespace

TMainForm::TMainForm(const QString &programFile, QWidget *parent) : EditorWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    m_state.ProgramFolder = m_programFolder = FolderPart(programFile);
    const SettingsLocation settingsLocation = ChooseSettingsLocation(programFile);
    m_settingsFile = settingsLocation.file;
    m_settingsBesideProgram = settingsLocation.besideProgram;

    CreateControls();
    CreateMenus();

    WidgetToolkit::Widgets widgets;
    widgets.mainWindow = this;
    widgets.grid = WideGridEditor;
    widgets.model = m_gridModel;
    widgets.view = m_gridView;
    widgets.selection = m_gridSelection;
    widgets.sourceFrame = Lang1GroupBox;
    widgets.targetFrame = Lang2GroupBox;
    widgets.sourcePane = WideMemoLang1;
    widgets.targetPane = WideMemoLang2;
    widgets.statusPanels = StatusPanels;
    widgets.loadProgress = LoadIndicator;
    widgets.germanEnglish = GermanEnglish1;
    widgets.germanFrench = GermanFrench1;
    widgets.saveDialog = SaveDialog;
    m_toolkit = std::make_unique<WidgetToolkit>(widgets);
    m_toolkit->setEnglishNameProvider(
        [](int langId) { return EnglishLanguageName(SystemLocaleProvider(), langId); });
    m_webData = std::make_unique<TWebData>();
    Problems = new ProblemsPanel(*this);
    m_memoryPanel = new MemoryPanel(*this);
    m_memoryPanel->setObjectName(QStringLiteral("MemoryPanel"));
    m_safety = new SafetyKeeper(*this, SaveTargetLanguage1);
    m_safety->setObjectName(QStringLiteral("SafetyKeeper"));

    resize(629, 480);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_navigation = new NavigationController(*this, this);
    m_navigation->setObjectName(QStringLiteral("Navigation"));
    m_navigation->setStatePredicate(PhraseState::WithProblems, [this](int row) {
        return Problems->model()->findingsOf(row) != nullptr;
    });
    m_navigation->setStatePredicate(PhraseState::WithOwnTranslation, [this](int row) {
        return m_state.doc().OwnTargetValues().rowHasOwnValues(row);
    });
    m_navigation->setMemoryFillPredicate(
        [this](int row) { return m_memoryPanel->filledFromMemory(row); });
    m_toolkit->setRevealedHandler([this](int row) { m_navigation->rowRevealed(row); });
    m_navigation->restoreWindow(); // only when the settings file holds a section of ours

    // FormCreate.
    setWindowTitle(QStringLiteral("Glossmith ") +
                   QString::fromLatin1(m_state.doc().EditorVersion()));
    WideMemoLang2->setToolTip(QStringLiteral(
        "confirm text changes with\nPageUp/PageDown key\nor by clicking another text row"));
    new ReviewController(*this);
    // The save's note stays only until the next edit: then it would tell an untruth.
    const auto edited = [this] {
        if (!m_saveNote.isEmpty() && StatusNote->text() == m_saveNote)
            showStatus(QString());
        m_saveNote.clear();
    };
    connect(&m_state.doc(), &PairDocument::rowChanged, this, edited);
    connect(WideMemoLang2->document(), &QTextDocument::modificationChanged, this,
            [edited](bool modified) {
                if (modified)
                    edited();
            });
    InstallSpelling(*this);
    InstallGlossary(*this, *Problems, *m_memoryPanel->dock());
    InstallMnemonics(menuBar());

    // The window sees every key before the focused control.
    qApp->installEventFilter(this);

    m_helpWindow = new THelpWindow(this);
    m_helpWindow->setAppendix([this] { return CommandsHelp(*this); });
    m_helpFile = JoinPath(m_state.ProgramFolder, HelpFileName);
    // Installed where it cannot write: the language files are where the last pair was.
    if (!m_settingsBesideProgram)
        m_state.ProgramFolder = LastPairFolder(m_settingsFile);
    if (!QFileInfo(m_helpFile).isFile()) {
        Help->setEnabled(false);
        RunMessageBox(this, QStringLiteral("Glossmith"),
                      QStringLiteral("Help file not found!\n\n") + m_helpFile,
                      MessageBoxFlags::Information);
    }
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    // Hidden while the editing state still exists: hiding a shown window lays out its views,
    // which ask the grid's model for rows.
    hide();
}

Toolkit &TMainForm::toolkit()
{
    return *m_toolkit;
}

QMenu *TMainForm::menu(const QString &objectName)
{
    return menuBar()->findChild<QMenu *>(objectName, Qt::FindDirectChildrenOnly);
}

QMenu *TMainForm::addMenu(const QString &objectName, const QString &title)
{
    if (QMenu *existing = menu(objectName))
        return existing;
    auto *added = new QMenu(title, menuBar());
    added->setObjectName(objectName);
    added->menuAction()->setObjectName(objectName);
    // Before the Help menu once it exists; the menus of the window itself keep their order.
    if (N1)
        menuBar()->insertMenu(N1->menuAction(), added);
    else
        menuBar()->addMenu(added);
    return added;
}

void TMainForm::addAboveGrid(QWidget *widget)
{
    if (auto *layout = qobject_cast<QBoxLayout *>(Panel3->layout()))
        layout->insertWidget(0, widget);
}

void TMainForm::addBelowTargetPane(QWidget *widget)
{
    Panel7->layout()->addWidget(widget);
}

void TMainForm::addBelowSourcePane(QWidget *widget)
{
    Panel6->layout()->addWidget(widget);
}

void TMainForm::showStatus(const QString &text)
{
    StatusNote->setText(text);
    StatusNote->setToolTip(text);
}

bool TMainForm::tableLocked() const
{
    return m_webData && m_webData->Collecting();
}

void TMainForm::addRowState(PhraseState state, std::function<bool(int row)> predicate)
{
    if (m_navigation)
        m_navigation->setStatePredicate(state, std::move(predicate));
}

std::function<bool(int row)> TMainForm::rowState(PhraseState state)
{
    return m_navigation ? m_navigation->predicateFor(state) : std::function<bool(int)>();
}

bool TMainForm::addCheck(std::unique_ptr<Check> check)
{
    if (!Problems)
        return false;
    Problems->engine().addCheck(std::move(check));
    return true;
}

void TMainForm::checksChanged()
{
    if (Problems)
        Problems->checksChanged();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_formShowStarted)
        return;
    m_formShowStarted = true;
    // Runs once the window is on screen, so the questions of a load stand in front of it, and
    // once its frame is painted, so a long load never leaves a black window. A window that is
    // never exposed (started minimised) loads after a short wait all the same.
    const QWindow *handle = windowHandle();
    if (handle && !handle->isExposed())
        QTimer::singleShot(FrameWaitMs, this, &TMainForm::StartFormShow);
    else
        StartFormShow();
}

void TMainForm::StartFormShow()
{
    if (m_formShowQueued)
        return;
    m_formShowQueued = true;
    QMetaObject::invokeMethod(this, &TMainForm::FormShow, Qt::QueuedConnection);
}

void TMainForm::FormShow()
{
    m_navigation->windowShown();
    Settings settings;
    settings.SourceFileName = settings.TargetFileName = m_state.ProgramFolder;
    try {
        settings = ReadSettings(m_settingsFile, m_state.ProgramFolder);
    } catch (const FileError &error) {
        m_toolkit->showError(error.message());
    }
    m_state.doc().setFileNames(settings.SourceFileName, settings.TargetFileName);
    Translate1->menuAction()->setVisible(settings.Translate);

    bool loaded = false;
    if (!m_state.doc().SourceFileName().isEmpty() && !m_state.doc().TargetFileName().isEmpty() &&
        QFileInfo(m_state.doc().SourceFileName()).isFile() &&
        QFileInfo(m_state.doc().TargetFileName()).isFile())
        loaded = LoadPair(m_state.doc().SourceFileName(), m_state.doc().TargetFileName());
    // A pair remembered from another folder: that folder's files are the ones to list.
    if (loaded && m_settingsBesideProgram)
        m_state.ProgramFolder = FolderPart(m_state.doc().SourceFileName());
    if (!loaded && !SelectLanguages()) {
        // Nothing to edit: end without the closing steps, so the settings stay as they were.
        m_endedAtStartup = true;
        emit startupEnded();
    }
    m_formShowDone = true;
}

bool TMainForm::LoadPair(const QString &sourcePath, const QString &targetPath)
{
    try {
        if (!LoadLanguageFiles(m_state, *m_toolkit, sourcePath, targetPath))
            return false;
    } catch (const FileError &error) {
        m_toolkit->showError(error.message());
        return false;
    }
    emit m_events.pairLoaded();
    return true;
}

bool TMainForm::SaveTarget(bool saveAs)
{
    try {
        if (!SaveTargetLanguage(m_state, *m_toolkit, saveAs))
            return false;
        emit m_events.targetSaved(m_state.doc().TargetFileName());
        m_saveNote = QStringLiteral("Saved %1 (%2 keys)")
                         .arg(QFileInfo(m_state.doc().TargetFileName()).fileName())
                         .arg(m_state.doc().PhraseKeyIndex().size());
        showStatus(m_saveNote);
        return true;
    } catch (const FileError &error) {
        m_toolkit->showError(error.message());
        return false;
    }
}

void TMainForm::SaveTargetLanguage1Click()
{
    SaveTarget(false);
}

void TMainForm::SaveTargetLanguageas1Click()
{
    SaveTarget(true);
}

void TMainForm::Quit1Click()
{
    close();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_webData->Collecting()) {
        // The run's event loop is still on the stack: stop it, and close once it returned.
        m_closeAfterRun = AskStopRunForClose(*m_toolkit, *m_webData);
        event->ignore();
        return;
    }
    if (!m_endedAtStartup && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    if (!m_endedAtStartup)
        FormClose();
    event->accept();
}

bool TMainForm::FormCloseQuery()
{
    if (!m_state.TargetModified && !m_toolkit->targetPaneModified())
        return true;
    switch (m_toolkit->messageBox(QStringLiteral("Save Target Language?"),
                                  MessageBox::YesNoCancelQuestion)) {
    case MessageBox::Yes:
        // A save that did not complete (dialog cancelled, write failed) keeps the window
        // open with the edits in it.
        return SaveTarget(false);
    case MessageBox::No:
        emit m_events.discarded();
        return true;
    default:
        return false;
    }
}

void TMainForm::FormClose()
{
    try {
        WriteSettings(m_settingsFile, m_state.doc().SourceFileName(),
                      m_state.doc().TargetFileName(), m_programFolder);
        if (!m_settingsBesideProgram)
            WritePairPaths(m_settingsFile, m_state.doc().SourceFileName(),
                           m_state.doc().TargetFileName());
        m_navigation->saveWindow();
    } catch (const FileError &error) {
        // The pair is only not remembered; that is no reason to keep the user from quitting.
        m_toolkit->showError(error.message());
    }
    m_helpWindow->close();
    emit m_events.closing();
}

void TMainForm::WideGridEditorSelectCell(int row)
{
    ::WideGridEditorSelectCell(m_state, *m_toolkit, row);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The window paints its frame while it handles this event; the load follows.
    if (event->type() == QEvent::Expose && m_formShowStarted && !m_formShowQueued &&
        watched == windowHandle() && windowHandle()->isExposed())
        StartFormShow();
    if (event->type() == QEvent::ToolTip && ApplyHintTime(watched, event, HintHidePause))
        return true;
    // Esc stops a run only while the main window has the focus; in a dialog or a message box
    // it does what it does there.
    if (event->type() == QEvent::KeyPress && m_webData && m_webData->Collecting() &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        QApplication::activeWindow() == this && !QApplication::activeModalWidget() &&
        watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        m_webData->Stop(); // requests not yet sent are dropped; answers written stay
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        NoteKeyDown(key);
        // Alt+letter belongs to the menu bar: one without a menu of its own types nothing.
        const Qt::KeyboardModifiers held = key->modifiers();
        if (held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier) &&
            !key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        Qt::KeyboardModifiers modifiers = key->modifiers();
        if ((key->key() == Qt::Key_Home && m_ctrlAtHomeDown) ||
            (key->key() == Qt::Key_End && m_ctrlAtEndDown))
            modifiers |= Qt::ControlModifier;
        if (key->key() == Qt::Key_Home)
            m_ctrlAtHomeDown = false;
        else if (key->key() == Qt::Key_End)
            m_ctrlAtEndDown = false;
        // A held PageDown pages on: each repeated release counts.
        if (FormKeyUp(key->key(), modifiers))
            return true;
    }
    if (watched == Panel3 && event->type() == QEvent::Resize) {
        const QMargins border = Panel3->layout()->contentsMargins();
        Panel3Resize(static_cast<QResizeEvent *>(event)->size().width() - border.left() -
                     border.right());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::NoteKeyDown(const QKeyEvent *key)
{
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    if (key->key() == Qt::Key_Home)
        m_ctrlAtHomeDown = ctrl;
    else if (key->key() == Qt::Key_End)
        m_ctrlAtEndDown = ctrl;
}

bool TMainForm::FormKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    const int row = m_toolkit->gridRow();
    const int last = m_toolkit->gridRowCount() - 1;
    // While a filter narrows the grid, paging passes over the rows it hides.
    const auto shown = [this](int from, int step) { return m_toolkit->shownRowFrom(from, step); };
    if (modifiers.testFlag(Qt::ControlModifier)) {
        if (key == Qt::Key_Home) {
            m_toolkit->setGridRow(shown(1, 1));
            return true;
        }
        if (key == Qt::Key_End) {
            m_toolkit->setGridRow(shown(last, -1));
            return true;
        }
    }
    if (key == Qt::Key_PageUp) {
        if (row > 1)
            m_toolkit->setGridRow(shown(row - 1, -1));
        return true;
    }
    if (key == Qt::Key_PageDown) {
        if (row >= 1 && row < last)
            m_toolkit->setGridRow(shown(row + 1, 1));
        return true;
    }
    return false;
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::FormResize()
{
    // The two sides share the width evenly and the panes the height; a dragged splitter
    // position is given up.
    const QList<int> sides = MainSplitter->sizes();
    const int width = sides.value(0) + sides.value(1);
    MainSplitter->setSizes({width / 2, width - width / 2});
    const int height = LangPanel->height();
    LangPanel->setSizes({height / 2, height - LangPanel->handleWidth() - height / 2});
}

void TMainForm::Panel3Resize(int gridWidth)
{
    // Both columns take half the grid's outer width, also one whose border was dragged.
    QHeaderView *columns = WideGridEditor->horizontalHeader();
    const int half = gridWidth / 2;
    columns->setDefaultSectionSize(half);
    columns->resizeSection(0, half);
    columns->resizeSection(1, half);
}

void TMainForm::HelpClick()
{
    if (!QFileInfo(m_helpFile).isFile()) {
        m_toolkit->showError(QStringLiteral("Help file not found!\n\n") + m_helpFile);
        return;
    }
    m_helpWindow->showHelp(m_helpFile, geometry().center());
}

void TMainForm::About1Click()
{
    if (InfoForm)
        InfoForm->exec();
}
