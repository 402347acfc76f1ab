// In the main window: a second window on the same target opens it read-only, and
// regaining focus after another program changed the target asks and merges.
#include "editorfixture.h"

#include "core/editor/toolkit.h"
#include "ui/safety/diskchangedialog.h"
#include "core/safety/recoveryjournal.h"
#include "ui/safety/safetykeeper.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

class SafetyWindowTest : public EditorTest
{
public:
    SafetyKeeper &safety() { return *Child<SafetyKeeper>(*window, "SafetyKeeper"); }
};

TEST_F(SafetyWindowTest, SecondWindowOnTheTargetIsReadOnly)
{
    start();
    EXPECT_FALSE(window->windowTitle().endsWith(QStringLiteral("(read-only)")));
    moveTo(2);
    type(QStringLiteral("Save"));
    moveTo(1);
    safety().syncJournal();
    const QString journal = safety().journal().fileName();
    ASSERT_TRUE(QFile::exists(journal));

    modals.answer(QMessageBox::Ok); // who holds it, and that it opens read-only
    auto second = CreateEditorWindow(programFile());
    second->show();
    ASSERT_TRUE(WaitUntil([&] { return second->formShowDone(); }));
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_TRUE(modals.seen[0].text.contains(
        QStringLiteral("process %1").arg(QCoreApplication::applicationPid())));
    EXPECT_EQ(second->windowTitle(), window->windowTitle() + QStringLiteral(" (read-only)"));
    EXPECT_FALSE(Action(*second, "SaveTargetLanguage1")->isEnabled());
    EXPECT_TRUE(Action(*window, "SaveTargetLanguage1")->isEnabled());

    // Closing the read-only window and discarding its edits leaves the first one's journal.
    second->state().TargetModified = true;
    modals.answer(QMessageBox::No);
    EXPECT_TRUE(second->close());
    second.reset();
    EXPECT_TRUE(QFile::exists(journal));

    modals.answer(QMessageBox::No);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(QFile::exists(journal)); // a close that discards removes it
}

TEST_F(SafetyWindowTest, RegainedFocusMergesAChangeOnDisk)
{
    start();
    moveTo(2);
    type(QStringLiteral("Save"));
    moveTo(1); // row 2 committed, unsaved
    dir.write(QStringLiteral("English.lng"),
              CrLfLines({"[General]", "LangID=1033", "LangName=English", "", "[Menu]",
                         "Open=Open up", "Quit=Exit\\rNow", "", "[Msg]", "Eq=x\\~y"}));

    modals.then([](QWidget *modal) {
        auto *dialog = qobject_cast<DiskChangeDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // Open theirs, Save ours, and what our save adds to this file: Glossmith, Tellora and
        // Again (it shares its text with Open).
        const QAbstractItemModel *list = dialog->table()->model();
        QStringList keys;
        for (int row = 0; row < list->rowCount(); ++row)
            keys << list->index(row, 0).data().toString() + ' ' +
                        list->index(row, 3).data().toString();
        EXPECT_EQ(keys.join(", "), "General:Glossmith ours, General:Tellora ours, Menu:Open on "
                                   "disk, Menu:Save ours, Menu:Again ours");
        dialog->findChild<QPushButton *>(QStringLiteral("Merge"))->click();
    });
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window.get(), &activate);
    ASSERT_TRUE(WaitUntil([this] { return modals.done() && !QApplication::activeModalWidget(); }));
    // Only Open changed on disk: it keeps their text as its own, and Again, which shares the
    // row, keeps the row's text.
    EXPECT_EQ(state().doc().PhraseTable().target(1), QStringLiteral("Open"));
    EXPECT_EQ(state().doc().PhraseTable().target(2), QStringLiteral("Save"));
    EXPECT_TRUE(state().TargetModified);
    EXPECT_EQ(window->targetPane()->toPlainText(), QStringLiteral("Open")); // row 1 shown

    Action(*window, "SaveTargetLanguage1")->trigger(); // merged already: no question
    EXPECT_EQ(modals.seen.size(), 1u);
    const QByteArray saved = dir.read(QStringLiteral("English.lng"));
    EXPECT_TRUE(saved.contains("Open=Open up\r\n"));
    EXPECT_TRUE(saved.contains("Again=Open\r\n"));
    EXPECT_TRUE(saved.contains("Save=Save\r\n"));
}

// A target emptied by another program (a truncation): regaining focus warns and names the
// file, Overwrite is the default, and the save then writes our whole file back.
TEST_F(SafetyWindowTest, AnEmptiedTargetDefaultsToOverwrite)
{
    start();
    moveTo(2);
    type(QStringLiteral("Save"));
    moveTo(1);
    const QString target = dir.path(QStringLiteral("English.lng"));
    {
        QFile file(target);
        ASSERT_TRUE(file.resize(0));
    }

    modals.then([&](QWidget *modal) {
        auto *dialog = qobject_cast<DiskChangeDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        auto *warning = dialog->findChild<QLabel *>(QStringLiteral("DamageWarning"));
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->text().contains(target));
        EXPECT_TRUE(warning->text().contains(QStringLiteral("empty")));
        auto *overwrite = dialog->findChild<QPushButton *>(QStringLiteral("Overwrite"));
        EXPECT_TRUE(overwrite->isDefault());
        EXPECT_FALSE(dialog->findChild<QPushButton *>(QStringLiteral("Merge"))->isDefault());
        QTest::keyClick(dialog, Qt::Key_Return); // the default button
    });
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window.get(), &activate);
    ASSERT_TRUE(WaitUntil([this] { return modals.done() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(dir.read(QStringLiteral("English.lng")), QByteArray()); // nothing written yet
    EXPECT_EQ(state().doc().PhraseTable().target(1), QStringLiteral("Open"));

    Action(*window, "SaveTargetLanguage1")->trigger(); // chosen already: no second question
    EXPECT_EQ(modals.seen.size(), 1u);
    const QByteArray saved = dir.read(QStringLiteral("English.lng"));
    EXPECT_TRUE(saved.startsWith("[General]\r\nLangID=1033\r\nLangName=English\r\n"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("Open=Open\r\n"));
    EXPECT_TRUE(saved.contains("Save=Save\r\n"));
    EXPECT_TRUE(saved.contains("Quit=Exit\\rNow\r\n"));
    EXPECT_TRUE(saved.contains("[Msg]\r\nEq=x\\~y\r\n"));
}

TEST_F(SafetyWindowTest, TypingNotYetCommittedIsJournaled)
{
    start();
    moveTo(2);
    eraseTarget();
    type(QStringLiteral("Sichern"));
    safety().syncJournal(); // the row is still on show, nothing committed
    const QString journal = safety().journal().fileName();
    const auto contents = ReadJournal(journal);
    ASSERT_TRUE(contents.has_value());
    ASSERT_EQ(contents->changes.size(), 1u);
    EXPECT_EQ(contents->changes[0].row, 2);
    EXPECT_EQ(contents->changes[0].text, QStringLiteral("Sichern"));

    // Undone while still on show: the saved state again, and the journal goes.
    eraseTarget();
    type(state().doc().PhraseTable().target(2));
    safety().syncJournal();
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(safety().journal().fileName().isEmpty());
    modals.answer(QMessageBox::No);
    EXPECT_TRUE(window->close());
}
