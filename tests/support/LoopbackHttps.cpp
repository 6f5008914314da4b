#include "LoopbackHttps.h"

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <memory>
#include <sys/socket.h>

namespace testsupport {

namespace {

// On failure error gets openssl's standard error, or a fixed message when there is none, as when
// openssl cannot start.
bool RunOpenssl(const QStringList& args, const QString& dir, QString* error) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromLocal8Bit(p.readAllStandardError());
        if (error->isEmpty()) *error = QStringLiteral("openssl did not run");
        return false;
    }
    return true;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

const TestCertificates& Certificates() {
    // A function-local static: openssl runs on the first call only, and a failure kept in error is
    // what every later call gets too.
    static TestCertificates certs = [] {
        TestCertificates c;
        static TempTree tree;
        const QString d = tree.path();
        tree.file(QStringLiteral("ext.cnf"),
                  "basicConstraints=CA:FALSE\nsubjectAltName=DNS:localhost,IP:127.0.0.1\n"
                  "extendedKeyUsage=serverAuth\n");
        // Each new key is an unencrypted P-256 elliptic-curve key, made without a passphrase.
        const QStringList ec{u"-newkey"_qs, u"ec"_qs, u"-pkeyopt"_qs, u"ec_paramgen_curve:prime256v1"_qs,
                             u"-nodes"_qs};
        // The self-signed authority, a key and request for localhost, then the server certificate
        // the authority signs with ext.cnf's extensions; || stops at the first failing run, its
        // message in c.error.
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
        // The out-of-date one needs the authority's own dates, which only
        // its "ca" command sets.
        tree.file(
            QStringLiteral("ca.cnf"),
            "[ca]\ndefault_ca=c\n[c]\ndatabase=index.txt\nnew_certs_dir=.\ncertificate=ca.crt\n"
            "private_key=ca.key\nserial=ca.srl\ndefault_md=sha256\npolicy=p\n[p]\ncommonName=supplied\n");
        // The ca command needs its database file to exist, empty.
        tree.file(QStringLiteral("index.txt"), "");
        tree.file(QStringLiteral("other.cnf"),
                  "subjectAltName=DNS:other.invalid\nextendedKeyUsage=serverAuth\n");
        // The other-host, self-signed and out-of-date certificates all reuse srv.key, so one
        // private key serves every certificate the server may present.
        if (!RunOpenssl({u"req"_qs, u"-new"_qs, u"-key"_qs, u"srv.key"_qs, u"-subj"_qs,
                         u"/CN=other.invalid"_qs, u"-out"_qs, u"other.csr"_qs},
                        d, &c.error) ||
            !RunOpenssl({u"x509"_qs, u"-req"_qs, u"-in"_qs, u"other.csr"_qs, u"-CA"_qs, u"ca.crt"_qs,
                         u"-CAkey"_qs, u"ca.key"_qs, u"-days"_qs, u"2"_qs, u"-extfile"_qs, u"other.cnf"_qs,
                         u"-out"_qs, u"other.crt"_qs},
                        d, &c.error) ||
            !RunOpenssl({u"req"_qs, u"-x509"_qs, u"-key"_qs, u"srv.key"_qs, u"-subj"_qs, u"/CN=localhost"_qs,
                         u"-days"_qs, u"2"_qs, u"-addext"_qs, u"subjectAltName=DNS:localhost,IP:127.0.0.1"_qs,
                         u"-out"_qs, u"self.crt"_qs},
                        d, &c.error) ||
            !RunOpenssl({u"ca"_qs, u"-batch"_qs, u"-config"_qs, u"ca.cnf"_qs, u"-in"_qs, u"srv.csr"_qs,
                         u"-startdate"_qs, u"20200101000000Z"_qs, u"-enddate"_qs, u"20200102000000Z"_qs,
                         u"-extfile"_qs, u"ext.cnf"_qs, u"-notext"_qs, u"-out"_qs, u"expired.crt"_qs},
                        d, &c.error))
            return c;
        // Read back as PEM; a file never made reads as empty and gives a null certificate, caught
        // just below.
        c.otherHost = QSslCertificate(ReadAll(tree.abs(u"other.crt"_qs)));
        c.selfSigned = QSslCertificate(ReadAll(tree.abs(u"self.crt"_qs)));
        c.expired = QSslCertificate(ReadAll(tree.abs(u"expired.crt"_qs)));
        c.ca = QSslCertificate(ReadAll(tree.abs(u"ca.crt"_qs)));
        c.server = QSslCertificate(ReadAll(tree.abs(u"srv.crt"_qs)));
        c.serverKey = QSslKey(ReadAll(tree.abs(u"srv.key"_qs)), QSsl::Ec);
        if (c.ca.isNull() || c.server.isNull() || c.serverKey.isNull() || c.otherHost.isNull() ||
            c.selfSigned.isNull() || c.expired.isNull())
            c.error = u"unreadable certificates"_qs;
        return c;
    }();
    return certs;
}

void TrustTestAuthority() {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    if (conf.caCertificates().contains(Certificates().ca)) return;
    conf.addCaCertificate(Certificates().ca);
    QSslConfiguration::setDefaultConfiguration(conf);
}

LoopbackHttps::LoopbackHttps() {
    set("/ok", {"200 OK", "Release Notes\nhttps://example.invalid/\nv.1.7.3\n", {}, false, 0});
    set("/missing", {"404 Not Found", "<html>nothing here</html>", {}, false, 0});
    set("/silent", {{}, {}, {}, true, 0});
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(Certificates().server);
    conf.setPrivateKey(Certificates().serverKey);
    // VerifyNone: the server asks clients for no certificate.
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(conf);
    // Every pending connection is taken per signal, since one signal can stand for several.
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection())
            Serve(s);
    });
    // listen() picks a free port; listening_ stays false, without listening, when the server
    // certificate could not be made.
    listening_ = !Certificates().server.isNull() && server_.listen(QHostAddress::LocalHost);
}

