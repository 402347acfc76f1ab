/*
 * Runs the translate commands from start to end over local HTTP and checks the rows, panes, status
 * texts and messages they leave behind. Phrases fills the document and Answer sets the page for a
 * query text; the command then returns only when the run is over, so the assertions after it see
 * the final state. What happens in the middle of a run is tested through server.onRequest, which
 * is called before the answer to that request is handled. Pages, hooks and the settings file must
 * therefore be in place before the command is called.
 */
#include "pageserver.h"
#include "core/webtranslate/translatecommands.h"
#include "core/webtranslate/translaterun.h"
#include "ui/webtranslate/twebdata.h"

#include "core/editor/editorsession.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <QHash>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Page = PageServer::Page;

// Whole runs against a page server on 127.0.0.1. The server answers by the query text;
// its request hook runs inside the fetcher's event loop, as user input does during a run.
class OnlineRun : public ::testing::Test
{
protected:
    EditorSession state;
    // Built from state, so it has to be declared after it.
    FakeToolkit toolkit{state};
    TWebData web;
    PageServer server;
    TestFolder folder;
    QString settings;
    QHash<QByteArray, Page> pages; // query text -> page

    void SetUp() override
    {
        web.setTimeout(2000);
        settings =
            folder.write("Glossmith.ini",
                         "[General]\r\nTranslate=1\r\nTranslateServer=" + server.base() + "\r\n");
        // The lookup is made anew for each request, so a test can fill pages after SetUp. A query
        // text that has no page gets a 404.
        server.pages = [this](const QByteArray &target) {
            return pages.value(PageServer::QueryText(target), Page{.status = 404});
        };
    }

    // Rows are numbered from 1 in the order given. Row 1 is selected at the end, so text typed in
    // a test goes there unless the test moves the grid first.
    void Phrases(std::initializer_list<std::pair<const char16_t *, const char16_t *>> rows)
    {
        for (const auto &[source, target] : rows) {
            state.doc().appendPhrase(QString::fromUtf16(source), QString::fromUtf16(target));
        }
        toolkit.setGridRow(1);
    }
    // The key is the text as it is sent, not as it stands in the document: the answer for "Größe"
    // is filed under "Groesse".
    void Answer(const QByteArray &query, const QByteArray &answer)
    {
        pages[query] = Page{.body = ResultPage(answer)};
    }
    QString Target(int row) const { return state.doc().PhraseTable().target(row); }
    // Uses settings as it is at the moment of the call, so a test can switch to another file
    // between two runs.
    void RunFrench() { GermanFrench1Click(state, toolkit, web, settings); }
};

// Of the 11 rows, row 7 has no source and row 8 already has a target, which leaves 9 in the queue.
// Rows 9 and 10 both become "Groesse" and share one request, so the server sees 8. Rows 2 to 4 get
// a page without usable text, row 5 has no page and ends in a 404, and row 6 shows that the body
// of a 500 is still used. An answer assigned to the wrong row would shift the list of targets.
TEST_F(OnlineRun, EveryAnswerLandsInItsOwnRowWhateverEndedTheRequestsBefore)
{
    Phrases({{u"Hallo", u""},
             {u"Leer", u""},
             {u"Fehlt", u""},
             {u"Nichts", u""},
             {u"Weg", u""},
             {u"Kaputt", u""},
             {u"", u""},
             {u"Welt", u"World"},
             {u"Gr\u00F6\u00DFe", u""},
             {u"Groesse", u""},
             {u"Ende", u""}});
    Answer("Hallo", "Hello");
    Answer("Leer", "");
    pages["Fehlt"] = Page{.body = "<html><head></head><body>layout changed</body>"};
    pages["Nichts"] = Page{};
    pages["Kaputt"] = Page{.status = 500, .body = ResultPage("Broken")};
    Answer("Groesse", "Size");
    Answer("Ende", "End");

    RunFrench();

    const QStringList targets = {"Hello", "",      "",     "",     "",   "Broken",
                                 "",      "World", "Size", "Size", "End"};
    for (int row = 1; row <= targets.size(); ++row)
        EXPECT_EQ(Target(row), targets[row - 1]) << "row " << row;
    // Equal consecutive addresses were fetched once; the empty source was never asked for.
    EXPECT_EQ(server.requests.size(), 8);
    // Rows 2, 3, 4, 5 and 7 are still empty; the row without a source counts as well.
    EXPECT_EQ(state.doc().UntranslatedCount(), 5);
    EXPECT_EQ(toolkit.status[1], "5 still to translate");
    // Counts queued phrases, not requests: the shared page and the 404 are both included.
    EXPECT_EQ(toolkit.status[2], "9 from 9");
    EXPECT_TRUE(state.TargetModified);
    // The 404 wrote nothing and is reported once at the end.
    ASSERT_EQ(toolkit.messages.size(), 1);
    EXPECT_TRUE(toolkit.messages[0].startsWith("1 phrase could not be translated"));
    EXPECT_TRUE(toolkit.messages[0].contains(QString::fromLatin1(server.base())));
    EXPECT_TRUE(toolkit.messages[0].endsWith("errcode #404"));
    // After a run no row is current and both panes are empty.
    EXPECT_EQ(state.CurrentRow, -1);
    EXPECT_EQ(toolkit.sourcePane, "");
    EXPECT_EQ(toolkit.targetPane, "");
    // Each busy state entered was left again, and the check below makes sure there was one at all.
    EXPECT_EQ(toolkit.busyDepth, 0);
    EXPECT_GE(toolkit.maxBusyDepth, 1);
}

