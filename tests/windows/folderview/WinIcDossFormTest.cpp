#include "windows/folderview/WinIcDoss.h"

#include "app/App.h"
#include "platform/controls/TabOrder.h"
#include "support/CoverLabels.h"
#include "support/FormChecks.h"
#include "util/Fncts.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

using platform::RadioButton;

namespace {

// A fresh folder view window, made through its single instance.
class FolderViewForm : public ::testing::Test {
protected:
    void SetUp() override {
        win = platform::Instance<WinIcDoss>();
        ASSERT_NE(win, nullptr);
    }
    void TearDown() override { delete win; }

    App app;
    WinIcDoss* win = nullptr;
};

} // namespace

// The invariants of a window built from its form: every control inside its
// group or the window, no two focus-taking controls of one parent on one tab
// index, every handler the class declares bound once.
TEST_F(FolderViewForm, KeepsTheInvariantsOfItsForm) {
    EXPECT_EQ(testsupport::ControlsOutsideTheirParent(win), "");
    EXPECT_EQ(testsupport::SharedTabIndexes(win->FormBuilt()), "");
    EXPECT_EQ(testsupport::ButtonsNotByKeyboard(win).toStdString(), "");
    QStringList declared = testsupport::DeclaredHandlers(RB_SOURCE_DIR "/windows/folderview/WinIcDoss.h");
    QStringList bound = win->FormBuilt().Bound();
    EXPECT_EQ(declared.size(), 5);
    EXPECT_EQ(bound.removeDuplicates(), 0);
    declared.sort();
    bound.sort();
    EXPECT_EQ(bound.join(' '), declared.join(' '));
    // Every element of a bound set answers, and so does each blocking label.
    for (WinIcDoss::Choice c : {WinIcDoss::Taillicon, WinIcDoss::TaillTxt, WinIcDoss::Rang})
        for (int64_t i = 0; RadioButton* b = win->RadioSet(c)(i); ++i)
            EXPECT_TRUE(bool(b->ValueChanged)) << b->Name().toStdString() << i;
    for (int64_t i = 0; platform::TextLabel* l = win->LabBlockUI(i); ++i)
        EXPECT_TRUE(bool(l->Opening)) << i;
}

TEST_F(FolderViewForm, IsBuiltHiddenWithItsDesignedControls) {
    EXPECT_FALSE(win->Visible());
    EXPECT_EQ(win->Title(), QString::fromUtf8("Icônes fenêtres"));
    EXPECT_EQ(win->Width(), 488);
    EXPECT_EQ(win->Height(), 414);
    EXPECT_FALSE(win->Resizable());
    // A close box and no other title-bar button.
    const Qt::WindowFlags flags = win->Widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    // Each set holds its designed elements and no more.
    EXPECT_EQ(win->RadioButtBarOutilsF(3), nullptr);
    EXPECT_EQ(win->RadioButtTaillicon(2), nullptr);

    EXPECT_EQ(win->GroupBoxTaillicon()->Bounds(), QRect(20, 325, 454, 78));
    // Designed at 84, 374; the opening lowers sliders by 2.
    EXPECT_EQ(win->SliderTaillicon()->Bounds(), QRect(84, 376, 371, 23));
    EXPECT_EQ(win->SliderTaillicon()->MinimumValue(), 16);
    EXPECT_EQ(win->SliderTaillicon()->MaximumValue(), 512);
    EXPECT_EQ(win->SliderTaillicon()->PageStep(), 12);
    EXPECT_FALSE(win->CheckBoxTicIgQDoss()->Value());

    QStringList sizes, arrangements;
    for (int64_t i = 0; i < win->PopupTaillTxt()->RowCount(); ++i)
        sizes << win->PopupTaillTxt()->RowTextAt(i);
    for (int64_t i = 0; i < win->PopupRang()->RowCount(); ++i)
        arrangements << win->PopupRang()->RowTextAt(i);
    EXPECT_EQ(sizes.join(","), "10,11,12,13,14,15,16");
    EXPECT_EQ(win->PopupTaillTxt()->SelectedRowText(), "12");
    EXPECT_EQ(arrangements.size(), 8);
    EXPECT_EQ(arrangements.at(1), "Aligner sur la grille");
    EXPECT_EQ(arrangements.at(7), QString::fromUtf8("Étiquette"));
    EXPECT_EQ(win->PopupRang()->SelectedRowIndex(), 0);
}

// Tab goes through the groups toolbar, icon size, label position, text size,
// arrangement, item information, icon preview; inside a group the choices by
// index, then the popup or the slider, then the check box.
TEST_F(FolderViewForm, TabOrderFollowsTheGroups) {
    QStringList order;
    for (platform::Control* c : platform::TabSequence(win))
        if (c->Widget()->focusPolicy() & Qt::TabFocus)
            order << (c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name());
    order.removeIf([](const QString& n) { return n.startsWith("GroupBox") || n.startsWith("LabBlockUI"); });
    EXPECT_EQ(order.join(' '),
              "RadioButtBarOutilsF(0) RadioButtBarOutilsF(1) RadioButtBarOutilsF(2) "
              "RadioButtTaillicon(0) RadioButtTaillicon(1) SliderTaillicon CheckBoxTicIgQDoss "
              "RadioButtPosTxt(0) RadioButtPosTxt(1) RadioButtPosTxt(2) "
              "RadioButtTaillTxt(0) RadioButtTaillTxt(1) PopupTaillTxt "
              "RadioButtRang(0) RadioButtRang(1) PopupRang "
              "RadioButtAffInfoF(0) RadioButtAffInfoF(1) RadioButtAffInfoF(2) "
              "RadioButtApIcon(0) RadioButtApIcon(1) RadioButtApIcon(2)");
}

