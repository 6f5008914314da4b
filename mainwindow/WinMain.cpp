/*
 * Builds and wires the main window. BuildForm runs five steps in order, each using what the one
 * before set up: Layout (menu bar, title, size), CreateControls (the rows of kWinMainForm plus
 * five timers, a worker thread and an HTTPS client), BindHandlers, the tab order, and finally the
 * Opening events. Single controls are reached by name through find, which caches lookups in
 * byName_. Radio-button and label sets go through form_ by set index, and menu entries through the
 * menu bar that Layout attaches. The objects without a place are owned here through unique_ptr
 * members and handed to their handlers by reference.
 */
#include "mainwindow/WinMain.h"

#include "mainwindow/MenuBar1.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/Form.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/SpinArrows.h"
#include "platform/controls/TabOrder.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"
#include "platform/net/HttpsClient.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <QColor>

using namespace platform;

namespace {

using K = FormKind;
// kRed serves only the LabBlockUI label; kBlack and kWhite mostly reach the table through
// RB_FIELD.
constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;
// Text fields are white with black text in both appearances; labels black.
#define RB_FIELD .textColor = kBlack, .backColor = kWhite

// The main window's controls, in the order they are built (which is the tab
// order between equal tab indexes).
// clang-format off
const FormRow kWinMainForm[] = {
    // kind, name, set index, parent, left, top, width, height, locks, tab index, caption key; options
    {K::MultiColumnList, "ListBoxFich",          -1, "",                  20,  14,  780, 158, "LTRB", 0,  "ListBoxFichTitre",
     {.fontSize = 11, .columns = 10, .columnWidths = "40,*,40,25%,60,140,20,0,0,0", .header = true,
      .multipleSelection = true}},

    // The names group.
    {K::GroupBox,        "GroupBoxNom",          -1, "",                  20,  261, 566, 126, "LRB",  6,  "GrBoxNom"},
    {K::CheckBox,        "CheckBoxEpureNom",     -1, "GroupBoxNom",       176, 358, 180, 20,  "LB",   10, "ChBoxEpureNom"},
    {K::RadioButton,     "RadioButtCasseNom",    0,  "GroupBoxNom",       34,  286, 120, 20,  "LB",   0,  "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton,     "RadioButtCasseNom",    1,  "GroupBoxNom",       34,  310, 120, 20,  "LB",   1,  "RdButtCasse1"},
    {K::RadioButton,     "RadioButtCasseNom",    2,  "GroupBoxNom",       34,  334, 120, 20,  "LB",   2,  "RdButtCasse2"},
    {K::RadioButton,     "RadioButtCasseNom",    3,  "GroupBoxNom",       34,  358, 120, 20,  "LB",   3,  "RdButtCasse3"},
    {K::CheckBox,        "CheckBoxPrefix",       -1, "GroupBoxNom",       176, 310, 104, 20,  "LB",   5,  "ChBoxPrefix"},
    {K::CheckBox,        "CheckBoxSuffix",       -1, "GroupBoxNom",       176, 334, 104, 20,  "LB",   6,  "ChBoxSuffix"},
    {K::TextEntryField,  "EditFieldPrefix",      -1, "GroupBoxNom",       288, 309, 286, 22,  "LRB",  8,  "",
     {.text = "A-", RB_FIELD}},
    {K::TextEntryField,  "EditFieldSuffix",      -1, "GroupBoxNom",       288, 333, 286, 22,  "LRB",  9,  "",
     {.text = "-B", RB_FIELD}},
    {K::TextEntryField,  "EditFieldRechTxt",     -1, "GroupBoxNom",       288, 285, 124, 22,  "LRB",  0,  "",
     {.text = "ABC", RB_FIELD}},
    {K::CheckBox,        "CheckBoxRemplTxt",     -1, "GroupBoxNom",       176, 286, 104, 20,  "LB",   4,  "ChBoxRemplTxt"},
    {K::TextEntryField,  "TextFieldPSfix",       -1, "GroupBoxNom",       446, 357, 107, 22,  "RB",   11, "",
     {.text = "999", .tooltip = "TxtFieldPSfix_HT", .align = FormAlign::Right, RB_FIELD}},
    {K::SpinArrows,      "UpDwnArrPSfix",        -1, "GroupBoxNom",       561, 357, 13,  23,  "RB",   12, "",
     {.tooltip = "UpDownArr_HT"}},
    {K::TextLabel,       "LabelPlusMoins",       -1, "GroupBoxNom",       428, 358, 15,  20,  "RB",   13, "",
     {.text = "±", .textColor = kBlack}},
    {K::TextEntryField,  "EditFieldRemplTxt",    -1, "GroupBoxNom",       450, 285, 124, 22,  "RB",   1,  "",
     {.text = "ABC", RB_FIELD}},
    {K::TextLabel,       "LabelPar",             -1, "GroupBoxNom",       416, 286, 30,  20,  "RB",   14, "StTextPar",
     {.align = FormAlign::Center, .textColor = kBlack}},
    {K::CheckBox,        "CheckBoxCasseSbl",     -1, "GroupBoxNom",       365, 358, 50,  20,  "RB",   15, "ChBoxCasseSbl",
     {.tooltip = "ChBoxCasseSbl_HT", .value = 1}},

    // Extension case and visibility groups.
    {K::GroupBox,        "GroupBoxExtCasse",     -1, "",                  247, 399, 150, 126, "LB",   9,  "",
     {.text = " "}},
    {K::RadioButton,     "RadioButtCasseExt",    0,  "GroupBoxExtCasse",  261, 424, 120, 20,  "LB",   0,  "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton,     "RadioButtCasseExt",    1,  "GroupBoxExtCasse",  261, 448, 120, 20,  "LB",   1,  "RdButtCasse1"},
    {K::RadioButton,     "RadioButtCasseExt",    2,  "GroupBoxExtCasse",  261, 472, 120, 20,  "LB",   2,  "RdButtCasse2"},
    {K::RadioButton,     "RadioButtCasseExt",    3,  "GroupBoxExtCasse",  261, 496, 120, 20,  "LB",   3,  "RdButtCasse3"},
    {K::GroupBox,        "GroupBoxExtMasq",      -1, "",                  404, 399, 150, 102, "LB",   10, "",
     {.text = " "}},
    // Extensions are always visible here: the choice stays on "Laisser".
    {K::RadioButton,     "RadioButtMasqueExt",   0,  "GroupBoxExtMasq",   418, 424, 120, 20,  "LB",   0,  "RdButtLaisser",
     {.value = 1, .disabled = true}},
    {K::RadioButton,     "RadioButtMasqueExt",   2,  "GroupBoxExtMasq",   418, 472, 120, 20,  "LB",   2,  "RdButtAfficher",
     {.disabled = true}},
    {K::RadioButton,     "RadioButtMasqueExt",   1,  "GroupBoxExtMasq",   418, 448, 120, 20,  "LB",   1,  "RdButtMasquer",
     {.disabled = true}},

    // Extension adding group.
    {K::GroupBox,        "GroupBoxExtAdd",       -1, "",                  20,  399, 220, 126, "LB",   8,  "GrBoxExt"},
    {K::RadioButton,     "RadioButtAjoutExt",    0,  "GroupBoxExtAdd",    34,  424, 120, 20,  "LB",   0,  "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton,     "RadioButtAjoutExt",    1,  "GroupBoxExtAdd",    34,  448, 120, 20,  "LB",   1,  "RdButtAjoutExt1"},
    {K::RadioButton,     "RadioButtAjoutExt",    2,  "GroupBoxExtAdd",    34,  472, 120, 20,  "LB",   3,  "RdButtAjoutExt2"},
    {K::TextEntryField,  "EditFieldAjoutExt",    -1, "GroupBoxExtAdd",    162, 447, 66,  22,  "LB",   2,  "",
     {.text = ".txt", RB_FIELD}},
    {K::RadioButton,     "RadioButtAjoutExt",    3,  "GroupBoxExtAdd",    34,  496, 120, 20,  "LB",   5,  "RdButtAjoutExt3"},
    // Designed locked right inside a group locked left: it would leave its
    // group when the window widens. Held to the group's left edge instead.
    {K::SegmentBar,      "SegButtListExt",       -1, "GroupBoxExtAdd",    160, 471, 24,  24,  "LB",   6,  "",
     {.text = "☰", .tooltip = "Btn_AffListExt_HT", .segmentWidth = 24}},

    // Folder contents, list options, the pass.
    {K::CheckBox,        "CheckBoxContDoss",     -1, "",                  20,  207, 240, 20,  "LB",   1,  "ChBoxContDoss"},
    {K::TextEntryField,  "EditFieldNivSsDoss",   -1, "",                  264, 230, 50,  22,  "LB",   4,  "",
     {.text = "10", .align = FormAlign::Right, RB_FIELD, .inputMask = "9999"}},
    {K::PushButton,      "PushButtTraiter",      -1, "",                  680, 544, 120, 20,  "RB",   21, "Btn_Traiter"},
    {K::BusyWheel,       "ProgWheelTt",          -1, "",                  621, 546, 16,  16,  "RB",   8,  "",
     {.hidden = true}},
    {K::PopupList,       "PopupTailleTextListe", -1, "",                  20,  176, 60,  20,  "LB",   15, "",
     {.text = "9\n10\n11\n12\n13\n14\n15\n16", .tooltip = "PopupTtList_HT", .value = 2}},
    {K::CheckBox,        "CheckBoxMajIcFinder",  -1, "",                  172, 544, 402, 20,  "LB",   16, "ChBoxMajIcFinder",
     {.hidden = true}},
    {K::TextLabel,       "StaticTextNivSsDoss",  -1, "",                  20,  231, 240, 20,  "LB",   3,  "StTextNivSsDoss",
     {.textColor = kBlack}},
    {K::CheckBox,        "CheckBoxEffTypeCreat", -1, "",                  404, 505, 206, 20,  "LB",   8,  "ChBoxEffTypeCreat",
     {.disabled = true}},
    {K::CheckBox,        "CheckBoxAliasOrg",     -1, "",                  335, 231, 240, 20,  "LB",   5,  "ChBoxAliasOrg",
     {.value = 1}},
    {K::CheckBox,        "CheckBoxListSsDoss",   -1, "",                  335, 207, 240, 20,  "LB",   2,  "ChBoxListSsDoss"},

    // Modification date group.
    {K::GroupBox,        "GroupBoxDateModif",    -1, "",                  600, 261, 200, 126, "RB",   11, "GrBoxDateModif"},
    {K::TextEntryField,  "TextFieldSec",         -1, "GroupBoxDateModif", 652, 333, 107, 22,  "RB",   4,  "",
     {.text = "999", .align = FormAlign::Right, RB_FIELD}},
    {K::TextLabel,       "StaticTextSec",        -1, "GroupBoxDateModif", 763, 334, 12,  20,  "RB",   5,  "StTextSec",
     {.textColor = kBlack}},
    {K::TextEntryField,  "TextFieldDateH",       -1, "GroupBoxDateModif", 614, 358, 174, 22,  "RB",   7,  "",
     {.text = "13/03/2009 19:03:02", .align = FormAlign::Left, RB_FIELD, .readOnly = true}},
    {K::RadioButton,     "RadioButtModifDate",   0,  "GroupBoxDateModif", 614, 286, 120, 20,  "RB",   0,  "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton,     "RadioButtModifDate",   1,  "GroupBoxDateModif", 614, 310, 150, 20,  "RB",   1,  "RdButtDate"},
    {K::RadioButton,     "RadioButtModifDate",   2,  "GroupBoxDateModif", 614, 334, 36,  20,  "RB",   3,  "",
     {.text = "±"}},
    {K::SpinArrows,      "UpDwnArrSec",          -1, "GroupBoxDateModif", 775, 333, 13,  23,  "RB",   6,  "",
     {.tooltip = "UpDownArr_HT"}},
    {K::SegmentBar,      "SegButtCalend",        -1, "GroupBoxDateModif", 760, 309, 24,  24,  "RB",   9,  "",
     {.text = "⧲", .segmentWidth = 24}},

    {K::DrawingCanvas,   "CanvDrag",             -1, "",                  591, 546, 20,  20,  "",     24, "",
     {.hidden = true, .disabled = true, .transparent = true}},
    {K::PushButton,      "PushButtPressPapList", -1, "",                  121, 177, 26,  20,  "LB",   25, "",
     {.text = "⧉", .tooltip = "Btn_PressPapList_HT"}},
    {K::PushButton,      "PushButtReordNoList",  -1, "",                  92,  177, 26,  20,  "LB",   26, "",
     {.text = "⇅", .tooltip = "Btn_ReordNoList_HT"}},

    // Locking group: index order is top to bottom; the tab order follows the
    // build order 0, 2, 1.
    {K::GroupBox,        "GroupBoxVerrouill",    -1, "",                  650, 399, 150, 102, "RB",   27, "GrBoxVerrouill"},
    {K::RadioButton,     "RadioButtVerrouil",    0,  "GroupBoxVerrouill", 664, 424, 120, 20,  "RB",   0,  "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton,     "RadioButtVerrouil",    2,  "GroupBoxVerrouill", 664, 472, 120, 20,  "RB",   1,  "RdButtVerrouiller"},
    {K::RadioButton,     "RadioButtVerrouil",    1,  "GroupBoxVerrouill", 664, 448, 120, 20,  "RB",   2,  "RdButtDeverrouill"},

    {K::TextLabel,       "LabBlockUI",           0,  "",                  0,   0,   16,  16,  "LT",   29, "",
     {.text = "UI", .hidden = true, .align = FormAlign::Center, .textColor = kRed}},

    // The buttons under the list.
    {K::PushButton,      "PushButtShas",         -1, "",                  629, 177, 26,  20,  "RB",   30, "",
     {.text = "※", .tooltip = "Btn_ChkSha_HT"}},
    {K::PushButton,      "PushButtInfo",         -1, "",                  658, 177, 26,  20,  "RB",   31, "",
     {.text = "?", .tooltip = "Btn_Info_HT"}},
    {K::PushButton,      "PushButtAddDoss",      -1, "",                  687, 177, 26,  20,  "RB",   32, "",
     {.text = "ƒ", .tooltip = "Btn_AddDoss_HT"}},
    {K::PushButton,      "PushButtAddFich",      -1, "",                  716, 177, 26,  20,  "RB",   33, "",
     {.text = "+", .tooltip = "Btn_AddFich_HT"}},
    {K::PushButton,      "PushButtDelElt",       -1, "",                  745, 177, 26,  20,  "RB",   34, "",
     {.text = "-", .tooltip = "Btn_Del_HT"}},
    // Folder-window view settings cannot be applied here: the user never toggles that
    // window; it shows only when the preferences say it was shown.
    {K::SegmentBar,      "SegButtWinIcDoss",     -1, "",                  676, 230, 124, 24,  "RB",   36, "Btn_WinIc",
     {.disabled = true, .segmentWidth = 124}},
    {K::PushButton,      "PushButtDebug",        -1, "",                  172, 177, 80,  20,  "LB",   37, "",
     {.text = "Debug Butt", .hidden = true}},
    // The shipped form holds no folder path of its own.
    {K::TextEntryField,  "TextFieldTest",        -1, "",                  262, 176, 339, 22,  "LRB",  38, "",
     {.hidden = true, RB_FIELD}},
    // Both buttons get tooltips of their own: the add-file one would mislead.
    {K::PushButton,      "PushButtDelList",      -1, "",                  774, 177, 26,  20,  "RB",   39, "",
     {.text = "Ø", .tooltip = "Btn_ResetList"}},
    {K::PushButton,      "PushButtResetReg",     -1, "",                  646, 543, 26,  20,  "RB",   42, "",
     {.text = "◀", .tooltip = "Btn_ResetReg_HT"}},
    {K::TextLabel,       "LabPopArwDelList",     -1, "",                  791, 186, 8,   12,  "RB",   43, "",
     {.text = "▼", .fontSize = 8, .textColor = kBlack}},
    {K::TextLabel,       "LabPopArwResetReg",    -1, "",                  663, 552, 8,   12,  "RB",   44, "",
     {.text = "▼", .fontSize = 8, .textColor = kBlack}},
    {K::SegmentBar,      "SegButtWinClDoss",     -1, "",                  20,  543, 134, 24,  "LB",   45, "Btn_WinCl",
     {.segmentWidth = 134}},
    {K::CheckBox,        "CheckBoxListInvis",    -1, "",                  600, 207, 200, 20,  "LB",   46, "ChBoxListInvis",
     {.tooltip = "ChBoxListInvis_HT"}},
};
// clang-format on
#undef RB_FIELD

} // namespace

// The window stays hidden while BuildForm runs.
WinMain::WinMain() {
    SetVisibleWhenBuilt(false);
    // pass_ and addedFolders_ are both handed the same knownFolders_ member rather than one each.
    pass_.ShareKnownFolders(knownFolders_);
    addedFolders_.ShareKnown(knownFolders_);
}

// Defaulted here, where the included headers give the owned timers, thread and client complete
// types, so their unique_ptr members can destroy them.
WinMain::~WinMain() = default;

WinMain* WinMain::Instance() {
    return platform::Instance<WinMain>();
}

void WinMain::BuildForm() {
    // The order matters. BindHandlers dereferences form_ and the timer, thread and client pointers
    // that CreateControls sets. The tab order needs the built controls. openControls comes last so
    // that the Opening handlers bound just before receive the event.
    Layout();
    CreateControls();
    BindHandlers();
    ApplyTabOrder(this);
    openControls();
}

void WinMain::openControls() {
    // ListBoxFich is used without a check; only LabBlockUI(0) is tested for null before its
    // Opening is raised.
    ListBoxFich()->RaiseOpening();
    if (TextLabel* l = LabBlockUI(0)) l->RaiseOpening();
}

bool WinMain::IsEventImplemented(const QString& eventName) const {
    // The class declares no events of its own.
    (void)eventName;
    // Any name, the empty one included, gives false.
    return false;
}

// The passes reach controls row after row: names are looked up once.
template <class C> C* WinMain::find(const QString& name) const {
    // byName_ is read and filled inside a const method, serving as a cache from control name to
    // Control*.
    auto it = byName_.constFind(name);
    // dynamic_cast gives null when the cached control is of another kind, e.g.
    // find<CheckBox>("GroupBoxNom"), and FindControl is not asked again in that case.
    if (it != byName_.constEnd()) return dynamic_cast<C*>(it.value());
    Control* c = FindControl(name);
    // Only found controls are cached. A name FindControl does not know is searched again on every
    // call.
    if (c) byName_.insert(name, c);
    return dynamic_cast<C*>(c);
}

platform::MenuEntry* WinMain::menuItem(const QString& name) const {
    // menuBar_ is set only by Layout, so before it every menu accessor at the end of this file
    // throws std::logic_error.
    if (!menuBar_) throw std::logic_error("WinMain: the window has no menu bar");
    return menuBar_->FindItem(name);
}

const platform::Form& WinMain::FormBuilt() const {
    // Throws until CreateControls has assigned form_.
    if (!form_) throw std::logic_error("WinMain: the form is not built");
    return *form_;
}

// ---------------------------------------------------------------------------

void WinMain::Layout() {
    // Setting menuBar_ here is what menuItem later checks for.
    menuBar_ = MenuBar1::Instance();
    menuBar_->AttachTo(this);
    SetTitle(QStringLiteral("Rebaptor"));
    // The minimum of 820 × 560 against the starting size of 820 × 584 set below means the window
    // opens at its narrowest width and 24 taller than its least height.
    SetMinimumSize(820, 560);
    SetMaximumSize(32000, 32000);
    SetResizable(true);
    SetHasCloseBox(true);
    // Left() and Top() keep the current position; only the width and height change.
    SetBounds(Left(), Top(), 820, 584);
}

void WinMain::CreateControls() {
    // The table's rows are built in order, and each group row comes before the rows naming it as
    // parent. Localisation::FormText is handed over with the table. The tooltip rewrite that
    // follows needs PushButtShas to exist, so it can only come after this call.
    form_ = Form::Build(this, kWinMainForm, Localisation::FormText);
    // A build without the FAQ page does not send the user to it.
    if (updatecheck::FaqAddress().isEmpty())
        PushButtShas()->SetTooltip(updatecheck::WithoutFaqMention(PushButtShas()->Tooltip()));
    // Objects without a place on the window.
    objTimerTrait_ = std::make_unique<EventTimer>(nullptr, 10, EventTimer::Mode::Off);
    // Every timer is created with no parent and in Mode::Off, so none fires until a handler turns
    // it on. TimerVerMaJ is given 1 where the other four get 10.
    objTimerOpenDoc_ = std::make_unique<EventTimer>(nullptr, 10, EventTimer::Mode::Off);
    objTimerVerMaJ_ = std::make_unique<EventTimer>(nullptr, 1, EventTimer::Mode::Off);
    objTimerQuit_ = std::make_unique<EventTimer>(nullptr, 10, EventTimer::Mode::Off);
    objTimerDropElts_ = std::make_unique<EventTimer>(nullptr, 10, EventTimer::Mode::Off);
    // The thread also has no parent. Its priority and stack size are set here, before BindHandlers
    // gives it a body.
    objThreadDropElts_ = std::make_unique<WorkerThread>(nullptr);
    objThreadDropElts_->SetPriority(9);
    // 1048576 is 1024 × 1024.
    objThreadDropElts_->SetStackSize(1048576);
    // Certificates are always validated: the update text must come from its host.
    objURLCnctVerMaJ_ = std::make_unique<HttpsClient>();
}

// Every handler of the form, bound once the controls are built.
void WinMain::BindHandlers() {
    // Binding reads form_ and every owned object pointer, which is why this step must follow
    // CreateControls.
    Form& f = *form_;
    // Each RB_BIND ties one event of a named control to the member named control_event. For
    // example, CheckBoxPrefix with ValueChanged reaches CheckBoxPrefix_ValueChanged, which
    // forwards to the shared body below.
    RB_BIND(f, MultiColumnList, ListBoxFich, DropObject);
    RB_BIND(f, MultiColumnList, ListBoxFich, PaintCellBackground);
    RB_BIND(f, MultiColumnList, ListBoxFich, DragEnter);
    RB_BIND(f, MultiColumnList, ListBoxFich, DragExit);
    RB_BIND(f, MultiColumnList, ListBoxFich, CellPressed);
    RB_BIND(f, MultiColumnList, ListBoxFich, RowComparison);
    RB_BIND(f, MultiColumnList, ListBoxFich, SortOrder);
    RB_BIND(f, MultiColumnList, ListBoxFich, Opening);
    RB_BIND(f, CheckBox, CheckBoxEpureNom, ValueChanged);
    // A radio-button set takes one binding by its name, though the table builds four
    // RadioButtCasseNom buttons under it.
    RB_BIND(f, RadioButton, RadioButtCasseNom, ValueChanged);
    RB_BIND(f, CheckBox, CheckBoxPrefix, ValueChanged);
    RB_BIND(f, CheckBox, CheckBoxSuffix, ValueChanged);
    RB_BIND(f, TextEntryField, EditFieldPrefix, TextChanged);
    RB_BIND(f, TextEntryField, EditFieldSuffix, TextChanged);
    RB_BIND(f, TextEntryField, EditFieldRechTxt, TextChanged);
    RB_BIND(f, CheckBox, CheckBoxRemplTxt, ValueChanged);
    RB_BIND(f, TextEntryField, TextFieldPSfix, TextChanged);
    // The two arrow directions of a SpinArrows each get their own handler, here and for
    // UpDwnArrSec.
    RB_BIND(f, SpinArrows, UpDwnArrPSfix, DownPressed);
    RB_BIND(f, SpinArrows, UpDwnArrPSfix, UpPressed);
    RB_BIND(f, TextEntryField, EditFieldRemplTxt, TextChanged);
    RB_BIND(f, CheckBox, CheckBoxCasseSbl, ValueChanged);
    RB_BIND(f, RadioButton, RadioButtCasseExt, ValueChanged);
    RB_BIND(f, RadioButton, RadioButtMasqueExt, ValueChanged);
    RB_BIND(f, RadioButton, RadioButtAjoutExt, ValueChanged);
    RB_BIND(f, TextEntryField, EditFieldAjoutExt, TextChanged);
    RB_BIND(f, SegmentBar, SegButtListExt, Pressed);
    RB_BIND(f, CheckBox, CheckBoxContDoss, ValueChanged);
    RB_BIND(f, TextEntryField, EditFieldNivSsDoss, TextChanged);
    RB_BIND(f, PushButton, PushButtTraiter, Pressed);
    RB_BIND(f, PopupList, PopupTailleTextListe, SelectionChanged);
    RB_BIND(f, TextEntryField, TextFieldSec, TextChanged);
    RB_BIND(f, RadioButton, RadioButtModifDate, ValueChanged);
    RB_BIND(f, SpinArrows, UpDwnArrSec, DownPressed);
    RB_BIND(f, SpinArrows, UpDwnArrSec, UpPressed);
    RB_BIND(f, SegmentBar, SegButtCalend, Pressed);
    RB_BIND(f, DrawingCanvas, CanvDrag, Paint);
    RB_BIND(f, PushButton, PushButtPressPapList, Pressed);
    RB_BIND(f, PushButton, PushButtReordNoList, Pressed);
    RB_BIND(f, RadioButton, RadioButtVerrouil, ValueChanged);
    RB_BIND(f, TextLabel, LabBlockUI, Opening);
    RB_BIND(f, PushButton, PushButtShas, Pressed);
    RB_BIND(f, PushButton, PushButtInfo, Pressed);
    RB_BIND(f, PushButton, PushButtAddDoss, Pressed);
    RB_BIND(f, PushButton, PushButtAddFich, Pressed);
    RB_BIND(f, PushButton, PushButtDelElt, Pressed);
    RB_BIND(f, SegmentBar, SegButtWinIcDoss, Pressed);
    RB_BIND(f, PushButton, PushButtDebug, Pressed);
    RB_BIND(f, PushButton, PushButtDelList, Pressed);
    // PushButtDelList and PushButtResetReg each have a press, a contextual menu and a menu choice.
    // The ▼ labels bound below sit on their lower-right corners: DelList spans x 774–800 and y
    // 177–197, and its label x 791–799 and y 186–198.
    RB_BIND(f, PushButton, PushButtDelList, ConstructContextualMenu);
    RB_BIND(f, PushButton, PushButtDelList, ContextualMenuItemSelected);
    RB_BIND(f, PushButton, PushButtResetReg, Pressed);
    RB_BIND(f, PushButton, PushButtResetReg, ConstructContextualMenu);
    RB_BIND(f, PushButton, PushButtResetReg, ContextualMenuItemSelected);
    // These four bindings reach two bodies, since the LabPopArwResetReg handlers forward to the
    // LabPopArwDelList ones.
    RB_BIND(f, TextLabel, LabPopArwDelList, MouseEnter);
    RB_BIND(f, TextLabel, LabPopArwDelList, MouseExit);
    RB_BIND(f, TextLabel, LabPopArwResetReg, MouseEnter);
    RB_BIND(f, TextLabel, LabPopArwResetReg, MouseExit);
    RB_BIND(f, SegmentBar, SegButtWinClDoss, Pressed);
    // A contextual click on the export button exports the extensions alone.
    PushButtPressPapList()->SetPressedByContextualClick(true);

    // The objects with no place hand themselves to their handlers.
    objTimerTrait_->SetAction([this] { TimerTrait_Action(*objTimerTrait_); });
    // TimerOpenDoc, TimerVerMaJ and TimerQuit get an action only, with no fault action.
    objTimerOpenDoc_->SetAction([this] { TimerOpenDoc_Action(*objTimerOpenDoc_); });
    objTimerVerMaJ_->SetAction([this] { TimerVerMaJ_Action(*objTimerVerMaJ_); });
    objTimerQuit_->SetAction([this] { TimerQuit_Action(*objTimerQuit_); });
    objTimerDropElts_->SetAction([this] { TimerDropElts_Action(*objTimerDropElts_); });
    // Only TimerTrait and TimerDropElts get a fault action. StopAfterFault is given the timer and
    // the finishing call to run: FinTimerTrait, or FinDropElts with the timer.
    objTimerTrait_->SetFaultAction([this] { StopAfterFault(*objTimerTrait_, [this] { FinTimerTrait(); }); });
    objTimerDropElts_->SetFaultAction(
        [this] { StopAfterFault(*objTimerDropElts_, [this] { FinDropElts(*objTimerDropElts_); }); });
    // The thread's body and its end action are separate handlers; EndDropEltsThread takes no
    // argument.
    objThreadDropElts_->SetBody([this] { ThreadDropElts_Run(*objThreadDropElts_); });
    objThreadDropElts_->SetEndAction([this] { EndDropEltsThread(); });
    // The reply's bytes are decoded as UTF-8 before URLCnctVerMaJ_ContentReceived sees them,
    // together with the address and status the client reports.
    objURLCnctVerMaJ_->ContentReceived = [this](const QString& url, int status, const QByteArray& content) {
        URLCnctVerMaJ_ContentReceived(*objURLCnctVerMaJ_, url, status, QString::fromUtf8(content));
    };
    // The client's error number and message pass through unchanged.
    objURLCnctVerMaJ_->Error = [this](int number, const QString& message) {
        URLCnctVerMaJ_Error(*objURLCnctVerMaJ_, number, message);
    };
    // These eight names are the handlers set by hand above: the five SetAction calls, SetBody,
    // ContentReceived and Error. The two fault actions and the end action are not among them.
    for (const char* h : {"TimerTrait_Action", "TimerOpenDoc_Action", "TimerVerMaJ_Action",
                          "TimerQuit_Action", "TimerDropElts_Action", "ThreadDropElts_Run",
                          "URLCnctVerMaJ_ContentReceived", "URLCnctVerMaJ_Error"})
        f.NoteBound(QString::fromLatin1(h));
}

// --- Shared handler bodies of the form --------------------------------------

// The five check boxes of the names group run one body.
void WinMain::CheckBoxPrefix_ValueChanged(CheckBox& box) {
    // box is the box that changed, so the shared body must take its sender from its argument
    // rather than from CheckBoxEpureNom.
    CheckBoxEpureNom_ValueChanged(box);
}
void WinMain::CheckBoxSuffix_ValueChanged(CheckBox& box) {
    // Same forward as above, with CheckBoxSuffix as the sender.
    CheckBoxEpureNom_ValueChanged(box);
}
void WinMain::CheckBoxRemplTxt_ValueChanged(CheckBox& box) {
    CheckBoxEpureNom_ValueChanged(box);
}
void WinMain::CheckBoxCasseSbl_ValueChanged(CheckBox& box) {
    CheckBoxEpureNom_ValueChanged(box);
}
// Both arrow labels run the same mouse bodies on the label they are given.
void WinMain::LabPopArwResetReg_MouseEnter(TextLabel& label) {
    // label is LabPopArwResetReg here, so the shared body acts on the arrow under the mouse, not
    // on the DelList one.
    LabPopArwDelList_MouseEnter(label);
}
void WinMain::LabPopArwResetReg_MouseExit(TextLabel& label) {
    // The exit body also works on the label it is given.
    LabPopArwDelList_MouseExit(label);
}
// Moving and resizing run one body.
void WinMain::Event_Moved() {
    // Start-up and the program's own changes of settings place the windows themselves.
    if (!Fncts::AinitProg) return;
    // The folder view settings window keeps its place beside this one, shown or not.
    ToolWindows::Get().placeFolderView();
}

void WinMain::Event_Resized() {
    // Resizing thus also returns early while Fncts::AinitProg is unset.
    Event_Moved();
}

// --- Control accessors -------------------------------------------------------
// Accessors of the single controls: each is found by its name in the form.
#define RB_CONTROL_ACCESSOR(Kind, Name)                                                                      \
    platform::Kind* WinMain::Name() const {                                                                  \
        return find<platform::Kind>(QStringLiteral(#Name));                                                  \
    }

// list_ caches the list. While find gives null the cache stays empty, and the next call searches
// again.
platform::MultiColumnList* WinMain::ListBoxFich() const {
    if (!list_) list_ = find<platform::MultiColumnList>(QStringLiteral("ListBoxFich"));
    return list_;
}
// Each macro line defines Name() returning find<Kind>("Name"), so the stringized name must match a
// row's name in kWinMainForm exactly, and Kind must match that row's kind.
RB_CONTROL_ACCESSOR(GroupBox, GroupBoxNom)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxEpureNom)
platform::RadioButton* WinMain::RadioButtCasseNom(int64_t index) const {
    // index is the table's set index, 0 to 3 here. The set is looked up through form_ on every
    // call, since find's cache does not hold sets.
    return form_->Set<RadioButton>(QStringLiteral("RadioButtCasseNom")).Element(index);
}
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxPrefix)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxSuffix)
RB_CONTROL_ACCESSOR(TextEntryField, EditFieldPrefix)
RB_CONTROL_ACCESSOR(TextEntryField, EditFieldSuffix)
RB_CONTROL_ACCESSOR(TextEntryField, EditFieldRechTxt)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxRemplTxt)
RB_CONTROL_ACCESSOR(TextEntryField, TextFieldPSfix)
RB_CONTROL_ACCESSOR(SpinArrows, UpDwnArrPSfix)
RB_CONTROL_ACCESSOR(TextLabel, LabelPlusMoins)
RB_CONTROL_ACCESSOR(TextEntryField, EditFieldRemplTxt)
RB_CONTROL_ACCESSOR(TextLabel, LabelPar)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxCasseSbl)
RB_CONTROL_ACCESSOR(GroupBox, GroupBoxExtCasse)
platform::RadioButton* WinMain::RadioButtCasseExt(int64_t index) const {
    // Set indexes 0 to 3, laid out top to bottom as in the names group.
    return form_->Set<RadioButton>(QStringLiteral("RadioButtCasseExt")).Element(index);
}
RB_CONTROL_ACCESSOR(GroupBox, GroupBoxExtMasq)
platform::RadioButton* WinMain::RadioButtMasqueExt(int64_t index) const {
    // The table builds these in the order 0, 2, 1, so Element(1) is the Masquer button at top 448,
    // not the second one built.
    return form_->Set<RadioButton>(QStringLiteral("RadioButtMasqueExt")).Element(index);
}
RB_CONTROL_ACCESSOR(GroupBox, GroupBoxExtAdd)
platform::RadioButton* WinMain::RadioButtAjoutExt(int64_t index) const {
    // Set indexes 0 to 3. Index 2 has tab index 3 and index 3 has tab index 5, because
    // EditFieldAjoutExt and SegButtListExt take the tab places between them.
    return form_->Set<RadioButton>(QStringLiteral("RadioButtAjoutExt")).Element(index);
}
RB_CONTROL_ACCESSOR(TextEntryField, EditFieldAjoutExt)
RB_CONTROL_ACCESSOR(SegmentBar, SegButtListExt)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxContDoss)
RB_CONTROL_ACCESSOR(TextEntryField, EditFieldNivSsDoss)
RB_CONTROL_ACCESSOR(PushButton, PushButtTraiter)
RB_CONTROL_ACCESSOR(BusyWheel, ProgWheelTt)
RB_CONTROL_ACCESSOR(PopupList, PopupTailleTextListe)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxMajIcFinder)
RB_CONTROL_ACCESSOR(TextLabel, StaticTextNivSsDoss)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxEffTypeCreat)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxAliasOrg)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxListSsDoss)
RB_CONTROL_ACCESSOR(GroupBox, GroupBoxDateModif)
RB_CONTROL_ACCESSOR(TextEntryField, TextFieldSec)
RB_CONTROL_ACCESSOR(TextLabel, StaticTextSec)
RB_CONTROL_ACCESSOR(TextEntryField, TextFieldDateH)
platform::RadioButton* WinMain::RadioButtModifDate(int64_t index) const {
    // Three buttons, 0 to 2; index 2 is the one captioned ±, beside TextFieldSec.
    return form_->Set<RadioButton>(QStringLiteral("RadioButtModifDate")).Element(index);
}
RB_CONTROL_ACCESSOR(SpinArrows, UpDwnArrSec)
RB_CONTROL_ACCESSOR(SegmentBar, SegButtCalend)
platform::EventTimer* WinMain::TimerTrait() const {
    // Null until CreateControls. The unique_ptr keeps ownership, and callers get only the pointer.
    return objTimerTrait_.get();
}
platform::EventTimer* WinMain::TimerOpenDoc() const {
    return objTimerOpenDoc_.get();
}
RB_CONTROL_ACCESSOR(DrawingCanvas, CanvDrag)
platform::EventTimer* WinMain::TimerVerMaJ() const {
    return objTimerVerMaJ_.get();
}
RB_CONTROL_ACCESSOR(PushButton, PushButtPressPapList)
RB_CONTROL_ACCESSOR(PushButton, PushButtReordNoList)
RB_CONTROL_ACCESSOR(GroupBox, GroupBoxVerrouill)
platform::RadioButton* WinMain::RadioButtVerrouil(int64_t index) const {
    // Element(2) returns the RdButtVerrouiller button at top 472, though it is built second;
    // Element(1) is the one at 448.
    return form_->Set<RadioButton>(QStringLiteral("RadioButtVerrouil")).Element(index);
}
platform::EventTimer* WinMain::TimerQuit() const {
    return objTimerQuit_.get();
}
platform::EventTimer* WinMain::TimerDropElts() const {
    return objTimerDropElts_.get();
}
platform::WorkerThread* WinMain::ThreadDropElts() const {
    return objThreadDropElts_.get();
}
// The set has a single member, index 0, which is the one openControls raises.
platform::TextLabel* WinMain::LabBlockUI(int64_t index) const {
    return form_->Set<TextLabel>(QStringLiteral("LabBlockUI")).Element(index);
}
// When FaqAddress is empty, this button's tooltip has lost its FAQ mention in CreateControls.
RB_CONTROL_ACCESSOR(PushButton, PushButtShas)
RB_CONTROL_ACCESSOR(PushButton, PushButtInfo)
RB_CONTROL_ACCESSOR(PushButton, PushButtAddDoss)
RB_CONTROL_ACCESSOR(PushButton, PushButtAddFich)
RB_CONTROL_ACCESSOR(PushButton, PushButtDelElt)
RB_CONTROL_ACCESSOR(SegmentBar, SegButtWinIcDoss)
RB_CONTROL_ACCESSOR(PushButton, PushButtDebug)
RB_CONTROL_ACCESSOR(TextEntryField, TextFieldTest)
RB_CONTROL_ACCESSOR(PushButton, PushButtDelList)
RB_CONTROL_ACCESSOR(PushButton, PushButtResetReg)
platform::HttpsClient* WinMain::URLCnctVerMaJ() const {
    // Null before CreateControls, like the timers and the thread.
    return objURLCnctVerMaJ_.get();
}
// These two ▼ labels sit over PushButtDelList and PushButtResetReg and share their mouse bodies.
RB_CONTROL_ACCESSOR(TextLabel, LabPopArwDelList)
RB_CONTROL_ACCESSOR(TextLabel, LabPopArwResetReg)
RB_CONTROL_ACCESSOR(SegmentBar, SegButtWinClDoss)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxListInvis)

