#include "menus/MakerPages.h"

#include "app/App.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/media/SoundClip.h"
#include "platform/net/UrlLauncher.h"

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

void OpenPage(const QString& url) {
    if (url.isEmpty() || !platform::UrlLauncher::Open(url)) platform::SystemBeep::Beep();
}

void Donate() {
    if (App* app = App::instance()) app->DejaDonne = true;
    OpenPage(DonationAddress());
}

} // namespace menus
