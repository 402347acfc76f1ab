/*
 * Remembers folders in an ini file and reads them back newest first, without duplicates or folders
 * that no longer exist.
 */
#include "core/languages/recentfolders.h"
#include "testfiles.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(RecentFolders, NewestFirstOnceAndAtMostEight)
{
    TestFolder dir;
    const QString ini = dir.path("glossmith.ini");
    EXPECT_TRUE(RecentFolders::read(ini).isEmpty());

    QStringList made;
    for (int i = 0; i < RecentFolders::MaxFolders + 2; ++i)
        made << dir.path(QStringLiteral("f%1").arg(i));
    for (const QString &folder : made) {
        ASSERT_TRUE(QDir().mkpath(folder));
        RecentFolders::remember(ini, folder);
    }
    // Again, without its slash: still one entry, now first.
    RecentFolders::remember(ini, made[5]);
    const QStringList read = RecentFolders::read(ini);
    ASSERT_EQ(read.size(), RecentFolders::MaxFolders);
    EXPECT_EQ(read[0], made[5] + "/");
    // Remembering f0 to f9 pushes out f0 and f1; moving f5 to the front then leaves f9, the newest
    // before it, in second place.
    EXPECT_EQ(read[1], made[9] + "/");
    EXPECT_EQ(read.count(made[5] + "/"), 1);
    EXPECT_FALSE(read.contains(made[0] + "/"));

    // A folder removed since is not offered.
    ASSERT_TRUE(QDir(made[9]).removeRecursively());
    EXPECT_FALSE(RecentFolders::read(ini).contains(made[9] + "/"));
}
