// Memory and time of Replace All's undo step over a large phrase table. The baseline is the
// same Replace All with the history dropped at once, run side by side in the same process.
// Run a release build: undobench [phrases]
#include "core/editor/editorsession.h"
#include "core/search/searchrows.h"
#include "core/undo/undocommands.h"
#include "headlesstoolkit.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <cstdio>

namespace {

qint64 HeapInUse()
{
    malloc_trim(0);
    return qint64(mallinfo2().uordblks);
}

// Texts of 40 to 70 units, as searchbench has them; every 100th row says "rare".
void FillTable(EditorSession &state, int phrases)
{
    for (int i = 1; i <= phrases; ++i) {
        const QString n = QString::number(i);
        state.doc().appendPhrase(
            QStringLiteral("Eintrag ") + n + QStringLiteral(": Änderungen übernehmen\\nweiter"),
            QStringLiteral("Entry ") + n + QStringLiteral(": apply the changes\\~now, then go on") +
                (i % 100 == 0 ? QStringLiteral(" rare") : QString()));
    }
    state.doc().markTextsLoaded();
    state.doc().setUntranslatedCount(0);
    state.History.clear();
}

struct Figures
{
    int changed = 0;
    double replaceMs = 0;
    double undoMs = 0;
    qint64 heapGrowth = 0; // after Replace All, history kept (or dropped)
    qint64 estimate = 0;   // the history's own count
};

Figures Run(int phrases, const QString &find, const QString &replacement, bool keepHistory)
{
    Figures f;
    EditorSession state;
    HeadlessToolkit toolkit(state, MessageBox::Yes);
    FillTable(state, phrases);
    toolkit.tableReset();
    const qint64 before = HeapInUse();
    QElapsedTimer timer;
    timer.start();
    f.changed = ReplaceAllTargets(state, toolkit, find, replacement, true);
    f.replaceMs = double(timer.nsecsElapsed()) / 1e6;
    if (!keepHistory)
        state.History.clear();
    f.heapGrowth = HeapInUse() - before;
    f.estimate = state.History.bytes();
    if (keepHistory) {
        timer.restart();
        UndoEdit(state, toolkit);
        f.undoMs = double(timer.nsecsElapsed()) / 1e6;
    }
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int phrases = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    std::printf("%d phrases\n", phrases);
    std::printf("%-10s %8s %12s %12s %12s %12s %10s %10s %8s\n", "rows", "changed",
                "heap+base", "heap+hist", "history", "estimate", "base", "replace", "undo");
    for (const auto &[label, find] : {std::pair{"all", QStringLiteral("apply")},
                                      std::pair{"1 in 100", QStringLiteral("rare")}}) {
        const Figures base = Run(phrases, find, QStringLiteral("take"), false);
        const Figures kept = Run(phrases, find, QStringLiteral("take"), true);
        std::printf("%-10s %8d %10.1f M %10.1f M %10.1f M %10.1f M %7.0f ms %7.0f ms %5.0f ms\n",
                    label, kept.changed, double(base.heapGrowth) / 1048576.0,
                    double(kept.heapGrowth) / 1048576.0,
                    double(kept.heapGrowth - base.heapGrowth) / 1048576.0,
                    double(kept.estimate) / 1048576.0, base.replaceMs, kept.replaceMs,
                    kept.undoMs);
    }
    return 0;
}
