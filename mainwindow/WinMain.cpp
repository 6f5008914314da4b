#include "mainwindow/WinMain.h"

#include "menus/MenuBar1.h"
#include "platform/BusyWheel.h"
#include "platform/CheckBox.h"
#include "platform/DrawingCanvas.h"
#include "platform/EventTimer.h"
#include "platform/GroupBox.h"
#include "platform/HttpsClient.h"
#include "platform/MenuEntry.h"
#include "platform/MultiColumnList.h"
#include "platform/PopupList.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/SegmentBar.h"
#include "platform/SpinArrows.h"
#include "platform/TabOrder.h"
#include "platform/TextEntryField.h"
#include "platform/TextLabel.h"
#include "platform/WorkerThread.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/folderview/WinIcDoss.h"

#include <QColor>

using namespace platform;

namespace {

// Place, size, locked edges ("L", "T", "R", "B") and tab index.
void design(Control& c, int left, int top, int width, int height, const char* locks, int tab) {
    c.SetBounds(left, top, width, height);
    const QString l = QString::fromLatin1(locks);
    c.SetLocks(l.contains('L'), l.contains('T'), l.contains('R'), l.contains('B'));
    c.SetTabIndex(tab);
}

// Text fields are white with black text in both appearances; labels black.
void fieldColours(TextEntryField& f) {
    f.SetBackgroundColor(QColor(0xFF, 0xFF, 0xFF));
    f.SetTextColor(QColor(0x00, 0x00, 0x00));
}

void toggle(SegmentBar& bar, const QString& caption, int width) {
    bar.SetSelectionStyle(SegmentBar::SelectToggle);
    bar.AddSegment(caption, width, false);
    bar.SizeToFit();
}

} // namespace

WinMain::WinMain() {
    SetVisibleWhenBuilt(false);
}

WinMain::~WinMain() = default;

WinMain* WinMain::Instance() {
    return platform::Instance<WinMain>();
}

void WinMain::BuildForm() {
    Layout();
    CreateControls();
    ApplyTabOrder(this);
    openControls();
}

void WinMain::openControls() {
    ListBoxFich()->RaiseOpening();
    if (TextLabel* l = LabBlockUI(0)) l->RaiseOpening();
}

bool WinMain::IsEventImplemented(const QString& eventName) const {
    // The class declares no events of its own.
    (void)eventName;
    return false;
}

// The passes reach controls row after row: names are looked up once.
template <class C> C* WinMain::find(const QString& name) const {
    auto it = byName_.constFind(name);
    if (it != byName_.constEnd()) return dynamic_cast<C*>(it.value());
    Control* c = FindControl(name);
    if (c) byName_.insert(name, c);
    return dynamic_cast<C*>(c);
}

platform::MenuEntry* WinMain::menuItem(const QString& name) const {
    if (!menuBar_) throw std::logic_error("WinMain: the window has no menu bar");
    return menuBar_->FindItem(name);
}

// ---------------------------------------------------------------------------

void WinMain::Layout() {
    menuBar_ = MenuBar1::Instance();
    menuBar_->AttachTo(this);
    SetTitle(QStringLiteral("Rebaptor"));
    SetMinimumSize(820, 560);
    SetMaximumSize(32000, 32000);
    SetResizable(true);
    SetHasCloseBox(true);
    SetBounds(Left(), Top(), 820, 584);
}

void WinMain::CreateControls() {
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
}

