#include "mainwindow/WinMain.h"
#include "platform/BusyWheel.h"
#include "platform/CheckBox.h"
#include "platform/DrawingCanvas.h"
#include "platform/EventTimer.h"
#include "platform/GroupBox.h"
#include "platform/HttpsClient.h"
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
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each test builds its own main window, as a first run shows it; the window
// goes with the test.
class WinMainForm : public ::testing::Test {
    testsupport::GlobalStateGuard guard;
};

WinMain* win() {
    WinMain* w = WinMain::Instance();
    EXPECT_NE(w, nullptr);
    return w;
}

// Every designed control, found by its name (a set element by name and
// index): kind, parent, place at the design size, locks and tab index.
struct Designed {
    const char* name;
    int index; // -1: not in a set
    const char* kind;
    const char* parent; // "" for the window
    int left, top, width, height;
    const char* locks;
    int tab;
};

const Designed kDesign[] = {
    {"ListBoxFich", -1, "MultiColumnList", "", 20, 14, 780, 158, "LTRB", 0},
    {"GroupBoxNom", -1, "GroupBox", "", 20, 261, 566, 126, "LRB", 6},
    {"CheckBoxEpureNom", -1, "CheckBox", "GroupBoxNom", 176, 358, 180, 20, "LB", 10},
    {"RadioButtCasseNom", 0, "RadioButton", "GroupBoxNom", 34, 286, 120, 20, "LB", 0},
    {"RadioButtCasseNom", 1, "RadioButton", "GroupBoxNom", 34, 310, 120, 20, "LB", 1},
    {"RadioButtCasseNom", 2, "RadioButton", "GroupBoxNom", 34, 334, 120, 20, "LB", 2},
    {"RadioButtCasseNom", 3, "RadioButton", "GroupBoxNom", 34, 358, 120, 20, "LB", 3},
    {"CheckBoxPrefix", -1, "CheckBox", "GroupBoxNom", 176, 310, 104, 20, "LB", 5},
    {"CheckBoxSuffix", -1, "CheckBox", "GroupBoxNom", 176, 334, 104, 20, "LB", 6},
    {"EditFieldPrefix", -1, "TextEntryField", "GroupBoxNom", 288, 309, 286, 22, "LRB", 8},
    {"EditFieldSuffix", -1, "TextEntryField", "GroupBoxNom", 288, 333, 286, 22, "LRB", 9},
    {"EditFieldRechTxt", -1, "TextEntryField", "GroupBoxNom", 288, 285, 124, 22, "LRB", 0},
    {"CheckBoxRemplTxt", -1, "CheckBox", "GroupBoxNom", 176, 286, 104, 20, "LB", 4},
    {"TextFieldPSfix", -1, "TextEntryField", "GroupBoxNom", 446, 357, 107, 22, "RB", 11},
    {"UpDwnArrPSfix", -1, "SpinArrows", "GroupBoxNom", 561, 357, 13, 23, "RB", 12},
    {"LabelPlusMoins", -1, "TextLabel", "GroupBoxNom", 428, 358, 15, 20, "RB", 13},
    {"EditFieldRemplTxt", -1, "TextEntryField", "GroupBoxNom", 450, 285, 124, 22, "RB", 1},
    {"LabelPar", -1, "TextLabel", "GroupBoxNom", 416, 286, 30, 20, "RB", 14},
    {"CheckBoxCasseSbl", -1, "CheckBox", "GroupBoxNom", 365, 358, 50, 20, "RB", 15},
    {"GroupBoxExtCasse", -1, "GroupBox", "", 247, 399, 150, 126, "LB", 9},
    {"RadioButtCasseExt", 0, "RadioButton", "GroupBoxExtCasse", 261, 424, 120, 20, "LB", 0},
    {"RadioButtCasseExt", 1, "RadioButton", "GroupBoxExtCasse", 261, 448, 120, 20, "LB", 1},
    {"RadioButtCasseExt", 2, "RadioButton", "GroupBoxExtCasse", 261, 472, 120, 20, "LB", 2},
    {"RadioButtCasseExt", 3, "RadioButton", "GroupBoxExtCasse", 261, 496, 120, 20, "LB", 3},
    {"GroupBoxExtMasq", -1, "GroupBox", "", 404, 399, 150, 102, "LB", 10},
    {"RadioButtMasqueExt", 0, "RadioButton", "GroupBoxExtMasq", 418, 424, 120, 20, "LB", 0},
    {"RadioButtMasqueExt", 1, "RadioButton", "GroupBoxExtMasq", 418, 448, 120, 20, "LB", 1},
    {"RadioButtMasqueExt", 2, "RadioButton", "GroupBoxExtMasq", 418, 472, 120, 20, "LB", 2},
    {"GroupBoxExtAdd", -1, "GroupBox", "", 20, 399, 220, 126, "LB", 8},
    {"RadioButtAjoutExt", 0, "RadioButton", "GroupBoxExtAdd", 34, 424, 120, 20, "LB", 0},
    {"RadioButtAjoutExt", 1, "RadioButton", "GroupBoxExtAdd", 34, 448, 120, 20, "LB", 1},
    {"RadioButtAjoutExt", 2, "RadioButton", "GroupBoxExtAdd", 34, 472, 120, 20, "LB", 3},
    {"EditFieldAjoutExt", -1, "TextEntryField", "GroupBoxExtAdd", 162, 447, 66, 22, "LB", 2},
    {"RadioButtAjoutExt", 3, "RadioButton", "GroupBoxExtAdd", 34, 496, 120, 20, "LB", 5},
    {"SegButtListExt", -1, "SegmentBar", "GroupBoxExtAdd", 160, 471, 24, 24, "LB", 6},
    {"CheckBoxContDoss", -1, "CheckBox", "", 20, 207, 240, 20, "LB", 1},
    {"EditFieldNivSsDoss", -1, "TextEntryField", "", 264, 230, 50, 22, "LB", 4},
    {"PushButtTraiter", -1, "PushButton", "", 680, 544, 120, 20, "RB", 21},
    {"ProgWheelTt", -1, "BusyWheel", "", 621, 546, 16, 16, "RB", 8},
    {"PopupTailleTextListe", -1, "PopupList", "", 20, 176, 60, 20, "LB", 15},
    {"CheckBoxMajIcFinder", -1, "CheckBox", "", 172, 544, 402, 20, "LB", 16},
    {"StaticTextNivSsDoss", -1, "TextLabel", "", 20, 231, 240, 20, "LB", 3},
    {"CheckBoxEffTypeCreat", -1, "CheckBox", "", 404, 505, 206, 20, "LB", 8},
    {"CheckBoxAliasOrg", -1, "CheckBox", "", 335, 231, 240, 20, "LB", 5},
    {"CheckBoxListSsDoss", -1, "CheckBox", "", 335, 207, 240, 20, "LB", 2},
    {"GroupBoxDateModif", -1, "GroupBox", "", 600, 261, 200, 126, "RB", 11},
    {"TextFieldSec", -1, "TextEntryField", "GroupBoxDateModif", 652, 333, 107, 22, "RB", 4},
    {"StaticTextSec", -1, "TextLabel", "GroupBoxDateModif", 763, 334, 12, 20, "RB", 5},
    {"TextFieldDateH", -1, "TextEntryField", "GroupBoxDateModif", 614, 358, 174, 22, "RB", 7},
    {"RadioButtModifDate", 0, "RadioButton", "GroupBoxDateModif", 614, 286, 120, 20, "RB", 0},
    {"RadioButtModifDate", 1, "RadioButton", "GroupBoxDateModif", 614, 310, 150, 20, "RB", 1},
    {"RadioButtModifDate", 2, "RadioButton", "GroupBoxDateModif", 614, 334, 36, 20, "RB", 3},
    {"UpDwnArrSec", -1, "SpinArrows", "GroupBoxDateModif", 775, 333, 13, 23, "RB", 6},
    {"SegButtCalend", -1, "SegmentBar", "GroupBoxDateModif", 760, 309, 24, 24, "RB", 9},
    {"CanvDrag", -1, "DrawingCanvas", "", 591, 546, 20, 20, "", 24},
    {"PushButtPressPapList", -1, "PushButton", "", 121, 177, 26, 20, "LB", 25},
    {"PushButtReordNoList", -1, "PushButton", "", 92, 177, 26, 20, "LB", 26},
    {"GroupBoxVerrouill", -1, "GroupBox", "", 650, 399, 150, 102, "RB", 27},
    {"RadioButtVerrouil", 0, "RadioButton", "GroupBoxVerrouill", 664, 424, 120, 20, "RB", 0},
    {"RadioButtVerrouil", 2, "RadioButton", "GroupBoxVerrouill", 664, 472, 120, 20, "RB", 1},
    {"RadioButtVerrouil", 1, "RadioButton", "GroupBoxVerrouill", 664, 448, 120, 20, "RB", 2},
    {"LabBlockUI", 0, "TextLabel", "", 0, 0, 16, 16, "LT", 29},
    {"PushButtShas", -1, "PushButton", "", 629, 177, 26, 20, "RB", 30},
    {"PushButtInfo", -1, "PushButton", "", 658, 177, 26, 20, "RB", 31},
    {"PushButtAddDoss", -1, "PushButton", "", 687, 177, 26, 20, "RB", 32},
    {"PushButtAddFich", -1, "PushButton", "", 716, 177, 26, 20, "RB", 33},
    {"PushButtDelElt", -1, "PushButton", "", 745, 177, 26, 20, "RB", 34},
    {"SegButtWinIcDoss", -1, "SegmentBar", "", 676, 230, 124, 24, "RB", 36},
    {"PushButtDebug", -1, "PushButton", "", 172, 177, 80, 20, "LB", 37},
    {"TextFieldTest", -1, "TextEntryField", "", 262, 176, 339, 22, "LRB", 38},
    {"PushButtDelList", -1, "PushButton", "", 774, 177, 26, 20, "RB", 39},
    {"PushButtResetReg", -1, "PushButton", "", 646, 543, 26, 20, "RB", 42},
    {"LabPopArwDelList", -1, "TextLabel", "", 791, 186, 8, 12, "RB", 43},
    {"LabPopArwResetReg", -1, "TextLabel", "", 663, 552, 8, 12, "RB", 44},
    {"SegButtWinClDoss", -1, "SegmentBar", "", 20, 543, 134, 24, "LB", 45},
    {"CheckBoxListInvis", -1, "CheckBox", "", 600, 207, 200, 20, "LB", 46},
};

