/*
 * Tests a translation memory kept in one SQLite file: importing pairs, ranked lookup of similar
 * texts, damage, shared use and the upgrade of older files. The usual path is to fill the file
 * through import() with pairs wrapped by Batch(), then read it back with lookup(), exactTarget()
 * or the counts. Tests of damaged or older files change the file through raw sqlite3 calls and
 * close that handle before a new TranslationMemory opens it, because the opening itself or the
 * first reads after it are what they check.
 */
#include "core/memory/translationmemory.h"
#include "testfiles.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The German and English values also stand as bare numbers in the SQL of the version-one test, so
// a change here must be made there too.
constexpr int German = 1031;
constexpr int English = 1033;
constexpr int French = 1036;

// Every batch names the same file. The ranking test expects that path back in its match, and the
// version-one test writes it into its files table.
MemoryBatch Batch(int sourceLang, int targetLang, std::vector<MemoryPair> pairs)
{
    return {sourceLang, targetLang, QStringLiteral("/lng/English.lng"), std::move(pairs)};
}

// googletest builds a new fixture for each test, so what one test imports is not carried to the
// next through these members.
class MemoryTest : public ::testing::Test
{
protected:
    // Must stay declared before path: members are initialised in this order, and the initialiser
    // of path calls dir.path().
    TestFolder dir;
    QString path = dir.path(QStringLiteral("memory.sqlite"));
};

} // namespace

// The expected similarities fit the share of units left unchanged in the longer text, cut down to
// a whole percent. "Datei speichern!" is one edit in 16 units, 15/16 = 93.75, so 93. "Datei
// senden" is five edits from the 15-unit query, 10/15 = 66.7, so 66.
TEST_F(MemoryTest, LookupRanksExactThenVariantsAndDropsOtherLanguagePairs)
{
    TranslationMemory memory(path);
    memory.import(Batch(German, English,
                        {{"Datei speichern", "Save file", "Menu:Save"},
                         {"datei speichern", "save file", "Menu:save"},
                         {"Datei speichern!", "Save file!", "Menu:Save2"},
                         {"Speichern Datei", "File save", "Menu:Save3"},
                         {"Datei senden", "Send file", "Menu:Send"}, // the decoy
                         {"Ganz anderer Text", "Something else", "Menu:Other"},
                         {"Ja", "Yes", "Button:Yes"}}));
    // The same source text under another target language: it must answer exactTarget(German,
    // French) below, yet never appear among the English matches.
    memory.import(Batch(German, French, {{"Datei speichern", "Enregistrer", "Menu:Save"}}));

    struct Case
    {
        const char *query;
        std::vector<std::pair<const char *, int>> expected; // target, similarity
    } cases[] = {
        {"Datei speichern",
         // Ties rank by time, then by target text; the decoy comes last.
         {{"Save file", 100},
          {"Save file!", 93},
          {"save file", 93},
          {"File save", 88},
          {"Send file", 66}}},
        {"Ja", {{"Yes", 100}}},                           // too short for a trigram
        {"Nein", {}},                                     // nothing alike
        {"Ganz anderer Text.", {{"Something else", 94}}}, // punctuation
    };
    for (const Case &c : cases) {
        const auto matches = memory.lookup(German, English, QString::fromUtf8(c.query));
        std::vector<std::pair<QString, int>> got;
        for (const MemoryMatch &m : matches)
            got.emplace_back(m.target, m.similarity);
        std::vector<std::pair<QString, int>> want;
        for (const auto &[target, similarity] : c.expected)
            want.emplace_back(QString::fromUtf8(target), similarity);
        // Vectors compare element by element, so this checks the ranking as well as the set of
        // matches. "Save file!" stands before "save file" at an equal 93 because a capital S sorts
        // before a small one.
        EXPECT_EQ(got, want) << c.query;
    }

    // With a limit of one only the top match is left, and it has to carry the file of its batch
    // and the key of its pair.
    const auto best = memory.lookup(German, English, QStringLiteral("Datei speichern"), 1);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].file, QStringLiteral("/lng/English.lng"));
    EXPECT_EQ(best[0].key, QStringLiteral("Menu:Save"));
    EXPECT_EQ(memory.exactTarget(German, French, QStringLiteral("Datei speichern")),
              QStringLiteral("Enregistrer"));
    // The direction counts: a text stored with German as its source is not found when German is
    // asked for as the target.
    EXPECT_FALSE(memory.exactTarget(English, German, QStringLiteral("Datei speichern")));
}

