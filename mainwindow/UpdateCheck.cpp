/*
 * Builds the HTTPS addresses of the update text and the maker's pages from one host, the build's
 * own unless SetHost replaced it. It also packs a reply or a failure into the single string that
 * the update-text parser reads.
 */
#include "mainwindow/UpdateCheck.h"

#include <optional>

namespace updatecheck {

namespace {
std::optional<QString>& HostInPlace() {
    // This is a function-local static, empty until SetHost. Once set, even an empty host stands in
    // for the built one.
    static std::optional<QString> host;
    return host;
}

QString onHost(const QString& host, const QString& pathAndQuery) {
    const QString h = host.trimmed();
    // A host of only spaces trims to empty, so it counts as none.
    return h.isEmpty() ? QString() : QStringLiteral("https://") + h + pathAndQuery;
}
} // namespace

QString Address(const QString& host) {
    return onHost(host, QStringLiteral("/prg/Lumafor/Rebaptor_V.txt"));
}

QString Host() {
    if (HostInPlace()) return *HostInPlace();
    return QStringLiteral(REBAPTOR_UPDATE_HOST);
}

void SetHost(const QString& host) {
    HostInPlace() = host;
}

QString FaqAddress() {
    return onHost(Host(), QStringLiteral("/prg/Lumafor/Rebaptor_FAQ.html"));
}

QString DonationAddress() {
    return onHost(Host(), QStringLiteral("/site/PayPage.html?Rebaptor"));
}

QString WithoutFaqMention(const QString& text) {
    return QString(text).remove(QStringLiteral(", voir FAQ"));
}

QString ContentForm(const QString& sentAddress, const QString& content) {
    return sentAddress + QStringLiteral("\n") + content;
}

QString ErrorForm(int64_t number, const QString& message) {
    QString t = QString::number(number) + QStringLiteral(" ") + message;
    // Both line-end characters go, so a multi-line message cannot pass for a reply.
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

} // namespace updatecheck
