// The parts that work off the window thread: the memory service and the reference reader.
#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/memory/memoryimport.h"
#include "core/memory/memoryservice.h"
#include "core/memory/referencetranslations.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until `done` holds; fails the test after a generous while.
template <typename Predicate> bool SpinUntil(Predicate done)
{
    // The 20 seconds only bound a hang: the loop ends as soon as the condition holds.
    // processEvents returns when nothing is pending, so this polls rather than sleeps, and signals
    // queued from other threads are delivered here.
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition that came true in the last round before the
    // deadline still counts.
    return done();
}

// `header` goes in as it is and may hold several lines joined by "\r\n", as the French file below
// does with LangID and LangName. The keys all land in [Menu], hence names such as "Menu:Open" in
// the expectations.
QByteArray LanguageFile(const char *header, std::initializer_list<const char *> keys)
{
    QByteArray text = QByteArray("[General]\r\n") + header + "\r\n[Menu]\r\n";
    for (const char *key : keys)
        text += QByteArray(key) + "\r\n";
    return text;
}

} // namespace

TEST(MemoryServiceTest, LookupsAnswerLatestOnlyAndAFailureIsReportedOnce)
{
    TestFolder dir;
    MemoryService service(dir.path("memory.sqlite"));
    service.importBatch({1031, 1033, "f", {{"Datei öffnen", "Open file", "A:1"}}});
    std::vector<std::pair<quint64, size_t>> answers;
    // A functor connected without a context object runs in whichever thread emits the signal, so
    // filling this plain vector relies on the service emitting on the test's own thread.
    QObject::connect(&service, &MemoryService::lookedUp,
                     [&](quint64 ticket, const std::vector<MemoryMatch> &m) {
                         answers.emplace_back(ticket, m.size());
                     });
    service.waitForIdle(); // the import is in
    // The event loop does not run between these two calls, so the first lookup is already
    // superseded before an answer can be handed over here; only the second ticket may show up.
    service.lookup(1031, 1033, QStringLiteral("Datei"));
    // One character more than the stored source, so the single hit expected below has to come from
    // a near match.
    const quint64 last = service.lookup(1031, 1033, QStringLiteral("Datei öffnen!"));
    ASSERT_TRUE(SpinUntil([&] { return !answers.empty() && answers.back().first == last; }));
    EXPECT_EQ(answers.back().second, 1u);
    for (const auto &answer : answers)
        EXPECT_EQ(answer.first, last) << "a stale answer came through";

    // 4096 bytes of 'x' lack the header SQLite expects, so this file cannot be used as a database.
    const QString corrupt = dir.write("corrupt.sqlite", QByteArray(4096, 'x'));
    MemoryService broken(corrupt);
    QStringList messages;
    QObject::connect(&broken, &MemoryService::failed,
                     [&](const QString &message) { messages << message; });
    // Three different kinds of request meet the same unusable file, and together they may produce
    // one message, not three.
    broken.importBatch({1031, 1033, "f", {{"a", "b", "A:1"}}});
    broken.lookup(1031, 1033, QStringLiteral("abc"));
    broken.importFolder(dir.root());
    broken.waitForIdle();
    ASSERT_TRUE(SpinUntil([&] { return !messages.isEmpty(); }));
    // One more pass of the event loop, so that a second message still waiting would arrive before
    // the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(corrupt));
    EXPECT_FALSE(broken.available());
    EXPECT_EQ(ReadFileBytes(corrupt), QByteArray(4096, 'x'));
}

TEST(MemoryServiceTest, BatchesAreAskedForOneAfterAnotherAndAReplacedRunStops)
{
    TestFolder dir;
    MemoryService service(dir.path("memory.sqlite"));
    std::vector<int> totals;
    QObject::connect(&service, &MemoryService::batchImported,
                     [&](int added) { totals.push_back(added); });
    // Each batch one pair of its own; `first` never ends, `second` ends after three.
    const auto batches = [](QString tag, int *asked, int last) {
        return [tag, asked, last] {
            MemoryBatch batch{1031, 1033, "f", {}};
            // Calls are counted past `last` too, and a batch without pairs ends the run. With
            // `last` = 3, calls 1 to 3 give "second 1" to "second 3" and call 4 gives the empty
            // batch, hence the 4 expected below.
            if (++*asked <= last)
                batch.pairs.push_back({tag + QString::number(*asked), "t", "A:1"});
            return batch;
        };
    };
    int firstAsked = 0, secondAsked = 0;
    service.importBatches(batches("first ", &firstAsked, 1000));
    service.importBatches(batches("second ", &secondAsked, 3));
    EXPECT_EQ(secondAsked, 0) << "asked for before the batch before it was in";
    service.waitForIdle();
    // The endless run had one batch taken and was not asked again once the second run had replaced
    // it.
    EXPECT_EQ(firstAsked, 1);
    EXPECT_EQ(secondAsked, 4);
    EXPECT_EQ(totals, std::vector<int>{3}); // once, the second run's own entries
    std::vector<std::pair<quint64, size_t>> answers;
    QObject::connect(&service, &MemoryService::lookedUp,
                     [&](quint64 ticket, const std::vector<MemoryMatch> &m) {
                         answers.emplace_back(ticket, m.size());
                     });
    // "second 1" and "second 2" are one character away from this text and may come back as near
    // matches, so the check asks for at least one hit.
    const quint64 last = service.lookup(1031, 1033, QStringLiteral("second 3"));
    ASSERT_TRUE(SpinUntil([&] { return !answers.empty() && answers.back().first == last; }));
    EXPECT_GE(answers.back().second, 1u);
}

