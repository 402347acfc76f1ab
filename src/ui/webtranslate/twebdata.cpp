#include "twebdata.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

// The system's proxy settings for this manager alone, not for the whole application.
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

// The address is 8-bit text: bytes a URL cannot carry raw (controls, space, the high half
// of the code page) go as %XX, so each reaches the server as the byte it is. QUrl keeps
// every escape that is already there.
QUrl ToUrl(const QByteArray &address)
{
    QByteArray escaped;
    escaped.reserve(address.size());
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F)
            escaped += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        else
            escaped += c;
    }
    return QUrl(QString::fromLatin1(escaped), QUrl::TolerantMode);
}

int HttpStatus(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

TWebData::TWebData()
{
    m_manager.setProxyFactory(new SystemProxyFactory);
}

TWebData::~TWebData() = default;

WebFetcher::FetchResult TWebData::Fetch(const QByteArray &address)
{
    const QUrl url = ToUrl(address);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {-1, {}};

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(m_timeoutMs);

    const std::unique_ptr<QNetworkReply> reply(m_manager.get(request));
    m_reply = reply.get();
    // Runs the window's events while the request waits for data.
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    FetchResult result = Read(*reply, loop);
    m_reply = nullptr;
    if (!reply->isFinished())
        reply->abort();
    return result;
}

WebFetcher::FetchResult TWebData::Read(QNetworkReply &reply, QEventLoop &loop)
{
    QByteArray page;
    bool statusSeen = false;
    for (;;) {
        while (!reply.isFinished() && reply.bytesAvailable() == 0 && !StopRequested())
            loop.exec();
        if (StopRequested())
            return {};
        if (!statusSeen) {
            // The status is known once body bytes arrive or the reply ends; a redirect in
            // progress shows neither.
            const int status = HttpStatus(reply);
            if (status == 0)
                return {-1, {}}; // no HTTP answer at all: refused, unknown host, time-out
            if (status >= 300 && status != 500)
                return {status, {}};
            statusSeen = true;
        }
        while (reply.bytesAvailable() > 0 && page.size() < MaxPageBytes) {
            QCoreApplication::processEvents();
            if (StopRequested())
                return {};
            page += reply.read(std::min(BlockBytes, MaxPageBytes - page.size()));
        }
        if (page.size() >= MaxPageBytes || reply.isFinished())
            break;
    }
    if (page.isEmpty() && reply.error() == QNetworkReply::OperationCanceledError)
        return {-1, {}}; // the time-out struck before the first byte of the body
    return {0, page};
}

void TWebData::AbortFetch()
{
    if (m_reply)
        m_reply->abort();
}
