#include "helpwindow.h"
#include "ui/editor/accessiblerole.h"
#include "ui/editor/accessibletext.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Loads the document with the appendix before its end.
class THelpWindow::Browser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;
    std::function<QString()> appendix;
    QUrl document; // the help document; other resources load as they are

    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant loaded = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource || !appendix || name != document)
            return loaded;
        QString html = QString::fromUtf8(loaded.toByteArray());
        const qsizetype end = html.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
        html.insert(end < 0 ? html.size() : end, appendix());
        return html;
    }
};

THelpWindow::THelpWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Glossmith Help"));
    // An open help window must not keep the program running after the main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // A window to a screen reader, not a "filler", holding a document.
    SetAccessibleRole(this, QAccessible::Window);
    m_browser = new Browser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    SetAccessibleText(m_browser, QStringLiteral("Help"), QStringLiteral("The help document"));
    ReadAsPlainText(m_browser, QAccessible::Document);
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 560);
}

void THelpWindow::showHelp(const QString &path, const QPoint &centre)
{
    const QUrl url = QUrl::fromLocalFile(path);
    m_browser->document = url;
    if (m_browser->source() == url)
        m_browser->reload(); // the shortcuts may have changed since
    else
        m_browser->setSource(url);
    m_browser->home();
    // Opened over the main window, not at the screen's corner; an open one stays where it is.
    if (!isVisible())
        move(centre - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void THelpWindow::keyPressEvent(QKeyEvent *event)
{
    // Closes like a dialog, from the keyboard; the browser leaves Esc to its window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void THelpWindow::setAppendix(std::function<QString()> appendix)
{
    m_browser->appendix = std::move(appendix);
}

QTextBrowser *THelpWindow::browser() const
{
    return m_browser;
}
