#include "core/editor/toolkit.h"
#include "editorfixture.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

namespace {
const QByteArray RememberedPair =
    CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng"});
}

class ClosingTest : public EditorTest
{
protected:
    // Edits row 2 and leaves the edit in the pane, uncommitted.
    void editRow2()
    {
        moveTo(2);
        type(QStringLiteral("Save"));
    }
    void expectQuestion()
    {
        ASSERT_FALSE(modals.seen.empty());
        const ModalDriver::Seen &q = modals.seen.front();
        EXPECT_EQ(q.title, QStringLiteral("Glossmith"));
        EXPECT_EQ(q.text, QStringLiteral("Save Target Language?"));
        EXPECT_EQ(q.defaultButton, QMessageBox::Yes);
        EXPECT_EQ(q.icon, QMessageBox::Question);
    }
};

TEST_F(ClosingTest, WithoutChangesClosesAtOnceAndRemembersThePair)
{
    dir.write(QStringLiteral("glossmith.ini"),
              CrLfLines({"[General]", "SourceFile=German.lng",
                         "TargetFile=" + dir.path("English.lng").toUtf8(), "Translate=1"}));
    start();
    EXPECT_TRUE(Child<QMenu>(*window, "Translate1")->menuAction()->isVisible());
    moveTo(3); // moving without typing changes nothing
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(modals.seen.empty());
    EXPECT_EQ(dir.read(QStringLiteral("English.lng")), EnglishFile());
    // Bare names only; the hand-set Translate stays.
    EXPECT_EQ(
        dir.read(QStringLiteral("glossmith.ini")),
        CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng", "Translate=1"}));
}

TEST_F(ClosingTest, NoClosesWithoutSaving)
{
    start();
    editRow2();
    modals.answer(QMessageBox::No);
    EXPECT_TRUE(window->close());
    expectQuestion();
    EXPECT_EQ(dir.read(QStringLiteral("English.lng")), EnglishFile());
}

TEST_F(ClosingTest, CancelKeepsTheWindowOpenAndWritesNothing)
{
    start();
    editRow2();
    dir.write(QStringLiteral("glossmith.ini"), "untouched");
    modals.answer(QMessageBox::Cancel);
    EXPECT_FALSE(window->close());
    expectQuestion();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->targetPane()->toPlainText(), QStringLiteral("Save"));
    EXPECT_EQ(dir.read(QStringLiteral("glossmith.ini")), QByteArray("untouched"));
    EXPECT_EQ(dir.read(QStringLiteral("English.lng")), EnglishFile());
}

TEST_F(ClosingTest, YesSavesThePendingEditAndCloses)
{
    start();
    editRow2();
    modals.answer(QMessageBox::Yes);
    EXPECT_TRUE(window->close());
    expectQuestion();
    EXPECT_TRUE(dir.read(QStringLiteral("English.lng")).contains("\r\nSave=Save\r\n"));
    EXPECT_FALSE(state().TargetModified);
}

TEST_F(ClosingTest, CommittedChangesAskToo)
{
    start();
    editRow2();
    moveTo(3);
    ASSERT_TRUE(state().TargetModified);
    modals.answer(QMessageBox::No);
    EXPECT_TRUE(window->close());
    expectQuestion();
}

// A save that does not complete keeps the window open with the edits in it.
TEST_F(ClosingTest, YesWithACancelledSaveDialogStaysOpen)
{
    start();
    state().doc().setTargetFileName(QString()); // a new target language, never saved
    editRow2();
    modals.answer(QMessageBox::Yes);
    modals.then([](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("SaveDialog"));
        dialog->reject();
    });
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->targetPane()->toPlainText(), QStringLiteral("Save"));
    EXPECT_TRUE(window->targetPane()->document()->isModified());
    EXPECT_EQ(dir.read(QStringLiteral("glossmith.ini")), RememberedPair);

    // The next close asks again, and No ends it.
    modals.answer(QMessageBox::No);
    EXPECT_TRUE(window->close());
}

TEST_F(ClosingTest, YesWithAFailedWriteShowsTheErrorAndStaysOpen)
{
    start();
    const QString unreachable = dir.path(QStringLiteral("gone/English.lng"));
    state().doc().setTargetFileName(unreachable);
    editRow2();
    moveTo(3);
    modals.answer(QMessageBox::Yes);
    modals.answer(QMessageBox::Ok); // the error
    EXPECT_FALSE(window->close());
    ASSERT_EQ(modals.seen.size(), 2u);
    EXPECT_TRUE(modals.seen[1].text.contains(unreachable)) << modals.seen[1].text.toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(state().TargetModified);
    EXPECT_EQ(state().doc().PhraseTable().cell(1, 2), QStringLiteral("Save"));
    EXPECT_EQ(dir.read(QStringLiteral("glossmith.ini")), RememberedPair);

    modals.answer(QMessageBox::No);
    EXPECT_TRUE(window->close());
}

TEST_F(ClosingTest, AnUnwritableSettingsFileIsReportedAndTheEditorClosesAllTheSame)
{
    start();
    QFile::remove(dir.path(QStringLiteral("glossmith.ini")));
    ASSERT_TRUE(QDir(dir.root()).mkdir(QStringLiteral("glossmith.ini")));
    modals.answer(QMessageBox::Ok);
    EXPECT_TRUE(window->close());
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_TRUE(modals.seen[0].text.contains(dir.path(QStringLiteral("glossmith.ini"))));
}
