// The help window's sections on our own menus and panels.
#include "editorfixture.h"
#include "ui/shell/helpwindow.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>

// Each menu with commands of ours and each panel gets a section, with the shortcuts the actions
// have when the help is opened; what the document describes itself is not repeated.
TEST_F(EditorTest, HelpListsOurMenusAndPanelsWithTheirShortcutsAsTheyAre)
{
    start();
    const auto helpText = [this] {
        QTest::keyClick(window->targetPane(), Qt::Key_F1);
        THelpWindow *help = Child<THelpWindow>(*window, "HelpWindow");
        const QString text = help->browser()->toPlainText();
        help->close();
        return text;
    };
    QString text = helpText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Glossmith Help"))) << text.left(40).toStdString();
    for (const char *section : {"Edit menu", "Search menu", "View menu", "Memory menu",
                                "Tools menu", "Panels", "Go to Key... (Ctrl+G)", "Problems",
                                "Suggestions", "Keys", "Check Spelling", "Format directives"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(section))) << section;
    for (const char *documented : {"Find Next Empty", "Select Languages", "About"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(documented))) << documented;

    Action(*window, "GoToKey1")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    text = helpText();
    EXPECT_TRUE(text.contains(QStringLiteral("Go to Key... (Ctrl+Shift+K)")));
    EXPECT_FALSE(text.contains(QStringLiteral("(Ctrl+G)")));
    // Shown twice, the sections stand once.
    EXPECT_EQ(text.count(QStringLiteral("View menu")), 1);
}