void WinMain::_CreateControls0() {
    using namespace Localisation;
    setRadioButtCasseNom_ =
        std::make_unique<ControlSet<RadioButton>>(this, QStringLiteral("RadioButtCasseNom"));
    setRadioButtCasseExt_ =
        std::make_unique<ControlSet<RadioButton>>(this, QStringLiteral("RadioButtCasseExt"));
    setRadioButtMasqueExt_ =
        std::make_unique<ControlSet<RadioButton>>(this, QStringLiteral("RadioButtMasqueExt"));
    setRadioButtAjoutExt_ =
        std::make_unique<ControlSet<RadioButton>>(this, QStringLiteral("RadioButtAjoutExt"));
    setRadioButtCasseNom_->SetBinding([this](RadioButton& r) {
        r.ValueChanged = [this](RadioButton& e) { RadioButtCasseNom_ValueChanged(e); };
    });
    setRadioButtCasseExt_->SetBinding([this](RadioButton& r) {
        r.ValueChanged = [this](RadioButton& e) { RadioButtCasseExt_ValueChanged(e); };
    });
    setRadioButtMasqueExt_->SetBinding([this](RadioButton& r) {
        r.ValueChanged = [this](RadioButton& e) { RadioButtMasqueExt_ValueChanged(e); };
    });
    setRadioButtAjoutExt_->SetBinding([this](RadioButton& r) {
        r.ValueChanged = [this](RadioButton& e) { RadioButtAjoutExt_ValueChanged(e); };
    });

    // 1. The file list.
    auto* list = Make<MultiColumnList>();
    list->SetName(QStringLiteral("ListBoxFich"));
    list->SetColumnCount(10);
    list->SetHasHeader(true);
    list->SetInitialValue(ListBoxFichTitre());
    design(*list, 20, 14, 780, 158, "LTRB", 0);
    list->SetColumnWidths(QStringLiteral("40,*,40,25%,60,140,20,0,0,0"));
    list->SetMultipleSelection(true);
    list->SetFontSize(11);
    list->DropObject = [this](MultiColumnList& l, const DropItems& i, int64_t a) {
        ListBoxFich_DropObject(l, i, a);
    };
    list->PaintCellBackground = [this](MultiColumnList& l, Graphics& g, int64_t r, int64_t c) {
        return ListBoxFich_PaintCellBackground(l, g, r, c);
    };
    list->DragEnter = [this](MultiColumnList& l, const DropItems& i, int64_t a) {
        return ListBoxFich_DragEnter(l, i, a);
    };
    list->DragExit = [this](MultiColumnList& l, const DropItems& i, int64_t a) {
        ListBoxFich_DragExit(l, i, a);
    };
    list->CellPressed = [this](MultiColumnList& l, int64_t r, int64_t c, int64_t x, int64_t y) {
        return ListBoxFich_CellPressed(l, r, c, x, y);
    };
    list->RowComparison = [this](MultiColumnList& l, int64_t r1, int64_t r2, int64_t c, int64_t& res) {
        return ListBoxFich_RowComparison(l, r1, r2, c, res);
    };
    list->Opening = [this](MultiColumnList& l) { ListBoxFich_Opening(l); };

    // 2-19. The names group.
    auto* grNom = Make<GroupBox>();
    grNom->SetName(QStringLiteral("GroupBoxNom"));
    grNom->SetCaption(GrBoxNom());
    design(*grNom, 20, 261, 566, 126, "LRB", 6);

    auto* epure = Make<CheckBox>(grNom);
    epure->SetName(QStringLiteral("CheckBoxEpureNom"));
    epure->SetCaption(ChBoxEpureNom());
    design(*epure, 176, 358, 180, 20, "LB", 10);
    epure->SetValue(false);
    epure->ValueChanged = [this](CheckBox& b) { CheckBoxEpureNom_ValueChanged(b); };

    const QString casse[4] = {RdButtLaisser(), RdButtCasse1(), RdButtCasse2(), RdButtCasse3()};
    for (int i = 0; i < 4; ++i)
        setRadioButtCasseNom_->MakeElement(i, grNom, [&, i](RadioButton& r) {
            r.SetCaption(casse[i]);
            design(r, 34, 286 + 24 * i, 120, 20, "LB", i);
            if (i == 0) r.SetValue(true);
        });

    auto* prefix = Make<CheckBox>(grNom);
    prefix->SetName(QStringLiteral("CheckBoxPrefix"));
    prefix->SetCaption(ChBoxPrefix());
    design(*prefix, 176, 310, 104, 20, "LB", 5);
    prefix->ValueChanged = [this](CheckBox& b) { CheckBoxPrefix_ValueChanged(b); };

    auto* suffix = Make<CheckBox>(grNom);
    suffix->SetName(QStringLiteral("CheckBoxSuffix"));
    suffix->SetCaption(ChBoxSuffix());
    design(*suffix, 176, 334, 104, 20, "LB", 6);
    suffix->ValueChanged = [this](CheckBox& b) { CheckBoxSuffix_ValueChanged(b); };

    auto textField = [this](Control* parent, const char* name, const QString& text, int l, int t, int w,
                            int h, const char* locks, int tab) {
        auto* f = Make<TextEntryField>(parent);
        f->SetName(QString::fromLatin1(name));
        fieldColours(*f);
        design(*f, l, t, w, h, locks, tab);
        f->SetText(text);
        return f;
    };
    auto* fPrefix = textField(grNom, "EditFieldPrefix", QStringLiteral("A-"), 288, 309, 286, 22, "LRB", 8);
    fPrefix->TextChanged = [this](TextEntryField& f) { EditFieldPrefix_TextChanged(f); };
    auto* fSuffix = textField(grNom, "EditFieldSuffix", QStringLiteral("-B"), 288, 333, 286, 22, "LRB", 9);
    fSuffix->TextChanged = [this](TextEntryField& f) { EditFieldSuffix_TextChanged(f); };
    auto* fRech = textField(grNom, "EditFieldRechTxt", QStringLiteral("ABC"), 288, 285, 124, 22, "LRB", 0);
    fRech->TextChanged = [this](TextEntryField& f) { EditFieldRechTxt_TextChanged(f); };

    auto* rempl = Make<CheckBox>(grNom);
    rempl->SetName(QStringLiteral("CheckBoxRemplTxt"));
    rempl->SetCaption(ChBoxRemplTxt());
    design(*rempl, 176, 286, 104, 20, "LB", 4);
    rempl->ValueChanged = [this](CheckBox& b) { CheckBoxRemplTxt_ValueChanged(b); };

    auto* psfix = textField(grNom, "TextFieldPSfix", QStringLiteral("999"), 446, 357, 107, 22, "RB", 11);
    psfix->SetTooltip(TxtFieldPSfix_HT());
    psfix->SetTextAlignment(TextEntryField::AlignRight);
    psfix->TextChanged = [this](TextEntryField& f) { TextFieldPSfix_TextChanged(f); };

    auto* arrPs = Make<SpinArrows>(grNom);
    arrPs->SetName(QStringLiteral("UpDwnArrPSfix"));
    arrPs->SetTooltip(UpDownArr_HT());
    design(*arrPs, 561, 357, 13, 23, "RB", 12);
    arrPs->DownPressed = [this](SpinArrows& a) { UpDwnArrPSfix_DownPressed(a); };
    arrPs->UpPressed = [this](SpinArrows& a) { UpDwnArrPSfix_UpPressed(a); };

    auto* plusMoins = Make<TextLabel>(grNom);
    plusMoins->SetName(QStringLiteral("LabelPlusMoins"));
    plusMoins->SetTextColor(QColor(0, 0, 0));
    plusMoins->SetText(QStringLiteral("±"));
    design(*plusMoins, 428, 358, 15, 20, "RB", 13);

    auto* fRempl = textField(grNom, "EditFieldRemplTxt", QStringLiteral("ABC"), 450, 285, 124, 22, "RB", 1);
    fRempl->TextChanged = [this](TextEntryField& f) { EditFieldRemplTxt_TextChanged(f); };

    auto* par = Make<TextLabel>(grNom);
    par->SetName(QStringLiteral("LabelPar"));
    par->SetTextColor(QColor(0, 0, 0));
    par->SetText(StTextPar());
    par->SetTextAlignment(TextLabel::AlignCenter);
    design(*par, 416, 286, 30, 20, "RB", 14);

    auto* casseSbl = Make<CheckBox>(grNom);
    casseSbl->SetName(QStringLiteral("CheckBoxCasseSbl"));
    casseSbl->SetCaption(ChBoxCasseSbl());
    casseSbl->SetTooltip(ChBoxCasseSbl_HT());
    design(*casseSbl, 365, 358, 50, 20, "RB", 15);
    casseSbl->SetValue(true);
    casseSbl->ValueChanged = [this](CheckBox& b) { CheckBoxCasseSbl_ValueChanged(b); };

    // 20-28. Extension case and visibility groups.
    auto* grCasse = Make<GroupBox>();
    grCasse->SetName(QStringLiteral("GroupBoxExtCasse"));
    grCasse->SetCaption(QStringLiteral(" "));
    design(*grCasse, 247, 399, 150, 126, "LB", 9);
    for (int i = 0; i < 4; ++i)
        setRadioButtCasseExt_->MakeElement(i, grCasse, [&, i](RadioButton& r) {
            r.SetCaption(casse[i]);
            design(r, 261, 424 + 24 * i, 120, 20, "LB", i);
            if (i == 0) r.SetValue(true);
        });

    auto* grMasq = Make<GroupBox>();
    grMasq->SetName(QStringLiteral("GroupBoxExtMasq"));
    grMasq->SetCaption(QStringLiteral(" "));
    design(*grMasq, 404, 399, 150, 102, "LB", 10);
    const QString masque[3] = {RdButtLaisser(), RdButtMasquer(), RdButtAfficher()};
    for (int i : {0, 2, 1})
        setRadioButtMasqueExt_->MakeElement(i, grMasq, [&, i](RadioButton& r) {
            r.SetCaption(masque[i]);
            design(r, 418, 424 + 24 * i, 120, 20, "LB", i);
            if (i == 0) r.SetValue(true);
            // Extensions are always visible here: the choice stays on "Laisser".
            r.SetEnabled(false);
        });

    // 29-30. Extension adding group and its first choice.
    auto* grAdd = Make<GroupBox>();
    grAdd->SetName(QStringLiteral("GroupBoxExtAdd"));
    grAdd->SetCaption(GrBoxExt());
    design(*grAdd, 20, 399, 220, 126, "LB", 8);
    setRadioButtAjoutExt_->MakeElement(0, grAdd, [&](RadioButton& r) {
        r.SetCaption(RdButtLaisser());
        design(r, 34, 424, 120, 20, "LB", 0);
        r.SetValue(true);
    });
}

