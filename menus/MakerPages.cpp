/*
 * Opens the maker's web pages through the desktop, and marks the donation as given before opening
 * its page.
 */
#include "menus/MakerPages.h"

#include "app/App.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/media/SoundClip.h"
#include "platform/net/UrlLauncher.h"

namespace menus {

void OpenPage(const QString& url) {
    // An empty address beeps without trying the desktop at all.
    if (url.isEmpty() || !platform::UrlLauncher::Open(url)) platform::SystemBeep::Beep();
}

void Donate() {
    if (App* app = App::instance()) app->DejaDonne = true;
    OpenPage(updatecheck::DonationAddress());
}

} // namespace menus
