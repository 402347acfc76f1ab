// Translation memory figures: import, lookup, file size, edit distance, reference texts.
#include "core/editor/editorsession.h"
#include "core/editor/editscript.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/reviewrecord.h"
#include "core/memory/editdistance.h"
#include "core/memory/memoryimport.h"
#include "core/memory/oldsources.h"
#include "core/memory/referencetable.h"
#include "core/memory/textdiff.h"
#include "core/memory/translationmemory.h"
#include "headlesstoolkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#ifdef GLOSSMITH_HAVE_EDLIB
#include <edlib.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>

namespace {

// Sentences of German-like words, the shape of a user interface's texts.
class TextMaker
{
public:
    // Builds a vocabulary of 6000 words of one to four syllables, about one in five capitalised.
    // Words, sentences and variations draw from one random stream, so two makers with the same
    // seed agree only as long as they get the same calls in the same order.
    explicit TextMaker(unsigned seed) : m_random(seed)
    {
        const char *syllables[] = {"ver",   "da",    "tei", "spei", "chern", "öff",  "nen",  "an",
                                   "sicht", "be",    "en",  "den",  "ein",   "stel", "lung", "feh",
                                   "ler",   "zei",   "le",  "wort", "such",  "ers",  "set",  "zen",
                                   "lö",    "schen", "neu", "ord",  "ner",   "kon",  "to",   "fen"};
        for (int w = 0; w < 6000; ++w) {
            QString word;
            const int parts = 1 + int(m_random() % 4);
            for (int p = 0; p < parts; ++p)
                word += QString::fromUtf8(syllables[m_random() % std::size(syllables)]);
            if (m_random() % 5 == 0)
                word[0] = word[0].toUpper();
            m_words << word;
        }
    }
    QString sentence()
    {
        // One to nine words, so the result is never empty, and about one in three ends with a full
        // stop.
        const int count = 1 + int(m_random() % 9);
        QStringList words;
        for (int i = 0; i < count; ++i)
            words << m_words[qsizetype(skewed() % quint64(m_words.size()))];
        QString text = words.join(u' ');
        if (m_random() % 3 == 0)
            text += QStringLiteral(".");
        return text;
    }
    // A near copy: a few units changed.
    QString vary(QString text)
    {
        // One to three positions are overwritten. A position can be drawn twice or receive the
        // letter it already had, so the copy may differ in fewer units than drawn, or in none. The
        // length stays the same.
        const int changes = 1 + int(m_random() % 3);
        for (int i = 0; i < changes && !text.isEmpty(); ++i)
            text[qsizetype(m_random() % quint64(text.size()))] =
                QChar(char16_t(u'a' + m_random() % 26));
        return text;
    }

private:
    // Common words more often, as in real text.
    quint64 skewed()
    {
        // Cubing pushes the draws towards 0: u = 0.5 gives 0.125 * 6000 = 750, so half of all
        // draws fall on the first 750 words. The factor matches the vocabulary size, and the
        // caller's modulo keeps the index in range.
        const double u = std::uniform_real_distribution<double>(0, 1)(m_random);
        return quint64(std::pow(u, 3) * 6000);
    }
    std::mt19937_64 m_random;
    QStringList m_words;
};

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// Adds the two side files of SQLite's write-ahead log mode, since recent pages may still be there
// while the database is open. A file that does not exist counts as 0 bytes.
qint64 fileBytes(const QString &path)
{
    qint64 total = 0;
    for (const char *suffix : {"", "-wal", "-shm"})
        total += QFileInfo(path + QLatin1String(suffix)).size();
    return total;
}

// Builds the whole batch before the clock starts, so only the import is timed. The sources command
// repeats this sequence of sentence calls and the suffix below; a change here must be made there
// too.
int fill(const QString &db, int count)
{
    QFile::remove(db);
    TextMaker maker(1);
    TranslationMemory memory(db);
    MemoryBatch batch{1031, 1033, QStringLiteral("/bench/English.lng"), {}};
    qint64 textBytes = 0;
    for (int i = 0; i < count; ++i) {
        const QString source = maker.sentence() + QStringLiteral(" %1").arg(i % 97);
        const QString target = maker.sentence();
        // Counted in UTF-8, where an umlaut takes two bytes. The sum is the divisor of the printed
        // ratio of file size to text.
        textBytes += source.toUtf8().size() + target.toUtf8().size();
        batch.pairs.push_back(
            {source, target, QStringLiteral("Section%1:Key%2").arg(i / 500).arg(i)});
    }
    QElapsedTimer timer;
    timer.start();
    const int added = memory.import(batch);
    const qint64 took = timer.nsecsElapsed();
    std::printf("fill: %d pairs, %d entries, %.0f ms, text %.1f MB, file %.1f MB (%.2fx)\n", count,
                added, ms(took), double(textBytes) / 1e6, double(fileBytes(db)) / 1e6,
                double(fileBytes(db)) / double(textBytes));
    return 0;
}

int lookup(const QString &db, int queries)
{
    TranslationMemory memory(db);
    TextMaker maker(1); // the same texts as the fill: variants of stored ones are asked
    std::vector<QString> asked;
    for (int i = 0; int(asked.size()) < queries; ++i) {
        const QString source = maker.sentence() + QStringLiteral(" %1").arg(i % 97);
        maker.sentence();
        if (i % 20 == 0)
            asked.push_back(i % 40 == 0 ? maker.vary(source) : source);
    }
    std::vector<double> times;
    int found = 0;
    for (const QString &text : asked) {
        QElapsedTimer timer;
        timer.start();
        // Counts queries that return any match, not whether the right entry came back; recall
        // checks that.
        found += memory.lookup(1031, 1033, text).empty() ? 0 : 1;
        times.push_back(ms(timer.nsecsElapsed()));
    }
    // The percentiles are read by position in the sorted times, so at least one query is needed.
    // With 100 queries the median is index 50 and the 90th is index 90.
    std::sort(times.begin(), times.end());
    std::printf("lookup: %zu queries over %lld entries, %d with matches, median %.2f ms, "
                "90th %.2f ms, max %.2f ms\n",
                times.size(), memory.entryCount(), found, times[times.size() / 2],
                times[times.size() * 9 / 10], times.back());
    return 0;
}

// Times two or three ways of comparing the same pairs. The printed sums use the results, so the
// calls cannot be optimised away.
int distance(int pairs)
{
    TextMaker maker(7);
    std::vector<std::pair<QString, QString>> texts;
    for (int i = 0; i < pairs; ++i) {
        const QString a = maker.sentence() + u' ' + maker.sentence();
        // Odd pairs are near copies and even pairs are unrelated, so both close texts and texts
        // beyond the cut are measured.
        texts.emplace_back(a, i % 2 ? maker.vary(a) : maker.sentence() + u' ' + maker.sentence());
    }
    QElapsedTimer timer;
    timer.start();
    long sum = 0;
    for (const auto &[a, b] : texts)
        sum += Similarity(a, b, 60);
    const qint64 banded = timer.nsecsElapsed();
    std::printf("distance: %d pairs, banded Levenshtein (60 %% band) %.3f us/pair (sum %ld)\n",
                pairs, double(banded) / 1e3 / pairs, sum);
    // The one edit script in place of the distance: the same cut at 40 % of the longer text.
    timer.restart();
    sum = 0;
    for (const auto &[a, b] : texts) {
        const qsizetype longer = std::max(a.size(), b.size());
        // The sum here counts the -1 entries of the scripts, so it is not comparable with the sum
        // of percentages above. A pair without a result adds nothing. For a longer text of 50
        // units the limit is 20.
        if (const auto kept = KeptUnits(a, b, longer * 40 / 100))
            sum += long(std::count(kept->begin(), kept->end(), qsizetype(-1)));
    }
    const qint64 script = timer.nsecsElapsed();
    std::printf("distance: edit script (Myers, inserts and deletes) %.3f us/pair (sum %ld); "
                "ratio script/banded %.2f\n",
                double(script) / 1e3 / pairs, sum, double(script) / double(banded));
#ifdef GLOSSMITH_HAVE_EDLIB
    timer.restart();
    sum = 0;
    for (const auto &[a, b] : texts) {
        // edlib compares bytes: UTF-8 counts an umlaut twice, so its scores differ slightly.
        const QByteArray x = a.toUtf8(), y = b.toUtf8();
        // The conversion to UTF-8 lies inside the timed loop and is part of the figure. The texts
        // contain at least a space, so the division below never sees 0.
        const int longer = int(std::max(x.size(), y.size()));
        const int limit = longer * 40 / 100;
        EdlibAlignResult r =
            edlibAlign(x.constData(), int(x.size()), y.constData(), int(y.size()),
                       edlibNewAlignConfig(limit, EDLIB_MODE_NW, EDLIB_TASK_DISTANCE, nullptr, 0));
        // edlib returns -1 when the distance exceeds the limit, and such pairs add nothing. The
        // share of edits is rounded up: 3 edits in 40 bytes are 7.5 %, counted as 8, which scores
        // 92.
        if (r.editDistance >= 0)
            sum += 100 - (r.editDistance * 100 + longer - 1) / longer;
        edlibFreeAlignResult(r);
    }
    const qint64 edlib = timer.nsecsElapsed();
    std::printf("distance: edlib (Myers, same limit, UTF-8) %.3f us/pair (sum %ld); ratio "
                "edlib/banded %.2f\n",
                double(edlib) / 1e3 / pairs, sum, double(edlib) / double(banded));
#endif
    return 0;
}

// The marks of the Suggestions panel before they came from the one edit script: a full
// Levenshtein matrix, walked back from the end. Kept here only as the baseline.
std::vector<bool> MatrixMarks(QStringView shown, QStringView other)
{
    // Cell (i, j) holds the fewest edits that turn the first i units of shown into the first j of
    // other. Time and memory grow with the product of the lengths: two texts of 400 units need 401
    // * 401 = 160801 cells.
    const size_t n = size_t(shown.size()), m = size_t(other.size());
    std::vector<bool> marks(m, false);
    std::vector<int> d((n + 1) * (m + 1));
    auto at = [&](size_t i, size_t j) -> int & { return d[i * (m + 1) + j]; };
    for (size_t i = 0; i <= n; ++i)
        at(i, 0) = int(i);
    for (size_t j = 0; j <= m; ++j)
        at(0, j) = int(j);
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j)
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1,
                                 at(i - 1, j - 1) + (shown[i - 1] == other[j - 1] ? 0 : 1)});
    size_t i = n, j = m;
    // Marks belong to units of other, so the walk can stop at j = 0; units of shown left over have
    // nothing to mark. For "ab" and "axb" it matches b, marks x as inserted, then matches a.
    while (j > 0) {
        // The diagonal is tried first, so where several paths cost the same, a match or
        // substitution wins over an insertion.
        if (i > 0 && at(i, j) == at(i - 1, j - 1) + (shown[i - 1] == other[j - 1] ? 0 : 1)) {
            marks[j - 1] = shown[i - 1] != other[j - 1];
            --i;
            --j;
        } else if (at(i, j) == at(i, j - 1) + 1) {
            marks[j - 1] = true;
            --j;
        } else {
            // Reached only with i above 0: in row 0 the cell is j, one more than its left
            // neighbour, so the branch above takes it. The unsigned i therefore cannot wrap.
            --i;
        }
    }
    return marks;
}

