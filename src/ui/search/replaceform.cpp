/*
 * Builds the modal Replace dialog and does its work from its own button clicks, while exec() is
 * still running. showModalFor lends the dialog a state and a toolkit for one showing; the three
 * action handlers pass them on, with the texts and Match case as they stand at the click, to the
 * functions of searchrows.h. The find text enables or disables the three action buttons together.
 */
#include "replaceform.h"

#include "core/search/searchrows.h"
#include "findtextedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TReplaceForm::TReplaceForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceForm"));
    setWindowTitle(QStringLiteral("Replace"));

    Label1 = new QLabel(QStringLiteral("Fi&nd what:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    MyEdit = new FindTextEdit(this);
    MyEdit->setObjectName(QStringLiteral("MyEdit"));
    MyEdit->setMinimumWidth(220);
    Label1->setBuddy(MyEdit);
    Label2 = new QLabel(QStringLiteral("Re&place with:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    MyNewText = new FindTextEdit(this);
    MyNewText->setObjectName(QStringLiteral("MyNewText"));
    Label2->setBuddy(MyNewText);
    MatchCase = new QCheckBox(QStringLiteral("&Match case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));

    FindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    FindNext->setObjectName(QStringLiteral("FindNext"));
    FindNext->setDefault(true);
    Repl = new QPushButton(QStringLiteral("&Replace"), this);
    Repl->setObjectName(QStringLiteral("Repl"));
    ReplAll = new QPushButton(QStringLiteral("Replace &All"), this);
    ReplAll->setObjectName(QStringLiteral("ReplAll"));
    // MyEditChange runs only when the text changes, so the state that fits the empty edit is set
    // here.
    for (QPushButton *button : {FindNext, Repl, ReplAll})
        button->setEnabled(false);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    // Find Next stays the one default button, so Enter in either edit searches and does not
    // replace anything, even after Replace or Replace All had the focus.
    for (QPushButton *button : {Repl, ReplAll, Cancel})
        button->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(MyEdit, 0, 1);
    layout->addWidget(FindNext, 0, 2);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(MyNewText, 1, 1);
    layout->addWidget(Repl, 1, 2);
    layout->addWidget(ReplAll, 2, 2);
    layout->addWidget(MatchCase, 3, 0, 1, 2);
    layout->addWidget(Cancel, 3, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(MyEdit, &QLineEdit::textChanged, this, &TReplaceForm::MyEditChange);
    connect(FindNext, &QPushButton::clicked, this, &TReplaceForm::FindNextClick);
    connect(Repl, &QPushButton::clicked, this, &TReplaceForm::ReplClick);
    connect(ReplAll, &QPushButton::clicked, this, &TReplaceForm::ReplAllClick);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TReplaceForm::showModalFor(EditorSession &state, Toolkit &toolkit)
{
    // The handlers run inside exec(), so the pointers must be set before it. Both objects belong
    // to the caller and have to live until this returns.
    m_state = &state;
    m_toolkit = &toolkit;
    const int result = exec();
    // Cleared so that the kept dialog holds no pointer to a state or toolkit that may be gone
    // before its next showing.
    m_state = nullptr;
    m_toolkit = nullptr;
    return result;
}

QString TReplaceForm::findText() const
{
    return MyEdit->text();
}

QString TReplaceForm::replacementText() const
{
    return MyNewText->text();
}

bool TReplaceForm::matchCase() const
{
    return MatchCase->isChecked();
}

void TReplaceForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing starts in the find text, wherever the focus was when the dialog closed.
    MyEdit->setFocus();
}

void TReplaceForm::MyEditChange()
{
    // Only the find text counts. The replacement may be empty, and is then passed on as an empty
    // string.
    const bool enabled = !MyEdit->text().isEmpty();
    for (QPushButton *button : {FindNext, Repl, ReplAll})
        button->setEnabled(enabled);
}

void TReplaceForm::FindNextClick()
{
    // One test covers both pointers, as showModalFor sets and clears them together; they are null
    // when the dialog is shown in another way, and the click then does nothing. Keep them paired
    // if either is ever set elsewhere.
    if (m_state && !findText().isEmpty())
        FindNextTarget(*m_state, *m_toolkit, findText(), matchCase());
}

void TReplaceForm::ReplClick()
{
    // Both texts are read anew at each click, so edits made between two replacements count at
    // once.
    if (m_state && !findText().isEmpty())
        ReplaceInGridRow(*m_state, *m_toolkit, findText(), replacementText(), matchCase());
}

void TReplaceForm::ReplAllClick()
{
    if (m_state && !findText().isEmpty())
        ReplaceAllTargets(*m_state, *m_toolkit, findText(), replacementText(), matchCase());
}
