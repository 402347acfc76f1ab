/*
 * Spreads the rows of a phrase table over several threads, the calling one included, and gathers
 * the rows with misspellings. Workers draw blocks of rows from a shared counter and write into one
 * slot per row, so the results need no lock and come out in table order. The table is read without
 * a lock and must not change meanwhile.
 */
#include "spellingrows.h"

#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/phrasetable.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

QList<RowMisspellings> CheckTargetRows(const PhraseTable &table, const SpellChecker &checker,
                                       const std::function<void(int done)> &progress)
{
    const int rows = table.phraseCount();
    // hardware_concurrency() may return 0 when the count is unknown; the clamp then leaves one
    // worker.
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 16);
    std::vector<QList<Misspelling>> found(size_t(std::max(rows, 0)));
    std::atomic<int> next{1};
    std::atomic<int> done{0};
    constexpr int Chunk = 256; // rows a worker takes at a time

    const auto work = [&](bool report) {
        // With 600 rows the blocks are 1-256, 257-512 and 513-600; the next draw gives 769 and
        // ends the loop.
        for (int first = next.fetch_add(Chunk); first <= rows; first = next.fetch_add(Chunk)) {
            const int last = std::min(first + Chunk - 1, rows);
            for (int row = first; row <= last; ++row) {
                const QString &stored = table.target(row);
                if (!stored.isEmpty())
                    found[size_t(row - 1)] = checker.check(DecodePhraseText(stored));
            }
            // fetch_add returns the old total, so this block's own rows are added again.
            const int sofar = done.fetch_add(last - first + 1) + last - first + 1;
            if (report && progress)
                progress(sofar);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i)
        threads.emplace_back(work, false);
    work(true);
    for (std::thread &thread : threads)
        thread.join();
    // Blocks finished by other threads after the last report are included only here, after the
    // joins.
    if (progress)
        progress(done.load());

    QList<RowMisspellings> result;
    for (int row = 1; row <= rows; ++row)
        if (!found[size_t(row - 1)].isEmpty())
            result.append({row, std::move(found[size_t(row - 1)])});
    return result;
}
