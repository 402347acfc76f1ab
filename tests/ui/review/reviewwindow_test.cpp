#include "core/checks/sourcechangedcheck.h"
#include "core/editor/reviewrecord.h"
#include "core/editor/toolkit.h"
#include "core/history/historycache.h"
#include "core/memory/translationmemory.h"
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
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace {

// A pair in a git repository: the translation of Quit was committed with "Beenden", then the
// master's text became "Beenden und speichern". Its rows once loaded: 1 Öffnen/Open,
// 2 Speichern/-, 3 Beenden und speichern/Exit (stale).
class ReviewWindow : public EditorTest
{
protected:
    // `beforeStart` runs once the repository is written.
    void openRepository(bool track = true, const std::function<void()> &beforeStart = {})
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
        if (beforeStart)
            beforeStart();
        start();
        // As the window's own callers do, the names first.
        state().doc().setFileNames(repo->path(QStringLiteral("German.lng")),
                                   repo->path(QStringLiteral("English.lng")));
        ASSERT_TRUE(
            window->LoadPair(state().doc().SourceFileName(), state().doc().TargetFileName()));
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
    // No mark: while tracking, a blank icon that keeps the row's text in line with marked rows.
    bool unmarked(int row)
    {
        const QIcon icon = mark(row);
        return icon.isNull() || icon.cacheKey() == SingleRowMarkIcon(RowMark(0)).cacheKey();
    }
    std::vector<int> staleRows()
    {
        std::vector<int> rows;
        for (int row = 1; row < state().doc().PhraseTable().rowCount(); ++row)
            if (RowIsStale(state().doc(), row))
                rows.push_back(row);
        return rows;
    }

    std::unique_ptr<GitRepo> repo;
    QString cache;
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
        EXPECT_TRUE(unmarked(row)) << row;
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

    // Ctrl+Enter in the pane confirms the shown row without changing its text, then goes on
    // to the next row that needs work: round to the empty row 2.
    const QString stored = state().doc().PhraseTable().target(3);
    QTest::keyClick(window->targetPane(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(state().doc().PhraseTable().target(3), stored);
    EXPECT_TRUE(staleRows().empty());
    EXPECT_EQ(toolkit().gridRow(), 2);
    EXPECT_EQ(note(), QStringLiteral("Confirmed the translation of 1 key. Confirm Translation "
                                     "went on from the first row."));
    QTRY_VERIFY(unmarked(3));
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
    EXPECT_TRUE(unmarked(3));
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

// The version history's cache that cannot be read (a FIFO would block the worker for ever, a
// count beyond its bytes abort it) is passed by: the history is read and judged all the same.
TEST_F(ReviewWindow, AHistoryCacheThatCannotBeReadIsPassedBy)
{
    openRepository(true, [&] {
        const QString identity = QFileInfo(repo->root()).canonicalFilePath() +
                                 QStringLiteral("\nGerman.lng\nEnglish.lng");
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/history";
        ASSERT_TRUE(QDir().mkpath(folder));
        cache = HistoryCachePath(folder, identity);
        QFile::remove(cache);
        ASSERT_EQ(mkfifo(QFile::encodeName(cache).constData(), 0600), 0);
    });
    EXPECT_EQ(staleRows(), std::vector<int>{3});
    EXPECT_TRUE(QFileInfo(cache).isFile()); // rebuilt
}

namespace {

// The fixture's pair, in no repository, with a committed review record and a real translation
// memory file. The record says Quit's translation was made for "Programm beenden" and Open's
// for "Datei öffnen"; the memory knows the first, and for Open only a source of another hash.
class ReviewFromMemory : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        const QString memoryPath = dir.path(QStringLiteral("memory.sqlite"));
        qputenv("GLOSSMITH_MEMORY", memoryPath.toUtf8());
        const auto hash = [](const char *text) {
            return QByteArray::number(SourceTextHash(QString::fromUtf8(text)), 16)
                .rightJustified(16, '0');
        };
        QDir(dir.path(QString())).mkpath(QStringLiteral(".glossmith"));
        dir.write(QStringLiteral(".glossmith/English.review"),
                  "glossmith-review 1\n[Menu]\n" + hash("Datei \xc3\xb6\x66\x66nen") + " Open\n" +
                      hash("Programm beenden") + " Quit\n");
        TranslationMemory memory(memoryPath);
        memory.import({1031,
                       1033,
                       dir.path(QStringLiteral("Old.lng")),
                       {{"Programm beenden", "Exit\\rNow", "Menu:Quit"},
                        {"Ordner \xc3\xb6\x66\x66nen", "Open", "Menu:Open"}}});
        // Newer, and not what the record says Quit's translation was made for.
        memory.import({1031,
                       1033,
                       dir.path(QStringLiteral("Other.lng")),
                       {{"Sofort beenden", "Exit\\rNow", "Menu:Quit"}}});
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        qunsetenv("GLOSSMITH_MEMORY");
    }
    ReviewController &review() { return *Child<ReviewController>(*window, "Review"); }
    QLabel &diff() { return *Child<QLabel>(*window, "SourceDiff"); }
    QStringList messages(int row)
    {
        QStringList found;
        auto *panel = Child<ProblemsPanel>(*window, "ProblemsPanel");
        if (const std::vector<Finding> *findings = panel->model()->findingsOf(row))
            for (const Finding &f : *findings)
                if (f.check == QStringLiteral("source-changed"))
                    found << f.message;
        return found;
    }
};

} // namespace

TEST_F(ReviewFromMemory, TheMemoryNamesTheOldSourceWhoseHashTheRecordHolds)
{
    start();
    ASSERT_TRUE(state().doc().Review().tracking); // the record's folder exists
    ASSERT_TRUE(WaitUntil(
        [&] { return !review().historyRunning() && !review().oldSourcesPending(); }, 20000));
    auto *panel = Child<ProblemsPanel>(*window, "ProblemsPanel");
    ASSERT_TRUE(WaitUntil([&] { return !panel->scanning() && messages(3).size() == 1; }));

    moveTo(3);
    ASSERT_FALSE(diff().isHidden());
    EXPECT_TRUE(diff().text().contains(QStringLiteral("<s style=\"background-color:#f4c7c3\">"
                                                      "Programm beenden</s>")))
        << diff().text().toStdString();
    EXPECT_FALSE(diff().text().contains(QStringLiteral("Sofort")));
    EXPECT_EQ(messages(3), QStringList{SourceChangedMessage(QStringLiteral("Programm beenden"))});

    // Open's only candidate in the memory is not the recorded one: stale, its old text unknown.
    moveTo(1);
    ASSERT_FALSE(diff().isHidden());
    EXPECT_EQ(diff().text(),
              QStringLiteral("<b>Source changed since the translation was confirmed.</b>"));
    EXPECT_EQ(messages(1), QStringList{SourceChangedMessage(QString())});
}

// Ctrl+Enter is the pane's to take as well: with tracking on it confirms the shown row, with
// tracking off it only moves on. Either way no line break goes in.
TEST_F(ReviewFromMemory, CtrlEnterInTheTargetPaneConfirmsAndInsertsNothing)
{
    start();
    ASSERT_TRUE(WaitUntil(
        [&] { return !review().historyRunning() && !review().oldSourcesPending(); }, 20000));
    QPlainTextEdit *pane = window->targetPane();
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier},
        {"Ctrl+Enter", Qt::Key_Enter, Qt::ControlModifier},
        {"Ctrl+Enter of the keypad", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier},
    };
    for (const bool tracking : {true, false}) {
        if (!tracking)
            Action(*window, QStringLiteral("TrackSourceChanges1"))->trigger();
        ASSERT_EQ(state().doc().Review().tracking, tracking);
        for (const Case &c : cases) {
            const std::string name = std::string(c.name) + (tracking ? ", tracking" : "");
            moveTo(1);
            ASSERT_EQ(RowIsStale(state().doc(), 1), tracking) << name;
            QTest::keyClick(pane, c.key, c.modifiers);
            EXPECT_NE(toolkit().gridRow(), 1) << name;
            EXPECT_FALSE(pane->document()->isModified()) << name;
            EXPECT_FALSE(RowIsStale(state().doc(), 1)) << name;
            EXPECT_EQ(state().doc().PhraseTable().target(1), QStringLiteral("Open")) << name;
            if (tracking) // back to stale for the next key
                Action(*window, QStringLiteral("Undo1"))->trigger();
        }
    }
}

