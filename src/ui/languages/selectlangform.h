#pragma once

#include "core/languages/languagecatalogue.h"
#include "core/languages/selectlanguagesflow.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFileDialog;
class QGroupBox;
class QPushButton;
class QTabWidget;
class EditorSession;
class LocaleProvider;
class Toolkit;

// The Select Languages dialog: a source file and either an existing target file or a new
// target language from the catalogue. Created once; keeps its active tab and its catalogue
// selection between showings and lists the folder's files afresh at each one.
// exec() returns 1 for OK and 2 for Cancel, Esc or the close box.
// Beside the specified controls, "Browse…" lists the language files of another folder; a
// showing starts from the folder the state names unless `listFolder` chose one before it.
class TSelectLangForm : public QDialog
{
    Q_OBJECT

public:
    TSelectLangForm(const EditorSession &state, const LocaleProvider &locale,
                    QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QComboBox *SourceLanguage;
    QTabWidget *TargetVariants;
    QWidget *ExistingTarget;
    QComboBox *TargetLanguage;
    QWidget *NewTarget;
    QComboBox *AllLanguages;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Browse;
    QFileDialog *FolderDialog;

    // Full paths of the listed files; entry i belongs to item i of both file lists.
    QStringList LanguageFiles;

    void FormCreate();
    void FormShow();

    // What the controls hold now.
    LanguageChoice choice() const;
    // Lists the language files of `folder` (now, and at the next showing).
    void listFolder(const QString &folder);
    QString listedFolder() const { return m_folder; }
    // The settings file whose recent folders the folder dialog offers; none: no offer.
    void setSettingsFile(const QString &settingsFile) { m_settingsFile = settingsFile; }
    const QString &settingsFile() const { return m_settingsFile; }
    // Whether the last showing listed a folder chosen by Browse or listFolder.
    bool choseFolder() const { return m_choseFolder; }
    // Runs the folder dialog from `start`; the chosen folder, or an empty text.
    QString chooseFolder(const QString &start);
    const LocaleProvider &locale() const { return m_locale; }

    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillLists();
    void okClicked();

    const EditorSession &m_state;
    QString m_folder;
    bool m_folderChosen = false; // by listFolder, since the last showing ended
    bool m_choseFolder = false;  // m_folderChosen as the last showing ended
    QString m_settingsFile;
    const LocaleProvider &m_locale;
    LanguageCatalogue m_catalogue;
};

// Shows the dialog and loads the chosen pair. True when a pair was chosen and loaded.
bool SelectLanguages(EditorSession &state, Toolkit &toolkit, TSelectLangForm &form);

// File > Select Languages (Ctrl+N): offers to save, chooses and loads, clears status panel 2.
// True when a pair was loaded.
bool SelectLanguage1Click(EditorSession &state, Toolkit &toolkit, TSelectLangForm &form);

// File > Open Folder… and File > Recent Folders: as Select Languages, on the language files of
// `folder`, or of a folder the user picks first when it is empty.
bool OpenFolderClick(EditorSession &state, Toolkit &toolkit, TSelectLangForm &form,
                     const QString &folder = QString());
