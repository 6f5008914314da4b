/*
 * Percent-encodes one URL component through QUrl and returns the escaped ASCII as a QString.
 */
#include "platform/net/UrlComponentEncoder.h"

#include <QUrl>

namespace platform {

QString UrlComponentEncoder::Encode(const QString& component) {
    return QString::fromLatin1(QUrl::toPercentEncoding(component));
}

} // namespace platform
