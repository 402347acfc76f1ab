// Times the grid filter over a large phrase table against one plain pass over the same texts,
// and the other look-ups of the navigation features. Run a release build:
//   filterbench [phrases]
#include "core/editor/editorsession.h"
#include "core/navigation/keylookup.h"
#include "core/navigation/phrasefilter.h"
#include "core/navigation/phrasestatistics.h"
#include "ui/editor/filterproxymodel.h"
#include "ui/editor/phrasegridmodel.h"
#include "ui/navigation/navigationcontroller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Texts of 40 to 70 units with umlauts; every `escapeEvery`-th row holds escapes (a line break
// and an equals sign), which the filter decodes before it matches. Every third target is empty.
void FillTable(EditorSession &state, int phrases, int escapeEvery)
{
    PairContents pair;
    pair.table.reserve(phrases);
    for (int i = 1; i <= phrases; ++i) {
        const QString n = QString::number(i);
        // With 10, rows 10, 20, 30 and so on are escaped; with 1, every row is, since i % 1 is
        // always 0.
        const bool escaped = i % escapeEvery == 0;
        // The doubled backslash puts a backslash and an "n" into the text, two characters and not
        // a line break, so the filter has something to decode.
        const QString source = QStringLiteral("Eintrag ") + n +
                               (escaped ? QStringLiteral(": Änderungen übernehmen\\nweiter")
                                        : QStringLiteral(": Änderungen übernehmen und weiter"));
        const QString target =
            i % 3 == 0 ? QString()
                       : QStringLiteral("Entry ") + n +
                             (escaped ? QStringLiteral(": apply the changes\\~now, then go on")
                                      : QStringLiteral(": apply the changes now, then go on"));
        pair.table.appendPhrase(source, target);
        // Rows count from 1 but the index entry holds i - 1. Sections change every 500 rows:
        // Section0 gets rows 1 to 499, Section7 rows 3500 to 3999.
        pair.index.push_back(
            {"Section" + QByteArray::number(i / 500), "Key" + QByteArray::number(i), i - 1});
    }
    state.doc().take(std::move(pair));
}

