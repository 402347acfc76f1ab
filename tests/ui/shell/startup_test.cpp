/*
 * Starts the editor window on a scratch folder and checks which language pair it ends up with, or
 * that it gives up cleanly. Each test first writes the settings and language files, then queues
 * the replies to the modal dialogs, and only then calls start() or triggers an action, because the
 * dialogs open and close inside that call. Afterwards the shared session state, the recorded
 * dialogs and the files in the folder are compared. Tests that change the target also probe its
 * lock from a second lock object.
 */
#include "core/editor/toolkit.h"
#include "core/safety/targetlock.h"
#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>

TEST_F(EditorTest, NoLoadablePairAsksForLanguagesAndEndsWithoutTouchingTheSettings)
{
    // Each row holds the exact bytes of a settings file, so the same value serves as input and as
    // the expected content afterwards.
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
        // The three rounds share one folder, so the file from the round before has to go. Without
        // this the last row, which writes nothing, would start with the settings of "empty names".
        QFile::remove(dir.path(QStringLiteral("glossmith.ini")));
        if (!c.settings.isEmpty())
            dir.write(QStringLiteral("glossmith.ini"), c.settings);
        QString opened;
        // Queued before start(), since Select Languages opens and is rejected while start() is
        // still running.
        modals.then([&](QWidget *modal) {
            opened = modal->objectName();
            static_cast<QDialog *>(modal)->reject();
        });
        start();
        EXPECT_TRUE(window->endedAtStartup());
        EXPECT_EQ(opened, QStringLiteral("SelectLangForm"));
        // Forgets the dialog from the start, so the check after close() counts only boxes that the
        // closing itself opened.
        modals.seen.clear();
        EXPECT_EQ(state().CurrentRow, -1);
        // Ending there runs none of the closing steps.
        window->close();
        EXPECT_TRUE(modals.seen.empty());
        // For the row without a settings file both sides are empty, so a start that wrote new
        // settings would fail here.
        EXPECT_EQ(dir.read(QStringLiteral("glossmith.ini")), c.settings);
        // The window goes before the next round writes its files and starts another one.
        window.reset();
    }
}

TEST_F(EditorTest, AFullPathInTheSettingsLoadsThatFile)
{
    // The source is named by full path and the target by bare name, so both ways of finding a file
    // are checked in one load: the first in this folder, the second in dir.
    TestFolder elsewhere;
    elsewhere.write(QStringLiteral("Source.lng"), GermanFile());
    dir.write(QStringLiteral("glossmith.ini"),
              CrLfLines({"[General]", "SourceFile=" + elsewhere.path("Source.lng").toUtf8(),
                         "TargetFile=English.lng", "Translate=0"}));
    start();
    EXPECT_FALSE(window->endedAtStartup());
    EXPECT_EQ(state().doc().SourceFileName(), elsewhere.path(QStringLiteral("Source.lng")));
    EXPECT_EQ(state().doc().TargetFileName(), dir.path(QStringLiteral("English.lng")));
    EXPECT_EQ(state().doc().PhraseTable().phraseCount(), 5);
    // Translate=0 in the settings hides the whole translation menu, which is read from the action
    // that stands for it in the menu bar.
    EXPECT_FALSE(Child<QMenu>(*window, "Translate1")->menuAction()->isVisible());
    // Closing keeps the whole path, so the next start finds that file again.
    window->close();
    const QByteArray settings = dir.read(QStringLiteral("glossmith.ini"));
    // The line end is part of the match, so nothing may follow the path. In the same way the
    // target must still be the bare name directly after the equals sign.
    EXPECT_TRUE(settings.contains("SourceFile=" + elsewhere.path("Source.lng").toUtf8() + "\r\n"))
        << settings.constData();
    EXPECT_TRUE(settings.contains("TargetFile=English.lng\r\n")) << settings.constData();
}

