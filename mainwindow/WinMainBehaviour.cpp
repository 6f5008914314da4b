// The main window's behaviour: opening, quitting, keys, the reset and the update check.
#include "mainwindow/WinMain.h"

#include "app/App.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/EventTimer.h"
#include "platform/HttpsClient.h"
#include "platform/SoundClip.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

// PENDING(behaviour)
void WinMain::TimerQuit_Action(platform::EventTimer&) {}
// PENDING(behaviour)
void WinMain::LabBlockUI_Opening(platform::TextLabel&) {}
// PENDING(behaviour)
void WinMain::SegButtWinIcDoss_Pressed(platform::SegmentBar&, int64_t) {}
// PENDING(behaviour)
void WinMain::PushButtDebug_Pressed(platform::PushButton&) {}
// PENDING(behaviour)
void WinMain::PushButtResetReg_Pressed(platform::PushButton&) {}
// PENDING(behaviour)
bool WinMain::PushButtResetReg_ConstructContextualMenu(platform::PushButton&, platform::MenuEntry&, int64_t,
                                                       int64_t) {
    return false;
}
// PENDING(behaviour)
bool WinMain::PushButtResetReg_ContextualMenuItemSelected(platform::PushButton&, platform::MenuEntry*) {
    return true;
}
// PENDING(behaviour)
void WinMain::LabPopArwDelList_MouseEnter(platform::TextLabel&) {}
// PENDING(behaviour)
void WinMain::LabPopArwDelList_MouseExit(platform::TextLabel&) {}
// PENDING(behaviour)
void WinMain::SegButtWinClDoss_Pressed(platform::SegmentBar&, int64_t) {}
// PENDING(behaviour)
bool WinMain::Event_KeyDown(const QString&) {
    return false;
}
// PENDING(behaviour)
bool WinMain::Event_CancelClosing(bool) {
    return false;
}
// PENDING(behaviour)
void WinMain::Event_Activated() {}
// PENDING(behaviour)
void WinMain::ResetReglages() {}
// PENDING(behaviour)
void WinMain::Manage_Fenetr(const platform::FileItem&) {}
// PENDING(behaviour)
bool WinMain::DefDossPref(bool) {
    return true;
}

// Until the start-up sequence is written the opening only shows the window.
// PENDING(behaviour)
void WinMain::Event_Opening() {
    Show();
}

// --- Update check --------------------------------------------------------------

bool WinMain::EnvoiVerMaJ(bool parMenu) {
    const QString adresse = updatecheck::Address(updatecheck::Host());
    if (adresse.isEmpty()) {
        // Built without an update host: there is nowhere to ask.
        if (parMenu) {
            Fncts::AlertVerAjour = true;
            platform::SystemBeep::Beep();
            Fncts::MyDialogBox(Localisation::Txt_Ver_MaJ_impo(), QString(), Localisation::Btn_Ok(), QString(),
                               QString(), 1, nullptr);
        }
        return false;
    }
    if (URLCnctVerMaJ()->IsBusy()) {
        // A second send would drop the request under way without an answer;
        // that request's outcome is reported instead.
        if (parMenu) Fncts::AlertVerAjour = true;
        return false;
    }
    AdresseVerMaJ = adresse;
    URLCnctVerMaJ()->Send(QStringLiteral("Get"), adresse, 10);
    return true;
}

void WinMain::URLCnctVerMaJ_ContentReceived(platform::HttpsClient&, const QString& url, int64_t,
                                            const QString& content) {
    Fncts::TexteVerMaJ = updatecheck::ContentForm(AdresseVerMaJ.isEmpty() ? url : AdresseVerMaJ, content);
    TimerVerMaJ()->SetRunMode(platform::EventTimer::Mode::Single);
}

void WinMain::URLCnctVerMaJ_Error(platform::HttpsClient&, int64_t errorNumber, const QString& message) {
    Fncts::TexteVerMaJ = updatecheck::ErrorForm(errorNumber, message);
    TimerVerMaJ()->SetRunMode(platform::EventTimer::Mode::Single);
}

void WinMain::TimerVerMaJ_Action(platform::EventTimer& timer) {
    using namespace Localisation;
    const QString version = App::instance() ? App::instance()->Version() : QStringLiteral(REBAPTOR_VERSION);
    const bool occupe = Fncts::VrfVerMaJ(version, Txt_Ver_a_jour(), Txt_Ver_Nouv(), Txt_Ver_MaJ_impo(),
                                         Btn_Ok(), Btn_Historic(), Btn_SiteWeb(), Btn_Fermer());
    if (occupe) {
        // Busy: tried again a second after this attempt.
        if (timer.Period() != 1000) timer.SetPeriod(1000);
        timer.SetRunMode(platform::EventTimer::Mode::Single);
        timer.Reset();
    } else if (timer.Period() != 1) {
        timer.SetPeriod(1);
        timer.SetRunMode(platform::EventTimer::Mode::Off);
    }
}
