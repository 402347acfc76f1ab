#pragma once

#include "core/safety/recoveryjournal.h"
#include "core/safety/targetlock.h"

#include <QObject>
#include <QString>

#include <functional>

class EditorShell;
class QAction;
class QMainWindow;
class QTimer;
class EditorSession;
class Toolkit;

// Keeps the loaded target safe from the outside world for the main window: its lock, its
// recovery journal (synced every second), and the check for changes on disk when the window
// regains focus. The four hooks below follow the editor's events; everything else runs here.
class SafetyKeeper : public QObject
{
    Q_OBJECT

public:
    // `save` is the command that a read-only target disables. No question interrupts a
    // translation run.
    SafetyKeeper(EditorShell &shell, QAction *save);
    ~SafetyKeeper() override;

    // A pair was loaded: lock the target, offer a journal left by a crash, start journaling.
    void pairLoaded();
    // The target was saved (maybe under a new name).
    void saved();
    // The user closes and discards the unsaved changes.
    void discarded();
    // The window closes: a journal without unsaved changes behind it goes, the lock is freed.
    void closed();

    // Writes what the journal lacks now (the timer does this every second).
    void syncJournal();
    RecoveryJournal &journal() { return m_journal; }
    TargetLock &lock() { return m_lock; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showReadOnly();
    void checkOnFocus();

    QMainWindow &m_window;
    EditorSession &m_state;
    Toolkit &m_toolkit;
    QAction *m_save;
    std::function<bool()> m_mayAsk;
    RecoveryJournal m_journal;
    TargetLock m_lock;
    QTimer *m_timer = nullptr;
    QString m_lockedTarget;
    bool m_checking = false;
    bool m_journalErrorShown = false;
};
