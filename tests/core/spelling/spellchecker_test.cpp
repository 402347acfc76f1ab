/*
 * Follows spell checking from a Windows language identifier to the misspelled words. The
 * identifier gives a locale, the locale picks a pair of dictionary files, and the checker built on
 * them also accepts the words of a personal list. Lookup and error tests work on small files in a
 * test folder, while the checking tests load the installed Hunspell dictionaries and stop if those
 * are missing. The last test runs one checker over a whole phrase table.
 */
#include "core/langfiles/fileerror.h"
#include "core/langfiles/phrasetable.h"
#include "core/spelling/personalwordlist.h"
#include "core/spelling/spellchecker.h"
#include "core/spelling/spellingrows.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// The system's dictionaries, as the install script puts them there.
SpellingFolders SystemDictionaries(const TestFolder &personal)
{
    SpellingFolders folders;
    // Only the personal folder is replaced, so words added by a test land in its own folder; the
    // dictionary folders keep their defaults.
    folders.personal = personal.root();
    return folders;
}

TEST(SpellingDictionary, LanguageIdentifiersMapThroughTheLocaleData)
{
    EXPECT_EQ(SpellingLocaleForLangID(1036), "fr_FR");
    EXPECT_EQ(SpellingLocaleForLangID(2057), "en_GB");
    EXPECT_EQ(SpellingLocaleForLangID(3082), "es_ES");
    // 0x40A is Spanish with the traditional sort order and 3082 (0xC0A) the modern one; without
    // the sort keyword both name the same locale.
    EXPECT_EQ(SpellingLocaleForLangID(0x40A), "es_ES"); // keywords dropped
    // An identifier without a locale gives an empty name, for which no dictionary is found.
    EXPECT_EQ(SpellingLocaleForLangID(0), "");
    EXPECT_EQ(SpellingLocaleForLangID(0x4FF), "");
}

TEST(SpellingDictionary, FallsBackFromRegionToLanguage)
{
    TestFolder folder;
    // The content is a mere "x", as the lookup goes by file names and loads nothing.
    for (const char *name : {"fr.aff", "fr.dic", "de_AT.aff", "de_AT.dic", "de_DE.aff", "de_DE.dic",
                             "pt_BR.aff", "pt_BR.dic", "nl_NL.aff"})
        folder.write(QString::fromLatin1(name), "x");
    const QStringList folders{folder.root()};
    const auto name = [&](const char *locale) {
        const auto found = FindDictionary(QString::fromLatin1(locale), folders);
        return found ? found->name : QStringLiteral("-");
    };
    // No fr_CA pair exists, so the bare language serves. An exact match such as de_AT comes first,
    // and pt_PT takes another region's pair because nothing nearer is there.
    EXPECT_EQ(name("fr_CA"), "fr");
    EXPECT_EQ(name("de_AT"), "de_AT");
    EXPECT_EQ(name("de_CH"), "de_DE"); // the language's own country before others
    EXPECT_EQ(name("pt_PT"), "pt_BR");
    EXPECT_EQ(name("nl_NL"), "-"); // an .aff without its .dic
    EXPECT_EQ(name(""), "-");
}

TEST(SpellChecker, FindsMisspellingsWithRealDictionaries)
{
    const TestFolder personal;
    const auto french = SpellChecker::forLanguage(1036, SystemDictionaries(personal));
    ASSERT_TRUE(french) << "hunspell-fr is not installed";
    const QString text =
        QStringLiteral("&Enregistrer le fichierr sous %s, l'entrée du porte-monnaie");
    const QList<Misspelling> found = french->check(text);
    ASSERT_EQ(found.size(), 1);
    // Positions count the text as given, with the ampersand: "&Enregistrer" fills 0 to 11, "le"
    // stands at 13, and "fichierr" starts at 16 with 8 characters. The placeholder, the elided
    // article and the hyphenated word raise nothing.
    EXPECT_EQ(found[0], (Misspelling{16, 8, QStringLiteral("fichierr")}));
    EXPECT_TRUE(
        french->suggestions(QStringLiteral("fichierr")).contains(QStringLiteral("fichier")));

    const auto english = SpellChecker::forLanguage(2057, SystemDictionaries(personal));
    ASSERT_TRUE(english) << "hunspell-en-gb is not installed";
    EXPECT_EQ(english->dictionary().name, "en_GB");
    EXPECT_TRUE(english->check(QStringLiteral("Don't change the colour of --all rows")).isEmpty());
    const QList<Misspelling> typo = english->check(QStringLiteral("Recieve the file"));
    ASSERT_EQ(typo.size(), 1);
    EXPECT_EQ(typo[0].word, "Recieve");
}

