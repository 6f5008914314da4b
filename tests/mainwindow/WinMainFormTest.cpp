#include "mainwindow/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/Form.h"
#include "platform/controls/GroupBox.h"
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
#include "support/Appearance.h"
#include "support/FormChecks.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each test builds its own main window through the start-up, as a first run
// shows it; the window goes with the test.
class WinMainForm : public ::testing::Test {
protected:
    // A row the form builder refuses leaves the window without its controls
    // (the guard has told which row and why): the test stops there.
    void SetUp() override {
        WinMain* w = WinMain::Instance();
        ASSERT_NE(w, nullptr);
        ASSERT_NO_THROW(w->FormBuilt()) << "the main window's form was not built";
    }

private:
    testsupport::ProgramSandbox sandbox;
};

// The first run's settings place the window; the form is checked at its
// designed size.
WinMain* win() {
    WinMain* w = WinMain::Instance();
    EXPECT_NE(w, nullptr);
    if (w && (w->Width() != 820 || w->Height() != 584)) {
        w->SetBounds(w->Left(), w->Top(), 820, 584);
        testsupport::PumpUntil([&] { return w->Width() == 820 && w->Height() == 584; });
    }
    return w;
}

// Every control stands inside its parent group or the window at the built
// size; widened and at the minimum size, every shown one does (the hidden drag
// canvas is placed when it is shown).
TEST_F(WinMainForm, EveryControlStandsInsideItsParent) {
    WinMain* w = win();
    ASSERT_EQ(w->Width(), 820);
    ASSERT_EQ(w->Height(), 584);
    EXPECT_EQ(testsupport::ControlsOutsideTheirParent(w), "");
    for (QSize size : {QSize(1100, 800), QSize(820, 560)}) {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        w->SetBounds(w->Left(), w->Top(), size.width(), size.height());
        testsupport::PumpUntil([&] { return w->Width() == size.width() && w->Height() == size.height(); });
        ASSERT_EQ(w->Height(), size.height());
        EXPECT_EQ(testsupport::ControlsOutsideTheirParent(w, true), "");
    }
}

// The window holds exactly the controls of its form, each registered once
// under its name (and index).
TEST_F(WinMainForm, TheWindowHoldsTheControlsOfItsForm) {
    WinMain* w = win();
    const platform::Form& form = w->FormBuilt();
    // and the cover label's copy, made at the opening
    ASSERT_EQ(w->ControlCount(), int(form.Rows().size()) + 1);
    EXPECT_EQ(w->ControlAt(w->ControlCount() - 1), w->LabBlockUI(1));
    QSet<QString> seen;
    for (int i = 0; i < int(form.Rows().size()); ++i) {
        Control* c = w->ControlAt(i);
        const FormRow& row = form.Rows()[size_t(i)];
        EXPECT_EQ(c->Name(), row.name);
        EXPECT_EQ(c->Index(), row.index);
        EXPECT_EQ(w->FindControl(c->Name(), c->Index()), c);
        EXPECT_FALSE(seen.contains(testsupport::ControlLabel(c))) << c->Name().toStdString();
        seen << testsupport::ControlLabel(c);
    }
}

// The checksum button's tooltip sends the user to the FAQ only where the
// build has one.
TEST(WinMainTooltips, TheChecksumTooltipNamesTheFaqOnlyWhereItExists) {
    const QString designed = Localisation::Btn_ChkSha_HT();
    ASSERT_TRUE(designed.endsWith(", voir FAQ)"));
    struct Case {
        const char* host;
        QString tooltip;
    };
    for (const Case& c :
         {Case{"maker.test", designed},
          Case{"", QString::fromUtf8("Calculer le Checksum SHA-256 du fichier et le comparer à "
                                     "celui contenu dans le presse-papiers.\n(⌘ et ⌥ clic "
                                     "pour fonction spéciale)")}}) {
        SCOPED_TRACE(c.host);
        testsupport::ProgramSandbox sandbox(testsupport::ProgramSandbox::LaterRun);
        updatecheck::SetHost(QString::fromUtf8(c.host));
        WinMain* w = WinMain::Instance();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->PushButtShas()->Tooltip().toStdString(), c.tooltip.toStdString());
    }
}

// Two controls of one parent that take the focus share a tab index only where
// the form has them share it (Tab then follows the build order).
TEST_F(WinMainForm, TabIndexesAreUniqueWithinEachParent) {
    EXPECT_EQ(testsupport::SharedTabIndexes(win()->FormBuilt()),
              "GroupBoxNom 0: RadioButtCasseNom(0), EditFieldRechTxt\n"
              "GroupBoxNom 1: RadioButtCasseNom(1), EditFieldRemplTxt");
}

// Every shown button, the list's export and renumbering ones among them, is
// reached by Tab and pressed by Space.
TEST_F(WinMainForm, EveryButtonIsReachedByTabAndPressedBySpace) {
    WinMain* w = win();
    for (Control* c :
         {static_cast<Control*>(w->PushButtPressPapList()), static_cast<Control*>(w->PushButtReordNoList())})
        ASSERT_TRUE(c->Visible() && c->Enabled()) << c->Name().toStdString();
    EXPECT_EQ(testsupport::ButtonsNotByKeyboard(w).toStdString(), "");
}

