#include "menus/MakerPages.h"

#include "mainwindow/UpdateCheck.h"

namespace menus {

namespace {
QString onHost(const QString& pathAndQuery) {
    const QString host = updatecheck::Host().trimmed();
    return host.isEmpty() ? QString() : QStringLiteral("https://") + host + pathAndQuery;
}
} // namespace

QString FaqAddress() {
    return onHost(QStringLiteral("/prg/Lumafor/Rebaptor_FAQ.html"));
}

QString DonationAddress() {
    return onHost(QStringLiteral("/site/PayPage.html?Rebaptor"));
}

} // namespace menus
