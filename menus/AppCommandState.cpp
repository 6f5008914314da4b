// The command state: the settings and buttons of the windows, and the menu
// items, follow the idle flag.
#include "app/App.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/RunState.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "menus/MenuState.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Control.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/SpinArrows.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"
#include "platform/runtime/YieldPoint.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <array>

namespace {

// The main window's control that had the focus when the busy state disabled
// it: it gets the focus back when the idle state returns, so typing in an
// option field that started a pass goes on there.
struct KeptFocus {
    QString name;
    int index = -1;
};
KeptFocus gKeptFocus;

// Sets a control's enabled state; remembers the focus a disabling takes.
void enable(platform::Control* c, bool on) {
    if (!c) return;
    // Disabling the focused control moves the focus on to the next one, which
    // may be disabled in turn: the first one is the user's.
    if (!on && gKeptFocus.name.isEmpty() && c->HasFocus() &&
        c->Window() == platform::ExistingInstance<WinMain>())
        gKeptFocus = {c->Name(), c->Index()};
    c->SetEnabled(on);
}

// Counts the settings of the command state: one made at a yield of another
// (an item opened with the program entering the busy state) is the newer.
int gStatePasses = 0;

void giveFocusBack(WinMain* w) {
    const KeptFocus kept = gKeptFocus;
    gKeptFocus = {};
    if (!w || kept.name.isEmpty()) return;
    platform::Control* c = w->FindControl(kept.name, kept.index);
    if (c && c->Enabled() && c->Visible()) c->SetFocus();
}

} // namespace

void App::EnableMenuBoutons() {
    // Read once: a yield inside delivers events that may change it.
    const bool d = Fncts::DrapMenu;
    const int pass = ++gStatePasses;
    // A setting made at one of the yields below has set every control after
    // this one's: this one stops there rather than leave them half its own.
    const auto yieldSuperseded = [pass] {
        platform::YieldPoint();
        return gStatePasses != pass;
    };
    // The windows exist from start-up on; setting their state makes none.
    WinMain* w = platform::ExistingInstance<WinMain>();
    // The options whose change starts a preview pass stay usable while one
    // runs: a change then starts that pass over, and no key typed is lost.
    const bool o = d || (w && w->PreviewPassRunning());

    if (w) {
        enable(w->PushButtPressPapList(), d);
        enable(w->PushButtReordNoList(), d);
        // The folder view settings window is not opened from here on this platform.
        enable(w->SegButtWinIcDoss(), false);
        enable(w->PushButtShas(), d);
        enable(w->PushButtInfo(), d);
        enable(w->PushButtAddDoss(), d);
        enable(w->PushButtAddFich(), d);
        enable(w->PushButtDelElt(), d);
        enable(w->PushButtDelList(), d);
        enable(w->LabPopArwDelList(), d);
        if (platform::TextLabel* l = w->LabPopArwDelList()) l->SetVisible(d);
        enable(w->CheckBoxAliasOrg(), d);
        enable(w->CheckBoxContDoss(), d);

        const bool c = d && w->CheckBoxContDoss() && w->CheckBoxContDoss()->Value();
        enable(w->EditFieldNivSsDoss(), c);
        enable(w->CheckBoxListSsDoss(), c);
        enable(w->CheckBoxListInvis(), c);

        enable(w->CheckBoxRemplTxt(), o);
        enable(w->EditFieldRechTxt(), o);
        enable(w->EditFieldRemplTxt(), o);
        enable(w->UpDwnArrPSfix(), o);
        enable(w->TextFieldPSfix(), o);
        enable(w->CheckBoxPrefix(), o);
        enable(w->EditFieldPrefix(), o);
        enable(w->CheckBoxSuffix(), o);
        enable(w->EditFieldSuffix(), o);
        enable(w->CheckBoxEpureNom(), o);
        enable(w->CheckBoxCasseSbl(), o);

        for (int i = 0; i <= 3; ++i) {
            enable(w->RadioButtCasseNom(i), o);
            enable(w->RadioButtCasseExt(i), o);
            enable(w->RadioButtAjoutExt(i), o);
            if (yieldSuperseded()) return;
        }
    }

    for (int i = 0; i <= 2; ++i) {
        if (w) {
            // Extension visibility does not exist here: the choice stays off.
            enable(w->RadioButtMasqueExt(i), false);
            enable(w->RadioButtModifDate(i), o);
            enable(w->RadioButtVerrouil(i), o);
        }
        if (yieldSuperseded()) return;
    }

    ToolWindows::Get().folderViewCommandState(d);
    if (gStatePasses != pass) return;

    if (w) {
        enable(w->SegButtListExt(), d);
        enable(w->EditFieldAjoutExt(), o);
        enable(w->SegButtCalend(), d);
        enable(w->UpDwnArrSec(), o);
        enable(w->TextFieldSec(), o);
        enable(w->CheckBoxMajIcFinder(), false);
        enable(w->PushButtResetReg(), d);
        enable(w->LabPopArwResetReg(), d);
        if (platform::TextLabel* l = w->LabPopArwResetReg()) l->SetVisible(d);
        enable(w->SegButtWinClDoss(), d);

        // A closed cleaning window is never made here.
        if (runstate::CleaningWindowOpen()) ToolWindows::Get().cleaningCommandState(d);
        if (gStatePasses != pass) return;

        // The start button stays enabled: it is the stop button while busy.
        if (platform::PushButton* b = w->PushButtTraiter())
            b->SetCaption(d ? Localisation::Btn_Traiter() : Localisation::Btn_Arreter());

        if (d) giveFocusBack(w);
    }

    // An open menu follows the new state at once.
    SetMenuItemsState();
}

namespace {

using Accessor = platform::MenuEntry* (*)();
// The items' accessors, in the order of menus::Item.
#define RB_ITEM_ACCESSOR(name) ::name,
constexpr std::array<Accessor, menus::ItemCount> kItems = {RB_COMMAND_ITEMS(RB_ITEM_ACCESSOR)};
#undef RB_ITEM_ACCESSOR

} // namespace

bool App::SetMenuItemsState() {
    menus::StateFlags f;
    f.idle = Fncts::DrapMenu;
    f.dialogUp = Fncts::DrapDiagBox;
    f.passRunning = TraitEnCours;
    // The cleaning window's flag is read only while that window is open.
    f.running = TraitEnCours || runstate::CleaningRunning();
    f.donationPage = !updatecheck::DonationAddress().isEmpty();
    const menus::ItemStates s = menus::StateOf(f);
    for (int i = 0; i < menus::ItemCount; ++i)
        kItems[size_t(i)]()->SetEnabled(s.enabled[size_t(i)]);
    return s.windowRule;
}

void App::Event_MenuBarSelected() {
    if (SetMenuItemsState()) CheckWinMenu();
}

void App::CheckWinMenu() {
    if (!Fncts::AinitProg) return;
    platform::AppWindow* front = FenetrFront;
    bool cleaningInFront = false;
    if (runstate::CleaningWindowOpen()) {
        platform::AppWindow* cleaning = ToolWindows::Get().cleaningWindow();
        cleaningInFront = cleaning && cleaning == front;
    }
    if (!cleaningInFront) {
        // The folder view settings window, or none, was activated last: the
        // main window comes forward when a menu opens; a shortcut typed in
        // another window leaves that window in front.
        WinMain* w = WinMain::Instance();
        if (w && front != w && !platform::MenuEntry::StatePassForShortcut()) w->BringToFront();
    }
    WinProgMenu()->SetHasCheckMark(!cleaningInFront);
    WinClDossMenu()->SetHasCheckMark(cleaningInFront);
}
