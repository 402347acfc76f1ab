/*
 * Pins down how language names come out of locale data and how the catalogue of selectable
 * languages is filled from them. A fake locale provider holds byte strings and a code page per
 * language id; the naming functions query it, convert the bytes to wide text and join the native
 * and English names. The catalogue runs through a fixed table of primary languages and takes an
 * entry for those the provider can name. The last test exercises the code page conversion by
 * itself.
 */
#include "fakelocaleprovider.h"
#include "core/languages/languagecatalogue.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

using Query = FakeLocaleProvider::Query;

// One language as the provider reports it, with the two texts expected from it.
struct NameCase
{
    const char *what;
    FakeLocaleProvider::Language language;
    // The one query the provider refuses, to show that a name needs the native name, the English
    // name and the code page together.
    Query failing;
    // Native name first, as in "Deutsch [German]", or a single name when both are equal. nullopt
    // means no name at all, which differs from a failed conversion: that leaves the native part
    // empty and still gives " [English]".
    std::optional<QString> display;
    // English name first, and in brackets the native one even when both are equal: "English
    // [English]".
    std::optional<QString> entry;
};

// One byte more than the longest name accepted; its first 255 bytes serve as the name that just
// fits.
const QByteArray LongName(256, 'x');

} // namespace

TEST(LanguageCatalogue, NamesFollowTheLocaleData)
{
    const NameCase cases[] = {
        {"names differ",
         {"Deutsch", "German", "1252"},
         Query::None,
         "Deutsch [German]",
         "German [Deutsch]"},
        {"names equal",
         {"English", "English", "1252"},
         Query::None,
         "English",
         "English [English]"},
        {"no code page", {"Deutsch", "German", "0"}, Query::None, std::nullopt, std::nullopt},
        {"native name in another code page",
         {"\xd0\xf3\xf1\xf1\xea\xe8\xe9", "Russian", "1251"},
         Query::None,
         QStringLiteral("Русский [Russian]"),
         QStringLiteral("Russian [Русский]")},
        {"conversion fails", {"Name", "English", "99999"}, Query::None, " [English]", "English []"},
        {"native query fails",
         {"Deutsch", "German", "1252"},
         Query::Native,
         std::nullopt,
         std::nullopt},
        {"English query fails",
         {"Deutsch", "German", "1252"},
         Query::English,
         std::nullopt,
         std::nullopt},
        {"code page query fails",
         {"Deutsch", "German", "1252"},
         Query::CodePage,
         std::nullopt,
         std::nullopt},
        {"name longer than the buffer",
         {LongName, "German", "1252"},
         Query::None,
         std::nullopt,
         std::nullopt},
        {"longest name that fits",
         {LongName.left(255), "X", "1252"},
         Query::None,
         QString(255, u'x') + " [X]",
         "X [" + QString(255, u'x') + "]"},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.what);
        FakeLocaleProvider locale;
        // The id is only the key the names are looked up by, so the English and Russian cases are
        // stored under 1031 too.
        locale.languages.insert(1031, c.language);
        locale.failing = c.failing;
        EXPECT_EQ(LanguageDisplayName(locale, 1031), c.display);
        EXPECT_EQ(CatalogueEntryText(locale, 1031), c.entry);

        LanguageCatalogue catalogue;
        FillLanguageCatalogue(locale, catalogue);
        // A language without an entry text is left out of the catalogue rather than listed with an
        // empty text.
        ASSERT_EQ(catalogue.size(), c.entry ? 1u : 0u);
        if (c.entry) {
            EXPECT_EQ(catalogue[0].text, *c.entry);
            EXPECT_EQ(catalogue[0].langId, 1031);
        }
    }
}

