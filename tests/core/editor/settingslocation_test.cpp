// The settings file stays beside the program; only a program folder that cannot be written
// (an installed program) sends it to the user's config folder, where the pair is remembered
// with its folder.
#include "testfiles.h"

#include "core/editor/settings.h"
#include "core/editor/settingslocation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(SettingsLocation, BesideAWritableProgramElseInTheConfigFolder)
{
    TestFolder dir;
    ASSERT_TRUE(QDir().mkpath(dir.path("program")));
    ASSERT_TRUE(QDir().mkpath(dir.path("languages")));
    const QString program = dir.path("program/glossmith");

    SettingsLocation beside = ChooseSettingsLocation(program, dir.path("config"));
    EXPECT_TRUE(beside.besideProgram);
    EXPECT_EQ(beside.file, dir.path("program/glossmith.ini"));

    // Owner's write bit off, as under /usr (root could still write, so the bit decides).
    QFile::setPermissions(dir.path("program"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const SettingsLocation config = ChooseSettingsLocation(program, dir.path("config"));
    QFile::setPermissions(dir.path("program"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(config.besideProgram);
    EXPECT_EQ(config.file, dir.path("config/glossmith.ini"));

    // Nothing remembered yet: the home folder.
    EXPECT_EQ(LastPairFolder(config.file), QDir::homePath() + '/');

    const QString source = dir.write("languages/English.lng", "[General]\r\n");
    const QString target = dir.write("languages/Deutsch.lng", "[General]\r\n");
    WriteSettings(config.file, source, target);
    WritePairPaths(config.file, source, target);
    EXPECT_EQ(LastPairFolder(config.file), dir.path("languages/"));
    const Settings read = ReadSettings(config.file, dir.path("program/"));
    EXPECT_EQ(read.SourceFileName, source);
    EXPECT_EQ(read.TargetFileName, target);
}

// An install links bin/glossmith to the editor in lib/glossmith, and glossmith-cli in bin looks
// for the editor beside itself: both must come to the editor's own settings file.
TEST(SettingsLocation, ALinkToTheEditorLeadsToItsSettings)
{
    TestFolder dir;
    ASSERT_TRUE(QDir().mkpath(dir.path("lib/glossmith")) && QDir().mkpath(dir.path("bin")));
    const QString editor = dir.write("lib/glossmith/glossmith", "program");
    ASSERT_TRUE(QFile::link("../lib/glossmith/glossmith", dir.path("bin/glossmith")));
    const SettingsLocation viaLink = ChooseSettingsLocation(dir.path("bin/glossmith"));
    EXPECT_TRUE(viaLink.besideProgram);
    EXPECT_EQ(viaLink.file, ChooseSettingsLocation(QFileInfo(editor).canonicalFilePath()).file);
    EXPECT_EQ(QFileInfo(viaLink.file).absolutePath(),
              QFileInfo(dir.path("lib/glossmith")).canonicalFilePath());
}
