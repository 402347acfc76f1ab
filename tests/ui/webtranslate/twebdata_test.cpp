/*
 * Tests the page fetcher alone, against a local HTTP server, by comparing the exact sequence of
 * events it raises. RecordingFetch queues addresses with the markers that enclose the answer, runs
 * the queue with a blocking call and returns the events as text. A received page gives a progress
 * event, followed by a data event if the markers are found; a failed request gives an error event
 * with the HTTP status or -1. The index in an event is the place in the queue, which ties each
 * result to its address. The tests with a table cover single requests, the others how requests in
 * one queue affect each other.
 */
#include "pageserver.h"
#include "ui/webtranslate/twebdata.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A fetcher whose events are written down as text, one line per event.
struct RecordingFetch
{
    TWebData web;
    QStringList events;

    // The callbacks hold this, so a copy of the object would go on writing into the events of the
    // one it was copied from.
    RecordingFetch()
    {
        web.OnProgress = [this](int i) { events << QStringLiteral("progress %1").arg(i); };
        web.OnData = [this](int i, const QByteArray &data) {
            events << QStringLiteral("data %1 [%2]").arg(i).arg(QString::fromLatin1(data));
        };
        web.OnCollectError = [this](int i, int code) {
            events << QStringLiteral("error %1 %2").arg(i).arg(code);
        };
    }

    void Queue(const QByteArray &url)
    {
        // The answer is the text between the last two markers, looked for only after "</head>".
        // This is why a page with its head end after the div yields no data.
        web.Data.push_back({url, "</head>", "<div id=result_box dir=ltr>", "</div>"});
    }

    // Events add up over several calls, so a test that runs twice clears them in between.
    QStringList Collect()
    {
        web.CollectData();
        EXPECT_FALSE(web.Collecting());
        return events;
    }
};

using Page = PageServer::Page;

// One row of the table below: what the server does with the request, and the events that must
// follow in exactly this order.
struct Ending
{
    const char *name;
    Page page;
    QStringList events;
};

// The case name, not the bytes, in test names and messages.
void PrintTo(const Ending &ending, std::ostream *os)
{
    *os << ending.name;
}

// Every way a single request can end, each through a real HTTP exchange.
const Ending Endings[] = {
    {"answer", {.body = ResultPage("Hello")}, {"progress 0", "data 0 [Hello]"}},
    {"empty answer", {.body = ResultPage("")}, {"progress 0", "data 0 []"}},
    {"markup kept as it stands",
     {.body = ResultPage("a &amp; <b>b</b>\r\nc")},
     {"progress 0", "data 0 [a &amp; <b>b</b>\r\nc]"}},
    {"missing marker",
     {.body = "<html><head></head><body><div id=result>x</div></body>"},
     {"progress 0"}},
    {"markers out of order", {.body = "<div id=result_box dir=ltr>x</div></head>"}, {"progress 0"}},
    {"empty body", {}, {}},
    {"not found", {.status = 404, .body = ResultPage("Hello")}, {"error 0 404"}},
    {"server error counts as a page",
     {.status = 500, .body = ResultPage("Hello")},
     {"progress 0", "data 0 [Hello]"}},
    {"slow pieces",
     {.body = ResultPage(QByteArray(3000, 'x')), .pieceBytes = 97, .pieceDelayMs = 2},
     {"progress 0", QStringLiteral("data 0 [%1]").arg(QString(3000, u'x'))}},
    {"stalled after the answer",
     {.body = ResultPage("Hello") + QByteArray(5000, ' '), .stallAfterBytes = 200},
     {"progress 0", "data 0 [Hello]"}},
    {"stalled before the body",
     {.body = ResultPage("Hello"), .stallAfterBytes = 0},
     {"error 0 -1"}},
    {"stalled before the headers", {.stallBeforeHeaders = true}, {"error 0 -1"}},
};

class FetchEnding : public ::testing::TestWithParam<Ending>
{
};

