#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Toolkit;
class EditorSession;

// The Replace dialog. Created once and kept, so its texts and Match case setting stay from one
// use to the next. It is modal, and its Find Next, Replace and Replace All act on the editing
// state and grid it is shown for; only Cancel (or Esc) closes it.
class TReplaceForm : public QDialog
{
    Q_OBJECT

public:
    explicit TReplaceForm(QWidget *parent = nullptr);

    // Shows the dialog modally over the given state and grid; returns when it is closed.
    int showModalFor(EditorSession &state, Toolkit &toolkit);

    QString findText() const;
    QString replacementText() const;
    bool matchCase() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MyEditChange();
    void FindNextClick();
    void ReplClick();
    void ReplAllClick();

    QLabel *Label1;
    QLineEdit *MyEdit;
    QLabel *Label2;
    QLineEdit *MyNewText;
    QCheckBox *MatchCase;
    QPushButton *FindNext;
    QPushButton *Repl;
    QPushButton *ReplAll;
    QPushButton *Cancel;

    EditorSession *m_state = nullptr;
    Toolkit *m_toolkit = nullptr;
};