TEST_F(MemoryTest, ImportTwiceAddsNothingNewButKeepsAChangedTranslation)
{
    // The third pair has an empty translation and is skipped, which is why the first import
    // reports 2 and not 3.
    const MemoryBatch batch =
        Batch(German, English,
              {{"Öffnen", "Open", "A:1"}, {"Schließen", "Close", "A:2"}, {"Leer", "", "A:3"}});
    {
        TranslationMemory memory(path);
        EXPECT_EQ(memory.import(batch), 2);
    }
    TranslationMemory memory(path); // reopened from the file
    EXPECT_EQ(memory.import(batch), 0);
    EXPECT_EQ(memory.entryCount(), 2);
    // The same source and key with a different translation is stored beside the old one instead of
    // replacing it. One entry is added, the two sources stay two, and the lookup gives both
    // translations.
    EXPECT_EQ(memory.import(Batch(German, English, {{"Öffnen", "Open…", "A:1"}})), 1);
    EXPECT_EQ(memory.sourceCount(), 2);
    EXPECT_EQ(memory.lookup(German, English, QStringLiteral("Öffnen")).size(), 2u);
}

TEST_F(MemoryTest, ACorruptOrForeignFileGivesOneErrorNamingIt)
{
    // The first case is 6000 bytes of plain text. The second starts like a real database and has
    // only 0xff bytes where the rest of the header belongs; the length 16 is spelled out because
    // that opening ends in a null byte, which would be lost if the literal were read as a C
    // string.
    struct Case
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"text", QByteArray("this is no database\n").repeated(300)},
        {"truncated header", QByteArray("SQLite format 3\0", 16) + QByteArray(500, '\xff')},
    };
    for (const Case &c : cases) {
        const QString file = dir.write(QString::fromLatin1(c.name) + ".sqlite", c.bytes);
        // Opening and the first lookup share one try block, so the error may come from either of
        // them.
        try {
            TranslationMemory memory(file);
            memory.lookup(German, English, QStringLiteral("Datei"));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const MemoryError &error) {
            EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
        }
        // A file that cannot be used must stay as it was, byte for byte, since it may belong to
        // something else.
        EXPECT_EQ(ReadFileBytes(file), c.bytes) << c.name << ": the file was changed";
    }
}

