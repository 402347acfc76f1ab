/*
 * Fills the empty rows of the phrase table with answers from a web translation page.
 * TranslateEmptyPhrases queues one request per row that needs a text, hooks its callbacks to the
 * fetcher and blocks in CollectData while they run. The fetcher reports by queue position, and
 * TranslationRun maps that position back to the table row and counts the failures. The shown row
 * is committed before the queue is built and again after the fetching, so typed text is neither
 * overwritten nor lost. AskStopRunForClose can end a run early.
 */
#include "translaterun.h"

#include "core/editor/editorsession.h"
#include "core/editor/recordededit.h"
#include "core/editor/rowtexts.h"
#include "core/editor/selectcell.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/phrasecodec.h"
#include "core/undo/undocommands.h"
#include "querytext.h"
#include "webfetcher.h"

#include <QUrl>

namespace {

QString ServerOf(const QByteArray &prefix)
{
    // The prefix also carries a path and an unfinished query; the message needs only scheme, host
    // and port.
    const QUrl url(QString::fromLatin1(prefix));
    return url
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                  QUrl::RemoveUserInfo)
        .toString();
}

// The callbacks capture the run's locals; never leave them behind.
struct Hooks
{
    WebFetcher &fetcher;
    // Runs on an exception too. Declared after the recorded edit, it is destroyed first, so the
    // callbacks are gone before the step is closed.
    ~Hooks()
    {
        fetcher.OnProgress = nullptr;
        fetcher.OnData = nullptr;
        fetcher.OnCollectError = nullptr;
        fetcher.Data.clear();
    }
};

} // namespace

void TranslateEmptyPhrases(EditorSession &state, Toolkit &toolkit, WebFetcher &WebData1,
                           const QByteArray &scanFirst, const QByteArray &scanFrom,
                           const QByteArray &scanTo, const QByteArray &prefix,
                           const QByteArray &suffix)
{
    if (WebData1.Collecting())
        return;
    TranslationRun run;
    run.server = ServerOf(prefix);
    {
        // This block bounds the run: the callbacks, the recorded step and the busy cursor all end
        // with it, before the failure message opens. The commit comes ahead of the recorded edit,
        // which keeps earlier typing out of the run's step.
        BusyCursor busy(toolkit);
        toolkit.setStatusText(2, QString());
        // A translation typed but not yet committed must not be taken for an empty row.
        CommitShownRow(state, toolkit);
        // The whole run is one step, with what the user commits meanwhile.
        RecordedEdit edit(state, StepName::TranslationRun());

        Hooks hooks{WebData1};
        WebData1.Data.clear();
        const PhraseTable &table = state.doc().PhraseTable();
        // Row 0 is not a phrase row, so counting starts at 1.
        for (int row = 1; row < table.rowCount(); ++row) {
            if (table.sourceUtf8(row).isEmpty() || table.hasTarget(row))
                continue;
            // Data and run.rows must grow together, because an event's iItem indexes both. If only
            // rows 2 and 5 lack a target, rows is {2, 5} and an answer for item 1 belongs to row
            // 5.
            WebData1.Data.push_back({prefix + EncodeQueryText(table.source(row)) + suffix,
                                     scanFirst, scanFrom, scanTo});
            run.rows.push_back(row);
        }
        WebData1.OnProgress = [&](int iItem) { WebData1Progress(state, toolkit, run, iItem); };
        WebData1.OnData = [&](int iItem, const QByteArray &data) {
            WebData1Data(state, toolkit, run, iItem, data);
        };
        WebData1.OnCollectError = [&](int iItem, int errcode) {
            WebData1CollectError(run, iItem, errcode);
        };
        // Returns after the last event, which is why the callbacks may hold references to run and
        // the parameters.
        WebData1.CollectData();

        // What the user typed during the run stays.
        CommitShownRow(state, toolkit);
        // The panes may be emptied only after the commit above, which still needs the typed text
        // and the current row. -1 stands for no row shown.
        toolkit.setSourcePaneText(QString());
        toolkit.setTargetPaneText(QString());
        state.CurrentRow = -1;
    }
    if (run.failures > 0)
        toolkit.showMessage(FailedPhrasesMessage(run));
}

void WebData1Progress(EditorSession &, Toolkit &toolkit, const TranslationRun &run, int iItem)
{
    // iItem counts from 0: item 2 of 17 requests shows as "3 from 17".
    toolkit.setStatusText(2, ProgressText(iItem + 1, int(run.rows.size())));
}

void WebData1Data(EditorSession &state, Toolkit &toolkit, const TranslationRun &run, int iItem,
                  const QByteArray &data)
{
    // An item outside the run, or a row outside the table as it is now, is dropped before anything
    // is indexed with it.
    if (iItem < 0 || iItem >= int(run.rows.size()))
        return;
    const int row = run.rows[size_t(iItem)];
    if (row < 1 || row >= state.doc().PhraseTable().rowCount())
        return;
    // The user got there first: in the table, or typing in the pane of the shown row.
    if (state.doc().PhraseTable().hasTarget(row))
        return;
    // Typed text reaches the table only with a commit, so the test of the table alone would miss
    // it.
    if (row == state.CurrentRow && !toolkit.targetPaneText().isEmpty())
        return;
    // The markers were found with nothing between them: the row stays empty and does not count as
    // a failure.
    if (data.isEmpty())
        return;

    // The page bytes become pane text first, and that is encoded into the stored form; SetRowTexts
    // is given both.
    const QString text = AnswerPaneText(data);
    SetRowTexts(state, toolkit, {{row, EncodePhraseText(text), text}},
                {StepName::TranslationRun(), true, false, true});
}

void WebData1CollectError(TranslationRun &run, int, int errcode)
{
    // The old count is compared, so only the first failure stores its code: errors 5 and then 7
    // give failures 2 and firstError 5.
    if (run.failures++ == 0)
        run.firstError = errcode;
}

QString ProgressText(int done, int total)
{
    return QStringLiteral("%1 from %2").arg(done).arg(total);
}

QString FailedPhrasesMessage(const TranslationRun &run)
{
    const QString count =
        run.failures == 1 ? QStringLiteral("1 phrase could not be translated")
                          : QStringLiteral("%1 phrases could not be translated").arg(run.failures);
    return QStringLiteral("%1 by the translation page at %2.\nThe rows stay empty; run the "
                          "command again to retry them.\n\nFirst error: errcode #%3")
        .arg(count, run.server)
        .arg(run.firstError);
}

bool AskStopRunForClose(Toolkit &toolkit, WebFetcher &WebData1)
{
    if (!WebData1.Collecting())
        return true;
    const int answer =
        toolkit.messageBox(QStringLiteral("A translation run is in progress.\nStop it and close?"),
                           MessageBox::YesNoDefaultNoQuestion);
    if (answer != MessageBox::Yes)
        return false;
    // This only asks the run to end. CollectData has yet to return, and TranslateEmptyPhrases then
    // still does its closing commit. If the run ended while the question was open, the call does
    // nothing.
    WebData1.Stop();
    return true;
}
