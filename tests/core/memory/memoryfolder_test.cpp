// Filling the memory from language files and filling rows from it, over real files.
#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/memory/memoryfill.h"
#include "core/memory/memoryimport.h"
#include "core/memory/pretranslate.h"
#include "core/memory/translationmemory.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// `id` becomes the LangID, which decides the language a file's texts are stored under; `name` is
// only the LangName line. As all keys follow [Menu], their full names start with "Menu:".
QByteArray LanguageFile(const char *id, const char *name, std::initializer_list<const char *> keys)
{
    QByteArray text = CrLfLines({"[General]", "Tellora=3.5"});
    text += QByteArray("LangID=") + id + "\r\nLangName=" + name + "\r\n[Menu]\r\n";
    for (const char *key : keys)
        text += QByteArray(key) + "\r\n";
    return text;
}

// Five keys make four phrases, because Open and Again share "Öffnen". The editor's rows count from
// 1: 1 "Öffnen", 2 "Speichern", 3 "Beenden", 4 the two-line text. The doubled backslash puts a
// stored escape in the file, not a real line break.
const QByteArray GermanFile = LanguageFile(
    "1031", "Deutsch",
    {"Open=Öffnen", "Save=Speichern", "Again=Öffnen", "Quit=Beenden", "Lines=Zeile 1\\nZeile 2"});
// Again and Quit are absent. "Öffnen" still counts as translated through Open, which leaves
// "Beenden" as the one untranslated row.
const QByteArray EnglishFile =
    LanguageFile("1033", "English", {"Open=Open", "Save=Save", "Lines=Line 1\\nLine 2"});
// A second English file of another project: what it knows, the memory knows.
const QByteArray EnglishOther =
    LanguageFile("1033", "English", {"Quit=Quit", "Save=Store", "Open="});

struct Editor
{
    // The toolkit is built on a reference to the session, so `state` has to be declared before it.
    EditorSession state;
    FakeToolkit toolkit{state};
    void load(const QString &source, const QString &target)
    {
        // The ASSERT sits in a helper and leaves only the helper when it fails; the calling test
        // runs on.
        state.doc().setFileNames(source, target);
        ASSERT_TRUE(LoadLanguageFiles(state, toolkit, source, target));
    }
};

class MemoryFolderTest : public ::testing::Test
{
protected:
    // Declared before the memory, whose file lies in this folder: members are destroyed in
    // reverse, so the database is closed first.
    TestFolder dir;
    TranslationMemory memory{dir.path(QStringLiteral("memory.sqlite"))};
};

} // namespace

TEST_F(MemoryFolderTest, FolderImportTakesEveryFileAgainstItsMasterOnce)
{
    dir.write("German.lng", GermanFile);
    dir.write("English.lng", EnglishFile);
    dir.write("French.lng", LanguageFile("1036", "Français", {"Open=Ouvrir"}));
    dir.write("Broken.lng", QByteArray("[General]\r\nLangID=1049\r\n[Menu]\r\nOpen=\xff\xfe\r\n"));

    // German.lng is the master, so the other three files are counted. Broken.lng is one of them:
    // its only text is malformed, which adds no entry and is no error either.
    const FolderImport first = ImportFolder(memory, dir.root());
    EXPECT_EQ(first.files, 3);
    EXPECT_EQ(first.added, 4); // three English texts (one per source text), one French
    EXPECT_TRUE(first.errors.isEmpty()) << first.errors.join('\n').toStdString();
    // A second import over unchanged files finds all pairs already known, so it may add nothing
    // and the count stays at 4.
    EXPECT_EQ(ImportFolder(memory, dir.root()).added, 0);
    EXPECT_EQ(memory.entryCount(), 4);
    EXPECT_EQ(memory.exactTarget(1031, 1036, QStringLiteral("Öffnen")), QStringLiteral("Ouvrir"));
    const auto match = memory.lookup(1031, 1033, QStringLiteral("Zeile 1\\nZeile 2"), 1);
    ASSERT_EQ(match.size(), 1u);
    EXPECT_EQ(match[0].target, QStringLiteral("Line 1\\nLine 2")); // stored (escaped) texts
    EXPECT_EQ(match[0].key, QStringLiteral("Menu:Lines"));
    EXPECT_TRUE(match[0].file.endsWith(QStringLiteral("/English.lng")));
}

