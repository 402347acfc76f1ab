#pragma once

#include "core/languages/languagecatalogue.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class EditorSession;
class LocaleProvider;

// The Properties dialog: the target language's identifier and the name the host application
// shows for it. Each showing starts from the editing state; only OK changes it.
// exec() returns 1 for OK and 2 for Cancel, Esc or the close box.
class TPropertiesForm : public QDialog
{
    Q_OBJECT

public:
    // Give the main window as parent: the dialog opens centred on it.
    TPropertiesForm(EditorSession &state, const LocaleProvider &locale, QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QComboBox *AllLanguages;
    QGroupBox *GroupBox2;
    QLineEdit *LangNameText;
    QPushButton *TntButton1;
    QPushButton *OK;
    QPushButton *Cancel;

    void FormCreate();
    void FormShow();
    void TntButton1Click();
    void OKClick();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    EditorSession &m_state;
    const LocaleProvider &m_locale;
};

// File > Properties...
void Properties1Click(TPropertiesForm &form);
