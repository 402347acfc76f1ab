/*
 * Builds the About box at fixed pixel positions, without a layout, and the link labels in it. A
 * label hands its link to the desktop on a left click; the OK button ends the dialog through
 * accept().
 */
#include "infoform.h"

#include "appicon.h"
#include "projectlinks.h"

#include <QDesktopServices>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>

TWebLabel::TWebLabel(const QString &caption, const QUrl &link, QWidget *parent)
    : QLabel(caption, parent), m_link(link)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
    setCursor(Qt::PointingHandCursor);
    setToolTip(link.toString());
}

void TWebLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the label that was pressed even when the mouse has left it, so
    // dragging off before letting go opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        QDesktopServices::openUrl(m_link);
    QLabel::mouseReleaseEvent(event);
}

TInfoForm::TInfoForm(const QByteArray &editorVersion, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("About"));
    // The child positions below are worked out for this size; change them together.
    setFixedSize(274, 209);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(GlossmithPixmap(32));
    Image1->setGeometry(16, 16, 32, 32);

    Label1 = new QLabel(QStringLiteral("Glossmith"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(64, 14, 194, 18);

    // FormCreate: the design caption followed by the version.
    VersionsText = new QLabel(QStringLiteral("Version"), this);
    VersionsText->setObjectName(QStringLiteral("VersionsText"));
    // The bytes are read as Latin-1: "1.2" would give "Version 1.2".
    VersionsText->setText(VersionsText->text() + QLatin1Char(' ') +
                          QString::fromLatin1(editorVersion));
    VersionsText->setGeometry(64, 34, 194, 18);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 64, 258, 4);

    // The caption is the host alone; the click and the tool tip use the whole link.
    WebLabel1 =
        new TWebLabel(QUrl(ProjectLinks::WebPage).host(), QUrl(ProjectLinks::WebPage), this);
    WebLabel1->setObjectName(QStringLiteral("WebLabel1"));
    WebLabel1->setGeometry(16, 84, 242, 18);
    // The mailto scheme makes the desktop open a mail program rather than a browser.
    WebLabel2 = new TWebLabel(ProjectLinks::SupportAddress,
                              QUrl(QStringLiteral("mailto:") + ProjectLinks::SupportAddress), this);
    WebLabel2->setObjectName(QStringLiteral("WebLabel2"));
    WebLabel2->setGeometry(16, 110, 242, 18);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    // Keeps 16 pixels free at the right and bottom: x is 274 - 16 - 75 = 183, y is 209 - 16 - 25 =
    // 168.
    Button1->setGeometry(274 - 16 - 75, 209 - 16 - 25, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}
