#include "core/editor/toolkit.h"
#include "core/navigation/phrasefilter.h"
#include "core/review/stalekeys.h"
#include "editorfixture.h"
#include "gitrepo.h"
#include "ui/checks/problemgroupmodel.h"
#include "ui/checks/problemlistmodel.h"
#include "ui/checks/problemspanel.h"
#include "ui/navigation/filterbar.h"
#include "ui/navigation/navigationcontroller.h"
#include "ui/navigation/rowmarks.h"
#include "ui/navigation/statisticswindow.h"
#include "ui/review/reviewcontroller.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace {

// A pair in a git repository: the translation of Quit was committed with "Beenden", then the
// master's text became "Beenden und speichern". Its rows once loaded: 1 Öffnen/Open,
// 2 Speichern/-, 3 Beenden und speichern/Exit (stale).
class ReviewWindow : public EditorTest
{
protected:
    void openRepository(bool track = true)
    {
        repo = std::make_unique<GitRepo>();
        const auto master = [](const char *quit) {
            return CrLfLines({"[General]", "LangID=1031", "LangName=Deutsch", "", "[Menu]",
                              "Open=\xc3\x96\x66\x66nen", "Save=Speichern", quit});
        };
        repo->write(QStringLiteral("German.lng"), master("Quit=Beenden"));
        repo->write(QStringLiteral("English.lng"),
                    CrLfLines({"[General]", "LangID=1033", "LangName=English", "", "[Menu]",
                               "Open=Open", "Quit=Exit"}));
        repo->commit("translated");
        repo->write(QStringLiteral("German.lng"), master("Quit=Beenden und speichern"));
        repo->commit("the master changed");
        start();
        // As the window's own callers do, the names first.
        state().SourceFileName = repo->path(QStringLiteral("German.lng"));
        state().TargetFileName = repo->path(QStringLiteral("English.lng"));
        ASSERT_TRUE(window->LoadPair(state().SourceFileName, state().TargetFileName));
        if (!track)
            return;
        QSignalSpy judged(&review(), &ReviewController::historyJudged);
        Action(*window, QStringLiteral("TrackSourceChanges1"))->trigger();
        ASSERT_TRUE(judged.wait(20000));
    }
    ReviewController &review() { return *Child<ReviewController>(*window, "Review"); }
    NavigationController &nav() { return *Child<NavigationController>(*window, "Navigation"); }
    QLabel &diff() { return *Child<QLabel>(*window, "SourceDiff"); }
    QLabel &count() { return *Child<QLabel>(*window, "SourceChangesCount"); }
    QString note() { return Child<QLabel>(*window, "StatusNote")->text(); }
    QIcon mark(int row)
    {
        return window->grid()->model()->index(row - 1, 0).data(Qt::DecorationRole).value<QIcon>();
    }
    std::vector<int> staleRows()
    {
        std::vector<int> rows;
        for (int row = 1; row < state().PhraseTable.rowCount(); ++row)
            if (RowIsStale(state(), row))
                rows.push_back(row);
        return rows;
    }

    std::unique_ptr<GitRepo> repo;
};

} // namespace

TEST_F(ReviewWindow, WithoutTrackingNothingIsMarkedAndStatisticsSayItIsOff)
{
    openRepository(false);
    EXPECT_FALSE(Action(*window, QStringLiteral("TrackSourceChanges1"))->isChecked());
    EXPECT_TRUE(count().isHidden());
    moveTo(3);
    EXPECT_TRUE(diff().isHidden());
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(mark(row).isNull()) << row;
    Action(*window, QStringLiteral("NextSourceChange1"))->trigger();
    EXPECT_EQ(toolkit().gridRow(), 3);

    nav().Statistics1->trigger();
    StatisticsWindow *stats = nav().statisticsWindow();
    QSignalSpy counted(stats, &StatisticsWindow::counted);
    ASSERT_TRUE(counted.wait(10000));
    EXPECT_TRUE(
        stats->summary()->text().contains(QStringLiteral("Tracking of source changes is off.")));
    stats->close();
}

TEST_F(ReviewWindow, TheHistoryMarksTheChangedRowAndShowsItsOldSourceWordByWord)
{
    openRepository();
    EXPECT_TRUE(Action(*window, QStringLiteral("TrackSourceChanges1"))->isChecked());
    EXPECT_EQ(staleRows(), std::vector<int>{3});
    // The mark shows without Row States, on the stale row only.
    EXPECT_FALSE(nav().RowStates1->isChecked());
    EXPECT_EQ(mark(3).cacheKey(), SingleRowMarkIcon(MarkSourceChanged).cacheKey());
    for (int row : {1, 2})
        EXPECT_TRUE(mark(row).isNull()) << row;
    // With Row States it joins the other marks.
    nav().RowStates1->trigger();
    EXPECT_EQ(mark(3).cacheKey(), RowMarksIcon(MarkSourceChanged).cacheKey());
    EXPECT_EQ(mark(2).cacheKey(), RowMarksIcon(MarkUntranslated).cacheKey());

    EXPECT_FALSE(count().isHidden());
    EXPECT_EQ(count().text(), QStringLiteral("Source changed: 1 phrase"));

    moveTo(3);
    ASSERT_FALSE(diff().isHidden());
    // The old word is kept, the new ones are underlined.
    EXPECT_TRUE(diff().text().contains(QStringLiteral("Beenden<u")));
    EXPECT_TRUE(diff().text().contains(QStringLiteral("> und speichern</u>")));
    moveTo(1);
    EXPECT_TRUE(diff().isHidden());

    nav().Statistics1->trigger();
    StatisticsWindow *stats = nav().statisticsWindow();
    QSignalSpy counted(stats, &StatisticsWindow::counted);
    ASSERT_TRUE(counted.wait(10000));
    EXPECT_TRUE(stats->summary()->text().contains(
        QStringLiteral("Source changed since the translation was confirmed: 1 key in 1 phrase")));
    stats->close();
}

