// A pair whose folder holds a planted link: the editor never writes its review record through
// a link leading out of the folder (a hostile pair would choose the lines, by its key names).
#include "editorfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TEST_F(EditorTest, SaveRefusesAReviewRecordLinkLeadingOut)
{
    TestFolder outside;
    const QString victim = outside.path(QStringLiteral(".profile"));
    const QString record = dir.path(QStringLiteral(".glossmith/English.review"));
    ASSERT_TRUE(QDir().mkpath(dir.path(QStringLiteral(".glossmith"))));
    ASSERT_TRUE(QFile::link(victim, record));
    start();
    moveTo(2);
    type(QStringLiteral("Save"));
    moveTo(1);

    modals.answer(QMessageBox::Ok);
    Action(*window, "SaveTargetLanguage1")->trigger();
    ASSERT_TRUE(WaitUntil([this] { return modals.done(); }));
    ASSERT_EQ(modals.seen.size(), 1u);
    const QString told = modals.seen[0].text;
    EXPECT_TRUE(told.contains(record) && told.contains(QStringLiteral("link")))
        << told.toStdString();
    EXPECT_FALSE(QFileInfo::exists(victim));
    EXPECT_TRUE(QDir(outside.root()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo(record).isSymLink());
    // The language file itself is saved all the same.
    EXPECT_TRUE(dir.read(QStringLiteral("English.lng")).contains("Save=Save\r\n"));
}
