#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/langfiles/disksnapshot.h"
#include "core/langfiles/fileerror.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QDir>

#include <gtest/gtest.h>

namespace {

struct Editor
{
    EditorSession state;
    FakeToolkit toolkit{state};

    bool load(const QString &source, const QString &target)
    {
        state.doc().setFileNames(source, target);
        return LoadLanguageFiles(state, toolkit, source, target);
    }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 1; r < state.doc().PhraseTable().rowCount(); ++r)
            texts << state.doc().PhraseTable().cell(c, r);
        return texts;
    }
    QStringList index() const
    {
        QStringList entries;
        for (const PhraseKey &k : state.doc().PhraseKeyIndex())
            entries << QString::fromUtf8(k.text()) + QStringLiteral("=") +
                           QString::number(k.phrase);
        return entries;
    }
};

const QByteArray German = CrLfLines({
    "[General]",
    "Tellora=3.5",
    "LangID=1031",
    "LangName=Deutsch",
    "[Menu]",
    "Open=Öffnen",
    "Save=Speichern",
    "Again=Öffnen", // shared with Menu:Open
    "Blank=",       // no row
    "Case=öffnen",  // differs in case only: own row
    "Name=Deutsch", // equals the header text: own row
    "[Dialog]",
    "Title=Speichern", // shared across sections
    "Lines=Zeile 1\\nZeile 2",
});

const QByteArray English = CrLfLines({
    "[General]",
    "Tellora=3.5",
    "LangID=1033",
    "LangName=English",
    "[Menu]",
    "Open=Open",
    "Again=Open again", // not read: the row takes the first key's text
    "Case=open",
    "[Dialog]",
    "Title=Title only", // fills the untranslated shared row
    "OnlyHere=kept",
});

} // namespace

TEST(LoadLanguageFiles, MergesSourceAndTarget)
{
    TestFolder dir;
    Editor e;
    ASSERT_TRUE(e.load(dir.write("German.lng", German), dir.write("English.lng", English)));

    EXPECT_EQ(e.column(0),
              (QStringList{"Öffnen", "Speichern", "öffnen", "Deutsch", "Zeile 1\\nZeile 2"}));
    EXPECT_EQ(e.column(1), (QStringList{"Open", "Title only", "open", "", ""}));
    EXPECT_EQ(e.index(), (QStringList{"Menu:Open=0", "Menu:Save=1", "Menu:Again=0", "Menu:Case=2",
                                      "Menu:Name=3", "Dialog:Title=1", "Dialog:Lines=4"}));
    EXPECT_EQ(e.state.doc().UntranslatedCount(), 2);
    EXPECT_EQ(e.state.doc().PhraseTable().cell(0, 0), "Deutsch");
    EXPECT_EQ(e.state.doc().PhraseTable().cell(1, 0), "English");
    EXPECT_EQ(e.state.doc().HostVersion(), "3.5");
    EXPECT_EQ(e.state.doc().SourceLangID(), 1031);
    EXPECT_EQ(e.state.doc().TargetLangID(), 1033);
    EXPECT_FALSE(e.state.TargetModified);

    // The window side: panels, captions, menu items, row 1 shown with the caret at its end.
    EXPECT_EQ(e.toolkit.status[0], "5 text phrases");
    EXPECT_EQ(e.toolkit.status[1], "2 still to translate");
    // Row 1 stands for a key with a translation of its own, which the save keeps.
    EXPECT_EQ(e.toolkit.status[2], "2 keys; 1 has its own translation: Menu:Again = Open again");
    EXPECT_EQ(e.toolkit.sourceCaption, "Deutsch");
    EXPECT_EQ(e.toolkit.targetCaption, "English");
    EXPECT_TRUE(e.toolkit.menuEnabled[MenuItem::GermanEnglish]);
    EXPECT_FALSE(e.toolkit.menuEnabled[MenuItem::GermanFrench]);
    EXPECT_EQ(e.state.CurrentRow, 1);
    EXPECT_EQ(e.toolkit.sourcePane, "Öffnen");
    EXPECT_EQ(e.toolkit.targetPane, "Open");
    EXPECT_EQ(e.toolkit.caret, 4);
    EXPECT_EQ(e.toolkit.targetTag, 4);
    EXPECT_EQ(e.toolkit.busyDepth, 0);
    EXPECT_GE(e.toolkit.processMessagesCalls, 1);
    EXPECT_TRUE(e.toolkit.questions.empty());
}

