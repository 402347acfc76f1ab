/*
 * Picks the words worth spell checking out of user interface strings. Placeholders, escapes,
 * options, addresses, paths and names are masked, and what remains is split into tokens that hold
 * the word and its place in the text. The table compares words only; later tests cover the
 * locale's effect on capitals, the positions, broken UTF-16 and the running time on long input.
 */
#include "core/spelling/spelltokenizer.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

struct TokenCase
{
    const char *name;
    const char16_t *text;
    // The words as the dictionary would see them, so without accelerator marks: "Sa&ve" is listed
    // as "Save".
    QStringList words;
};

void PrintTo(const TokenCase &c, std::ostream *os)
{
    *os << c.name;
}

QStringList Words(const QList<SpellToken> &tokens)
{
    // Drops the positions, so that the table can compare plain lists of words.
    QStringList words;
    for (const SpellToken &token : tokens)
        words.append(token.word);
    return words;
}

class SpellTokenizerTable : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(SpellTokenizerTable, FindsTheWordsToCheck)
{
    // The locale matters: English keeps capitalised words inside a sentence, which "Save" and "Co"
    // in the accelerator case rely on.
    const SpellTokenizer tokenizer("en_US");
    EXPECT_EQ(Words(tokenizer.words(QString::fromUtf16(GetParam().text))), GetParam().words);
}