// Marking what differs between the shown source and a suggestion's, as the panel does.
int marks(int pairs)
{
    TextMaker maker(11);
    std::vector<std::pair<QString, QString>> texts;
    for (int i = 0; i < pairs; ++i) {
        QString a = maker.sentence();
        // Sentences are added until the text has at least 200 units. Odd pairs then get a few
        // replaced units, even pairs a sentence added at the end.
        while (a.size() < 200)
            a += u' ' + maker.sentence();
        QString b = i % 2 ? maker.vary(a) : a + u' ' + maker.sentence();
        if (a.size() <= 400 && b.size() <= 400) // both ways compare the pair
            texts.emplace_back(std::move(a), std::move(b));
    }
    // The filter above may have dropped pairs, so the averages divide by the number kept.
    pairs = int(texts.size());
    long counts[2] = {0, 0};
    qint64 times[2] = {0, 0};
    for (int way = 0; way < 2; ++way) {
        QElapsedTimer timer;
        timer.start();
        for (const auto &[a, b] : texts) {
            // Way 0 is the matrix and way 1 the edit script. The marked counts may differ, as a
            // substitution in one can be a deletion and an insertion in the other.
            const std::vector<bool> m = way ? DifferingUnits(a, b) : MatrixMarks(a, b);
            counts[way] += long(std::count(m.begin(), m.end(), true));
        }
        times[way] = timer.nsecsElapsed();
    }
    std::printf("marks: %d pairs of 200+ units, full matrix %.3f us/pair (%ld marked), edit "
                "script %.3f us/pair (%ld marked); ratio script/matrix %.3f\n",
                pairs, double(times[0]) / 1e3 / pairs, counts[0], double(times[1]) / 1e3 / pairs,
                counts[1], double(times[1]) / double(times[0]));
    return 0;
}