TEST(MemoryImportTest, PairsOfTheStateComeInBatchesEachRowOnceUntilAnotherLoad)
{
    TestFolder dir;
    const QString german = dir.write(
        "German.lng", LanguageFile("LangID=1031", {"Open=Öffnen", "Again=Öffnen", "Quit=Ende",
                                                   "Save=Speichern", "Find=Suchen"}));
    // Row "Öffnen" translated only under its second key; "Ende" untranslated.
    const QString english = dir.write(
        "English.lng", LanguageFile("LangID=1033", {"Again=Open", "Save=Save", "Find=Find"}));
    EditorSession state;
    FakeToolkit toolkit(state);
    state.doc().setFileNames(german, english);
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, german, english));

    // Three of the four rows are translated. With at most two pairs a batch it takes at least two
    // batches, and then an empty one ends the loop, so an empty batch must not be returned while
    // pairs remain.
    StatePairs pairs(state.doc());
    QStringList seen;
    for (MemoryBatch batch = pairs.next(2); !batch.pairs.empty(); batch = pairs.next(2)) {
        EXPECT_LE(batch.pairs.size(), 2u);
        EXPECT_EQ(batch.sourceLang, 1031);
        EXPECT_EQ(batch.file, english);
        for (const MemoryPair &pair : batch.pairs)
            seen << pair.source + '|' + pair.target + '|' + pair.key;
    }
    EXPECT_EQ(seen, (QStringList{"Öffnen|Open|Menu:Open", "Speichern|Save|Menu:Save",
                                 "Suchen|Find|Menu:Find"}));

    // Taken before the reload, so it still refers to the table that the second load replaces; it
    // has to notice this and report its end.
    StatePairs stale(state.doc());
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, german, english));
    EXPECT_TRUE(stale.next(100).pairs.empty()) << "pairs of a table no longer loaded";
}

TEST(ReferenceTranslationsTest, OtherFilesOfTheFolderAreReadAndReadAgainOnChange)
{
    TestFolder dir;
    const QString german = dir.write(
        "German.lng", LanguageFile("LangID=1031", {"Open=Öffnen", "Again=Öffnen", "Quit=Ende"}));
    const QString english = dir.write("English.lng", LanguageFile("LangID=1033", {"Open=Open"}));
    dir.write("French.lng",
              LanguageFile("LangID=1036\r\nLangName=Français", {"Open=Ouvrir", "Again=Rouvrir"}));
    dir.write("Spanish.lng", LanguageFile("LangID=1034", {"Open=Abrir", "Again=Abrir"}));

    EditorSession state;
    FakeToolkit toolkit(state);
    state.doc().setFileNames(german, english);
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, german, english));

    ReferenceTranslations references;
    int updates = 0;
    QObject::connect(&references, &ReferenceTranslations::updated, [&] { ++updates; });
    references.setPair(state.doc());
    // Both halves are needed: the count can be reached while a read is still going on, and an idle
    // reader alone does not show that the results are in.
    ASSERT_TRUE(SpinUntil([&] { return !references.reading() && updates >= 2; }));

    auto describe = [&](int row) {
        QStringList lines;
        for (const ReferenceText &r : references.forRow(row))
            lines << r.language + '|' + r.key + '|' + r.text;
        return lines.join(QLatin1Char('\n')).toStdString();
    };
    // The master and the target are left out; a second key shows only where it differs.
    EXPECT_EQ(describe(1), "Français|Menu:Open|Ouvrir\nFrançais|Menu:Again|Rouvrir\n"
                           "Spanish|Menu:Open|Abrir");
    EXPECT_EQ(describe(2), "");

    // Right after the write the reader is still idle from the last round, so waiting for
    // !reading() alone could end before the change is noticed. The remembered count forces a fresh
    // update first.
    const int before = updates;
    dir.write("Spanish.lng", LanguageFile("LangID=1034", {"Quit=Salir"}));
    ASSERT_TRUE(SpinUntil([&] { return updates > before && !references.reading(); }));
    EXPECT_EQ(describe(2), "Spanish|Menu:Quit|Salir");
    EXPECT_EQ(describe(1), "Français|Menu:Open|Ouvrir\nFrançais|Menu:Again|Rouvrir");

    // No other file left: no table (and no copy of the keys to read them with).
    const int beforeRemoval = updates;
    // Both files are gone before the event loop runs again, so the update waited for can already
    // reflect the two removals.
    QFile::remove(dir.path("Spanish.lng"));
    QFile::remove(dir.path("French.lng"));
    ASSERT_TRUE(SpinUntil([&] { return updates > beforeRemoval && !references.reading(); }));
    // The table is a null pointer now, and forRow must cope with that: the next line expects an
    // empty answer for a row that had texts before.
    EXPECT_EQ(references.table(), nullptr);
    EXPECT_EQ(describe(1), "");
}
