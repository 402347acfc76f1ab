// A target file changed or deleted by another program while the editor had it open: the save
// and the regained focus notice it, ask once, and lose neither side's keys.
#include "faketoolkit.h"
#include "testfiles.h"

#include "core/editor/diskguard.h"
#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/langfiles/keymerge.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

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

    QStringList warnings;

    DiskAnswer askDiskChanges(const QString &, std::vector<KeyChange> &changes,
                              const QString &warning) override
    {
        shown.push_back(changes);
        warnings << warning;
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
    EditorSession state;
    DiskToolkit toolkit{state};
    QString target;

    explicit Editor(const QByteArray &source = Source,
                    const QByteArray &targetBytes = Target("Öffnen", "Speichern", "Ende"))
    {
        state.ProgramFolder = dir.root();
        target = dir.write("Deutsch.lng", targetBytes);
        state.doc().setFileNames(dir.write("English.lng", source), target);
        EXPECT_TRUE(LoadLanguageFiles(state, toolkit, state.doc().SourceFileName(), target));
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
    EXPECT_EQ(e.state.doc().PhraseTable().target(1),
              "Aufmachen"); // the table shows what was merged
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
    EXPECT_EQ(e.state.doc().PhraseTable().target(1), "Aufmachen");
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

// K1 and K2 share one English text, so one row; K3 has a row of its own.
const QByteArray SharedSource = CrLfLines(
    {"[General]", "Tellora=2.0", "LangID=1033", "", "[Menu]", "K1=Close", "K2=Close", "K3=Quit"});

QByteArray SharedTarget(const char *k1, const char *k2, const char *k3)
{
    return CrLfLines({"[General]", "Glossmith=1.3", "Tellora=2.0", "LangName=Deutsch",
                      "LangID=1031", "", "[Menu]"}) +
           "K1=" + k1 + "\r\nK2=" + k2 + "\r\nK3=" + k3 + "\r\n";
}

struct SharedRowCase
{
    const char *name;
    bool onFocus;        // merged when the window regains focus, else by the save
    const char *ourRow1; // typed into the shared row first, or nullptr
    QByteArray theirs;
    bool takeTheirs; // for keys both changed
    const char *listed;
    const char *row1; // the shared row's text after the merge
    QByteArray after; // the file after the merge and one more save
};

void PrintTo(const SharedRowCase &c, std::ostream *os)
{
    *os << c.name;
}

class SharedRow : public ::testing::TestWithParam<SharedRowCase>
{
};

// A merge touches only the keys that changed: the other keys of a shared row keep their text
// through this save and the next.
TEST_P(SharedRow, MergeChangesOnlyTheKeysThatChanged)
{
    const SharedRowCase &c = GetParam();
    Editor e(SharedSource, SharedTarget("Schließen", "Schließen", "Ende"));
    if (c.ourRow1)
        e.edit(1, c.ourRow1);
    e.edit(2, "Beenden");
    e.dir.write("Deutsch.lng", c.theirs);
    e.toolkit.diskAnswers = {DiskAnswer::Merge};
    e.toolkit.chooseTheirs = c.takeTheirs;
    if (c.onFocus)
        CheckTargetOnFocus(e.state, e.toolkit);
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    ASSERT_EQ(e.toolkit.shown.size(), 1u);
    QStringList listed;
    for (const KeyChange &change : e.toolkit.shown[0])
        listed << QString::fromUtf8(change.key);
    EXPECT_EQ(listed.join(' '), c.listed);
    EXPECT_EQ(e.state.doc().PhraseTable().target(1), QString::fromUtf8(c.row1));

    // The next save, after an edit elsewhere, neither asks nor spreads their value.
    e.edit(2, "Aus");
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    EXPECT_EQ(e.toolkit.shown.size(), 1u);
    EXPECT_EQ(ReadFileBytes(e.target), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Merge, SharedRow,
    ::testing::Values(SharedRowCase{"SecondKeyOnSave", false, nullptr,
                                    SharedTarget("Schließen", "Zumachen", "Ende"), false, "K2 K3",
                                    "Schließen", SharedTarget("Schließen", "Zumachen", "Aus")},
                      SharedRowCase{"FirstKeyOnSave", false, nullptr,
                                    SharedTarget("Zumachen", "Schließen", "Ende"), false, "K1 K3",
                                    "Schließen", SharedTarget("Zumachen", "Schließen", "Aus")},
                      SharedRowCase{"SecondKeyOnFocus", true, nullptr,
                                    SharedTarget("Schließen", "Zumachen", "Ende"), false, "K2 K3",
                                    "Schließen", SharedTarget("Schließen", "Zumachen", "Aus")},
                      SharedRowCase{"FirstKeyOnFocus", true, nullptr,
                                    SharedTarget("Zumachen", "Schließen", "Ende"), false, "K1 K3",
                                    "Schließen", SharedTarget("Zumachen", "Schließen", "Aus")},
                      // Both keys took one new text: the row shows it.
                      SharedRowCase{"EveryKeyOfTheRow", false, nullptr,
                                    SharedTarget("Zumachen", "Zumachen", "Ende"), false, "K1 K2 K3",
                                    "Zumachen", SharedTarget("Zumachen", "Zumachen", "Aus")},
                      // We edited the row, they changed K2, and the user takes theirs there.
                      SharedRowCase{"RowEditedTheirsChosen", false, "Zu",
                                    SharedTarget("Schließen", "Zumachen", "Ende"), true, "K1 K2 K3",
                                    "Zu", SharedTarget("Zu", "Zumachen", "Aus")},
                      SharedRowCase{"RowEditedOursKept", true, "Zu",
                                    SharedTarget("Schließen", "Zumachen", "Ende"), false,
                                    "K1 K2 K3", "Zu", SharedTarget("Zu", "Zu", "Aus")}),
    [](const auto &info) { return std::string(info.param.name); });

// `cp -p` puts another file in place with the size and time of the one it replaces.
TEST(DiskGuard, ACopyKeepingSizeAndTimeIsNoticedBySave)
{
    Editor e;
    e.edit(2, "Sichern");
    const QDateTime time = QFileInfo(e.target).lastModified();
    const QString copy = e.dir.write("copy.lng", Target("Öffnen", "Speichern", "Exit"));
    {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), copy, e.target}), 0);
    ASSERT_EQ(QFileInfo(e.target).lastModified(), time);

    e.toolkit.diskAnswers = {DiskAnswer::Merge};
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    ASSERT_EQ(e.toolkit.shown.size(), 1u);
    EXPECT_EQ(ReadFileBytes(e.target), Target("Öffnen", "Sichern", "Exit"));
}