QString locksOf(const Control* c) {
    QString s;
    if (c->LockLeft()) s += 'L';
    if (c->LockTop()) s += 'T';
    if (c->LockRight()) s += 'R';
    if (c->LockBottom()) s += 'B';
    return s;
}

TEST_F(WinMainForm, EveryControlStandsAsDesigned) {
    WinMain* w = win();
    ASSERT_EQ(w->Width(), 820);
    ASSERT_EQ(w->Height(), 584);
    EXPECT_EQ(w->Title(), "Rebaptor");
    EXPECT_EQ(w->MinimumWidth(), 820);
    EXPECT_EQ(w->MinimumHeight(), 560);
    EXPECT_TRUE(w->Resizable());
    int found = 0;
    for (const Designed& d : kDesign) {
        SCOPED_TRACE(QString("%1(%2)").arg(d.name).arg(d.index).toStdString());
        Control* c = w->FindControl(d.name, d.index);
        ASSERT_NE(c, nullptr);
        ++found;
        EXPECT_EQ(c->KindName(), d.kind);
        EXPECT_EQ(c->Parent() ? c->Parent()->Name() : QString(), d.parent);
        EXPECT_EQ(c->Bounds(), QRect(d.left, d.top, d.width, d.height));
        EXPECT_EQ(locksOf(c), QString(d.locks).isEmpty() ? "" : d.locks);
        EXPECT_EQ(c->TabIndex(), d.tab);
    }
    EXPECT_EQ(found, 76); // 61 single controls and 15 set elements
    EXPECT_EQ(w->ControlCount(), 76);
}

