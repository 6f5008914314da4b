// The main window's date button through the picker: the chosen date becomes
// the date to set, shown in the date field.
#include "WhenShown.h"
#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/TextEntryField.h"
#include "platform/media/SoundClip.h"
#include "support/ProgramSandbox.h"
#include "util/Fncts.h"
#include "windows/datepicker/WinCalend.h"
#include "wiring/WindowsBinding.h"

#include <QTimer>
#include <gtest/gtest.h>

using platform::DateTimeStamp;

TEST(DatePickerFromMain, OkSetsTheDateToApplyAndItsText) {
    // The main window opens through its start-up, as at a later run.
    testsupport::ProgramSandbox sandbox{testsupport::ProgramSandbox::LaterRun};
    platform::DialogResponder responder;
    App& app = *sandbox.app;
    app.SetWindows(std::make_unique<WindowsBinding>());
    WinMain* w = WinMain::Instance();
    ASSERT_NE(w, nullptr);
    platform::SoundClip::SetSilent(true);
    platform::ScreenSize::Override(1920, 1080);
    platform::KeyboardState::Override(false, false, false);
    DateTimeStamp::OverrideTimeZone("Europe/Paris");
    Fncts::DrapMenu = true;
    Fncts::AinitProg = true;
    w->DateModifFich = DateTimeStamp::FromParts(2001, 2, 3, 4, 5, 6);

    // Cancel: nothing changes.
    WhenShown([](WinCalend& p) { p.PushBtnAnnul()->Press(); });
    w->SegButtCalend()->PressSegment(0);
    EXPECT_EQ(w->DateModifFich, DateTimeStamp::FromParts(2001, 2, 3, 4, 5, 6));
    EXPECT_FALSE(w->RadioButtModifDate(1)->Value());

    // Ok after an hour up: the date, the chosen-date choice and its text.
    bool menuWhileOpen = true;
    WhenShown([&](WinCalend& p) {
        menuWhileOpen = Fncts::DrapMenu;
        EXPECT_EQ(p.LabelDateChoisie()->Text(), u"3 févr. 2001 04:05:06");
        p.UpDwnArrHrMnSc()->PressUp();
        p.PushBtnValid()->Press();
    });
    w->SegButtCalend()->PressSegment(0);
    EXPECT_FALSE(menuWhileOpen);
    EXPECT_EQ(w->DateModifFich, DateTimeStamp::FromParts(2001, 2, 3, 5, 5, 6));
    EXPECT_TRUE(w->RadioButtModifDate(1)->Value());
    EXPECT_EQ(w->TextFieldDateH()->Text(), "03/02/2001 05:05:06");
    EXPECT_FALSE(w->SegButtCalend()->SegmentSelectedAt(0));
    EXPECT_TRUE(responder.shown.isEmpty());
}
