#include "faketoolkit.h"
#include "testfiles.h"

#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/reviewrecord.h"
#include "core/editor/savetargetlanguage.h"
#include "core/langfiles/fileerror.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

PhraseKeyIndex Keys(std::initializer_list<std::pair<const char *, const char *>> keys)
{
    PhraseKeyIndex index;
    for (const auto &[section, key] : keys)
        index.push_back({section, key, 0});
    return index;
}

QByteArray Id(const char *section, const char *key)
{
    return QByteArray(section) + '\n' + key;
}

// Keys in the source's order, sections once per run, odd names kept byte for byte, ignored
// findings after their key, keys the source lost left out; what is written reads back the same.
TEST(ReviewRecordFile, WritesInSourceOrderAndReadsBackWhatItWrote)
{
    ReviewRecord record;
    record.confirmed.insert(Id("Menu", "Quit"), 0x0123456789abcdefULL);
    record.confirmed.insert(Id("Menu", "[odd] key = x"), 1);
    record.confirmed.insert(Id("Count", "One"), 2);
    record.confirmed.insert(Id("Gone", "Key"), 3);
    record.ignored[Id("Count", "One")].push_back({QStringLiteral("printf"), 0xffULL});
    record.ignored[Id("Count", "Many")].push_back({QStringLiteral("length"), 4});
    const PhraseKeyIndex order =
        Keys({{"Menu", "[odd] key = x"}, {"Menu", "Quit"}, {"Count", "One"}, {"Count", "Many"}});

    const QByteArray text = FormatReviewRecord(record, order);
    EXPECT_EQ(text, QByteArray("glossmith-review 1\n"
                               "[Menu]\n"
                               "0000000000000001 [odd] key = x\n"
                               "0123456789abcdef Quit\n"
                               "[Count]\n"
                               "0000000000000002 One\n"
                               "!00000000000000ff printf One\n"
                               "!0000000000000004 length Many\n"));
    const ReviewRecord back = ParseReviewRecord(text, QStringLiteral("r.review"));
    EXPECT_EQ(back.confirmed.size(), 3);
    EXPECT_FALSE(back.confirmed.contains(Id("Gone", "Key")));
    EXPECT_EQ(FormatReviewRecord(back, order), text);
    // A record checked out with CR LF reads the same.
    QByteArray crlf = text;
    crlf.replace("\n", "\r\n");
    EXPECT_EQ(FormatReviewRecord(ParseReviewRecord(crlf, QStringLiteral("r")), order), text);
}

// A hash that matches nothing is stale information, never an error; whitespace alone changes
// no hash, any other change does.
TEST(ReviewRecordFile, SourceHashIgnoresWhiteSpaceOnly)
{
    EXPECT_EQ(SourceTextHash(u"Datei öffnen"), SourceTextHash(u" Datei \r\n öffnen "));
    EXPECT_NE(SourceTextHash(u"Datei öffnen"), SourceTextHash(u"Datei offnen"));
    EXPECT_NE(ReviewTextsHash(u"a", u"bc"), ReviewTextsHash(u"ab", u"c"));
    EXPECT_EQ(ReviewRecordPath(QStringLiteral("/x/lang/English.lng")),
              QStringLiteral("/x/lang/.glossmith/English.review"));
}

TEST(ReviewRecordFile, CorruptOrForeignFileNamesFileAndLine)
{
    struct Case
    {
        const char *content;
        int line;
        const char *says;
    } cases[] = {
        {"", 1, "empty"},
        {"[Menu]\nQuit=Exit\n", 1, "no review record"},
        {"glossmith-review 2\n", 1, "version \"2\""},
        {"glossmith-review 1\n0123456789abcdef Quit\n", 2, "before any section"},
        {"glossmith-review 1\n[Menu]\n0123456789abcdeX Quit\n", 3, "16 hex digits"},
        {"glossmith-review 1\n[Menu]\n0123 Quit\n", 3, "16 hex digits"},
        {"glossmith-review 1\n[Menu\n", 2, "\"]\""},
        {"glossmith-review 1\n[M]\n0000000000000001 Q\n0000000000000002 Q\n", 4, "twice"},
        {"glossmith-review 1\n[M]\n!0000000000000001 Q\n", 3, "names its check"},
        {"glossmith-review 1\n[M]\n<<<<<<< HEAD\n", 3, "never closed"},
        {"glossmith-review 1\n[M]\n=======\n", 3, "out of order"},
        {"glossmith-review 1\n[M]\n<<<<<<< a\n=======\n|||||||\n", 5, "out of order"},
        {"glossmith-review 1\n[M]\n<<<<<<< a\n0000000000000001 Q\n=======\nx\n>>>>>>> b\n", 6,
         "16 hex digits"},
        {"glossmith-review 1\n[M]\n0000000000000001 Q\r\r\n", 3, "carriage return"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content);
        try {
            ParseReviewRecord(c.content, QStringLiteral("/p/.glossmith/English.review"));
            ADD_FAILURE() << "no error";
        } catch (const FileError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("/p/.glossmith/English.review")));
            EXPECT_TRUE(error.message().contains(QStringLiteral("line %1").arg(c.line)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.says)))
                << error.message().toStdString();
        }
    }
    EXPECT_TRUE(ReadReviewRecord(QStringLiteral("/nonexistent/x.review")).confirmed.isEmpty());
}