// Every control handler the window declares is bound, once.
TEST_F(WinMainForm, EveryDeclaredHandlerIsBound) {
    QStringList declared = testsupport::DeclaredHandlers(RB_SOURCE_DIR "/mainwindow/WinMain.h");
    QStringList bound = win()->FormBuilt().Bound();
    EXPECT_EQ(declared.size(), 66);
    EXPECT_EQ(bound.removeDuplicates(), 0);
    declared.sort();
    bound.sort();
    EXPECT_EQ(bound.join(' '), declared.join(' '));
    // Bound to the controls themselves: every element of a set answers.
    WinMain* w = win();
    for (auto set : {&WinMain::RadioButtCasseNom, &WinMain::RadioButtCasseExt, &WinMain::RadioButtMasqueExt,
                     &WinMain::RadioButtAjoutExt, &WinMain::RadioButtModifDate, &WinMain::RadioButtVerrouil})
        for (int i = 0; RadioButton* r = (w->*set)(i); ++i)
            EXPECT_TRUE(bool(r->ValueChanged)) << r->Name().toStdString() << i;
    EXPECT_TRUE(bool(w->LabBlockUI(0)->Opening));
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
    EXPECT_NE(w->LabBlockUI(1), nullptr);
    EXPECT_EQ(w->LabBlockUI(2), nullptr);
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
    EXPECT_EQ(list->SortingColumn(), 0); // the start-up empties the list and resets its sorting
    for (int c : {7, 8, 9})
        EXPECT_EQ(list->ColumnWidthActual(c), 0);

    // Values as built.
    EXPECT_EQ(w->EditFieldAjoutExt()->Text(), ".txt");
    EXPECT_EQ(w->EditFieldNivSsDoss()->Text(), "10");
    EXPECT_EQ(w->TextFieldSec()->Text(), "0"); // the start-up shows the loaded offset
    // The date text is redrawn by the start-up for the date choice.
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
    EXPECT_EQ(w->MemButResReg, 2); // the settings' defaults
    EXPECT_EQ(w->MemButDelList, 1);
}

// Tab visits the window's controls by tab index, a group's children after the
// group, the segment and list buttons in their place; the arrows and the
// canvas never take the focus.
TEST_F(WinMainForm, TabOrder) {
    WinMain* w = win();
    std::vector<QString> order;
    for (Control* c : TabSequence(w))
        if (c->Widget()->focusPolicy() & Qt::TabFocus)
            order.push_back(c->Index() >= 0 ? QString("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name());
    auto pos = [&](const QString& n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    for (const char* never : {"CanvDrag", "ProgWheelTt", "UpDwnArrSec", "UpDwnArrPSfix"})
        EXPECT_EQ(pos(never), long(order.size())) << never;
    EXPECT_LT(pos("PushButtPressPapList"), pos("PushButtReordNoList"));
    EXPECT_LT(pos("PushButtReordNoList"), pos("RadioButtVerrouil(0)"));
    EXPECT_LT(pos("RadioButtAjoutExt(3)"), pos("SegButtListExt"));
    EXPECT_LT(pos("SegButtListExt"), pos("RadioButtCasseExt(0)"));
    EXPECT_LT(pos("TextFieldDateH"), pos("SegButtCalend"));
    EXPECT_LT(pos("SegButtCalend"), long(order.size()));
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
    for (int i = 0; i < w->ControlCount(); ++i)
        before.push_back({w->ControlAt(i), w->ControlAt(i)->Bounds()});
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

// Shown, every visible control draws something in its place; with
// REBAPTOR_SHOTS set, the picture is kept there as WinMain.png for a look.
TEST_F(WinMainForm, ShownWindowDrawsEveryVisibleControl) {
    WinMain* w = win();
    w->Show();
    testsupport::PumpFor(50);
    const QImage shot = w->Content()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(820, 584));
    for (int i = 0; i < w->ControlCount(); ++i) {
        Control* c = w->ControlAt(i);
        bool shown = c->Visible() && c->Width() > 0 && c->Height() > 0;
        for (Control* p = c->Parent(); p; p = p->Parent())
            shown = shown && p->Visible();
        if (!shown) continue;
        const QImage area = shot.copy(c->Bounds());
        bool drawn = false;
        for (int y = 0; y < area.height() && !drawn; ++y)
            for (int x = 0; x < area.width() && !drawn; ++x)
                drawn = area.pixel(x, y) != area.pixel(0, 0);
        EXPECT_TRUE(drawn) << testsupport::ControlLabel(c).toStdString();
    }
    const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) + "/WinMain.png"));
    }
    EXPECT_EQ(testsupport::UnreadableLabels(w), QStringList());
    // Switched to a dark appearance while shown, "par", "±", "s" and the
    // sub-folder label still read; the fields stay black on white.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(testsupport::DarkPalette());
    testsupport::PumpFor(50);
    EXPECT_EQ(testsupport::UnreadableLabels(w), QStringList());
    EXPECT_EQ(w->EditFieldPrefix()->TextColor(), QColor(Qt::black));
    if (!dir.isEmpty()) {
        EXPECT_TRUE(w->Content()->grab().save(QString::fromLocal8Bit(dir) + "/WinMain-dark.png"));
    }
    QApplication::setPalette(light);
}

TEST_F(WinMainForm, TheAccessorGivesTheOneOpenWindow) {
    WinMain* w = win();
    EXPECT_EQ(WinMain::Instance(), w);
    EXPECT_TRUE(w->Visible());
}

} // namespace
