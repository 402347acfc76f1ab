// The checks in the main window, driven as a user would.
#include "editorfixture.h"
#include "ui/checks/problemgroupmodel.h"
#include "ui/checks/problemlistmodel.h"
#include "ui/checks/problemspanel.h"
#include "ui/editor/menumnemonics.h"

#include "core/editor/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

namespace {

// Row 1 loses its "%s" (an error), row 3 has two spaces in a row (a warning); row 2 is fine.
class ProblemsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        dir.write("German.lng",
                  CrLfLines({"[General]", "Tellora=2.4", "LangID=1031", "LangName=Deutsch", "",
                             "[Menu]", "Open=Datei %s öffnen", "Save=Speichern",
                             "Quit=Programm beenden", "More=Weiter"}));
        dir.write("English.lng",
                  CrLfLines({"[General]", "LangID=1033", "LangName=English", "", "[Menu]",
                             "Open=Open file", "Save=Save", "Quit=Exit  program", "More=Next"}));
    }

    void startAndScan()
    {
        start();
        panel = Child<ProblemsPanel>(*window, "ProblemsPanel");
        ASSERT_TRUE(panel);
        ASSERT_TRUE(WaitUntil([this] { return !panel->scanning(); }));
    }

    QLabel *rowLine() const { return window->findChild<QLabel *>("ProblemsLine"); }
    QStringList listed() const
    {
        QStringList lines;
        const ProblemListModel *model = panel->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            lines << model->index(i, 0).data().toString() + ' ' +
                         model->index(i, 1).data().toString();
        }
        return lines;
    }

    ProblemsPanel *panel = nullptr;
};

TEST_F(ProblemsTest, PanelStartsHiddenAndIsRemembered)
{
    const QByteArray settings = dir.read("glossmith.ini");
    startAndScan();
    EXPECT_TRUE(panel->dock()->isHidden());
    EXPECT_EQ(panel->dock()->windowTitle(), QStringLiteral("Problems"));
    EXPECT_FALSE(panel->panelAction()->isChecked());
    EXPECT_EQ(dir.read("glossmith.ini"), settings);

    panel->panelAction()->trigger();
    EXPECT_TRUE(panel->dock()->isVisible());
    EXPECT_TRUE(dir.read("glossmith.ini").contains("[Checks]\r\nProblemsPanel=1"));

    window->hide();
    window.reset();
    startAndScan();
    EXPECT_TRUE(panel->dock()->isVisible());
    EXPECT_TRUE(panel->panelAction()->isChecked());
    panel->dock()->close(); // its own close button
    EXPECT_TRUE(dir.read("glossmith.ini").contains("ProblemsPanel=0"));
}

TEST_F(ProblemsTest, ListsFindingsFiltersAndActivatesThroughTheRowChange)
{
    startAndScan();
    EXPECT_EQ(listed(), (QStringList{"Menu:Open printf", "Menu:Quit double-space"}));
    EXPECT_EQ(panel->countText(), QStringLiteral("2 problems in 2 rows"));

    auto *filter = window->findChild<QComboBox *>("ProblemsFilter");
    filter->setCurrentIndex(filter->findData(QStringLiteral("double-space")));
    EXPECT_EQ(listed(), QStringList{"Menu:Quit double-space"});

    // Activating the entry moves the grid; the row being left is committed on the way.
    type(" now");
    auto *list = window->findChild<QAbstractItemView *>("ProblemsList");
    emit list->activated(panel->model()->index(0, 0));
    EXPECT_EQ(toolkit().gridRow(), 3);
    EXPECT_EQ(state().CurrentRow, 3);
    EXPECT_EQ(window->targetPane()->toPlainText(), QStringLiteral("Exit  program"));
    EXPECT_EQ(state().doc().PhraseTable().target(1), QStringLiteral("Open file now"));

    filter->setCurrentIndex(0);
    EXPECT_EQ(listed(), (QStringList{"Menu:Open printf", "Menu:Quit double-space"}));
}

