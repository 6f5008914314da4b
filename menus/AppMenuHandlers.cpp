// The menu commands of the application object and their binding to the items.
#include "app/App.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "menus/MakerPages.h"
#include "menus/MenuState.h"
#include "platform/controls/MenuEntry.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <stdexcept>

namespace {

void showAndRaise(platform::AppWindow* w) {
    if (!w) return;
    w->Show();
    w->BringToFront();
}

// The common shape of a command: nothing while its item is disabled, and
// handled (true) in every case.
template <class F> bool whenEnabled(platform::MenuEntry* item, F&& command) {
    if (item->Enabled()) command();
    return true;
}

// A command carried out by the main window.
template <class F> bool onMain(platform::MenuEntry* item, F&& command) {
    return whenEnabled(item, [&] {
        if (WinMain* w = WinMain::Instance()) command(*w);
    });
}

} // namespace

void _ApplicationAddMenuHandlers() {
    struct Binding {
        const char* item;
        bool (App::*handler)();
    };
    static const Binding kBindings[] = {
        {"AppleApropos", &App::_AppleApropos_Action},
        {"AideAide", &App::_AideAide_Action},
        {"AppleVMaJ", &App::_AppleVMaJ_Action},
        {"FichierAddFich", &App::_FichierAddFich_Action},
        {"FichierStop", &App::_FichierStop_Action},
        {"FichierTraiter", &App::_FichierTraiter_Action},
        {"FichierAddDoss", &App::_FichierAddDoss_Action},
        {"ApplePrefs", &App::_ApplePrefs_Action},
        {"AppleDon", &App::_AppleDon_Action},
        {"FichierCopiDoss", &App::_FichierCopiDoss_Action},
        {"FichierCopiFile", &App::_FichierCopiFile_Action},
        {"FichierEffFich", &App::_FichierEffFich_Action},
        {"FichierEffDoss", &App::_FichierEffDoss_Action},
        {"FichierAliasDoss", &App::_FichierAliasDoss_Action},
        {"FichierAliasFich", &App::_FichierAliasFich_Action},
        {"FichierS_LinkDoss", &App::_FichierS_LinkDoss_Action},
        {"FichierS_LinkFich", &App::_FichierS_LinkFich_Action},
        {"FichierAliasSelElts", &App::_FichierAliasSelElts_Action},
        {"FichierCopiSelElts", &App::_FichierCopiSelElts_Action},
        {"FichierEffSelElts", &App::_FichierEffSelElts_Action},
        {"FichierS_LinkSelElts", &App::_FichierS_LinkSelElts_Action},
        {"FichierVisiblFile", &App::_FichierVisiblFile_Action},
        {"FichierVisiblDoss", &App::_FichierVisiblDoss_Action},
        {"WinProgMenu", &App::_WinProgMenu_Action},
        {"WinClDossMenu", &App::_WinClDossMenu_Action},
        {"FichierInvVisSelElts", &App::_FichierInvVisSelElts_Action},
        {"WinTteFenPplan", &App::_WinTteFenPplan_Action},
    };
    for (const Binding& b : kBindings) {
        platform::MenuEntry* item = MenuBar1::Instance()->FindItem(QString::fromLatin1(b.item));
        if (!item) throw std::logic_error(std::string("_ApplicationAddMenuHandlers: no item ") + b.item);
        const auto handler = b.handler;
        item->Action = [handler](platform::MenuEntry&) {
            App* app = App::instance();
            return app ? (app->*handler)() : true;
        };
    }
}

bool App::_AppleApropos_Action() {
    return whenEnabled(AppleApropos(), [] { ToolWindows::Get().showAbout(false); });
}

bool App::_ApplePrefs_Action() {
    return whenEnabled(ApplePrefs(), [] { ToolWindows::Get().showPrefs(); });
}

bool App::_AideAide_Action() {
    return whenEnabled(AideAide(), [] {
        using namespace Localisation;
        const QString message = Fncts::FracTexte(Txt_AideNonDispo(), 1) + QStringLiteral("Rebaptor") +
                                Fncts::FracTexte(Txt_AideNonDispo(), 2) + Menu_AppleApropos() +
                                Fncts::FracTexte(Txt_AideNonDispo(), 3) + Fncts::TypeCompil() +
                                Fncts::FracTexte(Txt_AideNonDispo(), 4);
        // Without the FAQ page's address the box offers no button for it.
        const QString faq = updatecheck::FaqAddress();
        switch (Fncts::MyDialogBox(message, QString(), Btn_LireAbout(), Btn_Fermer(),
                                   faq.isEmpty() ? QString() : Btn_FAQ(), 0, nullptr)) {
        case 1:
            ToolWindows::Get().showAbout(false);
            break;
        case 3:
            menus::OpenPage(faq);
            break;
        default:
            break;
        }
    });
}

bool App::_AppleVMaJ_Action() {
    // The main window's sender reports every outcome of a check asked here.
    return onMain(AppleVMaJ(), [](WinMain& w) { w.EnvoiVerMaJ(true); });
}

bool App::_FichierAddFich_Action() {
    return onMain(FichierAddFich(), [](WinMain& w) { w.ActButtAddFich(); });
}

bool App::_FichierAddDoss_Action() {
    return onMain(FichierAddDoss(), [](WinMain& w) { w.ActButtAddDoss(); });
}

bool App::_FichierTraiter_Action() {
    return onMain(FichierTraiter(), [](WinMain& w) {
        // The item may still show the idle state of a menu opened before a
        // pass began: the start button's action would stop that pass instead.
        if (Fncts::DrapMenu) w.ActButtTraiter();
    });
}

bool App::_FichierStop_Action() {
    return onMain(FichierStop(), [this](WinMain& w) {
        // Only while the pass it was offered for is still going: once it has
        // ended, the start button's action would start an apply pass.
        menus::StateFlags f;
        f.idle = Fncts::DrapMenu;
        f.dialogUp = Fncts::DrapDiagBox;
        f.passRunning = TraitEnCours;
        if (menus::StopRule(f)) w.ActButtTraiter();
    });
}

bool App::_AppleDon_Action() {
    return whenEnabled(AppleDon(), [] { menus::Donate(); });
}

bool App::_FichierCopiSelElts_Action() {
    return onMain(FichierCopiSelElts(), [](WinMain& w) { w.EltsSelCopy(); });
}

bool App::_FichierEffSelElts_Action() {
    return onMain(FichierEffSelElts(), [](WinMain& w) { w.EltsSelSupp(); });
}

bool App::_FichierAliasSelElts_Action() {
    return onMain(FichierAliasSelElts(), [](WinMain& w) { w.EltsSelAlias(true); });
}

bool App::_FichierS_LinkSelElts_Action() {
    return onMain(FichierS_LinkSelElts(), [](WinMain& w) { w.EltsSelAlias(false); });
}

bool App::_WinProgMenu_Action() {
    return whenEnabled(WinProgMenu(), [] {
        platform::AppWindow* ic = ToolWindows::Get().folderViewWindow();
        if (ic && ic->Visible()) showAndRaise(ic);
        // Last, so that it stands in front of the folder view settings window.
        showAndRaise(WinMain::Instance());
    });
}

bool App::_WinClDossMenu_Action() {
    return whenEnabled(WinClDossMenu(), [] { ToolWindows::Get().showCleaningWindow(); });
}

bool App::_WinTteFenPplan_Action() {
    return whenEnabled(WinTteFenPplan(), [this] { Fncts::TteFenPplan(FenetrFront); });
}
