/*
 * Reads and writes the settings file that remembers the last pair of language files and the
 * Translate switch. File names are stored bare or with their path and are completed with the
 * program folder on reading, so most tests write a file, read it back and compare both the bytes
 * and the names. The fixture gives each test its own folder, and the settings file does not exist
 * until a test writes it.
 */
#include "core/editor/settings.h"
#include "core/langfiles/fileerror.h"
#include "testfiles.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(SettingsFilePath, ReplacesTheExtensionOrAppendsOne)
{
    // Only a dot inside the file name starts an extension. The dot in the folder "gloss.d" does
    // not count, nor does the one that begins ".glossmith", so both names get ".ini" appended.
    const struct
    {
        const char *program;
        const char *settings;
    } cases[] = {
        {"/opt/gloss/glossmith", "/opt/gloss/glossmith.ini"},
        {"/opt/gloss/glossmith.exe", "/opt/gloss/glossmith.ini"},
        {"/opt/gloss.d/glossmith", "/opt/gloss.d/glossmith.ini"},
        {"/opt/gloss/.glossmith", "/opt/gloss/.glossmith.ini"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SettingsFilePath(QString::fromUtf8(c.program)), QString::fromUtf8(c.settings))
            << c.program;
}

class SettingsFile : public ::testing::Test
{
protected:
    // Must stay the first member: the two below are initialised from it, in the order of
    // declaration.
    TestFolder dir;
    QString ini = dir.path(QStringLiteral("glossmith.ini"));
    QString folder = dir.root(); // ends in "/"
};

TEST_F(SettingsFile, ReadsBareNamesFullPathsAndEmptyValues)
{
    dir.write(QStringLiteral("glossmith.ini"), CrLfLines({"[General]", "SourceFile=German.lng",
                                                          "TargetFile=/elsewhere/English.lng"}));
    Settings s = ReadSettings(ini, folder);
    EXPECT_EQ(s.SourceFileName, folder + QStringLiteral("German.lng"));
    EXPECT_EQ(s.TargetFileName, QStringLiteral("/elsewhere/English.lng"));

    dir.write(QStringLiteral("glossmith.ini"), CrLfLines({"[General]", "SourceFile=", "Other=1"}));
    s = ReadSettings(ini, folder);
    // An empty or missing value names the program folder itself, which is no file.
    EXPECT_EQ(s.SourceFileName, folder);
    EXPECT_EQ(s.TargetFileName, folder);
}

TEST_F(SettingsFile, TranslateFollowsTheFileAndSurvivesEveryClose)
{
    const struct
    {
        const char *line; // nullptr: key missing
        bool translate;
    } cases[] = {{"Translate=1", true}, {"Translate=0", false}, {nullptr, false}};
    for (const auto &c : cases) {
        dir.write(QStringLiteral("glossmith.ini"),
                  c.line ? CrLfLines({"[General]", c.line}) : CrLfLines({"[General]"}));
        // The first run reads the line as written here, the second reads it after WriteSettings,
        // which must therefore keep a Translate line it was not given and must not turn a missing
        // one on.
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(ReadSettings(ini, folder).Translate, c.translate) << (c.line ? c.line : "-");
            WriteSettings(ini, folder + QStringLiteral("German.lng"), QString());
        }
    }
    // A file that does not exist reads like a missing key.
    EXPECT_FALSE(ReadSettings(dir.path(QStringLiteral("none.ini")), folder).Translate);
}

TEST_F(SettingsFile, WritesOnlyFileNamesAndReadsThemBackInTheProgramFolder)
{
    // Without a third argument only the bare name is kept, so "/elsewhere/German.lng" is read back
    // as German.lng in the program folder.
    WriteSettings(ini, QStringLiteral("/elsewhere/German.lng"),
                  folder + QStringLiteral("Dansk.lng"));
    EXPECT_EQ(dir.read(QStringLiteral("glossmith.ini")),
              CrLfLines({"", "[General]", "SourceFile=German.lng", "TargetFile=Dansk.lng"}));
    const Settings s = ReadSettings(ini, folder);
    EXPECT_EQ(s.SourceFileName, folder + QStringLiteral("German.lng"));
    EXPECT_EQ(s.TargetFileName, folder + QStringLiteral("Dansk.lng"));

    // A new target language that was never saved is remembered as empty.
    WriteSettings(ini, folder + QStringLiteral("German.lng"), QString());
    EXPECT_EQ(ReadSettings(ini, folder).TargetFileName, folder);
}

// A pair opened from another folder is found again at the next start; the program folder's
// files keep their bare names, as before.
TEST_F(SettingsFile, AFileOutsideTheProgramFolderKeepsItsWholePath)
{
    // With the program folder as third argument, names inside it are shortened and the others keep
    // their path.
    WriteSettings(ini, QStringLiteral("/elsewhere/German.lng"),
                  folder + QStringLiteral("Dansk.lng"), folder);
    EXPECT_EQ(
        dir.read(QStringLiteral("glossmith.ini")),
        CrLfLines({"", "[General]", "SourceFile=/elsewhere/German.lng", "TargetFile=Dansk.lng"}));
    const Settings s = ReadSettings(ini, folder);
    EXPECT_EQ(s.SourceFileName, QStringLiteral("/elsewhere/German.lng"));
    EXPECT_EQ(s.TargetFileName, folder + QStringLiteral("Dansk.lng"));
    // A new target that was never saved stays empty wherever the source is.
    EXPECT_EQ(RememberedName(QString(), folder), QString());
}

TEST_F(SettingsFile, UnwritableFileIsAnErrorNamingIt)
{
    // The folder "gone" is never created, so the file cannot be opened for writing.
    const QString missingFolder = dir.path(QStringLiteral("gone/glossmith.ini"));
    try {
        WriteSettings(missingFolder, QStringLiteral("German.lng"), QStringLiteral("English.lng"));
        FAIL() << "no error";
    } catch (const FileError &error) {
        EXPECT_TRUE(error.message().contains(missingFolder)) << error.what();
    }
}
