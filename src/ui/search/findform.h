#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Find dialog. Created once and kept, so its find text and Match case setting stay from
// one use to the next. Find Next closes it as accepted, Cancel (or Esc) as rejected.
class TFindForm : public QDialog
{
    Q_OBJECT

public:
    explicit TFindForm(QWidget *parent = nullptr);

    QString findText() const;
    bool matchCase() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MyEditChange();

    QLabel *Label1;
    QLineEdit *MyEdit;
    QPushButton *FindNext;
    QPushButton *Cancel;
    QCheckBox *MatchCase;
};
