/*
 * Runs one HTTPS request at a time: Send drops any earlier reply, and the reply's end comes back
 * through Finished. Finished sorts the outcome in a fixed order, time-out, then too long, then a
 * status outside 2xx, then a transfer error, else success, and reports it through the optional
 * Error or ContentReceived callback, each run under Guarded. The request counter keeps a deferred
 * failure from speaking for a request that has since been replaced.
 */
#include "platform/net/HttpsClient.h"

#include "platform/runtime/Guarded.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

// HTTP/2 replies carry no reason phrase: use the standard one.
QString StandardReason(int status) {
    // Any status not listed gets the generic "HTTP Error".
    switch (status) {
    case 301:
        return QStringLiteral("Moved Permanently");
    case 302:
        return QStringLiteral("Found");
    case 304:
        return QStringLiteral("Not Modified");
    case 400:
        return QStringLiteral("Bad Request");
    case 401:
        return QStringLiteral("Unauthorized");
    case 403:
        return QStringLiteral("Forbidden");
    case 404:
        return QStringLiteral("Not Found");
    case 410:
        return QStringLiteral("Gone");
    case 429:
        return QStringLiteral("Too Many Requests");
    case 500:
        return QStringLiteral("Internal Server Error");
    case 502:
        return QStringLiteral("Bad Gateway");
    case 503:
        return QStringLiteral("Service Unavailable");
    case 504:
        return QStringLiteral("Gateway Timeout");
    default:
        return QStringLiteral("HTTP Error");
    }
}

} // namespace

HttpsClient::HttpsClient(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    // timedOut_ is set before the abort, so Finished reports a time-out rather than the abort's
    // own cancel error.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!reply_) return;
        timedOut_ = true;
        reply_->abort(); // finishes the reply, which reports the time-out
    });
}

HttpsClient::~HttpsClient() {
    Drop();
}

void HttpsClient::AddCaCertificates(const QList<QSslCertificate>& certificates) {
    extraCas_ += certificates;
}

// Disconnecting before the abort keeps its finished signal from reaching Finished and reporting a
// request that has been replaced.
void HttpsClient::Drop() {
    timer_->stop();
    if (!reply_) return;
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}

void HttpsClient::Send(const QString& method, const QString& url, int timeoutSeconds) {
    Drop();
    timedOut_ = false;
    // Send with a bad address takes number 5, and a second Send before the event loop runs makes
    // requests_ 6, so the deferred lambda sees 5 ≠ 6 and stays silent.
    const quint64 number = ++requests_;
    const QUrl u(url);
    if (!u.isValid() || u.scheme().compare(u"https", Qt::CaseInsensitive) != 0 || u.host().isEmpty()) {
        // Answer from the event loop like any other request, unless a newer
        // request has replaced this one by then.
        QTimer::singleShot(0, this, [this, url, number] {
            if (number == requests_) Fail(NotHttpsError, QStringLiteral("Not an https address: ") + url);
        });
        return;
    }
    QNetworkRequest request(u);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // The extra authorities are added to the default ones, never put in their place.
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraCas_.isEmpty()) ssl.addCaCertificates(extraCas_);
    request.setSslConfiguration(ssl);
    // Never follow a redirect to a plain address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    // " get " is trimmed and upper-cased to GET, and any other verb goes out as a custom request.
    const QByteArray verb = method.trimmed().toUpper().toLatin1();
    reply_ = verb == "GET" ? manager_->get(request) : manager_->sendCustomRequest(request, verb);
    connect(reply_, &QNetworkReply::finished, this, &HttpsClient::Finished);
    // A reply that says or shows that it is longer than the limit ends
    // there, before it fills the memory.
    tooLong_ = false;
    QNetworkReply* r = reply_;
    connect(reply_, &QNetworkReply::downloadProgress, this, [this, r](qint64 received, qint64 total) {
        // Either the bytes received or the announced total may trip the limit, and an unknown
        // total of -1 never does. The r check ignores progress from a reply that is no longer
        // current.
        if (r != reply_ || tooLong_ || (received <= MaxContentBytes && total <= MaxContentBytes)) return;
        tooLong_ = true;
        r->abort();
    });
    // Seconds are capped at 2,000,000 so the milliseconds, 2e9, still fit an int.
    if (timeoutSeconds > 0) timer_->start(std::min(timeoutSeconds, 2000000) * 1000);
}

void HttpsClient::Finished() {
    QNetworkReply* r = reply_;
    // A finished signal from a reply other than the current one is ignored.
    if (!r || sender() != r) return;
    reply_ = nullptr;
    timer_->stop();
    // Deletion waits for the event loop, so r stays readable for the rest of this method.
    r->deleteLater();

    const QVariant statusAttr = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Status 0 stands for a reply with no HTTP status, such as a failed connection.
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    if (timedOut_) {
        Fail(TimeoutError, QStringLiteral("The request timed out"));
    } else if (tooLong_ || r->bytesAvailable() > MaxContentBytes) {
        Fail(TooLongError, QStringLiteral("The reply is longer than %1 bytes").arg(MaxContentBytes));
    } else if (statusAttr.isValid() && (status < 200 || status >= 300)) {
        QString reason =
            QString::fromUtf8(r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        if (reason.trimmed().isEmpty()) reason = StandardReason(status);
        Fail(status, reason);
    } else if (r->error() != QNetworkReply::NoError || !statusAttr.isValid()) {
        // A transfer cut short is a failure even after a 2xx status line.
        const int code = int(r->error());
        // Network errors are negated to keep them apart from HTTP statuses; a reply with no error
        // and no status reports -1.
        Fail(code == 0 ? -1 : -code, r->errorString());
    } else {
        const QByteArray content = r->readAll();
        if (ContentReceived)
            Guarded("HttpsClient.ContentReceived",
                    [&] { ContentReceived(r->url().toString(), status, content); });
    }
}

void HttpsClient::Fail(int number, const QString& message) {
    // With no Error callback set, the failure goes unreported.
    if (Error) Guarded("HttpsClient.Error", [&] { Error(number, message); });
}

} // namespace platform
