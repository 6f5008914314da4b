#include "platform/HttpsClient.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using platform::HttpsClient;

namespace {

// A certificate authority and a server certificate for localhost and
// 127.0.0.1 signed by it, made with the openssl tool for this run only.
struct TestCertificates {
    QSslCertificate ca, server;
    QSslKey serverKey;
    QString error;
};

bool RunOpenssl(const QStringList& args, const QString& dir, QString* error) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const TestCertificates& Certificates() {
    static TestCertificates certs = [] {
        TestCertificates c;
        static testsupport::TempTree tree;
        const QString d = tree.path();
        QFile ext(tree.abs(u"ext.cnf"_qs));
        ext.open(QIODevice::WriteOnly);
        ext.write("basicConstraints=CA:FALSE\nsubjectAltName=DNS:localhost,IP:127.0.0.1\n"
                  "extendedKeyUsage=serverAuth\n");
        ext.close();
        const QStringList ec{u"-newkey"_qs, u"ec"_qs, u"-pkeyopt"_qs, u"ec_paramgen_curve:prime256v1"_qs,
                             u"-nodes"_qs};
        if (!RunOpenssl(QStringList{u"req"_qs, u"-x509"_qs} + ec +
                            QStringList{u"-keyout"_qs, u"ca.key"_qs, u"-out"_qs, u"ca.crt"_qs, u"-days"_qs,
                                        u"2"_qs, u"-subj"_qs, u"/CN=Rebaptor Test CA"_qs, u"-addext"_qs,
                                        u"basicConstraints=critical,CA:TRUE"_qs, u"-addext"_qs,
                                        u"keyUsage=critical,keyCertSign,cRLSign"_qs},
                        d, &c.error) ||
            !RunOpenssl(QStringList{u"req"_qs} + ec +
                            QStringList{u"-keyout"_qs, u"srv.key"_qs, u"-out"_qs, u"srv.csr"_qs, u"-subj"_qs,
                                        u"/CN=localhost"_qs},
                        d, &c.error) ||
            !RunOpenssl({u"x509"_qs, u"-req"_qs, u"-in"_qs, u"srv.csr"_qs, u"-CA"_qs, u"ca.crt"_qs,
                         u"-CAkey"_qs, u"ca.key"_qs, u"-CAcreateserial"_qs, u"-days"_qs, u"2"_qs,
                         u"-extfile"_qs, u"ext.cnf"_qs, u"-out"_qs, u"srv.crt"_qs},
                        d, &c.error))
            return c;
        c.ca = QSslCertificate(ReadAll(tree.abs(u"ca.crt"_qs)));
        c.server = QSslCertificate(ReadAll(tree.abs(u"srv.crt"_qs)));
        c.serverKey = QSslKey(ReadAll(tree.abs(u"srv.key"_qs)), QSsl::Ec);
        if (c.ca.isNull() || c.server.isNull() || c.serverKey.isNull())
            c.error = u"unreadable certificates"_qs;
        return c;
    }();
    return certs;
}

// A TLS server on loopback: "/ok" answers a text, "/missing" a 404 page,
// "/silent" never answers.
class LoopbackServer {
public:
    LoopbackServer() {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(Certificates().server);
        conf.setPrivateKey(Certificates().serverKey);
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(conf);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                Serve(s);
        });
        listening_ = server_.listen(QHostAddress::LocalHost);
    }
    bool listening() const { return listening_; }
    QString url(const QString& host, const QString& path) const {
        return u"https://"_qs + host + u":"_qs + QString::number(server_.serverPort()) + path;
    }
    int requests = 0;

private:
    void Serve(QTcpSocket* s) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            *buffer += s->readAll();
            if (!buffer->contains("\r\n\r\n")) return;
            ++requests;
            const QByteArray path = buffer->split(' ').value(1);
            if (path == "/ok") {
                Reply(s, "200 OK", "Release Notes\nhttps://example.invalid/\nv.1.7.3\n");
            } else if (path == "/missing") {
                Reply(s, "404 Not Found", "<html>nothing here</html>");
            } // "/silent": keep the connection open without a word
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
    static void Reply(QTcpSocket* s, const QByteArray& status, const QByteArray& body) {
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->flush();
        s->disconnectFromHost();
    }

    QSslServer server_;
    bool listening_ = false;
};

// What the client's events delivered.
struct Outcome {
    int contents = 0, errors = 0;
    QString url;
    int status = 0;
    QByteArray content;
    int errorNumber = 0;
    QString message;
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
        if (!Certificates().error.isEmpty()) FAIL() << Certificates().error.toStdString();
        ASSERT_TRUE(server.listening());
        trusting.AddCaCertificates({Certificates().ca});
        outcome.Watch(trusting);
    }
    LoopbackServer server;
    HttpsClient trusting;
    Outcome outcome;
};

} // namespace

TEST_F(HttpsClientTest, ContentOfATrustedServer) {
    const QString url = server.url(u"localhost"_qs, u"/ok"_qs);
    trusting.Send(u"Get"_qs, url, 10);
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
    trusting.Send(u"GET"_qs, server.url(u"127.0.0.1"_qs, u"/ok"_qs), 10);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
    EXPECT_EQ(outcome.contents, 1) << outcome.message.toStdString();
}

TEST_F(HttpsClientTest, StatusOutside2xxIsAnError) {
    trusting.Send(u"Get"_qs, server.url(u"localhost"_qs, u"/missing"_qs), 10);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
    EXPECT_EQ(outcome.contents, 0);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(QString::number(outcome.errorNumber) + u" "_qs + outcome.message, u"404 Not Found");
}

TEST_F(HttpsClientTest, SilentServerTimesOut) {
    QElapsedTimer t;
    t.start();
    trusting.Send(u"Get"_qs, server.url(u"localhost"_qs, u"/silent"_qs), 1);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.errorNumber, HttpsClient::TimeoutError);
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(server.requests, 1);
    testsupport::PumpFor(200); // nothing more arrives
    EXPECT_EQ(outcome.errors + outcome.contents, 1);
}

TEST_F(HttpsClientTest, UntrustedCertificateIsRefused) {
    HttpsClient plain; // knows only the system's authorities
    Outcome o;
    o.Watch(plain);
    plain.Send(u"Get"_qs, server.url(u"localhost"_qs, u"/ok"_qs), 10);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return o.done(); }, 15000));
    EXPECT_EQ(o.contents, 0);
    EXPECT_EQ(o.errors, 1);
    EXPECT_LT(o.errorNumber, 0);
    EXPECT_FALSE(o.message.isEmpty());
    EXPECT_EQ(server.requests, 0); // no request went out over the refused connection
}

TEST_F(HttpsClientTest, OnlyHttpsAndOnlyTheLastRequestAnswer) {
    trusting.Send(u"Get"_qs, u"http://localhost/ok"_qs, 10);
    EXPECT_FALSE(outcome.done());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 5000));
    EXPECT_EQ(outcome.errorNumber, HttpsClient::NotHttpsError);

    outcome = Outcome();
    outcome.Watch(trusting);
    trusting.Send(u"Get"_qs, server.url(u"localhost"_qs, u"/silent"_qs), 10);
    trusting.Send(u"Get"_qs, server.url(u"localhost"_qs, u"/ok"_qs), 10);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return outcome.done(); }, 15000));
    testsupport::PumpFor(200);
    EXPECT_EQ(outcome.contents, 1);
    EXPECT_EQ(outcome.errors, 0);
}
