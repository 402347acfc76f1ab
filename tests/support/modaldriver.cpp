/*
 * Polls for an active modal window every 10 ms and hands it to the next scripted action. The timer
 * also fires inside a dialog's own event loop, which is what lets a test answer a dialog while the
 * call that opened it is still blocked.
 */
#include "modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <QTest>

ModalDriver::ModalDriver()
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

void ModalDriver::answer(QMessageBox::StandardButton button)
{
    then([button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // A box lacking that button is rejected like any other dialog.
        if (box && box->button(button))
            box->button(button)->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
}

void ModalDriver::then(Action action)
{
    m_actions.push_back(std::move(action));
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    Seen record;
    record.title = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        record.text = box->text();
        record.defaultButton = box->standardButton(box->defaultButton());
        record.icon = box->icon();
        record.buttons = box->standardButtons();
    }
    // Recorded before it is handled, so unscripted modals appear here too.
    seen.push_back(record);
    if (m_actions.empty()) {
        unexpected << record.title + QStringLiteral(": ") + record.text;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        return;
    }
    Action action = std::move(m_actions.front());
    // Removed before it runs, so a modal opened by the action meets the next entry.
    m_actions.pop_front();
    action(modal);
}

bool WaitUntil(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    // Tested before the deadline, so a condition that already holds succeeds even with ms at 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}