using L = QStringList;
// Some results need a second look. In "\\x41bc" the hex escape takes in "bc", so no word is left.
// A single "&" vanishes from its word, while "&&" is a literal ampersand and separates. "l’URI"
// goes because the part after the article is all capitals, and "iPhone" because of the capital
// inside it. In "{0:#,##0 bytes}" the blank does not end the placeholder, so "bytes" is no word.
INSTANTIATE_TEST_SUITE_P(
    UiStrings, SpellTokenizerTable,
    ::testing::Values(
        TokenCase{"Plain", u"Open the file", L{"Open", "the", "file"}},
        TokenCase{"PrintfPlaceholders", u"Copied %d of %s files %-10lu %.2f %1$s done",
                  L{"Copied", "of", "files", "done"}},
        TokenCase{"QtAndBracePlaceholders", u"Page %1 of %2, %L3 {0} {name} {0:N2} left",
                  L{"Page", "of", "left"}},
        TokenCase{"Escapes", u"First line\\nsecond\\tthird \\x41bc",
                  L{"First", "line", "second", "third"}},
        TokenCase{"Options", u"Use --all or -v, not --dry-run", L{"Use", "or", "not"}},
        TokenCase{"Accelerators", u"&Datei Sa&ve &&Co", L{"Datei", "Save", "Co"}},
        TokenCase{"FrenchApostrophe", u"Supprimer l'entrée et l’élément\u202F?",
                  L{"Supprimer", "l'entrée", "et", u"l’élément"_qs}},
        TokenCase{"EnglishApostrophe", u"Don't save, it's done",
                  L{"Don't", "save", "it's", "done"}},
        TokenCase{"Hyphenated", u"Le porte-monnaie du grand-père",
                  L{"Le", "porte-monnaie", "du", "grand-père"}},
        TokenCase{"AllCapsAndDigits", u"Save as PDF or MP3 in UTF8 or x64",
                  L{"Save", "as", "or", "in", "or"}},
        TokenCase{"Names", u"Open in JavaScript or iPhone", L{"Open", "in", "or"}},
        TokenCase{"Addresses", u"See https://example.org/a?b=c or www.example.com", L{"See", "or"}},
        TokenCase{"Email", u"Write to support@example.com today", L{"Write", "to", "today"}},
        TokenCase{"Paths",
                  u"Saved to C:\\Windows\\System or \\\\server\\share and /usr/share/app now",
                  L{"Saved", "to", "or", "and", "now"}},
        TokenCase{"FileNames", u"Language files (*.lng) like German.lng",
                  L{"Language", "files", "like"}},
        TokenCase{"Markup", u"<b>Bold</b> &amp; plain", L{"Bold", "plain"}},
        TokenCase{"NumbersAndIdentifiers", u"Row 12 of 3,400 in max_size, e.g. fstat()",
                  L{"Row", "of", "in"}},
        TokenCase{"QuotedNames", u"Run « tar » or \"apt-get\" on the .desktop file",
                  L{"Run", "or", "on", "the", "file"}},
        TokenCase{"Elision", u"Ouvrir l’URI", L{"Ouvrir"}},
        // Placeholders as the checks read them: no half of one is a word.
        TokenCase{"PrintfAsTheChecksReadIt", u"Wrote %Id items, % d left, %*1$d done",
                  L{"Wrote", "items", "left", "done"}},
        TokenCase{"BraceFormatWithBlanks", u"Total {0:#,##0 bytes} used", L{"Total", "used"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SpellTokenizer, CapitalsInsideASentenceAreNamesOutsideEnglishAndGerman)
{
    // A full stop, a question mark and a colon each start a new sentence, so "Feuille", "Oui" and
    // "Ouvrir" stay. "Zstandard" and "d'Excel" stand inside one and count as names in French.
    const QString text = QStringLiteral("Archive Zstandard. Feuille d'Excel ? Oui: Ouvrir");
    EXPECT_EQ(Words(SpellTokenizer("fr_FR").words(text)),
              (QStringList{"Archive", "Feuille", "Oui", "Ouvrir"}));
    // English and German keep the two names as well, which makes six words.
    for (const char *locale : {"en_GB", "de_DE"})
        EXPECT_EQ(Words(SpellTokenizer(locale).words(text)).size(), 6) << locale;
}

TEST(SpellTokenizer, SpansCoverTheWordInTheTextAsGiven)
{
    const SpellTokenizer tokenizer;
    const QString text = QStringLiteral("%s Sa&ve l'entrée");
    const QList<SpellToken> tokens = tokenizer.words(text);
    ASSERT_EQ(tokens.size(), 2);
    // The length covers "Sa&ve" with its ampersand, 5 units, although the word has only 4. A
    // caller must therefore use the token's length, not the word's, to mark the text.
    EXPECT_EQ(tokens[0], (SpellToken{3, 5, QStringLiteral("Save")}));
    EXPECT_EQ(text.mid(tokens[1].start, tokens[1].length), QStringLiteral("l'entrée"));
}

// A lone surrogate (a cut text) used to leave the whole text unmasked.
TEST(SpellTokenizer, LoneSurrogateKeepsTheMasks)
{
    // The surrogate splits "d" from "itte". Without the masks, the "t" of the escape and the "s"
    // of the placeholder would turn up in the words.
    const QString text = QStringLiteral("zweite\\td") + QChar(0xDF72) + QStringLiteral("itte %s");
    EXPECT_EQ(Words(SpellTokenizer().words(text)), (QStringList{"zweite", "d", "itte"}));
}

// Every position of a long run without spaces used to be tried as the start of an address or
// a path: a few thousand units took seconds. The ctest time limit catches a return of that.
TEST(SpellTokenizer, LongRunsWithoutSpacesAreReadOnce)
{
    const SpellTokenizer tokenizer;
    // Each run is 100,000 units long: one solid, one with hyphens and one with dots, which may be
    // parts of words, options, addresses or file names.
    for (const QString &run :
         {QString(100000, QLatin1Char('x')), QStringLiteral("x-").repeated(50000),
          QStringLiteral("x.").repeated(50000)}) {
        // The patterns that opened with such a run, each tried at its end.
        for (const QString &end : {QStringLiteral("/ end"), QStringLiteral("@ end"),
                                   QStringLiteral("* end"), QStringLiteral(". end")}) {
            // What becomes of the run itself is left open; only the word after the blank must be
            // found, which shows that reading went on to the end.
            const QList<SpellToken> tokens = tokenizer.words(run + end);
            ASSERT_FALSE(tokens.isEmpty());
            EXPECT_EQ(tokens.last().word, QStringLiteral("end"));
        }
    }
}

} // namespace
