/*
 * Tests the single-instance window classes through TestWin, whose BuildForm makes three controls
 * and whose event hooks append to one shared static Log; the Log's refuse and consume flags decide
 * what the close and key hooks return. Each test gets its window from Instance, which builds it
 * and opens it, drives it, then closes it and calls Reap so that the window is deleted before the
 * next Instance call makes a new one. The cases cover instance lifetime, finding controls, edge
 * locks on resize, grouped controls, key routing, close requests, modal runs, placement over a
 * parent, menu bars, activation order and handlers that throw.
 */
#include "platform/controls/AppWindow.h"
#include "platform/controls/Control.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform;

namespace {

// A control over a plain QWidget, given a name so that FindControl can reach it; passing another
// control as parent puts it inside that group.
class Box : public Control {
public:
    Box(AppWindow* w, const QString& name, Control* parent = nullptr)
        : Control(w, new QWidget, QStringLiteral("Box"), parent) {
        SetName(name);
    }
};

// Wraps a QLineEdit, which uses typed characters itself, so the key tests can see which keys it
// leaves to the window.
class Field : public Control {
public:
    Field(AppWindow* w, const QString& name) : Control(w, new QLineEdit, QStringLiteral("Field")) {
        SetName(name);
    }
};

// Events are kept in the order they arrive. refuse is what Event_CancelClosing returns, where true
// keeps the window open. consume is what Event_KeyDown returns.
struct Log {
    QStringList events;
    bool refuse = false;
    bool consume = false;
};

class TestWin : public AppWindow {
public:
    // Static, so it outlives each close and rebuild of the window; tests that read it reset it
    // with = {} first.
    static Log log;
    Box* a = nullptr;
    Box* b = nullptr;
    Field* f = nullptr;

protected:
    // The window sits at 100,100 and is 300x200, and a is at 10,10 and 100x20; the resize, group
    // and menu-bar tests measure from these numbers. The order a, b, f gives ControlAt indexes 0,
    // 1, 2. b is index 2 of a set, so a lookup by name alone does not find it.
    void BuildForm() override {
        SetBounds(100, 100, 300, 200);
        a = Make<Box>(QStringLiteral("a"));
        a->SetBounds(10, 10, 100, 20);
        b = Make<Box>(QStringLiteral("b"));
        b->SetIndex(2);
        f = Make<Field>(QStringLiteral("f"));
        log.events << QStringLiteral("build");
    }
    void Event_Opening() override { log.events << QStringLiteral("opening"); }
    void Event_Resized() override { log.events << QStringLiteral("resized"); }
    void Event_Moved() override { log.events << QStringLiteral("moved"); }
    void Event_Activated() override { log.events << QStringLiteral("activated"); }
    // The bool argument is printed as a number, so a user close logs "close:0" and a quit logs
    // "close:1".
    bool Event_CancelClosing(bool quitting) override {
        log.events << QStringLiteral("close:%1").arg(quitting);
        return log.refuse;
    }
    bool Event_KeyDown(const QString& key) override {
        log.events << QStringLiteral("key:") + key;
        return log.consume;
    }
};
Log TestWin::log;

// Runs pending deleteLater deletions, so that a closed window is really gone before another
// Instance call builds one.
void Reap() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(AppWindow, SingleInstanceBuiltOnceOpenedAndRemadeAfterClose) {
    TestWin::log = {};
    TestWin* w = Instance<TestWin>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Instance<TestWin>(), w);
    EXPECT_EQ(TestWin::log.events, QStringList({"build", "opening"}));
    EXPECT_TRUE(w->Visible());

    w->Hide(); // hiding keeps the instance
    EXPECT_EQ(ExistingInstance<TestWin>(), w);

    TestWin::log.refuse = true;
    EXPECT_FALSE(w->Close());
    EXPECT_EQ(ExistingInstance<TestWin>(), w);
    TestWin::log.refuse = false;
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(ExistingInstance<TestWin>(), nullptr);
    Reap();

