// The main window's behaviour: opening, quitting, keys, the reset and the update check.
#include "mainwindow/WinMain.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/PrefsTable.h"
#include "app/Resources.h"
#include "app/SettingControls.h"
#include "mainwindow/RunState.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/application/Application.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Form.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/SoundClip.h"
#include "platform/net/HttpsClient.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/YieldPoint.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "util/LabBlockUISet.h"

#include <memory>
#include <stdexcept>

namespace {

// Too small when, less a margin of 60 pixels, it cannot hold the window's
// minimum size.
bool ScreenTooSmall(int screenWidth, int screenHeight, int minWidth, int minHeight) {
    return screenWidth - 60 < minWidth || screenHeight - 60 < minHeight;
}

// The automatic check asks once per day: only when this launch falls on a
// later day than the previous one.
bool UpdateCheckDue(bool autoCheck, const platform::DateTimeStamp& today,
                    const platform::DateTimeStamp& previousLaunch) {
    if (!autoCheck || today.IsNone() || previousLaunch.IsNone()) return false;
    return today.DayNumber() - previousLaunch.DayNumber() > 0;
}

QString FatalMessage(const QString& reason) {
    return QStringLiteral("Error ! Please contact the authors.\n \n") + reason;
}

} // namespace

// --- Opening -----------------------------------------------------------------

void WinMain::Event_Opening() {
    using namespace Localisation;
    App* app = App::instance();
    if (!app) throw std::logic_error("WinMain: no application object");

    Fncts::DecPosCtrl(this);

    app->DrapOkQuit = false;
    app->DateDuJour = Fncts::MemeDate(platform::DateTimeStamp::Now());
    DefLargeColListFich = ListBoxFich()->ColumnWidths();
    app->FenetrFront = this;
    app->TraitEnCours = false;
    Fncts::ArretUrg = false;
    DrapTraitFich = false;
    VideListeFin = false;
    ReInitReg = false;
    ClearHandOver();

    QString raison;
    if (ScreenTooSmall(platform::ScreenSize::Width(), platform::ScreenSize::Height(), MinimumWidth(),
                       MinimumHeight()))
        raison = QStringLiteral("The screen size is too small.");
    else if (!DefDossPref(true))
        raison = QStringLiteral("Impossible to create the Preferences folder.");
    if (!raison.isEmpty()) {
        platform::SystemBeep::Beep();
        Fncts::MyDialogBox(FatalMessage(raison), QString(), Btn_Quit(), QString(), QString(), 3, nullptr);
        // Idle, so that the close is not refused; no folder to write to.
        Fncts::DrapMenu = true;
        Fncts::DossierPref = platform::FileItem();
        Close();
        return;
    }

    const bool premierLancement = app->PrefsCharger();

    MemTextArech = Fncts::NrmStgEnc(MemTextArech, 0);
    MemTextArempl = Fncts::NrmStgEnc(MemTextArempl, 0);
    MemTextAjExt = Fncts::NrmStgEnc(MemTextAjExt, 0);
    TextFieldPSfix()->SetText(QString::number(AjPSfix));
    if (!app->VerifTexte(MemTextArech, QStringLiteral("RechTxt"))) MemTextArech = QStringLiteral(":.");
    EditFieldRechTxt()->SetText(MemTextArech);
    if (!app->VerifTexte(MemTextArempl, QStringLiteral("RemplTxt"))) MemTextArempl = QStringLiteral("_");
    EditFieldRemplTxt()->SetText(MemTextArempl);
    // Mode -2 gives back the remembered template as typed; "a" only makes
    // the call non-empty.
    EditFieldPrefix()->SetText(MemPrefix(QStringLiteral("a"), -2));
    EditFieldSuffix()->SetText(MemSuffix(QStringLiteral("a"), -2));
    if (!app->VerifTexte(MemTextAjExt, QStringLiteral("Ext"))) MemTextAjExt = QStringLiteral(".txt");
    EditFieldAjoutExt()->SetText(MemTextAjExt);
    DateModifFich = platform::DateTimeStamp::Now();
    int16_t modeDate = 0;
    for (int16_t i = 0; i <= 2; ++i) {
        if (platform::RadioButton* r = RadioButtModifDate(i); r && r->Value()) modeDate = i;
        platform::YieldPoint();
    }
    RedessTxtFdate(modeDate);
    TextFieldSec()->SetText(QString::number(AjSec));
    ListBoxFich()->SetAcceptFileDrop(FileTypes::Any() != nullptr);

    // The tool windows shown at the last quit come back.
    if (SegButtWinIcDoss()->SegmentSelectedAt(0)) ToolWindows::Get().showFolderView();
    if (SegButtWinClDoss()->SegmentSelectedAt(0)) ToolWindows::Get().showCleaningWindow();

    Show();
    ResetListe(true);

    if (premierLancement) {
        ToolWindows::Get().showAbout(false);
        platform::SystemBeep::Beep();
        Fncts::MyDialogBox(Txt_LireCeci(), QString(), Btn_Ok(), QString(), QString(), 1, nullptr);
    } else if (!app->DejaDonne && !updatecheck::DonationAddress().isEmpty()) {
        // The reminder asks for a press on the donation button: without the
        // page, that button cannot act, and the reminder would stay for good.
        ToolWindows::Get().showAbout(true);
    }

    Fncts::DrapMenu = true;
    app->EnableMenuBoutons();

    if (!VerifListeExt()) ToolWindows::Get().showExtTable();
    if (!VerifListeExt()) {
        platform::SystemBeep::Beep();
        Fncts::MyDialogBox(Txt_ApplicVaQuitter(), QString(), Btn_Quit(), QString(), QString(), 3, nullptr);
        Close();
        return;
    }

    Fncts::AinitProg = true;

    Fncts::AlertVerAjour = true;
    if (UpdateCheckDue(app->AutoCheckUpdt, app->DateDuJour, app->DateDerLaunch)) {
        // Quiet: only a newer version is reported.
        Fncts::AlertVerAjour = false;
        if (!EnvoiVerMaJ(false)) Fncts::AlertVerAjour = true;
    }
}

