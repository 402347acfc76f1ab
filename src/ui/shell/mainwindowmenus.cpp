// The main menu and the commands that other subsystems provide.
#include "ui/undo/editmenu.h"
#include "mainwindow.h"
#include "ui/editor/widgettoolkit.h"
#include "ui/safety/safetykeeper.h"

#include "core/languages/recentfolders.h"
#include "core/languages/updateall.h"
#include "core/webtranslate/translatecommands.h"
#include "ui/languages/doneform.h"
#include "ui/languages/propertiesform.h"
#include "ui/languages/selectlangform.h"
#include "ui/search/searchmenu.h"
#include "ui/webtranslate/twebdata.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <iterator>

namespace {
// The name goes on both the menu and its menuAction(), since the entry shown in the bar is a
// separate QAction; a lookup by name therefore has to give the type as well.
QMenu *AddMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// addSeparator() returns the line's own QAction, and that is what carries the name.
void AddSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}
} // namespace

// The menu owns the new action, so the returned pointer must not be deleted. An empty `shortcut`
// leaves the command without a key. triggered() also passes a checked flag, which Qt drops because
// `handler` takes no argument.
QAction *TMainForm::AddItem(QMenu *menu, const char *name, const QString &caption,
                            const QKeySequence &shortcut, void (TMainForm::*handler)())
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, handler);
    return item;
}

// The connections made here run only when a command is triggered. The handlers in this file
// dereference m_toolkit, m_webData and the forms, so those must be set before the user can reach
// the menus, but not yet when the menus are built.
void TMainForm::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const QKeySequence none;

    File1 = AddMenu(bar, "File1", QStringLiteral("File"));
    SelectLanguage1 = AddItem(File1, "SelectLanguage1", QStringLiteral("Select Languages"),
                              QKeySequence(Qt::CTRL | Qt::Key_N), &TMainForm::SelectLanguage1Click);
    OpenFolder = AddItem(File1, "OpenFolder", QStringLiteral("Open Folder..."),
                         QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm::OpenFolderClick);
    RecentFolders1 = File1->addMenu(QStringLiteral("Recent Folders"));
    RecentFolders1->setObjectName(QStringLiteral("RecentFolders"));
    // Filled at each opening, so a folder added to the settings file since the last time shows up
    // without anyone refreshing the menu.
    connect(RecentFolders1, &QMenu::aboutToShow, this, &TMainForm::FillRecentFolders);
    SaveTargetLanguage1 =
        AddItem(File1, "SaveTargetLanguage1", QStringLiteral("Save Target Language"),
                QKeySequence(Qt::CTRL | Qt::Key_S), &TMainForm::SaveTargetLanguage1Click);
    SaveTargetLanguageas1 =
        AddItem(File1, "SaveTargetLanguageas1", QStringLiteral("Save Target Language As..."), none,
                &TMainForm::SaveTargetLanguageas1Click);
    AddSeparator(File1, "N2");
    Properties1 = AddItem(File1, "Properties1", QStringLiteral("Properties..."), none,
                          &TMainForm::Properties1Click);
    AddSeparator(File1, "N3");
    Quit1 = AddItem(File1, "Quit1", QStringLiteral("Quit"), none, &TMainForm::Quit1Click);

    Edit = new EditMenu(*this);

    Search1 = AddMenu(bar, "Search1", QStringLiteral("Search"));
    Search = AddItem(Search1, "Search", QStringLiteral("Find..."),
                     QKeySequence(Qt::CTRL | Qt::Key_F), &TMainForm::SearchClick);
    SearchNext = AddItem(Search1, "SearchNext", QStringLiteral("Find Next"),
                         QKeySequence(Qt::Key_F3), &TMainForm::SearchNextClick);
    AddItem(Search1, "SearchPrevious", QStringLiteral("Find Previous"),
            QKeySequence(Qt::SHIFT | Qt::Key_F3), &TMainForm::SearchPreviousClick);
    Replace = AddItem(Search1, "Replace", QStringLiteral("Replace..."),
                      QKeySequence(Qt::CTRL | Qt::Key_H), &TMainForm::ReplaceClick);
    AddSeparator(Search1, "N4");
    NextEmpty1 = AddItem(Search1, "NextEmpty1", QStringLiteral("Find Next Empty"),
                         QKeySequence(Qt::Key_F9), &TMainForm::NextEmpty1Click);
    AddItem(Search1, "PreviousEmpty1", QStringLiteral("Find Previous Empty"),
            QKeySequence(Qt::SHIFT | Qt::Key_F9), &TMainForm::PreviousEmptyClick);

    Translate1 = AddMenu(bar, "Translate1", QStringLiteral("Translate"));
    GermanEnglish1 =
        AddItem(Translate1, "GermanEnglish1", QStringLiteral("German -> English [altavista]"), none,
                &TMainForm::GermanEnglish1Click);
    GermanFrench1 =
        AddItem(Translate1, "GermanFrench1", QStringLiteral("German ->French [altavista]"), none,
                &TMainForm::GermanFrench1Click);
    AddSeparator(Translate1, "N5");
    UpdateallLNGfile1 =
        AddItem(Translate1, "UpdateallLNGfile1", QStringLiteral("Update all LNG file"), none,
                &TMainForm::UpdateallLNGfile1Click);
    // Shown only when the settings file asks for it; each load enables the pair that fits.
    Translate1->menuAction()->setVisible(false);
    // Both start disabled because no pair is loaded yet; RunTranslation() puts back whatever state
    // a later load gave them.
    GermanEnglish1->setEnabled(false);
    GermanFrench1->setEnabled(false);

    N1 = AddMenu(bar, "N1", QStringLiteral("?"));
    Help = AddItem(N1, "Help", QStringLiteral("Help"), QKeySequence(Qt::Key_F1),
                   &TMainForm::HelpClick);
    About1 = AddItem(N1, "About1", QStringLiteral("About..."), none, &TMainForm::About1Click);
}

