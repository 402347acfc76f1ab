#include "editorfixture.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

// The whole path a translator takes, with real key events only: load, edit two rows, page,
// save with Ctrl+S, close.
TEST_F(EditorTest, EditPageSaveAndCloseWithKeysOnly)
{
    start();
    QPlainTextEdit *pane = window->targetPane();
    ASSERT_EQ(QApplication::focusWidget(), pane);

    // Row 1: replace "Open" (a text shared by two keys).
    QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pane, QStringLiteral("Open file"));
    QTest::keyClick(pane, Qt::Key_PageDown);
    // Row 2: an untranslated phrase, with a line break, "=" and a backslash.
    ASSERT_EQ(Child<QPlainTextEdit>(*window, "WideMemoLang1")->toPlainText(),
              QStringLiteral("Speichern"));
    QTest::keyClicks(pane, QStringLiteral("Save"));
    QTest::keyClick(pane, Qt::Key_Return);
    QTest::keyClicks(pane, QStringLiteral("a=b\\c"));
    // Saved while still in the pane: the save commits it.
    QTest::keyClick(pane, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(state().TargetModified);
    EXPECT_EQ(state().CurrentRow, 2);

    // Row 4 (via Ctrl+End and PageUp): a further edit, then Ctrl+S again and close.
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_PageUp);
    ASSERT_EQ(Child<QPlainTextEdit>(*window, "WideMemoLang1")->toPlainText(),
              QStringLiteral("Zeile eins\nZeile zwei"));
    QTest::keyClicks(pane, QStringLiteral("Line"));
    QTest::keyClick(pane, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Child<QLabel>(*window, "StatusPanel1")->text(),
              QStringLiteral("1 still to translate"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(modals.seen.empty());

    EXPECT_EQ(
        dir.read(QStringLiteral("English.lng")).toStdString(),
        // New keys go to the end of their section, just before the next header.
        CrLfLines({"[General]", "LangID=1033", "LangName=English", "", "Glossmith=1.3",
                   "Tellora=2.4", "[Menu]", "Open=Open file", "Quit=Exit\\rNow", "",
                   "Save=Save\\na\\~b\\\\c", "Again=Open file", "[Msg]", "Eq=x\\~y", "Two=Line"})
            .toStdString());
    EXPECT_EQ(dir.read(QStringLiteral("glossmith.ini")),
              CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng"}));
}