TEST_F(MemoryFolderTest, FolderWithoutMasterOrMissingFileIsReported)
{
    dir.write("English.lng", EnglishFile);
    const FolderImport none = ImportFolder(memory, dir.root());
    // One error for the folder as a whole, not one for each file that could not be paired.
    ASSERT_EQ(none.errors.size(), 1);
    EXPECT_TRUE(none.errors[0].contains(QStringLiteral("master")));
    const FolderImport missing = ImportPath(memory, dir.path("Nope.lng"));
    ASSERT_EQ(missing.errors.size(), 1);
    EXPECT_TRUE(missing.errors[0].contains(QStringLiteral("Nope.lng")));
    EXPECT_EQ(memory.entryCount(), 0);
}

TEST_F(MemoryFolderTest, FillTakesOnlyExactMatchesIntoEmptyRows)
{
    const QString german = dir.write("German.lng", GermanFile);
    const QString other = dir.write("Other.lng", EnglishOther);
    // This teaches "Beenden" = "Quit" and "Speichern" = "Store". The empty Open= gives no pair, so
    // "Öffnen" stays unknown to the memory.
    memory.import(PairsOfFiles(german, other));
    memory.import({1031, 1036, "x", {{"Beenden", "Quitter", "Menu:Quit"}}}); // other pair

    Editor editor;
    editor.load(german, dir.write("English.lng", EnglishFile));
    ASSERT_EQ(editor.state.doc().UntranslatedCount(), 1); // Beenden
    editor.state.doc().setRowTarget(1, QString());        // Öffnen emptied by hand: no match there
    // Emptying a row does not adjust the count of untranslated rows, so it is raised by hand: 1 +
    // 1 = 2. The one fill applied below brings it back to 1.
    editor.state.doc().addToUntranslatedCount(1);

    // Rows 1 and 3 are empty and go in; only row 3 has an exact match. "Quitter" belongs to
    // language 1036 and must not be offered for 1033.
    const auto fills = ComputeFills(memory, 1031, 1033, UntranslatedRows(editor.state.doc()));
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].text, QStringLiteral("Quit"));
    // A row the translator filled meanwhile stays as it is.
    std::vector<RowText> withTaken = fills;
    withTaken.push_back({2, QStringLiteral("Store")}); // Speichern has "Save"
    EXPECT_EQ(ApplyMemoryFills(editor.state, editor.toolkit, withTaken), 1);
    EXPECT_EQ(editor.state.doc().PhraseTable().target(3), QStringLiteral("Quit"));
    EXPECT_EQ(editor.state.doc().PhraseTable().target(2), QStringLiteral("Save"));
    EXPECT_EQ(editor.state.doc().UntranslatedCount(), 1);
    EXPECT_TRUE(editor.state.TargetModified);
    EXPECT_EQ(editor.toolkit.status[1], QStringLiteral("1 still to translate"));
}

TEST_F(MemoryFolderTest, FillOfTheShownRowRespectsTypingInThePane)
{
    const QString german = dir.write("German.lng", GermanFile);
    Editor editor;
    editor.load(german, dir.write("English.lng", LanguageFile("1033", "English", {})));
    ASSERT_EQ(editor.state.CurrentRow, 1);
    const std::vector<RowText> fill = {{1, QStringLiteral("Open")}};

    // The typed text is in the pane but not yet in the table, where row 1 is still empty. The fill
    // must look at the pane as well, or it would overwrite the typing.
    editor.toolkit.type(QStringLiteral("Op"));
    EXPECT_EQ(ApplyMemoryFills(editor.state, editor.toolkit, fill), 0);
    // Back to an empty, unmodified pane, which lets the same fill through. Afterwards the pane
    // shows the new text without counting as typed in.
    editor.toolkit.type(QString());
    editor.toolkit.setTargetPaneModified(false);
    EXPECT_EQ(ApplyMemoryFills(editor.state, editor.toolkit, fill), 1);
    EXPECT_EQ(editor.toolkit.targetPane, QStringLiteral("Open"));
    EXPECT_FALSE(editor.toolkit.targetModified);
}

