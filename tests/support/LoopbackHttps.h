#pragma once
// A TLS server on loopback with a certificate authority made for this run, so
// that the program's HTTPS client meets a real server with a certificate it
// checks.
#include <QByteArray>
#include <QHash>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QStringList>

class QTcpSocket;

namespace testsupport {

// A certificate authority and a server certificate for localhost and
// 127.0.0.1 signed by it, made with the openssl tool once per test program.
struct TestCertificates {
    QSslCertificate ca, server;
    // With the server's key, each refused for its own reason: signed by the
    // authority for another host, signed by itself, out of date.
    QSslCertificate otherHost, selfSigned, expired;
    QSslKey serverKey;
    QString error; // why they could not be made
};
const TestCertificates& Certificates();

// Adds the test authority to the process's default TLS configuration, so that
// every client made later trusts the loopback server.
void TrustTestAuthority();

// Answers each path with what was set for it. Preset: "/ok" a short update
// text, "/missing" a 404 page, "/silent" never answers. An unknown path gets
// a 404 page.
class LoopbackHttps {
public:
    struct Reply {
        QByteArray status = "200 OK";
        QByteArray body;
        QByteArray location;  // a redirect's target path, sent as a Location header
        bool silent = false;  // keeps the connection open without a word
        int delayMs = 0;      // waits that long before answering
        bool endless = false; // sends the body again and again, with no length
        QByteArray raw = {};  // sent as it is in place of a built answer
        bool reset = false;   // cuts the connection off after the answer, unclosed
    };

    LoopbackHttps();
    bool listening() const { return listening_; }
    quint16 port() const { return server_.serverPort(); }
    // "https://host:port" followed by the path.
    QString url(const QString& host, const QString& path) const;
    // "127.0.0.1:port", a host as the program's build setting names it.
    QString hostAndPort() const;

    void set(const QByteArray& path, const Reply& reply) { replies_.insert(path, reply); }
    // Shows this certificate (made for the server's key) from now on.
    void useCertificate(const QSslCertificate& certificate);

    int requests = 0;
    QList<QByteArray> paths; // every request's path, in order

private:
    void Serve(QTcpSocket* s);
    static void Answer(QTcpSocket* s, const Reply& r);

    QSslServer server_;
    bool listening_ = false;
    QHash<QByteArray, Reply> replies_;
};

} // namespace testsupport
