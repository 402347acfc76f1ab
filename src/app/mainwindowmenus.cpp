// The main menu and the commands that other subsystems provide.
#include "app/mainwindow.h"
#include "app/widgettoolkit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
// The same object name goes on the menu and on its title action, so a lookup by name finds it both
// as a QMenu and as a QAction.
QMenu *AddMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// A separator is an action too; with a name of its own it can be looked up like the items around
// it.
void AddSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}
} // namespace

// Appends one item at the end of the menu, so the order of the calls is the order on screen. The
// handler is a pointer to a member function, which lets the compiler reject a handler that does
// not exist or takes arguments.
QAction *TMainForm::AddItem(QMenu *menu, const char *name, const QString &caption,
                            const QKeySequence &shortcut, void (TMainForm::*handler)())
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    // Both a click and the shortcut arrive through triggered. The signal carries a checked flag,
    // which Qt drops because the handler takes no argument.
    connect(item, &QAction::triggered, this, handler);
    return item;
}

// Builds the whole menu bar and sets the form's menu and action pointers, so code that enables,
// hides or looks up an item has to run after it.
void TMainForm::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // An empty key sequence: items given this one are reached through the menu only.
    const QKeySequence none;

    // The object names repeat the names of the members and are independent of the captions, so a
    // caption can change without breaking a lookup by name.
    File1 = AddMenu(bar, "File1", QStringLiteral("File"));
    SelectLanguage1 = AddItem(File1, "SelectLanguage1", QStringLiteral("Select Languages"),
                              QKeySequence(Qt::CTRL | Qt::Key_N), &TMainForm::SelectLanguage1Click);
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

    Search1 = AddMenu(bar, "Search1", QStringLiteral("Search"));
    // The item is named "Search" and its menu "Search1". The two differ only in the digit, so a
    // lookup must use the full name.
    Search = AddItem(Search1, "Search", QStringLiteral("Find..."),
                     QKeySequence(Qt::CTRL | Qt::Key_F), &TMainForm::SearchClick);
    SearchNext = AddItem(Search1, "SearchNext", QStringLiteral("Find Next"),
                         QKeySequence(Qt::Key_F3), &TMainForm::SearchNextClick);
    Replace = AddItem(Search1, "Replace", QStringLiteral("Replace..."),
                      QKeySequence(Qt::CTRL | Qt::Key_H), &TMainForm::ReplaceClick);
    AddSeparator(Search1, "N4");
    NextEmpty1 = AddItem(Search1, "NextEmpty1", QStringLiteral("Find Next Empty"),
                         QKeySequence(Qt::Key_F9), &TMainForm::NextEmpty1Click);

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
    // Disabled apart from the hidden title, so that showing the menu does not by itself offer a
    // language pair. UpdateallLNGfile1 keeps the enabled state of a new action.
    GermanEnglish1->setEnabled(false);
    GermanFrench1->setEnabled(false);

    // This menu shares its series of names with the separators, which are N2 to N5; a further
    // separator needs a number not yet taken.
    N1 = AddMenu(bar, "N1", QStringLiteral("?"));
    Help = AddItem(N1, "Help", QStringLiteral("Help"), QKeySequence(Qt::Key_F1),
                   &TMainForm::HelpClick);
    About1 = AddItem(N1, "About1", QStringLiteral("About..."), none, &TMainForm::About1Click);
}

// Commands whose windows come from other subsystems. Each is wired to its subsystem's entry
// point here.

void TMainForm::NotAvailableYet(const QString &command)
{
    // The command name opens the sentence, so "Find" gives "Find is not available yet."
    m_toolkit->showMessage(command + QStringLiteral(" is not available yet."));
}

void TMainForm::SelectLanguage1Click()
{
    NotAvailableYet(QStringLiteral("Select Languages"));
}

void TMainForm::Properties1Click()
{
    NotAvailableYet(QStringLiteral("Properties"));
}

void TMainForm::SearchClick()
{
    NotAvailableYet(QStringLiteral("Find"));
}

void TMainForm::SearchNextClick()
{
    NotAvailableYet(QStringLiteral("Find Next"));
}

void TMainForm::ReplaceClick()
{
    NotAvailableYet(QStringLiteral("Replace"));
}

void TMainForm::NextEmpty1Click()
{
    NotAvailableYet(QStringLiteral("Find Next Empty"));
}

void TMainForm::GermanEnglish1Click()
{
    NotAvailableYet(QStringLiteral("Translation German -> English"));
}

void TMainForm::GermanFrench1Click()
{
    NotAvailableYet(QStringLiteral("Translation German -> French"));
}

void TMainForm::UpdateallLNGfile1Click()
{
    NotAvailableYet(QStringLiteral("Update all LNG file"));
}

bool TMainForm::SelectLanguages()
{
    m_toolkit->showMessage(
        QStringLiteral("No language files could be loaded, and Select Languages is not "
                       "available yet.\n\nName a source and a target language file as "
                       "SourceFile and TargetFile in section [General] of\n") +
        m_settingsFile);
    return false;
}
