#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 for the fetch tests. It runs on the test's own
// thread, so it answers while the code under test waits in its event loop. Every answer
// closes the connection.
class PageServer
{
public:
    struct Page
    {
        int status = 200;
        QByteArray body = {};
        QByteArray location = {};        // Location header, for redirects
        int pieceBytes = 0;              // > 0: the body goes out in pieces of this size ...
        int pieceDelayMs = 0;            // ... with this pause between them
        int stallAfterBytes = -1;        // >= 0: the body stops after this many bytes, never ends
        bool stallBeforeHeaders = false; // the request is read, nothing is ever answered
    };

    PageServer();
    ~PageServer();

    // "http://127.0.0.1:<port>"
    QByteArray base() const;

    // Chooses the page for a request target (path and query as sent). The default answers
    // 404 with an empty body.
    std::function<Page(const QByteArray &target)> pages;
    // Runs when a request has arrived, before it is answered.
    std::function<void(const QByteArray &target)> onRequest;

    // Request targets in the order they arrived.
    QList<QByteArray> requests;

    // The "text" parameter of a request target, percent-decoded.
    static QByteArray QueryText(const QByteArray &target);

private:
    void Accept();

    QTcpServer m_server;
};

// A port on 127.0.0.1 on which nothing listens.
quint16 ClosedPort();

// A translation page with `answer` between the markers.
QByteArray ResultPage(const QByteArray &answer);
