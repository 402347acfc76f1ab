#pragma once

#include "core/webtranslate/webfetcher.h"

#include <QNetworkAccessManager>

class QEventLoop;
class QNetworkReply;

// The web page fetcher over QtNetwork. Each page is a plain GET that never touches a cache,
// follows up to 5 redirects and uses the system's proxy settings. The body is read in
// blocks of at most 4096 bytes, and pending window events run before each block, so the
// window stays usable during a run.
//
// Errors: no connection, an address that is not http or https, or no data for the
// time-out before any byte of the body give -1; a status of 300 or more other than 500
// gives the status. A page stops at 8 MiB; a body cut short ends the page there.
class TWebData : public WebFetcher
{
public:
    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr qsizetype MaxPageBytes = 8 * 1024 * 1024;
    static constexpr qsizetype BlockBytes = 4096;
    static constexpr int MaxRedirects = 5;

    TWebData();
    ~TWebData() override;

    // How long a request may go without receiving data.
    void setTimeout(int ms) { m_timeoutMs = ms; }

protected:
    FetchResult Fetch(const QByteArray &url) override;
    void AbortFetch() override;

private:
    FetchResult Read(QNetworkReply &reply, QEventLoop &loop);

    QNetworkAccessManager m_manager;
    QNetworkReply *m_reply = nullptr; // the request in flight
    int m_timeoutMs = DefaultTimeoutMs;
};