// A merge's conflict markers read as both sides: lines outside a conflict belong to each,
// keys one side alone holds are kept, a key whose hashes differ keeps the second side's
// aside, ignored findings of both sides are kept; the base of a diff3 conflict is no side.
TEST(ReviewRecordFile, ConflictMarkersReadAsBothSides)
{
    const QByteArray text = "glossmith-review 1\n"
                            "[Menu]\n"
                            "0000000000000001 Open\n"
                            "<<<<<<< HEAD\n"
                            "0000000000000002 Quit\n"
                            "!0000000000000010 printf Quit\n"
                            "||||||| base\n"
                            "0000000000000009 Base\n"
                            "=======\n"
                            "0000000000000003 Quit\n"
                            "!0000000000000011 printf Quit\n"
                            "0000000000000004 Save\n"
                            "[Other]\n"
                            "0000000000000005 Key\n"
                            ">>>>>>> theirs\n"
                            "<<<<<<< HEAD\r\n"
                            "[Other]\r\n"
                            "=======\r\n"
                            ">>>>>>> theirs\r\n"
                            "0000000000000006 Last\n";
    const ReviewRecord record = ParseReviewRecord(text, QStringLiteral("r.review"));
    EXPECT_EQ(record.conflicts, 2);
    const QHash<QByteArray, quint64> confirmed{{Id("Menu", "Open"), 1},
                                               {Id("Menu", "Quit"), 2},
                                               {Id("Menu", "Save"), 4},
                                               {Id("Other", "Key"), 5},
                                               {Id("Other", "Last"), 6}};
    EXPECT_EQ(record.confirmed, confirmed);
    EXPECT_EQ(record.otherSide, (QHash<QByteArray, quint64>{{Id("Menu", "Quit"), 3}}));
    ASSERT_EQ(record.ignored.value(Id("Menu", "Quit")).size(), 2u);
    EXPECT_EQ(record.ignored.value(Id("Menu", "Quit"))[1].textsHash, 0x11u);
    // Both ignored findings are written, and read back from a file without markers.
    const PhraseKeyIndex order = Keys({{"Menu", "Quit"}});
    const ReviewRecord back = ParseReviewRecord(FormatReviewRecord(record, order), "r");
    EXPECT_EQ(back.conflicts, 0);
    EXPECT_EQ(back.ignored.value(Id("Menu", "Quit")).size(), 2u);
}

// The record never blocks the pair: a damaged one is told about and the load goes on with an
// empty record; a record that cannot be written is told about and the target is saved.
TEST(ReviewRecordFile, DamagedRecordNeitherBlocksLoadNorSave)
{
    TestFolder dir;
    const QString master =
        dir.write(QStringLiteral("German.lng"),
                  CrLfLines({"[General]", "LangID=1031", "[Menu]", "Quit=Beenden"}));
    const QString target =
        dir.write(QStringLiteral("English.lng"),
                  CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit"}));
    QDir(dir.root()).mkpath(QStringLiteral(".glossmith"));
    dir.write(QStringLiteral(".glossmith/English.review"), "glossmith-review 1\n[Menu]\nbad\n");

    EditorSession state;
    FakeToolkit toolkit(state);
    state.doc().setFileNames(master, target);
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, master, target));
    EXPECT_EQ(state.doc().PhraseTable().phraseCount(), 1);
    EXPECT_TRUE(state.doc().reviewState().tracking);
    EXPECT_TRUE(state.doc().reviewState().record.confirmed.isEmpty());
    ASSERT_EQ(toolkit.messages.size(), 1);
    EXPECT_TRUE(toolkit.messages.front().contains(QStringLiteral("English.review")));
    EXPECT_TRUE(toolkit.messages.front().contains(QStringLiteral("line 3")));

    // The record's place is taken by a folder: its write fails, the target's does not.
    QFile::remove(dir.path(QStringLiteral(".glossmith/English.review")));
    QDir(dir.root()).mkpath(QStringLiteral(".glossmith/English.review/x"));
    state.doc().setRowTarget(1, QStringLiteral("Quit"));
    state.TargetModified = true;
    state.doc().reviewState().recordModified = true;
    EXPECT_TRUE(SaveTargetLanguage(state, toolkit, false));
    EXPECT_TRUE(ReadFileBytes(target).contains("Quit=Quit"));
    ASSERT_EQ(toolkit.errors.size(), 1);
    EXPECT_TRUE(toolkit.errors.front().contains(QStringLiteral("English.review")));
}

} // namespace