// Quit's stored text holds a lone "\r" escape, which the pane drops: showing and leaving the
// row writes it back in the pane's form, as every commit does, but nobody typed, so the row
// stays stale. Typing confirms it.
TEST_F(ReviewFromMemory, ShowingAndLeavingARowTheStoredTextOfWhichThePaneCannotHoldConfirmsNothing)
{
    start();
    ASSERT_TRUE(WaitUntil(
        [&] { return !review().historyRunning() && !review().oldSourcesPending(); }, 20000));
    ASSERT_TRUE(RowIsStale(state().doc(), 3));
    moveTo(3);
    moveTo(1);
    EXPECT_EQ(state().doc().PhraseTable().target(3), QStringLiteral("ExitNow"));
    EXPECT_TRUE(RowIsStale(state().doc(), 3));
    moveTo(3);
    type(QStringLiteral("!"));
    moveTo(1);
    EXPECT_EQ(state().doc().PhraseTable().target(3), QStringLiteral("ExitNow!"));
    EXPECT_FALSE(RowIsStale(state().doc(), 3));
}

namespace {

// The fixture's pair beside a review record of the test's making (no repository, so the
// record alone says what each translation was made for).
class ReviewRecordWindow : public EditorTest
{
protected:
    QString recordPath() { return dir.path(QStringLiteral(".glossmith/English.review")); }
    void writeRecord(const QByteArray &bytes)
    {
        QDir(dir.path(QString())).mkpath(QStringLiteral(".glossmith"));
        dir.write(QStringLiteral(".glossmith/English.review"), bytes);
    }
    static QByteArray hex(const char *source)
    {
        return QByteArray::number(SourceTextHash(QString::fromUtf8(source)), 16)
            .rightJustified(16, '0');
    }
    void save() { Action(*window, QStringLiteral("SaveTargetLanguage1"))->trigger(); }
    ReviewController &review() { return *Child<ReviewController>(*window, "Review"); }
    QString note() { return Child<QLabel>(*window, "StatusNote")->text(); }
    ProblemsPanel &panel() { return *Child<ProblemsPanel>(*window, "ProblemsPanel"); }
};

} // namespace

