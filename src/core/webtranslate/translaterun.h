#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class EditorSession;
class Toolkit;
class WebFetcher;

// What one translation run keeps while its requests are fetched.
struct TranslationRun
{
    std::vector<int> rows; // the phrase row each queued request was made for
    QString server;        // scheme and host of the translation page, for messages
    int failures = 0;
    int firstError = 0;
};

// One complete run: commits the target pane, queues one request for every phrase row with a
// source text and an empty target, fetches them all (the window handles input meanwhile),
// commits the pane again and leaves both panes empty with no row shown. When a request
// failed, one message says how many phrases were left untranslated. Does nothing while a
// run is in progress.
void TranslateEmptyPhrases(EditorSession &state, Toolkit &toolkit, WebFetcher &WebData1,
                           const QByteArray &scanFirst, const QByteArray &scanFrom,
                           const QByteArray &scanTo, const QByteArray &prefix,
                           const QByteArray &suffix);

// The fetcher's events during a run. Each answer goes to the row its request was queued
// for, unless the user filled that row meanwhile; an error writes nothing.
void WebData1Progress(EditorSession &state, Toolkit &toolkit, const TranslationRun &run, int iItem);
void WebData1Data(EditorSession &state, Toolkit &toolkit, const TranslationRun &run, int iItem,
                  const QByteArray &data);
void WebData1CollectError(TranslationRun &run, int iItem, int errcode);

// Status panel 2 during a run, e.g. "3 from 17".
QString ProgressText(int done, int total);

// The message at the end of a run in which requests failed.
QString FailedPhrasesMessage(const TranslationRun &run);

// Asked when the window is to close during a run. Yes stops the run and returns true: the
// window closes once the run has returned. No returns false and the run goes on. Returns
// true without asking when no run is in progress.
bool AskStopRunForClose(Toolkit &toolkit, WebFetcher &WebData1);
