#include "faketoolkit.h"
#include "testfiles.h"

#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/reviewmarks.h"
#include "core/editor/reviewrecord.h"
#include "core/editor/rowtexts.h"
#include "core/editor/savetargetlanguage.h"
#include "core/langfiles/fileerror.h"
#include "core/undo/undocommands.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QByteArray Id(const char *section, const char *key)
{
    return QByteArray(section) + '\n' + key;
}

// A mark is written in the shape of an ignored finding, after the key's other lines: a reader
// that knows only ignored findings reads it as one of a check it does not have, and writes it
// back. Ours reads it as the mark again, never as an ignored finding.
TEST(ReviewMarks, RecordLinesReadBackAsMarksInTheShapeOlderReadersKnow)
{
    ReviewRecord record;
    record.confirmed.insert(Id("Menu", "Quit"), 1);
    record.ignored[Id("Menu", "Quit")].push_back({QStringLiteral("printf"), 2});
    record.needsReview.insert(Id("Menu", "Quit"), 0xabcULL);
    record.needsReview.insert(Id("Menu", "Open"), 3);
    PhraseKeyIndex order;
    order.push_back({"Menu", "Open", 0});
    order.push_back({"Menu", "Quit", 1});
    const QByteArray text = FormatReviewRecord(record, order);
    EXPECT_EQ(text, QByteArray("glossmith-review 1\n"
                               "[Menu]\n"
                               "!0000000000000003 needs-review Open\n"
                               "0000000000000001 Quit\n"
                               "!0000000000000002 printf Quit\n"
                               "!0000000000000abc needs-review Quit\n"));
    const ReviewRecord back = ParseReviewRecord(text, QStringLiteral("r.review"));
    EXPECT_EQ(back.needsReview, record.needsReview);
    ASSERT_EQ(back.ignored.size(), 1);
    EXPECT_EQ(back.ignored.value(Id("Menu", "Quit")).size(), 1u);
    // The same lines under any other check id are ignored findings: what an older reader sees.
    QByteArray older = text;
    older.replace("needs-review", "some-check");
    const ReviewRecord old = ParseReviewRecord(older, QStringLiteral("r.review"));
    EXPECT_TRUE(old.needsReview.isEmpty());
    EXPECT_EQ(old.ignored.value(Id("Menu", "Quit")).size(), 2u);
    EXPECT_EQ(FormatReviewRecord(old, order), older);

    // A key marked twice is a damaged record, named with its line.
    try {
        ParseReviewRecord("glossmith-review 1\n[Menu]\n!0000000000000001 needs-review Quit\n"
                          "!0000000000000002 needs-review Quit\n",
                          QStringLiteral("r.review"));
        ADD_FAILURE() << "a twice marked key was read";
    } catch (const FileError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("line 4")))
            << error.message().toStdString();
    }
}

// A pair on disk: rows 1 Öffnen (keys Open, OpenFile: one row), 2 Speichern (empty),
// 3 Beenden/Exit.
class ReviewMarksOnDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        master = dir.write(
            QStringLiteral("German.lng"),
            CrLfLines({"[General]", "LangID=1031", "[Menu]", "Open=\xc3\x96\x66\x66nen",
                       "OpenFile=\xc3\x96\x66\x66nen", "Save=Speichern", "Quit=Beenden"}));
        target = dir.write(QStringLiteral("English.lng"),
                           CrLfLines({"[General]", "LangID=1033", "[Menu]", "Open=Open",
                                      "OpenFile=Open", "Quit=Exit"}));
    }
    void load()
    {
        state = std::make_unique<EditorSession>();
        toolkit = std::make_unique<FakeToolkit>(*state);
        state->doc().setFileNames(master, target);
        ASSERT_TRUE(LoadLanguageFiles(*state, *toolkit, master, target));
    }
    void save()
    {
        state->TargetModified = true;
        ASSERT_TRUE(SaveTargetLanguage(*state, *toolkit, false));
    }
    QString recordPath() const { return dir.path(QStringLiteral(".glossmith/English.review")); }

    TestFolder dir;
    QString master, target;
    std::unique_ptr<EditorSession> state;
    std::unique_ptr<FakeToolkit> toolkit;
};