// Takes the middle of the sorted times, index 3 of 7 or 1 of 3, so one slow run, such as a first
// one that fills a cache, does not show in the result. Needs at least one run.
double MedianMs(int runs, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The largest size_t stands for "no count given", so that a filter which finds nothing still
// prints "(0 rows)".
void Report(const char *what, double ms, size_t found = size_t(-1))
{
    if (found == size_t(-1))
        std::printf("  %-52s %8.2f ms\n", what, ms);
    else
        std::printf("  %-52s %8.2f ms  (%zu rows)\n", what, ms, found);
}

FilterSettings Settings(const char *text, bool regex = false, PhraseState state = PhraseState::All,
                        const char *section = "")
{
    FilterSettings s;
    s.text = QString::fromUtf8(text);
    s.regex = regex;
    s.state = state;
    s.section = section;
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the QApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The "Eintrag 199999:" case below finds its row only in a table of at least 199999 phrases,
    // which the default provides.
    const int phrases = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int runs = 7;

    for (int escapeEvery : {10, 1}) {
        EditorSession state;
        FillTable(state, phrases, escapeEvery);
        const PhraseTable &table = state.doc().PhraseTable();
        std::printf("%d phrases, escapes in every %s row\n", phrases,
                    escapeEvery == 1 ? "" : "10th");

        // Writing the result to a volatile keeps the optimizer from dropping the whole pass as
        // unused work.
        volatile char16_t sink = 0;
        Report("plain pass over every unit (baseline)", MedianMs(runs, [&] {
                   char16_t acc = 0;
                   for (int row = 1; row < table.rowCount(); ++row) {
                       for (const QChar c : table.source(row))
                           acc ^= c.unicode();
                       for (const QChar c : table.target(row))
                           acc ^= c.unicode();
                   }
                   sink = acc;
               }));
        (void)sink;

        // The "=" case depends on decoding, since the stored targets hold a backslash and a tilde
        // in that place. In the last case Section7 has 500 rows, 167 of them (3501, 3504, up to
        // 3999) with an empty target.
        const struct
        {
            const char *what;
            FilterSettings settings;
        } cases[] = {
            {"text, a common word (\"changes\")", Settings("changes")},
            {"text, one row (\"Eintrag 199999:\")", Settings("Eintrag 199999:")},
            {"text, no match (\"xyzzy\")", Settings("xyzzy")},
            {"text, the decoded \"=\"", Settings("=")},
            {"regex \"^Entry 1\\d*: apply\"", Settings("^Entry 1\\d*: apply", true)},
            {"state untranslated", Settings("", false, PhraseState::Untranslated)},
            {"section, untranslated, text \"weiter\"",
             Settings("weiter", false, PhraseState::Untranslated, "Section7")},
        };
        // The window keeps the decoded texts between filters: the first filter of a load
        // fills them, every later one (each key typed) reads them.
        DecodedTexts decoded;
        for (const auto &c : cases) {
            size_t found = 0;
            // The filter is built inside the timed run, so its set-up counts as well as the
            // matching. Each run overwrites found with the count for the same filter and table.
            const double ms = MedianMs(runs, [&] {
                const PhraseFilter filter(c.settings, table, state.doc().PhraseKeyIndex(),
                                          TargetStatePredicate(c.settings.state, table), &decoded);
                found = MatchingRows(filter, table).size();
            });
            Report(c.what, ms, found);
        }
        // Same filter as the first case, but with no DecodedTexts passed, so the difference
        // between the two lines is what the cache saves.
        Report("text, common word, decoding every time (no cache)", MedianMs(runs, [&] {
                   const PhraseFilter filter(Settings("changes"), table,
                                             state.doc().PhraseKeyIndex(), {});
                   (void)MatchingRows(filter, table);
               }));

        // The longest single step the window takes between two keys.
        const PhraseFilter common(Settings("changes"), table, state.doc().PhraseKeyIndex(), {});
        double longest = 0;
        std::vector<int> rows;
        // Walks the table in the same portions as the window does. The last portion can end beyond
        // the last row, as its end is not clipped to rowCount().
        for (int from = 1; from < table.rowCount(); from += NavigationController::RowsPerStep) {
            QElapsedTimer timer;
            timer.start();
            common.collect(from, from + NavigationController::RowsPerStep, rows);
            // Keeps the maximum and not the median, because a single slow step is what would hold
            // up a key press.
            longest = std::max(longest, double(timer.nsecsElapsed()) / 1e6);
        }
        Report("longest step of the common-word filter", longest);

        // Handing the rows to the grid and painting it.
        PhraseGridModel model(table);
        // Model, proxy and grid are declared in this order so that they are destroyed in reverse,
        // each before the one it reads from.
        FilterProxyModel view;
        view.setSourceModel(&model);
        QTableView grid;
        grid.setModel(&view);
        grid.resize(600, 400);
        grid.show();
        // Lets the events queued by show() run now, so that the first layout and paint do not fall
        // into the timed runs.
        app.processEvents();
        std::vector<int> sourceRows;
        // Collected before the timer starts, so finding the rows is not part of the figure. Table
        // row 1 is row 0 of the grid model, hence the minus one.
        for (int row : MatchingRows(common, table))
            sourceRows.push_back(row - 1);
        Report("shown rows to the grid, painted", MedianMs(runs, [&] {
                   view.setShownRows(sourceRows);
                   // repaint() paints at once, where update() would only queue a paint that the
                   // timer misses.
                   grid.repaint();
               }));

        // Escapes change the texts but not the sections and keys, so the look-ups below are timed
        // in the first pass only.
        if (escapeEvery == 1)
            continue;
        Report("key lookup built",
               MedianMs(3, [&] { KeyLookup lookup(state.doc().PhraseKeyIndex()); }));
        // Built once outside the timers, so the completion figures hold the search alone.
        const KeyLookup lookup(state.doc().PhraseKeyIndex());
        // Key19, Key190 to Key199 and Key1900 to Key1999 are already 111 keys with this beginning,
        // so in the default table the limit of 50 is what ends the list.
        Report("completion of \"key19\" (50 candidates)",
               MedianMs(runs, [&] { (void)lookup.completions(QStringLiteral("key19"), 50); }));
        Report("completion of \"xyz\" (none: a full scan)",
               MedianMs(runs, [&] { (void)lookup.completions(QStringLiteral("xyz"), 50); }));
        // Times the snapshot and the computation together, both on this thread and not on a
        // worker.
        Report("statistics (worker thread)", MedianMs(3, [&] {
                   (void)ComputeStatistics(
                       SnapshotForStatistics(table, state.doc().PhraseKeyIndex()));
               }));
    }
    return 0;
}
