/*
 * Shows a label and a meter in the status bar while a load keeps the event loop busy. started()
 * arms it, progress() is called repeatedly from the load and decides whether a repaint is due, and
 * ended() hides it again. Because no events are processed meanwhile, layout and painting are
 * forced here.
 */
#include "loadprogress.h"

#include "core/editor/loadlanguagefiles.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>

namespace {
// Often enough to look alive, rarely enough to cost nothing beside the load.
constexpr int RepaintEveryMs = 40;
} // namespace

LoadProgress::LoadProgress(QStatusBar *bar)
    : QWidget(bar), m_bar(bar), m_text(new QLabel(this)), m_meter(new QProgressBar(this))
{
    setObjectName(QStringLiteral("LoadProgress"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_meter->setTextVisible(false);
    m_meter->setRange(0, 1000); // per mille of the stage
    m_meter->setMaximumWidth(120);
    layout->addWidget(m_text);
    layout->addWidget(m_meter);
    bar->addPermanentWidget(this);
    hide();
}

QString LoadProgress::stageText(LoadStage stage) const
{
    switch (stage) {
    case LoadStage::Reading:
        return m_targetFile.isEmpty()
                   ? QStringLiteral("Reading %1").arg(FileNamePart(m_sourceFile))
                   : QStringLiteral("Reading %1 and %2")
                         .arg(FileNamePart(m_sourceFile), FileNamePart(m_targetFile));
    case LoadStage::Merging:
        return QStringLiteral("Merging phrases");
    case LoadStage::Showing:
        return QStringLiteral("Showing phrases");
    }
    return {};
}

void LoadProgress::started(const QString &sourceFile, const QString &targetFile)
{
    m_sourceFile = sourceFile;
    m_targetFile = targetFile;
    m_running = true;
    // -1 matches no stage, so the first report that gets through sets the text and starts the
    // paint clock before that clock is read.
    m_lastStage = -1;
    m_lastPermille = -1;
    m_clock.start();
}

void LoadProgress::progress(LoadStage stage, qint64 done, qint64 total)
{
    // A load that ends before the delay is over never shows the meter.
    if (!m_running || m_clock.elapsed() < m_showAfterMs)
        return;
    // 250 of 2000 gives 125; an unknown total of 0 gives 0, which also avoids a division by zero.
    const int permille = total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0;
    const bool newStage = int(stage) != m_lastStage;
    // A new stage is painted at once; within a stage the value must have changed and 40 ms must
    // have passed.
    if (!newStage && (permille == m_lastPermille || m_sincePaint.elapsed() < RepaintEveryMs))
        return;
    if (newStage) {
        m_text->setText(stageText(stage));
        m_lastStage = int(stage);
    }
    m_meter->setValue(permille);
    m_lastPermille = permille;
    if (isHidden()) {
        show();
        // Lay the status bar out now: the event loop, which would, is busy with the load.
        QCoreApplication::sendPostedEvents(m_bar, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    }
    repaintNow();
}

void LoadProgress::showWork(const QString &text)
{
    m_text->setText(text);
    // A range of 0 to 0 turns a QProgressBar into a busy indicator; ended() restores the per mille
    // range.
    m_meter->setRange(0, 0);
    show();
}

void LoadProgress::ended()
{
    m_running = false;
    m_meter->setRange(0, 1000);
    if (!isHidden())
        hide();
}

void LoadProgress::repaintNow()
{
    m_sincePaint.start();
    // repaint() paints at once, where update() would wait for the event loop.
    if (isVisible())
        repaint();
}