TEST_P(FetchEnding, RaisesTheEventsOfTheContract)
{
    PageServer server;
    const Page page = GetParam().page;
    server.pages = [&](const QByteArray &) { return page; };
    RecordingFetch fetch;
    // Short, because the stalled cases end only when this time runs out. The slow case sends a
    // little over 3000 bytes in pieces of 97, some 30 pauses of 2 ms, and so has time to finish.
    fetch.web.setTimeout(300);
    fetch.Queue(server.base() + "/translate_t?text=x");
    EXPECT_EQ(fetch.Collect(), GetParam().events);
    EXPECT_EQ(server.requests.size(), 1);
}

// Test names may not contain spaces, so "empty body" becomes "empty_body". The names in the table
// must stay distinct after this change.
INSTANTIATE_TEST_SUITE_P(Endings, FetchEnding, ::testing::ValuesIn(Endings), [](const auto &info) {
    QByteArray name = info.param.name;
    return name.replace(' ', '_').toStdString();
});

// The second address has a scheme that is not fetched and ends with the same -1 as the refused
// connection. Neither keeps the third from being served.
TEST(TWebData, ConnectionRefusedIsMinusOneAndTheRunGoesOn)
{
    PageServer server;
    server.pages = [](const QByteArray &) { return Page{.body = ResultPage("ok")}; };
    RecordingFetch fetch;
    fetch.Queue("http://127.0.0.1:" + QByteArray::number(ClosedPort()) + "/a");
    fetch.Queue("ftp://127.0.0.1/a");
    fetch.Queue(server.base() + "/b");
    EXPECT_EQ(fetch.Collect(),
              QStringList({"error 0 -1", "error 1 -1", "progress 2", "data 2 [ok]"}));
}

// Each page redirects to the next lower number until 0 is reached. From /hop/5 that takes five
// redirects and arrives; from /hop/6 the fifth leads to /hop/1, whose own redirect is not followed
// and is reported as error 302.
TEST(TWebData, FollowsFiveRedirectsButNotSix)
{
    PageServer server;
    server.pages = [](const QByteArray &target) {
        const int hops = target.mid(target.lastIndexOf('/') + 1).toInt();
        if (hops > 0)
            return Page{
                .status = 302, .body = "moved", .location = "/hop/" + QByteArray::number(hops - 1)};
        return Page{.body = ResultPage("arrived")};
    };
    RecordingFetch fetch;
    fetch.Queue(server.base() + "/hop/5");
    fetch.Queue(server.base() + "/hop/6");
    EXPECT_EQ(fetch.Collect(), QStringList({"progress 0", "data 0 [arrived]", "error 1 302"}));
}

TEST(TWebData, ConsecutiveEqualAddressesAreFetchedOnce)
{
    PageServer server;
    // Goes into the page text, so the events tell a fresh page from a reused one: "/a 1" appears
    // twice for one request, and "/a 3" is a new fetch because /b came in between.
    int served = 0;
    server.pages = [&](const QByteArray &target) {
        ++served;
        if (target == "/fail")
            return Page{.status = 404};
        return Page{.body = ResultPage(target + ' ' + QByteArray::number(served))};
    };
    RecordingFetch fetch;
    for (const char *path : {"/a", "/a", "/b", "/a", "/fail", "/fail"})
        fetch.Queue(server.base() + path);
    EXPECT_EQ(fetch.Collect(),
              QStringList({"progress 0", "data 0 [/a 1]", "progress 1", "data 1 [/a 1]",
                           "progress 2", "data 2 [/b 2]", "progress 3", "data 3 [/a 3]",
                           "error 4 404", "error 5 404"}));
    // A page that was not received is asked for again.
    EXPECT_EQ(server.requests, QList<QByteArray>({"/a", "/b", "/a", "/fail", "/fail"}));
}

TEST(TWebData, SendsAPlainUncachedGetWithTheBytesOfTheAddress)
{
    PageServer server;
    server.pages = [](const QByteArray &) { return Page{.body = ResultPage("ok")}; };
    RecordingFetch fetch;
    // The literal is split after \xDF because the "e" that follows is a hex digit and would be
    // read as part of the escape.
    fetch.Queue(server.base() + "/translate_t?langpair=de|en&text=Gr\xF6\xDF"
                                "e%20%25\\n=x");
    fetch.Queue(server.base() + "/translate_t?langpair=de|en&text=Gr\xF6\xDF"
                                "e%20%25\\n=x");
    fetch.Collect();
    ASSERT_EQ(server.requests.size(), 1);
    // The bar, the backslash and the two Latin-1 bytes are percent-encoded, while %20 and %25 stay
    // as they are and are not encoded a second time.
    EXPECT_EQ(server.requests[0], "/translate_t?langpair=de%7Cen&text=Gr%F6%DFe%20%25%5Cn=x");
}

