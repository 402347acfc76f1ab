// What a screen reader finds in the window, its panels and its dialogs.
#include "core/langfiles/keymerge.h"
#include "editorfixture.h"
#include "testfiles.h"
#include "ui/safety/diskchangedialog.h"
#include "ui/shell/helpwindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>

#include <vector>

namespace {
// What a screen reader reads as the control's name. A combo box reads its current value when
// it has no name of its own, which says nothing about what it chooses, so it needs its own.
QString SpokenName(QWidget *control)
{
    if (qobject_cast<QComboBox *>(control))
        return control->accessibleName();
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(control);
    return spoken ? spoken->text(QAccessible::Name).trimmed() : QString();
}

// The focusable controls under `root` (hidden ones too: a closed dock or dialog counts) that a
// screen reader would announce without a name, as "class \"object name\"" lines.
QStringList Unnamed(const QWidget &root)
{
    QStringList offenders;
    for (QWidget *control : root.findChildren<QWidget *>()) {
        if (control->focusPolicy() == Qt::NoFocus || !SpokenName(control).isEmpty())
            continue;
        // The viewport of a view is read through the view.
        if (qobject_cast<QAbstractScrollArea *>(control->parentWidget()) &&
            control == static_cast<QAbstractScrollArea *>(control->parentWidget())->viewport())
            continue;
        offenders << QStringLiteral("%1 \"%2\" in %3")
                         .arg(QLatin1String(control->metaObject()->className()),
                              control->objectName(), control->window()->objectName());
    }
    return offenders;
}
} // namespace

// The main window holds its panels and the dialogs created at start as children; the dialog
// about changes on disk is made when needed, so it is built here from its own class.
TEST_F(EditorTest, EveryFocusableControlHasAName)
{
    start();
    for (QDockWidget *dock : window->findChildren<QDockWidget *>())
        EXPECT_FALSE(dock->windowTitle().isEmpty()) << dock->objectName().toStdString();
    std::vector<KeyChange> changes(1);
    changes[0].section = "Menu";
    changes[0].key = "Open";
    changes[0].kind = KeyChange::Both;
    DiskChangeDialog disk(QStringLiteral("English.lng"), changes);

    QStringList offenders = Unnamed(*window) + Unnamed(disk);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.size() << " unnamed:\n"
                                     << offenders.join(QLatin1Char('\n')).toStdString();
}

// Tab runs top to bottom: the filter bar above the grid, the grid, then the source and the
// target pane.
TEST_F(EditorTest, TabRunsFromTheFilterBarThroughTheGridToThePanes)
{
    start();
    Action(*window, "Filter1")->trigger();
    QWidget *text = Child<QWidget>(*window, "FilterText");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->hasFocus(); }));
    const char *expected[] = {"FilterRegex",    "FilterState",   "FilterSection",
                              "WideGridEditor", "WideMemoLang1", "WideMemoLang2"};
    QStringList visited;
    for (size_t i = 0; i < std::size(expected); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QStringList wanted;
    for (const char *name : expected)
        wanted << QString::fromLatin1(name);
    EXPECT_EQ(visited, wanted);
}

// The panes are read by the captions above them, the languages' names, and follow the pair;
// "Translation" is the table's box alone, as the eye reads it.
TEST_F(EditorTest, PanesAreReadByTheirCaptionsAndFollowThePair)
{
    start();
    QAccessibleInterface *target = QAccessible::queryAccessibleInterface(window->targetPane());
    QAccessibleInterface *source =
        QAccessible::queryAccessibleInterface(Child<QPlainTextEdit>(*window, "WideMemoLang1"));
    EXPECT_EQ(target->text(QAccessible::Name), QStringLiteral("English"));
    EXPECT_EQ(target->text(QAccessible::Name), Child<QGroupBox>(*window, "Lang2GroupBox")->title());
    EXPECT_EQ(source->text(QAccessible::Name), QStringLiteral("Deutsch"));
    QStringList translation;
    for (QWidget *control : window->findChildren<QWidget *>())
        if (QAccessibleInterface *read = QAccessible::queryAccessibleInterface(control);
            read && read->text(QAccessible::Name) == QStringLiteral("Translation"))
            translation << control->objectName();
    EXPECT_EQ(translation, QStringList{QStringLiteral("GroupBox1")});

    dir.write(
        QStringLiteral("French.lng"),
        CrLfLines({"[General]", "LangID=1036", "LangName=Français", "", "[Menu]", "Open=Ouvrir"}));
    ASSERT_TRUE(window->LoadPair(dir.path(QStringLiteral("German.lng")),
                                 dir.path(QStringLiteral("French.lng"))));
    EXPECT_EQ(target->text(QAccessible::Name), QStringLiteral("Français"));
}

// The help is a window holding a document, and its text reaches a reader without the
// document's internal characters (its tables would give them).
TEST_F(EditorTest, HelpWindowIsAWindowWithADocument)
{
    dir.write(QStringLiteral("Glossmith.html"),
              "<html><body><h1>Glossmith Help</h1><table><tr><td>F1</td><td>Help<br>"
              "again</td></tr></table></body></html>");
    start();
    QTest::keyClick(window->targetPane(), Qt::Key_F1);
    THelpWindow *help = Child<THelpWindow>(*window, "HelpWindow");
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(help);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Glossmith Help"));
    QAccessibleInterface *document = QAccessible::queryAccessibleInterface(help->browser());
    EXPECT_EQ(document->role(), QAccessible::Document);
    EXPECT_EQ(document->text(QAccessible::Name), QStringLiteral("Help"));
    QAccessibleTextInterface *text = document->textInterface();
    ASSERT_NE(text, nullptr);
    const QString whole = text->text(0, text->characterCount());
    EXPECT_TRUE(whole.contains(QStringLiteral("F1\nHelp\nagain"))) << whole.toStdString();
    for (const QChar internal : {QChar(0xFDD0), QChar(0xFDD1), QChar(QChar::LineSeparator)})
        EXPECT_FALSE(whole.contains(internal)) << std::hex << int(internal.unicode());
    EXPECT_TRUE(document->state().readOnly);
}