    // With no argument this stops window making; passing false starts it again. It must be undone,
    // or every later Instance call in the run returns nullptr.
    AppWindow::StopMakingWindows();
    EXPECT_EQ(Instance<TestWin>(), nullptr); // a decided quit rebuilds nothing
    AppWindow::StopMakingWindows(false);
    TestWin* again = Instance<TestWin>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Close());
    Reap();
}

// ControlAt counts from 0 and gives nullptr past the last control. Bounds set on a control are
// mirrored in its widget's geometry.
TEST(AppWindow, ControlsWalkableAndFoundByNameAndIndex) {
    TestWin* w = Instance<TestWin>();
    ASSERT_EQ(w->ControlCount(), 3);
    EXPECT_EQ(w->ControlAt(0), w->a);
    EXPECT_EQ(w->ControlAt(2)->KindName(), "Field");
    EXPECT_EQ(w->ControlAt(3), nullptr);
    EXPECT_EQ(w->FindControl("b", 2), w->b);
    EXPECT_EQ(w->FindControl("b"), nullptr); // an element of a set needs its index
    EXPECT_EQ(w->FindControl("a"), w->a);
    EXPECT_EQ(w->a->Bounds(), QRect(10, 10, 100, 20));
    EXPECT_EQ(w->a->Widget()->geometry(), QRect(10, 10, 100, 20));
    w->Close();
    Reap();
}

TEST(AppWindow, LockedEdgesKeepDistancesOnResize) {
    struct Case {
        bool l, t, r, b;
        QRect after; // control at (10,10,100,20) in 300x200, window grows to 350x260
    };
    // The window grows by 50 in width and 60 in height. With right locked and left free, the left
    // edge moves by 50, to 60. With left and right both locked, the width grows to 100 + 50 = 150.
    // With bottom locked and top free, the top moves to 10 + 60 = 70.
    const Case cases[] = {
        {true, true, false, false, QRect(10, 10, 100, 20)},
        {true, true, true, false, QRect(10, 10, 150, 20)},
        {false, true, true, false, QRect(60, 10, 100, 20)},
        {true, false, false, true, QRect(10, 70, 100, 20)},
        {true, true, true, true, QRect(10, 10, 150, 80)},
    };
    for (const Case& c : cases) {
        TestWin* w = Instance<TestWin>();
        w->a->SetLocks(c.l, c.t, c.r, c.b);
        TestWin::log.events.clear();
        w->SetBounds(100, 100, 350, 260);
        EXPECT_EQ(w->a->Bounds(), c.after);
        EXPECT_EQ(w->a->Widget()->geometry(), c.after);
        EXPECT_TRUE(TestWin::log.events.contains("resized"));
        // Shrinking back restores the built places, even past a negative width.
        w->SetBounds(100, 100, 150, 200);
        // Back at 300x200, every case must put the control at its built place again; at 150 wide,
        // the left-and-right case would give a width of 100 - 150 = -50.
        w->SetBounds(100, 100, 300, 200);
        EXPECT_EQ(w->a->Bounds(), QRect(10, 10, 100, 20));
        w->Close();
        Reap();
    }
}

// Bounds are in window coordinates even inside a group. The widget sits at 60 - 50 = 10 and 60 -
// 40 = 20 within the group. Moving the group to 70 shifts the inner bounds by 20, to 80, while the
// widget's place within the group stays the same.
TEST(AppWindow, ChildOfGroupPlacedInWindowCoordinatesAndMovesWithIt) {
    TestWin* w = Instance<TestWin>();
    Box* group = w->Make<Box>(QStringLiteral("g"));
    group->SetBounds(50, 40, 200, 100);
    Box* inner = w->Make<Box>(QStringLiteral("i"), group);
    inner->SetBounds(60, 60, 30, 10);
    EXPECT_EQ(inner->Widget()->geometry(), QRect(10, 20, 30, 10));
    group->SetLeft(70);
    EXPECT_EQ(inner->Bounds(), QRect(80, 60, 30, 10));
    EXPECT_EQ(inner->Widget()->geometry(), QRect(10, 20, 30, 10));
    group->SetVisible(false);
    EXPECT_TRUE(inner->Visible()); // its own state stays
    w->Close();
    Reap();
}