TEST(LoadLanguageFiles, GeneralSectionAnywhereAndInAnyCase)
{
    TestFolder dir;
    Editor first, late;
    ASSERT_TRUE(first.load(
        dir.write("a.lng", CrLfLines({"[General]", "LangName=Src", "[S]", "k=v"})), QString()));
    ASSERT_TRUE(late.load(
        dir.write("b.lng", CrLfLines({"[S]", "k=v", "[gEnErAl]", "LangName=Src"})), QString()));
    EXPECT_EQ(late.column(0), first.column(0));
    EXPECT_EQ(late.state.doc().SourceLangName(), "Src");
    EXPECT_EQ(late.index(), QStringList{"S:k=0"});
}

TEST(LoadLanguageFiles, NewTargetKeepsCallersLanguage)
{
    TestFolder dir;
    Editor e;
    e.state.doc().setTargetLanguage(1036, QStringLiteral("français [French]"));
    ASSERT_TRUE(e.load(dir.write("German.lng", German), QString()));
    EXPECT_EQ(e.state.doc().TargetLangID(), 1036);
    EXPECT_EQ(e.state.doc().TargetLangName(), "français [French]");
    EXPECT_EQ(e.state.doc().UntranslatedCount(), e.state.doc().PhraseTable().phraseCount());
    EXPECT_TRUE(e.toolkit.menuEnabled[MenuItem::GermanFrench]);
}

TEST(LoadLanguageFiles, MissingTargetFileAndDefaultNames)
{
    TestFolder dir;
    Editor e;
    ASSERT_TRUE(
        e.load(dir.write("German.lng", CrLfLines({"[S]", "k=v"})), dir.path("English.lng")));
    EXPECT_EQ(e.state.doc().TargetLangID(), 0);
    EXPECT_EQ(e.state.doc().TargetLangName(), "English");
    EXPECT_EQ(e.state.doc().SourceLangName(), "German");
    EXPECT_EQ(e.state.doc().UntranslatedCount(), 1);
    EXPECT_FALSE(e.toolkit.menuEnabled[MenuItem::GermanEnglish]);
}

TEST(LoadLanguageFiles, VersionQuestion)
{
    TestFolder dir;
    const QString source = dir.write("German.lng", German);
    const QString target =
        dir.write("English.lng", CrLfLines({"[General]", "Tellora=4", "[Menu]", "Open=Open"}));
    Editor e;
    e.toolkit.answers = {MessageBox::No};
    EXPECT_FALSE(e.load(source, target));
    ASSERT_EQ(e.toolkit.questions.size(), 1u);
    EXPECT_EQ(e.toolkit.questions[0].text,
              "Version of target file is newer.\nSome text phrases could get lost.\n\nContinue "
              "anyway?");
    EXPECT_EQ(e.toolkit.questions[0].flags, 0x104);
    EXPECT_EQ(e.state.doc().PhraseTable().rowCount(), 1); // nothing loaded
    EXPECT_EQ(e.state.CurrentRow, -1);
    EXPECT_EQ(e.toolkit.busyDepth, 0);

    e.toolkit.answers = {MessageBox::Yes};
    EXPECT_TRUE(e.load(source, target));
    EXPECT_EQ(e.column(1).first(), "Open");
}