TEST_F(ProblemsTest, ShownRowIsCheckedWhileTypingAndListedOnCommit)
{
    startAndScan();
    ASSERT_EQ(state().CurrentRow, 1);
    ASSERT_TRUE(WaitUntil([this] { return rowLine()->isVisible(); }));
    EXPECT_TRUE(rowLine()->text().contains("Format directives: “%s” is missing"));
    EXPECT_TRUE(window->targetPane()->extraSelections().isEmpty()); // nothing to underline

    type(" %d");
    ASSERT_TRUE(WaitUntil([this] { return !window->targetPane()->extraSelections().isEmpty(); }));
    const auto marks = window->targetPane()->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.selectedText(), QStringLiteral("%d"));
    EXPECT_NE(marks[0].format.underlineStyle(), QTextCharFormat::NoUnderline);

    eraseTarget();
    type("Open %s file");
    ASSERT_TRUE(WaitUntil([this] { return rowLine()->isHidden(); }));
    EXPECT_TRUE(window->targetPane()->extraSelections().isEmpty());
    // Still listed until the row is committed.
    EXPECT_EQ(panel->model()->rowsWithFindings(), 2);
    moveTo(2);
    EXPECT_EQ(listed(), QStringList{"Menu:Quit double-space"});
    EXPECT_EQ(panel->countText(), QStringLiteral("1 problem in 1 row"));
}

TEST_F(ProblemsTest, F8GoesToTheNextRowWithAFinding)
{
    startAndScan();
    EXPECT_EQ(WithoutMnemonic(panel->findNextAction()->text()),
              QStringLiteral("Find Next Problem"));
    EXPECT_EQ(panel->findNextAction()->shortcut(), QKeySequence(Qt::Key_F8));
    QTest::keyClick(window->targetPane(), Qt::Key_F8);
    EXPECT_EQ(toolkit().gridRow(), 3);
    EXPECT_EQ(state().CurrentRow, 3);

    // Past the last one F8 goes round to the first, with a note instead of a box.
    QTest::keyClick(window->targetPane(), Qt::Key_F8);
    EXPECT_EQ(toolkit().gridRow(), 1);
    EXPECT_EQ(Child<QLabel>(*window, "StatusNote")->text(),
              QStringLiteral("Find Next Problem went on from the first row."));
    // Shift+F8 goes back the same way round.
    QTest::keyClick(window->targetPane(), Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(toolkit().gridRow(), 3);
    EXPECT_EQ(Child<QLabel>(*window, "StatusNote")->text(),
              QStringLiteral("Find Previous Problem went on from the last row."));
    QTest::keyClick(window->targetPane(), Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(toolkit().gridRow(), 1);
    EXPECT_EQ(Child<QLabel>(*window, "StatusNote")->text(), QString());
    moveTo(3);

    // A problem typed into row 3 and committed by the move is found from row 1.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    type(" %d");
    moveTo(1);
    QTest::keyClick(window->targetPane(), Qt::Key_F8);
    EXPECT_EQ(toolkit().gridRow(), 3);
}

TEST_F(ProblemsTest, F8WithNoFindingAtAllSaysSo)
{
    // Both rows with a finding made good.
    dir.write("English.lng",
              CrLfLines({"[General]", "LangID=1033", "LangName=English", "", "[Menu]",
                         "Open=Open %s file", "Save=Save", "Quit=Exit program", "More=Next"}));
    startAndScan();
    modals.answer(QMessageBox::Ok);
    QTest::keyClick(window->targetPane(), Qt::Key_F8, Qt::ShiftModifier);
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.back().text, QStringLiteral("No problem found."));
    EXPECT_EQ(toolkit().gridRow(), 1);
}

// Open and Print share a row; Print holds a translation of its own, lacking "%s" as the
// row's text does.
class OwnTranslationsTest : public ProblemsTest
{
protected:
    void SetUp() override
    {
        ProblemsTest::SetUp();
        dir.write("German.lng",
                  CrLfLines({"[General]", "LangID=1031", "[Menu]", "Quit=Programm beenden",
                             "Open=Datei %s öffnen", "Print=Datei %s öffnen", "More=Weiter"}));
        dir.write("English.lng",
                  CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit program",
                             "Open=Open file", "Print=Print the file", "More=Next"}));
    }
};