// The letter goes into the line edit, so its text becomes "a" and the handler never sees it.
// Escape is not used by the field, so it reaches Event_KeyDown as its control character.
TEST(AppWindow, KeyDownSeesOnlyKeysTheFocusedControlDidNotUse) {
    TestWin::log = {};
    TestWin* w = Instance<TestWin>();
    w->f->SetFocus();
    QWidget* field = w->f->Widget();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(field, &letter);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &esc);
    EXPECT_EQ(static_cast<QLineEdit*>(field)->text(), "a");
    QStringList keys = TestWin::log.events.filter("key:");
    EXPECT_EQ(keys, QStringList({QStringLiteral("key:\x1b")}));
    w->Close();
    Reap();
}

// Closing the Qt widget directly asks Event_CancelClosing with quitting false. The first ask is
// refused and keeps the instance; the second is allowed and removes it.
TEST(AppWindow, UserCloseAsksCloseRequestWithoutQuittingFlag) {
    TestWin::log = {};
    TestWin* w = Instance<TestWin>();
    TestWin::log.refuse = true;
    w->Widget()->close();
    EXPECT_EQ(ExistingInstance<TestWin>(), w);
    TestWin::log.refuse = false;
    w->Widget()->close();
    EXPECT_EQ(ExistingInstance<TestWin>(), nullptr);
    EXPECT_EQ(TestWin::log.events.filter("close:"), QStringList({"close:0", "close:0"}));
    Reap();
}

// The timer runs inside ShowModal's nested loop. It records whether this window is the active
// modal widget, then hides it, and that lets ShowModal return.
TEST(AppWindow, ModalShowReturnsWhenHidden) {
    TestWin* w = Instance<TestWin>();
    bool returned = false;
    bool modal = false;
    QTimer::singleShot(20, [w, &modal] {
        modal = QApplication::activeModalWidget() == w->Widget();
        w->Hide();
    });
    w->ShowModal();
    returned = true;
    EXPECT_TRUE(returned);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(w->Visible());
    QTimer::singleShot(20, [w] { w->Close(); });
    w->ShowModal(); // closing ends it too
    EXPECT_EQ(ExistingInstance<TestWin>(), nullptr);
    Reap();
}

// Return sent to the focused field presses the default button. Through DeliverKey, "\x03" also
// presses the default and "\x1b" presses the cancel button. None of these three keys reaches
// Event_KeyDown.
TEST(AppWindow, ReturnAndEscapePressTheDefaultAndCancelButtonsBeforeTheKeyHandler) {
    TestWin::log = {};
    TestWin* w = Instance<TestWin>();
    auto* ok = w->Make<PushButton>();
    auto* cancel = w->Make<PushButton>();
    ok->SetDefault(true);
    cancel->SetCancel(true);
    int oks = 0, cancels = 0;
    ok->Pressed = [&](PushButton&) { ++oks; };
    cancel->Pressed = [&](PushButton&) { ++cancels; };

    w->f->SetFocus(); // typing in a field: Return is not the field's
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w->f->Widget(), &ret);
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(w->DeliverKey("\x03"));
    EXPECT_TRUE(w->DeliverKey("\x1b"));
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(TestWin::log.events.filter("key:").isEmpty());

    // A push button with the focus takes Return and Enter itself: the user
    // who tabbed to Cancel cancels.
    cancel->SetFocus();
    // Return and keypad Enter each press the focused cancel button, so cancels goes from 1 to 3
    // and oks stays at 2.
    QTest::keyClick(cancel->Widget(), Qt::Key_Return);
    QTest::keyClick(cancel->Widget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(cancels, 3);
    ok->SetFocus();
    QTest::keyClick(ok->Widget(), Qt::Key_Return);
    EXPECT_EQ(oks, 3);
    w->f->SetFocus();

    ok->SetEnabled(false); // a disabled default button leaves the key to the window
    w->DeliverKey("\r");
    EXPECT_EQ(oks, 3);
    // With the default button disabled, the window's own handler receives the Return character
    // instead.
    EXPECT_EQ(TestWin::log.events.filter("key:"), QStringList({"key:\r"}));
    w->Close();
    Reap();
}

