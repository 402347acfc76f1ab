#pragma once

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

// One queued page request: the address and the three markers that cut the answer out.
struct TWebDataItem
{
    QByteArray URL;
    QByteArray ScanFirst;
    QByteArray ScanFrom;
    QByteArray ScanTo;
};

// The web page fetcher the translation run talks to. CollectData works through Data in
// order on the calling thread and raises the events from inside the call. Each request
// ends in one of four ways: OnCollectError; OnProgress then OnData; OnProgress alone (a
// marker is missing); or no event at all (an empty page).
//
// The order of events, the reuse of a page for an equal address and the marker search live
// here; a subclass only fetches one page.
class WebFetcher
{
public:
    virtual ~WebFetcher() = default;

    std::vector<TWebDataItem> Data;

    std::function<void(int iItem)> OnProgress;
    std::function<void(int iItem, const QByteArray &data)> OnData;
    std::function<void(int iItem, int errcode)> OnCollectError;

    // Returns when every request is done or Stop was called. A call made while one runs
    // (from an event handled during a fetch) returns at once.
    void CollectData();

    // True while CollectData runs.
    bool Collecting() const { return m_collecting; }

    // Ends the running CollectData: the request in flight is abandoned without an event
    // and the requests not yet sent are dropped. Does nothing when nothing runs.
    void Stop();

protected:
    // The outcome of one fetch: errcode != 0 is an error report, otherwise `page` is the
    // body (empty: nothing arrived).
    struct FetchResult
    {
        int errcode = 0;
        QByteArray page;
    };
    virtual FetchResult Fetch(const QByteArray &url) = 0;
    // Abandons the fetch in flight, if any; Fetch then returns soon.
    virtual void AbortFetch() {}
    bool StopRequested() const { return m_stopRequested; }

private:
    void Raise(int iItem, const TWebDataItem &item, const QByteArray &page);

    bool m_collecting = false;
    bool m_stopRequested = false;
};

// The answer in `page`: after the first ScanFirst, then after the first ScanFrom, the text
// up to the first ScanTo, compared byte for byte. Empty when the markers enclose nothing;
// no value when a marker is missing.
std::optional<QByteArray> ScanAnswer(const QByteArray &page, const TWebDataItem &item);
