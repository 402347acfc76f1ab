/*
 * Builds the Find dialog's controls and lets the find text decide whether Find Next can be used:
 * each textChanged runs MyEditChange. The dialog does no searching itself; the caller runs it,
 * looks at the result code and then reads findText() and matchCase().
 */
#include "findform.h"

#include "findtextedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFindForm::TFindForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindForm"));
    setWindowTitle(QStringLiteral("Find"));

    Label1 = new QLabel(QStringLiteral("Fi&nd what:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    MyEdit = new FindTextEdit(this);
    MyEdit->setObjectName(QStringLiteral("MyEdit"));
    MyEdit->setMinimumWidth(220);
    Label1->setBuddy(MyEdit);
    MatchCase = new QCheckBox(QStringLiteral("&Match case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    FindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    FindNext->setObjectName(QStringLiteral("FindNext"));
    FindNext->setDefault(true);
    // The edit starts empty and textChanged fires only on a change, so the matching state has to
    // be set by hand here.
    FindNext->setEnabled(false);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    // A dialog's push buttons are auto-default, so a focused Cancel would otherwise take Enter
    // away from Find Next.
    Cancel->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(MyEdit, 0, 1);
    layout->addWidget(FindNext, 0, 2);
    layout->addWidget(MatchCase, 1, 0, 1, 2);
    layout->addWidget(Cancel, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(MyEdit, &QLineEdit::textChanged, this, &TFindForm::MyEditChange);
    connect(FindNext, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFindForm::findText() const
{
    return MyEdit->text();
}

bool TFindForm::matchCase() const
{
    return MatchCase->isChecked();
}

void TFindForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Needed at every showing, as the kept dialog would otherwise reopen with the focus on the
    // control used last.
    MyEdit->setFocus();
}

void TFindForm::MyEditChange()
{
    // The text is not trimmed: a single space counts as a find text.
    FindNext->setEnabled(!MyEdit->text().isEmpty());
}
