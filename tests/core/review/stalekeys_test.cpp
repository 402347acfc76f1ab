#include "faketoolkit.h"
#include "gitrepo.h"
#include "testfiles.h"

#include "core/checks/checkengine.h"
#include "core/checks/problemscan.h"
#include "core/checks/sourcechangedcheck.h"
#include "core/editor/editorsession.h"
#include "core/editor/languagepair.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/rowtexts.h"
#include "core/languages/updateall.h"
#include "core/review/pairreview.h"
#include "core/review/stalekeys.h"
#include "core/undo/undocommands.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// "Section:Key" of every stale key, in index order.
QStringList StaleKeys(const EditorSession &state)
{
    QStringList keys;
    const std::shared_ptr<const StaleKeyList> stale = TakeStaleKeys(state.doc());
    for (const int position : stale->keys)
        keys << QString::fromUtf8(state.doc().PhraseKeyIndex()[size_t(position)].text());
    return keys;
}

int RowOf(const EditorSession &state, const char *section, const char *key)
{
    for (const PhraseKey &k : state.doc().PhraseKeyIndex())
        if (k.section == section && k.key == key)
            return k.phrase + 1;
    return -1;
}

// A master and its translation, confirmed in the record; "One" and "Many" share a row, "Many"
// with a translation of its own.
struct ConfirmedPair
{
    TestFolder dir;
    QString master = dir.path(QStringLiteral("German.lng"));
    QString target = dir.path(QStringLiteral("English.lng"));

    static QByteArray Master(std::initializer_list<const char *> menu)
    {
        QByteArray bytes = CrLfLines({"[General]", "LangID=1031", "[Menu]"});
        for (const char *line : menu)
            bytes += QByteArray(line) + "\r\n";
        return bytes + CrLfLines({"[Count]", "One=%lu Benutzer", "Many=%lu Benutzer"});
    }

    ConfirmedPair()
    {
        dir.write(QStringLiteral("German.lng"),
                  Master({"Quit=Beenden", "Open=Datei öffnen", "Save=Speichern"}));
        dir.write(QStringLiteral("English.lng"),
                  CrLfLines({"[General]", "LangID=1033", "[Menu]", "Quit=Exit", "Open=Open file",
                             "Save=Save", "[Count]", "One=%lu user", "Many=%lu users"}));
        EditorSession state;
        ReviewPair(state.doc(), ReadLanguagePair(master, target), master, target, true);
        EXPECT_EQ(ConfirmAll(state.doc()), 5);
        SaveReviewRecord(state.doc());
    }

    // The pair as a load finds it.
    void load(EditorSession &state) const
    {
        const PairReview told =
            ReviewPair(state.doc(), ReadLanguagePair(master, target), master, target);
        EXPECT_TRUE(told.problems.isEmpty() && told.notices.isEmpty());
    }
};