// The accessors reach the registered controls; a set's accessor gives none
// for an index it does not hold.
TEST_F(WinMainForm, AccessorsReturnTheRegisteredControls) {
    WinMain* w = win();
    EXPECT_EQ(w->ListBoxFich(), w->FindControl("ListBoxFich"));
    EXPECT_EQ(w->ListBoxFich(), w->ListBoxFich());
    EXPECT_EQ(w->CheckBoxListInvis(), w->FindControl("CheckBoxListInvis"));
    EXPECT_EQ(w->SegButtWinClDoss(), w->FindControl("SegButtWinClDoss"));
    EXPECT_EQ(w->RadioButtVerrouil(1)->Caption(), "Déverrouiller");
    EXPECT_EQ(w->RadioButtVerrouil(2)->Caption(), "Verrouiller");
    EXPECT_EQ(w->RadioButtMasqueExt(1)->Caption(), "Masquer");
    EXPECT_EQ(w->RadioButtMasqueExt(2)->Caption(), "Afficher");
    EXPECT_EQ(w->RadioButtMasqueExt(3), nullptr);
    EXPECT_EQ(w->RadioButtCasseNom(-1), nullptr);
    EXPECT_EQ(w->LabBlockUI(1), nullptr);
    EXPECT_EQ(w->RadioButtAjoutExt(3)->Parent(), w->GroupBoxExtAdd());
    // Objects without a place on the window.
    EXPECT_EQ(w->TimerTrait()->Period(), 10);
    EXPECT_EQ(w->TimerOpenDoc()->Period(), 10);
    EXPECT_EQ(w->TimerVerMaJ()->Period(), 1);
    EXPECT_EQ(w->TimerQuit()->Period(), 10);
    EXPECT_EQ(w->TimerDropElts()->Period(), 10);
    for (EventTimer* t :
         {w->TimerTrait(), w->TimerOpenDoc(), w->TimerVerMaJ(), w->TimerQuit(), w->TimerDropElts()})
        EXPECT_EQ(t->RunMode(), EventTimer::Mode::Off);
    EXPECT_EQ(w->ThreadDropElts()->Priority(), 9);
    EXPECT_EQ(w->ThreadDropElts()->StackSize(), 1048576u);
    EXPECT_FALSE(w->ThreadDropElts()->IsRunning());
    EXPECT_NE(w->URLCnctVerMaJ(), nullptr);
    EXPECT_FALSE(w->URLCnctVerMaJ()->IsBusy());
}

