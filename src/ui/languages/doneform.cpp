/*
 * Builds a small fixed-size message box from a picture, a large caption and an OK button, and lets
 * it end in one way only for the user: accepted.
 */
#include "doneform.h"

#include "donepicture.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

TDoneForm::TDoneForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DoneForm"));
    setWindowTitle(QStringLiteral("DONE!"));
    // CustomizeWindowHint drops the default window decorations, so the title bar and close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(383, 184);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 145, 121);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image1->setPixmap(DonePicture());

    Label1 = new QLabel(QStringLiteral("DONE!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(168, 32, 206, 75);
    QFont font(QStringLiteral("Arial"));
    // A size in pixels keeps the caption within its 75 pixel high label whatever the screen's
    // resolution.
    font.setPixelSize(64);
    font.setBold(true);
    Label1->setFont(font);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(160, 152, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// QDialog sends both Esc and the close box here, so callers see Accepted for these as well.
void TDoneForm::reject()
{
    // Esc is the OK button too.
    accept();
}