TEST(SpellChecker, AddedWordSurvivesARestartAndIgnoredWordDoesNot)
{
    const TestFolder personal;
    const QString text = QStringLiteral("Glossmith opens Tellora files");
    {
        // The inner scope ends this checker before the next one is made, so whatever the second
        // knows must come from the file.
        const auto checker = SpellChecker::forLanguage(1033, SystemDictionaries(personal));
        ASSERT_TRUE(checker);
        ASSERT_EQ(checker->check(text).size(), 2);
        checker->addToDictionary(QStringLiteral("Glossmith"));
        checker->ignoreAll(QStringLiteral("Tellora"));
        // Both words count at once in the running checker, without loading it again.
        EXPECT_TRUE(checker->check(text).isEmpty());
    }
    const auto restarted = SpellChecker::forLanguage(1033, SystemDictionaries(personal));
    const QList<Misspelling> found = restarted->check(text);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].word, "Tellora");
    // One word a line, in the language's own file.
    EXPECT_EQ(personal.read(QStringLiteral("en_US.txt")), "Glossmith\n");
    // Another language does not share the list.
    EXPECT_EQ(SpellChecker::forLanguage(1036, SystemDictionaries(personal))
                  ->check(QStringLiteral("Glossmith"))
                  .size(),
              1);
}

TEST(SpellChecker, MissingDictionaryGivesNoChecker)
{
    const TestFolder empty;
    SpellingFolders folders;
    folders.dictionaries = {empty.root()};
    folders.personal = empty.root();
    EXPECT_EQ(SpellChecker::forLanguage(1036, folders), nullptr);
    EXPECT_EQ(SpellChecker::forLanguage(0, folders), nullptr);
}

TEST(SpellChecker, UnreadableFilesAreNamed)
{
    const TestFolder folder;
    // A personal word list that is a folder cannot be read or written.
    QDir(folder.root()).mkpath(QStringLiteral("en_US.txt"));
    // Making the list does not touch the file; the error comes with the first read or add.
    const PersonalWordList list(folder.path(QStringLiteral("en_US.txt")));
    for (const auto &access : {std::function<void()>([&] { list.read(); }),
                               std::function<void()>([&] { list.add(QStringLiteral("x")); })}) {
        try {
            access();
            ADD_FAILURE() << "no error";
        } catch (const FileError &error) {
            EXPECT_TRUE(error.message().contains(list.path())) << error.message().toStdString();
        }
    }
    // A dictionary that is no dictionary.
    folder.write(QStringLiteral("xx_XX.aff"), "SET NOSUCHCODEPAGE\n");
    folder.write(QStringLiteral("xx_XX.dic"), "nonsense");
    try {
        // The dictionary's path has no extension, yet the message must name the .aff file. The
        // constructor throws here, whereas forLanguage gives null when no dictionary is found.
        SpellChecker({QStringLiteral("xx_XX"), folder.path(QStringLiteral("xx_XX"))},
                     QStringLiteral("xx_XX"), folder.root());
        ADD_FAILURE() << "no error";
    } catch (const FileError &error) {
        EXPECT_TRUE(error.message().contains(folder.path(QStringLiteral("xx_XX.aff"))));
    }
}

} // namespace

namespace {

TEST(CheckTargetRows, ChecksEveryTranslatedRowAsThePaneShowsIt)
{
    const TestFolder personal;
    const auto french = SpellChecker::forLanguage(1036, SystemDictionaries(personal));
    ASSERT_TRUE(french);
    PhraseTable table;
    table.appendPhrase(QStringLiteral("Datei"), QStringLiteral("Fichier"));
    table.appendPhrase(QStringLiteral("Zeilen"), QStringLiteral("Ligne\\nsecondd ligne"));
    table.appendPhrase(QStringLiteral("Leer"), QString());
    // Phrases start at row 1, so the three above are rows 1 to 3 and this loop fills rows 4 to
    // 1003.
    for (int i = 0; i < 1000; ++i) // enough rows for every worker
        table.appendPhrase(QString::number(i), QStringLiteral("Ouvrir %1 fichierr").arg(i));
    int reported = 0;
    const QList<RowMisspellings> found =
        CheckTargetRows(table, *french, [&](int done) { reported = done; });
    // One finding from row 2 and one from each of the 1000 loop rows; rows without a misspelling
    // are left out. The results stand in row order, however the work was shared out.
    ASSERT_EQ(found.size(), 1001);
    EXPECT_EQ(found[0].row, 2);
    // "\n" is a line break (CR LF) in the pane: the word stands after it.
    EXPECT_EQ(found[0].words, (QList<Misspelling>{{7, 7, QStringLiteral("secondd")}}));
    EXPECT_EQ(found[1].row, 4);
    EXPECT_EQ(found.last().row, 1003);
    // Progress counts the rows gone through, the correct and the empty one included, so it ends at
    // 3 + 1000.
    EXPECT_EQ(reported, 1003);
}

} // namespace
