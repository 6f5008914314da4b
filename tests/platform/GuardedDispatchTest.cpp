/*
 * Checks that an exception thrown from a user handler is caught where the event is dispatched,
 * reported once with a label made of class, name and event plus the exception's message, and that
 * the program keeps running. A fixture owns a shown window where controls are made. A table of
 * cases arms one control each with a throwing handler and returns a closure that raises the event;
 * the closure is fired twice, so the second report proves dispatch survived the first. Further
 * tests cover a refused drag, a failed menu action that runs nothing in its place, failing window
 * events, the hook installed for tests and the default warning line.
 */
#include "platform/controls/AppWindow.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/IconButton.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/MultiLineText.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/Slider.h"
#include "platform/controls/SpinArrows.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"
#include "platform/files/FileItem.h"
#include "platform/runtime/Guarded.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <cerrno>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::RecordedFailures;

namespace {

// Every armed handler ends here, so each report's message is compared with "item locked".
[[noreturn]] void Fail() {
    throw FileError(EACCES, QStringLiteral("item locked"));
}

// The window is shown before each test. spare stays hidden, for the one case that builds a control
// before its window appears.
struct GuardedDispatch : ::testing::Test {
    AppWindow win, spare;
    void SetUp() override {
        win.SetBounds(40, 40, 400, 300);
        win.Show();
    }
    // The name becomes part of the report label, so Make<PushButton>("Go") reports as "PushButton
    // Go.Pressed". The 200 by 60 bounds give test clicks at the widget's centre a visible target.
    template <class C> C* Make(const QString& name) {
        C* c = win.Make<C>();
        c->SetName(name);
        c->SetBounds(10, 10, 200, 60);
        return c;
    }
};

// One row per kind of event: fire() raises it once with a handler that throws.
struct EventCase {
    // Used both as the trace label and as the exact label the report must carry.
    const char* where;
    // Two levels: arm builds the control once, and the closure it returns can be fired repeatedly
    // on that same control.
    std::function<std::function<void()>(GuardedDispatch&)> arm;
};

TEST_F(GuardedDispatch, EveryControlEventThatFailsIsReportedAndTheProgramGoesOn) {
    const std::vector<EventCase> cases = {
        {"PushButton Go.Pressed",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* b = t.Make<PushButton>("Go");
             b->Pressed = [](PushButton&) { Fail(); };
             return [b] { QTest::mouseClick(b->Widget(), Qt::LeftButton); };
         }},
        {"CheckBox Box.ValueChanged",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* c = t.Make<CheckBox>("Box");
             c->ValueChanged = [](CheckBox&) { Fail(); };
             // Toggling guarantees a real change on each call, so both fires raise ValueChanged.
             return [c] { c->SetValue(!c->Value()); };
         }},
        {"RadioButton Choice.ValueChanged",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* r = t.Make<RadioButton>("Choice");
             r->ValueChanged = [](RadioButton&) { Fail(); };
             return [r] {
                 // Clearing first lets the second fire also go from unset to set; setting true
                 // twice could raise no change.
                 r->SetValue(false);
                 r->SetValue(true);
             };
         }},
        {"TextEntryField Name.TextChanged",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* f = t.Make<TextEntryField>("Name");
             f->TextChanged = [](TextEntryField&) { Fail(); };
             return [f] { QTest::keyClicks(f->Widget(), "a"); };
         }},
        {"MultiLineText Notes.TextChanged",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* m = t.Make<MultiLineText>("Notes");
             m->TextChanged = [](MultiLineText&) { Fail(); };
             return [m] { m->AddText("a"); };
         }},
        {"Slider Level(3).ValueChanged",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* s = t.Make<Slider>("Level");
             // The index shows in the label as "Level(3)".
             s->SetIndex(3);
             // Raising the maximum keeps Value() + 1 in range on both fires.
             s->SetMaximumValue(1000);
             s->ValueChanged = [](Slider&) { Fail(); };
             return [s] { s->SetValue(s->Value() + 1); };
         }},
        {"PopupList Kind.SelectionChanged",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* p = t.Make<PopupList>("Kind");
             p->AddRows({"a", "b"});
             p->SelectionChanged = [](PopupList&, int64_t) { Fail(); };
             // Alternating between rows 0 and 1 makes each call a real selection change.
             return [p] { p->SetSelectedRowIndex(p->SelectedRowIndex() == 0 ? 1 : 0); };
         }},
        {"SegmentBar Case.Pressed",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* s = t.Make<SegmentBar>("Case");
             s->AddSegment("A");
             s->Pressed = [](SegmentBar&, int64_t) { Fail(); };
             return [s] { s->PressSegment(0); };
         }},
        {"SpinArrows Step.DownPressed",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* a = t.Make<SpinArrows>("Step");
             a->DownPressed = [](SpinArrows&) { Fail(); };
             return [a] { a->PressDown(); };
         }},
        {"IconButton Tool.Pressed",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* b = t.Make<IconButton>("Tool");
             b->Pressed = [](IconButton&) { Fail(); };
             return [b] { QTest::mouseClick(b->Widget(), Qt::LeftButton); };
         }},
        {"TextLabel Link.MouseDown",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* l = t.Make<TextLabel>("Link");
             l->SetText("link");
             // The handler's bool result is never produced, as Fail does not return.
             l->MouseDown = [](TextLabel&, int64_t, int64_t) -> bool { Fail(); };
             return [l] { QTest::mouseClick(l->Widget(), Qt::LeftButton); };
         }},
        {"DrawingCanvas Face.Paint",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* c = t.Make<DrawingCanvas>("Face");
             c->Paint = [](DrawingCanvas&, Graphics&, const std::vector<QRect>&) { Fail(); };
             // grab() renders the widget into a pixmap, which runs its paint and with it the Paint
             // handler.
             return [c] { c->Widget()->grab(); };
         }},
        {"MultiColumnList Files.SelectionChanged",
         [](GuardedDispatch& t) -> std::function<void()> {
             // Made in a window not shown yet, as the program's windows make theirs.
             auto* l = t.spare.Make<MultiColumnList>();
             l->SetName("Files");
             l->AddRow("a");
             l->AddRow("b");
             l->SelectionChanged = [](MultiColumnList&) { Fail(); };
             return [l] { l->SetSelectedRowIndex(l->SelectedRowIndex() == 0 ? 1 : 0); };
         }},
        {"PushButton Menu.ConstructContextualMenu",
         [](GuardedDispatch& t) -> std::function<void()> {
             auto* b = t.Make<PushButton>("Menu");
             b->ConstructContextualMenu = [](PushButton&, MenuEntry&, int64_t, int64_t) -> bool { Fail(); };
             // A contextual click whose menu handler failed reports that no menu was shown.
             return [b] { EXPECT_FALSE(b->ContextualClick(2, 2)); };
         }},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.where);
        // Made fresh per case, so the count of 2 covers only this case's two fires.
        RecordedFailures failures;
        std::function<void()> fire = c.arm(*this);
        fire();
        fire(); // the program went on: the same event is raised again
        // ASSERT stops the whole loop at the first case with a wrong count.
        ASSERT_EQ(failures.list().size(), 2);
        for (const auto& f : failures.list()) {
            EXPECT_EQ(f.where, QString::fromUtf8(c.where));
            EXPECT_EQ(f.what, "item locked");
        }
    }
}

