/*
 * Keeps the target file's lock, the journal of unsaved changes and the read-only mark in step with
 * the editor. Editor events drive the lock and end the journal, a repeating timer brings the
 * journal up to date, and activating the window triggers a look at the file on disk. These paths
 * share the editor state and the journal; m_lockedTarget remembers which name the lock was last
 * asked for.
 */
#include "safetykeeper.h"

#include "core/editor/diskguard.h"
#include "core/editor/editorevents.h"
#include "core/editor/editorsession.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/fileerror.h"
#include "core/safety/recoveryoffer.h"
#include "ui/editor/editorshell.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {
const QString ReadOnlyMark = QStringLiteral(" (read-only)");
constexpr int JournalPause = 1000; // ms; changes reach the disk within two seconds
} // namespace

// The keeper is a child of the main window and holds references into the shell, which must
// therefore outlive it.
SafetyKeeper::SafetyKeeper(EditorShell &shell, QAction *save)
    : QObject(shell.mainWindow()), m_window(*shell.mainWindow()), m_state(shell.state()),
      m_toolkit(shell.toolkit()), m_save(save), m_mayAsk([&shell] { return !shell.tableLocked(); })
{
    m_window.installEventFilter(this);
    const EditorEvents &events = shell.events();
    connect(&events, &EditorEvents::pairLoaded, this, &SafetyKeeper::pairLoaded);
    connect(&events, &EditorEvents::targetSaved, this, &SafetyKeeper::saved);
    connect(&events, &EditorEvents::discarded, this, &SafetyKeeper::discarded);
    connect(&events, &EditorEvents::closing, this, &SafetyKeeper::closed);
    m_timer = new QTimer(this);
    m_timer->setInterval(JournalPause);
    connect(m_timer, &QTimer::timeout, this, &SafetyKeeper::syncJournal);
    m_timer->start();
}

SafetyKeeper::~SafetyKeeper() = default;

void SafetyKeeper::pairLoaded()
{
    // Loading the same target again while its lock is held keeps that lock; a new name, an empty
    // name or a lock not held asks again.
    if (m_lockedTarget != m_state.doc().TargetFileName() ||
        m_state.doc().TargetFileName().isEmpty() || !m_lock.held()) {
        LockTarget(m_state, m_toolkit, m_lock);
        m_lockedTarget = m_state.doc().TargetFileName();
    }
    showReadOnly();
    OfferRecovery(m_state, m_toolkit, m_journal);
}

void SafetyKeeper::saved()
{
    if (m_lockedTarget != m_state.doc().TargetFileName()) {
        // Saved under a new name: that file is ours now, the old one is free.
        LockTarget(m_state, m_toolkit, m_lock);
        m_lockedTarget = m_state.doc().TargetFileName();
        showReadOnly();
    }
    m_journal.discard(m_state);
}

void SafetyKeeper::discarded()
{
    m_journal.discard(m_state);
}

void SafetyKeeper::closed()
{
    // Stopped first: a later tick could begin a new journal for the unmodified target after the
    // discard below. With unsaved changes the journal is not discarded here.
    m_timer->stop();
    if (!m_state.TargetModified && m_journal.follows(m_state))
        m_journal.discard(m_state);
    m_lock.release();
}

void SafetyKeeper::syncJournal()
{
    try {
        // A journal is begun only while the state matches the file on disk: same path, a name, and
        // nothing modified yet.
        if (!m_journal.follows(m_state) &&
            m_state.TargetOnDisk.path == m_state.doc().TargetFileName() &&
            !m_state.doc().TargetFileName().isEmpty() && !m_state.TargetModified)
            m_journal.begin(m_state); // loaded by a command that did not say so
        m_journal.sync(m_state, m_toolkit);
        m_journalErrorShown = false; // a disk that fills again is told again
    } catch (const FileError &error) {
        if (!m_journalErrorShown) { // once: a full disk would otherwise ask every second
            // Set before the message, so a tick that arrives while it is open stays silent. If
            // ticks 1 to 5 fail, only the first is shown; a success at tick 6 clears the flag, and
            // a failure at 7 is shown again.
            m_journalErrorShown = true;
            m_toolkit.showError(error.message());
        }
    }
}

void SafetyKeeper::showReadOnly()
{
    // Without the test for empty, no read-only target and no loaded target would compare equal and
    // disable Save.
    const bool readOnly = !m_state.ReadOnlyTarget.isEmpty() &&
                          m_state.ReadOnlyTarget == m_state.doc().TargetFileName();
    QString title = m_window.windowTitle();
    // The old mark is removed before one is added, so repeated calls do not pile up marks.
    if (title.endsWith(ReadOnlyMark))
        title.chop(ReadOnlyMark.size());
    m_window.setWindowTitle(readOnly ? title + ReadOnlyMark : title);
    if (m_save)
        m_save->setEnabled(!readOnly);
}

bool SafetyKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // Queued, so that a question opens only after the activation event has been handled. The event
    // itself is passed on, not consumed.
    if (watched == &m_window && event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &SafetyKeeper::checkOnFocus, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void SafetyKeeper::checkOnFocus()
{
    // Asked once: the window regains focus when the question closes.
    if (m_checking || QApplication::activeModalWidget() || (m_mayAsk && !m_mayAsk()))
        return;
    m_checking = true;
    try {
        CheckTargetOnFocus(m_state, m_toolkit);
        // Merged or overwritten: the journal now stands on the file as it is on disk.
        if (m_journal.follows(m_state) && m_state.TargetOnDisk.exists &&
            m_state.TargetOnDisk.hash != m_journal.base().targetHash)
            m_journal.rebase(m_state);
    } catch (const FileError &error) {
        m_toolkit.showError(error.message());
    }
    // Reached after a FileError too, since the catch ends it; left set, the flag would block every
    // later check.
    m_checking = false;
}