bool WinMain::DefDossPref(bool) {
    // No administrator-mode folder exists on this platform.
    if (App* app = App::instance()) app->LaunchedAdmin = false;
    return Fncts::DefDossAppDataPref();
}

// --- Activation and the cover labels ---------------------------------------------

void WinMain::Event_Activated() {
    if (Fncts::CmLabBlockUI(2, this, nullptr, nullptr))
        if (App* app = App::instance()) app->FenetrFront = this;
}

void WinMain::LabBlockUI_Opening(platform::TextLabel& label) {
    auto& set = form_->Set<platform::TextLabel>(QStringLiteral("LabBlockUI"));
    CoverLabelsOpening(
        this, set.Name(), [this](int64_t i) { return LabBlockUI(i); }, [&set] { return set.CloneElement0(); },
        label);
}

// --- Close request and the deferred quit ------------------------------------------

bool WinMain::Event_CancelClosing(bool appQuitting) {
    using namespace Localisation;
    App* app = App::instance();
    if (!app || app->DrapOkQuit) {
        if (app && !appQuitting) {
            Fncts::ConsistencyMessage(
                QStringLiteral("Error ! Please contact the authors.\nThe application should be quitting!"));
            // This window and its quit timer go now: the quit is finished here.
            app->Quit();
        }
        Fncts::WAcrashWinClose(this);
        return false;
    }
    if (appQuitting) {
        // Refused: the quit comes back as a close of this window.
        TimerQuit()->SetRunMode(platform::EventTimer::Mode::Single);
        return true;
    }
    if (app->TraitEnCours) {
        platform::SystemBeep::Beep();
        const int choix =
            Fncts::MyDialogBox(Txt_TraitEnCours(), QString(), Btn_Cont(), Btn_Arreter(), QString(), 0, this);
        if (choix == 2) {
            Fncts::ArretUrg = app->TraitEnCours;
            Fncts::PlayT(Zoum(), true);
        }
        return true;
    }
    if (!Fncts::DrapMenu) {
        platform::SystemBeep::Beep();
        return true;
    }
    SaveSettingsAtQuit(true);
    app->DrapOkQuit = true;
    Fncts::DrapMenu = false;
    // From the decision on no window is made: a window that closes after
    // this one finds none to ask.
    platform::AppWindow::StopMakingWindows();
    TimerQuit()->SetRunMode(platform::EventTimer::Mode::Single);
    return true;
}

void WinMain::SaveSettingsAtQuit(bool closeCleaning) {
    App* app = App::instance();
    if (!app || !Fncts::AinitProg) return;
    const bool nettoyageOuvert = runstate::CleaningWindowOpen();
    if (nettoyageOuvert && closeCleaning) ToolWindows::Get().closeCleaningWindow();
    Fncts::AinitProg = false;
    if (MemButResReg > 0) ResetReglages();
    app->PrefsSauver(nettoyageOuvert);
}

void WinMain::TimerQuit_Action(platform::EventTimer&) {
    App* app = App::instance();
    if (app && app->DrapOkQuit)
        app->Quit();
    else
        Close();
}

// --- Settings reset ---------------------------------------------------------------

void WinMain::ResetReglages() {
    if (Fncts::AinitProg) {
        platform::SystemBeep::Beep();
        Fncts::ConsistencyMessage(QStringLiteral(
            "Error ! Please contact the authors.\nResetReglages : AinitProg should be False!"));
        return;
    }
    // The options the settings table marks, back to their built state.
    for (const prefstable::Row& r : prefstable::rows())
        if (r.reset && r.home == prefstable::Home::MainWindow &&
            !settingcontrols::Set(*this, r.target, r.value))
            throw std::logic_error("a setting to reset names no control of the main window");

    // The folder view settings, shown or hidden.
    ToolWindows::Get().resetFolderViewChoices();
}

