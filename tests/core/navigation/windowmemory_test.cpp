/*
 * Checks that window layout, filter settings and the last row of each file pair survive in a
 * [Window] section of an ini file that holds other settings too. WriteWindowMemory stores a
 * WindowMemory and ReadWindowMemory restores it; missing or damaged values fall back to defaults
 * on reading, while a failed write throws FileError. rememberRow and lastRow handle the rows,
 * keyed by source and target path together and limited to MaxPairs entries.
 */
#include "core/navigation/windowmemory.h"

#include "core/langfiles/fileerror.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {
// Settings outside the window's section, which a write must leave byte for byte at the head of the
// file.
const QByteArray General =
    CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng", "Translate=1"});
}

TEST(WindowMemoryFile, NoSectionOfOursGivesTheDefaults)
{
    TestFolder dir;
    // A file without the section and one that does not exist must read alike, without an error.
    for (const QString &file : {dir.write(QStringLiteral("glossmith.ini"), General),
                                dir.path(QStringLiteral("missing.ini"))}) {
        const WindowMemory memory = ReadWindowMemory(file);
        EXPECT_FALSE(memory.present);
        EXPECT_TRUE(memory.geometry.isEmpty());
        EXPECT_TRUE(memory.mainSplit.isEmpty());
        EXPECT_FALSE(memory.filterShown);
        EXPECT_FALSE(memory.filter.narrows());
        EXPECT_FALSE(memory.showDecodedText);
        EXPECT_FALSE(memory.monospacedPanes);
        EXPECT_TRUE(memory.lastRows.empty());
    }
}

TEST(WindowMemoryFile, RoundTripKeepsEverythingAndTheRestOfTheFile)
{
    TestFolder dir;
    const QString file = dir.write(QStringLiteral("glossmith.ini"), General);
    WindowMemory memory;
    // The explicit length keeps what follows the embedded zero, where the literal would otherwise
    // end: 3 escaped bytes and 9 for " geometry" make 12.
    memory.geometry = QByteArray("\x01\x00\xff geometry", 12);
    memory.docks = "docks";
    memory.mainSplit = {300, 329};
    memory.paneSplit = {150, 247};
    memory.filterShown = true;
    memory.filter.text = QStringLiteral("a=b ö");
    memory.filter.regex = true;
    memory.filter.state = PhraseState::ChangedInSession;
    memory.filter.section = "Menu";
    memory.showDecodedText = true;
    memory.monospacedPanes = true;
    memory.rememberRow(QStringLiteral("/p/German.lng"), QStringLiteral("/p/English.lng"), 7,
                       QStringLiteral("Menu:Open"));
    // An empty target makes a pair of its own, so this must not replace the entry above.
    memory.rememberRow(QStringLiteral("/p/German.lng"), QString(), 3, QString());
    WriteWindowMemory(file, memory);

    const QByteArray written = dir.read(QStringLiteral("glossmith.ini"));
    EXPECT_TRUE(written.startsWith(General));
    WindowMemory back = ReadWindowMemory(file);
    EXPECT_TRUE(back.present);
    EXPECT_EQ(back.geometry, memory.geometry);
    EXPECT_EQ(back.docks, memory.docks);
    EXPECT_EQ(back.mainSplit, memory.mainSplit);
    EXPECT_EQ(back.paneSplit, memory.paneSplit);
    EXPECT_TRUE(back.filterShown);
    EXPECT_EQ(back.filter, memory.filter);
    EXPECT_TRUE(back.showDecodedText);
    EXPECT_TRUE(back.monospacedPanes);
    ASSERT_EQ(back.lastRows.size(), 2u);
    const WindowMemory::LastRow *row =
        back.lastRow(QStringLiteral("/p/German.lng"), QStringLiteral("/p/English.lng"));
    // lastRow returns null for a pair it does not hold, so the test stops here before using the
    // pointer.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->row, 7);
    EXPECT_EQ(row->key, QStringLiteral("Menu:Open"));
    // Only the same files: another target of the same source has its own entry or none.
    EXPECT_EQ(back.lastRow(QStringLiteral("/p/German.lng"), QString())->row, 3);
    EXPECT_FALSE(back.lastRow(QStringLiteral("/p/German.lng"), QStringLiteral("/q/English.lng")));

    // Writing again replaces the section instead of adding a second one.
    WriteWindowMemory(file, back);
    EXPECT_EQ(dir.read(QStringLiteral("glossmith.ini")).toStdString(), written.toStdString());
}

TEST(WindowMemoryFile, LastRowsKeepTheMostRecentPairs)
{
    WindowMemory memory;
    // Five pairs more than fit, so the earliest, s0, has to drop out.
    for (int i = 0; i < WindowMemory::MaxPairs + 5; ++i)
        memory.rememberRow(QStringLiteral("s%1").arg(i), QStringLiteral("t"), i + 1, {});
    // Remembering a pair again must update its row and move it to the front, with the size still
    // at the limit.
    memory.rememberRow(QStringLiteral("s10"), QStringLiteral("t"), 99, {});
    ASSERT_EQ(memory.lastRows.size(), size_t(WindowMemory::MaxPairs));
    EXPECT_EQ(memory.lastRows.front().row, 99);
    EXPECT_EQ(memory.lastRow(QStringLiteral("s10"), QStringLiteral("t"))->row, 99);
    EXPECT_FALSE(memory.lastRow(QStringLiteral("s0"), QStringLiteral("t")));
}

TEST(WindowMemoryFile, DamagedValuesFallBackToDefaults)
{
    TestFolder dir;
    // One bad number drops MainSplit whole instead of leaving 300. The LastRow fields are source,
    // target, row and key, split by tabs: the first entry has too few, the second a negative row,
    // so the third alone survives.
    const QString file =
        dir.write(QStringLiteral("glossmith.ini"),
                  CrLfLines({"[Window]", "MainSplit=300,x", "FilterState=42", "LastRow1=only\ttwo",
                             "LastRow2=/a\t/b\t-4\tK", "LastRow3=/a\t/b\t5\tMenu:Open"}));
    const WindowMemory memory = ReadWindowMemory(file);
    // Damaged values do not make the section count as absent.
    EXPECT_TRUE(memory.present);
    EXPECT_TRUE(memory.mainSplit.isEmpty());
    EXPECT_EQ(memory.filter.state, PhraseState::All);
    ASSERT_EQ(memory.lastRows.size(), 1u);
    EXPECT_EQ(memory.lastRows[0].row, 5);
}

TEST(WindowMemoryFile, AnUnwritableFileIsNamed)
{
    TestFolder dir;
    // The folder "gone" does not exist, and the write must report that rather than create it.
    const QString file = dir.path(QStringLiteral("gone/glossmith.ini"));
    try {
        WriteWindowMemory(file, WindowMemory());
        FAIL() << "no error";
    } catch (const FileError &error) {
        EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
    }
}