// A window placed over its parent opens centred over the program's front
// window, or the screen when none is shown, and always on the screen; the
// program's own place wins.
namespace {
// An empty window whose bounds a case sets, so that it stands as the front window.
class FrontWin : public AppWindow {};
// A movable modal placed over its parent. An at of (-1, -1) means BuildForm keeps the Left and Top
// it was given; any other value sets the program's own place.
class OverWin : public AppWindow {
public:
    static inline QPoint at{-1, -1};
    OverWin() : AppWindow(WindowKind::MovableModal) { SetPlacement(WindowPlacement::OverParent); }

protected:
    void BuildForm() override {
        if (at.x() >= 0)
            SetBounds(at.x(), at.y(), 300, 200);
        else
            SetBounds(Left(), Top(), 300, 200);
    }
};
} // namespace

// With a front window at 100,100 sized 600x400, its centre is 400,300, so a 300x200 window goes to
// 250,200. With no front window it centres on 1920x1080, at 810,440. The front window at 1700,1000
// would centre it at 1650,940, past the right and bottom edges, so it is pulled back to 1620,880.
TEST(AppWindow, PlacementOverTheParentCentresOnTheFrontWindowOnTheScreen) {
    testsupport::GlobalStateGuard guard;
    ScreenSize::Override(1920, 1080);
    struct Case {
        QRect front; // empty: no other window shown
        QPoint at;   // placed by the program, when not (-1, -1)
        QRect want;
    } cases[] = {
        {QRect(100, 100, 600, 400), {-1, -1}, QRect(250, 200, 300, 200)},
        {QRect(), {-1, -1}, QRect(810, 440, 300, 200)},
        {QRect(1700, 1000, 200, 80), {-1, -1}, QRect(1620, 880, 300, 200)},
        {QRect(100, 100, 600, 400), {40, 50}, QRect(40, 50, 300, 200)},
    };
    for (const Case& c : cases) {
        // An empty front rectangle means no FrontWin is made for that case.
        if (!c.front.isEmpty()) Instance<FrontWin>()->SetBounds(c.front);
        OverWin::at = c.at;
        EXPECT_EQ(Instance<OverWin>()->Bounds(), c.want) << c.front.x() << " " << c.at.x();
        for (AppWindow* w : {static_cast<AppWindow*>(ExistingInstance<OverWin>()),
                             static_cast<AppWindow*>(ExistingInstance<FrontWin>())})
            if (w) w->Close();
        Reap();
    }
}

// The 24-pixel bar goes above the content. Bounds stay those of the content, while the outer
// widget starts at 100 - 24 = 76 and is 224 tall, so control a maps to 10, 10 + 24 = 34.
TEST(AppWindow, MenuBarSitsAboveTheContentWhoseBoundsStay) {
    TestWin* w = Instance<TestWin>();
    auto* bar = new QWidget;
    bar->setMinimumHeight(24);
    w->SetMenuBarWidget(bar);
    EXPECT_EQ(w->Bounds(), QRect(100, 100, 300, 200));
    EXPECT_EQ(w->Content()->geometry(), QRect(0, 24, 300, 200));
    EXPECT_EQ(w->Widget()->geometry(), QRect(100, 76, 300, 224));
    EXPECT_EQ(w->a->Widget()->mapTo(w->Widget(), QPoint(0, 0)), QPoint(10, 34));
    // The minimum size is the content's: the bar comes on top of it.
    w->SetMinimumSize(250, 150);
    // A size below the minimum is raised to the content's minimum, 250x150.
    w->SetBounds(100, 100, 100, 100);
    EXPECT_EQ(w->Bounds(), QRect(100, 100, 250, 150));
    w->Close();
    Reap();
}

