// The help window's sections on our own menus and panels.
#include "core/memory/translationmemory.h"
#include "core/spelling/personalwordlist.h"
#include "editorfixture.h"
#include "ui/shell/helpwindow.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

namespace {
// The help as the reader sees it, opened with F1 from the target pane and closed again.
QString HelpText(EditorWindow &window)
{
    QTest::keyClick(window.targetPane(), Qt::Key_F1);
    THelpWindow *help = Child<THelpWindow>(window, "HelpWindow");
    const QString text = help->browser()->toPlainText();
    help->close();
    return text;
}

// Every visible command of the menus that has a shortcut: its caption without the mnemonic
// and its keys as the help writes them.
QList<std::pair<QString, QString>> MenuShortcuts(const QMenu &menu)
{
    QList<std::pair<QString, QString>> found;
    for (const QAction *action : menu.actions()) {
        if (!action->isVisible())
            continue;
        if (action->menu())
            found += MenuShortcuts(*action->menu());
        else if (!action->shortcuts().isEmpty()) {
            QStringList keys;
            for (const QKeySequence &shortcut : action->shortcuts())
                keys << shortcut.toString(QKeySequence::NativeText);
            found.append({QString(action->text()).remove(QLatin1Char('&')),
                          keys.join(QStringLiteral(", "))});
        }
    }
    return found;
}
} // namespace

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
    const QString ours = text.mid(text.indexOf(QStringLiteral("More commands")));
    for (const char *section : {"Edit menu", "Search menu", "View menu", "Memory menu",
                                "Tools menu", "Panels", "Go to Key... (Ctrl+G)", "Problems",
                                "Suggestions", "Keys", "Check Spelling", "Format directives"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(section))) << section;
    for (const char *documented : {"Find Next Empty", "Select Languages", "About"})
        EXPECT_FALSE(ours.contains(QString::fromUtf8(documented))) << documented;

    Action(*window, "GoToKey1")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    text = helpText();
    EXPECT_TRUE(text.contains(QStringLiteral("Go to Key... (Ctrl+Shift+K)")));
    EXPECT_FALSE(text.contains(QStringLiteral("(Ctrl+G)")));
    // Shown twice, the sections stand once.
    EXPECT_EQ(text.count(QStringLiteral("View menu")), 1);
}
// The table of shortcuts is made from the menus: every command with a shortcut stands in it
// with its keys, one added later too, and nothing else adds a line without a menu behind it.
TEST_F(EditorTest, HelpListsEveryMenuShortcutFromTheMenusThemselves)
{
    start();
    const auto shortcutTable = [this] {
        const QString text = HelpText(*window);
        const qsizetype from = text.indexOf(QStringLiteral("All shortcuts"));
        return text.mid(from, text.indexOf(QStringLiteral("\nFeatures\n")) - from);
    };
    const auto allShortcuts = [this] {
        QList<std::pair<QString, QString>> all;
        for (const QAction *entry : window->menuBar()->actions())
            if (entry->menu() && entry->isVisible())
                all += MenuShortcuts(*entry->menu());
        return all;
    };
    QString table = shortcutTable();
    const QList<std::pair<QString, QString>> commands = allShortcuts();
    ASSERT_GE(commands.size(), 20);
    for (const auto &[caption, keys] : commands) {
        // A row is the keys, then the menu path that ends in the caption.
        const QRegularExpression row(
            QStringLiteral("\n%1\n[^\n]* > %2\n")
                .arg(QRegularExpression::escape(keys), QRegularExpression::escape(caption)));
        EXPECT_TRUE(table.contains(row)) << caption.toStdString() << " " << keys.toStdString();
    }
    for (const char *named : {"F7", "F8", "Ctrl+Return", "Ctrl+G", "Ctrl+Z", "Ctrl+B", "F9",
                              "Ctrl+N", "F1", "Ctrl+1 … Ctrl+9", "F10"})
        EXPECT_TRUE(table.contains(QString::fromUtf8(named))) << named;

    QMenu *tools = Child<QMenu>(*window, "Tools1");
    QAction *added = tools->addAction(QStringLiteral("&Newly Added"));
    added->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Q));
    table = shortcutTable();
    EXPECT_TRUE(table.contains(QStringLiteral("Ctrl+Alt+Q\nTools > Newly Added\n")));
    // Shown again, the table stands once.
    EXPECT_EQ(HelpText(*window).count(QStringLiteral("\nAll shortcuts\n")), 1);
}

// A page per feature names its commands with their present keys and says where its files are.
TEST_F(EditorTest, HelpFeaturePagesNameTheirCommandsAndTheirFiles)
{
    start();
    const QString text = HelpText(*window);
    const QString features = text.mid(text.indexOf(QStringLiteral("\nFeatures\n")));
    // Every command a page names is one the menus have.
    const QRegularExpression unresolved(QStringLiteral("\\{[A-Za-z0-9]+\\}"));
    EXPECT_FALSE(features.contains(unresolved))
        << features.mid(features.indexOf(unresolved), 40).toStdString();
    for (const QString &said :
         {QStringLiteral(".glossmith/<target file>.review"), QStringLiteral("glossary.tbx"),
          QDir::toNativeSeparators(TranslationMemory::DefaultPath()),
          QDir::toNativeSeparators(PersonalWordList::defaultFolder()),
          QStringLiteral("every key of the master file"),
          QStringLiteral("commits that change once"),
          QStringLiteral("Search > Next Source Change (F7)"),
          QStringLiteral("Memory > Suggestions (Ctrl+Shift+L)"), QStringLiteral("Ctrl+1 to Ctrl+9"),
          QStringLiteral("Tools > Check Spelling"),
          QStringLiteral("File > Open Folder... (Ctrl+O)"), QStringLiteral("Recent Folders")})
        EXPECT_TRUE(features.contains(said)) << said.toStdString();
}

TEST_F(EditorTest, EscapeClosesTheHelpWindow)
{
    start();
    QTest::keyClick(window->targetPane(), Qt::Key_F1);
    THelpWindow *help = Child<THelpWindow>(*window, "HelpWindow");
    ASSERT_TRUE(help->isVisible());
    QTest::keyClick(help->browser(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    // The editor goes on; F1 opens it again.
    QTest::keyClick(window->targetPane(), Qt::Key_F1);
    EXPECT_TRUE(help->isVisible());
}