void LoopbackHttps::useCertificate(const QSslCertificate& certificate) {
    QSslConfiguration conf = server_.sslConfiguration();
    conf.setLocalCertificate(certificate);
    server_.setSslConfiguration(conf);
}

QString LoopbackHttps::url(const QString& host, const QString& path) const {
    return u"https://"_qs + host + u":"_qs + QString::number(server_.serverPort()) + path;
}

QString LoopbackHttps::hostAndPort() const {
    return u"127.0.0.1:"_qs + QString::number(server_.serverPort());
}

void LoopbackHttps::Serve(QTcpSocket* s) {
    // Shared so every copy of the lambda works on the one buffer of this connection.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
        *buffer += s->readAll();
        // Waits for the blank line ending the head; a request body is never read.
        if (!buffer->contains("\r\n\r\n")) return;
        ++requests;
        // The second space-separated token of the request line: "GET /ok HTTP/1.1" gives "/ok".
        const QByteArray path = buffer->split(' ').value(1);
        buffer->clear();
        paths.append(path);
        const Reply r =
            replies_.value(path, Reply{"404 Not Found", "<html>no such page</html>", {}, false, 0});
        // A silent path is counted and recorded, but the socket gets no reply and stays open.
        if (r.silent) return;
        // The delay timer has the socket as context, so it never fires after the socket is
        // deleted.
        if (r.delayMs > 0)
            QTimer::singleShot(r.delayMs, s, [s, r] { Answer(s, r); });
        else
            Answer(s, r);
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
}

void LoopbackHttps::Answer(QTcpSocket* s, const Reply& r) {
    if (!r.raw.isEmpty() && !r.endless) {
        s->write(r.raw);
        s->flush();
        if (r.reset) {
            // Let the bytes leave, then reset the connection.
            QTimer::singleShot(100, s, [s] {
                // Linger on with time 0 makes the close send a reset instead of an orderly
                // shutdown.
                const linger now{1, 0};
                ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
                s->abort();
            });
        } else {
            s->disconnectFromHost();
        }
        return;
    }
    QByteArray head = "HTTP/1.1 " + r.status + "\r\nContent-Type: text/plain; charset=utf-8\r\n";
    if (!r.location.isEmpty()) head += "Location: " + r.location + "\r\n";
    if (r.endless) {
        // The body ends only when the client closes the connection; a raw
        // start stands in for the head.
        s->write((r.raw.isEmpty() ? head + "Connection: close\r\n\r\n" : r.raw) + r.body);
        auto* tls = qobject_cast<QSslSocket*>(s);
        auto* pump = new QTimer(s);
        QObject::connect(pump, &QTimer::timeout, s, [s, tls, body = r.body] {
            // For TLS, bytes not yet encrypted count as queued too.
            const qint64 queued =
                tls ? tls->encryptedBytesToWrite() + tls->bytesToWrite() : s->bytesToWrite();
            // A further copy goes out only while less than one copy waits, so the queue stays
            // bounded as the client reads: with a 1000-byte body, once fewer than 1000 bytes wait.
            if (s->state() == QAbstractSocket::ConnectedState && queued < body.size()) s->write(body);
        });
        // Runs every millisecond; as a child of the socket the timer goes with it.
        pump->start(1);
        return;
    }
    s->write(head + "Content-Length: " + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n" +
             r.body);
    s->flush();
    s->disconnectFromHost();
}

} // namespace testsupport