TEST(CompareVersions, DecimalFractions)
{
    struct Case
    {
        const char *source, *target;
        bool newer;
    };
    const Case cases[] = {
        {"3.5", "4", true},
        {"3.5", "3.10", false},
        {"3.5", "3.5.1", false},
        {"", "9", false},
        {"9", "", false},
        {"3.5", "3.6 beta", true},
        {"3.5 beta", "3.5", false},
        {"3", "3.01", true},
        {"abc", "4", false},
        {"3.5", ".", false},
        {"2", "10", true},
        // Exact at any length: no floating point rounding.
        {"3.5", "3.50000000000000001", true},
        {"3.50000000000000001", "3.5", false},
        {"12345678901234567890", "12345678901234567891", true},
        {"12345678901234567891", "12345678901234567890", false},
        {"0000000000000000000000009", "10", true},
        {"10", "0000000000000000000000009", false},
        {"3.10", "3.1", false},
        {".5", "0.50", false},
        {"3.", "3.0000000000000000000000001", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CompareVersions(c.source, c.target), c.newer) << c.source << " vs " << c.target;
}

TEST(LangNameFromFileName, Paths)
{
    EXPECT_EQ(LangNameFromFileName("/opt/tellora/German.lng"), "German");
    EXPECT_EQ(LangNameFromFileName("German"), "German");
    EXPECT_EQ(LangNameFromFileName("/x/.lng"), "");
    EXPECT_EQ(LangNameFromFileName("/x/a.b.lng"), "a.b");
    EXPECT_EQ(LangNameFromFileName("/x:y/C:French.lng"), "C:French"); // ":" is ordinary here
    EXPECT_EQ(JoinPath("/a/", "/b.lng"), "/a/b.lng");
    EXPECT_EQ(JoinPath("/a", "b.lng"), "/a/b.lng");
}

// A load never carries [General] values over from the pair loaded before.
TEST(LoadLanguageFilesMends, CleanGeneralValuesOnEveryLoad)
{
    TestFolder dir;
    Editor e;
    ASSERT_TRUE(e.load(dir.write("German.lng", German), dir.write("English.lng", English)));
    const QString bare = dir.write("Bare.lng", CrLfLines({"[S]", "k=v"}));
    const QString french = dir.write(
        "French.lng", CrLfLines({"[General]", "LangID=1036", "LangName=Français", "[S]", "k=f"}));
    ASSERT_TRUE(e.load(bare, french));
    EXPECT_EQ(e.state.doc().HostVersion(), "");
    EXPECT_EQ(e.state.doc().SourceLangID(), 0);
    EXPECT_EQ(e.state.doc().SourceLangName(), "Bare");
    EXPECT_EQ(e.state.doc().TargetLangID(), 1036);
    EXPECT_EQ(e.state.doc().TargetLangName(), "Français");
    EXPECT_FALSE(e.toolkit.menuEnabled[MenuItem::GermanEnglish]);
}

// A source without any phrase fails with the file's name and changes nothing.
TEST(LoadLanguageFilesMends, SourceWithoutPhrasesFails)
{
    TestFolder dir;
    Editor e;
    ASSERT_TRUE(e.load(dir.write("German.lng", German), dir.write("English.lng", English)));
    const QString empty =
        dir.write("Empty.lng", CrLfLines({"[General]", "LangID=1031", "[S]", "k="}));
    for (const QString &source : {empty, dir.path("Missing.lng")}) {
        try {
            LoadLanguageFiles(e.state, e.toolkit, source, dir.path("English.lng"));
            ADD_FAILURE() << "no error";
        } catch (const FileError &error) {
            EXPECT_TRUE(error.message().contains(source)) << error.message().toStdString();
        }
        EXPECT_EQ(e.state.doc().PhraseTable().phraseCount(), 5);
        EXPECT_EQ(e.state.doc().SourceLangID(), 1031);
        EXPECT_EQ(e.state.CurrentRow, 1);
        EXPECT_EQ(e.toolkit.busyDepth, 0);
    }
}

// The first key of a shared text without translation takes a later key's translation.
TEST(LoadLanguageFilesMends, LaterKeyFillsSharedRow)
{
    TestFolder dir;
    Editor e;
    ASSERT_TRUE(
        e.load(dir.write("German.lng", CrLfLines({"[A]", "one=Datei", "two=Datei", "three=Neu"})),
               dir.write("English.lng", CrLfLines({"[A]", "two=File", "three=New"}))));
    EXPECT_EQ(e.column(1), (QStringList{"File", "New"}));
    EXPECT_EQ(e.state.doc().UntranslatedCount(), 0);
}

TEST(LoadLanguageFilesMends, MalformedTargetValuesAreReported)
{
    TestFolder dir;
    Editor e;
    const QString target =
        dir.write("English.lng", CrLfLines({"[A]", "one=bad\xC3", "two=Fine", "three=\xFF"}));
    ASSERT_TRUE(e.load(
        dir.write("German.lng", CrLfLines({"[A]", "one=Eins", "two=Zwei", "three=Drei"})), target));
    EXPECT_EQ(e.column(1), (QStringList{"", "Fine", ""}));
    EXPECT_EQ(e.state.doc().UntranslatedCount(), 2);
    ASSERT_EQ(e.toolkit.messages.size(), 1);
    const QString message = e.toolkit.messages[0];
    EXPECT_TRUE(message.contains(target) && message.contains("2 value") && message.contains("one"))
        << message.toStdString();
}

// A section repeated under many headers (in any case) is read once: the index holds each key
// once, and the rows are those of a single header.
TEST(LoadLanguageFiles, RepeatedSectionHeadersAreVisitedOnce)
{
    TestFolder dir;
    QByteArray source = "[General]\r\nLangID=1031\r\n[S]\r\nA=Eins\r\nB=Zwei\r\nC=Eins\r\n";
    for (int i = 0; i < 300; ++i)
        source += (i % 2 ? "[S]\r\n" : "[s]\r\n");
    source += "[T]\r\nD=Drei\r\n[S]\r\n";
    Editor e;
    ASSERT_TRUE(
        e.load(dir.write("German.lng", source), dir.write("English.lng", "[S]\r\nA=One\r\n")));
    EXPECT_EQ(e.index(), QStringList({"S:A=0", "S:B=1", "S:C=0", "T:D=2"}));
    EXPECT_EQ(e.column(1), QStringList({"One", "", ""}));
}

// A load reports its stages in order, each with done <= total and done never going back,
// and ends its report however it ends: loaded, declined at the version question, or failed.
TEST(LoadLanguageFiles, ReportsProgressAndAlwaysItsEnd)
{
    TestFolder dir;
    const QString source = dir.write("German.lng", German);
    const QString target = dir.write("English.lng", English);
    const QString newer =
        dir.write("Newer.lng", CrLfLines({"[General]", "Tellora=4", "[Menu]", "Open=Open"}));

    Editor loaded;
    ASSERT_TRUE(loaded.load(source, target));
    const QStringList &reports = loaded.toolkit.loadReports;
    ASSERT_GE(reports.size(), 5);
    EXPECT_EQ(reports.first(), QStringLiteral("started %1 %2").arg(source, target));
    EXPECT_EQ(reports.last(), "ended");
    QString stages;
    qint64 lastDone = -1;
    QString lastStage;
    for (const QString &report : reports.mid(1, reports.size() - 2)) {
        const QString stage = report.section(' ', 0, 0);
        const QStringList counts = report.section(' ', 1).split('/');
        ASSERT_EQ(counts.size(), 2) << report.toStdString();
        const qint64 done = counts[0].toLongLong();
        EXPECT_LE(done, counts[1].toLongLong()) << report.toStdString();
        if (stage != lastStage) {
            stages += stage.front();
            lastDone = -1;
        }
        EXPECT_GE(done, lastDone) << report.toStdString();
        lastDone = done;
        lastStage = stage;
    }
    EXPECT_EQ(stages, "rms"); // reading, merging, showing, each once, in this order
    // The grid is shown after the report ended: the select-cell step runs as it always did.
    EXPECT_EQ(loaded.toolkit.row, 1);

    Editor declined;
    declined.toolkit.answers = {MessageBox::No};
    EXPECT_FALSE(declined.load(source, newer));
    EXPECT_EQ(declined.toolkit.loadReports.last(), "ended");
    EXPECT_EQ(declined.toolkit.busyDepth, 0);

    Editor failed;
    EXPECT_THROW(failed.load(dir.path("Missing.lng"), dir.path("AlsoMissing.lng")), FileError);
    EXPECT_EQ(failed.toolkit.loadReports.last(), "ended");
    EXPECT_EQ(failed.toolkit.busyDepth, 0);
}

// Both files are read at once; a source that cannot be read is reported before a target that
// cannot either, as when they were read one after the other.
TEST(LoadLanguageFiles, SourceErrorComesFirst)
{
    TestFolder dir;
    const QString source = dir.path("Source.lng");
    const QString target = dir.path("Target.lng");
    ASSERT_TRUE(QDir().mkpath(source)); // a folder cannot be read as a file
    ASSERT_TRUE(QDir().mkpath(target));
    const QString german = dir.write("German.lng", German);
    const struct
    {
        QString source, target, named;
    } cases[] = {{source, target, source}, {german, target, target}, {source, "", source}};
    for (const auto &c : cases) {
        Editor e;
        try {
            e.load(c.source, c.target);
            ADD_FAILURE() << "no error";
        } catch (const FileError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("\"%1\"").arg(c.named)))
                << error.message().toStdString();
        }
        EXPECT_EQ(e.state.doc().PhraseTable().rowCount(), 1);
    }
}

// The load reads the target once; what it remembers of the file is what reading it again
// would give (bytes, hash, size, time), also for a target that stops at a NUL byte.
TEST(LoadLanguageFiles, RemembersTheTargetAsRead)
{
    TestFolder dir;
    const QString source = dir.write("German.lng", German);
    QByteArray withNul = English;
    withNul.append('\0').append("[Menu]\r\nSave=Save\r\n");
    for (const QByteArray &bytes : {English, withNul}) {
        const QString target = dir.write("English.lng", bytes);
        Editor e;
        ASSERT_TRUE(e.load(source, target));
        const DiskSnapshot again = DiskSnapshot::Take(target);
        EXPECT_TRUE(e.state.TargetOnDisk.exists);
        EXPECT_EQ(e.state.TargetOnDisk.path, target);
        EXPECT_EQ(e.state.TargetOnDisk.bytes, bytes);
        EXPECT_EQ(e.state.TargetOnDisk.hash, again.hash);
        // SHA-256, as recovery journals written by earlier versions hold it.
        EXPECT_EQ(again.hash, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        EXPECT_EQ(e.state.TargetOnDisk.size, again.size);
        EXPECT_EQ(e.state.TargetOnDisk.modifiedMs, again.modifiedMs);
    }
}
