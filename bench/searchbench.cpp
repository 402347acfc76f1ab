// Times Find Next, Find Next Empty and Replace All over a large phrase table against one plain
// pass over the same texts. Run a release build: searchbench [phrases]
#include "core/editor/editorsession.h"
#include "core/search/replaceinphrase.h"
#include "core/search/searchrows.h"
#include "headlesstoolkit.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Texts of 40 to 70 units, with umlauts and escapes as real language files have them.
void FillTable(EditorSession &state, int phrases)
{
    // Numbering from 1 makes every pair of texts distinct. The doubled backslashes put a literal
    // backslash and letter into the phrase, two units, not a line break.
    for (int i = 1; i <= phrases; ++i) {
        const QString n = QString::number(i);
        state.doc().appendPhrase(
            QStringLiteral("Eintrag ") + n + QStringLiteral(": Änderungen übernehmen\\nweiter"),
            QStringLiteral("Entry ") + n + QStringLiteral(": apply the changes\\~now, then go on"));
    }
    // Each phrase appended above has a target, so none is left to count as untranslated.
    state.doc().setUntranslatedCount(0);
}

// Calls prepare before each run and outside the timer, so resetting the table is not part of the
// figure. Returns the middle of the sorted times, so one slow run does not move it: with 7 runs
// that is index 3, the fourth fastest. runs must be at least 1, as an empty list has no middle.
double MedianMs(int runs, const std::function<void()> &prepare, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // toInt gives 0 for text that is not a number, so such an argument means 0 phrases and not the
    // default.
    const int phrases = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int runs = 7;

    EditorSession base;
    FillTable(base, phrases);
    // Row 0 holds no phrase, so the loops here run from 1 to last inclusive. The last target gets
    // a word found in no other row, which forces a search from row 1 through the whole table.
    const int last = base.doc().PhraseTable().rowCount() - 1;
    base.doc().setRowTarget(last, QStringLiteral("Zielzeile: apply the changes now"));
    qsizetype units = 0;
    for (int row = 1; row <= last; ++row)
        units += base.doc().PhraseTable().source(row).size() +
                 base.doc().PhraseTable().target(row).size();
    std::printf("%d phrases, %lld units of text\n", phrases, (long long)units);

    EditorSession state;
    HeadlessToolkit toolkit(state, MessageBox::Cancel);
    toolkit.echo = true;
    // Puts state back to the contents of base before each run. Without it the second Replace All
    // run would find its matches already replaced, and History would carry entries over from
    // earlier runs.
    const auto fresh = [&] {
        state.doc().take(base.doc().copyContents());
        state.History.clear();
        state.CurrentRow = -1;
        toolkit.setGridRow(1);
    };
    const auto report = [](const char *what, double ms) {
        std::printf("%-44s %8.2f ms\n", what, ms);
    };

    // Results go into a volatile so that the compiler can't drop the loops as unused work.
    volatile char16_t sink = 0;
    report("plain pass over every unit (baseline)", MedianMs(runs, fresh, [&] {
               // Gathers in a local and writes the volatile once per run, so that the store
               // doesn't slow the inner loops.
               char16_t acc = 0;
               for (int row = 1; row <= last; ++row) {
                   for (const QChar c : state.doc().PhraseTable().source(row))
                       acc ^= c.unicode();
                   for (const QChar c : state.doc().PhraseTable().target(row))
                       acc ^= c.unicode();
               }
               sink = acc;
           }));
    report("QString::toLower of every text (avoided)", MedianMs(runs, fresh, [&] {
               // Adding up the sizes uses each lowered string, again so the work is kept.
               qsizetype total = 0;
               for (int row = 1; row <= last; ++row)
                   total += state.doc().PhraseTable().source(row).toLower().size() +
                            state.doc().PhraseTable().target(row).toLower().size();
               sink = char16_t(total);
           }));
    report("a new copy of every target (allocation floor)", MedianMs(runs, fresh, [&] {
               // Building the string from pointer and length copies the units. Passing the target
               // itself would only share its buffer, and no allocation would be measured.
               for (int row = 1; row <= last; ++row)
                   state.doc().setRowTarget(
                       row, QString(state.doc().PhraseTable().target(row).constData(),
                                    state.doc().PhraseTable().target(row).size()));
           }));
    report("Find Next to the last row, match case", MedianMs(runs, fresh, [&] {
               FindNextPhrase(state, toolkit, QStringLiteral("Zielzeile"), true);
           }));
    // A search that stopped early would show a time that is too good. This sees where the last of
    // the runs ended.
    if (toolkit.gridRow() != last)
        std::printf("  (did not reach the last row)\n");
    // The spelling differs from the stored word in case alone, so only a search that ignores case
    // gets to the last row.
    report("Find Next to the last row, any case", MedianMs(runs, fresh, [&] {
               FindNextPhrase(state, toolkit, QStringLiteral("zielZEILE"), false);
           }));
    if (toolkit.gridRow() != last)
        std::printf("  (did not reach the last row)\n");
    // base has to change too, because fresh copies it over state before each run. The last target
    // stays empty for the Replace All runs below, so "every target" there means all rows but this
    // one.
    state.doc().setRowTarget(last, QString());
    base.doc().setRowTarget(last, QString());
    report("Find Next Empty to the last row",
           MedianMs(runs, fresh, [&] { FindNextEmptyTarget(state, toolkit); }));
    if (toolkit.gridRow() != last)
        std::printf("  (did not reach the last row)\n");
    // The word is in no target, so this is the cost of searching without any replacing.
    report("Replace All, no target matches, any case", MedianMs(runs, fresh, [&] {
               ReplaceAllTargets(state, toolkit, QStringLiteral("xyzzy"), QStringLiteral("x"),
                                 false);
           }));
    report("Replace All, every target once, match case", MedianMs(runs, fresh, [&] {
               ReplaceAllTargets(state, toolkit, QStringLiteral("changes"), QStringLiteral("edits"),
                                 true);
           }));
    report("Replace All, every target once, any case", MedianMs(runs, fresh, [&] {
               ReplaceAllTargets(state, toolkit, QStringLiteral("CHANGES"), QStringLiteral("edits"),
                                 false);
           }));
    // Ignoring case, "Entry", "the", "changes" and "then" hold one e each, which makes the four
    // matches per target.
    report("Replace All, every target 4 times, any case", MedianMs(runs, fresh, [&] {
               ReplaceAllTargets(state, toolkit, QStringLiteral("E"), QStringLiteral("e"), false);
           }));

    // One text on which searching again from the start never ends, or ends only after a very
    // long time: the budget decides how long it takes.
    const QString aab = QString(10000, u'a') + u'b';
    // Why it is endless: "aab" becomes "abbaa", then "bbaabaa", which contains "aab" again with
    // more text around it. The input is constant, so there is nothing to prepare between runs.
    report("one 10k text, \"ab\" -> \"bbaa\" (endless)",
           MedianMs(
               runs, [] {},
               [&] {
                   sink = ReplaceInPhrase(aab, QStringLiteral("ab"), QStringLiteral("bbaa"), true)
                              .front()
                              .unicode();
               }));
    // Each replacement moves one b before one a, so sorting all b to the front takes 5000 * 5000 =
    // 25 million of them. In small, "aabb" needs 2 * 2 = 4.
    const QString sorting = QString(5000, u'a') + QString(5000, u'b');
    report("one 10k text, \"ab\" -> \"ba\" (25M restarts)",
           MedianMs(
               runs, [] {},
               [&] {
                   sink = ReplaceInPhrase(sorting, QStringLiteral("ab"), QStringLiteral("ba"), true)
                              .front()
                              .unicode();
               }));
    return 0;
}
