/*
 * Reads and extends a personal word list, looking at the raw bytes of the file as well as the
 * words. The reading cases write bytes to a fresh test folder and compare the words that come
 * back. Adding is checked against the file itself, because lines that are not valid UTF-8 never
 * show up as words and their loss would go unnoticed. The last test adds a word through a symbolic
 * link.
 */
#include "core/langfiles/fileerror.h"
#include "core/spelling/personalwordlist.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

struct WordListCase
{
    // Becomes part of the test name, so it must be unique and hold only ASCII letters, digits or
    // underscores.
    const char *name;
    QByteArray file;
    QStringList words;
};

void PrintTo(const WordListCase &c, std::ostream *os)
{
    *os << c.name;
}

class PersonalWordListReading : public ::testing::TestWithParam<WordListCase>
{
};

TEST_P(PersonalWordListReading, GivesTheValidLinesAsTheyAre)
{
    const TestFolder folder;
    const PersonalWordList list(folder.write(QStringLiteral("fr_FR.txt"), GetParam().file));
    EXPECT_EQ(list.read(), GetParam().words);
}

using L = QStringList;
// The literals are split after \x9F because a hex escape swallows any hex digit that follows, and
// "e" is one. Only the mark at the very start of the file is dropped; the one opening the second
// line stays in its word.
INSTANTIATE_TEST_SUITE_P(
    Files, PersonalWordListReading,
    ::testing::Values(WordListCase{"LineEnds", "a\r\nb\rc\nd", L{"a", "b", "c", "d"}},
                      WordListCase{"ByteOrderMark",
                                   "\xEF\xBB\xBFStra\xC3\x9F"
                                   "e\n\xEF\xBB\xBFx",
                                   L{u"Straße"_qs, u"\uFEFFx"_qs}},
                      WordListCase{"BlanksAndSpaces", "  x  \n\n\t\n y", L{"x", "y"}},
                      // A bad byte spoils its own line only, and never turns into U+FFFD.
                      WordListCase{
                          "InvalidUtf8LinesAreNoWords",
                          "gut\n\xC3(bad\nover\xC0\x8Along\n\xED\xA0\x80\nend\n\xF0\x9F\x98\x80\n"
                          "\xEF\xBF\xBD\ncut\xE2\x82",
                          L{"gut", "end", u"\U0001F600"_qs, u"\uFFFD"_qs}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PersonalWordList, AddingKeepsEveryByteAndRefusesWhatIsNoLine)
{
    const TestFolder folder;
    const QByteArray bad = "gut\n\xC3(bad\nlast\xFF";
    const PersonalWordList list(folder.write(QStringLiteral("de_DE.txt"), bad));
    // The last line has no line end, so one must go in first; otherwise "neu" would join
    // "last\xFF" and be skipped with it. The blanks around the word are dropped.
    list.add(QStringLiteral(" neu "));
    EXPECT_EQ(folder.read(QStringLiteral("de_DE.txt")), bad + "\nneu\n");
    EXPECT_EQ(list.read(), (L{"gut", "neu"}));

    // The first two would read back as two words; a lone surrogate has no UTF-8 form.
    for (const QString &word : {QStringLiteral("zwei\nWörter"), QStringLiteral("a\rb"),
                                QString(QChar(0xD800)) + QStringLiteral("x")}) {
        try {
            list.add(word);
            ADD_FAILURE() << "added " << word.toStdString();
        } catch (const FileError &error) {
            EXPECT_TRUE(error.message().contains(list.path())) << error.message().toStdString();
        }
    }
    EXPECT_EQ(folder.read(QStringLiteral("de_DE.txt")), bad + "\nneu\n");

    // A word that starts like a byte-order mark keeps it in a new file.
    const PersonalWordList fresh(folder.path(QStringLiteral("en_US.txt")));
    fresh.add(QStringLiteral("\uFEFFword"));
    EXPECT_EQ(fresh.read(), L{QStringLiteral("\uFEFFword")});
}

TEST(PersonalWordList, AddingReplacesTheFileThroughItsLinkAndKeepsItsPermissions)
{
    const TestFolder folder;
    const QString real = folder.write(QStringLiteral("words.txt"), "gut\n");
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(real, folder.path(QStringLiteral("de_DE.txt"))));
    const PersonalWordList list(folder.path(QStringLiteral("de_DE.txt")));
    list.add(QStringLiteral("neu"));
    EXPECT_TRUE(QFileInfo(list.path()).isSymLink());
    EXPECT_EQ(folder.read(QStringLiteral("words.txt")), "gut\nneu\n");
    // Qt also reports what the current user may do, hence the User flags beside the Owner flags
    // set above.
    EXPECT_EQ(QFile::permissions(real),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Written whole beside it and renamed: no temporary is left.
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"de_DE.txt", "words.txt"}));
}

} // namespace
