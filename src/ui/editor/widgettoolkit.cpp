#include "widgettoolkit.h"

#include "gridselectionmodel.h"
#include "messagebox.h"
#include "phrasegridmodel.h"
#include "ui/editor/filterproxymodel.h"
#include "ui/editor/loadprogress.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

namespace {
const QString Title = QStringLiteral("Glossmith");
// ShownTargetLength lives on the target pane itself, as the pane's tag.
const char *const TagProperty = "Tag";
} // namespace

WidgetToolkit::~WidgetToolkit()
{
    while (m_busyDepth > 0)
        setBusy(false);
}

QWidget *WidgetToolkit::boxParent() const
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal : m_w.mainWindow;
}

namespace {
// A box that asks or tells something during a long task shows the normal pointer.
int RunBoxWithArrow(QWidget *parent, const QString &title, const QString &text, int flags)
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = RunMessageBox(parent, title, text, flags);
    QApplication::restoreOverrideCursor();
    return result;
}
} // namespace

int WidgetToolkit::messageBox(const QString &text, int flags)
{
    return RunBoxWithArrow(boxParent(), Title, text, flags);
}

void WidgetToolkit::showMessage(const QString &text)
{
    RunBoxWithArrow(boxParent(), Title, text, MessageBoxFlags::Ok);
}

void WidgetToolkit::showError(const QString &text)
{
    RunBoxWithArrow(boxParent(), Title, text, MessageBoxFlags::Stop);
}

void WidgetToolkit::setBusy(bool busy)
{
    if (busy) {
        ++m_busyDepth;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0) {
        --m_busyDepth;
        QApplication::restoreOverrideCursor();
    }
}

void WidgetToolkit::processMessages()
{
    QApplication::processEvents();
}

void WidgetToolkit::runAside(const QString &what, const std::function<void()> &work)
{
    QEventLoop loop;
    QThread *worker = QThread::create([&work, gate = m_asideGate] {
        if (gate)
            gate();
        work();
    });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer reveal; // a short work looks as it always did
    reveal.setSingleShot(true);
    QObject::connect(&reveal, &QTimer::timeout, &reveal, [this, &what] {
        if (m_w.loadProgress)
            m_w.loadProgress->showWork(what);
    });
    reveal.start(m_w.loadProgress ? m_w.loadProgress->showAfterMs() : 0);
    worker->start();
    // The user's input stays queued until the work has ended, then runs in order: no edit is
    // lost and none lands in the middle. Paints, timers and posted events go on.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    if (m_w.loadProgress)
        m_w.loadProgress->ended();
}