int references(const QString &folder, int files, int keys)
{
    QDir().mkpath(folder);
    TextMaker maker(3);
    // With empty set, the keys are written without a text, which makes English.lng a target with
    // nothing translated.
    auto write = [&](const QString &name, int langId, bool empty) {
        QByteArray text = "[General]\r\nLangID=" + QByteArray::number(langId) + "\r\n";
        for (int k = 0; k < keys; ++k) {
            if (k % 500 == 0)
                text += "[Section" + QByteArray::number(k / 500) + "]\r\n";
            text += "Key" + QByteArray::number(k) + "=" +
                    (empty ? QByteArray() : maker.sentence().toUtf8()) + "\r\n";
        }
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    };
    // An existing German.lng means the folder is used as it is, so a run with other numbers of
    // files or keys needs a fresh folder.
    if (!QFile::exists(QDir(folder).filePath("German.lng"))) {
        write("German.lng", 1031, false);
        write("English.lng", 1033, true);
        for (int f = 0; f < files; ++f)
            write(QStringLiteral("Lang%1.lng").arg(f), 2000 + f, false);
    }
    EditorSession state;
    HeadlessToolkit toolkit(state, MessageBox::Yes);
    state.doc().setFileNames(QDir(folder).filePath("German.lng"),
                             QDir(folder).filePath("English.lng"));
    LoadLanguageFiles(state, toolkit, state.doc().SourceFileName(), state.doc().TargetFileName());
    QStringList paths;
    for (int f = 0; f < files; ++f)
        paths << QDir(folder).filePath(QStringLiteral("Lang%1.lng").arg(f));

    const int phrases = state.doc().PhraseTable().phraseCount();
    // Returns the mean time of a row change in microseconds. Rows count from 1, and the stride
    // scatters them: with 5000 phrases, i = 1 gives row 2920 and i = 2 gives row 839.
    auto rowChanges = [&](int count) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i)
            toolkit.setGridRow(1 + int((qint64(i) * 7919) % phrases));
        return double(timer.nsecsElapsed()) / 1e3 / count;
    };
    // Measured before the reader starts, as the figure the busy run is compared with.
    const double idle = rowChanges(20000);
    std::atomic<bool> cancel(false);
    std::shared_ptr<const ReferenceTable> table;
    QElapsedTimer timer;
    timer.start();
    // The thread captures local variables by reference, so it must be joined before they go out of
    // scope. It alone sets the table, which this thread touches only after the join.
    std::thread reader([&] {
        table = ReferenceTable::Read(
            std::make_shared<const PhraseKeyIndex>(state.doc().PhraseKeyIndex()), phrases, paths,
            nullptr, cancel);
    });
    const double busy = rowChanges(20000);
    reader.join();
    // The clock has run through both the row changes and the read, so the printed time is that of
    // whichever ended later.
    const double read = ms(timer.nsecsElapsed());
    timer.restart();
    size_t shown = 0;
    // Uses the same row sequence as the row changes. The summed sizes give the mean number of
    // texts per row, rounded down.
    for (int i = 0; i < 20000; ++i)
        shown += table->forRow(1 + int((qint64(i) * 7919) % phrases)).size();
    const double perRow = double(timer.nsecsElapsed()) / 1e3 / 20000;
    std::printf("references: %d files x %d keys read in the background in %.0f ms; row change "
                "%.1f us idle, %.1f us while reading (%.2fx); texts of one row (%zu per row) "
                "%.1f us\n",
                files, keys, read, idle, busy, busy / idle, shown / 20000, perRow);
    return 0;
}

