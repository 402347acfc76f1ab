/*
 * Works through the queued page requests one after another and reports the outcome through
 * callbacks. CollectData takes a copy of the queue, fetches each page or reuses the last one, and
 * passes it to Raise, which cuts the answer out with ScanAnswer. Stop sets a flag and aborts the
 * fetch; the loop leaves at its next check of that flag.
 */
#include "webfetcher.h"

void WebFetcher::CollectData()
{
    if (m_collecting)
        return;
    // Resets the collecting flag on every way out, exceptions included, and clears a stop request
    // left from an earlier run.
    struct Running
    {
        WebFetcher &fetcher;
        explicit Running(WebFetcher &f) : fetcher(f)
        {
            fetcher.m_collecting = true;
            fetcher.m_stopRequested = false;
        }
        ~Running() { fetcher.m_collecting = false; }
    } running(*this);

    // A handler may touch Data; work on the queue as it stood when the call began.
    const std::vector<TWebDataItem> queue = Data;
    QByteArray lastUrl;
    QByteArray lastPage; // empty: the request before was not received
    for (int i = 0; i < int(queue.size()) && !m_stopRequested; ++i) {
        const TWebDataItem &item = queue[size_t(i)];
        if (lastPage.isEmpty() || item.URL != lastUrl) {
            // Forgotten before the fetch, so after an error or an empty page the next item with
            // the same address is fetched anew.
            lastPage.clear();
            const FetchResult result = Fetch(item.URL);
            // Tested ahead of errcode, so a fetch that was stopped raises no error event.
            if (m_stopRequested)
                break;
            if (result.errcode != 0) {
                if (OnCollectError)
                    OnCollectError(i, result.errcode);
                continue;
            }
            if (result.page.isEmpty())
                continue;
            lastUrl = item.URL;
            lastPage = result.page;
        }
        Raise(i, item, lastPage);
    }
}

void WebFetcher::Stop()
{
    if (!m_collecting)
        return;
    m_stopRequested = true;
    AbortFetch();
}

void WebFetcher::Raise(int iItem, const TWebDataItem &item, const QByteArray &page)
{
    if (OnProgress)
        OnProgress(iItem);
    // An empty answer still raises OnData; only a missing marker suppresses it.
    if (const std::optional<QByteArray> answer = ScanAnswer(page, item); answer && OnData)
        OnData(iItem, *answer);
}

std::optional<QByteArray> ScanAnswer(const QByteArray &page, const TWebDataItem &item)
{
    qsizetype at = page.indexOf(item.ScanFirst);
    if (at < 0)
        return std::nullopt;
    // Each search starts behind the marker before it. With markers H, F and T the page "FxTHFyT"
    // gives "y": the first F and T lie ahead of H and are passed over.
    at = page.indexOf(item.ScanFrom, at + item.ScanFirst.size());
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + item.ScanFrom.size();
    const qsizetype to = page.indexOf(item.ScanTo, from);
    if (to < 0)
        return std::nullopt;
    return page.mid(from, to - from);
}
