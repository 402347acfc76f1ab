#pragma once

#include <QWidget>

class QTextBrowser;

// The help document in a window of its own.
class THelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit THelpWindow(QWidget *owner);

    // Opens the document at its start and brings the window to the front.
    void showHelp(const QString &path);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};
