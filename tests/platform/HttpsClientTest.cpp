/*
 * Tests HttpsClient against a local TLS server built from test certificates. An Outcome records
 * what the client's ContentReceived and Error callbacks deliver; the fixture watches a client that
 * trusts the test authority. Each test sends a request, pumps the event loop until an answer
 * arrives, then checks the answer: content from a trusted server, a non-2xx status as an error,
 * time-outs, a 64 KiB cap on replies, refused certificates, cut-short replies, https only, the
 * last request winning, and redirects confined to https.
 */
#include "platform/net/HttpsClient.h"

#include "support/LoopbackHttps.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

using platform::HttpsClient;
using testsupport::Certificates;

namespace {

// What the client's events delivered.
struct Outcome {
    // Counts of each callback; done() is true once either has fired.
    int contents = 0, errors = 0;
    QString url;
    int status = 0;
    QByteArray content;
    int errorNumber = 0;
    QString message;
    // Accumulated with |=, so one callback run off the main thread is enough to set it.
    bool offMainThread = false;

    void Watch(HttpsClient& c) {
        c.ContentReceived = [this](const QString& u, int st, const QByteArray& body) {
            ++contents;
            url = u;
            status = st;
            content = body;
            offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
        };
        c.Error = [this](int n, const QString& m) {
            ++errors;
            errorNumber = n;
            message = m;
            offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
        };
    }
    bool done() const { return contents + errors > 0; }
};

class HttpsClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FAIL() in SetUp ends SetUp, so the certificate error is reported instead of a misleading
        // server or trust failure.
        if (!Certificates().error.isEmpty()) FAIL() << Certificates().error.toStdString();
        ASSERT_TRUE(server.listening());
        // Only this client trusts the test authority; clients made elsewhere know only the
        // system's authorities.
        trusting.AddCaCertificates({Certificates().ca});
        outcome.Watch(trusting);
    }
    testsupport::LoopbackHttps server;
    HttpsClient trusting;
    Outcome outcome;
};

} // namespace

TEST_F(HttpsClientTest, ContentOfATrustedServer) {
    const QString url = server.url(u"localhost"_qs, u"/ok"_qs);
    trusting.Send(u"Get"_qs, url, 10);
    // Checked right after Send, since the answer must come from the event loop and not inside
    // Send.
    EXPECT_FALSE(outcome.done()); // never answered inside Send
    ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
    EXPECT_EQ(outcome.errors, 0) << outcome.message.toStdString();
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.url, url);
    EXPECT_EQ(outcome.content, "Release Notes\nhttps://example.invalid/\nv.1.7.3\n");
    EXPECT_FALSE(outcome.offMainThread);
    EXPECT_FALSE(trusting.IsBusy());
    // The certificate names the loopback address too.
    outcome = Outcome();
    outcome.Watch(trusting);
    // The method is given in capitals here and in mixed case above, and both are accepted.
    trusting.Send(u"GET"_qs, server.url(u"127.0.0.1"_qs, u"/ok"_qs), 10);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
    EXPECT_EQ(outcome.contents, 1) << outcome.message.toStdString();
}

TEST_F(HttpsClientTest, StatusOutside2xxIsAnError) {
    trusting.Send(u"Get"_qs, server.url(u"localhost"_qs, u"/missing"_qs), 10);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
    EXPECT_EQ(outcome.contents, 0);
    EXPECT_EQ(outcome.errors, 1);
    // For an HTTP status the error number is the status and the message its reason phrase: 404
    // with "Not Found".
    EXPECT_EQ(QString::number(outcome.errorNumber) + u" "_qs + outcome.message, u"404 Not Found");
}

