/*
 * Lets the user edit the target language's number and menu name, and writes them to the editing
 * session on OK. The catalogue is loaded once, when the form is built, while the two fields are
 * filled from the session at each showing, so one form object can be shown again and again. Until
 * OKClick() runs, edits live in the controls alone.
 */
#include "propertiesform.h"
#include "ui/editor/accessibletext.h"

#include "core/editor/editorsession.h"
#include "core/languages/properties.h"
#include "languagecombo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TPropertiesForm::TPropertiesForm(EditorSession &state, const LocaleProvider &locale,
                                 QWidget *parent)
    : QDialog(parent), m_state(state), m_locale(locale)
{
    setObjectName(QStringLiteral("PropertiesForm"));
    setWindowTitle(QStringLiteral("Properties"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(338, 210);
    UseDialogFont(*this);

    GroupBox1 = new QGroupBox(QStringLiteral("&Target Language"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 323, 57);
    AllLanguages = new QComboBox(GroupBox1);
    AllLanguages->setObjectName(QStringLiteral("AllLanguages"));
    AllLanguages->setGeometry(12, 21, 300, 22);
    SetAccessibleText(AllLanguages, QStringLiteral("Target language"),
                      QStringLiteral("The language the target file is written in"));
    StyleLanguageList(*AllLanguages);

    GroupBox2 = new QGroupBox(QStringLiteral("&Name showed in menu"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 72, 323, 89);
    LangNameText = new QLineEdit(GroupBox2);
    LangNameText->setObjectName(QStringLiteral("LangNameText"));
    LangNameText->setGeometry(12, 21, 300, 21);
    SetAccessibleText(LangNameText, QStringLiteral("Name in menu"),
                      QStringLiteral("The name the host program shows for this language"));
    TntButton1 = new QPushButton(QStringLiteral("&Generate from Target Language"), GroupBox2);
    TntButton1->setObjectName(QStringLiteral("TntButton1"));
    TntButton1->setGeometry(12, 52, 300, 22);
    connect(TntButton1, &QPushButton::clicked, this, &TPropertiesForm::TntButton1Click);

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(176, 176, 75, 25);
    OK->setDefault(true);
    // The values are applied before the dialog closes, so the session is already up to date when
    // exec() returns 1.
    connect(OK, &QPushButton::clicked, this, [this] {
        OKClick();
        done(1);
    });
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(256, 176, 75, 25);
    // Cancel ends with 2, which is neither QDialog::Accepted (1) nor QDialog::Rejected (0);
    // callers must compare with the numbers used here.
    connect(Cancel, &QPushButton::clicked, this, [this] { done(2); });

    setTabOrder(AllLanguages, LangNameText);
    setTabOrder(LangNameText, TntButton1);
    setTabOrder(TntButton1, OK);
    setTabOrder(OK, Cancel);

    // Comes last because it fills AllLanguages, which has to exist by then.
    FormCreate();
}

void TPropertiesForm::FormCreate()
{
    LanguageCatalogue catalogue;
    FillLanguageCatalogue(m_locale, catalogue);
    AddCatalogueItems(*AllLanguages, catalogue);
}

// Overwrites both fields, so what was typed before an earlier Cancel does not come back.
void TPropertiesForm::FormShow()
{
    // findData() gives -1 for a number that is not in the catalogue. The list then shows no
    // selection, and SelectedLangID() reports nothing unless the user picks a language. Where two
    // entries share the number, the first one is selected.
    AllLanguages->setCurrentIndex(AllLanguages->findData(m_state.doc().TargetLangID()));
    LangNameText->setText(m_state.doc().TargetLangName());
}

// Works from the language selected in the list, which need not be the session's yet. When no name
// can be generated, the text already in the field stays.
void TPropertiesForm::TntButton1Click()
{
    if (const auto name = GenerateLanguageName(m_locale, SelectedLangID(*AllLanguages)))
        LangNameText->setText(*name);
}

// Passes an empty optional when no language is selected, so ApplyProperties() can tell that from a
// chosen number.
void TPropertiesForm::OKClick()
{
    ApplyProperties(m_state, SelectedLangID(*AllLanguages), LangNameText->text());
}

// Esc and the close box arrive here; QDialog's own version would end with 0 instead of the 2 that
// Cancel gives.
void TPropertiesForm::reject()
{
    done(2);
}

void TPropertiesForm::showEvent(QShowEvent *event)
{
    // Filled before the base class handles the event, so the dialog does not appear with old
    // values.
    FormShow();
    QDialog::showEvent(event);
}

void Properties1Click(TPropertiesForm &form)
{
    // The result is not needed, as OK has already changed the session through OKClick().
    form.exec();
}
