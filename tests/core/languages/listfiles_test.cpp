/*
 * Lists files by wildcard and builds the language file list from a folder, both against real files
 * in a temporary folder. The folders and the broken link given matching names must stay out of the
 * results.
 */
#include "core/languages/languagefilelist.h"
#include "core/languages/listfiles.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(ListFiles, RegularFilesMatchedAndSortedIgnoringCase)
{
    TestFolder dir;
    for (const char *name :
         {"b.lng", "_x.lng", "c.Lng", "A.LNG", ".hidden.lng", "notes.txt", "a.lngx", "b.lng.bak"})
        dir.write(name, "");
    ASSERT_TRUE(QDir(dir.root()).mkdir("folder.lng"));
    // The link's target does not exist, so it matches the pattern but is no regular file.
    ASSERT_TRUE(QFile::link(dir.path("gone"), dir.path("broken.lng")));

    // "_" sorts after the letters, as upper-cased names compare.
    EXPECT_EQ(ListFiles(dir.root() + "*.lng"),
              (QStringList{".hidden.lng", "A.LNG", "b.lng", "c.Lng", "_x.lng"}));
    // "?" stands for exactly one character, which leaves out "_x.lng" and ".hidden.lng".
    EXPECT_EQ(ListFiles(dir.root() + "?.lng"), (QStringList{"A.LNG", "b.lng", "c.Lng"}));
    EXPECT_TRUE(ListFiles(dir.root() + "missing/*.lng").isEmpty());
}

TEST(LanguageFileList, ItemsShowNameAndFile)
{
    TestFolder dir;
    // The literal is split because the "a" after \xa7 would otherwise be read as another hex
    // digit.
    dir.write("French.lng", "[General]\r\nLangID=1036\r\nLangName=Fran\xc3\xa7"
                            "ais\r\n");
    dir.write("Plain.lng", "[Menu]\r\nOpen=Open\r\n");
    // The section name is in lower case and the id in hexadecimal: 0x407 is 1031.
    dir.write("Broken.lng", "[general]\r\nLangID=0x407\r\nLangName=\xe7"
                            "a\r\n");
    ASSERT_TRUE(QDir(dir.root()).mkdir("Folder.lng"));

    const std::vector<LanguageFileItem> items = ReadLanguageFileList(dir.root());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].path, dir.path("Broken.lng"));
    EXPECT_EQ(items[0].text, "Broken.lng"); // LangName not UTF-8
    EXPECT_EQ(items[0].langId, 1031);
    EXPECT_EQ(items[1].text, QStringLiteral("Français - French.lng"));
    EXPECT_EQ(items[1].langId, 1036);
    EXPECT_EQ(items[2].text, "Plain.lng");
    EXPECT_EQ(items[2].langId, 0);

    // A file that cannot be read is still offered, by its name.
    const LanguageFileItem unreadable = ReadLanguageFileItem(dir.path("Folder.lng"));
    EXPECT_EQ(unreadable.text, "Folder.lng");
    EXPECT_EQ(unreadable.langId, 0);
}
