/*
 * Drives HttpClient against a local LoopbackServer that sends one canned reply, and checks which
 * of the two callbacks a GET reaches and what the reply carries. GetAndWait starts a request and
 * runs the Qt event loop until a callback has fired. It then runs the loop once more for a queued
 * call, so a stray second callback would land before the counts are read. The tests cover a 200
 * reply with its body, content type and request headers; a 404, a refused port and a silent
 * server; and an aborted request next to a blocking HttpGetAndWait.
 */
#include "platform/qt/HttpClient.h"
#include "tests/support/qt/LoopbackServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace
{

using lf::qt::HttpClient;
using lf::qt::SHttpReply;

using lf::test::LoopbackServer;

// Keeps the reply each callback received and counts all callbacks together, so a test can check
// that exactly one of the two fired.
struct Outcome
{
    std::optional<SHttpReply> finished, error;
    int calls = 0;
};

// The client is local, so it lives until both waits have ended. Both callbacks capture outcome by
// reference.
Outcome GetAndWait(const std::string& url, int timeoutMs)
{
    Outcome outcome;
    HttpClient client;
    client.Get(
        url, timeoutMs,
        [&](const SHttpReply& r)
        {
            outcome.finished = r;
            ++outcome.calls;
        },
        [&](const SHttpReply& r)
        {
            outcome.error = r;
            ++outcome.calls;
        });
    // The 10-second bound is separate from timeoutMs. If the wait fails, the failure is recorded
    // and the function still returns the outcome.
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.calls > 0; }, 10000));
    // No second callback: whatever the finished request had queued runs before a call queued now.
    bool drained = false;
    QMetaObject::invokeMethod(
        &client, [&] { drained = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drained; }, 10000));
    return outcome;
}

TEST(HttpClient, ReadsTheBodyAndAsksPastAnyCache)
{
    const QByteArray body = "MAJOR_VER=4;MINOR_VER=9;BUILD_NUM=611;";
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // The request line checked below shows that the address from Url() asks for /version.txt.
    const Outcome outcome = GetAndWait(server.Url(), 5000);
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.finished->ok);
    EXPECT_EQ(outcome.finished->status, 200);
    EXPECT_EQ(outcome.finished->body, body.toStdString());
    EXPECT_EQ(outcome.finished->contentType, "text/plain");
    // request holds the raw bytes the server received, so the request line and headers can be
    // matched directly.
    EXPECT_TRUE(server.request.startsWith("GET /version.txt HTTP/1.1\r\n"));
    EXPECT_TRUE(server.request.contains("Cache-Control: no-cache\r\n"));
}

TEST(HttpClient, ErrorStatusRefusedConnectionAndSilenceGoToTheErrorCallback)
{
    LoopbackServer missing("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\ngone");
    Outcome outcome = GetAndWait(missing.Url(), 5000);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error->status, 404);
    EXPECT_FALSE(outcome.error->error.empty());

    std::string refusedUrl;
    {
        // The server binds a port and is destroyed at the closing brace. A later connection to
        // that port is refused, and with no HTTP reply the status stays 0.
        LoopbackServer closed("x");
        refusedUrl = closed.Url(); // the port is free again once the server is gone
    }
    outcome = GetAndWait(refusedUrl, 5000);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error->status, 0);
    EXPECT_FALSE(outcome.error->error.empty());

    // An empty reply means the server accepts the connection but writes nothing, so only the 300
    // ms timeout can end the request. The elapsed time must be at least 300 and well under 5000.
    LoopbackServer silent("");
    QElapsedTimer clock;
    clock.start();
    outcome = GetAndWait(silent.Url(), 300);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error->error, "Timeout");
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(HttpClient, AbortedRequestCallsNothingAndWaitingGetReturnsTheReply)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    int calls = 0;
    HttpClient client;
    client.Get(
        server.Url(), 5000, [&](const SHttpReply&) { ++calls; }, [&](const SHttpReply&) { ++calls; });
    // Abort is called before the event loop has run, so the first request never reaches either
    // callback.
    client.Abort();

    // The waiting GET runs the event loop until its own reply, long enough for the aborted one to speak.
    const SHttpReply reply = lf::qt::HttpGetAndWait(server.Url(), 5000);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.body, "ok");
    // calls counts both callbacks of the aborted request, so 0 means neither ran.
    EXPECT_EQ(calls, 0);
}

} // namespace
