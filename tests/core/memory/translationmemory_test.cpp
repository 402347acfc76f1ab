#include "core/memory/translationmemory.h"
#include "testfiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

constexpr int German = 1031;
constexpr int English = 1033;
constexpr int French = 1036;

MemoryBatch Batch(int sourceLang, int targetLang, std::vector<MemoryPair> pairs)
{
    return {sourceLang, targetLang, QStringLiteral("/lng/English.lng"), std::move(pairs)};
}

class MemoryTest : public ::testing::Test
{
protected:
    TestFolder dir;
    QString path = dir.path(QStringLiteral("memory.sqlite"));
};

} // namespace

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
        EXPECT_EQ(got, want) << c.query;
    }

    const auto best = memory.lookup(German, English, QStringLiteral("Datei speichern"), 1);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].file, QStringLiteral("/lng/English.lng"));
    EXPECT_EQ(best[0].key, QStringLiteral("Menu:Save"));
    EXPECT_EQ(memory.exactTarget(German, French, QStringLiteral("Datei speichern")),
              QStringLiteral("Enregistrer"));
    EXPECT_FALSE(memory.exactTarget(English, German, QStringLiteral("Datei speichern")));
}

TEST_F(MemoryTest, ImportTwiceAddsNothingNewButKeepsAChangedTranslation)
{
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
    EXPECT_EQ(memory.import(Batch(German, English, {{"Öffnen", "Open…", "A:1"}})), 1);
    EXPECT_EQ(memory.sourceCount(), 2);
    EXPECT_EQ(memory.lookup(German, English, QStringLiteral("Öffnen")).size(), 2u);
}

TEST_F(MemoryTest, ACorruptOrForeignFileGivesOneErrorNamingIt)
{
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
        try {
            TranslationMemory memory(file);
            memory.lookup(German, English, QStringLiteral("Datei"));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const MemoryError &error) {
            EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
        }
        EXPECT_EQ(ReadFileBytes(file), c.bytes) << c.name << ": the file was changed";
    }
}

TEST_F(MemoryTest, TwoConnectionsShareTheFile)
{
    TranslationMemory first(path);
    TranslationMemory second(path);
    first.import(Batch(German, English, {{"Drucken", "Print", "A:1"}}));
    EXPECT_EQ(second.exactTarget(German, English, QStringLiteral("Drucken")),
              QStringLiteral("Print"));
    // Both write; neither sees a duplicate of the other's entry.
    second.import(Batch(German, English, {{"Drucken", "Print", "A:1"}, {"Suchen", "Find", "A:2"}}));
    first.import(Batch(German, English, {{"Suchen", "Find", "A:2"}}));
    EXPECT_EQ(first.entryCount(), 2);
    EXPECT_EQ(first.lookup(German, English, QStringLiteral("Suchen")).size(), 1u);
    EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
}