TEST_F(OwnTranslationsTest, EachKeyIsListedFoundAndIgnoredByItsOwnText)
{
    startAndScan();
    EXPECT_EQ(listed(), (QStringList{"Menu:Open printf", "Menu:Print printf"}));
    EXPECT_EQ(panel->countText(), QStringLiteral("2 problems in 1 row"));
    QTest::keyClick(window->targetPane(), Qt::Key_F8);
    EXPECT_EQ(toolkit().gridRow(), 2);

    // Ignoring the row's finding leaves the key with a text of its own alone.
    auto *list = window->findChild<QTreeView *>("ProblemsList");
    list->setCurrentIndex(panel->groupModel()->index(0, 0, panel->groupModel()->groupOf("printf")));
    ASSERT_EQ(state().doc().PhraseKeyIndex()[size_t(panel->selectedFinding().key)].text(),
              QByteArray("Menu:Open"));
    Action(*list, "IgnoreFinding1")->trigger();
    ASSERT_TRUE(WaitUntil([this] { return !panel->scanning(); }));
    EXPECT_EQ(listed(), QStringList{"Menu:Print printf"});

    // A new text for the row replaces the own translation on saving: judged no more.
    moveTo(2);
    eraseTarget();
    type("Open %s");
    moveTo(3);
    EXPECT_TRUE(WaitUntil([this] { return listed().isEmpty(); }))
        << listed().join('\n').toStdString();
    // The text of the load back in the row: the own translation holds again.
    moveTo(2);
    eraseTarget();
    type("Open file");
    moveTo(3);
    EXPECT_TRUE(WaitUntil([this] { return listed() == QStringList{"Menu:Print printf"}; }))
        << listed().join('\n').toStdString();
}

TEST_F(ProblemsTest, CountLeavesCheckingOnceAScanEndsOrIsSuperseded)
{
    startAndScan();
    auto *count = Child<QLabel>(*window, "ProblemsCount");
    EXPECT_EQ(count->text(), QStringLiteral("2 problems in 2 rows"));
    // Each starts a scan of the whole file with no row committed while it runs.
    for (const char *name : {"ShowDecodedText1", "Filter1", "ShowDecodedText1"}) {
        SCOPED_TRACE(name);
        Action(*window, name)->trigger();
        ASSERT_TRUE(WaitUntil([this] { return !panel->scanning(); }));
        EXPECT_TRUE(WaitUntil([&] { return count->text() == panel->countText(); }));
        EXPECT_EQ(count->text(), QStringLiteral("2 problems in 2 rows"));
    }
    // Two scans back to back: the first is superseded, the count follows the second.
    panel->checksChanged();
    panel->checksChanged();
    ASSERT_TRUE(WaitUntil([this] { return !panel->scanning(); }));
    EXPECT_TRUE(WaitUntil([&] { return count->text() == panel->countText(); }));
    EXPECT_EQ(count->text(), QStringLiteral("2 problems in 2 rows"));
}

TEST_F(ProblemsTest, SwitchingACheckOffHidesItsFindingsAndIsSaved)
{
    startAndScan();
    auto *item = window->findChild<QAction *>("Check_double-space");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isChecked());
    // The menu reads the human name; the id is in the tooltip.
    EXPECT_EQ(WithoutMnemonic(item->text()), QStringLiteral("Double spaces"));
    EXPECT_TRUE(item->toolTip().endsWith(QStringLiteral("(double-space)")));
    item->trigger();
    ASSERT_TRUE(WaitUntil([this] { return !panel->scanning(); }));
    EXPECT_EQ(listed(), QStringList{"Menu:Open printf"});
    EXPECT_TRUE(dir.read("glossmith.ini").contains("double-space=0"));
    EXPECT_TRUE(dir.read("glossmith.ini").startsWith("[General]\r\nSourceFile=German.lng"));
}

