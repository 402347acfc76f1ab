#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// Answers modal dialogs as they open, in the order they were scripted. A modal that nobody
// scripted is recorded and closed, so a test fails instead of hanging.
class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget *modal)>;

    ModalDriver();

    // Scripts the next modal: a message box answered with `button`.
    void answer(QMessageBox::StandardButton button);
    // Scripts the next modal: any dialog, handled by `action`.
    void then(Action action);

    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };
    std::vector<Seen> seen;
    QStringList unexpected;
    bool done() const { return m_actions.empty(); }

private:
    void poll();
    std::deque<Action> m_actions;
    QTimer m_timer;
};

// Processes events until `condition` holds or `ms` passed; returns the condition.
bool WaitUntil(const std::function<bool()> &condition, int ms = 5000);