TEST(TWebData, StopsReadingAtEightMebibytes)
{
    PageServer server;
    // The filler alone is as long as the limit, so the closing marker lies beyond it and is not
    // read. The page counts as received but gives no data, and the next request proceeds normally.
    const QByteArray page =
        "</head><div id=result_box dir=ltr>" + QByteArray(TWebData::MaxPageBytes, 'x') + "</div>";
    server.pages = [&](const QByteArray &target) {
        if (target == "/big")
            return Page{.body = page};
        return Page{.body = ResultPage("small")};
    };
    RecordingFetch fetch;
    fetch.Queue(server.base() + "/big");
    fetch.Queue(server.base() + "/small");
    EXPECT_EQ(fetch.Collect(), QStringList({"progress 0", "progress 1", "data 1 [small]"}));
}

TEST(TWebData, HandlesEventsBetweenTheBlocksOfAPage)
{
    PageServer server;
    const qsizetype bytes = 1024 * 1024;
    server.pages = [&](const QByteArray &) {
        return Page{.body = ResultPage(QByteArray(bytes, 'y'))};
    };
    RecordingFetch fetch;
    fetch.Queue(server.base() + "/big");
    int ticks = 0;
    QTimer timer;
    // A slow window lets the page pile up, so several blocks are ready at once. The sleep is
    // the window's work in each pass, not a wait for anything: no condition would stand for it.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        QThread::msleep(2);
    });
    timer.start(0);
    fetch.Collect();
    // A zero timer fires once per pass of the event loop: at least one pass per block.
    EXPECT_GE(ticks, bytes / TWebData::BlockBytes);
    // One progress and one data event: the page arrived whole in spite of the slow passes.
    EXPECT_EQ(fetch.events.size(), 2);
}

TEST(TWebData, StopDropsTheRequestInFlightAndThoseNotSent)
{
    PageServer server;
    RecordingFetch fetch;
    server.pages = [](const QByteArray &target) {
        if (target == "/stall")
            return Page{.stallBeforeHeaders = true};
        return Page{.body = ResultPage(target)};
    };
    // Stop comes as a user command would: from an event while the page is awaited.
    server.onRequest = [&](const QByteArray &target) {
        if (target == "/stall")
            QTimer::singleShot(20, [&] { fetch.web.Stop(); });
    };
    for (const char *path : {"/a", "/stall", "/b"})
        fetch.Queue(server.base() + path);
    EXPECT_EQ(fetch.Collect(), QStringList({"progress 0", "data 0 [/a]"}));
    EXPECT_EQ(server.requests, QList<QByteArray>({"/a", "/stall"}));

    // The fetcher is ready for the next run.
    fetch.events.clear();
    // The queue is emptied by hand so that the next address gets index 0 again.
    fetch.web.Data.clear();
    fetch.Queue(server.base() + "/b");
    EXPECT_EQ(fetch.Collect(), QStringList({"progress 0", "data 0 [/b]"}));
}

TEST(TWebData, ACallDuringARunReturnsAtOnce)
{
    PageServer server;
    RecordingFetch fetch;
    server.pages = [](const QByteArray &target) { return Page{.body = ResultPage(target)}; };
    // The inner call comes while the outer one is waiting for a page. If it started on the queue
    // itself, events and requests would appear more than once.
    server.onRequest = [&](const QByteArray &) { fetch.web.CollectData(); };
    fetch.Queue(server.base() + "/a");
    fetch.Queue(server.base() + "/b");
    EXPECT_EQ(fetch.Collect(),
              QStringList({"progress 0", "data 0 [/a]", "progress 1", "data 1 [/b]"}));
    EXPECT_EQ(server.requests.size(), 2);
}

TEST(TWebData, AnEmptyQueueRaisesNothing)
{
    RecordingFetch fetch;
    EXPECT_TRUE(fetch.Collect().isEmpty());
}

} // namespace