TEST_F(WinMainForm, CaptionsAndDesignValuesOfAFirstRun) {
    WinMain* w = win();
    // French captions from the text keys, literal symbols, list headings.
    EXPECT_EQ(w->GroupBoxNom()->Caption(), "Noms");
    EXPECT_EQ(w->CheckBoxEpureNom()->Caption(), "Épurer pour le web");
    EXPECT_EQ(w->RadioButtCasseNom(3)->Caption(), "Capitale");
    EXPECT_EQ(w->GroupBoxExtAdd()->Caption(), "Extensions");
    EXPECT_EQ(w->GroupBoxExtCasse()->Caption(), " ");
    EXPECT_EQ(w->LabelPar()->Text(), "par");
    EXPECT_EQ(w->PushButtTraiter()->Caption(), "Traiter");
    EXPECT_EQ(w->CheckBoxAliasOrg()->Caption(), "Utiliser l'alias au lieu de l'original");
    EXPECT_EQ(w->RadioButtModifDate(2)->Caption(), "±");
    EXPECT_EQ(w->GroupBoxVerrouill()->Caption(), "Verrouillage");
    EXPECT_EQ(w->SegButtWinIcDoss()->SegmentCaptionAt(0), "Icônes fenêtres");
    EXPECT_EQ(w->SegButtWinClDoss()->SegmentCaptionAt(0), "Nettoyer dossiers");
    EXPECT_EQ(w->SegButtCalend()->SegmentCaptionAt(0), "⧲");
    EXPECT_EQ(w->PushButtDelList()->Caption(), "Ø");
    EXPECT_EQ(w->LabPopArwResetReg()->Text(), "▼");
    EXPECT_EQ(w->LabPopArwResetReg()->FontSize(), 8);
    EXPECT_EQ(w->TextFieldPSfix()->Tooltip(), "Nombre à additionner au numéro en préfixe et/ou en suffixe");
    EXPECT_EQ(w->PushButtAddFich()->Tooltip(), "Ajouter un fichier");
    // The clear-list and reset buttons describe themselves.
    EXPECT_NE(w->PushButtDelList()->Tooltip(), w->PushButtAddFich()->Tooltip());
    EXPECT_NE(w->PushButtResetReg()->Tooltip(), w->PushButtAddFich()->Tooltip());
    EXPECT_FALSE(w->PushButtDelList()->Tooltip().isEmpty());
    EXPECT_FALSE(w->PushButtResetReg()->Tooltip().isEmpty());
    const QStringList heads = {"No", "Chemin", "Verr", "Nouveau Nom", "Ext", "Modifié", "•", "7", "8", "9"};
    MultiColumnList* list = w->ListBoxFich();
    ASSERT_EQ(list->ColumnCount(), 10);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(list->HeaderAt(c), heads[c]);
    EXPECT_EQ(list->ColumnWidths(), "40,*,40,25%,60,140,20,0,0,0");
    EXPECT_TRUE(list->MultipleSelection());
    EXPECT_EQ(list->FontSize(), 11);
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->SortingColumn(), -1);
    for (int c : {7, 8, 9})
        EXPECT_EQ(list->ColumnWidthActual(c), 0);

    // Design values.
    EXPECT_EQ(w->EditFieldAjoutExt()->Text(), ".txt");
    EXPECT_EQ(w->EditFieldNivSsDoss()->Text(), "10");
    EXPECT_EQ(w->TextFieldSec()->Text(), "999");
    EXPECT_EQ(w->TextFieldDateH()->Text(), "13/03/2009 19:03:02");
    EXPECT_TRUE(w->TextFieldDateH()->ReadOnly());
    EXPECT_EQ(w->TextFieldTest()->Text(), "");
    EXPECT_EQ(w->PopupTailleTextListe()->RowCount(), 8);
    EXPECT_EQ(w->PopupTailleTextListe()->SelectedRowText(), "11");
    EXPECT_EQ(w->TextFieldPSfix()->TextAlignment(), TextEntryField::AlignRight);
    EXPECT_EQ(w->TextFieldPSfix()->BackgroundColor(), QColor(Qt::white));
    EXPECT_EQ(w->TextFieldPSfix()->TextColor(), QColor(Qt::black));
    EXPECT_EQ(w->LabBlockUI(0)->TextColor(), QColor(255, 0, 0));
    EXPECT_TRUE(w->CheckBoxCasseSbl()->Value());
    EXPECT_TRUE(w->CheckBoxAliasOrg()->Value());
    for (CheckBox* b : {w->CheckBoxEpureNom(), w->CheckBoxPrefix(), w->CheckBoxSuffix(),
                        w->CheckBoxRemplTxt(), w->CheckBoxContDoss(), w->CheckBoxMajIcFinder(),
                        w->CheckBoxEffTypeCreat(), w->CheckBoxListSsDoss(), w->CheckBoxListInvis()})
        EXPECT_FALSE(b->Value()) << b->Name().toStdString();
    for (auto set :
         {&WinMain::RadioButtCasseNom, &WinMain::RadioButtCasseExt, &WinMain::RadioButtMasqueExt,
          &WinMain::RadioButtAjoutExt, &WinMain::RadioButtModifDate, &WinMain::RadioButtVerrouil}) {
        EXPECT_TRUE((w->*set)(0)->Value());
        EXPECT_FALSE((w->*set)(1)->Value());
        EXPECT_FALSE((w->*set)(2)->Value());
    }
    for (SegmentBar* s :
         {w->SegButtListExt(), w->SegButtCalend(), w->SegButtWinIcDoss(), w->SegButtWinClDoss()}) {
        EXPECT_EQ(s->SegmentCount(), 1);
        EXPECT_FALSE(s->SegmentSelectedAt(0));
        EXPECT_EQ(s->Style(), SegmentBar::SelectToggle);
    }
    // Hidden, disabled.
    for (Control* c :
         std::initializer_list<Control*>{w->ProgWheelTt(), w->CheckBoxMajIcFinder(), w->CanvDrag(),
                                         w->LabBlockUI(0), w->PushButtDebug(), w->TextFieldTest()})
        EXPECT_FALSE(c->Visible()) << c->Name().toStdString();
    EXPECT_TRUE(w->CheckBoxEffTypeCreat()->Visible());
    EXPECT_FALSE(w->CheckBoxEffTypeCreat()->Enabled());
    EXPECT_FALSE(w->CanvDrag()->Enabled());
    EXPECT_TRUE(w->CanvDrag()->Transparent());
    // Extension visibility cannot change here: the choice stays on "Laisser".
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w->RadioButtMasqueExt(i)->Enabled());
    // Nor can folder-window view settings be applied: the toggle of their window is off.
    EXPECT_FALSE(w->SegButtWinIcDoss()->Enabled());
    EXPECT_TRUE(w->SegButtWinClDoss()->Enabled());
    EXPECT_TRUE(w->RadioButtCasseExt(1)->Enabled());
    // The working state starts empty.
    EXPECT_EQ(w->NoElt, 0u);
    EXPECT_TRUE(w->TabElts.empty());
    EXPECT_TRUE(w->EltsDrop.empty());
    EXPECT_EQ(w->MemButResReg, 0);
    EXPECT_EQ(w->MemButDelList, 0);
}