TEST(LanguageCatalogue, SingleNameReadInTheChosenCodePage)
{
    // 0xC0 is Cyrillic A in code page 1251 and A grave in 1252.
    FakeLocaleProvider locale;
    locale.languages.insert(1049, {"\xc0", "\xc0", "1251"});
    // Both names are the same byte, so the result is the single name without brackets, and the
    // last argument decides how that byte is read.
    EXPECT_EQ(LanguageDisplayName(locale, 1049, SingleNameCodePage::Language),
              QString(QChar(0x0410)));
    EXPECT_EQ(LanguageDisplayName(locale, 1049, SingleNameCodePage::System),
              QString(QChar(0x00C0)));
}

TEST(LanguageCatalogue, UnknownLanguagesHaveNoNames)
{
    const FakeLocaleProvider locale = FakeLocaleProvider::threeLanguages();
    EXPECT_EQ(LanguageDisplayName(locale, 0), std::nullopt);
    EXPECT_EQ(LanguageDisplayName(locale, 2057), std::nullopt);
    EXPECT_EQ(EnglishLanguageName(locale, 1036), "French");
    // Unlike the display name, a missing English name is an empty string, not nullopt.
    EXPECT_EQ(EnglishLanguageName(locale, 0), "");
    EXPECT_EQ(FallbackLanguageName(0), "unkown(0)");
    EXPECT_EQ(FallbackLanguageName(1050), "unkown(1050)");
}

TEST(LanguageCatalogue, ThreeKnownLanguagesComeInTableOrder)
{
    LanguageCatalogue catalogue;
    FillLanguageCatalogue(FakeLocaleProvider::threeLanguages(), catalogue);
    ASSERT_EQ(catalogue.size(), 3u);
    // The order is that of the table, not of the ids: 1036 comes before 1031.
    EXPECT_EQ(catalogue[0].langId, 1033);
    EXPECT_EQ(catalogue[0].text, "English [English]");
    EXPECT_EQ(catalogue[1].langId, 1036);
    EXPECT_EQ(catalogue[1].text, QStringLiteral("French [français]"));
    EXPECT_EQ(catalogue[2].langId, 1031);
}

TEST(LanguageCatalogue, EveryTableEntryKnownGivesSeventyFiveEntries)
{
    FakeLocaleProvider locale;
    for (const int primary : PrimaryLanguageTable) {
        const QByteArray name = "L" + QByteArray::number(primary);
        // 0x400 added to a primary language gives the full id: 26 | 0x400 = 1050.
        locale.languages.insert(primary | 0x400, {name, name, "1252"});
    }
    // The entry already present shows that filling appends; it also moves table index i to
    // catalogue index i + 1.
    LanguageCatalogue catalogue{{"kept", 1}};
    FillLanguageCatalogue(locale, catalogue);
    ASSERT_EQ(catalogue.size(), 76u);
    EXPECT_EQ(catalogue[0].text, "kept");
    for (size_t i = 0; i < PrimaryLanguageTable.size(); ++i)
        EXPECT_EQ(catalogue[i + 1].langId, PrimaryLanguageTable[i] | 0x400) << i;
    // Primary language 26 stands in the table twice, at indexes 12 and 58, and both places give an
    // entry with the same id.
    EXPECT_EQ(catalogue[13].langId, 1050);
    EXPECT_EQ(catalogue[59].langId, 1050);
    EXPECT_EQ(catalogue[59].text, "L26 [L26]");
    // With a duplicate id the first entry is found, 13 and not 59.
    EXPECT_EQ(IndexOfLangId(catalogue, 1050), 13);
    EXPECT_EQ(IndexOfLangId(catalogue, 2057), -1);
}

TEST(CodePageToWide, ConvertsUpToTheFirstNul)
{
    // The length 9 is passed explicitly, as the array would otherwise end at the NUL and the tail
    // would never reach the conversion.
    EXPECT_EQ(CodePageToWide(QByteArray("caf\xe9\0tail", 9), 1252), QStringLiteral("café"));
    EXPECT_EQ(CodePageToWide("\xd0\xf3", 1251), QStringLiteral("Ру"));
    EXPECT_EQ(CodePageToWide("\xc3\xa9", 65001), QStringLiteral("é"));
    EXPECT_EQ(CodePageToWide("abc", 0), "");
}