// Marks by hand and by a fill go into the record, never into the language file, and come back
// with the next load; an edit lifts a mark and its undo brings it back; the save drops a mark
// whose translation changed; a key sharing a row is judged alone.
TEST_F(ReviewMarksOnDisk, MarksRoundTripThroughTheRecordAndLapseWithTheirText)
{
    QDir(dir.root()).mkpath(QStringLiteral(".glossmith")); // tracking on
    load();
    PairDocument &doc = state->doc();
    ASSERT_TRUE(ReviewRecordKept(doc));
    EXPECT_EQ(MarkRowForReview(doc, 1), 2); // both keys of the row
    EXPECT_EQ(MarkRowForReview(doc, 2), 0); // nothing translated to be unsure of
    RowUpdate fill{QStringLiteral("Fill"), true, false, true};
    EXPECT_EQ(SetRowTexts(*state, *toolkit, {{2, QStringLiteral("Save")}}, fill), 1);
    EXPECT_TRUE(RowNeedsReview(doc, 2));
    EXPECT_FALSE(RowNeedsReview(doc, 3));
    save();
    EXPECT_FALSE(ReadFileBytes(target).contains("review"));
    const QByteArray written = ReadFileBytes(recordPath());
    EXPECT_TRUE(written.contains(" needs-review Open\n")) << written.constData();
    EXPECT_TRUE(written.contains(" needs-review OpenFile\n"));
    EXPECT_TRUE(written.contains(" needs-review Save\n"));

    // The team's record, with one key of the shared row lifted by hand.
    QByteArray edited = written;
    const QByteArray line = " needs-review Open\n";
    const qsizetype at = edited.indexOf(line);
    ASSERT_GE(at, 0);
    const qsizetype start = edited.lastIndexOf('\n', at) + 1;
    edited.remove(start, at + line.size() - start);
    ASSERT_FALSE(edited.contains(" needs-review Open\n"));
    dir.write(QStringLiteral(".glossmith/English.review"), edited);
    load();
    PairDocument &again = state->doc();
    EXPECT_TRUE(RowNeedsReview(again, 1)); // OpenFile still is
    EXPECT_TRUE(RowNeedsReview(again, 2));
    EXPECT_EQ(NeedsReviewKeyCount(again), 2);
    EXPECT_EQ(NeedsReviewRowCount(again), 2);

    // A person's edit lifts the mark; its undo brings the marked text and the mark back.
    SetRowTexts(*state, *toolkit, {{2, QStringLiteral("Store")}});
    EXPECT_FALSE(RowNeedsReview(again, 2));
    ASSERT_TRUE(UndoEdit(*state, *toolkit));
    EXPECT_TRUE(RowNeedsReview(again, 2));
    ASSERT_TRUE(RedoEdit(*state, *toolkit));
    save();
    EXPECT_FALSE(ReadFileBytes(recordPath()).contains(" needs-review Save\n"));
    EXPECT_TRUE(ReadFileBytes(recordPath()).contains(" needs-review OpenFile\n"));
    // Lifting a row's marks by hand.
    EXPECT_EQ(ClearReviewMarks(again, 1), 1);
    EXPECT_FALSE(RowNeedsReview(again, 1));
}

// Without tracking and without a record, a mark lasts the session only: no record (nor its
// folder) is made behind the user's back, which would turn tracking on for the team.
TEST_F(ReviewMarksOnDisk, WithoutARecordMarksAreNotKeptAndNoRecordIsMade)
{
    load();
    PairDocument &doc = state->doc();
    ASSERT_FALSE(doc.Review().tracking);
    EXPECT_FALSE(ReviewRecordKept(doc));
    EXPECT_FALSE(ReviewMarkNeedsRecord(doc).isEmpty());
    EXPECT_EQ(MarkRowForReview(doc, 3), 1);
    EXPECT_TRUE(RowNeedsReview(doc, 3));
    save();
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral(".glossmith"))));
}

} // namespace