// A server silent after the request, or a peer that takes the connection and
// never begins TLS (a captive portal), ends at the time-out.
TEST_F(HttpsClientTest, SilentServerTimesOut) {
    // A plain TCP listener that accepts connections and never speaks TLS.
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    QObject::connect(&mute, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = mute.nextPendingConnection())
            held << s;
    });
    const QString urls[] = {server.url(u"localhost"_qs, u"/silent"_qs),
                            u"https://localhost:"_qs + QString::number(mute.serverPort()) + u"/x"_qs};
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        outcome = Outcome();
        outcome.Watch(trusting);
        QElapsedTimer t;
        t.start();
        // A time-out of 1, which the bounds below of 900 to 5000 ms tie to about one second.
        trusting.Send(u"Get"_qs, url, 1);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
        EXPECT_EQ(outcome.errors, 1);
        EXPECT_EQ(outcome.errorNumber, HttpsClient::TimeoutError);
        EXPECT_GE(t.elapsed(), 900);
        EXPECT_LT(t.elapsed(), 5000);
        // Pumped a little longer, so a late second answer for the same request would show.
        testsupport::PumpFor(200); // nothing more arrives
        EXPECT_EQ(outcome.errors + outcome.contents, 1);
    }
    // The /silent case reached the TLS server once; the mute case made the single held connection.
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(held.size(), 1);
}

// A reply is read up to 64 KiB: one longer, announced or endless, fails
// at once, long before the time-out, without being kept.
TEST_F(HttpsClientTest, AReplyLongerThan64KiBFails) {
    struct Case {
        const char* path;
        qsizetype size;
        bool endless;
        bool taken;
    };
    const Case cases[] = {
        {"/at-limit", 64 * 1024, false, true},
        {"/over-limit", 64 * 1024 + 1, false, false},
        {"/five-mb", 5 * 1024 * 1024, false, false},
        {"/endless", 1024 * 1024, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::LoopbackHttps::Reply r;
        r.body = QByteArray(c.size, 'n');
        r.endless = c.endless;
        server.set(c.path, r);
        outcome = Outcome();
        outcome.Watch(trusting);
        QElapsedTimer t;
        t.start();
        // The 30 time-out is far above the 10000 ms bound checked below, so a failure within that
        // bound comes from the size limit, not from the time-out.
        trusting.Send(u"Get"_qs, server.url(u"localhost"_qs, QString::fromLatin1(c.path)), 30);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 40000));
        EXPECT_LT(t.elapsed(), 10000);
        if (c.taken) {
            EXPECT_EQ(outcome.content.size(), c.size);
        } else {
            EXPECT_EQ(outcome.contents, 0);
            EXPECT_EQ(outcome.errorNumber, HttpsClient::TooLongError);
        }
    }
}

// A certificate that cannot be validated ends the request before it is sent:
// never trusted, signed by a trusted authority for another host, signed by
// itself, out of date.
TEST_F(HttpsClientTest, ACertificateThatCannotBeValidatedIsRefused) {
    // No authority is added, so the test server's certificate cannot be validated.
    HttpsClient plain; // knows only the system's authorities
    const struct {
        const char* why;
        HttpsClient* client;
        QSslCertificate certificate;
    } cases[] = {
        {"unknown authority", &plain, Certificates().server},
        {"another host", &trusting, Certificates().otherHost},
        {"signed by itself", &trusting, Certificates().selfSigned},
        {"out of date", &trusting, Certificates().expired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The server presents a different certificate in each case.
        server.useCertificate(c.certificate);
        Outcome o;
        o.Watch(*c.client);
        c.client->Send(u"Get"_qs, server.url(u"localhost"_qs, u"/ok"_qs), 10);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return o.done(); }, 15000));
        EXPECT_EQ(o.contents, 0);
        EXPECT_EQ(o.errors, 1);
        // Failures below HTTP come with negative numbers here, unlike the positive status of a
        // reply.
        EXPECT_LT(o.errorNumber, 0);
        EXPECT_FALSE(o.message.isEmpty());
        // The server counts requests it read, so zero shows the request was never sent.
        EXPECT_EQ(server.requests, 0); // no request went out over the refused connection
    }
}