// A merge left a conflict in the record: the window says how it reads it, each key takes the
// side made for its present source (Quit theirs, Open ours, Eq neither: stale), and the save
// writes the resolved record.
TEST_F(ReviewRecordWindow, AConflictedRecordIsResolvedAndWrittenOnSaveAfterSayingSo)
{
    writeRecord("glossmith-review 1\n[Menu]\n<<<<<<< HEAD\n" + hex("\xc3\x96\x66\x66nen") +
                " Open\n" + hex("Programm beenden") + " Quit\n[Msg]\n" + hex("x") +
                " Eq\n=======\n" + hex("Datei") + " Open\n" + hex("Beenden") + " Quit\n[Msg]\n" +
                hex("y") + " Eq\n>>>>>>> other\n");
    modals.answer(QMessageBox::Ok);
    start();
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_TRUE(modals.seen[0].text.contains(QStringLiteral("1 conflict")));
    EXPECT_TRUE(modals.seen[0].text.contains(QStringLiteral("Saving writes the resolved record")));
    ASSERT_TRUE(WaitUntil([&] { return !review().historyRunning(); }));
    std::vector<int> stale;
    for (int row = 1; row < state().doc().PhraseTable().rowCount(); ++row)
        if (RowIsStale(state().doc(), row))
            stale.push_back(row);
    EXPECT_EQ(stale, std::vector<int>{5});

    save();
    const QByteArray written = ReadFileBytes(recordPath());
    EXPECT_FALSE(written.contains("<<<<<<<")) << written.toStdString();
    const ReviewRecord record = ParseReviewRecord(written, recordPath());
    EXPECT_EQ(record.confirmed.value("Menu\nQuit"), SourceTextHash(u"Beenden"));
    EXPECT_EQ(record.confirmed.value("Menu\nOpen"), SourceTextHash(u"\u00d6ffnen"));
    EXPECT_EQ(record.confirmed.value("Msg\nEq"), SourceTextHash(u"x"));
}

