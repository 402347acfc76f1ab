// Files of ours are never written through a link that leads out of their folder: the folder
// of a pair of language files is anyone's, and a planted link would have us write lines of
// their choosing into any file the user may write. Language files keep following their links.
#include "testfiles.h"

#include "core/editor/reviewrecord.h"
#include "core/editor/settings.h"
#include "core/glossary/glossaryfile.h"
#include "core/history/historycache.h"
#include "core/langfiles/atomicfile.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/inifile.h"
#include "core/safety/recoveryjournal.h"
#include "core/safety/targetlock.h"
#include "core/spelling/personalwordlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Each writer of a file of ours, as its callers use it: the error it reports (empty when it
// wrote). `name` is the file's place in the folder of the language files.
struct OurWriter
{
    const char *kind;
    const char *name;
    std::function<QString(const QString &path)> write;
};

void PrintTo(const OurWriter &writer, std::ostream *os)
{
    *os << writer.kind;
}

QString Thrown(const std::function<void()> &write)
{
    try {
        write();
    } catch (const FileError &error) {
        return error.message();
    }
    return {};
}

const OurWriter Writers[] = {
    {"review record", ".glossmith/English.review",
     [](const QString &path) {
         return Thrown([&] { WriteReviewRecord(path, ReviewRecord{}, PhraseKeyIndex{}); });
     }},
    {"glossary", "glossary.tbx",
     [](const QString &path) {
         GlossaryEditor glossary(path);
         glossary.addTerm({"de", "Datei"}, {"en", "file"});
         return glossary.save();
     }},
    {"history cache", ".glossmith/history.cache",
     [](const QString &path) {
         return WriteHistoryCache(path, QStringLiteral("pair"), HistoryCacheEntry{})
                    ? QString()
                    : QStringLiteral("not written");
     }},
    {"personal word list", "fr_FR.dic",
     [](const QString &path) { return Thrown([&] { PersonalWordList(path).add("mot"); }); }},
    {"settings", "glossmith.ini",
     [](const QString &path) {
         return Thrown([&] { WriteSettings(path, "German.lng", "English.lng"); });
     }},
    {"atomic write of ours", "notes.txt",
     [](const QString &path) {
         return WriteFileAtomically(path, "x", path, WriteRule::OurFile).error;
     }},
};

class OurFiles : public ::testing::TestWithParam<OurWriter>
{
protected:
    TestFolder dir;
    QString lang = dir.path("lang");
    QString outside = dir.path("outside");

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(lang + "/.glossmith"));
        ASSERT_TRUE(QDir().mkpath(outside));
    }
    QString ours() const { return lang + '/' + GetParam().name; }
};

} // namespace

TEST_P(OurFiles, RefusedThroughALinkLeavingTheFolder)
{
    const QString victim = outside + "/.bashrc";
    ASSERT_TRUE(QFile::link(victim, ours()));
    // The link leads to a file not made yet, then to one that exists.
    for (const bool exists : {false, true}) {
        if (exists)
            dir.write("outside/.bashrc", "alias ls=ls\n");
        const QString error = GetParam().write(ours());
        EXPECT_FALSE(error.isEmpty()) << GetParam().kind;
        if (QByteArray(GetParam().kind) != "history cache") { // says only "not written"
            EXPECT_TRUE(error.contains(ours()) && error.contains("link")) << error.toStdString();
        }
        EXPECT_EQ(ReadFileBytes(victim), exists ? QByteArray("alias ls=ls\n") : QByteArray());
        EXPECT_EQ(QFileInfo::exists(victim), exists) << GetParam().kind;
        EXPECT_TRUE(QFileInfo(ours()).isSymLink()) << GetParam().kind;
        EXPECT_TRUE(QDir(outside).entryList(QDir::Files | QDir::Hidden).size() == (exists ? 1 : 0))
            << GetParam().kind << ": a temporary outside";
    }
}

TEST_P(OurFiles, WrittenThroughALinkThatStaysInTheFolder)
{
    const QString real = QFileInfo(ours()).absolutePath() + "/real-file";
    ASSERT_TRUE(QFile::link("real-file", ours()));
    EXPECT_EQ(GetParam().write(ours()), QString()) << GetParam().kind;
    EXPECT_TRUE(QFileInfo(ours()).isSymLink());
    EXPECT_FALSE(ReadFileBytes(real).isEmpty()) << GetParam().kind;
}

TEST_P(OurFiles, RefusedInAGlossmithFolderLeadingOut)
{
    ASSERT_TRUE(QDir(lang + "/.glossmith").removeRecursively());
    ASSERT_TRUE(QFile::link(outside, lang + "/.glossmith"));
    const QString error = GetParam().write(ours());
    const QString name = QString::fromLatin1(GetParam().name);
    if (!name.startsWith(".glossmith/")) {
        EXPECT_EQ(error, QString()) << "beside the files, not in the folder";
        return;
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(outside).entryList(QDir::Files | QDir::Hidden).isEmpty()) << GetParam().kind;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, OurFiles, ::testing::ValuesIn(Writers), [](const auto &info) {
    QString name = QString::fromLatin1(info.param.kind);
    name.remove(u' ');
    return name.toStdString();
});

// The journal and the lock never write through a name: a new one is made whole and renamed
// into place. Only a journal taken up again is appended to, and a lock link is refused.
TEST(OurFilesInTheUsersFolders, JournalAndLockRefuseALinkLeadingOut)
{
    TestFolder dir;
    ASSERT_TRUE(QDir().mkpath(dir.path("recovery")));
    ASSERT_TRUE(QDir().mkpath(dir.path("locks")));
    const QString target = dir.write("English.lng", "[General]\r\n");
    const QString victim = dir.write("victim.txt", "mine\n");

    // A journal of this target by its name (the hash of the target's path), a link in fact.
    const QString link = dir.path("recovery/") +
                         QFileInfo(TargetLock::FallbackLockPath(target, "x")).completeBaseName() +
                         "-planted.journal";
    ASSERT_TRUE(QFile::link(victim, link));
    ASSERT_EQ(RecoveryJournal::JournalsFor(target, dir.path("recovery")), QStringList{link});
    RecoveryJournal recovery(dir.path("recovery"));
    EXPECT_FALSE(recovery.claim(link));

    const QString lockPath = TargetLock::FallbackLockPath(target, dir.path("locks"));
    ASSERT_TRUE(QFile::link(dir.path("elsewhere.lock"), lockPath));
    TargetLock lock(dir.path("locks"));
    LockHolder holder;
    EXPECT_EQ(lock.acquire(target, holder), TargetLock::Unavailable);
    EXPECT_TRUE(lock.error().contains(lockPath)) << lock.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.path("elsewhere.lock")));
    EXPECT_EQ(ReadFileBytes(victim), "mine\n");
}

// A language file is the user's: a save through its link writes where the link leads, as ever.
TEST(OurFilesInTheUsersFolders, LanguageFilesStillFollowTheirLinks)
{
    TestFolder dir;
    ASSERT_TRUE(QDir().mkpath(dir.path("lang")) && QDir().mkpath(dir.path("elsewhere")));
    const QString real = dir.write("elsewhere/English.lng", "[General]\r\nLangID=1033\r\n");
    ASSERT_TRUE(QFile::link(real, dir.path("lang/English.lng")));
    TIniFile32 store(dir.path("lang/English.lng"));
    store.WriteString("General", "LangName", "English");
    EXPECT_TRUE(ReadFileBytes(real).contains("LangName=English"));
    EXPECT_TRUE(QFileInfo(dir.path("lang/English.lng")).isSymLink());
}