// The "&" is dropped from the phrase, because in a query it would begin a new parameter. The
// spaces on both sides of it stay, so "Tom & Jerry" is sent as "Tom%20%20Jerry".
TEST_F(OnlineRun, BothLanguagePairsSendThePhraseInTheQuery)
{
    Phrases({{u"Gr\u00F6\u00DFe & Gewicht", u""}, {u"Tom & Jerry", u""}});
    Answer("Groesse  Gewicht", "Size and weight");
    Answer("Tom  Jerry", "Tom and Jerry");
    GermanEnglish1Click(state, toolkit, web, settings);
    EXPECT_EQ(server.requests,
              QList<QByteArray>({"/translate_t?langpair=de%7Cen&text=Groesse%20%20Gewicht",
                                 "/translate_t?langpair=de%7Cen&text=Tom%20%20Jerry"}));
    EXPECT_EQ(Target(1), "Size and weight");
    EXPECT_EQ(Target(2), "Tom and Jerry");

    // Both rows were filled by the first run. Emptying row 1 gives the French run exactly one
    // phrase to ask for.
    state.doc().setRowTarget(1, QString());
    RunFrench();
    EXPECT_EQ(server.requests.last(), "/translate_t?langpair=de%7Cfr&text=Groesse%20%20Gewicht");
}

// The first run goes to a port where nobody listens, so all three requests end with -1 and the
// file stays unmodified. The second run finds the same rows still empty and fills them.
TEST_F(OnlineRun, FailedRequestsLeaveTheirRowsForTheNextRun)
{
    Phrases({{u"eins", u""}, {u"zwei", u""}, {u"drei", u""}});
    const QString working = settings;
    settings = folder.write("Closed.ini", "[General]\r\nTranslateServer=http://127.0.0.1:" +
                                              QByteArray::number(ClosedPort()) + "\r\n");
    RunFrench();
    EXPECT_EQ(Target(1) + Target(2) + Target(3), "");
    EXPECT_EQ(state.doc().UntranslatedCount(), 3);
    EXPECT_FALSE(state.TargetModified);
    ASSERT_EQ(toolkit.messages.size(), 1);
    EXPECT_TRUE(toolkit.messages[0].startsWith("3 phrases could not be translated"));
    EXPECT_TRUE(toolkit.messages[0].endsWith("errcode #-1"));

    settings = working;
    Answer("eins", "one");
    Answer("zwei", "two");
    Answer("drei", "three");
    RunFrench();
    EXPECT_EQ(QStringList({Target(1), Target(2), Target(3)}), QStringList({"one", "two", "three"}));
    EXPECT_EQ(state.doc().UntranslatedCount(), 0);
    // Still the one message of the first run: a run without failures reports nothing.
    EXPECT_EQ(toolkit.messages.size(), 1);
}

