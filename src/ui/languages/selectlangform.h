#pragma once

#include "core/languages/languagecatalogue.h"
#include "core/languages/selectlanguagesflow.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTabWidget;
struct EditingState;
class LocaleProvider;
class Toolkit;

// The Select Languages dialog: a source file and either an existing target file or a new
// target language from the catalogue. Created once; keeps its active tab and its catalogue
// selection between showings and lists the folder's files afresh at each one.
// exec() returns 1 for OK and 2 for Cancel, Esc or the close box.
class TSelectLangForm : public QDialog
{
    Q_OBJECT

public:
    TSelectLangForm(const EditingState &state, const LocaleProvider &locale,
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

    // Full paths of the listed files; entry i belongs to item i of both file lists.
    QStringList LanguageFiles;

    void FormCreate();
    void FormShow();

    // What the controls hold now.
    LanguageChoice choice() const;
    const LocaleProvider &locale() const { return m_locale; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const EditingState &m_state;
    const LocaleProvider &m_locale;
    LanguageCatalogue m_catalogue;
};

// Shows the dialog and loads the chosen pair. True when a pair was chosen and loaded.
bool SelectLanguages(EditingState &state, Toolkit &toolkit, TSelectLangForm &form);

// File > Select Languages (Ctrl+N): offers to save, chooses and loads, clears status panel 2.
void SelectLanguage1Click(EditingState &state, Toolkit &toolkit, TSelectLangForm &form);
