/*
 * Lets the user pick a source language file and a target, either an existing file or a new
 * language, and opens the pair. Each showing goes through FormShow() to fillLists(), which reads
 * the folder in m_folder and preselects entries; choice() then turns the controls into a
 * LanguageChoice. SelectLanguages() runs the form, applies the choice and records the folder, and
 * the two click functions wrap it with saving the open work first. m_folderChosen decides whether
 * a showing keeps the folder picked by the user or starts from the session's program folder.
 */
#include "selectlangform.h"
#include "ui/editor/accessibletext.h"
#include "ui/editor/messagebox.h"

#include "core/editor/editorsession.h"
#include "core/editor/settings.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/fileerror.h"
#include "core/languages/defaultlanguage.h"
#include "core/languages/languagefilelist.h"
#include "core/languages/localeprovider.h"
#include "core/languages/recentfolders.h"
#include "languagecombo.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>

TSelectLangForm::TSelectLangForm(const EditorSession &state, const LocaleProvider &locale,
                                 QWidget *parent)
    : QDialog(parent), m_state(state), m_locale(locale)
{
    setObjectName(QStringLiteral("SelectLangForm"));
    setWindowTitle(QStringLiteral("Select Languages"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(329, 193);
    UseDialogFont(*this);

    GroupBox1 = new QGroupBox(QStringLiteral("&Source Language"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 315, 62);
    SourceLanguage = new QComboBox(GroupBox1);
    SourceLanguage->setObjectName(QStringLiteral("SourceLanguage"));
    SourceLanguage->setGeometry(8, 24, 300, 21);
    SetAccessibleText(SourceLanguage, QStringLiteral("Source language file"),
                      QStringLiteral("The language file translated from"));

    TargetVariants = new QTabWidget(this);
    TargetVariants->setObjectName(QStringLiteral("TargetVariants"));
    TargetVariants->setGeometry(8, 80, 313, 65);
    SetAccessibleText(TargetVariants, QStringLiteral("Target language"),
                      QStringLiteral("An existing language file or a new language"));
    // Created without a parent because addTab() hands the page to the tab widget, which deletes
    // it. The same holds for NewTarget.
    ExistingTarget = new QWidget;
    ExistingTarget->setObjectName(QStringLiteral("ExistingTarget"));
    TargetVariants->addTab(ExistingTarget, QStringLiteral("&Existing Target Language"));
    TargetLanguage = new QComboBox(ExistingTarget);
    TargetLanguage->setObjectName(QStringLiteral("TargetLanguage"));
    TargetLanguage->setGeometry(4, 8, 300, 21);
    SetAccessibleText(TargetLanguage, QStringLiteral("Target language file"),
                      QStringLiteral("The language file translated into"));
    NewTarget = new QWidget;
    NewTarget->setObjectName(QStringLiteral("NewTarget"));
    TargetVariants->addTab(NewTarget, QStringLiteral("&New Target Language"));
    AllLanguages = new QComboBox(NewTarget);
    AllLanguages->setObjectName(QStringLiteral("AllLanguages"));
    AllLanguages->setGeometry(4, 8, 300, 22);
    SetAccessibleText(AllLanguages, QStringLiteral("New target language"),
                      QStringLiteral("A language that has no file yet"));
    StyleLanguageList(*AllLanguages);

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(168, 160, 75, 25);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &TSelectLangForm::okClicked);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(248, 160, 75, 25);
    connect(Cancel, &QPushButton::clicked, this, [this] { done(2); });
    Browse = new QPushButton(QStringLiteral("&Browse..."), this);
    Browse->setObjectName(QStringLiteral("Browse"));
    Browse->setGeometry(8, 160, 75, 25);
    // In a dialog a focused button otherwise becomes the default one, and Enter would then open
    // the folder dialog instead of confirming with OK.
    Browse->setAutoDefault(false);
    SetAccessibleText(Browse, QStringLiteral("Browse"),
                      QStringLiteral("List the language files of another folder"));
    // An empty result means the folder dialog was cancelled; the lists then stay as they are.
    connect(Browse, &QPushButton::clicked, this, [this] {
        const QString folder = chooseFolder(m_folder);
        if (!folder.isEmpty())
            listFolder(folder);
    });

    FolderDialog = new QFileDialog(this, QStringLiteral("Folder of the Language Files"));
    FolderDialog->setObjectName(QStringLiteral("FolderDialog"));
    FolderDialog->setFileMode(QFileDialog::Directory);
    // The sidebar and history that chooseFolder() sets belong to Qt's own dialog, so the native
    // one is turned off.
    FolderDialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    NameFileDialogControls(*FolderDialog);

    setTabOrder(SourceLanguage, TargetVariants);
    setTabOrder(TargetVariants, TargetLanguage);
    setTabOrder(TargetLanguage, AllLanguages);
    setTabOrder(AllLanguages, Cancel);
    setTabOrder(Cancel, OK);
    setTabOrder(OK, Browse);

    FormCreate();
}

void TSelectLangForm::FormCreate()
{
    LanguageFiles.clear();
    FillLanguageCatalogue(m_locale, m_catalogue);
    AddCatalogueItems(*AllLanguages, m_catalogue);
    // Adding items to an empty combo box selects the first one. Clearing that here lets
    // fillLists() pass on "nothing selected yet" at the first showing.
    AllLanguages->setCurrentIndex(-1);
    TargetVariants->setCurrentWidget(ExistingTarget);
}

// A folder given to listFolder() before the showing is kept; without one, the folder of an earlier
// showing is replaced by the session's.
void TSelectLangForm::FormShow()
{
    if (!m_folderChosen)
        m_folder = m_state.ProgramFolder;
    fillLists();
}

// Stores the folder in one form, cleaned and ending in a single slash: "/data/x/../lang" becomes
// "/data/lang/", and the root "/" stays "/". While the form is hidden the folder is just
// remembered, since FormShow() will fill the lists; while it is visible they are filled at once.
void TSelectLangForm::listFolder(const QString &folder)
{
    m_folder = QDir::cleanPath(folder);
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    m_folderChosen = true;
    if (isVisible())
        fillLists();
}

// Rebuilds both file lists from m_folder. LanguageFiles, SourceLanguage and TargetLanguage get
// their entries in the same loop, so one index means the same file in all three; choice() relies
// on this, and sorting or filtering one of them alone would return wrong paths.
void TSelectLangForm::fillLists()
{
    SourceLanguage->clear();
    TargetLanguage->clear();
    LanguageFiles.clear();

    const std::vector<LanguageFileItem> files = ReadLanguageFileList(m_folder);
    for (const LanguageFileItem &file : files) {
        LanguageFiles << file.path;
        SourceLanguage->addItem(file.text, file.langId);
        TargetLanguage->addItem(file.text, file.langId);
    }

    const int preferred =
        PreferredTargetLangID(m_locale.userDefaultLangID(), m_locale.systemDefaultLangID());
    // The current index of AllLanguages goes in as well, so the preselection can take account of a
    // new language picked before the folder changed.
    const LanguagePreselection preselection =
        PreselectLanguages(files, m_catalogue, AllLanguages->currentIndex(), preferred);
    SourceLanguage->setCurrentIndex(preselection.source);
    TargetLanguage->setCurrentIndex(preselection.target);
    AllLanguages->setCurrentIndex(preselection.allLanguages);

    // A combo box shows its placeholder while nothing is selected, which is the case when it has
    // no items. With files present the text is emptied again, so a message from an earlier folder
    // does not remain.
    const QString none =
        files.empty() ? QStringLiteral("No language files in this folder") : QString();
    SourceLanguage->setPlaceholderText(none);
    TargetLanguage->setPlaceholderText(none);
    Browse->setToolTip(QDir::toNativeSeparators(m_folder));
}

// Returns the picked folder, or an empty string when the user cancels. It changes neither m_folder
// nor the lists; the caller passes the result to listFolder(). Without a settings file there are
// no recent folders, and the sidebar offers just the home folder.
QString TSelectLangForm::chooseFolder(const QString &start)
{
    const QStringList recent =
        m_settingsFile.isEmpty() ? QStringList() : RecentFolders::read(m_settingsFile);
    QList<QUrl> places{QUrl::fromLocalFile(QDir::homePath())};
    for (const QString &folder : recent)
        places << QUrl::fromLocalFile(folder);
    FolderDialog->setSidebarUrls(places);
    FolderDialog->setHistory(recent);
    // The dialog object is used again for each choice, so its start folder has to be set every
    // time.
    FolderDialog->setDirectory(start.isEmpty() ? QDir::homePath() : start);
    if (FolderDialog->exec() != QDialog::Accepted || FolderDialog->selectedFiles().isEmpty())
        return QString();
    return FolderDialog->selectedFiles().constFirst();
}

void TSelectLangForm::okClicked()
{
    // With nothing to choose, OK would end the choice with no word; say where to look.
    if (LanguageFiles.isEmpty()) {
        RunMessageBox(this, QStringLiteral("Select Languages"),
                      QStringLiteral("There are no language files (*.lng) in\n%1\n\n"
                                     "Choose the folder that holds them with Browse, or Cancel.")
                          .arg(QDir::toNativeSeparators(m_folder)),
                      MessageBoxFlags::Information);
        // Returns without done(), so the dialog stays open and Browse can be used.
        return;
    }
    done(1);
}

// Reads the controls as they stand. A list without a selection has index -1 and leaves its path
// unset. The existing target and the new language are both filled in whichever tab is open, so the
// receiver must look at newTarget to know which of them counts.
LanguageChoice TSelectLangForm::choice() const
{
    LanguageChoice result;
    const int source = SourceLanguage->currentIndex();
    if (source >= 0 && source < LanguageFiles.size())
        result.sourcePath = LanguageFiles.at(source);
    result.newTarget = TargetVariants->currentWidget() == NewTarget;
    const int target = TargetLanguage->currentIndex();
    if (target >= 0 && target < LanguageFiles.size())
        result.targetPath = LanguageFiles.at(target);
    result.newTargetLangID = SelectedLangID(*AllLanguages);
    result.folder = m_folder;
    return result;
}

void TSelectLangForm::reject()
{
    // Esc and the close box thus give the same result as Cancel.
    done(2);
}

// OK, Cancel and reject() all end here, which makes it the one place to reset the folder state.
void TSelectLangForm::done(int result)
{
    QDialog::done(result);
    // choice() still reads the folder after the dialog closed; the next showing starts from
    // the state's folder again.
    m_choseFolder = m_folderChosen;
    // m_choseFolder was copied first because SelectLanguages() asks for it after exec() has
    // returned, when this flag is already cleared.
    m_folderChosen = false;
}

// The lists are filled before the dialog appears. It is centred by moving its corner: on a free
// area of 1920 by 1040 at the origin the centre is (959, 519), the dialog's own centre is (164,
// 96), and so it goes to (795, 423).
void TSelectLangForm::showEvent(QShowEvent *event)
{
    FormShow();
    // Centred on the desktop, not on the main window.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

// True means that the pair was opened. Cancelling and a choice that could not be applied both give
// false, and in neither case is a recent folder recorded.
bool SelectLanguages(EditorSession &state, Toolkit &toolkit, TSelectLangForm &form)
{
    if (form.exec() != 1)
        return false;
    const LanguageChoice choice = form.choice();
    if (!ApplyLanguageChoice(state, toolkit, form.locale(), choice))
        return false;
    // The settings file gains the list only once a folder was chosen here: a pair picked
    // from the usual folder alone leaves the file as it always was.
    if (!form.settingsFile().isEmpty() &&
        (form.choseFolder() || !RecentFolders::read(form.settingsFile()).isEmpty())) {
        try {
            // sourcePath is read without a test, which relies on ApplyLanguageChoice() having
            // refused a choice that has no source. The folder recorded is that of the source file.
            RecentFolders::remember(form.settingsFile(), FolderPart(*choice.sourcePath));
        } catch (const FileError &error) {
            // The pair is open; only the list of recent folders misses it.
            toolkit.showError(error.message());
        }
    }
    // Reached after a failed write of the recent folders too, because that does not undo the
    // opening of the pair.
    return true;
}

// Unsaved work is dealt with before the form appears; if that step returns false, nothing is shown
// and the open pair stays.
bool SelectLanguage1Click(EditorSession &state, Toolkit &toolkit, TSelectLangForm &form)
{
    if (!SaveBeforeSelectingLanguages(state, toolkit))
        return false;
    const bool loaded = SelectLanguages(state, toolkit, form);
    // Cleared after a cancelled or failed selection as well as after a successful one.
    toolkit.setStatusText(2, QString());
    return loaded;
}

// Like SelectLanguage1Click(), but starts in a given folder, or asks for one when the argument is
// empty. Saving comes first, so the folder dialog does not appear if that step ends the command.
bool OpenFolderClick(EditorSession &state, Toolkit &toolkit, TSelectLangForm &form,
                     const QString &folder)
{
    if (!SaveBeforeSelectingLanguages(state, toolkit))
        return false;
    const QString chosen = folder.isEmpty() ? form.chooseFolder(state.ProgramFolder) : folder;
    if (chosen.isEmpty())
        return false;
    // Must come before SelectLanguages(): it marks the folder as chosen, and without that mark
    // FormShow() would go back to the program folder. It also makes the folder count for the list
    // of recent ones.
    form.listFolder(chosen);
    const bool loaded = SelectLanguages(state, toolkit, form);
    toolkit.setStatusText(2, QString());
    return loaded;
}
