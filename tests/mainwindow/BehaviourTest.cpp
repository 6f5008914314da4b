// The started main window's own behaviour: the settings reset and its menu,
// the arrow labels, the keys, the cover labels, the tool-window toggle, the
// hidden test button and the folder view step.
#include "app/App.h"
#include "app/Resources.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/SoundClip.h"
#include "support/CoverLabels.h"
#include "support/ProgramSandbox.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/cleaning/WinClDoss.h"
#include "windows/folderview/WinIcDoss.h"

#include <QFileInfo>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using testsupport::PumpFor;

namespace {

// A main window past its start-up, idle.
class Behaviour : public ::testing::Test {
protected:
    // Before the tests run, SetUp checks that the window has finished starting: it fails at once
    // unless both AinitProg and DrapMenu are set. It then empties the sound log, so each test's
    // PlayLog holds only the sounds that test's own steps played.
    void SetUp() override {
        sandbox.writePrefs("Deja Envoye Don 03 :@: True\n");
        w = WinMain::Instance();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(Fncts::AinitProg);
        ASSERT_TRUE(Fncts::DrapMenu);
        platform::SoundClip::ClearPlayLog();
    }
    // This file only ever compares the count with zero, so any system beep during a test fails it.
    int beeps() const { return platform::SystemBeep::Count(); }

