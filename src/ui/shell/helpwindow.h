#pragma once

#include <QPoint>
#include <QWidget>

class QTextBrowser;

// The help document in a window of its own.
class THelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit THelpWindow(QWidget *owner);

    // Opens the document at its start and brings the window to the front.
    // Shows the help document, centred on `centre` when the window opens.
    void showHelp(const QString &path, const QPoint &centre);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};
