// checkbench SOURCE TARGET: times the checks of translations on a loaded pair against the load
// itself: the whole file on one thread and on all cores, and the live check of single rows as
// the editor runs it while the user types. Last, the glossary check alone with a glossary made
// from the pair (the first word of every 50th row and of its translation), beside the others.
#include "core/checks/checkengine.h"
#include "core/checks/consistencycheck.h"
#include "core/checks/problemscan.h"
#include "core/editor/headlesstoolkit.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/glossary/glossarycheck.h"
#include "core/glossary/glossaryfile.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/phrasecodec.h"
#include "core/spelling/spellingcheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace {

double Ms(qint64 ns)
{
    return ns / 1e6;
}

// The live check of one row: the source decoded, the pane text as it stands.
qint64 LiveCheckNs(const CheckEngine &engine, const EditorSession &state, int row,
                   const QString &paneText, const QHash<int, QByteArrayList> &headerKeys)
{
    QElapsedTimer timer;
    timer.start();
    CheckInput input;
    input.source = DecodePhraseText(state.doc().PhraseTable().source(row));
    input.target = paneText;
    input.sourceLangId = state.doc().SourceLangID();
    input.targetLangId = state.doc().TargetLangID();
    input.keys = headerKeys.value(row);
    const size_t found = engine.run(input).size();
    const qint64 ns = timer.nsecsElapsed();
    return found > 1000 ? ns + 1 : ns; // keeps the result in use
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: checkbench SOURCE TARGET\n");
        return 2;
    }
    EditorSession state;
    HeadlessToolkit toolkit(state, MessageBox::Yes);
    QElapsedTimer timer;
    timer.start();
    const std::clock_t loadStart = std::clock();
    try {
        LoadLanguageFiles(state, toolkit, args[0], args[1]);
    } catch (const FileError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    const qint64 loadNs = timer.nsecsElapsed();
    const double loadCpuMs = 1000.0 * double(std::clock() - loadStart) / CLOCKS_PER_SEC;

    CheckEngine engine;
    engine.addCheck(MakeSpellingCheck());
    const auto checks = engine.enabledChecks();
    timer.restart();
    const PhraseSnapshot snapshot = TakePhraseSnapshot(state.doc());
    const qint64 snapshotNs = timer.nsecsElapsed();
    timer.restart();
    const std::clock_t scan1Start = std::clock();
    const size_t rows1 = ScanRows(snapshot, checks, engine.options).size();
    const qint64 scan1Ns = timer.nsecsElapsed();
    const double scan1CpuMs = 1000.0 * double(std::clock() - scan1Start) / CLOCKS_PER_SEC;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    timer.restart();
    const size_t rowsN = ScanRows(snapshot, checks, engine.options, nullptr, cores).size();
    const qint64 scanNNs = timer.nsecsElapsed();

    // Live checks: every translated row, with its text as typed.
    std::vector<qint64> live;
    for (int row = 1; row < state.doc().PhraseTable().rowCount(); ++row) {
        if (!state.doc().PhraseTable().target(row).isEmpty())
            live.push_back(LiveCheckNs(engine, state, row,
                                       DecodePhraseText(state.doc().PhraseTable().target(row)),
                                       snapshot.headerKeys));
    }
    std::sort(live.begin(), live.end());
    // A long message with placeholders, tags and line breaks, typed into the pane.
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText +=
            QStringLiteral("Line %1: <b>%s</b> of {0} files, see https://x.example/%1.\r\n").arg(i);
    state.doc().appendPhrase(EncodePhraseText(longText), QString());
    std::vector<qint64> longLive;
    for (int i = 0; i < 200; ++i)
        longLive.push_back(LiveCheckNs(engine, state, state.doc().PhraseTable().rowCount() - 1,
                                       longText + QStringLiteral(" %d"), snapshot.headerKeys));
    std::sort(longLive.begin(), longLive.end());

    // Each check alone over every translated row, texts decoded and their facts found
    // beforehand, as the engine does once for all checks of a row (CPU time).
    std::vector<CheckInput> inputs;
    for (int row = 1; row < snapshot.table.rowCount(); ++row) {
        if (!snapshot.table.target(row).isEmpty()) {
            inputs.push_back(RowCheckInput(snapshot.table, row, state.doc().SourceLangID(),
                                           state.doc().TargetLangID(), snapshot.headerKeys));
            inputs.back().sourceFacts = TextFacts(inputs.back().source);
            inputs.back().targetFacts = TextFacts(inputs.back().target);
        }
    }
    std::vector<std::pair<double, QString>> perCheck;
    double allChecksMs = 0;
    for (const Check *check : checks) {
        const std::clock_t start = std::clock();
        std::vector<Finding> out;
        for (const CheckInput &input : inputs) {
            check->run(input, engine.options, out);
            out.clear();
        }
        const double ms = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
        allChecksMs += ms;
        perCheck.emplace_back(ms, check->id());
    }
    std::sort(perCheck.rbegin(), perCheck.rend());

    // A glossary of the pair's own words, so that terms occur as often as in a real project.
    GlossaryEditor terms{QString()}; // no file: held in memory, never saved
    const QString sourceTag = LanguageTagOfLangId(state.doc().SourceLangID());
    const QString targetTag = LanguageTagOfLangId(state.doc().TargetLangID());
    const auto firstWord = [](const QString &text) {
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        return words.isEmpty() ? QString() : words.front();
    };
    for (size_t i = 0; i < inputs.size(); i += 50) {
        const QString term = firstWord(inputs[i].source);
        const QString translation = firstWord(inputs[i].target);
        if (!term.isEmpty() && !translation.isEmpty())
            terms.addTerm({sourceTag, term}, {targetTag, translation});
    }
    const std::vector<GlossaryConcept> &concepts = terms.concepts();
    const std::clock_t indexStart = std::clock();
    const auto glossary = std::make_shared<const Glossary>(concepts);
    const double indexMs = 1000.0 * double(std::clock() - indexStart) / CLOCKS_PER_SEC;
    const GlossaryCheck glossaryCheck(glossary);
    size_t glossaryFindings = 0;
    const std::clock_t glossaryStart = std::clock();
    {
        std::vector<Finding> out;
        for (const CheckInput &input : inputs) {
            glossaryCheck.run(input, engine.options, out);
            glossaryFindings += out.size();
            out.clear();
        }
    }
    const double glossaryMs = 1000.0 * double(std::clock() - glossaryStart) / CLOCKS_PER_SEC;

    const auto at = [](const std::vector<qint64> &v, double q) {
        return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    };
    std::printf("phrases %d load %.1f ms\n", snapshot.table.phraseCount(), Ms(loadNs));
    std::printf("snapshot %.1f ms\n", Ms(snapshotNs));
    {
        // What the window thread pays for it once the table has been edited (the texts at
        // load are then kept apart, and a copy of the table copies them too), in parts.
        state.doc().setRowTarget(1, state.doc().PhraseTable().target(1) + QLatin1Char('x'));
        timer.restart();
        const auto headerKeys = HeaderRiskKeys(state.doc().PhraseKeyIndex());
        const qint64 headerNs = timer.nsecsElapsed();
        timer.restart();
        const PhraseTable copy = state.doc().PhraseTable();
        const qint64 tableNs = timer.nsecsElapsed();
        timer.restart();
        const PhraseSnapshot edited = TakePhraseSnapshot(state.doc(), headerKeys);
        const qint64 editedNs = timer.nsecsElapsed();
        std::printf("snapshot after an edit, header keys given %.1f ms (header keys %.1f ms, "
                    "the whole table copied %.1f ms, %d + %d rows)\n",
                    Ms(editedNs), Ms(headerNs), Ms(tableNs), copy.rowCount(),
                    int(headerKeys.size()));
    }
    std::printf("scan 1 thread %.1f ms (%.0f %% of load), %zu rows with findings\n", Ms(scan1Ns),
                100.0 * double(scan1Ns) / double(loadNs), rows1);
    std::printf("scan 1 thread CPU %.0f ms (load CPU %.0f ms, %.0f %%)\n", scan1CpuMs, loadCpuMs,
                100.0 * scan1CpuMs / std::max(loadCpuMs, 1.0));
    std::printf("scan %d threads %.1f ms (%.0f %% of load), %zu rows with findings\n", cores,
                Ms(scanNNs), 100.0 * double(scanNNs) / double(loadNs), rowsN);
    std::printf("live check of one row: median %.1f us, p99 %.1f us, max %.1f us (%zu rows)\n",
                at(live, 0.5) / 1e3, at(live, 0.99) / 1e3, live.empty() ? 0 : live.back() / 1e3,
                live.size());
    std::printf("live check of a %lld-character message: median %.1f us, max %.1f us\n",
                static_cast<long long>(longText.size()), at(longLive, 0.5) / 1e3,
                longLive.back() / 1e3);
    std::printf("checks alone, CPU: %.0f ms over %zu rows (%.2f us a row):", allChecksMs,
                inputs.size(), 1000.0 * allChecksMs / double(std::max<size_t>(inputs.size(), 1)));
    for (const auto &[ms, id] : perCheck)
        std::printf(" %s %.0f", qPrintable(id), ms);
    std::printf("\n");

    // The consistency check, over the whole pair at once, switched on or not (wall clock).
    const auto consistency = MakeConsistencyCheck();
    std::vector<RowFindings> inconsistent;
    timer.restart();
    const std::clock_t pairStart = std::clock();
    consistency->runPair(snapshot, engine.options, inconsistent);
    const double pairCpuMs = 1000.0 * double(std::clock() - pairStart) / CLOCKS_PER_SEC;
    const qint64 pairNs = timer.nsecsElapsed();
    std::printf("inconsistent over the pair: %.1f ms (%.0f %% of load), CPU %.0f ms, %zu rows "
                "with findings\n",
                Ms(pairNs), 100.0 * double(pairNs) / double(loadNs), pairCpuMs,
                inconsistent.size());
    std::printf("glossary check alone, CPU: %.0f ms over %zu rows (%.2f us a row, %.0f %% of all "
                "checks above), %zu concepts indexed in %.0f ms, %zu findings\n",
                glossaryMs, inputs.size(),
                1000.0 * glossaryMs / double(std::max<size_t>(inputs.size(), 1)),
                100.0 * glossaryMs / std::max(allChecksMs, 1.0), concepts.size(), indexMs,
                glossaryFindings);
    return 0;
}
