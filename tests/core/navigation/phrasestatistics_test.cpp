/*
 * Checks how words and characters are counted, first on single texts, then over a whole language
 * pair. The pair tests take a snapshot of the session's phrase table and key index, and
 * ComputeStatistics derives the totals for the file and its sections from it. The expected numbers
 * rest on the phrases NavigationPair supplies, so changing those shifts them.
 */
#include "core/navigation/phrasestatistics.h"

#include "navigationfixture.h"

TEST(Counting, WordsAndCharactersOfDecodedTexts)
{
    // Punctuation makes no word of its own, but an apostrophe or decimal point inside a word does
    // not split it: "3 Dateien, 2.5 MB" gives 3, Dateien, 2.5 and MB.
    const struct
    {
        const char16_t *text;
        qint64 words;
        qint64 characters;
    } cases[] = {
        {u"", 0, 0},
        {u"Open file", 2, 9},
        {u"  spaces,  and... punctuation!  ", 3, 32},
        {u"x=y", 2, 3},
        {u"Zeile eins\r\nZeile zwei", 4, 21}, // a line break is one character
        {u"3 Dateien, 2.5 MB", 4, 17},
        {u"don't", 1, 5},
        {u"Ελληνικά λόγια", 2, 14},
        {u"\U0001F600 ok", 1, 4}, // a surrogate pair is one character
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(CountWords(text), c.words);
        EXPECT_EQ(CountCharacters(text), c.characters);
    }
}

using Statistics = NavigationPair;

TEST_F(Statistics, CountsTheFileAndEverySection)
{
    const PairStatistics stats = ComputeStatistics(
        SnapshotForStatistics(state.doc().PhraseTable(), state.doc().PhraseKeyIndex()));
    // keys, phrases, untranslated, words source/target, characters source/target
    EXPECT_EQ(stats.file, (TextCounts{8, 6, 3, 14, 7, 77, 25}));
    EXPECT_EQ(stats.file.untranslated, state.doc().UntranslatedCount());
    // Section counts need not add up to the file's, because a phrase used in both counts in each:
    // 3 + 4 phrases are 6 in the file, and 4 + 12 source words are 14.
    ASSERT_EQ(stats.sections.size(), 2u);
    EXPECT_EQ(stats.sections[0].section, QByteArray("Menu"));
    // "Datei öffnen" under two keys of Menu counts once there.
    EXPECT_EQ(stats.sections[0].counts, (TextCounts{4, 3, 1, 4, 3, 28, 13}));
    EXPECT_EQ(stats.sections[1].section, QByteArray("Msg"));
    EXPECT_EQ(stats.sections[1].counts, (TextCounts{4, 4, 2, 12, 6, 61, 21}));
}

TEST_F(Statistics, AnEditCountsOnceCommitted)
{
    state.doc().setRowTarget(2, QStringLiteral("Save"));
    const PairStatistics stats = ComputeStatistics(
        SnapshotForStatistics(state.doc().PhraseTable(), state.doc().PhraseKeyIndex()));
    EXPECT_EQ(stats.file.untranslated, 2);
    EXPECT_EQ(stats.file.targetWords, 8);
    // Menu had 3 phrases with 1 untranslated, so translated() rises from 2 to 3.
    EXPECT_EQ(stats.sections[0].counts.translated(), 3);
}

TEST_F(Statistics, CountsStaleKeysAndTheirPhrasesOnlyWhileTracking)
{
    StatisticsInput input =
        SnapshotForStatistics(state.doc().PhraseTable(), state.doc().PhraseKeyIndex());
    const auto key = [&](size_t i) { return QString::fromUtf8(input.keys[i].text()); };
    // The stale flags below go by position in keys, so a changed key order has to stop the test
    // here.
    ASSERT_EQ(key(0), QStringLiteral("Menu:Open"));
    ASSERT_EQ(key(3), QStringLiteral("Menu:Again"));
    ASSERT_EQ(key(5), QStringLiteral("Msg:Eq"));
    ASSERT_EQ(key(6), QStringLiteral("Msg:Open"));
    // Three keys of "Datei öffnen" (two in Menu, one in Msg) and Msg:Eq are stale.
    input.staleKey = {true, false, false, true, false, true, true, false};
    // Menu's two stale keys share one phrase, hence 2 and 1. With tracking off the flags stay set
    // but count as nothing.
    const struct
    {
        bool tracking;
        int fileKeys, filePhrases, menuKeys, menuPhrases, msgKeys, msgPhrases;
    } cases[] = {{true, 4, 2, 2, 1, 2, 2}, {false, 0, 0, 0, 0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tracking);
        input.tracking = c.tracking;
        const PairStatistics stats = ComputeStatistics(input);
        EXPECT_EQ(stats.tracking, c.tracking);
        EXPECT_EQ(stats.file.staleKeys, c.fileKeys);
        EXPECT_EQ(stats.file.stalePhrases, c.filePhrases);
        ASSERT_EQ(stats.sections.size(), 2u);
        EXPECT_EQ(stats.sections[0].counts.staleKeys, c.menuKeys);
        EXPECT_EQ(stats.sections[0].counts.stalePhrases, c.menuPhrases);
        EXPECT_EQ(stats.sections[1].counts.staleKeys, c.msgKeys);
        EXPECT_EQ(stats.sections[1].counts.stalePhrases, c.msgPhrases);
    }
}
