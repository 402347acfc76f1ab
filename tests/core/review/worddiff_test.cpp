/*
 * Runs WordDiff on pairs of texts and checks the parts it returns in three ways: against a compact
 * picture, by spelling both input texts out again from the parts, and by checking that
 * neighbouring parts differ in kind. The picture pins where the words split, and the spelling
 * shows that no character was lost or invented. A second test covers a text with too many distinct
 * words to be compared word by word.
 */
#include "core/review/worddiff.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using K = WordDiffPart::Kind;

// "-x" removed, "+x" added, "x" kept: a compact picture of the parts.
QString Picture(const std::vector<WordDiffPart> &parts)
{
    QStringList out;
    for (const WordDiffPart &part : parts)
        out << (part.kind == K::Removed ? QStringLiteral("-")
                : part.kind == K::Added ? QStringLiteral("+")
                                        : QString()) +
                   part.text;
    return out.join(QLatin1Char('|'));
}

// Leaving out one kind gives back one input: for "-Quit|+Leave| now", skipping Added spells "Quit
// now" and skipping Removed spells "Leave now".
QString Spelled(const std::vector<WordDiffPart> &parts, K skipped)
{
    QString text;
    for (const WordDiffPart &part : parts)
        if (part.kind != skipped)
            text += part.text;
    return text;
}

} // namespace

TEST(WordDiff, MarksWholeWordsAndKeepsBothTextsSpelledOut)
{
    const struct
    {
        const char *name;
        const char16_t *before;
        const char16_t *after;
        const char16_t *picture;
    } cases[] = {
        {"same text", u"Open file", u"Open file", u"Open file"},
        {"both empty", u"", u"", u""},
        {"all new", u"", u"Quit", u"+Quit"},
        {"all gone", u"Quit", u"", u"-Quit"},
        {"one word replaced: the whole word, not its letters", u"Beenden", u"Beendet",
         u"-Beenden|+Beendet"},
        {"removed reads before added", u"Quit now", u"Leave now", u"-Quit|+Leave| now"},
        {"words added at the end", u"Quit", u"Quit and save all", u"Quit|+ and save all"},
        {"punctuation is a token of its own", u"Save.", u"Save!", u"Save|-.|+!"},
        {"a word moved", u"red green blue", u"green blue red", u"-red |green blue|+ red"},
        {"text without spaces splits at ICU's word boundaries", u"東京に行く", u"大阪に行く",
         u"-東京|+大阪|に行く"},
        {"line breaks are kept as they are", u"one\r\ntwo", u"one\r\nthree",
         u"one\r\n|-two|+three"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = QString::fromUtf16(c.before);
        const QString after = QString::fromUtf16(c.after);
        const std::vector<WordDiffPart> parts = WordDiff(before, after);
        EXPECT_EQ(Picture(parts), QString::fromUtf16(c.picture));
        EXPECT_EQ(Spelled(parts, K::Added), before);
        EXPECT_EQ(Spelled(parts, K::Removed), after);
        // Starts at the second part, so a result with no parts or one part passes without a
        // comparison.
        for (size_t i = 1; i < parts.size(); ++i)
            EXPECT_NE(parts[i].kind, parts[i - 1].kind) << "runs of one kind are joined";
    }
}

TEST(WordDiff, MoreDistinctWordsThanUnitsFallsBackToWholeTexts)
{
    // 70,000 distinct words cannot each be one UTF-16 unit: the texts are shown whole.
    QString before, after;
    for (int i = 0; i < 70000; ++i)
        before += QStringLiteral("w%1 ").arg(i);
    // The first 70,000 words are the same in both texts, so a word by word result would keep them
    // and add only "end".
    after = before + QStringLiteral("end");
    const std::vector<WordDiffPart> parts = WordDiff(before, after);
    // Stops the test here on another count, as the lines below index both parts.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], (WordDiffPart{K::Removed, before}));
    EXPECT_EQ(parts[1], (WordDiffPart{K::Added, after}));
}
