#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The "DONE!" box that closes the update of all language files. Enter, Esc and the close box
// all confirm it.
class TDoneForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDoneForm(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Button1 = nullptr;

public slots:
    void reject() override;
};
