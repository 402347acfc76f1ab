// firstpaintbench: times the editor window on a large language pair.
//
//   firstpaintbench DIR [--until-paint]
//                           DIR holds German.lng and English.lng (see "lngbench gen N DIR");
//                           --until-paint ends the run after the first paint, leaving the
//                           window alive (a heap profiler then lists what it holds)
//
// Starts the real main window with DIR as its program folder (a glossmith.ini naming the pair
// and a help file are written there), and prints: the time from show() to the first paint of
// the filled grid, the jump to the last row, paging by key release and scrolling, each with a
// synchronous repaint; then p50/p95 of typing one character into the target pane and of moving
// to the next row, each until the pane (and the grid) has painted. Runs on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.

#include "core/editor/editorsession.h"
#include "core/editor/toolkit.h"
#include "ui/editor/widgettoolkit.h"
#include "ui/shell/editorwindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Notes when the grid first paints with rows in it.
class FirstPaint : public QObject
{
public:
    FirstPaint(QTableView *grid, const QElapsedTimer &clock) : m_grid(grid), m_clock(clock) {}
    qint64 tableReset = -1;
    qint64 paintStart = -1;
    qint64 idleAfterPaint = -1;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintStart < 0 && m_grid->model()->rowCount() > 0) {
            paintStart = m_clock.elapsed();
            // Runs once the paint and everything queued behind it is done.
            QTimer::singleShot(0, [this] { idleAfterPaint = m_clock.elapsed(); });
        }
        return false;
    }

private:
    QTableView *m_grid;
    const QElapsedTimer &m_clock;
};

// Notes when the window's frame (its menu bar) first paints, whatever the grid holds.
class FramePaint : public QObject
{
public:
    explicit FramePaint(const QElapsedTimer &clock) : m_clock(clock) {}
    qint64 at = -1;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && at < 0)
            at = m_clock.elapsed();
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

// Milliseconds from the start of this process (as the kernel counts it, in its clock ticks)
// to now.
double MsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields[19].toDouble(); // field 22: starttime
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

long MaxRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A key press and its release, as typing sends them.
void KeyStroke(QWidget &target, Qt::Key key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &release);
}

// p50 and p95 of `samples` (ms).
std::pair<double, double> Percentiles(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[size_t(q * double(samples.size() - 1))]; };
    return {at(0.5), at(0.95)};
}