    testsupport::ProgramSandbox sandbox;
    // SetUp fills this from WinMain::Instance(), so every test here works on that one shared
    // window.
    WinMain* w = nullptr;
};

using RadioAt = platform::RadioButton* (WinMain::*)(int64_t) const;
// Each entry points to a member that returns one group's radio button at an index. Index 1 is the
// button the reset test selects beforehand, and index 0 is the one it expects selected afterwards.
const RadioAt kMainGroups[] = {&WinMain::RadioButtCasseNom,  &WinMain::RadioButtCasseExt,
                               &WinMain::RadioButtMasqueExt, &WinMain::RadioButtAjoutExt,
                               &WinMain::RadioButtModifDate, &WinMain::RadioButtVerrouil};

// The reset has to put the four check boxes, the six radio groups and the folder-view choices
// back, even while the folder view is hidden. It must leave typed text, the case and
// folder-content boxes, the list text size and the reset policy untouched.
TEST_F(Behaviour, TheResetButtonPutsBackTheSwitchesAndKeepsWhatWasTyped) {
    WinIcDoss* ic = platform::Instance<WinIcDoss>();
    ASSERT_FALSE(ic->Visible()); // reset all the same while hidden
    for (platform::CheckBox* b :
         {w->CheckBoxRemplTxt(), w->CheckBoxPrefix(), w->CheckBoxSuffix(), w->CheckBoxEpureNom()})
        b->SetValue(true);
    for (RadioAt g : kMainGroups)
        (w->*g)(1)->SetValue(true);
    // Each pair moves one folder-view choice off its default. The indexes and the icon size of 300
    // let the checks below show that the dependent popups and slider come back too: for example,
    // the icon slider returns to 32.
    const std::pair<WinIcDoss::Choice, int64_t> changed[] = {
        {WinIcDoss::BarOutilsF, 2},     {WinIcDoss::PosTxt, 1},     {WinIcDoss::AffInfoF, 2},
        {WinIcDoss::ApIcon, 1},         {WinIcDoss::TaillTxt, 1},   {WinIcDoss::IndTaillTxt, 5},
        {WinIcDoss::Rang, 1},           {WinIcDoss::IndRang, 4},    {WinIcDoss::Taillicon, 1},
        {WinIcDoss::ValTaillicon, 300}, {WinIcDoss::TicIgQDoss, 1},
    };
    // This is an ASSERT so that a rejected value stops the test here, instead of a value that was
    // never changed later passing as reset.
    for (const auto& [c, v] : changed)
        ASSERT_TRUE(ic->SetChoice(c, v));
    // What is left alone.
    w->EditFieldRechTxt()->SetText("abc");
    w->EditFieldPrefix()->SetText("P-::");
    w->EditFieldAjoutExt()->SetText(".jpg");
    w->TextFieldSec()->SetText("12");
    w->CheckBoxCasseSbl()->SetValue(false);
    w->CheckBoxContDoss()->SetValue(true);
    w->PopupTailleTextListe()->SetSelectedRowIndex(5);
    w->MemButResReg = 1;

    // The press finishes its work before it returns, so every check below reads the state straight
    // after it, with no event pumping.
    w->PushButtResetReg()->Press();

    for (platform::CheckBox* b :
         {w->CheckBoxRemplTxt(), w->CheckBoxPrefix(), w->CheckBoxSuffix(), w->CheckBoxEpureNom()})
        EXPECT_FALSE(b->Value()) << b->Name().toStdString();
    for (RadioAt g : kMainGroups) {
        EXPECT_TRUE((w->*g)(0)->Value());
        EXPECT_FALSE((w->*g)(1)->Value());
    }
    EXPECT_EQ(ic->ChoiceValue(WinIcDoss::BarOutilsF), 0);
    EXPECT_EQ(ic->ChoiceValue(WinIcDoss::PosTxt), 0);
    EXPECT_EQ(ic->ChoiceValue(WinIcDoss::AffInfoF), 0);
    EXPECT_EQ(ic->ChoiceValue(WinIcDoss::ApIcon), 0);
    EXPECT_EQ(ic->ChoiceValue(WinIcDoss::TaillTxt), 0);
    EXPECT_EQ(ic->PopupTaillTxt()->SelectedRowText(), "12");
    EXPECT_EQ(ic->ChoiceValue(WinIcDoss::Rang), 0);
    EXPECT_EQ(ic->PopupRang()->SelectedRowIndex(), 0);
    EXPECT_EQ(ic->ChoiceValue(WinIcDoss::Taillicon), 0);
    EXPECT_EQ(ic->SliderTaillicon()->Value(), 32);
    EXPECT_FALSE(ic->CheckBoxTicIgQDoss()->Value());

    EXPECT_EQ(w->EditFieldRechTxt()->Text(), "abc");
    EXPECT_EQ(w->EditFieldPrefix()->Text(), "P-::");
    EXPECT_EQ(w->EditFieldAjoutExt()->Text(), ".jpg");
    EXPECT_EQ(w->TextFieldSec()->Text(), "12");
    EXPECT_FALSE(w->CheckBoxCasseSbl()->Value());
    EXPECT_TRUE(w->CheckBoxContDoss()->Value());
    EXPECT_EQ(w->PopupTailleTextListe()->SelectedRowIndex(), 5);
    EXPECT_EQ(w->MemButResReg, 1);

    EXPECT_TRUE(Fncts::AinitProg);
    // A reset plays exactly Zoum.wav once and shows no dialog and no beep.
    EXPECT_EQ(platform::SoundClip::PlayLog(), QStringList{"Zoum.wav"});
    ASSERT_NE(Zoum(), nullptr);
    EXPECT_FALSE(Zoum()->IsPlaying()); // the press returned once the sound had ended
    EXPECT_TRUE(sandbox.responder.shown.isEmpty());
    EXPECT_EQ(beeps(), 0);
}

TEST_F(Behaviour, TheResetMenuShowsAndSetsThePolicy) {
    platform::PushButton& button = *w->PushButtResetReg();
    // Each round builds a fresh menu for policy 0, 1 or 2. It expects the same three entries, each
    // tagged with its index, with only the current policy checked. Choosing entry (policy + 1) % 3
    // must set the policy, and 2 wraps to 0.
    for (int16_t policy : {0, 1, 2}) {
        platform::MenuEntry menu;
        w->MemButResReg = policy;
        EXPECT_TRUE(w->PushButtResetReg_ConstructContextualMenu(button, menu, 3, 4));
        ASSERT_EQ(menu.Count(), 3);
        const QStringList texts = {"Sur demande uniquement", "En quittant", "Après traitement"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(menu.At(i)->Text(), texts[i]);
            EXPECT_EQ(menu.At(i)->Tag().toInt(), i);
            EXPECT_EQ(menu.At(i)->HasCheckMark(), i == policy);
        }
        EXPECT_TRUE(w->PushButtResetReg_ContextualMenuItemSelected(button, menu.At((policy + 1) % 3)));
        EXPECT_EQ(w->MemButResReg, (policy + 1) % 3);
    }
    // The loop leaves the policy at 0, since its last round chose (2 + 1) % 3. Selecting no entry
    // still returns true and must leave 0 in place.
    EXPECT_TRUE(w->PushButtResetReg_ContextualMenuItemSelected(button, nullptr));
    EXPECT_EQ(w->MemButResReg, 0);

    // Out of range: reported, no check mark; a choice repairs it.
    platform::MenuEntry menu;
    // The value 5 lies outside 0 to 2. The menu is still built, one error box names the value, and
    // no entry is checked.
    w->MemButResReg = 5;
    EXPECT_TRUE(w->PushButtResetReg_ConstructContextualMenu(button, menu, 0, 0));
    EXPECT_EQ(sandbox.messages(),
              QStringList{"Error ! Please contact the authors, ConstrucContextualMenu\nMemButResReg = 5"});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(menu.At(i)->HasCheckMark());
    w->PushButtResetReg_ContextualMenuItemSelected(button, menu.At(2));
    EXPECT_EQ(w->MemButResReg, 2);
    // Choosing resets, saves and starts nothing.
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_TRUE(platform::SoundClip::PlayLog().isEmpty());
}

// An arrow label hides when the pointer enters it and shows again when the pointer leaves. Once
// the label is disabled, the leave no longer shows it, so the label stays hidden.
TEST_F(Behaviour, TheArrowLabelsStepAsideForThePointer) {
    for (platform::TextLabel* l : {w->LabPopArwResetReg(), w->LabPopArwDelList()}) {
        SCOPED_TRACE(l->Name().toStdString());
        ASSERT_TRUE(l->Visible());
        l->MouseEnter(*l);
        EXPECT_FALSE(l->Visible());
        l->MouseExit(*l);
        EXPECT_TRUE(l->Visible());
        // While busy the label is disabled and stays hidden.
        l->SetEnabled(false);
        l->MouseEnter(*l);
        l->MouseExit(*l);
        EXPECT_FALSE(l->Visible());
    }
}

// In each row, busy sets TraitEnCours and stopBefore presets ArretUrg. Only Escape during a pass
// that has no stop yet asks for a stop and plays Zoum.wav. A second Escape keeps the stop
// silently, Return and letters are taken with no effect, and Tab is refused.
TEST_F(Behaviour, EscapeAsksAPassToStopOnceAndOtherKeysStayWithTheWindow) {
    struct Key {
        const char* name;
        QString key;
        bool busy, stopBefore, consumed, stopAfter, sound;
    };
    const Key keys[] = {
        {"Escape while idle", "\x1b", false, false, true, false, false},
        {"Escape during a pass", "\x1b", true, false, true, true, true},
        {"Escape again", "\x1b", true, true, true, true, false},
        {"Return during a pass", "\r", true, false, true, false, false},
        {"a letter", "a", false, false, true, false, false},
        {"Tab", "\t", false, false, false, false, false},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        sandbox.app->TraitEnCours = k.busy;
        Fncts::ArretUrg = k.stopBefore;
        // The log is cleared for each row, so a row's sound check sees only that key's sound.
        platform::SoundClip::ClearPlayLog();
        EXPECT_EQ(w->DeliverKey(k.key), k.consumed);
        EXPECT_EQ(Fncts::ArretUrg, k.stopAfter);
        EXPECT_EQ(platform::SoundClip::PlayLog(), k.sound ? QStringList{"Zoum.wav"} : QStringList{});
        if (k.sound) {
            EXPECT_FALSE(Zoum()->IsPlaying());
        }
    }
    // These flags are shared globals, so they are put back for the field step and the later tests.
    sandbox.app->TraitEnCours = false;
    Fncts::ArretUrg = false;

    // Typing in a field never reaches the window's handler.
    platform::TextEntryField* f = w->EditFieldRechTxt();
    f->SetText(QString());
    f->Widget()->setFocus();
    QTest::keyClicks(f->Widget(), "Ab.");
    QTest::keyClick(f->Widget(), Qt::Key_Backspace);
    EXPECT_EQ(f->Text(), "Ab");
}

// Escape in the main window stops a cleaning run while the cleaning window is
// open; the question of each deletion is up when the key comes.
TEST_F(Behaviour, EscapeStopsACleaningRun) {
    sandbox.tree.file("clean/a.junk");
    sandbox.tree.file("clean/sub/b.junk");
    // The two lists are read in step, one flag per name, and only the two .junk names carry true.
    sandbox.app->DossAnett = platform::FileItem::FromPath(sandbox.tree.abs("clean"));
    sandbox.app->NomsAnettTxt = QStringList{"Icon?", ".DS_Store", "a.junk", "b.junk"};
    sandbox.app->NomsAnettDrp = {false, false, true, true};
    sandbox.app->WinClConfSupp = true;
    w->SegButtWinClDoss()->SetSegmentSelectedAt(0, true);
    w->SegButtWinClDoss_Pressed(*w->SegButtWinClDoss(), 0);
    WinClDoss* cl = platform::ExistingInstance<WinClDoss>();
    ASSERT_NE(cl, nullptr);
    bool stopped = false, consumed = false;
    // The hook acts only on the first deletion question. The stopped flag keeps later questions
    // from sending Escape a second time.
    sandbox.responder.WhileShown = [&](const platform::DialogResponder::Shown& box) {
        if (box.message != Localisation::Txt_SurEffElt() || stopped) return;
        consumed = w->DeliverKey("\x1b");
        stopped = Fncts::ArretUrg;
    };
    // Every question gets the action answer, so the surviving files show that the stop took
    // effect, not that a question was declined.
    sandbox.responder.DefaultAnswer.button = platform::AlertDialog::Button::Action;
    platform::SoundClip::ClearPlayLog();
    cl->PushButtNettoyer()->Press();
    // This waits up to 20000 ms for the cleaning run to end, and fails the test if it never does.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !cl->NettoiEnCours; }, 20000));
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(consumed);
    EXPECT_TRUE(platform::SoundClip::PlayLog().contains("Zoum.wav"));
    EXPECT_TRUE(QFileInfo::exists(sandbox.tree.abs("clean/a.junk")));
    EXPECT_TRUE(QFileInfo::exists(sandbox.tree.abs("clean/sub/b.junk")));
}

TEST_F(Behaviour, TheCoverLabelsArePairedAtTheOpening) {
    testsupport::ExpectCoverPair([this](int64_t i) { return w->LabBlockUI(i); });
    EXPECT_TRUE(sandbox.responder.shown.isEmpty());
    // An activation records the window brought forward.
    sandbox.app->FenetrFront = nullptr;
    w->Event_Activated();
    EXPECT_EQ(sandbox.app->FenetrFront, w);
}

TEST_F(Behaviour, TheFolderViewToggleShowsAndHidesItsWindow) {
    platform::SegmentBar* bar = w->SegButtWinIcDoss();
    // The handler is called directly, so the segment's state is set by hand first. A selected
    // segment shows the window and an unselected one hides it.
    bar->SetSegmentSelectedAt(0, true);
    w->SegButtWinIcDoss_Pressed(*bar, 0);
    WinIcDoss* ic = platform::ExistingInstance<WinIcDoss>();
    ASSERT_NE(ic, nullptr);
    EXPECT_TRUE(ic->Visible());
    // A choice is set while the window is shown. Finding the same value after hiding shows that
    // the window was kept, not destroyed.
    ic->SetChoice(WinIcDoss::PosTxt, 2);
    bar->SetSegmentSelectedAt(0, false);
    w->SegButtWinIcDoss_Pressed(*bar, 0);
    EXPECT_FALSE(ic->Visible());
    EXPECT_EQ(platform::ExistingInstance<WinIcDoss>(), ic); // hidden, with its settings
    EXPECT_EQ(ic->ChoiceValue(WinIcDoss::PosTxt), 2);
}

TEST_F(Behaviour, TheHiddenTestButtonShowsItsBox) {
    // When its handler is called directly, the debug button shows exactly one Note box with one Ok
    // button.
    w->PushButtDebug_Pressed(*w->PushButtDebug());
    ASSERT_EQ(sandbox.responder.shown.size(), 1);
    EXPECT_EQ(sandbox.responder.shown[0].message, "Test test");
    EXPECT_EQ(sandbox.responder.shown[0].buttons, QStringList{"Ok"});
    EXPECT_EQ(sandbox.responder.shown[0].icon, platform::AlertDialog::Icon::Note);
}

// Manage_Fenetr reports once per pass. Three calls within one pass give one message, and a later
// pass reports again, which makes two messages in total.
TEST_F(Behaviour, TheFolderViewStepTellsItsBoxOncePerPass) {
    const platform::FileItem folder = platform::FileItem::FromPath(sandbox.tree.dir("f"));
    const QString text = "Error ! Please contact the authors. ManageFenetr should only be allowed on Mac.";
    sandbox.app->TraitEnCours = true; // an apply pass over three folders
    for (int i = 0; i < 3; ++i)
        w->Manage_Fenetr(folder);
    EXPECT_EQ(sandbox.messages(), QStringList{text});
    sandbox.app->TraitEnCours = false; // the pass ends
    // 500 ms is ten watch periods of 50 ms, so the end of the pass is seen before the next pass
    // begins.
    PumpFor(500);                      // the watch looks every 50 ms
    sandbox.app->TraitEnCours = true;  // the next pass
    w->Manage_Fenetr(folder);
    w->Manage_Fenetr(folder);
    EXPECT_EQ(sandbox.messages(), (QStringList{text, text}));
    // This is left false so that the shared program is not busy for the tests that follow.
    sandbox.app->TraitEnCours = false;
}

} // namespace