// What the master's edits make stale, judged against the record: each key on its own, a key
// the record lacks unknown (not stale), a translation edited or confirmed since not stale.
TEST(StaleKeys, MasterEditsAgainstTheRecord)
{
    enum Then
    {
        Nothing,
        EditQuit,   // the translator writes Quit anew
        ConfirmQuit // Confirm Translation on Quit's row
    };
    struct Case
    {
        const char *name;
        QByteArray master;
        Then then;
        QStringList stale;
    } cases[] = {
        {"unchanged",
         ConfirmedPair::Master({"Quit=Beenden", "Open=Datei öffnen", "Save=Speichern"}),
         Nothing,
         {}},
        {"changed",
         ConfirmedPair::Master({"Quit=Programm beenden", "Open=Datei öffnen", "Save=Speichern"}),
         Nothing,
         {"Menu:Quit"}},
        {"whitespace only",
         ConfirmedPair::Master({"Quit=Beenden", "Open=Datei   öffnen ", "Save=Speichern"}),
         Nothing,
         {}},
        {"key removed",
         ConfirmedPair::Master({"Quit=Programm beenden", "Open=Datei öffnen"}),
         Nothing,
         {"Menu:Quit"}},
        {"key added, untranslated",
         ConfirmedPair::Master({"Quit=Beenden", "New=Neu", "Open=Datei öffnen", "Save=Speichern"}),
         Nothing,
         {}},
        {"key moved to another section",
         ConfirmedPair::Master({"Open=Datei öffnen", "Save=Speichern", "[File]", "Quit=Beenden"}),
         Nothing,
         {}},
        {"shared row: each key",
         CrLfLines({"[General]", "LangID=1031", "[Menu]", "Quit=Beenden", "Open=Datei öffnen",
                    "Save=Speichern", "[Count]", "One=%lu Konto", "Many=%lu Konto"}),
         Nothing,
         {"Count:One", "Count:Many"}},
        {"target edited after the change",
         ConfirmedPair::Master({"Quit=Programm beenden", "Open=Datei öffnen", "Save=Speichern"}),
         EditQuit,
         {}},
        {"confirmed",
         ConfirmedPair::Master({"Quit=Programm beenden", "Open=Dateien öffnen", "Save=Speichern"}),
         ConfirmQuit,
         {"Menu:Open"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConfirmedPair pair;
        pair.dir.write(QStringLiteral("German.lng"), c.master);
        EditorSession state;
        FakeToolkit toolkit(state);
        pair.load(state);
        const int quit = RowOf(state, "Menu", "Quit");
        if (c.then == EditQuit)
            SetRowTexts(state, toolkit, {{quit, QStringLiteral("Close program")}});
        if (c.then == ConfirmQuit) {
            EXPECT_EQ(ConfirmRow(state, toolkit, quit), 1);
        }
        EXPECT_EQ(StaleKeys(state), c.stale);
        EXPECT_EQ(state.doc().reviewState().staleKeys, c.stale.size());
    }
}

// Confirm Translation and an edit's confirmation are undone and redone with their step; the
// record saved after an undo holds the old confirmation.
TEST(StaleKeys, UndoAndRedoOfConfirmations)
{
    ConfirmedPair pair;
    pair.dir.write(
        QStringLiteral("German.lng"),
        ConfirmedPair::Master({"Quit=Programm beenden", "Open=Datei öffnen", "Save=Speichern"}));
    EditorSession state;
    FakeToolkit toolkit(state);
    state.doc().setFileNames(pair.master, pair.target);
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, pair.master, pair.target));
    ASSERT_TRUE(state.doc().reviewState().tracking); // the record's folder exists
    const int quit = RowOf(state, "Menu", "Quit");
    ASSERT_TRUE(RowIsStale(state.doc(), quit));
    EXPECT_EQ(StaleRowCount(state.doc()), 1);

    EXPECT_EQ(ConfirmRow(state, toolkit, quit), 1);
    EXPECT_EQ(UndoCaption(state), QStringLiteral("Undo Confirm Translation"));
    EXPECT_FALSE(RowIsStale(state.doc(), quit));
    ASSERT_TRUE(UndoEdit(state, toolkit));
    EXPECT_TRUE(RowIsStale(state.doc(), quit));
    ASSERT_TRUE(RedoEdit(state, toolkit));
    EXPECT_FALSE(RowIsStale(state.doc(), quit));
    ASSERT_TRUE(UndoEdit(state, toolkit));

    // An edit confirms inside its own step: one Undo takes back both.
    SetRowTexts(state, toolkit, {{quit, QStringLiteral("Close")}}, {QStringLiteral("Typing")});
    EXPECT_FALSE(RowIsStale(state.doc(), quit));
    ASSERT_TRUE(UndoEdit(state, toolkit));
    EXPECT_EQ(state.doc().PhraseTable().target(quit), QStringLiteral("Exit"));
    EXPECT_TRUE(RowIsStale(state.doc(), quit));
    SaveReviewRecord(state.doc());
    EditorSession again;
    pair.load(again);
    EXPECT_EQ(StaleKeys(again), QStringList{QStringLiteral("Menu:Quit")});

    ASSERT_TRUE(RedoEdit(state, toolkit));
    EXPECT_FALSE(RowIsStale(state.doc(), quit));
    SaveReviewRecord(state.doc());
    EditorSession third;
    pair.load(third);
    EXPECT_TRUE(StaleKeys(third).isEmpty());
}

// F8 stops at a stale key through the source-changed check, and no longer once its finding is
// ignored; Update all tells how many keys of each tracked file are stale.
TEST(StaleKeys, FindNextProblemAndUpdateAllReport)
{
    ConfirmedPair pair;
    pair.dir.write(QStringLiteral("German.lng"),
                   ConfirmedPair::Master({"Quit=Beenden", "Open=Datei öffnen", "Save=Sichern"}));
    EditorSession state;
    FakeToolkit toolkit(state);
    state.doc().setFileNames(pair.master, pair.target);
    ASSERT_TRUE(LoadLanguageFiles(state, toolkit, pair.master, pair.target));
    CheckEngine engine;
    for (const QString &id : engine.ids())
        engine.setEnabled(id, false);
    auto check = std::make_unique<SourceChangedCheck>();
    check->setStaleKeys(TakeStaleKeys(state.doc()));
    engine.addCheck(std::move(check));
    const int save = RowOf(state, "Menu", "Save");
    toolkit.setGridRow(0);
    EXPECT_TRUE(FindNextProblem(state, toolkit, engine, {}));
    EXPECT_EQ(toolkit.gridRow(), save);

    int key = 0;
    while (state.doc().PhraseKeyIndex()[size_t(key)].key != "Save")
        ++key;
    IgnoreFinding(state.doc(), key, SourceChangedCheckId());
    toolkit.setGridRow(0);
    EXPECT_FALSE(FindNextProblem(state, toolkit, engine, {}));

    state.ProgramFolder = pair.dir.root();
    toolkit.messages.clear();
    EXPECT_TRUE(UpdateAllLanguageFiles(state, toolkit, [] {}));
    EXPECT_EQ(toolkit.messages, QStringList{StaleKeysReportText({{pair.target, 1}})});
    EXPECT_TRUE(toolkit.messages.front().endsWith(QStringLiteral("\nEnglish.lng: 1")));
}

