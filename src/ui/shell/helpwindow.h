#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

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
    QTextBrowser *browser() const;
    // Sections added at the end of the document each time it is shown (the window's own
    // menus and panels, with their shortcuts as they are then).
    void setAppendix(std::function<QString()> appendix);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Browser;
    Browser *m_browser;
};
