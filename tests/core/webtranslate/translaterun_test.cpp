/*
 * Drives the handlers of a translation run with a fake toolkit instead of a network. A request is
 * known by its index in the run's queue, which leads to a table row, so answers may come in any
 * order or not at all. An answer is written only where the row is still empty, either to the table
 * or, for the row on show, to the pane. Errors are collected in the run and summed up in one
 * message, and the server address comes from a settings file.
 */
#include "core/webtranslate/translatecommands.h"
#include "core/webtranslate/translaterun.h"

#include "core/editor/editorsession.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// A table of phrase rows; "" stands for an empty target. Every row is queued in order.
class RunHandlers : public ::testing::Test
{
protected:
    // Must stand before the toolkit, which is built with a reference to it; members are
    // constructed in the order of their declaration.
    EditorSession state;
    FakeToolkit toolkit{state};
    TranslationRun run;

    void Table(std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        for (const auto &[source, target] : rows) {
            // Only rows without a target are queued, so request and row numbers differ: with row 2
            // already filled, request 1 belongs to row 3.
            const int row = state.doc().appendPhrase(source, target);
            if (QString(target).isEmpty())
                run.rows.push_back(row);
        }
        run.server = "http://127.0.0.1:5000";
    }
    QString Target(int row) const { return state.doc().PhraseTable().target(row); }
};

TEST_F(RunHandlers, ProgressCountsEveryRequestOfTheQueue)
{
    // No table is needed, since progress depends only on the index and the length of the queue.
    for (int i = 0; i < 17; ++i)
        run.rows.push_back(i + 1);
    for (int i = 0; i < 17; ++i) {
        WebData1Progress(state, toolkit, run, i);
        EXPECT_EQ(toolkit.status[2], QStringLiteral("%1 from 17").arg(i + 1));
    }
}

TEST_F(RunHandlers, EachAnswerGoesToTheRowItsRequestWasQueuedFor)
{
    Table({{"eins", ""}, {"zwei", "two"}, {"drei", ""}, {"vier", ""}, {"f\\~nf", ""}});
    // Request 0 ended without an answer; the others arrive in any order.
    WebData1Data(state, toolkit, run, 3, "Five = 5");
    // The queue holds rows 1, 3, 4 and 5, so request 3 went to row 5 and this one goes to row 3.
    // Rows 1 and 4 remain, which makes the count 2.
    WebData1Data(state, toolkit, run, 1, "Three");
    EXPECT_EQ(Target(1), "");
    EXPECT_EQ(Target(2), "two");
    EXPECT_EQ(Target(3), "Three");
    EXPECT_EQ(Target(4), "");
    EXPECT_EQ(Target(5), "Five \\\\~ 5");
    EXPECT_EQ(state.doc().UntranslatedCount(), 2);
    EXPECT_EQ(toolkit.status[1], "2 still to translate");
    EXPECT_TRUE(state.TargetModified);
}

TEST_F(RunHandlers, AnEmptyAnswerChangesNothing)
{
    Table({{"eins", ""}});
    WebData1Data(state, toolkit, run, 0, "");
    EXPECT_EQ(Target(1), "");
    EXPECT_EQ(state.doc().UntranslatedCount(), 1);
    EXPECT_FALSE(state.TargetModified);
    // The status text is not even refreshed.
    EXPECT_EQ(toolkit.status[1], "");
}

TEST_F(RunHandlers, AnAnswerForTheShownRowFillsThePane)
{
    Table({{"eins", ""}, {"zwei", ""}});
    toolkit.setGridRow(2);
    WebData1Data(state, toolkit, run, 1, "Size = 5\\NWidth");
    EXPECT_EQ(toolkit.targetPane, QString::fromUtf16(u"Size \\~ 5\nWidth"));
    EXPECT_EQ(toolkit.targetTag, toolkit.targetPane.size());
    // Text put in by the program does not count as the user's edit, yet it must still be committed
    // when the grid moves on.
    EXPECT_FALSE(toolkit.targetModified);

    // Moving on commits the same text and counts it once.
    toolkit.setGridRow(1);
    EXPECT_EQ(Target(2), "Size \\\\~ 5\\nWidth");
    EXPECT_EQ(state.doc().UntranslatedCount(), 1);
}

