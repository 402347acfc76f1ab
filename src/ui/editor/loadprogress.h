#pragma once

#include "core/editor/toolkit.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QStatusBar;

// The progress of a long load, in the status bar: a stage text and a bar (also the work a
// save runs aside). It stays out of
// sight for loads that end within ShowAfterMs, so a quick load looks as it always did. The
// load runs on the window thread, so the indicator paints itself at once on each change
// instead of waiting for the event loop, and lets no other event run in between.
class LoadProgress : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ShowAfterMs = 300;

    explicit LoadProgress(QStatusBar *bar);

    void started(const QString &sourceFile, const QString &targetFile);
    void progress(LoadStage stage, qint64 done, qint64 total);
    void ended();
    // Work that runs aside and cannot say how far it is: `text` and a moving bar, at once.
    void showWork(const QString &text);

    // The stage text shown for `stage`, for the files given to started().
    QString stageText(LoadStage stage) const;
    // Tests show the indicator from the first report: they cannot rely on time.
    void setShowAfterMs(int ms) { m_showAfterMs = ms; }
    int showAfterMs() const { return m_showAfterMs; }

private:
    void repaintNow();

    QStatusBar *m_bar;
    QLabel *m_text;
    QProgressBar *m_meter;
    QElapsedTimer m_clock;
    QElapsedTimer m_sincePaint;
    QString m_sourceFile;
    QString m_targetFile;
    int m_showAfterMs = ShowAfterMs;
    bool m_running = false;
    int m_lastStage = -1;
    int m_lastPermille = -1;
};