// The frame keeps the top-left corner it had before the bar was added. WA_Moved stays unset, so
// the window was never moved explicitly.
TEST(AppWindow, AWindowLeftToTheDesktopsPlacementKeepsItsFrameOnScreenWithAMenuBar) {
    class Unplaced : public AppWindow {
    protected:
        void BuildForm() override { SetBounds(Left(), Top(), 300, 200); }
    };
    Unplaced* w = Instance<Unplaced>();
    const QPoint frame = w->Widget()->geometry().topLeft();
    auto* bar = new QWidget;
    bar->setMinimumHeight(24);
    w->SetMenuBarWidget(bar);
    // The frame stays where the desktop would put it; the bar is not pushed above it.
    EXPECT_EQ(w->Widget()->geometry().topLeft(), frame);
    EXPECT_EQ(w->Bounds().size(), QSize(300, 200));
    EXPECT_FALSE(w->Widget()->testAttribute(Qt::WA_Moved));
    w->Close();
    Reap();
}

// Other is made second, so it is first in the open list. Activating w brings it to index 0 and
// fires Event_Activated. Changing only Left reports a move but no resize; the move event comes
// later, hence PumpUntil.
TEST(AppWindow, ActivationComesToTheFrontOfTheListAndMovesAreReported) {
    class Other : public AppWindow {};
    TestWin::log = {};
    TestWin* w = Instance<TestWin>();
    Other* o = Instance<Other>();
    EXPECT_EQ(AppWindow::OpenAt(0), o);
    w->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->Widget()));
    EXPECT_EQ(AppWindow::OpenAt(0), w);
    EXPECT_TRUE(TestWin::log.events.contains("activated"));

    TestWin::log.events.clear();
    w->SetLeft(140);
    ASSERT_TRUE(testsupport::PumpUntil([] { return TestWin::log.events.contains("moved"); }));
    EXPECT_EQ(w->Left(), 140);
    EXPECT_FALSE(TestWin::log.events.contains("resized"));
    o->Close();
    w->Close();
    Reap();
}

namespace {
// Lets the final Close succeed once the throwing run has been checked.
bool g_fail = true;
} // namespace

// A throw in Event_CancelClosing counts as a refusal, and a throw in Event_KeyDown leaves the key
// event unaccepted. RecordedFailures collects both, each with a where that ends in the hook's
// name.
TEST(AppWindow, AHandlerThatThrowsRefusesTheCloseAndConsumesNoKey) {
    class Failing : public AppWindow {
    public:
        bool Event_CancelClosing(bool) override {
            if (g_fail) throw std::runtime_error("close failed");
            return false;
        }
        bool Event_KeyDown(const QString&) override { throw std::runtime_error("key failed"); }
    };
    testsupport::RecordedFailures failures;
    Failing* w = Instance<Failing>();
    w->Widget()->close();
    EXPECT_EQ(ExistingInstance<Failing>(), w);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w->Widget(), &esc);
    EXPECT_FALSE(esc.isAccepted());
    ASSERT_EQ(failures.list().size(), 2);
    EXPECT_EQ(failures.list()[0].what, "close failed");
    EXPECT_TRUE(failures.list()[0].where.endsWith(".CancelClosing"));
    EXPECT_EQ(failures.list()[1].what, "key failed");
    EXPECT_TRUE(failures.list()[1].where.endsWith(".KeyDown"));
    g_fail = false;
    EXPECT_TRUE(w->Close());
    Reap();
}