void WinMain::_CreateControls1() {
    using namespace Localisation;
    GroupBox* grAdd = GroupBoxExtAdd();
    auto textField = [this](Control* parent, const char* name, const QString& text, int l, int t, int w,
                            int h, const char* locks, int tab) {
        auto* f = Make<TextEntryField>(parent);
        f->SetName(QString::fromLatin1(name));
        fieldColours(*f);
        design(*f, l, t, w, h, locks, tab);
        f->SetText(text);
        return f;
    };
    auto checkBox = [this](const char* name, const QString& caption, int l, int t, int w, int h, int tab) {
        auto* b = Make<CheckBox>();
        b->SetName(QString::fromLatin1(name));
        b->SetCaption(caption);
        design(*b, l, t, w, h, "LB", tab);
        return b;
    };
    auto button = [this](const char* name, const QString& caption, int l, int t, int w, int h,
                         const char* locks, int tab) {
        auto* b = Make<PushButton>();
        b->SetName(QString::fromLatin1(name));
        b->SetCaption(caption);
        design(*b, l, t, w, h, locks, tab);
        return b;
    };

    setRadioButtAjoutExt_->MakeElement(1, grAdd, [&](RadioButton& r) {
        r.SetCaption(RdButtAjoutExt1());
        design(r, 34, 448, 120, 20, "LB", 1);
    });
    setRadioButtAjoutExt_->MakeElement(2, grAdd, [&](RadioButton& r) {
        r.SetCaption(RdButtAjoutExt2());
        design(r, 34, 472, 120, 20, "LB", 3);
    });
    auto* ajExt = textField(grAdd, "EditFieldAjoutExt", QStringLiteral(".txt"), 162, 447, 66, 22, "LB", 2);
    ajExt->TextChanged = [this](TextEntryField& f) { EditFieldAjoutExt_TextChanged(f); };
    setRadioButtAjoutExt_->MakeElement(3, grAdd, [&](RadioButton& r) {
        r.SetCaption(RdButtAjoutExt3());
        design(r, 34, 496, 120, 20, "LB", 5);
    });

    // Designed locked right inside a group locked left: it would leave its
    // group when the window widens. Held to the group's left edge instead.
    auto* segExt = Make<SegmentBar>(grAdd);
    segExt->SetName(QStringLiteral("SegButtListExt"));
    segExt->SetTooltip(Btn_AffListExt_HT());
    design(*segExt, 160, 471, 24, 24, "LB", 6);
    toggle(*segExt, QStringLiteral("☰"), 24);
    segExt->Pressed = [this](SegmentBar& b, int64_t s) { SegButtListExt_Pressed(b, s); };

    auto* contDoss = checkBox("CheckBoxContDoss", ChBoxContDoss(), 20, 207, 240, 20, 1);
    contDoss->ValueChanged = [this](CheckBox& b) { CheckBoxContDoss_ValueChanged(b); };

    auto* niv = textField(nullptr, "EditFieldNivSsDoss", QStringLiteral("10"), 264, 230, 50, 22, "LB", 4);
    niv->SetTextAlignment(TextEntryField::AlignRight);
    niv->SetInputMask(QStringLiteral("9999"));
    niv->TextChanged = [this](TextEntryField& f) { EditFieldNivSsDoss_TextChanged(f); };

    auto* traiter = button("PushButtTraiter", Btn_Traiter(), 680, 544, 120, 20, "RB", 21);
    traiter->Pressed = [this](PushButton& b) { PushButtTraiter_Pressed(b); };

    auto* wheel = Make<BusyWheel>();
    wheel->SetName(QStringLiteral("ProgWheelTt"));
    design(*wheel, 621, 546, 16, 16, "RB", 8);
    wheel->SetVisible(false);

    auto* popup = Make<PopupList>();
    popup->SetName(QStringLiteral("PopupTailleTextListe"));
    popup->SetTooltip(PopupTtList_HT());
    design(*popup, 20, 176, 60, 20, "LB", 15);
    for (int size = 9; size <= 16; ++size)
        popup->AddRow(QString::number(size));
    popup->SetSelectedRowIndex(2);
    popup->SelectionChanged = [this](PopupList& p, int64_t row) {
        PopupTailleTextListe_SelectionChanged(p, row);
    };

    auto* majIc = checkBox("CheckBoxMajIcFinder", ChBoxMajIcFinder(), 172, 544, 402, 20, 16);
    majIc->SetVisible(false);

    auto* nivLab = Make<TextLabel>();
    nivLab->SetName(QStringLiteral("StaticTextNivSsDoss"));
    nivLab->SetTextColor(QColor(0, 0, 0));
    nivLab->SetText(StTextNivSsDoss());
    design(*nivLab, 20, 231, 240, 20, "LB", 3);

    auto* effTC = checkBox("CheckBoxEffTypeCreat", ChBoxEffTypeCreat(), 404, 505, 206, 20, 8);
    effTC->SetEnabled(false);

    auto* aliasOrg = checkBox("CheckBoxAliasOrg", ChBoxAliasOrg(), 335, 231, 240, 20, 5);
    aliasOrg->SetValue(true);
    checkBox("CheckBoxListSsDoss", ChBoxListSsDoss(), 335, 207, 240, 20, 2);

    // Modification date group.
    auto* grDate = Make<GroupBox>();
    grDate->SetName(QStringLiteral("GroupBoxDateModif"));
    grDate->SetCaption(GrBoxDateModif());
    design(*grDate, 600, 261, 200, 126, "RB", 11);

    auto* sec = textField(grDate, "TextFieldSec", QStringLiteral("999"), 652, 333, 107, 22, "RB", 4);
    sec->SetTextAlignment(TextEntryField::AlignRight);
    sec->TextChanged = [this](TextEntryField& f) { TextFieldSec_TextChanged(f); };

    auto* secLab = Make<TextLabel>(grDate);
    secLab->SetName(QStringLiteral("StaticTextSec"));
    secLab->SetTextColor(QColor(0, 0, 0));
    secLab->SetText(StTextSec());
    design(*secLab, 763, 334, 12, 20, "RB", 5);

    auto* dateH = textField(grDate, "TextFieldDateH", QStringLiteral("13/03/2009 19:03:02"), 614, 358, 174,
                            22, "RB", 7);
    dateH->SetTextAlignment(TextEntryField::AlignLeft);
    dateH->SetReadOnly(true);

    setRadioButtModifDate_ =
        std::make_unique<ControlSet<RadioButton>>(this, QStringLiteral("RadioButtModifDate"));
    setRadioButtModifDate_->SetBinding([this](RadioButton& r) {
        r.ValueChanged = [this](RadioButton& e) { RadioButtModifDate_ValueChanged(e); };
    });
    const QString dateCaps[3] = {RdButtLaisser(), RdButtDate(), QStringLiteral("±")};
    const int dateTops[3] = {286, 310, 334}, dateWidths[3] = {120, 150, 36}, dateTabs[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        setRadioButtModifDate_->MakeElement(i, grDate, [&, i](RadioButton& r) {
            r.SetCaption(dateCaps[i]);
            design(r, 614, dateTops[i], dateWidths[i], 20, "RB", dateTabs[i]);
            if (i == 0) r.SetValue(true);
        });

    auto* arrSec = Make<SpinArrows>(grDate);
    arrSec->SetName(QStringLiteral("UpDwnArrSec"));
    arrSec->SetTooltip(UpDownArr_HT());
    design(*arrSec, 775, 333, 13, 23, "RB", 6);
    arrSec->DownPressed = [this](SpinArrows& a) { UpDwnArrSec_DownPressed(a); };
    arrSec->UpPressed = [this](SpinArrows& a) { UpDwnArrSec_UpPressed(a); };

    auto* segCal = Make<SegmentBar>(grDate);
    segCal->SetName(QStringLiteral("SegButtCalend"));
    design(*segCal, 760, 309, 24, 24, "RB", 9);
    toggle(*segCal, QStringLiteral("⧲"), 24);
    segCal->Pressed = [this](SegmentBar& b, int64_t s) { SegButtCalend_Pressed(b, s); };

    objTimerTrait_ = std::make_unique<EventTimer>([this] { TimerTrait_Action(*objTimerTrait_); }, 10,
                                                  EventTimer::Mode::Off);
    objTimerOpenDoc_ = std::make_unique<EventTimer>([this] { TimerOpenDoc_Action(*objTimerOpenDoc_); }, 10,
                                                    EventTimer::Mode::Off);

    auto* canv = Make<DrawingCanvas>();
    canv->SetName(QStringLiteral("CanvDrag"));
    design(*canv, 591, 546, 20, 20, "", 24);
    canv->SetVisible(false);
    canv->SetEnabled(false);
    canv->SetTransparent(true);
    canv->Paint = [this](DrawingCanvas& c, Graphics& g, const std::vector<QRect>& a) {
        CanvDrag_Paint(c, g, a);
    };

    objTimerVerMaJ_ = std::make_unique<EventTimer>([this] { TimerVerMaJ_Action(*objTimerVerMaJ_); }, 1,
                                                   EventTimer::Mode::Off);

    auto* pressPap = button("PushButtPressPapList", QStringLiteral("⧉"), 121, 177, 26, 20, "LB", 25);
    pressPap->SetTooltip(Btn_PressPapList_HT());
    pressPap->SetTabStop(false);
    pressPap->Pressed = [this](PushButton& b) { PushButtPressPapList_Pressed(b); };
    auto* reord = button("PushButtReordNoList", QStringLiteral("⇅"), 92, 177, 26, 20, "LB", 26);
    reord->SetTooltip(Btn_ReordNoList_HT());
    reord->SetTabStop(false);
    reord->Pressed = [this](PushButton& b) { PushButtReordNoList_Pressed(b); };
}

void WinMain::_CreateControls2() {
    using namespace Localisation;
    auto button = [this](const char* name, const QString& caption, int l, int t, int w, int h,
                         const char* locks, int tab) {
        auto* b = Make<PushButton>();
        b->SetName(QString::fromLatin1(name));
        b->SetCaption(caption);
        design(*b, l, t, w, h, locks, tab);
        return b;
    };

    auto* grVer = Make<GroupBox>();
    grVer->SetName(QStringLiteral("GroupBoxVerrouill"));
    grVer->SetCaption(GrBoxVerrouill());
    design(*grVer, 650, 399, 150, 102, "RB", 27);

    setRadioButtVerrouil_ =
        std::make_unique<ControlSet<RadioButton>>(this, QStringLiteral("RadioButtVerrouil"));
    setRadioButtVerrouil_->SetBinding([this](RadioButton& r) {
        r.ValueChanged = [this](RadioButton& e) { RadioButtVerrouil_ValueChanged(e); };
    });
    // Index order is top to bottom; the tab order follows the build order 0, 2, 1.
    const QString verCaps[3] = {RdButtLaisser(), RdButtDeverrouill(), RdButtVerrouiller()};
    const int verTabs[3] = {0, 2, 1};
    for (int i : {0, 2, 1})
        setRadioButtVerrouil_->MakeElement(i, grVer, [&, i](RadioButton& r) {
            r.SetCaption(verCaps[i]);
            design(r, 664, 424 + 24 * i, 120, 20, "RB", verTabs[i]);
            if (i == 0) r.SetValue(true);
        });

    objTimerQuit_ =
        std::make_unique<EventTimer>([this] { TimerQuit_Action(*objTimerQuit_); }, 10, EventTimer::Mode::Off);
    objTimerDropElts_ = std::make_unique<EventTimer>([this] { TimerDropElts_Action(*objTimerDropElts_); }, 10,
                                                     EventTimer::Mode::Off);
    objThreadDropElts_ = std::make_unique<WorkerThread>();
    objThreadDropElts_->SetPriority(9);
    objThreadDropElts_->SetStackSize(1048576);
    objThreadDropElts_->SetBody([this] { ThreadDropElts_Run(*objThreadDropElts_); });

    setLabBlockUI_ = std::make_unique<ControlSet<TextLabel>>(this, QStringLiteral("LabBlockUI"));
    setLabBlockUI_->SetBinding(
        [this](TextLabel& l) { l.Opening = [this](TextLabel& e) { LabBlockUI_Opening(e); }; });
    setLabBlockUI_->MakeElement(0, nullptr, [](TextLabel& l) {
        l.SetTextColor(QColor(255, 0, 0));
        design(l, 0, 0, 16, 16, "LT", 29);
        l.SetText(QStringLiteral("UI"));
        l.SetTextAlignment(TextLabel::AlignCenter);
        l.SetVisible(false);
    });

    auto* shas = button("PushButtShas", QStringLiteral("※"), 629, 177, 26, 20, "RB", 30);
    shas->SetTooltip(Btn_ChkSha_HT());
    shas->Pressed = [this](PushButton& b) { PushButtShas_Pressed(b); };
    auto* info = button("PushButtInfo", QStringLiteral("?"), 658, 177, 26, 20, "RB", 31);
    info->SetTooltip(Btn_Info_HT());
    info->Pressed = [this](PushButton& b) { PushButtInfo_Pressed(b); };
    auto* addDoss = button("PushButtAddDoss", QStringLiteral("ƒ"), 687, 177, 26, 20, "RB", 32);
    addDoss->SetTooltip(Btn_AddDoss_HT());
    addDoss->Pressed = [this](PushButton& b) { PushButtAddDoss_Pressed(b); };
    auto* addFich = button("PushButtAddFich", QStringLiteral("+"), 716, 177, 26, 20, "RB", 33);
    addFich->SetTooltip(Btn_AddFich_HT());
    addFich->Pressed = [this](PushButton& b) { PushButtAddFich_Pressed(b); };
    auto* delElt = button("PushButtDelElt", QStringLiteral("-"), 745, 177, 26, 20, "RB", 34);
    delElt->SetTooltip(Btn_Del_HT());
    delElt->Pressed = [this](PushButton& b) { PushButtDelElt_Pressed(b); };

    auto* segIc = Make<SegmentBar>();
    segIc->SetName(QStringLiteral("SegButtWinIcDoss"));
    design(*segIc, 676, 230, 124, 24, "RB", 36);
    toggle(*segIc, Btn_WinIc(), 124);
    segIc->Pressed = [this](SegmentBar& b, int64_t s) { SegButtWinIcDoss_Pressed(b, s); };
    // Folder-window view settings cannot be applied here: the user never toggles that
    // window; it shows only when the preferences say it was shown.
    segIc->SetEnabled(false);

    auto* debug = button("PushButtDebug", QStringLiteral("Debug Butt"), 172, 177, 80, 20, "LB", 37);
    debug->SetVisible(false);
    debug->Pressed = [this](PushButton& b) { PushButtDebug_Pressed(b); };

    // The shipped form holds no folder path of its own.
    auto* test = Make<TextEntryField>();
    test->SetName(QStringLiteral("TextFieldTest"));
    fieldColours(*test);
    design(*test, 262, 176, 339, 22, "LRB", 38);
    test->SetVisible(false);

    // Both buttons get tooltips of their own (the design gave them the add-file one).
    auto* delList = button("PushButtDelList", QStringLiteral("Ø"), 774, 177, 26, 20, "RB", 39);
    delList->SetTooltip(Btn_ResetList());
    delList->Pressed = [this](PushButton& b) { PushButtDelList_Pressed(b); };
    delList->ConstructContextualMenu = [this](PushButton& b, MenuEntry& base, int64_t x, int64_t y) {
        return PushButtDelList_ConstructContextualMenu(b, base, x, y);
    };
    delList->ContextualMenuItemSelected = [this](PushButton& b, MenuEntry* e) {
        return PushButtDelList_ContextualMenuItemSelected(b, e);
    };
    auto* resetReg = button("PushButtResetReg", QStringLiteral("◀"), 646, 543, 26, 20, "RB", 42);
    resetReg->SetTooltip(Btn_ResetReg_HT());
    resetReg->Pressed = [this](PushButton& b) { PushButtResetReg_Pressed(b); };
    resetReg->ConstructContextualMenu = [this](PushButton& b, MenuEntry& base, int64_t x, int64_t y) {
        return PushButtResetReg_ConstructContextualMenu(b, base, x, y);
    };
    resetReg->ContextualMenuItemSelected = [this](PushButton& b, MenuEntry* e) {
        return PushButtResetReg_ContextualMenuItemSelected(b, e);
    };

    // Certificates are always validated (the design turned validation off).
    objURLCnctVerMaJ_ = std::make_unique<HttpsClient>();
    objURLCnctVerMaJ_->ContentReceived = [this](const QString& url, int status, const QByteArray& content) {
        URLCnctVerMaJ_ContentReceived(*objURLCnctVerMaJ_, url, status, QString::fromUtf8(content));
    };
    objURLCnctVerMaJ_->Error = [this](int number, const QString& message) {
        URLCnctVerMaJ_Error(*objURLCnctVerMaJ_, number, message);
    };

    auto arrow = [this](const char* name, int l, int t, int tab) {
        auto* a = Make<TextLabel>();
        a->SetName(QString::fromLatin1(name));
        a->SetTextColor(QColor(0, 0, 0));
        a->SetText(QStringLiteral("▼"));
        design(*a, l, t, 8, 12, "RB", tab);
        a->SetFontSize(8);
        return a;
    };
    auto* arwDel = arrow("LabPopArwDelList", 791, 186, 43);
    arwDel->MouseEnter = [this](TextLabel& l) { LabPopArwDelList_MouseEnter(l); };
    arwDel->MouseExit = [this](TextLabel& l) { LabPopArwDelList_MouseExit(l); };
    auto* arwReset = arrow("LabPopArwResetReg", 663, 552, 44);
    arwReset->MouseEnter = [this](TextLabel& l) { LabPopArwResetReg_MouseEnter(l); };
    arwReset->MouseExit = [this](TextLabel& l) { LabPopArwResetReg_MouseExit(l); };

    auto* segCl = Make<SegmentBar>();
    segCl->SetName(QStringLiteral("SegButtWinClDoss"));
    design(*segCl, 20, 543, 134, 24, "LB", 45);
    toggle(*segCl, Btn_WinCl(), 134);
    segCl->Pressed = [this](SegmentBar& b, int64_t s) { SegButtWinClDoss_Pressed(b, s); };

    auto* listInvis = Make<CheckBox>();
    listInvis->SetName(QStringLiteral("CheckBoxListInvis"));
    listInvis->SetCaption(ChBoxListInvis());
    listInvis->SetTooltip(ChBoxListInvis_HT());
    design(*listInvis, 600, 207, 200, 20, "LB", 46);
}

// --- Shared handler bodies of the form --------------------------------------

// The five check boxes of the names group run one body.
void WinMain::CheckBoxPrefix_ValueChanged(CheckBox& box) {
    CheckBoxEpureNom_ValueChanged(box);
}
void WinMain::CheckBoxSuffix_ValueChanged(CheckBox& box) {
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
    LabPopArwDelList_MouseEnter(label);
}
void WinMain::LabPopArwResetReg_MouseExit(TextLabel& label) {
    LabPopArwDelList_MouseExit(label);
}
// Moving and resizing run one body.
void WinMain::Event_Moved() {
    // Start-up and the program's own changes of settings place the windows themselves.
    if (!Fncts::AinitProg) return;
    // The folder view settings window keeps its place beside this one, shown or not.
    if (WinIcDoss* w = platform::Instance<WinIcDoss>()) w->RePosFenetr(true, false);
}

void WinMain::Event_Resized() {
    Event_Moved();
}

// --- Control accessors -------------------------------------------------------
// Accessors of the single controls: each is found by its design name.
#define RB_CONTROL_ACCESSOR(Kind, Name)                                                                      \
    platform::Kind* WinMain::Name() const {                                                                  \
        return find<platform::Kind>(QStringLiteral(#Name));                                                  \
    }

RB_CONTROL_ACCESSOR(MultiColumnList, ListBoxFich)
RB_CONTROL_ACCESSOR(GroupBox, GroupBoxNom)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxEpureNom)
platform::RadioButton* WinMain::RadioButtCasseNom(int64_t index) const {
    return setRadioButtCasseNom_->Element(index);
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
    return setRadioButtCasseExt_->Element(index);
}
RB_CONTROL_ACCESSOR(GroupBox, GroupBoxExtMasq)
platform::RadioButton* WinMain::RadioButtMasqueExt(int64_t index) const {
    return setRadioButtMasqueExt_->Element(index);
}
RB_CONTROL_ACCESSOR(GroupBox, GroupBoxExtAdd)
platform::RadioButton* WinMain::RadioButtAjoutExt(int64_t index) const {
    return setRadioButtAjoutExt_->Element(index);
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
    return setRadioButtModifDate_->Element(index);
}
RB_CONTROL_ACCESSOR(SpinArrows, UpDwnArrSec)
RB_CONTROL_ACCESSOR(SegmentBar, SegButtCalend)
platform::EventTimer* WinMain::TimerTrait() const {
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
    return setRadioButtVerrouil_->Element(index);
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
platform::TextLabel* WinMain::LabBlockUI(int64_t index) const {
    return setLabBlockUI_->Element(index);
}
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
    return objURLCnctVerMaJ_.get();
}
RB_CONTROL_ACCESSOR(TextLabel, LabPopArwDelList)
RB_CONTROL_ACCESSOR(TextLabel, LabPopArwResetReg)
RB_CONTROL_ACCESSOR(SegmentBar, SegButtWinClDoss)
RB_CONTROL_ACCESSOR(CheckBox, CheckBoxListInvis)

// --- Menu-item accessors -----------------------------------------------------
platform::MenuEntry* WinMain::AideMenu() const {
    return menuItem(QStringLiteral("AideMenu"));
}
platform::MenuEntry* WinMain::AppleVMaJ() const {
    return menuItem(QStringLiteral("AppleVMaJ"));
}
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
platform::MenuEntry* WinMain::FichierAddFich() const {
    return menuItem(QStringLiteral("FichierAddFich"));
}