// A failing drag-enter refuses the drag: nothing is dropped on a handler
// that could not look at it.
TEST_F(GuardedDispatch, AFailingDragEnterRefusesTheDrag) {
    RecordedFailures failures;
    auto* g = Make<GroupBox>("Drop");
    // Without file drops enabled, the drag would not reach the DragEnter handler.
    g->SetAcceptFileDrop(true);
    g->DragEnter = [](GroupBox&, const DropItems&, int64_t) -> bool { Fail(); };
    QMimeData mime;
    // A local-file URL makes the drag carry a file.
    mime.setUrls({QUrl::fromLocalFile("/tmp")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g->Widget(), &enter);
    // The exception left the event unaccepted, so the drag is refused.
    EXPECT_FALSE(enter.isAccepted());
    ASSERT_EQ(failures.list().size(), 1);
    EXPECT_EQ(failures.list()[0].where, "GroupBox Drop.DragEnter");
}

TEST_F(GuardedDispatch, AMenuActionThatFailsIsReportedAndCountsAsHandled) {
    RecordedFailures failures;
    MenuEntry bar;
    // A bar holding a File menu holding a quit item, the kind of item tied to the quit request.
    MenuEntry* file = bar.AddMenu(new MenuEntry("FileMenu", "Fichier"));
    MenuEntry* quit = file->AddMenu(new MenuEntry("FileQuit", "Quitter", MenuEntry::QuitMenuItem));
    int quits = 0;
    // Counts quit requests, so the test can show the failed action did not fall through to
    // quitting.
    MenuEntry::SetQuitRequest([&] { ++quits; });
    quit->Action = [](MenuEntry&) -> bool { Fail(); };
    quit->ActionObject()->trigger();
    quit->ActionObject()->trigger();
    // The request captures quits by reference, so it must be cleared before quits goes out of
    // scope.
    MenuEntry::SetQuitRequest(nullptr);
    EXPECT_EQ(quits, 0) << "a failed action runs nothing in its place";
    ASSERT_EQ(failures.list().size(), 2);
    EXPECT_EQ(failures.list()[0].where, "MenuEntry FileQuit.Action");
    EXPECT_EQ(failures.list()[0].what, "item locked");
}

struct FailingWindow : AppWindow {
    void Event_Opening() override { Fail(); }
    void Event_Resized() override { Fail(); }
};

TEST(GuardedDispatchWindow, WindowEventsThatFailAreReportedAndTheWindowStaysUsable) {
    RecordedFailures failures;
    // Creating the instance opens the window, which raises Opening and so the first failure.
    FailingWindow* w = Instance<FailingWindow>();
    ASSERT_EQ(ExistingInstance<FailingWindow>(), w) << "a failed opening still opens the window";
    EXPECT_TRUE(w->Visible());
    ASSERT_EQ(failures.list().size(), 1);
    // The label takes the class's qualified name, here including its unnamed namespace.
    EXPECT_EQ(failures.list()[0].where, "(anonymous namespace)::FailingWindow.Opening");
    // Growing by 20 in each direction forces a resize, which raises Resized.
    w->SetBounds(60, 60, w->Width() + 20, w->Height() + 20);
    ASSERT_EQ(failures.list().size(), 2);
    EXPECT_EQ(failures.list()[1].where, "(anonymous namespace)::FailingWindow.Resized");
    EXPECT_TRUE(w->Close());
    // Runs pending deferred deletions now, so any deletion the close scheduled completes within
    // this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The hook that the test programs install fails the running test.
PushButton* g_button = nullptr;
// EXPECT_NONFATAL_FAILURE cannot refer to local non-static variables, so the button and the item
// are reached through these globals.
MenuEntry* g_item = nullptr;

TEST_F(GuardedDispatch, InTestsAFailingHandlerFailsTheRunningTest) {
    g_button = Make<PushButton>("Go");
    g_button->Pressed = [](PushButton&) { Fail(); };
    // The hook installed for tests turns the report into a nonfatal test failure whose text reads
    // "<label> failed: <message>".
    EXPECT_NONFATAL_FAILURE(QTest::mouseClick(g_button->Widget(), Qt::LeftButton),
                            "PushButton Go.Pressed failed: item locked");
    MenuEntry item("FileOpen", "Ouvrir");
    g_item = &item;
    item.Action = [](MenuEntry&) -> bool { Fail(); };
    EXPECT_NONFATAL_FAILURE(g_item->Trigger(), "MenuEntry FileOpen.Action failed: item locked");
    // Cleared because the item lives on this test's stack and the button with the fixture.
    g_button = nullptr;
    g_item = nullptr;
}

// Without a hook of its own the program writes one warning line, and goes on.
TEST_F(GuardedDispatch, TheDefaultHookWritesOneWarningLine) {
    // Static because the message handler has to be a capture-less lambda to convert to a function
    // pointer.
    static QStringList lines;
    lines.clear();
    auto* b = Make<PushButton>("Go");
    b->Pressed = [](PushButton&) { Fail(); };
    // Installs an empty hook, which gives the default behaviour, and keeps the test hook so it can
    // be put back.
    FailureHook testHook = SetFailureHook({});
    QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) lines << text;
        });
    b->Press();
    // Restored in reverse order of installation.
    qInstallMessageHandler(previous);
    SetFailureHook(std::move(testHook));
    // Exactly one line, at warning level, carrying the same "failed:" text.
    EXPECT_EQ(lines, QStringList{"Rebaptor: PushButton Go.Pressed failed: item locked"});
}

// The same in a program of its own: a button handler raising FileError used to
// end the program by abort.
TEST(GuardedDispatchDeathTest, AFailingButtonHandlerLeavesTheProgramRunning) {
    // The threadsafe style re-executes the test binary for the child, instead of forking a process
    // that already has running threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with code 7 only if it gets past the click, and its error output must hold
    // the report.
    EXPECT_EXIT(
        {
            SetFailureHook({});
            AppWindow w;
            auto* b = w.Make<PushButton>();
            b->SetName("Go");
            b->Pressed = [](PushButton&) { Fail(); };
            w.Show();
            QTest::mouseClick(b->Widget(), Qt::LeftButton);
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "PushButton Go.Pressed failed: item locked");
}

} // namespace