// An index whose entries no longer match its table passes SQLite's quick check, yet makes
// lookups answer "no match" where the table has one: the check before a fill must see it.
TEST_F(MemoryTest, AnIndexAtOddsWithItsTableIsDamage)
{
    {
        TranslationMemory memory(path);
        memory.import(
            Batch(German, English, {{"Drucken", "Print", "A:1"}, {"Suchen", "Find", "A:2"}}));
        // An untouched memory has to pass first; otherwise the error expected below would prove
        // nothing about the changed index.
        EXPECT_NO_THROW(memory.checkIntegrity());
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // The index's definition changed under its entries: what a stray byte in it amounts to.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "PRAGMA writable_schema=ON;"
                     "UPDATE sqlite_schema SET sql='CREATE INDEX entries_by_target ON "
                     "entries(target_lang, target, source_id)' WHERE name='entries_by_target';",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Closed before the memory opens the file, so that its connection reads the altered definition
    // from the start.
    sqlite3_close(db);

    // Opened outside the try block on purpose: this damage does not stop the opening, and only
    // checkIntegrity() is expected to report it.
    TranslationMemory memory(path);
    try {
        memory.checkIntegrity();
        ADD_FAILURE() << "no error";
    } catch (const MemoryError &error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
    }
}

// A table whose declared shape was changed (here "id" no longer the row's number) passes
// SQLite's checks but loses every entry it is asked for: refused when opened.
TEST_F(MemoryTest, ATableNotShapedAsWeMakeItIsRefused)
{
    {
        TranslationMemory memory(path);
        memory.import(Batch(German, English, {{"Drucken", "Print", "A:1"}}));
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // SQLite makes a column the row's number only if its type is exactly INTEGER. With one letter
    // changed, id becomes an ordinary column, and the rows already written hold null there.
    // replace() leaves the text alone if it finds nothing, so the wording must match the
    // definition the memory creates; otherwise the open succeeds and the test fails with "no
    // error".
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA writable_schema=ON;"
                           "UPDATE sqlite_schema SET sql=replace(sql, 'id INTEGER PRIMARY KEY', "
                           "'id INTEGEX PRIMARY KEY') WHERE name='sources';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Here the constructor itself must throw, and its message must name both the file and the
    // table.
    try {
        TranslationMemory memory(path);
        ADD_FAILURE() << "no error";
    } catch (const MemoryError &error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("sources")) << error.message().toStdString();
    }
}

TEST_F(MemoryTest, TwoConnectionsShareTheFile)
{
    TranslationMemory first(path);
    TranslationMemory second(path);
    // Written after the second connection was opened, so the second must see new entries without
    // being reopened.
    first.import(Batch(German, English, {{"Drucken", "Print", "A:1"}}));
    EXPECT_EQ(second.exactTarget(German, English, QStringLiteral("Drucken")),
              QStringLiteral("Print"));
    // Both write; neither sees a duplicate of the other's entry.
    second.import(Batch(German, English, {{"Drucken", "Print", "A:1"}, {"Suchen", "Find", "A:2"}}));
    // "Suchen" was added through the other connection. The import has to check the file and not
    // just what this object wrote, or the count would be three.
    first.import(Batch(German, English, {{"Suchen", "Find", "A:2"}}));
    EXPECT_EQ(first.entryCount(), 2);
    EXPECT_EQ(first.lookup(German, English, QStringLiteral("Suchen")).size(), 1u);
    // SQLite normally removes the -wal file when the last connection closes, so this check only
    // works while both memories are alive.
    EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
}

TEST_F(MemoryTest, ShortTextsOneEditAwayAreFoundAmongManyCloserLookingTexts)
{
    // 400 texts share more trigrams with the queries than the stored text does ("umspx",
    // "len"), each two edits away: the trigram candidates alone are all decoys.
    std::vector<MemoryPair> pairs = {{"umspulen", "rewind", "A:0"}, {"Ok", "OK", "A:1"}};
    // The two middle letters run from a to t each, which gives 20 * 20 = 400 different decoys: i =
    // 0 makes "umspxaalen", i = 21 makes "umspxbblen". The query "umspxlen" shares four trigrams
    // with such a decoy (ums, msp, spx, len) but only three with "umspulen" (ums, msp, len).
    for (int i = 0; i < 400; ++i) {
        const QString middle = QString(QChar(u'a' + i % 20)) + QChar(u'a' + i / 20);
        pairs.push_back({"umspx" + middle + "len", "decoy", QStringLiteral("B:%1").arg(i)});
    }
    TranslationMemory memory(path);
    memory.import(Batch(German, English, std::move(pairs)));

    struct Case
    {
        const char *query, *source;
        int similarity;
    } cases[] = {
        {"umspxlen", "umspulen", 87},  // substituted
        {"umsulen", "umspulen", 87},   // deleted
        {"umspuleen", "umspulen", 88}, // inserted
        {"xumspulen", "umspulen", 88}, // at the start
        {"umspulex", "umspulen", 87},  // at the end
        {"UMSPULEN", "umspulen", 0},   // case folded for the candidates only; too far to score
        {"Oj", "Ok", 0},               // 50 %: found, but below the minimum
    };
    for (const Case &c : cases) {
        const auto matches = memory.lookup(German, English, QString::fromUtf8(c.query));
        // Decoys may be among the matches too, so the stored text is picked out by its source. A
        // text that is not found counts as similarity 0, which lets one number express both
        // outcomes.
        const auto hit = std::find_if(matches.begin(), matches.end(), [&](const MemoryMatch &m) {
            return m.source == QString::fromUtf8(c.source);
        });
        EXPECT_EQ(hit == matches.end() ? 0 : hit->similarity, c.similarity) << c.query;
    }
}

// Each query has 310 decoys that hold every one of its trigrams (the query and a number), more
// than the trigram pass can score: the stored text one edit away is found by its halves, in a
// new memory and in one made before the halves were indexed.
TEST_F(MemoryTest, LongerTextsOneEditAwayAreFoundAmongManyCloserLookingTexts)
{
    // The stored text has 39 units. One changed unit leaves 38/39, or 97 %, while a decoy adds at
    // least a space and a digit to the query and scores lower.
    const QString stored = QStringLiteral("Die Datei konnte nicht umgespult werden");
    const QStringList queries = {
        QStringLiteral("Die Dutei konnte nicht umgespult werden"), // first half
        QStringLiteral("Die Datei konnte nicht umgespult werdxn"), // second half
        QStringLiteral("Die Datei konntee nicht umgespult werden"), // inserted in the middle
        QStringLiteral("Die Datei konnte nicht umgespult werde"),  // deleted at the end
        QStringLiteral("DIE DATEI konnte nicht umgespult werden!"), // folded, then one edit
    };
    std::vector<MemoryPair> pairs = {{stored, "could not rewind", "A:0"}};
    for (const QString &query : queries) {
        for (int i = 0; i < 310; ++i)
            pairs.push_back({query + QStringLiteral(" %1").arg(i), "decoy", "B"});
    }
    const auto found = [&](TranslationMemory &memory) {
        QStringList missed;
        for (const QString &query : queries) {
            // The query in capitals differs from the stored text in seven places, 33 of 40 units
            // or 82 %, while its own decoys score above 90 %. The limit of 1000 leaves room for
            // the stored text behind them.
            const auto matches = memory.lookup(German, English, query, 1000, 50);
            if (std::none_of(matches.begin(), matches.end(),
                             [&](const MemoryMatch &m) { return m.source == stored; }))
                missed << query;
        }
        // Returning the missed queries, not a flag, makes a failure list exactly the texts that
        // were not found.
        return missed;
    };
    {
        TranslationMemory memory(path);
        memory.import(Batch(German, English, std::move(pairs)));
        EXPECT_EQ(found(memory), QStringList());
    }
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        // Turns the file back into an older one. The rows have to go as well as the version
        // number: if they stayed, the second search could succeed on them without the opening
        // having rebuilt anything.
        ASSERT_EQ(sqlite3_exec(db, "DELETE FROM source_variants; PRAGMA user_version=2;", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    TranslationMemory memory(path);
    EXPECT_EQ(found(memory), QStringList());
}

TEST_F(MemoryTest, ALongTextFindsItsNearCopyAndACancelledLookupStops)
{
    QString text;
    for (int i = 0; text.size() < 100000; ++i)
        text += QStringLiteral("Wort%1 ").arg(i % 977);
    QString query = text;
    // One unit changed in at least 100000. The exact share is above 99.99 %, and it must be cut to
    // 99, not rounded up to 100, so that 100 still means the same text. The text holds only
    // letters, digits and spaces, so '#' is a real change wherever it lands.
    query[50000] = u'#';
    TranslationMemory memory(path);
    memory.import(Batch(German, English, {{text, "long", "A:1"}, {"Kurz", "Short", "A:2"}}));

    const auto matches = memory.lookup(German, English, query);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].similarity, 99);

    // Set before the lookup starts. Even "Kurz", which is stored word for word, must then give
    // nothing.
    std::atomic<bool> cancel(true);
    EXPECT_TRUE(memory.lookup(German, English, query, 10, 60, &cancel).empty());
    EXPECT_TRUE(memory.lookup(German, English, QStringLiteral("Kurz"), 10, 60, &cancel).empty());
}

TEST_F(MemoryTest, AVersionOneMemoryOpensWithItsTextsAndGainsTheShortTextIndex)
{
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        const char *sql = R"(
CREATE TABLE sources(
    id INTEGER PRIMARY KEY, lang INTEGER NOT NULL, hash INTEGER NOT NULL, text TEXT NOT NULL);
CREATE INDEX sources_by_hash ON sources(hash);
CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE);
CREATE TABLE entries(
    id INTEGER PRIMARY KEY, source_id INTEGER NOT NULL, target_lang INTEGER NOT NULL,
    target TEXT NOT NULL, file_id INTEGER NOT NULL, key TEXT NOT NULL, time INTEGER NOT NULL);
CREATE INDEX entries_by_source ON entries(source_id, target_lang);
CREATE VIRTUAL TABLE source_trigrams USING fts5(
    text, content='', tokenize='trigram', detail='none', columnsize=0);
CREATE TABLE trigram_docs(term TEXT PRIMARY KEY, docs INTEGER NOT NULL) WITHOUT ROWID;
INSERT INTO files VALUES(1, '/lng/English.lng');
PRAGMA user_version=1;
)";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt *insert = nullptr;
        // The hash is bound and not written into the SQL because it has to equal what
        // StableTextHash gives for this text. SQLite integers are signed, hence the cast to
        // qint64.
        sqlite3_prepare_v2(db, "INSERT INTO sources VALUES(1, 1031, ?1, 'umspulen')", -1, &insert,
                           nullptr);
        sqlite3_bind_int64(insert, 1, qint64(StableTextHash(QStringLiteral("umspulen"))));
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
        // The trigram table is declared with content='' and so keeps no text of its own: rowid 1
        // is the only link from its trigrams to the row in sources, and both must carry the same
        // number.
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO source_trigrams(rowid, text) VALUES(1, 'umspulen');"
                               "INSERT INTO entries VALUES(1, 1, 1033, 'rewind', 1, 'A:1', 5);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    TranslationMemory memory(path);
    EXPECT_EQ(memory.exactTarget(German, English, QStringLiteral("umspulen")),
              QStringLiteral("rewind"));
    // One unit differs from "umspulen", so this goes beyond the exact match above and asks for a
    // similar text in the upgraded file.
    const auto matches = memory.lookup(German, English, QStringLiteral("umspxlen"));
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].target, QStringLiteral("rewind"));
    // The old entry must be recognised as the same one after the upgrade, so nothing is added and
    // the source is not stored twice.
    EXPECT_EQ(memory.import(Batch(German, English, {{"umspulen", "rewind", "A:1"}})), 0);
    EXPECT_EQ(memory.sourceCount(), 1);
}

