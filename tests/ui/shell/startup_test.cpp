#include "core/editor/toolkit.h"
#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>

TEST_F(EditorTest, NoLoadablePairAsksForLanguagesAndEndsWithoutTouchingTheSettings)
{
    const struct
    {
        const char *name;
        QByteArray settings; // empty: no settings file
    } cases[] = {
        {"target missing",
         CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=Nederlands.lng"})},
        {"empty names", CrLfLines({"[General]", "SourceFile=", "TargetFile="})},
        {"no settings file", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.path(QStringLiteral("glossmith.ini")));
        if (!c.settings.isEmpty())
            dir.write(QStringLiteral("glossmith.ini"), c.settings);
        QString opened;
        modals.then([&](QWidget *modal) {
            opened = modal->objectName();
            static_cast<QDialog *>(modal)->reject();
        });
        start();
        EXPECT_TRUE(window->endedAtStartup());
        EXPECT_EQ(opened, QStringLiteral("SelectLangForm"));
        modals.seen.clear();
        EXPECT_EQ(state().CurrentRow, -1);
        // Ending there runs none of the closing steps.
        window->close();
        EXPECT_TRUE(modals.seen.empty());
        EXPECT_EQ(dir.read(QStringLiteral("glossmith.ini")), c.settings);
        window.reset();
    }
}

TEST_F(EditorTest, AFullPathInTheSettingsLoadsThatFile)
{
    TestFolder elsewhere;
    elsewhere.write(QStringLiteral("Source.lng"), GermanFile());
    dir.write(QStringLiteral("glossmith.ini"),
              CrLfLines({"[General]", "SourceFile=" + elsewhere.path("Source.lng").toUtf8(),
                         "TargetFile=English.lng", "Translate=0"}));
    start();
    EXPECT_FALSE(window->endedAtStartup());
    EXPECT_EQ(state().SourceFileName, elsewhere.path(QStringLiteral("Source.lng")));
    EXPECT_EQ(state().TargetFileName, dir.path(QStringLiteral("English.lng")));
    EXPECT_EQ(state().PhraseTable.phraseCount(), 5);
    EXPECT_FALSE(Child<QMenu>(*window, "Translate1")->menuAction()->isVisible());
}

TEST_F(EditorTest, AnUnreadableSourceIsReportedByNameAndTheEditorGoesOn)
{
    dir.write(QStringLiteral("German.lng"), CrLfLines({"[General]", "LangID=1031"}));
    modals.answer(QMessageBox::Ok); // the load error
    modals.answer(QMessageBox::Ok); // Select Languages
    start();
    ASSERT_EQ(modals.seen.size(), 2u);
    EXPECT_TRUE(modals.seen[0].text.contains(dir.path(QStringLiteral("German.lng"))));
    EXPECT_EQ(modals.seen[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(window->endedAtStartup());
}

TEST_F(EditorTest, DecliningTheVersionWarningOpensSelectLanguages)
{
    dir.write(QStringLiteral("English.lng"),
              CrLfLines({"[General]", "Tellora=9", "LangID=1033", "[Menu]", "Open=Open"}));
    modals.answer(QMessageBox::No);
    modals.answer(QMessageBox::Ok);
    start();
    ASSERT_EQ(modals.seen.size(), 2u);
    EXPECT_TRUE(modals.seen[0].text.startsWith(QStringLiteral("Version of target file is newer.")));
    EXPECT_EQ(modals.seen[0].defaultButton, QMessageBox::No);
    EXPECT_TRUE(window->endedAtStartup());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
