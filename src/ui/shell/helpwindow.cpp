#include "helpwindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Glossmith Help"));
    // An open help window must not keep the program running after the main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 560);
}

void THelpWindow::showHelp(const QString &path, const QPoint &centre)
{
    m_browser->setSource(QUrl::fromLocalFile(path));
    m_browser->home();
    // Opened over the main window, not at the screen's corner; an open one stays where it is.
    if (!isVisible())
        move(centre - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}