// --- Menu-item accessors -----------------------------------------------------
platform::MenuEntry* WinMain::AideMenu() const {
    // Like every menu accessor below, this goes through menuItem, so it throws std::logic_error
    // before Layout has attached the menu bar.
    return menuItem(QStringLiteral("AideMenu"));
}
platform::MenuEntry* WinMain::AppleVMaJ() const {
    return menuItem(QStringLiteral("AppleVMaJ"));
}
// Separators are named entries too, reached like any other item.
platform::MenuEntry* WinMain::UntitledSeparator6() const {
    return menuItem(QStringLiteral("UntitledSeparator6"));
}
platform::MenuEntry* WinMain::AppleDon() const {
    return menuItem(QStringLiteral("AppleDon"));
}
platform::MenuEntry* WinMain::AppleApropos() const {
    return menuItem(QStringLiteral("AppleApropos"));
}
platform::MenuEntry* WinMain::UntitledSeparator0() const {
    return menuItem(QStringLiteral("UntitledSeparator0"));
}
platform::MenuEntry* WinMain::AideAide() const {
    return menuItem(QStringLiteral("AideAide"));
}
platform::MenuEntry* WinMain::Menu_WindowMenu() const {
    return menuItem(QStringLiteral("Menu_WindowMenu"));
}
platform::MenuEntry* WinMain::WinClDossMenu() const {
    return menuItem(QStringLiteral("WinClDossMenu"));
}
platform::MenuEntry* WinMain::WinProgMenu() const {
    return menuItem(QStringLiteral("WinProgMenu"));
}
platform::MenuEntry* WinMain::UntitledSeparator7() const {
    return menuItem(QStringLiteral("UntitledSeparator7"));
}
platform::MenuEntry* WinMain::WinTteFenPplan() const {
    return menuItem(QStringLiteral("WinTteFenPplan"));
}
platform::MenuEntry* WinMain::EditMenu() const {
    return menuItem(QStringLiteral("EditMenu"));
}
platform::MenuEntry* WinMain::ApplePrefs() const {
    return menuItem(QStringLiteral("ApplePrefs"));
}
platform::MenuEntry* WinMain::UntitledSeparator() const {
    return menuItem(QStringLiteral("UntitledSeparator"));
}
platform::MenuEntry* WinMain::EditSelectAll() const {
    return menuItem(QStringLiteral("EditSelectAll"));
}
platform::MenuEntry* WinMain::EditClear() const {
    return menuItem(QStringLiteral("EditClear"));
}
platform::MenuEntry* WinMain::EditPaste() const {
    return menuItem(QStringLiteral("EditPaste"));
}
platform::MenuEntry* WinMain::EditCopy() const {
    return menuItem(QStringLiteral("EditCopy"));
}
platform::MenuEntry* WinMain::EditCut() const {
    return menuItem(QStringLiteral("EditCut"));
}
platform::MenuEntry* WinMain::UntitledSeparator5() const {
    return menuItem(QStringLiteral("UntitledSeparator5"));
}
platform::MenuEntry* WinMain::EditUndo() const {
    return menuItem(QStringLiteral("EditUndo"));
}
platform::MenuEntry* WinMain::FichMenu() const {
    return menuItem(QStringLiteral("FichMenu"));
}
// Each call asks FindItem again; unlike find, nothing is cached here.
platform::MenuEntry* WinMain::FichierQuitter() const {
    return menuItem(QStringLiteral("FichierQuitter"));
}
platform::MenuEntry* WinMain::UntitledSeparator2() const {
    return menuItem(QStringLiteral("UntitledSeparator2"));
}
platform::MenuEntry* WinMain::FichierVisiblDoss() const {
    return menuItem(QStringLiteral("FichierVisiblDoss"));
}
platform::MenuEntry* WinMain::FichierVisiblFile() const {
    return menuItem(QStringLiteral("FichierVisiblFile"));
}
platform::MenuEntry* WinMain::FichierS_LinkDoss() const {
    return menuItem(QStringLiteral("FichierS_LinkDoss"));
}
platform::MenuEntry* WinMain::FichierS_LinkFich() const {
    return menuItem(QStringLiteral("FichierS_LinkFich"));
}
platform::MenuEntry* WinMain::FichierAliasDoss() const {
    return menuItem(QStringLiteral("FichierAliasDoss"));
}
platform::MenuEntry* WinMain::FichierAliasFich() const {
    return menuItem(QStringLiteral("FichierAliasFich"));
}
platform::MenuEntry* WinMain::FichierEffDoss() const {
    return menuItem(QStringLiteral("FichierEffDoss"));
}
platform::MenuEntry* WinMain::FichierEffFich() const {
    return menuItem(QStringLiteral("FichierEffFich"));
}
platform::MenuEntry* WinMain::FichierCopiDoss() const {
    return menuItem(QStringLiteral("FichierCopiDoss"));
}
platform::MenuEntry* WinMain::FichierCopiFile() const {
    return menuItem(QStringLiteral("FichierCopiFile"));
}
platform::MenuEntry* WinMain::UntitledSeparator3() const {
    return menuItem(QStringLiteral("UntitledSeparator3"));
}
platform::MenuEntry* WinMain::FichierInvVisSelElts() const {
    return menuItem(QStringLiteral("FichierInvVisSelElts"));
}
platform::MenuEntry* WinMain::FichierS_LinkSelElts() const {
    return menuItem(QStringLiteral("FichierS_LinkSelElts"));
}
platform::MenuEntry* WinMain::FichierAliasSelElts() const {
    return menuItem(QStringLiteral("FichierAliasSelElts"));
}
platform::MenuEntry* WinMain::FichierEffSelElts() const {
    return menuItem(QStringLiteral("FichierEffSelElts"));
}
platform::MenuEntry* WinMain::FichierCopiSelElts() const {
    return menuItem(QStringLiteral("FichierCopiSelElts"));
}
platform::MenuEntry* WinMain::UntitledSeparator4() const {
    return menuItem(QStringLiteral("UntitledSeparator4"));
}
platform::MenuEntry* WinMain::FichierStop() const {
    return menuItem(QStringLiteral("FichierStop"));
}
platform::MenuEntry* WinMain::FichierTraiter() const {
    return menuItem(QStringLiteral("FichierTraiter"));
}
platform::MenuEntry* WinMain::UntitledSeparator1() const {
    return menuItem(QStringLiteral("UntitledSeparator1"));
}
platform::MenuEntry* WinMain::FichierAddDoss() const {
    return menuItem(QStringLiteral("FichierAddDoss"));
}
// The name passed must match the entry's name in the menu bar that Layout attached.
platform::MenuEntry* WinMain::FichierAddFich() const {
    return menuItem(QStringLiteral("FichierAddFich"));
}