TEST_F(RunHandlers, AnswersForRowsTheUserFilledAreDropped)
{
    Table({{"eins", ""}, {"zwei", ""}});
    // Row 1 was filled and committed; row 2 is being typed in the pane.
    toolkit.setGridRow(1);
    toolkit.type("mine");
    toolkit.setGridRow(2);
    toolkit.type("typing");
    WebData1Data(state, toolkit, run, 0, "One");
    WebData1Data(state, toolkit, run, 1, "Two");
    EXPECT_EQ(Target(1), "mine");
    // The typed text is not in the table yet, so an empty target alone does not prove the row is
    // free; the pane has to be looked at too.
    EXPECT_EQ(Target(2), "");
    EXPECT_EQ(toolkit.targetPane, "typing");
    EXPECT_EQ(state.doc().UntranslatedCount(), 1);
}

TEST_F(RunHandlers, AnAnswerOutsideTheTableIsDropped)
{
    Table({{"eins", ""}});
    run.rows.push_back(7);
    // Request 1 leads to row 7, which the table lacks; request 5 lies beyond the queue of two. Row
    // 0 is no phrase, so rowCount is 2 for a single phrase.
    WebData1Data(state, toolkit, run, 1, "Seven");
    WebData1Data(state, toolkit, run, 5, "None");
    EXPECT_EQ(state.doc().PhraseTable().rowCount(), 2);
    EXPECT_EQ(state.doc().UntranslatedCount(), 1);
}

TEST_F(RunHandlers, AnErrorWritesNothingAndIsCountedForTheMessage)
{
    Table({{"eins", ""}, {"zwei", ""}, {"drei", ""}});
    WebData1CollectError(run, 0, 404);
    WebData1Data(state, toolkit, run, 1, "Two");
    WebData1CollectError(run, 2, -1);
    EXPECT_EQ(Target(1), "");
    EXPECT_EQ(Target(2), "Two");
    EXPECT_EQ(Target(3), "");
    EXPECT_EQ(state.doc().UntranslatedCount(), 2);
    EXPECT_EQ(run.failures, 2);
    const QString message = FailedPhrasesMessage(run);
    EXPECT_TRUE(message.startsWith("2 phrases could not be translated")) << message.toStdString();
    EXPECT_TRUE(message.contains("http://127.0.0.1:5000"));
    // The code shown is 404, although -1 came later; a run that has only -1 shows that.
    EXPECT_TRUE(message.endsWith("errcode #404"));

    TranslationRun one;
    WebData1CollectError(one, 0, -1);
    EXPECT_TRUE(FailedPhrasesMessage(one).startsWith("1 phrase could not be translated"));
    EXPECT_TRUE(FailedPhrasesMessage(one).endsWith("errcode #-1"));
}

TEST(TranslateServer, ComesFromTheSettingsFile)
{
    TestFolder folder;
    // Blanks and trailing slashes are cut from the address. A key that merely begins alike, or one
    // in another section, gives nothing.
    const struct
    {
        const char *content;
        const char *server;
    } cases[] = {
        {"[General]\r\nTranslateServer=http://127.0.0.1:5000\r\n", "http://127.0.0.1:5000"},
        {"[General]\r\nTranslateServer= http://host:8080// \r\n", "http://host:8080"},
        {"[General]\r\nTranslateServer=\r\n", ""},
        {"[General]\r\nTranslate=1\r\n", ""},
        {"[Other]\r\nTranslateServer=http://x\r\n", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(ReadTranslateServer(folder.write("Glossmith.ini", c.content)),
                  QByteArray(c.server));
    }
    // A missing file counts as no server, not as an error.
    EXPECT_EQ(ReadTranslateServer(folder.path("missing.ini")), QByteArray());
}

} // namespace
