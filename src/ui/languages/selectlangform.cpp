#include "selectlangform.h"
#include "ui/editor/accessibletext.h"

#include "core/editor/toolkit.h"
#include "core/languages/defaultlanguage.h"
#include "core/editor/editingstate.h"
#include "languagecombo.h"
#include "core/languages/languagefilelist.h"
#include "core/languages/localeprovider.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

TSelectLangForm::TSelectLangForm(const EditingState &state, const LocaleProvider &locale,
                                 QWidget *parent)
    : QDialog(parent), m_state(state), m_locale(locale)
{
    setObjectName(QStringLiteral("SelectLangForm"));
    setWindowTitle(QStringLiteral("Select Languages"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(329, 193);
    UseDialogFont(*this);

    GroupBox1 = new QGroupBox(QStringLiteral("Source Language"), this);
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
    ExistingTarget = new QWidget;
    ExistingTarget->setObjectName(QStringLiteral("ExistingTarget"));
    TargetVariants->addTab(ExistingTarget, QStringLiteral("Existing Target Language"));
    TargetLanguage = new QComboBox(ExistingTarget);
    TargetLanguage->setObjectName(QStringLiteral("TargetLanguage"));
    TargetLanguage->setGeometry(4, 8, 300, 21);
    SetAccessibleText(TargetLanguage, QStringLiteral("Target language file"),
                      QStringLiteral("The language file translated into"));
    NewTarget = new QWidget;
    NewTarget->setObjectName(QStringLiteral("NewTarget"));
    TargetVariants->addTab(NewTarget, QStringLiteral("New Target Language"));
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
    connect(OK, &QPushButton::clicked, this, [this] { done(1); });
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(248, 160, 75, 25);
    connect(Cancel, &QPushButton::clicked, this, [this] { done(2); });

    setTabOrder(SourceLanguage, TargetVariants);
    setTabOrder(TargetVariants, TargetLanguage);
    setTabOrder(TargetLanguage, AllLanguages);
    setTabOrder(AllLanguages, Cancel);
    setTabOrder(Cancel, OK);

    FormCreate();
}

void TSelectLangForm::FormCreate()
{
    LanguageFiles.clear();
    FillLanguageCatalogue(m_locale, m_catalogue);
    AddCatalogueItems(*AllLanguages, m_catalogue);
    AllLanguages->setCurrentIndex(-1);
    TargetVariants->setCurrentWidget(ExistingTarget);
}

void TSelectLangForm::FormShow()
{
    SourceLanguage->clear();
    TargetLanguage->clear();
    LanguageFiles.clear();

    const std::vector<LanguageFileItem> files = ReadLanguageFileList(m_state.ProgramFolder);
    for (const LanguageFileItem &file : files) {
        LanguageFiles << file.path;
        SourceLanguage->addItem(file.text, file.langId);
        TargetLanguage->addItem(file.text, file.langId);
    }

    const int preferred =
        PreferredTargetLangID(m_locale.userDefaultLangID(), m_locale.systemDefaultLangID());
    const LanguagePreselection preselection =
        PreselectLanguages(files, m_catalogue, AllLanguages->currentIndex(), preferred);
    SourceLanguage->setCurrentIndex(preselection.source);
    TargetLanguage->setCurrentIndex(preselection.target);
    AllLanguages->setCurrentIndex(preselection.allLanguages);
}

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
    return result;
}

void TSelectLangForm::reject()
{
    done(2);
}

void TSelectLangForm::showEvent(QShowEvent *event)
{
    FormShow();
    // Centred on the desktop, not on the main window.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

bool SelectLanguages(EditingState &state, Toolkit &toolkit, TSelectLangForm &form)
{
    if (form.exec() != 1)
        return false;
    return ApplyLanguageChoice(state, toolkit, form.locale(), form.choice());
}

void SelectLanguage1Click(EditingState &state, Toolkit &toolkit, TSelectLangForm &form)
{
    if (!SaveBeforeSelectingLanguages(state, toolkit))
        return;
    SelectLanguages(state, toolkit, form);
    toolkit.setStatusText(2, QString());
}