bool WidgetToolkit::runSaveDialog(const QString &initialDir, QString &fileName)
{
    QFileDialog &dialog = *m_w.saveDialog;
    dialog.setDirectory(initialDir);
    dialog.selectFile(fileName);
    dialog.selectNameFilter(dialog.nameFilters().constFirst());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

QString WidgetToolkit::englishLanguageName(int langId)
{
    return m_englishName ? m_englishName(langId) : QString();
}

bool WidgetToolkit::mainWindowVisible() const
{
    return m_w.mainWindow->isVisible();
}

int WidgetToolkit::gridRowCount() const
{
    return m_w.model->rowCount() + 1;
}

int WidgetToolkit::gridRow() const
{
    const QModelIndex current = m_w.view->mapToSource(m_w.selection->currentIndex());
    return current.isValid() ? PhraseGridModel::tableRow(current.row()) : -1;
}

int WidgetToolkit::shownRowFrom(int row, int step) const
{
    const int modelRow = PhraseGridModel::modelRow(row);
    if (!m_w.view->filtering() || m_w.view->isShown(modelRow))
        return row;
    const int shown = m_w.view->shownNeighbour(modelRow, step);
    return shown < 0 ? -1 : PhraseGridModel::tableRow(shown);
}

void WidgetToolkit::setGridRow(int row)
{
    // Row 0 is the fixed header and never becomes current.
    if (row == gridRow() || row < 1 || row >= gridRowCount())
        return;
    // A move to a row the filter hides shows it, and says so: a move is never lost.
    if (m_w.view->reveal(PhraseGridModel::modelRow(row)) && m_revealed)
        m_revealed(row);
    const QModelIndex current = m_w.selection->currentIndex();
    const QModelIndex target = m_w.view->mapFromSource(
        m_w.model->index(PhraseGridModel::modelRow(row), current.isValid() ? current.column() : 0));
    // Same path as a click: the selection model runs the select-cell step before the move.
    m_w.grid->setCurrentIndex(target);
    m_w.grid->scrollTo(target);
}

void WidgetToolkit::tableReset()
{
    // A reset drops the current index without any notice; make row 1 current again
    // without the select-cell step, which the loader runs itself.
    m_w.selection->setHookBlocked(true);
    m_w.model->reset();
    if (m_w.view->rowCount() > 0) {
        const QModelIndex first = m_w.view->index(0, 0);
        m_w.grid->setCurrentIndex(first);
        m_w.grid->scrollToTop();
    }
    m_w.selection->setHookBlocked(false);
}

void WidgetToolkit::rowChanged(int row)
{
    m_w.model->tableRowChanged(row);
}

namespace {
// A pane is read by the caption a sighted user sees above it: the language's name.
void NamePanes(const WidgetToolkit::Widgets &w, const QString &source, const QString &target)
{
    w.sourcePane->setAccessibleName(source.isEmpty() ? QStringLiteral("Source text") : source);
    w.targetPane->setAccessibleName(target.isEmpty() ? QStringLiteral("Target text") : target);
}
} // namespace

WidgetToolkit::WidgetToolkit(const Widgets &widgets) : m_w(widgets)
{
    NamePanes(m_w, QString(), QString());
}

void WidgetToolkit::setPaneCaptions(const QString &source, const QString &target)
{
    m_w.sourceFrame->setTitle(source);
    m_w.targetFrame->setTitle(target);
    NamePanes(m_w, source, target);
    m_w.model->headerChanged();
}

void WidgetToolkit::setSourcePaneText(const QString &text)
{
    m_w.sourcePane->setPlainText(text);
}

QString WidgetToolkit::targetPaneText() const
{
    return m_targetText.text(m_w.targetPane->document()->toRawText());
}

void WidgetToolkit::setTargetPaneText(const QString &text)
{
    m_w.targetPane->setPlainText(text);
    m_w.targetPane->document()->setModified(false);
    m_targetText.set(text, m_w.targetPane->document()->toRawText());
}

bool WidgetToolkit::targetPaneModified() const
{
    return m_w.targetPane->document()->isModified();
}

void WidgetToolkit::setTargetPaneModified(bool modified)
{
    m_w.targetPane->document()->setModified(modified);
}

void WidgetToolkit::focusTargetPane(int position)
{
    QPlainTextEdit *pane = m_w.targetPane;
    pane->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(std::clamp(position, 0, pane->document()->characterCount() - 1));
    pane->setTextCursor(cursor);
}

int WidgetToolkit::shownTargetLength() const
{
    return m_w.targetPane->property(TagProperty).toInt();
}

void WidgetToolkit::setShownTargetLength(int length)
{
    m_w.targetPane->setProperty(TagProperty, length);
}

void WidgetToolkit::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < int(m_w.statusPanels.size())) {
        m_w.statusPanels[size_t(panel)]->setText(text);
        // A text wider than its panel can still be read in full.
        m_w.statusPanels[size_t(panel)]->setToolTip(text);
    }
}

void WidgetToolkit::loadStarted(const QString &sourceFile, const QString &targetFile)
{
    if (m_w.loadProgress)
        m_w.loadProgress->started(sourceFile, targetFile);
}

void WidgetToolkit::loadProgress(LoadStage stage, qint64 done, qint64 total)
{
    if (m_w.loadProgress)
        m_w.loadProgress->progress(stage, done, total);
}

void WidgetToolkit::loadEnded()
{
    if (m_w.loadProgress)
        m_w.loadProgress->ended();
}

void WidgetToolkit::setMenuItemEnabled(MenuItem item, bool enabled)
{
    (item == MenuItem::GermanEnglish ? m_w.germanEnglish : m_w.germanFrench)->setEnabled(enabled);
}
