/*
 * Opens only http, https and mailto addresses, in any case of letters, with the desktop's handler;
 * anything else, or an invalid address, gives false.
 */
#include "platform/UrlLauncher.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool UrlLauncher::Open(const QString& url) {
    const QUrl u(url, QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                         scheme != QLatin1String("mailto")))
        return false;
    return QDesktopServices::openUrl(u);
}

} // namespace platform
