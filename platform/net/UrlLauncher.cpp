/*
 * Opens an http, https or mailto address through the desktop, or through a test's opener kept in a
 * function-local static when one is set.
 */
#include "platform/net/UrlLauncher.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
std::function<bool(const QString&)>& TestOpener() {
    static std::function<bool(const QString&)> opener;
    return opener;
}
} // namespace

bool UrlLauncher::Open(const QString& url) {
    const QUrl u(url, QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                         scheme != QLatin1String("mailto")))
        return false;
    // The opener receives the text as given, not the parsed QUrl.
    if (TestOpener()) return TestOpener()(url);
    return QDesktopServices::openUrl(u);
}

void UrlLauncher::SetOpenerForTests(std::function<bool(const QString&)> opener) {
    TestOpener() = std::move(opener);
}

} // namespace platform