TEST_F(FolderViewForm, OpeningPairsTheBlockingLabels) {
    testsupport::ExpectCoverPair([this](int64_t i) { return win->LabBlockUI(i); });
    platform::TextLabel* l0 = win->LabBlockUI(0);
    platform::TextLabel* l1 = win->LabBlockUI(1);

    // Further openings of either element leave the pair as it is.
    l0->RaiseOpening();
    l1->RaiseOpening();
    EXPECT_EQ(win->LabBlockUI(2), nullptr);
}

// The stored choices as the preferences read and set them.
TEST_F(FolderViewForm, ChoicesTakeOnlyAcceptedValues) {
    using C = WinIcDoss::Choice;
    win->SetChoice(C::ValTaillicon, 32); // as the settings load does first
    const int64_t firstRun[] = {0, 0, 0, 0, 0, 2, 0, 0, 0, 32, 0};
    for (int c = 0; c < C::ChoiceCount; ++c)
        EXPECT_EQ(win->ChoiceValue(C(c)), firstRun[c]) << win->ChoiceKey(C(c)).toStdString();
    EXPECT_EQ(WinIcDoss::ChoiceKey(C::TicIgQDoss), "Taille Ic ignor si que Doss");

    struct Set {
        C choice;
        int64_t value;
        bool accepted;
        int64_t after;
    };
    const Set sets[] = {
        {C::PosTxt, 2, true, 2},           {C::PosTxt, 3, false, 2},         {C::PosTxt, -1, false, 2},
        {C::TaillTxt, 1, true, 1},         {C::TaillTxt, 2, false, 1},       {C::IndTaillTxt, 6, true, 6},
        {C::IndTaillTxt, 7, false, 6},     {C::IndRang, 7, true, 7},         {C::IndRang, 8, false, 7},
        {C::ValTaillicon, 600, false, 32}, {C::ValTaillicon, 10, false, 32}, {C::ValTaillicon, 16, true, 16},
        {C::ValTaillicon, 512, true, 512}, {C::TicIgQDoss, 1, true, 1},      {C::TicIgQDoss, 2, false, 1},
        {C::BarOutilsF, 65536, false, 0},
    };
    for (const Set& s : sets) {
        SCOPED_TRACE(
            QStringLiteral("%1 = %2").arg(WinIcDoss::ChoiceKey(s.choice)).arg(s.value).toStdString());
        EXPECT_EQ(win->SetChoice(s.choice, s.value), s.accepted);
        EXPECT_EQ(win->ChoiceValue(s.choice), s.after);
    }
    EXPECT_TRUE(win->RadioButtPosTxt(2)->Value());
    EXPECT_FALSE(win->RadioButtPosTxt(0)->Value());
    EXPECT_EQ(win->PopupTaillTxt()->SelectedRowText(), "16");
}

// Element 1 of three sets means "use the control beside it"; that control is
// enabled exactly while element 1 is on.
TEST_F(FolderViewForm, CompanionsFollowTheirChoice) {
    struct Companion {
        const char* name;
        std::function<RadioButton*(int64_t)> element;
        std::vector<platform::Control*> companions;
    };
    const Companion cases[] = {
        {"icon size",
         [this](int64_t i) { return win->RadioButtTaillicon(i); },
         {win->SliderTaillicon(), win->CheckBoxTicIgQDoss()}},
        {"text size", [this](int64_t i) { return win->RadioButtTaillTxt(i); }, {win->PopupTaillTxt()}},
        {"arrangement", [this](int64_t i) { return win->RadioButtRang(i); }, {win->PopupRang()}},
    };
    for (const Companion& c : cases) {
        SCOPED_TRACE(c.name);
        for (platform::Control* k : c.companions) // built with element 0 on
            EXPECT_FALSE(k->Enabled());
        c.element(1)->SetValue(true);
        for (platform::Control* k : c.companions)
            EXPECT_TRUE(k->Enabled());
        c.element(0)->SetValue(true);
        for (platform::Control* k : c.companions)
            EXPECT_FALSE(k->Enabled());
        c.element(1)->SetValue(true);
        for (platform::Control* k : c.companions)
            EXPECT_TRUE(k->Enabled());
    }
    // The other companions do not follow a set that is not theirs.
    win->RadioButtTaillTxt(0)->SetValue(true);
    EXPECT_TRUE(win->SliderTaillicon()->Enabled());
    EXPECT_TRUE(win->PopupRang()->Enabled());
}

TEST_F(FolderViewForm, SliderValueIsTheCaptionOfItsElement) {
    win->SliderTaillicon()->SetValue(300);
    EXPECT_EQ(win->RadioButtTaillicon(1)->Caption(), "300");
    win->SliderTaillicon()->SetValue(16);
    EXPECT_EQ(win->RadioButtTaillicon(1)->Caption(), "16");
}

TEST_F(FolderViewForm, RadioClonesCopyElementZeroAndItsHandler) {
    RadioButton* clone = win->RadioSet(WinIcDoss::Taillicon).CloneElement0();
    EXPECT_EQ(clone->Index(), 2);
    EXPECT_EQ(clone->Caption(), "Laisser");
    EXPECT_EQ(clone->Bounds(), QRect(34, 350, 120, 20));
    win->RadioButtTaillicon(1)->SetValue(true);
    ASSERT_TRUE(win->SliderTaillicon()->Enabled());
    clone->SetValue(true); // reported to the set's handler: not element 1
    EXPECT_FALSE(win->SliderTaillicon()->Enabled());

    RadioButton* posClone = win->RadioSet(WinIcDoss::PosTxt).CloneElement0();
    EXPECT_FALSE(posClone->ValueChanged);
}
