/*
 * UpdateHost returns a test override when one is set, else the build's host; UpdateAddress builds
 * an https address only from a non-empty host.
 */
#include "app/UpdateHost.h"

namespace {
std::optional<QString>& testHost() {
    static std::optional<QString> h;
    return h;
}
} // namespace

QString UpdateHost() {
    if (testHost()) return *testHost();
    return QStringLiteral(REBAPTOR_UPDATE_HOST);
}

QString UpdateAddress() {
    const QString host = UpdateHost();
    return host.isEmpty() ? QString()
                          : QStringLiteral("https://") + host + QStringLiteral("/prg/Lumafor/Rebaptor_V.txt");
}

void SetUpdateHostForTests(std::optional<QString> host) {
    testHost() = std::move(host);
}