// User interface texts: mostly labels of one to three words, some sentences.
QString uiText(TextMaker &maker, std::mt19937_64 &random)
{
    // The bounds are cumulative: 45 % first word, 25 % first two words, 15 % whole sentence, 15 %
    // three sentences. A sentence is drawn from the maker even when only its first word is used.
    const int kind = int(random() % 100);
    QString text = maker.sentence();
    const QStringList words = text.split(u' ');
    if (kind < 45)
        return words.first();
    if (kind < 70)
        return words.mid(0, 2).join(u' ');
    if (kind < 85)
        return text;
    return text + u' ' + maker.sentence() + u' ' + maker.sentence();
}

// One unit substituted, inserted or deleted at a random place.
QString changeOne(QString text, std::mt19937_64 &random)
{
    // The text must not be empty, since its size is the divisor. The position is that of an
    // existing unit, so an insertion goes before a unit and never at the end.
    const qsizetype at = qsizetype(random() % quint64(text.size()));
    const QChar letter(char16_t(u'a' + random() % 26));
    switch (random() % 3) {
    case 0:
        text[at] = text[at] == letter ? QChar(u'q') : letter;
        break;
    case 1:
        text.insert(at, letter);
        break;
    default:
        text.remove(at, 1);
    }
    return text;
}

