/*
 * Tests how the text a translation was once made for is found again. The memory is asked for the
 * sources that share a given translation, and ChooseOldSource then picks one of them by the hash
 * of its text, or none. Older states of the database are produced by running SQL on the file
 * directly, between openings of the memory. That way the tests also cover rows and an index in an
 * older layout, and the upgrade that a writable opening performs.
 */
#include "core/editor/reviewrecord.h"
#include "core/memory/oldsources.h"
#include "core/memory/translationmemory.h"
#include "testfiles.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

constexpr int German = 1031;
constexpr int English = 1033;
constexpr int French = 1036;

MemoryBatch Batch(int sourceLang, int targetLang, std::vector<MemoryPair> pairs)
{
    return {sourceLang, targetLang, QStringLiteral("/lng/English.lng"), std::move(pairs)};
}

// Runs SQL on the file behind the memory's back, as an older version or another program would.
void Exec(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // Takes several statements separated by semicolons and stops at the first one that fails.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

QStringList Sources(TranslationMemory &memory, int sourceLang, int targetLang,
                    const QString &target)
{
    QStringList texts;
    for (const MemorySource &found : memory.sourcesOf(sourceLang, targetLang, target))
        texts << found.source;
    return texts;
}

class OldSourcesTest : public ::testing::Test
{
protected:
    TestFolder dir;
    // Built from `dir`, which must therefore be declared first. The tests open the memory
    // themselves, because some of them change the file between two openings.
    QString path = dir.path(QStringLiteral("memory.sqlite"));
};

} // namespace

// A translation's sources: its language pair only, the newest first, each once, rows an older
// version stored as text included.
TEST_F(OldSourcesTest, ATranslationGivesItsSourcesOfItsLanguagePairNewestFirst)
{
    TranslationMemory memory(path);
    // The word "Schließen" is split after its hex escape because the following "e" is a hex digit
    // and would be read as part of it.
    memory.import(Batch(German, English,
                        {{"Beenden", "Exit", "Menu:Quit"},
                         {"Schlie\xc3\x9f"
                          "en",
                          "Close", "Menu:Close"},
                         {"Programm beenden", "Exit", "Menu:Quit"}}));
    memory.import(Batch(German, French, {{"Verlassen", "Exit", "Menu:Quit"}}));
    memory.import(Batch(French, English, {{"Quitter", "Exit", "Menu:Quit"}}));
    // Entries imported in quick succession could share a time, which would leave "newest first"
    // undecided. With the id as time, later entries are newer, and the row inserted next with time
    // 0 is the oldest.
    Exec(path, "UPDATE entries SET time = id");
    // A row of the first version: the target as text.
    Exec(path, "INSERT INTO sources(id, lang, hash, text) VALUES(99, 1031, 0, 'Abbrechen');"
               "INSERT INTO entries(source_id, target_lang, target, file_id, key, time) "
               "VALUES(99, 1033, 'Exit', 1, 'Old:Key', 0)");

    // "Schließen" is missing because its translation is "Close"; the French source of the same
    // "Exit" belongs to another pair. The two checks further down show that letter case counts and
    // that an empty translation has no sources.
    EXPECT_EQ(Sources(memory, German, English, QStringLiteral("Exit")),
              (QStringList{"Programm beenden", "Beenden", "Abbrechen"}));
    EXPECT_EQ(Sources(memory, German, French, QStringLiteral("Exit")), QStringList{"Verlassen"});
    EXPECT_EQ(Sources(memory, German, English, QStringLiteral("exit")), QStringList());
    EXPECT_EQ(Sources(memory, German, English, QString()), QStringList());
    // The same pair learnt again adds no second source.
    memory.import(Batch(German, English, {{"Beenden", "Exit", "Other:Quit"}}));
    EXPECT_EQ(Sources(memory, German, English, QStringLiteral("Exit")).size(), 3);
}

