#include "core/search/phrasematcher.h"

#include <gtest/gtest.h>

namespace {

struct ContainsCase
{
    const char16_t *text;
    const char16_t *find;
    bool matchCase;
    bool expected;
};

const ContainsCase containsCases[] = {
    {u"Datei laden", u"Datei", true, true},
    {u"Datei laden", u"datei", true, false},
    {u"Datei laden", u"datei", false, true},
    {u"DATEI", u"dAtEi", false, true},
    {u"laden", u"laden", true, true},
    {u"lade", u"laden", false, false},
    {u"Datei", u"", false, false},
    {u"Datei", u"", true, false},
    {u"", u"a", false, false},
    {u"", u"", true, false},
    // Stored texts are compared as they stand, escapes and all.
    {u"a\\~b", u"=", false, false},
    {u"a\\~b", u"\\~", true, true},
    {u"zwei\\nZeilen", u"\\n", true, true},
    {u"zwei\\nZeilen", u"\\N", false, true},
    // Non-ASCII letters lower one unit for one.
    {u"ÄNDERN", u"ändern", false, true},
    {u"ΣΟΦΙΑ", u"σοφια", false, true},
    {u"GROẞ", u"groß", false, true},
    // Unit-by-unit lowering, not case folding: final sigma stays apart from sigma, and
    // surrogate pairs (Deseret capital and small long I) are not lowered at all.
    {u"λόγος", u"λόγοσ", false, false},
    {u"\U00010400", u"\U00010428", false, false},
    {u"x\U00010400y", u"\U00010400", false, true},
};

TEST(PhraseContains, MatchesAsTheCaseSettingSays)
{
    for (const ContainsCase &c : containsCases) {
        const QString text = QString::fromUtf16(c.text);
        const QString find = QString::fromUtf16(c.find);
        EXPECT_EQ(PhraseContains(text, find, c.matchCase), c.expected)
            << text.toStdString() << " / " << find.toStdString() << " matchCase " << c.matchCase;
    }
}

TEST(PhraseMatcher, PositionsInTheLoweredTextAreThoseOfTheText)
{
    const PhraseMatcher matcher(QStringLiteral("Ab"), false);
    const QString text = QStringLiteral("ÄxaBcAB");
    EXPECT_EQ(matcher.indexIn(text), 2);
    EXPECT_EQ(matcher.indexIn(text, 3), 5);
    EXPECT_EQ(matcher.indexIn(text, 6), -1);
    EXPECT_EQ(matcher.indexIn(text, 42), -1);
}

} // namespace