// A text kept by many keys gives its newest translations, as many as asked; a memory made
// before the time was in the index gains it on opening.
TEST_F(MemoryTest, ATextOfManyKeysGivesItsNewestEntriesAndAnOlderMemoryGainsTheIndex)
{
    {
        TranslationMemory memory(path);
        std::vector<MemoryPair> pairs;
        // One source text with 50 translations, each under its own key. They are stored in order
        // into an empty file, so "OK 0" gets id 1 and "OK 6" gets id 7.
        for (int i = 0; i < 50; ++i)
            pairs.push_back({"OK", QStringLiteral("OK %1").arg(i), QStringLiteral("K:%1").arg(i)});
        ASSERT_EQ(memory.import(Batch(German, English, pairs)), 50);
    }
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        // Puts back the older index and hands out new times. As 7 and 50 share no factor, the 50
        // ids get 50 different times, so there are no ties, and the newest entries are neither the
        // first nor the last ones stored.
        ASSERT_EQ(sqlite3_exec(db,
                               "DROP INDEX entries_by_source_time;"
                               "DROP INDEX entries_by_target;"
                               "CREATE INDEX entries_by_source ON entries(source_id, target_lang);"
                               "UPDATE entries SET time = (id * 7) % 50;"
                               "PRAGMA user_version=2;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    TranslationMemory memory(path);
    std::vector<QString> got;
    for (const MemoryMatch &m : memory.lookup(German, English, QStringLiteral("OK"), 3))
        got.push_back(m.target);
    // Times 49, 48, 47 belong to the ids 7, 14 and 21 (7 * id mod 50).
    EXPECT_EQ(got, (std::vector<QString>{"OK 6", "OK 13", "OK 20"}));

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt *indexes = nullptr;
    // Looks at the file directly: the upgrade must add the two newer indexes and also drop
    // entries_by_source.
    sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM sqlite_master WHERE tbl_name = "
                           "'entries' AND type = 'index'", -1, &indexes, nullptr);
    ASSERT_EQ(sqlite3_step(indexes), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before sqlite3_finalize() frees it.
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(indexes, 0)),
                 "entries_by_source_time,entries_by_target");
    sqlite3_finalize(indexes);
    sqlite3_close(db);
}

