/*
 * Serves scripted pages over loopback, driven by socket signals on the thread that created it.
 * Accept() gathers a request until its blank line, records the target, asks `pages` for an answer
 * and writes the headers; SendBody() then sends the body whole, in timed pieces, or up to a stall.
 * Hooks and pages run inside the event loop, so they must be set before the request arrives.
 */
#include "pageserver.h"

#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Sends body bytes from `from` on and reschedules itself until `end`. A 10-byte body with
// pieceBytes 4 goes out as 4, 4 and 2 bytes; with stallAfterBytes 6 it goes out as 4 and 2, and
// the connection then stays open.
void SendBody(QTcpSocket *socket, const PageServer::Page &page, qsizetype from)
{
    qsizetype end = page.body.size();
    if (page.stallAfterBytes >= 0)
        end = std::min<qsizetype>(end, page.stallAfterBytes);
    if (page.pieceBytes <= 0) {
        socket->write(page.body.mid(from, end - from));
        if (page.stallAfterBytes < 0)
            socket->disconnectFromHost();
        return;
    }
    const qsizetype to = std::min<qsizetype>(end, from + page.pieceBytes);
    socket->write(page.body.mid(from, to - from));
    if (to < end) {
        // The socket is the timer's context, so a pending piece is dropped once the socket is
        // deleted. The page is captured by value because the caller's copy is gone by then.
        QTimer::singleShot(page.pieceDelayMs, socket,
                           [socket, page, to] { SendBody(socket, page, to); });
    } else if (page.stallAfterBytes < 0) {
        socket->disconnectFromHost();
    }
}

} // namespace

PageServer::PageServer()
{
    pages = [](const QByteArray &) { return Page{.status = 404}; };
    // No port is given, so the system picks a free one, which base() reports.
    if (!m_server.listen(QHostAddress::LocalHost))
        ADD_FAILURE() << "cannot listen on 127.0.0.1";
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { Accept(); });
}

PageServer::~PageServer() = default;

QByteArray PageServer::base() const
{
    return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort());
}

void PageServer::Accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (socket->property("answered").toBool())
                return;
            // A request may arrive in several reads, so the part so far is kept on the socket.
            QByteArray head = socket->property("head").toByteArray() + socket->readAll();
            socket->setProperty("head", head);
            if (!head.contains("\r\n\r\n"))
                return;
            // Set before the hooks run, so later data on this connection gets no second answer.
            socket->setProperty("answered", true);
            // The middle word of the request line: "GET /t?text=a HTTP/1.1" gives "/t?text=a".
            const QByteArray target = head.left(head.indexOf("\r\n")).split(' ').value(1);
            requests << target;
            if (onRequest)
                onRequest(target);
            const Page page = pages(target);
            if (page.stallBeforeHeaders)
                return;
            QByteArray headers = "HTTP/1.1 " + QByteArray::number(page.status) + ' ' +
                                 ReasonPhrase(page.status) + "\r\n";
            headers += "Content-Type: text/html\r\nConnection: close\r\n";
            // Announces the full size even for a stalling page, so the client keeps waiting for
            // the rest.
            headers += "Content-Length: " + QByteArray::number(page.body.size()) + "\r\n";
            if (!page.location.isEmpty())
                headers += "Location: " + page.location + "\r\n";
            socket->write(headers + "\r\n");
            SendBody(socket, page, 0);
        });
    }
}

QByteArray PageServer::QueryText(const QByteArray &target)
{
    // Takes everything after the first "text=", so it has to be the last parameter:
    // "/t?x=1&text=a%20b" gives "a b".
    const qsizetype at = target.indexOf("text=");
    return at < 0 ? QByteArray() : QByteArray::fromPercentEncoding(target.mid(at + 5));
}

quint16 ClosedPort()
{
    // Listening briefly makes the system choose a free port, which is then released.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QByteArray ResultPage(const QByteArray &answer)
{
    return "<html><head><title>Translate</title></head><body><p>Result:</p>"
           "<div id=result_box dir=ltr>" +
           answer + "</div></body></html>";
}
