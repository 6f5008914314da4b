// A contextual click is a right press: the list's cell press and a button
// without a menu tell it through ContextualMenu.
#include "platform/controls/AppWindow.h"
#include "platform/controls/ContextualMenu.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "support/GlobalState.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTableView>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

using namespace platform;

namespace {
struct ContextualClick : ::testing::Test {
    testsupport::GlobalStateGuard guard;
    AppWindow win;
    // Makes a control that fills the window, then waits up to 30 seconds for the window to be
    // exposed; EXPECT rather than ASSERT lets the test go on after a timeout.
    template <class C> C* shown(int width, int height) {
        win.SetBounds(50, 50, width, height);
        auto* c = win.Make<C>();
        c->SetBounds(0, 0, width, height);
        win.Show();
        // Under a real X server the window is mapped when the server says so.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(win.Widget(), 30000));
        return c;
    }
};
} // namespace

TEST_F(ContextualClick, CellPressTellsARightPressFromALeftOne) {
    auto* list = shown<MultiColumnList>(400, 200);
    list->SetColumnCount(2);
    list->AddRow({"1", "a"});
    std::vector<bool> seen;
    // Records, for each cell press, whether it is a contextual click at the moment the handler
    // runs; returning false leaves the press to the list's own handling.
    list->CellPressed = [&](MultiColumnList&, int64_t, int64_t, int64_t, int64_t) {
        seen.push_back(ContextualMenu::IsContextualClick());
        return false;
    };
    auto* view = static_cast<QTableView*>(list->Widget());
    // visualRect is in viewport coordinates, so its centre can be passed straight to the viewport
    // for the clicks below.
    const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // One entry per press: the right press gives true, the left click false; the releases add
    // nothing.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ContextualMenu::IsContextualClick()); // only while the press is handled

    // The override forces a contextual click outside any press until it is cleared.
    ContextualMenu::OverrideContextualClick(true);
    EXPECT_TRUE(ContextualMenu::IsContextualClick());
    ContextualMenu::ClearContextualClickOverride();
    EXPECT_FALSE(ContextualMenu::IsContextualClick());
}

TEST_F(ContextualClick, AButtonWithoutMenuTakesItAsAPressOnlyWhenItSaysSo) {
    auto* b = shown<PushButton>(80, 22);
    std::vector<bool> presses;
    b->Pressed = [&](PushButton&) { presses.push_back(ContextualMenu::IsContextualClick()); };
    auto rightClick = [&] {
        // The right click is sent as a context menu event straight to the widget, not as mouse
        // presses.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(b->Widget(), &e);
    };
    rightClick();
    // By default a button with no menu ignores the contextual click.
    EXPECT_TRUE(presses.empty());
    b->SetPressedByContextualClick(true);
    rightClick();
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    // The first entry is the contextual click, now taken as a press; the second is the left click.
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    // A disabled button raises no press even when it takes contextual clicks, so the count stays
    // 2.
    b->SetEnabled(false);
    rightClick();
    EXPECT_EQ(presses.size(), 2u);
}

// The modifier keys a handler reads are those its click carried, not the
// keyboard's state when the handler runs. Also run under a real X server,
// where the keyboard's state is the server's.
TEST_F(ContextualClick, AHandlerReadsTheModifierKeysOfItsClick) {
    // Clearing any override makes the handlers read real modifier state, which here must come from
    // each click's event.
    KeyboardState::ClearOverride();
    auto* list = shown<MultiColumnList>(400, 200);
    list->SetColumnCount(2);
    list->AddRow({"1", "a"});
    // Order is Alt, Control, Shift, so Control alone reads {false, true, false}.
    auto keys = [] {
        return std::array<bool, 3>{KeyboardState::AltKey(), KeyboardState::ControlKey(),
                                   KeyboardState::ShiftKey()};
    };
    std::vector<std::array<bool, 3>> seen;
    list->CellPressed = [&](MultiColumnList&, int64_t, int64_t, int64_t, int64_t) {
        seen.push_back(keys());
        return false;
    };
    auto* view = static_cast<QTableView*>(list->Widget());
    const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier, at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    using K = std::array<bool, 3>;
    // The Alt and Shift click reads {true, false, true}, and the plain click all false, each
    // matching its own event rather than the keyboard.
    EXPECT_EQ(seen, (std::vector<K>{{false, true, false}, {true, false, true}, {false, false, false}}));

    // The same rule is checked for a push button's Pressed handler.
    auto* b = win.Make<PushButton>();
    b->SetBounds(0, 0, 80, 22);
    b->Pressed = [&](PushButton&) { seen.push_back(keys()); };
    seen.clear();
    QTest::mouseClick(b->Widget(), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(seen, (std::vector<K>{{false, true, false}}));
}