// The result indexes both the buckets and the printed names in recall, so the bounds must change
// together with them: 10 units are band 0, 11 are band 1 and 41 are band 3.
int band(qsizetype length)
{
    return length <= 10 ? 0 : length <= 20 ? 1 : length <= 40 ? 2 : 3;
}

// Recall of one-unit changes per length band, and the lookup's time per band.
int recall(const QString &db, int count, int perBand)
{
    // Fixed seeds rebuild the same list of sources on each run, which lets an existing database be
    // used again. The count must then not exceed that of the run that filled it, or texts are
    // asked that were never stored.
    TextMaker maker(11);
    std::mt19937_64 random(12);
    std::vector<QString> sources;
    sources.reserve(size_t(count));
    while (int(sources.size()) < count) {
        const QString text = uiText(maker, random);
        // Shorter texts are left out; the first band starts at 5 units.
        if (text.size() >= 5)
            sources.push_back(text);
    }
    if (!QFile::exists(db)) {
        // This handle is closed at the end of the block, so the lookups below run on a newly
        // opened memory.
        TranslationMemory memory(db);
        MemoryBatch batch{1031, 1033, QStringLiteral("/bench/English.lng"), {}};
        for (int i = 0; i < count; ++i)
            batch.pairs.push_back(
                {sources[size_t(i)], QStringLiteral("T%1").arg(i), QStringLiteral("S:K%1").arg(i)});
        QElapsedTimer timer;
        timer.start();
        const int added = memory.import(batch);
        std::printf("recall fill: %d pairs, %d entries, %.0f ms, file %.1f MB\n", count, added,
                    ms(timer.nsecsElapsed()), double(fileBytes(db)) / 1e6);
    }
    TranslationMemory memory(db);
    std::vector<std::vector<QString>> asked(4);
    // Draws until all four buckets are full, so the sources must contain texts of all four bands.
    // Texts are drawn with repetition, and those of a full band are dropped.
    for (size_t i = 0; std::any_of(asked.begin(), asked.end(),
                                   [&](const auto &b) { return int(b.size()) < perBand; });
         ++i) {
        const QString &text = sources[size_t(random() % sources.size())];
        auto &bucket = asked[size_t(band(text.size()))];
        if (int(bucket.size()) < perBand)
            bucket.push_back(text);
    }
    const char *names[] = {"5-10", "11-20", "21-40", "41+"};
    // The processor time of a lookup beside its wall time: on a shared machine the wall time
    // of the same work grows with the load, the processor time much less.
    const auto cpuMs = [] {
        // Covers only the calling thread; work a lookup might hand to other threads would not be
        // counted.
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    for (size_t b = 0; b < asked.size(); ++b) {
        std::vector<double> times, cpu;
        int found = 0;
        for (const QString &original : asked[b]) {
            // The band is that of the original: a text of 10 units asked with one inserted has 11,
            // but still counts under "5-10".
            const QString query = changeOne(original, random);
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = cpuMs();
            const auto matches = memory.lookup(1031, 1033, query);
            cpu.push_back(cpuMs() - cpuStart);
            times.push_back(ms(timer.nsecsElapsed()));
            // A hit requires the unchanged original among the matches; other similar entries do
            // not count.
            found += std::any_of(matches.begin(), matches.end(),
                                 [&](const MemoryMatch &m) { return m.source == original; });
        }
        std::sort(times.begin(), times.end());
        std::sort(cpu.begin(), cpu.end());
        // The percentiles need at least one query per band. With 200 queries p50 is index 100 and
        // p95 is index 190.
        std::printf("recall %s units, %lld entries: %d of %zu found (%.1f %%), p50 %.2f ms, "
                    "p95 %.2f ms, max %.2f ms; processor p50 %.2f ms, p95 %.2f ms\n",
                    names[b], memory.entryCount(), found, times.size(),
                    100.0 * found / double(times.size()), times[times.size() / 2],
                    times[times.size() * 95 / 100], times.back(), cpu[cpu.size() / 2],
                    cpu[cpu.size() * 95 / 100]);
    }
    return 0;
}

// A lookup of very long texts: a stored one with one unit changed.
int longText(const QString &db, int length)
{
    QFile::remove(db);
    TextMaker maker(5);
    std::mt19937_64 random(6);
    QString text;
    while (text.size() < length)
        text += maker.sentence() + u' ';
    // The loop overshoots by part of a sentence, so the cut gives exactly the length asked for.
    // The length must be at least 1, as changeOne needs a unit to change.
    text.truncate(length);
    TranslationMemory memory(db);
    MemoryBatch batch{1031, 1033, QStringLiteral("/bench/English.lng"), {}};
    batch.pairs.push_back({text, QStringLiteral("long"), QStringLiteral("S:Long")});
    // The long text is stored among 1000 short ones, so the lookup has other entries to tell it
    // from.
    for (int i = 0; i < 1000; ++i)
        batch.pairs.push_back(
            {maker.sentence(), QStringLiteral("T"), QStringLiteral("S:K%1").arg(i)});
    memory.import(batch);
    const QString query = changeOne(text, random);
    QElapsedTimer timer;
    timer.start();
    const auto matches = memory.lookup(1031, 1033, query);
    std::printf("long text of %d units: lookup %.1f ms, %zu matches, best %d %%\n", length,
                ms(timer.nsecsElapsed()), matches.size(),
                matches.empty() ? 0 : matches.front().similarity);
    return 0;
}

// What a changed source was: a translation's sources (by the target text) against the exact
// lookup by the source text, on the same pairs of a filled memory, taken in turn. The opening
// upgrades a memory of the version before (its target index) and is timed too.
int sources(const QString &db, int queries)
{
    QElapsedTimer timer;
    timer.start();
    TranslationMemory memory(db);
    const double open = ms(timer.nsecsElapsed());
    TextMaker maker(1); // the fill's texts
    std::vector<std::pair<QString, QString>> pairs;
    // Repeats the calls of the fill in the same order and keeps the pairs 0, 997, 1994 and so on.
    // For 100 queries the last is pair 98703, so the memory must have been filled with at least
    // 98704.
    for (int i = 0; int(pairs.size()) < queries; ++i) {
        const QString source = maker.sentence() + QStringLiteral(" %1").arg(i % 97);
        const QString target = maker.sentence();
        if (i % 997 == 0)
            pairs.emplace_back(source, target);
    }
    std::vector<double> exact, byTarget;
    size_t found = 0, most = 0, chosen = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto &[source, target] = pairs[i];
        for (int turn = 0; turn < 2; ++turn) {
            timer.restart();
            // The order alternates: even pairs start with the exact lookup, odd pairs with the
            // lookup by target. Whatever the first query leaves in caches thus helps both sides
            // equally often.
            if ((turn + int(i)) % 2 == 0) {
                found += memory.exactTarget(1031, 1033, source) ? 1 : 0;
                exact.push_back(ms(timer.nsecsElapsed()));
            } else {
                // As the review asks: the sources, then the one of the recorded hash.
                const std::vector<MemorySource> candidates = memory.sourcesOf(1031, 1033, target);
                // Hashing the source is inside the timed part, so the figure covers the whole
                // choice and not just the query.
                const OldSourceQuery query{0, target, SourceTextHash(source), 0};
                chosen += ChooseOldSource(candidates, query) ? 1 : 0;
                most = std::max(most, candidates.size());
                byTarget.push_back(ms(timer.nsecsElapsed()));
            }
        }
    }
    // Takes the times by value, so sorting leaves the caller's list in order. The returned medians
    // form the ratio printed at the end.
    const auto line = [](const char *what, std::vector<double> times) {
        std::sort(times.begin(), times.end());
        std::printf("  %-28s median %.3f ms, 90th %.3f ms, max %.3f ms\n", what,
                    times[times.size() / 2], times[times.size() * 9 / 10], times.back());
        return times[times.size() / 2];
    };
    std::printf("sources: %zu pairs over %lld entries; opening %.0f ms\n", pairs.size(),
                memory.entryCount(), open);
    const double a = line("exact target (by source)", exact);
    const double b = line("sources of a target + choice", byTarget);
    std::printf("  ratio by-target/by-source %.2f; exact found %zu, old source chosen %zu, most "
                "sources of one target %zu\n",
                b / a, found, chosen, most);
    return 0;
}

