// A target file changed or deleted by another program while the editor had it open: the save
// and the regained focus notice it, ask once, and lose neither side's keys.
#include "faketoolkit.h"
#include "testfiles.h"

#include "core/editor/editingstate.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/editor/diskguard.h"
#include "core/langfiles/keymerge.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QByteArray Source = CrLfLines({"[General]", "Tellora=2.0", "LangID=1033", "", "[Menu]",
                                     "Open=Open", "Save=Save", "Quit=Quit"});

QByteArray Target(const char *open, const char *save, const char *quit)
{
    return CrLfLines({"[General]", "Glossmith=1.3", "Tellora=2.0", "LangName=Deutsch",
                      "LangID=1031", "", "[Menu]"}) +
           "Open=" + open + "\r\nSave=" + save + "\r\nQuit=" + quit + "\r\n";
}

// Answers the disk question from a script and records what it was shown.
class DiskToolkit : public FakeToolkit
{
public:
    using FakeToolkit::FakeToolkit;
    std::deque<DiskAnswer> diskAnswers;
    bool chooseTheirs = false;
    std::vector<std::vector<KeyChange>> shown;
    int deletedQuestions = 0;
    bool recreate = true;

    DiskAnswer askDiskChanges(const QString &, std::vector<KeyChange> &changes) override
    {
        shown.push_back(changes);
        for (KeyChange &change : changes)
            change.takeTheirs = chooseTheirs;
        if (diskAnswers.empty()) {
            ADD_FAILURE() << "unexpected disk question";
            return DiskAnswer::Cancel;
        }
        const DiskAnswer answer = diskAnswers.front();
        diskAnswers.pop_front();
        return answer;
    }
    bool askRecreateDeleted(const QString &) override
    {
        ++deletedQuestions;
        return recreate;
    }
};

struct Editor
{
    TestFolder dir;
    EditingState state;
    DiskToolkit toolkit{state};
    QString target;

    Editor()
    {
        state.ProgramFolder = dir.root();
        state.SourceFileName = dir.write("English.lng", Source);
        target = state.TargetFileName =
            dir.write("Deutsch.lng", Target("Öffnen", "Speichern", "Ende"));
        EXPECT_TRUE(LoadLanguageFiles(state, toolkit, state.SourceFileName, target));
    }
    // Types into a row and leaves it, as PageDown does.
    void edit(int row, const char *text)
    {
        toolkit.setGridRow(row);
        toolkit.type(QString::fromUtf8(text));
        toolkit.setGridRow(row == 1 ? 2 : 1);
    }
};

TEST(DiskGuard, SaveMergesTheirKeysWithOurs)
{
    Editor e;
    e.edit(2, "Sichern");
    e.dir.write("Deutsch.lng",
                Target("Aufmachen", "Speichern", "Ende") + "\r\n[Help]\r\nAbout=Über\r\n");
    e.toolkit.diskAnswers = {DiskAnswer::Merge};

    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    ASSERT_EQ(e.toolkit.shown.size(), 1u);
    EXPECT_EQ(e.toolkit.shown[0].size(), 3u); // Open theirs, Save ours, About theirs
    EXPECT_EQ(ReadFileBytes(e.target),
              Target("Aufmachen", "Sichern", "Ende") + "\r\n[Help]\r\nAbout=Über\r\n");
    EXPECT_EQ(e.state.PhraseTable.target(1), "Aufmachen"); // the table shows what was merged
    EXPECT_FALSE(e.state.TargetModified);

    // The merged file is the new base: the next save asks nothing.
    e.edit(3, "Schluss");
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_EQ(e.toolkit.shown.size(), 1u);
}

