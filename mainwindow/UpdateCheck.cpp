#include "mainwindow/UpdateCheck.h"

#include <optional>

namespace updatecheck {

namespace {
std::optional<QString>& HostInPlace() {
    static std::optional<QString> host;
    return host;
}
} // namespace

QString Address(const QString& host) {
    const QString h = host.trimmed();
    if (h.isEmpty()) return QString();
    return QStringLiteral("https://") + h + QStringLiteral("/prg/Lumafor/Rebaptor_V.txt");
}

QString Host() {
    if (HostInPlace()) return *HostInPlace();
    return QStringLiteral(REBAPTOR_UPDATE_HOST);
}

void SetHost(const QString& host) {
    HostInPlace() = host;
}

QString ContentForm(const QString& sentAddress, const QString& content) {
    return sentAddress + QStringLiteral("\n") + content;
}

QString ErrorForm(int64_t number, const QString& message) {
    QString t = QString::number(number) + QStringLiteral(" ") + message;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

} // namespace updatecheck