TEST_F(ProblemsTest, LongKeysAndGroupNamesAreShownWhole)
{
    dir.write("German.lng",
              CrLfLines({"[General]", "LangID=1031", "LangName=Deutsch", "", "[Settings]",
                         "coreutils.copy.preserve.attributes=%s kopieren"}));
    dir.write("English.lng", CrLfLines({"[General]", "LangID=1033", "LangName=English", "",
                                        "[Settings]", "coreutils.copy.preserve.attributes=Copy"}));
    startAndScan();
    window->resize(1024, 768);
    panel->panelAction()->trigger();
    auto *list = window->findChild<QTreeView *>("ProblemsList");
    ASSERT_TRUE(list);
    list->expandAll();
    QApplication::processEvents();
    ASSERT_EQ(panel->model()->rowCount(), 1);
    const QString key = panel->model()->index(0, 0).data().toString();
    EXPECT_EQ(key, QStringLiteral("Settings:coreutils.copy.preserve.attributes"));
    // The line's Key cell, after the tree's indentation, holds the whole key.
    const QModelIndex line = list->model()->index(0, 0, list->model()->index(0, 0));
    ASSERT_EQ(line.data().toString(), key);
    EXPECT_GE(list->visualRect(line).width(), list->fontMetrics().horizontalAdvance(key));
    // The group's name spans the row.
    EXPECT_TRUE(list->isFirstColumnSpanned(0, QModelIndex()));
}

TEST_F(ProblemsTest, ChecksMenuShowsEachNameWholeWithAKeyOfItsOwn)
{
    startAndScan();
    QAction *checks = window->findChild<QAction *>("Checks1");
    ASSERT_TRUE(checks && checks->menu());
    emit checks->menu()->aboutToShow(); // where the keys are given
    QStringList shown;
    QMap<QKeySequence, QStringList> byKey;
    for (const QAction *item : checks->menu()->actions()) {
        shown << WithoutMnemonic(item->text());
        byKey[QKeySequence::mnemonic(item->text())] << shown.last();
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("Accelerator keys (&)")))
        << shown.join(", ").toStdString();
    for (auto it = byKey.begin(); it != byKey.end(); ++it) {
        EXPECT_FALSE(it.key().isEmpty()) << it.value().join(", ").toStdString();
        EXPECT_EQ(it.value().size(), 1) << it.value().join(", ").toStdString();
    }
}

// Row 1 loses its "%s" (an error); rows 3, 4 and 5 hold double spaces; rows 6 and 7 translate
// one source ("Save", "&Save...") in two ways.
class ProblemGroupsTest : public ProblemsTest
{
protected:
    void SetUp() override
    {
        ProblemsTest::SetUp();
        dir.write("German.lng",
                  CrLfLines({"[General]", "Tellora=2.4", "LangID=1031", "LangName=Deutsch", "",
                             "[Menu]", "Open=Datei %s öffnen", "Close=Schließen",
                             "Quit=Programm beenden", "More=Weiter", "Less=Zurück",
                             "Save=Speichern", "SaveAs=&Speichern...", "Stop=Halt"}));
        dir.write(
            "English.lng",
            CrLfLines({"[General]", "LangID=1033", "LangName=English", "", "[Menu]",
                       "Open=Open file", "Close=Close", "Quit=Exit  program", "More=Next  page",
                       "Less=Go  back", "Save=Save", "SaveAs=&Keep...", "Stop=Stop"}));
        dir.write("glossmith.ini", dir.read("glossmith.ini") + "[Checks]\r\ninconsistent=1\r\n");
    }