TEST_F(ReviewWindow, TheFilterStateShowsOnlyChangedSources)
{
    openRepository();
    moveTo(1);
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    FilterSettings settings;
    settings.state = PhraseState::SourceChanged;
    nav().filterBar()->setSettings(settings);
    emit nav().filterBar()->settingsChanged();
    nav().finishFilter();
    auto *view = static_cast<QAbstractProxyModel *>(window->grid()->model());
    std::vector<int> shown;
    for (int i = 0; i < view->rowCount(); ++i)
        shown.push_back(view->mapToSource(view->index(i, 0)).row() + 1);
    EXPECT_EQ(shown, (std::vector<int>{1, 3})); // the row on show stays
    EXPECT_EQ(nav().filterBar()->countText(), QStringLiteral("2 of 3 phrases shown"));
}

TEST_F(ReviewWindow, NextSourceChangeGoesRoundAndConfirmTranslationIsAnUndoStep)
{
    openRepository();
    moveTo(2);
    QTest::keyClick(window->targetPane(), Qt::Key_F7);
    EXPECT_EQ(toolkit().gridRow(), 3);
    EXPECT_EQ(note(), QString());
    QTest::keyClick(window->targetPane(), Qt::Key_F7);
    EXPECT_EQ(toolkit().gridRow(), 3);
    EXPECT_EQ(note(), QStringLiteral("Next Source Change went on from the first row."));
    QTest::keyClick(window->targetPane(), Qt::Key_F7);
    EXPECT_EQ(toolkit().gridRow(), 3); // the only one: round to itself

    // Ctrl+Enter in the pane confirms the shown row without changing its text.
    const QString shown = window->targetPane()->toPlainText();
    const QString stored = state().PhraseTable.target(3);
    QTest::keyClick(window->targetPane(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(window->targetPane()->toPlainText(), shown);
    EXPECT_EQ(state().PhraseTable.target(3), stored);
    EXPECT_TRUE(staleRows().empty());
    QTRY_VERIFY(mark(3).isNull());
    EXPECT_TRUE(diff().isHidden());
    EXPECT_EQ(count().text(), QStringLiteral("Source changed: 0 phrases"));
    QTest::keyClick(window->targetPane(), Qt::Key_F7);
    EXPECT_EQ(note(), QStringLiteral("No source changed since its translation."));

    QTest::keyClick(window->targetPane(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(staleRows(), std::vector<int>{3});
    QTRY_COMPARE(count().text(), QStringLiteral("Source changed: 1 phrase"));
    moveTo(3);
    EXPECT_FALSE(diff().isHidden());
}

TEST_F(ReviewWindow, EditingTheRowConfirmsIt)
{
    openRepository();
    moveTo(3);
    type(QStringLiteral(" and save"));
    moveTo(1); // the commit
    EXPECT_TRUE(staleRows().empty());
    QTRY_COMPARE(count().text(), QStringLiteral("Source changed: 0 phrases"));
    EXPECT_TRUE(mark(3).isNull());
}

TEST_F(ReviewWindow, TheProblemsPanelListsTheChangeUntilItsFindingIsIgnored)
{
    openRepository();
    auto *panel = Child<ProblemsPanel>(*window, "ProblemsPanel");
    ASSERT_TRUE(WaitUntil([&] { return !panel->scanning(); }));
    const auto sourceChanged = [&] {
        const std::vector<Finding> *findings = panel->model()->findingsOf(3);
        return findings && std::any_of(findings->begin(), findings->end(), [](const Finding &f) {
                   return f.check == QStringLiteral("source-changed");
               });
    };
    ASSERT_TRUE(sourceChanged());
    EXPECT_EQ(panel->model()->finding(0).check, QStringLiteral("source-changed"));
    EXPECT_TRUE(panel->model()->finding(0).message.contains(QStringLiteral("Beenden")));

    auto *list = Child<QAbstractItemView>(*window, "ProblemsList");
    list->setCurrentIndex(panel->groupModel()->indexOfLine(0));
    Action(*window, QStringLiteral("IgnoreFinding1"))->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !panel->scanning(); }));
    EXPECT_FALSE(sourceChanged());
    EXPECT_EQ(staleRows(), std::vector<int>{3}); // the row stays marked
}