// Without the record's folder or our setting nothing is tracked and nothing is written.
TEST(StaleKeys, TrackingOffJudgesNothingAndWritesNoRecord)
{
    TestFolder dir;
    const QString master =
        dir.write(QStringLiteral("German.lng"), CrLfLines({"[General]", "[Menu]", "Quit=Beenden"}));
    const QString target =
        dir.write(QStringLiteral("English.lng"), CrLfLines({"[General]", "[Menu]", "Quit=Exit"}));
    EditorSession state;
    FakeToolkit toolkit(state);
    ReviewPair(state.doc(), ReadLanguagePair(master, target), master, target);
    EXPECT_FALSE(state.doc().reviewState().tracking);
    SetRowTexts(state, toolkit, {{1, QStringLiteral("Close")}});
    EXPECT_TRUE(state.doc().reviewState().record.confirmed.isEmpty());
    SaveReviewRecord(state.doc());
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral(".glossmith"))));

    // Turned on: the translations so far count as made for the present source.
    const QString settings = dir.path(QStringLiteral("glossmith.ini"));
    state.doc().reviewState().settingsFile = settings;
    SetTracking(state.doc(), true, nullptr);
    EXPECT_EQ(state.doc().reviewState().record.confirmed.size(), 1);
    // The load without tracking made no hashes; turning it on made them.
    EXPECT_EQ(state.doc().reviewState().record.confirmed.value("Menu\nQuit"),
              SourceTextHash(QStringLiteral("Beenden")));
    SaveReviewRecord(state.doc());
    EXPECT_TRUE(QFileInfo::exists(ReviewRecordPath(target)));
    EXPECT_EQ(TrackingSetting(settings, target), true);
}

// A real repository: three commits and uncommitted changes. The history tells what the keys
// the record lacks were translated against; a translation changed in the work tree is new.
TEST(StaleKeys, VersionHistoryOfARealRepository)
{
    GitRepo repo;
    const auto master = [&](const char *help, const char *open) {
        repo.write(QStringLiteral("German.lng"),
                   CrLfLines({"[General]", "LangID=1031", "[Menu]", help, open, "Quit=Beenden"}));
    };
    const auto target = [&](const char *open, const char *quit) {
        repo.write(QStringLiteral("English.lng"),
                   CrLfLines({"[General]", "LangID=1033", "[Menu]", "Help=Help", open, quit}));
    };
    master("Help=Hilfe", "Open=Öffnen");
    target("Open=Open", "Quit=Exit");
    repo.commit("first");
    master("Help=Hilfe anzeigen", "Open=Öffnen");
    repo.commit("master changes Help");
    master("Help=Hilfe anzeigen", "Open=Datei öffnen");
    target("Open=Open file", "Quit=Exit");
    repo.commit("Open changed and translated");
    // Uncommitted: the master's Quit and Open change, Quit's translation too.
    repo.write(QStringLiteral("German.lng"),
               CrLfLines({"[General]", "LangID=1031", "[Menu]", "Help=Hilfe anzeigen",
                          "Open=Datei jetzt öffnen", "Quit=Programm beenden"}));
    target("Open=Open file", "Quit=Close");
    QDir(repo.root()).mkpath(QStringLiteral(".glossmith"));

    EditorSession state;
    const PairReview told =
        ReviewPair(state.doc(), ReadLanguagePair(repo.path("German.lng"), repo.path("English.lng")),
                   repo.path("German.lng"), repo.path("English.lng"));
    const QStringList said = told.problems + told.notices;
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
    EXPECT_TRUE(told.historyRead);
    EXPECT_EQ(StaleKeys(state), (QStringList{"Menu:Help", "Menu:Open"}));
    const std::shared_ptr<const StaleKeyList> stale = TakeStaleKeys(state.doc());
    EXPECT_EQ(stale->oldSource.value(stale->keys[0]), QStringLiteral("Hilfe"));
    EXPECT_EQ(stale->oldSource.value(stale->keys[1]), QStringLiteral("Datei öffnen"));
}

} // namespace