int importPair(const QString &folder, const QString &db)
{
    QFile::remove(db);
    TranslationMemory memory(db);
    QElapsedTimer timer;
    timer.start();
    const MemoryBatch batch =
        PairsOfFiles(QDir(folder).filePath("German.lng"), QDir(folder).filePath("English.lng"));
    // Both times count from the same start, so the import alone took the total minus the read.
    const double read = ms(timer.nsecsElapsed());
    const int added = memory.import(batch);
    const double total = ms(timer.nsecsElapsed());
    // Summed after the timings, so the conversion to UTF-8 does not count in them.
    qint64 textBytes = 0;
    for (const MemoryPair &pair : batch.pairs)
        textBytes += pair.source.toUtf8().size() + pair.target.toUtf8().size();
    std::printf("import-pair: %zu pairs, %d entries, read %.0f ms, total %.0f ms; text %.1f MB, "
                "file %.1f MB (%.2fx)\n",
                batch.pairs.size(), added, read, total, double(textBytes) / 1e6,
                double(fileBytes(db)) / 1e6, double(fileBytes(db)) / double(textBytes));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Without arguments this is an empty string, which matches no command. A known command with
    // the wrong number of arguments also falls through to the usage text and exit code 2.
    const QString what = args.value(0);
    if (what == QLatin1String("fill") && args.size() == 3)
        return fill(args[1], args[2].toInt());
    if (what == QLatin1String("lookup") && args.size() == 3)
        return lookup(args[1], args[2].toInt());
    if (what == QLatin1String("distance") && args.size() == 2)
        return distance(args[1].toInt());
    if (what == QLatin1String("marks") && args.size() == 2)
        return marks(args[1].toInt());
    if (what == QLatin1String("references") && args.size() == 4)
        return references(args[1], args[2].toInt(), args[3].toInt());
    if (what == QLatin1String("recall") && args.size() == 4)
        return recall(args[1], args[2].toInt(), args[3].toInt());
    if (what == QLatin1String("long") && args.size() == 3)
        return longText(args[1], args[2].toInt());
    if (what == QLatin1String("import-pair") && args.size() == 3)
        return importPair(args[1], args[2]);
    if (what == QLatin1String("sources") && args.size() == 3)
        return sources(args[1], args[2].toInt());
    std::fprintf(
        stderr,
        "usage: memorybench fill DB N | lookup DB QUERIES | distance PAIRS | marks PAIRS |\n"
        "       references DIR FILES KEYS | import-pair DIR DB |\n"
        "       recall DB N PER_BAND | long DB UNITS | sources DB QUERIES\n");
    return 2;
}
