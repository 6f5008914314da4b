#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace platform {

// One asynchronous HTTPS request at a time, with a time-out. The server's
// certificate is always validated (against the system's authorities and any
// added ones). Exactly one of the two events answers each request, on the
// main thread, from the event loop (never inside Send):
// - ContentReceived: a reply with a 2xx status;
// - Error: anything else; a reply with another status gives the status as
//   the number and its reason as the message ("404" and "Not Found"); a
//   failure gives a negative number (the time-out: TimeoutError, a reply
//   longer than MaxContentBytes: TooLongError) and a message.
class HttpsClient : public QObject {
    Q_OBJECT
public:
    // Error numbers of failures that carry no HTTP status.
    static constexpr int TimeoutError = -4;
    static constexpr int NotHttpsError = -301;
    static constexpr int TooLongError = -302;
    // A reply is read up to this size; a longer one fails.
    static constexpr qint64 MaxContentBytes = 64 * 1024;

    explicit HttpsClient(QObject* parent = nullptr);
    ~HttpsClient() override;

    // Authorities trusted besides the system's (a test's own authority).
    void AddCaCertificates(const QList<QSslCertificate>& certificates);

    // Sends method ("Get", any case) to an https:// address; a time-out of 0
    // or less waits as long as the server takes. A request still under way is
    // dropped without any event.
    void Send(const QString& method, const QString& url, int timeoutSeconds);
    bool IsBusy() const { return reply_ != nullptr; }

    std::function<void(const QString& url, int httpStatus, const QByteArray& content)> ContentReceived;
    std::function<void(int errorNumber, const QString& message)> Error;

private:
    void Finished();
    void Drop();
    void Fail(int number, const QString& message);

    QNetworkAccessManager* manager_;
    QTimer* timer_;
    QNetworkReply* reply_ = nullptr;
    bool timedOut_ = false;
    bool tooLong_ = false;
    quint64 requests_ = 0; // the number of the latest request
    QList<QSslCertificate> extraCas_;
};

} // namespace platform