// A version 3 memory, as that version left it: read as it is, then brought up to date by the
// first writable opening, where its translations index starts with the target.
TEST_F(OldSourcesTest, AVersionThreeMemoryIsReadAsItIsAndUpgradedByAWritableOpening)
{
    {
        TranslationMemory memory(path);
        memory.import(Batch(German, English, {{"Beenden", "Exit", "Menu:Quit"}}));
    }
    // Puts back the old column order under the same index name and lowers the stored version
    // number, so the file looks like one left by version 3.
    Exec(path, "DROP INDEX entries_by_target;"
               "CREATE INDEX entries_by_target ON entries(source_id, target_lang, target);"
               "PRAGMA user_version=3;");
    // Lists the index's columns in their order, joined by commas, over a connection of its own, so
    // it shows what is in the file and not what an open memory believes.
    const auto indexColumns = [&] {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_stmt *info = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT group_concat(name) FROM pragma_index_info('entries_by_target')",
                           -1, &info, nullptr);
        sqlite3_step(info);
        // Copied into a QString before the statement is finalized, since SQLite's text pointer is
        // no longer valid after that.
        const QString columns =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 0)));
        sqlite3_finalize(info);
        sqlite3_close(db);
        return columns;
    };
    const auto version = [&] {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_stmt *pragma = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &pragma, nullptr);
        sqlite3_step(pragma);
        const int found = sqlite3_column_int(pragma, 0);
        sqlite3_finalize(pragma);
        sqlite3_close(db);
        return found;
    };
    {
        // A read-only opening must answer both kinds of question from the old layout and leave
        // version and index untouched, which is checked once it is closed.
        TranslationMemory readOnly(path, TranslationMemory::Access::ReadOnly);
        EXPECT_EQ(Sources(readOnly, German, English, QStringLiteral("Exit")),
                  QStringList{"Beenden"});
        EXPECT_EQ(readOnly.exactTarget(German, English, QStringLiteral("Beenden")),
                  QStringLiteral("Exit"));
    }
    EXPECT_EQ(version(), 3);
    EXPECT_EQ(indexColumns(), QStringLiteral("source_id,target_lang,target"));

    TranslationMemory memory(path);
    // Read while the memory is still open, so the upgrade has to be complete and committed by the
    // time the constructor returns.
    EXPECT_EQ(version(), 4);
    // SQLite can search an index only by its leading columns. sourcesOf knows the target and the
    // language but not the source, so the target has to come first.
    EXPECT_EQ(indexColumns(), QStringLiteral("target,target_lang,source_id"));
    EXPECT_EQ(Sources(memory, German, English, QStringLiteral("Exit")), QStringList{"Beenden"});
    // The upgraded memory still recognises the pair it had: "Beenden" = "Exit" is known, and only
    // "Beenden" = "Quit" is added.
    EXPECT_EQ(
        memory.import(Batch(German, English,
                            {{"Beenden", "Exit", "Menu:Quit"}, {"Beenden", "Quit", "Menu:Quit"}})),
        1);
}

// Which of a translation's sources the key's translation was made for.
TEST(OldSourceChoice, TheRecordedHashPicksTheSourceAndNothingIsGuessedAgainstIt)
{
    const QString present = QStringLiteral("Beenden und speichern");
    // Listed newest first, the order sourcesOf gives; the number is the time.
    const std::vector<MemorySource> candidates = {
        {QStringLiteral("Programm beenden"), 30},       // newest
        {QStringLiteral("Beenden  und speichern"), 20}, // the present text, spaced otherwise
        {QStringLiteral("Beenden\\nSpeichern"), 15},    // a stored line break
        {QStringLiteral("Beenden"), 10},
    };
    struct Case
    {
        const char *name;
        std::optional<QString> recordedFor; // the text whose hash the record holds
        std::vector<MemorySource> candidates;
        std::optional<QString> expected;
    } cases[] = {
        {"the recorded one, though older", QStringLiteral("Beenden"), candidates,
         QStringLiteral("Beenden")},
        {"decoded before hashing", QStringLiteral("Beenden\r\nSpeichern"), candidates,
         QStringLiteral("Beenden\r\nSpeichern")},
        {"no candidate has the recorded hash", QStringLiteral("Schliessen"), candidates,
         std::nullopt},
        {"no recorded hash: the newest", std::nullopt, candidates,
         QStringLiteral("Programm beenden")},
        {"no recorded hash: the present text is no old one",
         std::nullopt,
         {candidates[1], candidates[3]},
         QStringLiteral("Beenden")},
        {"nothing in the memory", QStringLiteral("Beenden"), {}, std::nullopt},
    };
    // With a recorded hash only a candidate with that hash will do: "Schliessen" fits none, so the
    // answer is empty instead of the newest. Without one, the newest is taken whose hash differs
    // from the present text's. "Beenden  und speichern" is passed over there, as extra spaces do
    // not change the hash, and "Beenden" is chosen.
    for (const Case &c : cases) {
        OldSourceQuery query{0, QStringLiteral("Exit"), std::nullopt, SourceTextHash(present)};
        if (c.recordedFor)
            query.recordedHash = SourceTextHash(*c.recordedFor);
        // The answer is the decoded text: the stored backslash and n come back as "\r\n".
        EXPECT_EQ(ChooseOldSource(c.candidates, query), c.expected) << c.name;
    }
}
