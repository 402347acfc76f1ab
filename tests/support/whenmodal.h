#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window as soon as it is shown: arm it before the call that opens
// the window. `seen` tells whether one was shown at all; the polling ends with the object.
class WhenModal
{
public:
    explicit WhenModal(std::function<void(QWidget *)> action) : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                m_timer.stop();
                seen = true;
                m_action(modal);
            }
        });
        m_timer.start(10);
    }

    bool seen = false;

private:
    std::function<void(QWidget *)> m_action;
    QTimer m_timer;
};
