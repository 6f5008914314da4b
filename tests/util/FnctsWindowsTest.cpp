// Window helpers on real (offscreen) windows.
#include "support/TestSupport.h"
#include "util/Fncts.h"

#include "platform/controls/AppWindow.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"

#include <gtest/gtest.h>

using platform::AppWindow;
using platform::DialogResponder;

namespace {

// Each template argument makes a separate window type, so a test can have several open at once and
// tell them apart by their title, as the message checked in the last test shows.
template <int N> class TestWindow : public AppWindow {
public:
    TestWindow() { SetTitle(QStringLiteral("Fenêtre %1").arg(N)); }
};

// This loop ends only if Close removes the window from the open list. Events are pumped afterwards
// so the next test starts with no window left open.
void CloseAll() {
    while (AppWindow::OpenCount() > 0)
        AppWindow::OpenAt(0)->Close();
    testsupport::PumpFor(5);
}

// Index 0 is the frontmost window: the hidden window, opened last, comes first in the list checked
// below.
QList<AppWindow*> FrontToBack() {
    QList<AppWindow*> l;
    for (int i = 0; i < AppWindow::OpenCount(); ++i)
        l.append(AppWindow::OpenAt(i));
    return l;
}

} // namespace

TEST(FnctsWindows, OpeningShiftsOnlySlidersAndProgressBars) {
    auto* w = platform::Instance<TestWindow<1>>();
    auto* slider = w->Make<platform::Slider>();
    auto* field = w->Make<platform::TextEntryField>();
    auto* label = w->Make<platform::TextLabel>();
    slider->SetBounds(10, 100, 100, 20);
    field->SetBounds(10, 100, 100, 20);
    label->SetBounds(10, 40, 100, 20);
    // The slider and the text field start at the same top, 100. Only the slider moves, down by 2
    // to 102, and the label at 40 stays where it is.
    Fncts::DecPosCtrl(w);
    EXPECT_EQ(slider->Top(), 102);
    EXPECT_EQ(field->Top(), 100);
    EXPECT_EQ(label->Top(), 40);
    CloseAll();
}

TEST(FnctsWindows, CoverLabelPair) {
    auto* w = platform::Instance<TestWindow<1>>();
    auto* l0 = w->Make<platform::TextLabel>();
    auto* l1 = w->Make<platform::TextLabel>();
    l0->SetName("LabBlockUI");
    l0->SetText("designed");
    l0->SetBounds(5, 6, 300, 200);
    {
        DialogResponder r;
        // With case 0 the second label takes the first's name plus "1" and its bounds, and both
        // texts are blanked. No dialog is shown.
        EXPECT_TRUE(Fncts::CmLabBlockUI(0, w, l0, l1));
        EXPECT_TRUE(r.shown.isEmpty());
    }
    EXPECT_EQ(l1->Name(), "LabBlockUI1");
    EXPECT_EQ(l1->Bounds(), QRect(5, 6, 300, 200));
    EXPECT_EQ(l0->Text(), " ");
    EXPECT_EQ(l1->Text(), " ");

    // A label inside a group is reported, then paired all the same.
    auto* group = w->Make<platform::GroupBox>();
    auto* inner = w->Make<platform::TextLabel>(group);
    auto* innerCopy = w->Make<platform::TextLabel>();
    inner->SetName("LabBlockUI");
    {
        DialogResponder r;
        EXPECT_TRUE(Fncts::CmLabBlockUI(0, w, inner, innerCopy));
        ASSERT_EQ(r.shown.size(), 1);
        EXPECT_EQ(r.shown[0].message,
                  "Error !\nPlease contact the authors.\nLabBlockUI, LabBlockUI(0).Parent is not Nil");
        EXPECT_EQ(innerCopy->Name(), "LabBlockUI1");
    }
    {
        DialogResponder r;
        // Case 2 passes silently. Case 5 is reported with its number, and the call still returns
        // true.
        EXPECT_TRUE(Fncts::CmLabBlockUI(2, w, nullptr, nullptr));
        EXPECT_TRUE(Fncts::CmLabBlockUI(5, w, nullptr, nullptr));
        ASSERT_EQ(r.shown.size(), 1);
        EXPECT_EQ(r.shown[0].message,
                  "Error !\nPlease contact the authors.\nCmLabBlockUI, Which case ? TampNbre = 5");
    }
    CloseAll();
}

TEST(FnctsWindows, AllToFrontKeepsTheOrderOfVisibleWindows) {
    auto* c = platform::Instance<TestWindow<3>>();
    auto* b = platform::Instance<TestWindow<2>>();
    auto* a = platform::Instance<TestWindow<1>>();
    auto* hidden = platform::Instance<TestWindow<4>>();
    hidden->Hide();
    // A hidden window still counts in the order, and here it is in front.
    ASSERT_EQ(FrontToBack(), (QList<AppWindow*>{hidden, a, b, c}));

    // Bringing every window to front keeps the visible ones in their order, a before b before c.
    // The hidden one drops to the back and stays hidden.
    Fncts::TteFenPplan(nullptr);
    EXPECT_EQ(FrontToBack(), (QList<AppWindow*>{a, b, c, hidden}));
    EXPECT_FALSE(hidden->Visible());
    CloseAll();
}

TEST(FnctsWindows, WindowsOpenBeforeTheSettingsAreListed) {
    auto* main = platform::Instance<TestWindow<1>>();
    {
        DialogResponder r;
        // No message appears while only the listed window is open. In the second call, the extra
        // windows are named front first, so 'Fenêtre 3' comes before 'Fenêtre 2'.
        Fncts::CtrlFenetrOuv({main});
        EXPECT_TRUE(r.shown.isEmpty());
    }
    auto* back = platform::Instance<TestWindow<2>>();
    auto* front = platform::Instance<TestWindow<3>>();
    (void)back;
    (void)front;
    DialogResponder r;
    Fncts::CtrlFenetrOuv({main});
    ASSERT_EQ(r.shown.size(), 1);
    EXPECT_EQ(r.shown[0].kind, "PlainAlert");
    EXPECT_EQ(r.shown[0].message,
              "Error ! Please contact the authors, PrefsCharger, Windows launched before read AffHelpTag !"
              "\n \u2022 'Fenêtre 3'\n \u2022 'Fenêtre 2'");
    CloseAll();
}