// This thread's processor time in ms: on a shared machine the wall time of the same work
// grows with the load, the processor time much less.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A key release, which the window sees first (its key preview), as a user's would be.
void KeyUp(QWidget &target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&target, &release);
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const double mainAt = MsSinceProcessStart();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The typing below leaves unsaved edits and their recovery journal: a data folder of this
    // run's own keeps the next run from being asked to restore them.
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    const bool untilPaint = argc == 3 && qstrcmp(argv[2], "--until-paint") == 0;
    if (argc != 2 && !untilPaint) {
        std::fprintf(stderr, "usage: firstpaintbench DIR [--until-paint]\n");
        return 64;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    if (!QFile::exists(dir + QStringLiteral("German.lng")) ||
        !QFile::exists(dir + QStringLiteral("English.lng"))) {
        std::fprintf(stderr, "%s lacks German.lng or English.lng (run: lngbench gen N DIR)\n",
                     argv[1]);
        return 66;
    }
    if (!WriteFile(dir + QStringLiteral("glossmith.ini"),
                   "[General]\r\nSourceFile=German.lng\r\nTargetFile=English.lng\r\n") ||
        !WriteFile(dir + QStringLiteral("Glossmith.html"), "<html></html>")) {
        std::fprintf(stderr, "cannot write into %s\n", argv[1]);
        return 73;
    }

    const std::unique_ptr<EditorWindow> window =
        CreateEditorWindow(dir + QStringLiteral("glossmith"));
    QTableView *grid = window->grid();
    QElapsedTimer clock;
    FirstPaint firstPaint(grid, clock);
    grid->viewport()->installEventFilter(&firstPaint);
    // The loader hands the filled table to the grid with a model reset.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, &firstPaint,
                     [&] { firstPaint.tableReset = clock.elapsed(); });

    FramePaint frame(sinceMain);
    window->menuBar()->installEventFilter(&frame);
    clock.start();
    const qint64 showAt = sinceMain.elapsed();
    window->show();
    while (firstPaint.idleAfterPaint < 0 && clock.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const int phrases = grid->model()->rowCount();
    std::printf("phrases                      %d\n", phrases);
    std::printf("process start -> main()      %.0f ms (clock ticks of %ld ms)\n", mainAt,
                1000 / sysconf(_SC_CLK_TCK));
    std::printf("main() -> show()             %lld ms (the window built)\n", showAt);
    std::printf("main() -> frame painted      %lld ms\n", frame.at);
    std::printf("show -> table handed to grid %lld ms (reading and merging the files)\n",
                firstPaint.tableReset);
    std::printf("show -> first grid paint     %lld ms\n", firstPaint.paintStart);
    std::printf("show -> idle after paint     %lld ms\n", firstPaint.idleAfterPaint);
    std::printf("table handed -> idle         %lld ms (the window's share)\n",
                firstPaint.idleAfterPaint - firstPaint.tableReset);
    std::printf("max RSS after first paint    %ld MB\n", MaxRssMb());
    if (untilPaint) {
        // Without the window's destructors: what it holds stays allocated at the exit. Nor
        // static destructors, which would pull data from under workers still running.
        std::fflush(stdout);
        std::_Exit(phrases < 2 ? 1 : 0);
    }
    if (phrases < 2)
        return 1;

    Toolkit &toolkit = window->toolkit();
    QElapsedTimer step;
    step.start();
    KeyUp(*grid, Qt::Key_End, Qt::ControlModifier);
    grid->viewport()->repaint();
    std::printf("Ctrl+End to row %-7d      %.2f ms\n", toolkit.gridRow(),
                step.nsecsElapsed() / 1e6);

    const int pages = std::min(1000, phrases - 1);
    KeyUp(*grid, Qt::Key_Home, Qt::ControlModifier);
    step.restart();
    for (int i = 0; i < pages; ++i) {
        KeyUp(*grid, Qt::Key_PageDown, Qt::NoModifier);
        grid->viewport()->repaint();
    }
    std::printf("PageDown + repaint, mean     %.3f ms (%d steps)\n",
                step.nsecsElapsed() / 1e6 / pages, pages);

    QScrollBar *bar = grid->verticalScrollBar();
    const int positions = 200;
    step.restart();
    for (int i = 0; i <= positions; ++i) {
        bar->setValue(int(qint64(bar->maximum()) * i / positions));
        grid->viewport()->repaint();
    }
    std::printf("scroll + repaint, mean       %.3f ms (%d positions over the table)\n",
                step.nsecsElapsed() / 1e6 / (positions + 1), positions + 1);

    // Typing into the target pane and moving on, as a translator does: each sample runs the
    // key's events, what they posted, and a synchronous paint of the pane and the grid.
    QPlainTextEdit *pane = window->targetPane();
    KeyUp(*grid, Qt::Key_Home, Qt::ControlModifier);
    window->activateWindow();
    const auto painted = [&] {
        QApplication::processEvents();
        pane->viewport()->repaint();
        grid->viewport()->repaint();
    };
    std::vector<double> typing, moving, typingCpu, movingCpu;
    const int samples = 300;
    for (int i = 0; i < samples; ++i) {
        pane->setFocus();
        step.restart();
        double cpu = CpuMs();
        KeyStroke(*pane, Qt::Key_A, QStringLiteral("a"));
        painted();
        typing.push_back(step.nsecsElapsed() / 1e6);
        typingCpu.push_back(CpuMs() - cpu);
        step.restart();
        cpu = CpuMs();
        KeyStroke(*grid, Qt::Key_Down);
        painted();
        moving.push_back(step.nsecsElapsed() / 1e6);
        movingCpu.push_back(CpuMs() - cpu);
    }
    const auto [typed50, typed95] = Percentiles(typing);
    const auto [moved50, moved95] = Percentiles(moving);
    const auto [typedCpu50, typedCpu95] = Percentiles(typingCpu);
    const auto [movedCpu50, movedCpu95] = Percentiles(movingCpu);
    std::printf("type a character, painted    p50 %.2f ms, p95 %.2f ms; processor p50 %.2f, p95 "
                "%.2f ms (%d samples, goal p95 <= 16)\n",
                typed50, typed95, typedCpu50, typedCpu95, samples);
    std::printf("next row (commits), painted  p50 %.2f ms, p95 %.2f ms; processor p50 %.2f, p95 "
                "%.2f ms (now at row %d)\n",
                moved50, moved95, movedCpu50, movedCpu95, toolkit.gridRow());
    // The typed character went in and was committed with the row change.
    const QString committed = window->state().doc().PhraseTable().target(samples);
    std::printf("row %d holds                 \"%s\"\n", samples, qPrintable(committed.right(12)));
    std::printf("max RSS                      %ld MB\n", MaxRssMb());
    return 0;
}