TEST_F(MemoryFolderTest, PretranslateWritesOnlyEmptyKeys)
{
    const QString german = dir.write("German.lng", GermanFile);
    memory.import({1031,
                   1033,
                   "x",
                   {{"Öffnen", "Open", "Menu:Open"},
                    {"Speichern", "Save", "Menu:Save"},
                    {"Beenden", "Quit", "Menu:Quit"}}});
    const QString target = dir.write(
        "English.lng", LanguageFile("1033", "English", {"Open=", "Save=Store", "; note"}));
    // Open is present but empty, and Again and Quit are missing, so two phrases fill three keys.
    // Save keeps "Store" although the memory says "Save", and Lines, unknown to the memory, is
    // written empty.
    const PretranslateResult result = PretranslateFile(memory, german, target);
    EXPECT_EQ(result.phrases, 2); // "Öffnen" (Open, Again), "Beenden"
    EXPECT_EQ(result.keys.size(), 3u);
    // Saved as the editor saves: every key of the master, the editor's version line.
    EXPECT_EQ(ReadFileBytes(target),
              CrLfLines({"[General]", "Tellora=3.5", "LangID=1033", "LangName=English",
                         "Glossmith=1.3", "[Menu]", "Open=Open", "Save=Store", "; note",
                         "Again=Open", "Quit=Quit", "Lines="}));
}

TEST_F(MemoryFolderTest, UnusualUnitsRoundTripAndMalformedKeysAreCounted)
{
    // A lone surrogate and U+FFFF as the host writes them (3-byte sequences), which the loader
    // takes; a 4-byte sequence and a broken one, which it leaves out.
    const QString german = dir.write(
        "German.lng", LanguageFile("1031", "Deutsch",
                                   {"Lone=Halb \xed\xa0\x80", "Max=Ende \xef\xbf\xbf", "Plain=Text",
                                    "Emoji=Lachen \xf0\x9f\x98\x80", "Cut=Kurz \xc3", "Fine=Gut"}));
    dir.write("English.lng",
              LanguageFile("1033", "English",
                           {"Lone=Half \xed\xb0\x80", "Max=End \xef\xbf\xbe", "Plain=Text",
                            "Emoji=Laugh", "Cut=Short", "Fine=Good \xf0\x9f\x98\x80"}));
    // A key is left out when either side is malformed: Emoji and Cut fail in the German file, Fine
    // in the English one. They are counted again in each round, while Lone, Max and Plain are
    // added in the first round only.
    for (int round = 0; round < 3; ++round) {
        const FolderImport result = ImportFolder(memory, dir.root());
        EXPECT_EQ(result.added, round == 0 ? 3 : 0) << round;
        EXPECT_EQ(result.malformed, 3) << round; // Emoji, Cut, Fine
        EXPECT_TRUE(SkippedNote(result).startsWith(QStringLiteral("3 key(s) skipped")));
    }
    EXPECT_EQ(memory.sourceCount(), 3);
    // Qt's usual UTF-8 conversion does not preserve a lone surrogate, so this holds only if the
    // memory keeps the UTF-16 units as they are.
    EXPECT_EQ(memory.exactTarget(1031, 1033, QString::fromUtf16(u"Halb \xd800")),
              QString::fromUtf16(u"Half \xdc00"));
    const auto match = memory.lookup(1031, 1033, QString::fromUtf16(u"Ende \xffff"), 1);
    ASSERT_EQ(match.size(), 1u);
    EXPECT_EQ(match[0].similarity, 100);
    EXPECT_EQ(match[0].source, QString::fromUtf16(u"Ende \xffff"));
    EXPECT_EQ(match[0].target, QString::fromUtf16(u"End \xfffe"));

    // The LangID is 1033, so the English texts are used whatever the file name and LangName say.
    // Three phrases are filled; the two malformed sources and "Gut", which was never learnt, are
    // not.
    const QString target = dir.write("Dutch.lng", LanguageFile("1033", "Nederlands", {}));
    EXPECT_EQ(PretranslateFile(memory, german, target).phrases, 3);
    EXPECT_TRUE(ReadFileBytes(target).contains("Lone=Half \xed\xb0\x80\r\n"));
    EXPECT_TRUE(ReadFileBytes(target).contains("Max=End \xef\xbf\xbe\r\n"));
    EXPECT_EQ(SkippedNote(FolderImport{}), QString());
}