TEST(DiskGuard, BothChangedKeepsOursUnlessTheirsIsChosen)
{
    for (const bool theirs : {false, true}) {
        Editor e;
        e.edit(1, "Öffne");
        e.dir.write("Deutsch.lng", Target("Aufmachen", "Speichern", "Ende"));
        e.toolkit.diskAnswers = {DiskAnswer::Merge};
        e.toolkit.chooseTheirs = theirs;
        ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
        ASSERT_EQ(e.toolkit.shown.size(), 1u);
        EXPECT_EQ(e.toolkit.shown[0].at(0).kind, KeyChange::Both);
        EXPECT_EQ(ReadFileBytes(e.target),
                  Target(theirs ? "Aufmachen" : "Öffne", "Speichern", "Ende"));
    }
}

TEST(DiskGuard, OverwriteAndCancel)
{
    Editor e;
    e.edit(2, "Sichern");
    const QByteArray theirs = Target("Aufmachen", "Speichern", "Ende");
    e.dir.write("Deutsch.lng", theirs);

    e.toolkit.diskAnswers = {DiskAnswer::Cancel};
    EXPECT_FALSE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_EQ(ReadFileBytes(e.target), theirs);
    EXPECT_TRUE(e.state.TargetModified);

    e.toolkit.diskAnswers = {DiskAnswer::Overwrite};
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_EQ(ReadFileBytes(e.target), Target("Öffnen", "Sichern", "Ende"));
}

TEST(DiskGuard, DeletedFileIsAskedForAndRecreatedWhole)
{
    Editor e;
    e.dir.write("Deutsch.lng", Target("Öffnen", "Speichern", "Ende") + "; kept\r\n");
    RememberTargetOnDisk(e.state); // a line of its own that the save does not write
    e.edit(2, "Sichern");
    QFile::remove(e.target);

    e.toolkit.recreate = false;
    EXPECT_FALSE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_FALSE(QFile::exists(e.target));

    e.toolkit.recreate = true;
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_EQ(e.toolkit.deletedQuestions, 2);
    EXPECT_EQ(ReadFileBytes(e.target), Target("Öffnen", "Sichern", "Ende") + "; kept\r\n");
}

TEST(DiskGuard, FocusBringsTheirChangesInOnce)
{
    Editor e;
    e.edit(2, "Sichern");
    const QByteArray theirs = Target("Aufmachen", "Speichern", "Ende");
    e.dir.write("Deutsch.lng", theirs);

    // Cancel: not asked again on focus for the same file, but the save asks.
    e.toolkit.diskAnswers = {DiskAnswer::Cancel};
    CheckTargetOnFocus(e.state, e.toolkit);
    CheckTargetOnFocus(e.state, e.toolkit);
    EXPECT_EQ(e.toolkit.shown.size(), 1u);

    e.dir.write("Deutsch.lng", theirs + "; more\r\n");
    e.toolkit.diskAnswers = {DiskAnswer::Merge};
    CheckTargetOnFocus(e.state, e.toolkit);
    EXPECT_EQ(e.state.PhraseTable.target(1), "Aufmachen");
    EXPECT_EQ(ReadFileBytes(e.target), theirs + "; more\r\n"); // nothing written on focus
    EXPECT_TRUE(e.state.TargetModified);                       // ours is still unsaved

    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false)); // no question: merged already
    EXPECT_EQ(e.toolkit.shown.size(), 2u);
    EXPECT_EQ(ReadFileBytes(e.target), Target("Aufmachen", "Sichern", "Ende") + "; more\r\n");
}

TEST(DiskGuard, FocusTellsOfADeletedFile)
{
    Editor e;
    QFile::remove(e.target);
    CheckTargetOnFocus(e.state, e.toolkit);
    CheckTargetOnFocus(e.state, e.toolkit);
    EXPECT_EQ(e.toolkit.messages.size(), 1);
    EXPECT_TRUE(e.state.TargetModified);
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false)); // told already: no question
    EXPECT_EQ(e.toolkit.deletedQuestions, 0);
    EXPECT_EQ(ReadFileBytes(e.target), Target("Öffnen", "Speichern", "Ende"));
}

} // namespace