// Commands whose windows and logic live in the other subsystems.

void TMainForm::SelectLanguage1Click()
{
    // The leading :: is needed: inside the class the bare name finds this member, which takes no
    // arguments. pairLoaded is emitted only on true, so a cancelled choice leaves the listeners
    // alone.
    if (::SelectLanguage1Click(m_state, *m_toolkit, *SelectLangForm))
        emit m_events.pairLoaded();
}

// Without a folder argument here; the Recent Folders entries call the same function with the
// folder as its fourth argument.
void TMainForm::OpenFolderClick()
{
    if (::OpenFolderClick(m_state, *m_toolkit, *SelectLangForm))
        emit m_events.pairLoaded();
}

// Rebuilds the submenu from the settings file. clear() deletes the entries of the last opening, as
// the menu owns them, and their connections go with them.
void TMainForm::FillRecentFolders()
{
    RecentFolders1->clear();
    const QStringList folders = RecentFolders::read(m_settingsFile);
    for (qsizetype i = 0; i < folders.size(); ++i) {
        // A copy for the lambda below, which runs after `folders` is gone. In the caption the path
        // is filled in last, so a "%1" inside a folder name is not taken for a placeholder. The
        // first folder, i = 0, is shown as "1" with that digit as its mnemonic.
        const QString folder = folders[i];
        // Numbered, as recent lists are, so no letter of the path becomes the mnemonic.
        QAction *item = RecentFolders1->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(folder)));
        // Follows Open Folder, so the entries are greyed as well while RunTranslation() holds that
        // command off.
        item->setEnabled(OpenFolder->isEnabled());
        connect(item, &QAction::triggered, this, [this, folder] {
            if (::OpenFolderClick(m_state, *m_toolkit, *SelectLangForm, folder))
                emit m_events.pairLoaded();
        });
    }
    // The disabled line tells the user that the list is empty; it has no handler.
    if (folders.isEmpty())
        RecentFolders1->addAction(QStringLiteral("No Recent Folders"))->setEnabled(false);
}

// Same step as the menu command, but the result goes back to the caller. The signal is emitted
// before the return, so directly connected listeners have already handled the new pair when the
// caller sees true.
bool TMainForm::SelectLanguages()
{
    if (!::SelectLanguages(m_state, *m_toolkit, *SelectLangForm))
        return false;
    emit m_events.pairLoaded();
    return true;
}

void TMainForm::Properties1Click()
{
    ::Properties1Click(*PropertiesForm);
}

void TMainForm::SearchClick()
{
    ::SearchClick(m_state, *m_toolkit, *FindForm);
}

void TMainForm::SearchNextClick()
{
    ::SearchNextClick(m_state, *m_toolkit, *FindForm);
}

void TMainForm::SearchPreviousClick()
{
    ::SearchPreviousClick(m_state, *m_toolkit, *FindForm);
}

void TMainForm::PreviousEmptyClick()
{
    ::PreviousEmptyClick(m_state, *m_toolkit);
}

void TMainForm::ReplaceClick()
{
    ::ReplaceClick(m_state, *m_toolkit, *ReplaceForm);
}

void TMainForm::NextEmpty1Click()
{
    ::NextEmpty1Click(m_state, *m_toolkit);
}

// Hands over the address of the free function; RunTranslation() calls it between locking and
// unlocking the table.
void TMainForm::GermanEnglish1Click()
{
    RunTranslation(&::GermanEnglish1Click);
}

void TMainForm::GermanFrench1Click()
{
    RunTranslation(&::GermanFrench1Click);
}

// Runs `command` with the table locked and then restores the commands as they were. The window
// keeps handling events during the call, so a second start can arrive here; Collecting() turns it
// away, as its end would announce the table unlocked while the first run still fills it.
void TMainForm::RunTranslation(void (*command)(EditorSession &, Toolkit &, WebFetcher &,
                                               const QString &))
{
    if (m_webData->Collecting())
        return;
    // While pages arrive the window handles input; nothing may change the table's shape.
    QAction *const heldOff[] = {SelectLanguage1, OpenFolder,    Properties1,      Replace,
                                GermanEnglish1,  GermanFrench1, UpdateallLNGfile1};
    // The earlier states are kept because some commands may be off already. With German to English
    // loaded, GermanEnglish1 is true and GermanFrench1 false; switching everything on afterwards
    // would offer a translation that does not fit the pair.
    bool wasEnabled[std::size(heldOff)];
    for (size_t i = 0; i < std::size(heldOff); ++i) {
        wasEnabled[i] = heldOff[i]->isEnabled();
        heldOff[i]->setEnabled(false);
    }
    // The actions above cover only the window's own commands; this signal tells the listeners of
    // m_events to hold still until the matching false.
    emit m_events.tableLocked(true);
    command(m_state, *m_toolkit, *m_webData, m_settingsFile);
    emit m_events.tableLocked(false);
    for (size_t i = 0; i < std::size(heldOff); ++i)
        heldOff[i]->setEnabled(wasEnabled[i]);
    // A close requested during the run was only noted, since the command was still on the stack.
    // The flag is cleared first so that it cannot close the window after a later run, and the zero
    // timer lets this function return to the event loop before close() runs.
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// The callback shows DoneForm modally: exec() returns only once the user has closed it, and
// UpdateAllLanguageFiles() goes on from there.
void TMainForm::UpdateallLNGfile1Click()
{
    if (UpdateAllLanguageFiles(m_state, *m_toolkit, [this] { DoneForm->exec(); }))
        emit m_events.pairLoaded();
}