// A damaged record is told at the start and at a save that would have replaced it, and stays
// byte for byte; repaired meanwhile, the next save keeps what it holds beside this session's.
TEST_F(ReviewRecordWindow, ADamagedRecordIsNeverOverwrittenAndItsRepairIsKept)
{
    const QByteArray damaged = "glossmith-review 1\n[Menu]\n" + hex("Beenden") +
                               " Quit\n<<<<<<< HEAD\n" + hex("x") + " Open\n";
    writeRecord(damaged);
    modals.answer(QMessageBox::Ok);
    start();
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_TRUE(modals.seen[0].text.contains(QStringLiteral("line 4")));
    EXPECT_TRUE(modals.seen[0].text.contains(QStringLiteral("not overwritten")));

    moveTo(2);
    type(QStringLiteral("Save"));
    moveTo(1); // the row is written and confirmed
    modals.answer(QMessageBox::Ok);
    save();
    ASSERT_EQ(modals.seen.size(), 2u);
    EXPECT_TRUE(modals.seen[1].text.contains(QStringLiteral("English.review")));
    EXPECT_TRUE(modals.seen[1].text.contains(QStringLiteral("not overwritten")));
    EXPECT_EQ(ReadFileBytes(recordPath()), damaged);
    EXPECT_TRUE(ReadFileBytes(dir.path(QStringLiteral("English.lng"))).contains("Save=Save"));

    writeRecord("glossmith-review 1\n[Menu]\n" + hex("Beenden") + " Quit\n");
    save();
    const ReviewRecord record = ParseReviewRecord(ReadFileBytes(recordPath()), recordPath());
    EXPECT_EQ(record.confirmed.value("Menu\nQuit"), SourceTextHash(u"Beenden"));
    EXPECT_EQ(record.confirmed.value("Menu\nSave"), SourceTextHash(u"Speichern"));
}

// A record that is no file (a FIFO would block the reader for ever) keeps neither the window
// from starting nor the pair from opening.
TEST_F(ReviewRecordWindow, ARecordThatIsNoFileNeitherStopsTheStartNorThePair)
{
    QDir(dir.path(QString())).mkpath(QStringLiteral(".glossmith"));
    ASSERT_EQ(mkfifo(QFile::encodeName(recordPath()).constData(), 0600), 0);
    modals.answer(QMessageBox::Ok);
    start();
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_TRUE(modals.seen[0].text.contains(QStringLiteral("no regular file")));
    EXPECT_EQ(state().doc().PhraseTable().phraseCount(), 5);
}