    // The groups' captions, and under each the key of every finding.
    QStringList groups() const
    {
        QStringList lines;
        const ProblemGroupModel *model = panel->groupModel();
        for (int g = 0; g < model->rowCount(); ++g) {
            const QModelIndex group = model->index(g, 0);
            QStringList keys;
            for (int i = 0; i < model->rowCount(group); ++i)
                keys << model->index(i, 0, group).data().toString();
            lines << group.data().toString() + ": " + keys.join(' ');
        }
        return lines;
    }
    QModelIndex findingOf(const QString &check, int place) const
    {
        const ProblemGroupModel *model = panel->groupModel();
        return model->index(place, 0, model->groupOf(check));
    }
};

TEST_F(ProblemGroupsTest, GroupsByCheckWithCountsErrorsFirstThenLargest)
{
    startAndScan();
    EXPECT_EQ(groups(), (QStringList{"Format directives (1): Menu:Open",
                                     "Double spaces (3): Menu:Quit Menu:More Menu:Less",
                                     "Inconsistent translations (2): Menu:Save Menu:SaveAs"}));
    // The flat list F8 and the count read is unchanged.
    EXPECT_EQ(panel->countText(), QStringLiteral("6 problems in 6 rows"));
    auto *list = window->findChild<QTreeView *>("ProblemsList");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isExpanded(panel->groupModel()->index(0, 0))); // a short list opens

    // Activating a finding of a group goes to its row; a group's own line goes nowhere.
    emit list->activated(panel->groupModel()->index(1, 0));
    EXPECT_EQ(toolkit().gridRow(), 1);
    emit list->activated(findingOf("double-space", 2));
    EXPECT_EQ(toolkit().gridRow(), 5);
    EXPECT_EQ(state().CurrentRow, 5);

    // The selection names the finding's row, key and check for the list's context menu.
    list->setCurrentIndex(findingOf("inconsistent", 1));
    const ProblemsPanel::SelectedFinding selected = panel->selectedFinding();
    EXPECT_EQ(selected.row, 7);
    EXPECT_EQ(state().doc().PhraseKeyIndex()[size_t(selected.key)].text(),
              QByteArray("Menu:SaveAs"));
    EXPECT_EQ(selected.check, QStringLiteral("inconsistent"));
    EXPECT_EQ(list->contextMenuPolicy(), Qt::ActionsContextMenu);
}

TEST_F(ProblemGroupsTest, PairFindingsSurviveTheRecheckOfEditedRowsAndFollowTheEdit)
{
    startAndScan();
    auto *list = window->findChild<QTreeView *>("ProblemsList");
    list->collapse(panel->groupModel()->groupOf("printf"));
    list->setCurrentIndex(findingOf("inconsistent", 1));

    // Another row mended: its double space goes, the pair findings stay, groups stay as set.
    moveTo(3);
    eraseTarget();
    type("Exit program");
    moveTo(2);
    ASSERT_TRUE(WaitUntil(
        [this] { return groups().size() == 3 && groups()[1].startsWith("Double spaces (2)"); }));
    EXPECT_EQ(groups()[2], QStringLiteral("Inconsistent translations (2): Menu:Save Menu:SaveAs"));
    EXPECT_FALSE(list->isExpanded(panel->groupModel()->groupOf("printf")));
    EXPECT_TRUE(list->isExpanded(panel->groupModel()->groupOf("double-space")));
    EXPECT_EQ(panel->selectedFinding().row, 7);

    // One of the pair made to agree: the run over the whole pair drops both findings.
    moveTo(7);
    eraseTarget();
    type("&Save...");
    moveTo(2);
    ASSERT_TRUE(WaitUntil([this] { return groups().size() == 2; }))
        << groups().join('\n').toStdString();
    EXPECT_EQ(groups().back(), QStringLiteral("Double spaces (2): Menu:More Menu:Less"));
    EXPECT_EQ(panel->countText(), QStringLiteral("3 problems in 3 rows"));
}

} // namespace