// Tab visits the window's controls by tab index, a group's children after the
// group; the segment bars, the arrows and the canvas never take the focus.
TEST_F(WinMainForm, TabOrder) {
    WinMain* w = win();
    std::vector<QString> order;
    for (Control* c : TabSequence(w))
        if (c->Widget()->focusPolicy() & Qt::TabFocus)
            order.push_back(c->Index() >= 0 ? QString("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name());
    auto pos = [&](const QString& n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    for (const char* never :
         {"SegButtListExt", "SegButtCalend", "SegButtWinIcDoss", "SegButtWinClDoss", "CanvDrag",
          "PushButtPressPapList", "PushButtReordNoList", "ProgWheelTt", "UpDwnArrSec", "UpDwnArrPSfix"})
        EXPECT_EQ(pos(never), long(order.size())) << never;
    EXPECT_EQ(order.front(), "ListBoxFich");
    EXPECT_LT(pos("RadioButtVerrouil(0)"), pos("RadioButtVerrouil(2)"));
    EXPECT_LT(pos("RadioButtVerrouil(2)"), pos("RadioButtVerrouil(1)"));
    EXPECT_LT(pos("RadioButtMasqueExt(1)"), pos("RadioButtMasqueExt(2)"));
    EXPECT_LT(pos("CheckBoxContDoss"), pos("CheckBoxListSsDoss"));
    EXPECT_LT(pos("EditFieldNivSsDoss"), pos("CheckBoxAliasOrg"));
    EXPECT_LT(pos("CheckBoxAliasOrg"), pos("RadioButtCasseNom(0)"));
    EXPECT_LT(pos("RadioButtAjoutExt(1)"), pos("EditFieldAjoutExt"));
    EXPECT_LT(pos("EditFieldAjoutExt"), pos("RadioButtAjoutExt(2)"));
    EXPECT_LT(pos("PushButtTraiter"), pos("PushButtShas"));
    // The widgets' focus chain follows it.
    QWidget* a = w->RadioButtVerrouil(0)->Widget();
    EXPECT_EQ(a->nextInFocusChain(), w->RadioButtVerrouil(2)->Widget());
}

// Widening and heightening move and stretch the controls by their locks; at
// the minimum size the option controls stand 24 pixels higher.
TEST_F(WinMainForm, ResizingFollowsTheLocks) {
    WinMain* w = win();
    struct Before {
        Control* c;
        QRect r;
    };
    std::vector<Before> before;
    for (const Designed& d : kDesign) {
        Control* c = w->FindControl(d.name, d.index);
        before.push_back({c, c->Bounds()});
    }
    const int dw = 100, dh = 50;
    w->SetBounds(w->Left(), w->Top(), 820 + dw, 584 + dh);
    testsupport::PumpUntil([&] { return w->Width() == 920 && w->Height() == 634; });
    ASSERT_EQ(w->Width(), 920);
    for (const Before& b : before) {
        SCOPED_TRACE(b.c->Name().toStdString());
        QRect want = b.r;
        if (b.c->LockRight()) {
            if (b.c->LockLeft())
                want.setWidth(want.width() + dw);
            else
                want.translate(dw, 0);
        }
        if (b.c->LockBottom()) {
            if (b.c->LockTop())
                want.setHeight(want.height() + dh);
            else
                want.translate(0, dh);
        }
        EXPECT_EQ(b.c->Bounds(), want);
        // The widget stands there too, relative to its parent.
        const QPoint origin = b.c->Parent() ? b.c->Parent()->Bounds().topLeft() : QPoint();
        EXPECT_EQ(b.c->Widget()->geometry(), want.translated(-origin));
    }
    EXPECT_EQ(w->ListBoxFich()->Bounds(), QRect(20, 14, 880, 208));
    EXPECT_EQ(w->EditFieldRemplTxt()->Left(), 550);
    EXPECT_EQ(w->CheckBoxEpureNom()->Left(), 176);
    EXPECT_EQ(w->SegButtListExt()->Left(), 160);
    EXPECT_EQ(w->LabBlockUI(0)->Bounds(), QRect(0, 0, 16, 16));

    w->SetBounds(w->Left(), w->Top(), 820, 560);
    testsupport::PumpUntil([&] { return w->Height() == 560; });
    EXPECT_EQ(w->ListBoxFich()->Height(), 134);
    EXPECT_EQ(w->GroupBoxNom()->Top(), 237);
    EXPECT_EQ(w->RadioButtCasseNom(0)->Top(), 262);
    EXPECT_EQ(w->PushButtTraiter()->Top(), 520);

    w->SetBounds(w->Left(), w->Top(), 820, 584);
    testsupport::PumpUntil([&] { return w->Height() == 584; });
    for (const Before& b : before)
        EXPECT_EQ(b.c->Bounds(), b.r) << b.c->Name().toStdString();
}

TEST_F(WinMainForm, TheAccessorGivesTheOneOpenWindow) {
    WinMain* w = win();
    EXPECT_EQ(WinMain::Instance(), w);
    EXPECT_TRUE(w->Visible());
}

} // namespace