// Ignored findings live in the record: without one the window says the finding is ignored for
// this session only; with one (tracking turned off) it is kept across a start.
TEST_F(ReviewRecordWindow, IgnoreThisFindingIsKeptInTheRecordOrSaidToLastThisSession)
{
    const auto ignoreFirst = [&] {
        EXPECT_TRUE(WaitUntil([&] { return !panel().scanning(); }));
        const int before = panel().model()->rowCount();
        EXPECT_GT(before, 0);
        Child<QAbstractItemView>(*window, "ProblemsList")
            ->setCurrentIndex(panel().groupModel()->indexOfLine(0));
        Action(*window, QStringLiteral("IgnoreFinding1"))->trigger();
        EXPECT_TRUE(WaitUntil([&] { return !panel().scanning(); }));
        EXPECT_EQ(panel().model()->rowCount(), before - 1);
        return before - 1;
    };
    // Open loses its "%s", Quit holds two spaces in a row: two findings.
    dir.write("German.lng",
              CrLfLines({"[General]", "LangID=1031", "[Menu]", "Open=Datei %s \xc3\xb6\x66\x66nen",
                         "Quit=Programm beenden"}));
    dir.write("English.lng", CrLfLines({"[General]", "LangID=1033", "[Menu]", "Open=Open file",
                                        "Quit=Exit  program"}));
    start();
    ignoreFirst();
    EXPECT_TRUE(note().contains(QStringLiteral("for this session only"))) << note().toStdString();
    window.reset();

    writeRecord("glossmith-review 1\n");
    dir.write(QStringLiteral("glossmith.ini"),
              CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng", "[Review]",
                         "Track.English.lng=0"}));
    start();
    ASSERT_FALSE(state().doc().Review().tracking);
    const int left = ignoreFirst();
    EXPECT_FALSE(note().contains(QStringLiteral("for this session only")));
    save();
    EXPECT_TRUE(ReadFileBytes(recordPath()).contains('!'));
    window.reset();
    start();
    ASSERT_TRUE(WaitUntil([&] { return !panel().scanning(); }));
    EXPECT_EQ(panel().model()->rowCount(), left);
}