// Row 3 is on display when its answer comes, so the answer must appear in the pane as well as in
// the document. Row 5 is on display with typed text when its answer is due, and there the user's
// text wins. Row 4 is filled although the user is elsewhere.
TEST_F(OnlineRun, TheUserMovesBetweenRowsWhileAnswersArrive)
{
    Phrases({{u"eins", u""}, {u"zwei", u""}, {u"drei", u""}, {u"vier", u""}, {u"f\u00FCnf", u""}});
    Answer("eins", "one");
    Answer("zwei", "two");
    Answer("drei", "three = 3");
    Answer("vier", "four");
    Answer("fuenf", "five");
    QString paneWhenVierAsked;
    int tagWhenVierAsked = -1;
    server.onRequest = [&](const QByteArray &target) {
        const QByteArray text = PageServer::QueryText(target);
        if (text == "zwei") {
            toolkit.setGridRow(3); // still empty: its answer will show in the pane
        } else if (text == "vier") {
            // Row 3 has been answered by now, so the pane is read here, before the grid moves on
            // to row 5.
            paneWhenVierAsked = toolkit.targetPane;
            tagWhenVierAsked = toolkit.targetTag;
            toolkit.setGridRow(5);
            toolkit.type("mine"); // typed, not committed, before its answer comes
        }
    };
    RunFrench();
    EXPECT_EQ(paneWhenVierAsked, "three \\~ 3");
    EXPECT_EQ(tagWhenVierAsked, 10);
    // The same answer has two forms: the "=" becomes a backslash and a tilde in the pane, and the
    // document stores that backslash doubled.
    EXPECT_EQ(QStringList({Target(1), Target(2), Target(3), Target(4), Target(5)}),
              QStringList({"one", "two", "three \\\\~ 3", "four", "mine"}));
    EXPECT_EQ(state.doc().UntranslatedCount(), 0);
    EXPECT_EQ(state.CurrentRow, -1);
}

// The pane has to be committed before the queue is built. In the other order row 1 would still
// look empty, and "eins" would be requested too.
TEST_F(OnlineRun, TextTypedBeforeTheRunIsCommittedAndNotQueued)
{
    Phrases({{u"eins", u""}, {u"zwei", u""}});
    Answer("eins", "one");
    Answer("zwei", "two");
    toolkit.type("typed");
    RunFrench();
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(Target(1), "typed");
    EXPECT_EQ(Target(2), "two");
    EXPECT_EQ(state.doc().UntranslatedCount(), 0);
    EXPECT_TRUE(state.TargetModified);
}

TEST_F(OnlineRun, PanelTwoCountsTheRequests)
{
    for (int i = 1; i <= 17; ++i) {
        const QByteArray text = "Satz " + QByteArray::number(i);
        state.doc().appendPhrase(QString::fromLatin1(text), QString());
        Answer(text, "Sentence " + QByteArray::number(i));
    }
    state.doc().setUntranslatedCount(17);
    // The hook sees the panel before the current request is counted, so request 1 finds it empty
    // and request 17 finds "16 from 17". The stale text shows that the run clears the panel before
    // it sends anything.
    QStringList seen;
    server.onRequest = [&](const QByteArray &) { seen << toolkit.status[2]; };
    toolkit.status[2] = "stale";
    RunFrench();
    QStringList expected = {""};
    for (int k = 1; k < 17; ++k)
        expected << QStringLiteral("%1 from 17").arg(k);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(toolkit.status[2], "17 from 17");
    EXPECT_EQ(Target(17), "Sentence 17");
}

TEST_F(OnlineRun, EscStopsTheRunAndKeepsTheAnswersWritten)
{
    Phrases({{u"eins", u""}, {u"zwei", u""}, {u"drei", u""}});
    Answer("eins", "one");
    pages["zwei"] = Page{.stallBeforeHeaders = true};
    Answer("drei", "three");
    server.onRequest = [&](const QByteArray &target) {
        // Stop comes after 10 ms, long before the 2000 ms timeout, so it is the stop and not a
        // failed request that ends the wait.
        if (PageServer::QueryText(target) == "zwei")
            QTimer::singleShot(10, [&] { web.Stop(); });
    };
    RunFrench();
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(QStringList({Target(1), Target(2), Target(3)}), QStringList({"one", "", ""}));
    EXPECT_EQ(state.doc().UntranslatedCount(), 2);
    // A stopped request is not a failure, so there is no message at the end.
    EXPECT_TRUE(toolkit.messages.isEmpty());
    EXPECT_EQ(state.CurrentRow, -1);
    EXPECT_FALSE(web.Collecting());
}

