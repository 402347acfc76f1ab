// safetybench: what the guards against the outside world cost on a large pair, beside the
// save they guard, in one run.
//
//   safetybench SOURCE TARGET   (a pair from `lngbench gen`; TARGET is changed and restored)
//
// Times, best of three: the plain save; the save when another program changed one key (read,
// compare every key, merge, write), whole and the part of it left on the window thread (the
// rest runs on a worker, as the window runs it); the comparison on regaining focus when
// nothing changed; the journal's sync after one row edit and with nothing unsaved; the
// journal after a save, with the source's hash from the load and reading the source again.

#include "core/editor/diskguard.h"
#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/safety/recoveryjournal.h"
#include "headlesstoolkit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

double BestOfThree(const std::function<void()> &setUp, const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        setUp();
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Runs the work a save sets aside on a thread of its own, as the window does, and adds up
// its time: the rest of the save is what keeps the window thread busy.
class AsideToolkit : public HeadlessToolkit
{
public:
    using HeadlessToolkit::HeadlessToolkit;
    double asideMs = 0;
    void runAside(const QString &, const std::function<void()> &work) override
    {
        QElapsedTimer timer;
        timer.start();
        std::thread worker(work);
        worker.join();
        asideMs += timer.nsecsElapsed() / 1e6;
    }
};

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: safetybench SOURCE TARGET\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    QFile original(target);
    if (!original.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = original.readAll();
    original.close();

    EditorSession state;
    AsideToolkit toolkit(state, MessageBox::Yes);
    const auto load = [&] {
        Write(target, bytes);
        state.doc().setFileNames(source, target);
        LoadLanguageFiles(state, toolkit, source, target);
        toolkit.setGridRow(2);
        toolkit.setTargetPaneText(QStringLiteral("edited"));
        toolkit.setTargetPaneModified(true);
        toolkit.setGridRow(3);
    };
    // Another program changes the value of the first key of [Section3] (a section of the body).
    QByteArray theirs = bytes;
    const qsizetype at = theirs.indexOf("=", theirs.indexOf("[Section3]"));
    theirs.insert(at + 1, "X");

    const double save = BestOfThree(load, [&] { SaveTargetLanguage(state, toolkit, false); });
    double windowThread = 1e300;
    const double merge = BestOfThree(
        [&] {
            load();
            Write(target, theirs);
            toolkit.asideMs = 0;
        },
        [&] {
            QElapsedTimer timer;
            timer.start();
            SaveTargetLanguage(state, toolkit, false); // the headless answer: overwrite
            windowThread = std::min(windowThread, timer.nsecsElapsed() / 1e6 - toolkit.asideMs);
        });
    const double focus = BestOfThree(load, [&] { CheckTargetOnFocus(state, toolkit); });

    QTemporaryDir journals;
    RecoveryJournal journal(journals.path());
    int edited = 4;
    load();
    journal.begin(state);
    const double syncEdit = BestOfThree(
        [&] {
            toolkit.setGridRow(edited++);
            toolkit.setTargetPaneText(QStringLiteral("again"));
            toolkit.setTargetPaneModified(true);
            toolkit.setGridRow(3);
        },
        [&] { journal.sync(state, toolkit); });
    state.TargetModified = false;
    const double syncIdle = BestOfThree([] {}, [&] { journal.sync(state, toolkit); });
    const QByteArray sourceHash = state.doc().SourceHash();
    const double afterSave = BestOfThree([&] { state.doc().setSourceHash(sourceHash); },
                                         [&] { journal.discard(state); });
    const double afterSaveReading =
        BestOfThree([&] { state.doc().setSourceHash({}); }, [&] { journal.discard(state); });
    Write(target, bytes);

    std::printf("rows %d\n", state.doc().PhraseTable().phraseCount());
    std::printf("save                      %8.1f ms  1.00\n", save);
    std::printf("save, changed on disk     %8.1f ms  %.2f  (compare every key, overwrite)\n", merge,
                merge / save);
    std::printf("  on the window thread    %8.1f ms  %.2f\n", windowThread, windowThread / save);
    std::printf("focus check, unchanged    %8.3f ms  %.4f\n", focus, focus / save);
    std::printf("journal sync, one edit    %8.2f ms  %.3f\n", syncEdit, syncEdit / save);
    std::printf("journal sync, nothing new %8.4f ms  %.5f\n", syncIdle, syncIdle / save);
    std::printf("journal after a save      %8.2f ms  %.3f\n", afterSave, afterSave / save);
    std::printf("  reading the source      %8.2f ms  %.3f  (as before)\n", afterSaveReading,
                afterSaveReading / save);
    return 0;
}