// With tracking off, Ctrl+Enter records nothing but still goes on to the next row that needs
// work: empty, or with a problem of the Problems panel, round past the last one.
TEST_F(EditorTest, ConfirmTranslationWithoutTrackingMovesToTheNextRowThatNeedsWork)
{
    start();
    ASSERT_FALSE(state().doc().Review().tracking);
    QAction *confirm = Action(*window, QStringLiteral("ConfirmTranslation1"));
    EXPECT_TRUE(confirm->isEnabled());
    auto *panel = Child<ProblemsPanel>(*window, "ProblemsPanel");
    ASSERT_TRUE(WaitUntil([&] { return !panel->scanning(); }));
    const auto hasProblem = [&](int row) { return panel->model()->findingsOf(row) != nullptr; };
    const auto note = [&] { return Child<QLabel>(*window, "StatusNote")->text(); };
    QPlainTextEdit *pane = window->targetPane();

    moveTo(1);
    QTest::keyClick(pane, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(toolkit().gridRow(), 2); // empty
    EXPECT_EQ(note(), QString());
    EXPECT_FALSE(state().doc().Review().recordModified);
    // Typed, then Ctrl+Enter: the text is committed and the next row is shown.
    type(QStringLiteral("Save"));
    QTest::keyClick(pane, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(state().doc().PhraseTable().target(2), QStringLiteral("Save"));
    std::vector<int> expected;
    for (int row = 3; row <= 5; ++row)
        if (row == 4 || hasProblem(row))
            expected.push_back(row);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(toolkit().gridRow(), expected.front());
    moveTo(5);
    QTest::keyClick(pane, Qt::Key_Enter, Qt::ControlModifier);
    // Round past the last row to the first that needs work, which is said.
    int first = 1;
    while (first < 5 && !(first == 4 || hasProblem(first)))
        ++first;
    EXPECT_EQ(toolkit().gridRow(), first);
    EXPECT_EQ(note(), QStringLiteral("Confirm Translation went on from the first row."));
}

// Ctrl+U marks the shown row Needs Review and takes the mark off again; the mark goes into
// the record with the save (never into the language file), comes back with the next start,
// narrows the filter, is reached by F6 and Shift+F6, and Ctrl+Enter lifts it. Without a
// record the window says the mark lasts this session only and what keeping it needs.
TEST_F(ReviewRecordWindow, CtrlUMarksTheRowNeedsReviewKeptInTheRecord)
{
    start();
    QPlainTextEdit *pane = window->targetPane();
    const auto needsReview = [&] { return Action(*window, QStringLiteral("NeedsReview1")); };
    moveTo(1);
    EXPECT_FALSE(needsReview()->isChecked());
    QTest::keyClick(pane, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(RowNeedsReview(state().doc(), 1));
    EXPECT_TRUE(needsReview()->isChecked());
    EXPECT_TRUE(note().contains(QStringLiteral("for this session only"))) << note().toStdString();
    EXPECT_TRUE(note().contains(QStringLiteral("Track Source Changes")));
    window.reset();

    writeRecord("glossmith-review 1\n");
    start();
    ASSERT_TRUE(state().doc().Review().tracking);
    pane = window->targetPane();
    moveTo(2);
    QTest::keyClick(pane, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(note(), QStringLiteral("An empty translation needs no mark: it is still to "
                                     "translate."));
    moveTo(1);
    QTest::keyClick(pane, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(note(), QStringLiteral("Marked: the translation needs review."));
    EXPECT_TRUE(needsReview()->isChecked());
    moveTo(3);
    EXPECT_FALSE(needsReview()->isChecked());
    // Twice on one row: on and off again.
    QTest::keyClick(pane, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(RowNeedsReview(state().doc(), 3));
    QTest::keyClick(pane, Qt::Key_U, Qt::ControlModifier);
    EXPECT_FALSE(RowNeedsReview(state().doc(), 3));
    EXPECT_FALSE(needsReview()->isChecked());
    moveTo(1);
    EXPECT_TRUE(needsReview()->isChecked());
    save();
    const QByteArray record = ReadFileBytes(recordPath());
    EXPECT_TRUE(record.contains(" needs-review Open\n")) << record.constData();
    EXPECT_TRUE(record.contains(" needs-review Again\n")); // the row's other key
    EXPECT_FALSE(record.contains(" needs-review Quit\n"));
    EXPECT_FALSE(ReadFileBytes(dir.path(QStringLiteral("English.lng"))).contains("review"));
    window.reset();

    start();
    pane = window->targetPane();
    EXPECT_TRUE(RowNeedsReview(state().doc(), 1));
    moveTo(1);
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto &nav = *Child<NavigationController>(*window, "Navigation");
    FilterSettings settings;
    settings.state = PhraseState::NeedsReview;
    nav.filterBar()->setSettings(settings);
    emit nav.filterBar()->settingsChanged();
    nav.finishFilter();
    EXPECT_EQ(nav.filterBar()->countText(), QStringLiteral("1 of 5 phrases shown"));
    nav.filterBar()->setSettings({});
    emit nav.filterBar()->settingsChanged();
    nav.finishFilter();
    nav.Statistics1->trigger();
    StatisticsWindow *stats = nav.statisticsWindow();
    QSignalSpy counted(stats, &StatisticsWindow::counted);
    ASSERT_TRUE(counted.wait(10000));
    EXPECT_TRUE(
        stats->summary()->text().contains(QStringLiteral("Needs review: 2 keys in 1 phrase")))
        << stats->summary()->text().toStdString();
    stats->close();
    QApplication::setActiveWindow(window.get());

    moveTo(4);
    QTest::keyClick(pane, Qt::Key_F6);
    EXPECT_EQ(toolkit().gridRow(), 1);
    EXPECT_EQ(note(), QStringLiteral("Next Needs Review went on from the first row."));
    QTest::keyClick(pane, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(toolkit().gridRow(), 1);
    EXPECT_EQ(note(), QStringLiteral("Previous Needs Review went on from the last row."));
    EXPECT_TRUE(needsReview()->isChecked());
    // Confirmed by a person: the mark is gone, and Ctrl+Enter went on.
    QTest::keyClick(pane, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(RowNeedsReview(state().doc(), 1));
    EXPECT_NE(toolkit().gridRow(), 1);
    QTest::keyClick(pane, Qt::Key_F6);
    EXPECT_EQ(note(), QStringLiteral("No translation is marked Needs Review."));
}