struct DamageCase
{
    const char *name;
    QByteArray onDisk;
    const char *warning; // a part of the warning
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

class Damaged : public ::testing::TestWithParam<DamageCase>
{
};

// An emptied or cut-short file is damage, not an edit: the question says so and Overwrite
// writes our whole file; a merge, if chosen, still keeps [General].
TEST_P(Damaged, OverwriteWritesOurWholeFile)
{
    const DamageCase &c = GetParam();
    const QByteArray ours = Target("Öffnen", "Sichern", "Ende") + "; kept\r\n";
    for (const bool onFocus : {false, true}) {
        SCOPED_TRACE(onFocus ? "on focus" : "on save");
        Editor e(Source, Target("Öffnen", "Speichern", "Ende") + "; kept\r\n");
        e.edit(2, "Sichern");
        e.dir.write("Deutsch.lng", c.onDisk);
        e.toolkit.diskAnswers = {DiskAnswer::Overwrite};
        if (onFocus) {
            CheckTargetOnFocus(e.state, e.toolkit);
            EXPECT_EQ(ReadFileBytes(e.target), c.onDisk); // nothing written on focus
            CheckTargetOnFocus(e.state, e.toolkit);       // asked once
        }
        ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
        ASSERT_EQ(e.toolkit.warnings.size(), 1);
        EXPECT_TRUE(e.toolkit.warnings[0].contains(e.target));
        EXPECT_TRUE(e.toolkit.warnings[0].contains(QString::fromUtf8(c.warning)))
            << e.toolkit.warnings[0].toStdString();
        EXPECT_EQ(ReadFileBytes(e.target), ours);
        EXPECT_EQ(e.state.doc().PhraseTable().target(1), "Öffnen");
    }

    Editor e;
    e.edit(2, "Sichern");
    e.dir.write("Deutsch.lng", c.onDisk);
    e.toolkit.diskAnswers = {DiskAnswer::Merge};
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    const QByteArray merged = ReadFileBytes(e.target);
    EXPECT_TRUE(merged.contains("[General]\r\n")) << merged.toStdString();
    EXPECT_TRUE(merged.contains("LangID=1031\r\n"));
    EXPECT_TRUE(merged.contains("LangName=Deutsch\r\n"));
    EXPECT_TRUE(merged.contains("Save=Sichern\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Target, Damaged,
    ::testing::Values(DamageCase{"Emptied", {}, "is empty on disk now"},
                      DamageCase{"OnlyBlankLines", "\r\n\r\n", "is empty on disk now"},
                      DamageCase{"CutShort", "[General]\r\nGlossmith=1.3\r\nTell",
                                 "has lost 6 of its 7 keys"},
                      DamageCase{"GeneralGone",
                                 CrLfLines({"[Menu]", "Open=Öffnen", "Save=Speichern", "Quit=Ende",
                                            "Help=Hilfe", "Find=Suchen"}),
                                 "has lost its [General] section"}),
    [](const auto &info) { return std::string(info.param.name); });

// A few keys deleted on purpose are an edit: Merge stays the default, nothing is warned.
TEST(DiskGuard, AKeyDeletedIsNoDamage)
{
    Editor e;
    e.edit(2, "Sichern");
    e.dir.write("Deutsch.lng",
                CrLfLines({"[General]", "Glossmith=1.3", "Tellora=2.0", "LangName=Deutsch",
                           "LangID=1031", "", "[Menu]", "Open=Öffnen", "Save=Speichern"}));
    e.toolkit.diskAnswers = {DiskAnswer::Merge};
    ASSERT_TRUE(SaveTargetLanguage(e.state, e.toolkit, false));
    ASSERT_EQ(e.toolkit.warnings.size(), 1);
    EXPECT_EQ(e.toolkit.warnings[0], "");
}

} // namespace