// File > Open Folder… chooses a folder, then the pair in it; the folder joins File > Recent
// Folders, which opens Select Languages on it again.
TEST_F(EditorTest, OpenFolderLoadsAPairFromAnotherFolderAndRemembersIt)
{
    start();
    TestFolder other;
    other.write(QStringLiteral("German.lng"), GermanFile());
    const QString english = other.write(QStringLiteral("English.lng"), EnglishFile());
    // Two dialogs come in this order: the folder chooser, then Select Languages. A failed
    // assertion inside a handler leaves only the handler, not the test.
    modals.then([&](QWidget *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(chooser, nullptr);
        // Into the folder, then Choose with nothing selected in it.
        chooser->setDirectory(other.root());
        // QFileDialog keeps done() protected, and the cast reaches the public one of QDialog. The
        // call is virtual, so the chooser's own version still runs.
        static_cast<QDialog *>(chooser)->done(QDialog::Accepted);
    });
    modals.then([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("SelectLangForm"));
        static_cast<QDialog *>(dialog)->done(1);
    });
    Action(*window, "OpenFolder")->trigger();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(state().doc().TargetFileName(), english);
    EXPECT_EQ(state().ProgramFolder, other.root());
    // The new target is this editor's now, as after any load.
    TargetLock probe(TargetLock::FallbackFolder());
    LockHolder holder;
    EXPECT_EQ(probe.acquire(english, holder), TargetLock::Held);

    QMenu *recent = Child<QMenu>(*window, "RecentFolders");
    // The menu is never popped up here, so the signal that precedes showing is sent by hand before
    // its entries are read.
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().constFirst()->text(),
              "&1 " + QDir::toNativeSeparators(other.root()));
    QString listed;
    modals.then([&](QWidget *dialog) {
        listed =
            static_cast<QComboBox *>(dialog->findChild<QComboBox *>("SourceLanguage"))->itemText(0);
        // Unlike the 1 used above, 2 is neither QDialog::Accepted nor QDialog::Rejected.
        static_cast<QDialog *>(dialog)->done(2);
    });
    recent->actions().constFirst()->trigger();
    EXPECT_EQ(listed, QStringLiteral("English - English.lng"));
}

TEST_F(EditorTest, AnUnreadableSourceIsReportedByNameAndTheEditorGoesOn)
{
    // Replaces the source with a file that has a General section but no phrases, which the load
    // refuses.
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
    // Version 9 in the target is what raises the warning; No must also be its default button.
    dir.write(QStringLiteral("English.lng"),
              CrLfLines({"[General]", "Tellora=9", "LangID=1033", "[Menu]", "Open=Open"}));
    modals.answer(QMessageBox::No);
    modals.answer(QMessageBox::Ok);
    start();
    ASSERT_EQ(modals.seen.size(), 2u);
    EXPECT_TRUE(modals.seen[0].text.startsWith(QStringLiteral("Version of target file is newer.")));
    EXPECT_EQ(modals.seen[0].defaultButton, QMessageBox::No);
    EXPECT_TRUE(window->endedAtStartup());
    // Null means no override cursor is left on Qt's stack, so the declined load has taken back any
    // it had set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Choosing another target with Ctrl+N makes it this editor's, as a load at start does: a
// second editor opens it read-only, and a crash's journal is offered for it.
TEST_F(EditorTest, SelectLanguagesLocksTheNewTarget)
{
    const QString french = dir.write(
        QStringLiteral("French.lng"),
        CrLfLines({"[General]", "LangID=1036", "LangName=Francais", "[Menu]", "Open=Ouvrir"}));
    start();
    modals.then([](QWidget *dialog) {
        auto *targets = dialog->findChild<QComboBox *>("TargetLanguage");
        // findText() gives -1 for a missing entry, which would clear the choice; the assertion on
        // the target name below would then fail.
        targets->setCurrentIndex(targets->findText(QStringLiteral("Francais - French.lng")));
        static_cast<QDialog *>(dialog)->done(1);
    });
    Action(*window, "SelectLanguage1")->trigger();
    ASSERT_EQ(state().doc().TargetFileName(), french);
    TargetLock probe(TargetLock::FallbackFolder());
    LockHolder holder;
    EXPECT_EQ(probe.acquire(french, holder), TargetLock::Held);
}