TEST_F(OnlineRun, ClosingAsksWhetherToStopTheRun)
{
    Phrases({{u"eins", u""}, {u"zwei", u""}, {u"drei", u""}});
    Answer("eins", "one");
    Answer("zwei", "two");
    Answer("drei", "three");
    // No answer has been prepared at this point, and the count of two questions below confirms
    // that none was asked.
    EXPECT_TRUE(AskStopRunForClose(toolkit, web)); // nothing runs: no question
    std::vector<bool> closeAllowed;
    server.onRequest = [&](const QByteArray &target) {
        const QByteArray text = PageServer::QueryText(target);
        if (text == "eins") {
            // "No" refuses the close and lets the run continue, so "eins" is still written. "Yes"
            // during "zwei" allows the close and stops the run.
            toolkit.answers.push_back(MessageBox::No);
            closeAllowed.push_back(AskStopRunForClose(toolkit, web));
        } else if (text == "zwei") {
            toolkit.answers.push_back(MessageBox::Yes);
            closeAllowed.push_back(AskStopRunForClose(toolkit, web));
        }
    };
    RunFrench();
    EXPECT_EQ(closeAllowed, std::vector<bool>({false, true}));
    ASSERT_EQ(toolkit.questions.size(), 2u);
    EXPECT_EQ(toolkit.questions[0].flags, MessageBox::YesNoDefaultNoQuestion);
    // The answer to the request in flight when the user said Yes is dropped with the rest.
    EXPECT_EQ(QStringList({Target(1), Target(2), Target(3)}), QStringList({"one", "", ""}));
}

TEST_F(OnlineRun, ASecondRunDuringARunDoesNothing)
{
    Phrases({{u"eins", u""}, {u"zwei", u""}});
    Answer("eins", "one");
    Answer("zwei", "two");
    // Starts the other language pair from inside the French run. A queue of its own would show up
    // as extra requests, and a second busy state as a depth of 2.
    server.onRequest = [&](const QByteArray &) {
        GermanEnglish1Click(state, toolkit, web, settings);
    };
    RunFrench();
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(Target(1) + Target(2), "onetwo");
    EXPECT_EQ(toolkit.maxBusyDepth, 1);
}

// Covers three cases: the key is absent, the key has no value, and the file does not exist. The
// message names both the key and the file, so the user knows what to edit.
TEST_F(OnlineRun, WithoutAServerAddressNothingIsSent)
{
    Phrases({{u"eins", u""}});
    toolkit.type("typed");
    for (const QByteArray &content : {QByteArray("[General]\r\nTranslate=1\r\n"),
                                      QByteArray("[General]\r\nTranslateServer=\r\n")}) {
        // Cleared in each pass so that the size check below counts the messages of one run only.
        toolkit.messages.clear();
        settings = folder.write("Glossmith.ini", content);
        RunFrench();
        ASSERT_EQ(toolkit.messages.size(), 1);
        EXPECT_TRUE(toolkit.messages[0].contains("TranslateServer"));
        EXPECT_TRUE(toolkit.messages[0].contains(settings));
    }
    settings = folder.path("none.ini");
    RunFrench();
    EXPECT_TRUE(toolkit.messages.last().contains(settings));
    EXPECT_TRUE(server.requests.isEmpty());
    // Nothing else happened: the row is still shown with the typed text.
    EXPECT_EQ(state.CurrentRow, 1);
    EXPECT_EQ(toolkit.targetPane, "typed");
    // The typed text has not been committed, so the address is checked before the run touches the
    // document.
    EXPECT_EQ(Target(1), "");
}

// Row 1 has a target and row 2 has no source, so the queue stays empty. The row is still left and
// the panes cleared, as after a run with requests.
TEST_F(OnlineRun, NothingToTranslateStillEmptiesThePanes)
{
    Phrases({{u"eins", u"one"}, {u"", u""}});
    RunFrench();
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(state.CurrentRow, -1);
    EXPECT_EQ(toolkit.sourcePane, "");
    EXPECT_EQ(toolkit.targetPane, "");
    EXPECT_TRUE(toolkit.messages.isEmpty());
}

} // namespace
