// safetybench: what the guards against the outside world cost on a large pair, beside the
// save they guard, in one run.
//
//   safetybench SOURCE TARGET   (a pair from `lngbench gen`; TARGET is changed and restored)
//
// Times, best of three: the plain save; the save when another program changed one key (read,
// compare every key, merge, write); the comparison on regaining focus when nothing changed;
// the journal's sync after one row edit (a scan of every row) and with nothing unsaved.

#include "headlesstoolkit.h"
#include "core/editor/editingstate.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/editor/diskguard.h"
#include "core/safety/recoveryjournal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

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

    EditingState state;
    HeadlessToolkit toolkit(state, MessageBox::Yes);
    const auto load = [&] {
        Write(target, bytes);
        state.SourceFileName = source;
        state.TargetFileName = target;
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
    const double merge = BestOfThree(
        [&] {
            load();
            Write(target, theirs);
        },
        [&] { SaveTargetLanguage(state, toolkit, false); }); // the headless answer: overwrite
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
    Write(target, bytes);

    std::printf("rows %d\n", state.PhraseTable.phraseCount());
    std::printf("save                      %8.1f ms  1.00\n", save);
    std::printf("save, changed on disk     %8.1f ms  %.2f  (compare every key, overwrite)\n", merge,
                merge / save);
    std::printf("focus check, unchanged    %8.3f ms  %.4f\n", focus, focus / save);
    std::printf("journal sync, one edit    %8.2f ms  %.3f\n", syncEdit, syncEdit / save);
    std::printf("journal sync, nothing new %8.4f ms  %.5f\n", syncIdle, syncIdle / save);
    return 0;
}
