/*
 * Gives the About window what it needs from the rest of the program. The version strings come from
 * the running App, with fallbacks when there is none, and the addresses are the build's
 * compiled-in values. It also provides the donation check and command, the desktop opener and the
 * pictures.
 */
#include "windows/about/Neighbours.h"

#include "app/App.h"
#include "app/Resources.h"
#include "mainwindow/UpdateCheck.h"
#include "menus/MakerPages.h"
#include "platform/controls/ThemeColour.h"
#include "platform/media/BitmapImage.h"
#include "platform/net/UrlLauncher.h"
#include "util/Fncts.h"

namespace about::neighbours {

namespace {
QPixmap picture(const platform::BitmapImage* image) {
    // A missing image gives a null QPixmap, which the paint handlers skip.
    return image ? image->Pixmap() : QPixmap();
}
} // namespace

QString ShortVersion() {
    const App* a = App::instance();
    // Without an App instance the build's version macro is used instead.
    return a ? a->ShortVersion() : QStringLiteral(REBAPTOR_VERSION);
}

QString LongVersion() {
    const App* a = App::instance();
    // No App gives an empty string, so the rights line is the reserved text alone.
    return a ? a->LongVersion() : QString();
}

QString BuildDescription() {
    return Fncts::TypeCompil();
}

QString WebAddress() {
    return QStringLiteral(REBAPTOR_WEB_ADDRESS);
}

QString WebAddress2() {
    return QStringLiteral(REBAPTOR_WEB_ADDRESS_2);
}

QString MailAddress() {
    return QStringLiteral(REBAPTOR_MAIL_ADDRESS);
}

QString MailAddress2() {
    return QStringLiteral(REBAPTOR_MAIL_ADDRESS_2);
}

QString ToolkitAddress() {
    return QStringLiteral(REBAPTOR_TOOLKIT_ADDRESS);
}

bool CanDonate() {
    // Donation is possible only when the update check returns a non-empty address.
    return !updatecheck::DonationAddress().isEmpty();
}

void Donate() {
    menus::Donate();
}

void Open(const QString& url) {
    // An empty address, as a build without one gives, opens nothing.
    if (!url.isEmpty()) platform::UrlLauncher::Open(url);
}

QPixmap ToolkitLogo() {
    // The appearance is read on each call, so the next paint after a theme change draws the
    // matching logo.
    return picture(platform::ThemeColour::IsDarkMode() ? Lumafor_Logo_Dm() : Lumafor_Logo_Lm());
}

QPixmap ProgramIcon() {
    return picture(IconApp_128());
}

} // namespace about::neighbours
