#include "core/langfiles/fileerror.h"
#include "core/spelling/dictionarychoice.h"
#include "core/spelling/spellchecker.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// The choice is per target file and lives beside the base's keys without touching them; going
// back to the language's own leaves the file as it was.
TEST(DictionaryChoice, IsRememberedPerTargetFileInOurOwnSection)
{
    TestFolder dir;
    const QByteArray base =
        CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng"});
    dir.write(QStringLiteral("glossmith.ini"), base);
    const QString ini = dir.path(QStringLiteral("glossmith.ini"));
    const QString english = dir.path(QStringLiteral("English.lng"));

    EXPECT_EQ(ChosenDictionary(ini, english), QString());
    EXPECT_EQ(ChosenDictionary(dir.path(QStringLiteral("none.ini")), english), QString());
    SetChosenDictionary(ini, english, QStringLiteral("en_GB"));
    SetChosenDictionary(ini, dir.path(QStringLiteral("My Lang=1.lng")), QStringLiteral("fr_CA"));
    EXPECT_EQ(ChosenDictionary(ini, english), QStringLiteral("en_GB"));
    // Another folder, the same file name: the choice follows the file.
    EXPECT_EQ(ChosenDictionary(ini, QStringLiteral("/elsewhere/English.lng")), "en_GB");
    EXPECT_EQ(ChosenDictionary(ini, dir.path(QStringLiteral("My Lang=1.lng"))), "fr_CA");
    EXPECT_EQ(ChosenDictionary(ini, dir.path(QStringLiteral("French.lng"))), QString());
    EXPECT_TRUE(dir.read(QStringLiteral("glossmith.ini")).startsWith(base));
    // A new target language has no file to remember the choice for.
    SetChosenDictionary(ini, QString(), QStringLiteral("de_DE"));
    EXPECT_EQ(ChosenDictionary(ini, QString()), QString());

    SetChosenDictionary(ini, english, QString());
    SetChosenDictionary(ini, dir.path(QStringLiteral("My Lang=1.lng")), QString());
    EXPECT_EQ(ChosenDictionary(ini, english), QString());
    EXPECT_FALSE(dir.read(QStringLiteral("glossmith.ini")).contains("Dictionary"));
}

TEST(DictionaryChoice, ListsEachDictionaryOnceAndPicksTheChosenOne)
{
    TestFolder user, system;
    for (const char *name : {"fr.aff", "fr.dic", "en_GB.aff", "en_GB.dic", "nl_NL.aff"})
        user.write(QString::fromLatin1(name), "x");
    for (const char *name : {"en_GB.aff", "en_GB.dic", "de_DE.aff", "de_DE.dic"})
        system.write(QString::fromLatin1(name), "x");
    QStringList names;
    for (const DictionaryFile &d : ListDictionaries({user.root(), system.root()}))
        names << d.name + (d.path.startsWith(user.root()) ? QStringLiteral("@user") : QString());
    EXPECT_EQ(names, QStringList({"de_DE", "en_GB@user", "fr@user"}));

    // English (United States) takes en_US unless en_GB was chosen; a chosen dictionary that is
    // gone leaves the language's own.
    const TestFolder personal;
    SpellingFolders folders;
    folders.personal = personal.root();
    const auto byLanguage = SpellChecker::forLanguage(1033, folders);
    const auto chosen = SpellChecker::forLanguage(1033, folders, QStringLiteral("en_GB"));
    const auto gone = SpellChecker::forLanguage(1033, folders, QStringLiteral("xx_YY"));
    ASSERT_TRUE(byLanguage && chosen && gone) << "hunspell-en-us or -en-gb is not installed";
    EXPECT_EQ(byLanguage->dictionary().name, "en_US");
    EXPECT_EQ(chosen->dictionary().name, "en_GB");
    EXPECT_EQ(chosen->locale(), "en_GB");
    EXPECT_TRUE(chosen->check(QStringLiteral("The colour")).isEmpty());
    EXPECT_EQ(gone->dictionary().name, "en_US");
}

} // namespace