// A transfer cut short is a failure: the part that came is never taken for
// the whole text.
TEST_F(HttpsClientTest, AReplyCutShortIsAFailure) {
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
    const QByteArray text = "Release Notes\nhttps://example.invalid/\nv.9.9.9\n";
    const struct {
        const char* why;
        QByteArray raw;
        bool reset;
    } cases[] = {
        {"closed before its length", head + "Content-Length: 500\r\n\r\n" + text, false},
        {"reset before its length", head + "Content-Length: 500\r\n\r\n" + text, true},
        {"closed inside a chunk", head + "Transfer-Encoding: chunked\r\n\r\n100\r\n" + text, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        testsupport::LoopbackHttps::Reply r;
        r.raw = c.raw;
        // The connection is reset instead of closed gracefully.
        r.reset = c.reset;
        server.set("/cut", r);
        outcome = Outcome();
        outcome.Watch(trusting);
        trusting.Send(u"Get"_qs, server.url(u"localhost"_qs, u"/cut"_qs), 10);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
        EXPECT_EQ(outcome.contents, 0) << outcome.content.toStdString();
        EXPECT_LT(outcome.errorNumber, 0);
    }
}

TEST_F(HttpsClientTest, OnlyHttpsAndOnlyTheLastRequestAnswer) {
    // A plain http address is refused with NotHttpsError, yet the answer still comes from the
    // event loop.
    trusting.Send(u"Get"_qs, u"http://localhost/ok"_qs, 10);
    EXPECT_FALSE(outcome.done());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 5000));
    EXPECT_EQ(outcome.errorNumber, HttpsClient::NotHttpsError);

    outcome = Outcome();
    outcome.Watch(trusting);
    // /silent never answers, and the next Send replaces it at once.
    trusting.Send(u"Get"_qs, server.url(u"localhost"_qs, u"/silent"_qs), 10);
    trusting.Send(u"Get"_qs, server.url(u"localhost"_qs, u"/ok"_qs), 10);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
    // Pumped further, so any late answer for the replaced request would be counted.
    testsupport::PumpFor(200);
    EXPECT_EQ(outcome.contents, 1);
    EXPECT_EQ(outcome.errors, 0);
}

// A redirect leads only to another https address: one to a plain address or
// to a file fails, and nothing is asked of the plain server.
TEST_F(HttpsClientTest, ARedirectAwayFromHttpsFails) {
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    int plainConnections = 0;
    // Counts connections, so the test can show no redirect reached this plain server.
    QObject::connect(&plain, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = plain.nextPendingConnection()) {
            ++plainConnections;
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nplain");
            s->disconnectFromHost();
        }
    });
    struct Case {
        QByteArray location;
        bool taken;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + QByteArray::number(plain.serverPort()) + "/ok", false},
        {"file:///etc/passwd", false},
        {"data:text/plain,Release%20Notes", false},
        {"ftp://127.0.0.1:" + QByteArray::number(plain.serverPort()) + "/ok", false},
        {"/moved", false}, // a loop, given up after a bounded number of turns
        {"https://localhost:" + QByteArray::number(server.port()) + "/ok", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        // The server answers /moved with 302 Found, pointing at this case's location.
        server.set("/moved", {"302 Found", {}, c.location, false, 0});
        outcome = Outcome();
        outcome.Watch(trusting);
        trusting.Send(u"Get"_qs, server.url(u"127.0.0.1"_qs, u"/moved"_qs), 10);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
        EXPECT_EQ(outcome.contents, c.taken ? 1 : 0) << outcome.message.toStdString();
        if (!c.taken) {
            EXPECT_NE(outcome.errorNumber, 0);
        } else {
            EXPECT_EQ(outcome.content, "Release Notes\nhttps://example.invalid/\nv.1.7.3\n");
        }
    }
    // No case, the ftp one included, opened a connection to the plain server.
    EXPECT_EQ(plainConnections, 0);
}