void WinMain::PushButtResetReg_Pressed(platform::PushButton&) {
    Fncts::PlayT(Zoum(), false);
    Fncts::AinitProg = false;
    {
        // The option handlers stay quiet while the reset changes them.
        const Fncts::ScopeExit fin([] { Fncts::AinitProg = true; });
        ResetReglages();
    }
    ChangeReglage();
    // Bounded: never longer than the sound plus a second.
    if (platform::SoundClip* zoum = Zoum()) zoum->WaitForEnd();
}

bool WinMain::PushButtResetReg_ConstructContextualMenu(platform::PushButton&, platform::MenuEntry& base,
                                                       int64_t, int64_t) {
    using namespace Localisation;
    const QString textes[3] = {Btn_Reset0(), Btn_Reset1(), Btn_Reset2()};
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_unique<platform::MenuEntry>(QString(), textes[i]);
        item->SetTag(i);
        base.AddMenu(std::move(item));
    }
    if (MemButResReg >= 0 && MemButResReg <= 2)
        base.At(MemButResReg)->SetHasCheckMark(true);
    else
        Fncts::ConsistencyMessage(
            QStringLiteral("Error ! Please contact the authors, ConstrucContextualMenu\n"
                           "MemButResReg = ") +
            QString::number(MemButResReg));
    return true;
}

bool WinMain::PushButtResetReg_ContextualMenuItemSelected(platform::PushButton&,
                                                          platform::MenuEntry* chosen) {
    if (chosen) MemButResReg = int16_t(chosen->Tag().toInt());
    return true;
}

// Both arrow labels run these bodies on the label they are given.
void WinMain::LabPopArwDelList_MouseEnter(platform::TextLabel& label) {
    label.SetVisible(false);
}

void WinMain::LabPopArwDelList_MouseExit(platform::TextLabel& label) {
    label.SetVisible(label.Enabled());
}

// --- Keys, tool-window toggles, debug button ----------------------------------------

bool WinMain::Event_KeyDown(const QString& key) {
    runstate::EscapeRequestsStop(key);
    // Only Tab goes on to the focus handling.
    return key != QStringLiteral("\t");
}

void WinMain::SegButtWinIcDoss_Pressed(platform::SegmentBar& bar, int64_t) {
    if (bar.SegmentSelectedAt(0))
        ToolWindows::Get().showFolderView();
    else
        ToolWindows::Get().hideFolderView();
}

void WinMain::SegButtWinClDoss_Pressed(platform::SegmentBar& bar, int64_t) {
    if (bar.SegmentSelectedAt(0))
        ToolWindows::Get().showCleaningWindow();
    else
        ToolWindows::Get().closeCleaningWindow();
}

void WinMain::PushButtDebug_Pressed(platform::PushButton&) {
    Fncts::MyDialogBox(QStringLiteral("Test test"), QString(), Localisation::Btn_Ok(), QString(), QString(),
                       0, nullptr);
}

// --- Folder view step -----------------------------------------------------------------

void WinMain::Manage_Fenetr(const platform::FileItem&) {
    // Folder-window view settings cannot be applied here. Told once per pass,
    // not once per folder.
    if (ManageFenetrDit) return;
    ManageFenetrDit = true;
    if (!FinPasseManageFenetr)
        FinPasseManageFenetr = std::make_unique<platform::EventTimer>(
            [this] {
                App* app = App::instance();
                if (app && app->TraitEnCours) return;
                ManageFenetrDit = false;
                FinPasseManageFenetr->SetRunMode(platform::EventTimer::Mode::Off);
            },
            50);
    FinPasseManageFenetr->SetRunMode(platform::EventTimer::Mode::Multiple);
    Fncts::ConsistencyMessage(
        QStringLiteral("Error ! Please contact the authors. ManageFenetr should only be allowed on Mac."));
}

// --- Update check --------------------------------------------------------------

bool WinMain::EnvoiVerMaJ(bool parMenu) {
    const QString adresse = updatecheck::Address(updatecheck::Host());
    if (adresse.isEmpty()) {
        // Built without an update host: there is nowhere to ask.
        if (parMenu) {
            Fncts::AlertVerAjour = true;
            platform::SystemBeep::Beep();
            Fncts::MyDialogBox(Localisation::Txt_UpdateNoHost(), QString(), Localisation::Btn_Ok(), QString(),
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
    // A command going through the rows may yield beneath: its box waits for
    // the command's end, as for a pass, so that keys typed meanwhile do not
    // answer it.
    const bool occupe = !platform::ApplicationObject::AtEventLoopTop() ||
                        Fncts::VrfVerMaJ(version, Txt_Ver_a_jour(), Txt_Ver_Nouv(), Txt_Ver_MaJ_impo(),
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