TEST_F(MemoryTest, LoneSurrogatesAndNullsAreNoErrorAndNoObstacle)
{
    // SQLite joined a lone surrogate with the quote that closed the trigram term.
    TranslationMemory memory(path);
    const QString stored = QString::fromUtf16(u"Wert \xd800\"x\" da");
    memory.import(Batch(German, English, {{stored, "value", "A:1"}}));
    // The length 12 is passed because the third query holds a null, where a search for the end
    // would stop. That query and the second differ from the stored text in one unit, 11 of 12 or
    // 91 %; the first is the same text.
    for (const char16_t *query :
         {u"Wert \xd800\"x\" da", u"Wert \xdc00\"x\" da", u"Wert \0\"x\" da"})
        EXPECT_EQ(memory.lookup(German, English, QString::fromUtf16(query, 12)).size(), 1u);

    // A short text one unit away is found though it holds a lone surrogate and only the stored
    // text has a capital to fold.
    const QString short_ = QString::fromUtf16(u"\u019d\u2b00\u9d9d\0\xdf10", 5);
    memory.import(Batch(German, English, {{short_, "offices", "A:2"}}));
    // Only the first of five units differs, which leaves 4/5 or 80 %. The length is given here too
    // because the fourth unit is a null.
    const auto near =
        memory.lookup(German, English, QString::fromUtf16(u"z\u2b00\u9d9d\0\xdf10", 5));
    EXPECT_TRUE(std::any_of(near.begin(), near.end(),
                            [&](const MemoryMatch &m) { return m.source == short_; }));
}
