/*
 * Exercises the platform's control wrappers inside a shown 400 by 300 window from the Win fixture.
 * The tests cover change events raised by code as well as by the user, radio sets, ControlSet
 * indexing and cloning, toggling segment bars, spin arrows and buttons, contextual menus built on
 * request, masked fields, code-point selections, canvas painting, and label and text-area events.
 * Each test makes its controls with win.Make and drives them through QTest or Qt events sent to
 * the underlying widget. It then checks both the wrapper's values and the Qt widget behind it.
 */
#include "platform/controls/AppWindow.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ContextualMenu.h"
#include "platform/controls/ControlSet.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/IconButton.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/MultiLineText.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/Slider.h"
#include "platform/controls/SpinArrows.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/Graphics.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Win : ::testing::Test {
    AppWindow win;
    void SetUp() override {
        win.SetBounds(40, 40, 400, 300);
        win.Show();
    }
};

// Values set by the program raise the same event as the user's change.
TEST_F(Win, ValuesSetByCodeRaiseTheUsersEvent) {
    auto* cb = win.Make<CheckBox>();
    auto* tf = win.Make<TextEntryField>();
    auto* pl = win.Make<PopupList>();
    auto* sl = win.Make<Slider>();
    int cbN = 0, tfN = 0, slN = 0;
    QList<int64_t> rows;
    cb->ValueChanged = [&](CheckBox&) { ++cbN; };
    tf->TextChanged = [&](TextEntryField&) { ++tfN; };
    pl->SelectionChanged = [&](PopupList&, int64_t r) { rows << r; };
    sl->ValueChanged = [&](Slider&) { ++slN; };

    cb->SetValue(true);
    // The second SetValue(true) changes nothing, so only the first one and the click count: 2
    // events, and the click leaves the box unchecked.
    cb->SetValue(true); // no change, no event
    QTest::mouseClick(cb->Widget(), Qt::LeftButton, {}, QPoint(5, cb->Widget()->height() / 2));
    EXPECT_EQ(cbN, 2);
    EXPECT_FALSE(cb->Value());

    tf->SetText("abc");
    // The typed key lands after the text set by code; SetText and the key each raise TextChanged,
    // giving 2.
    QTest::keyClicks(tf->Widget(), "d");
    EXPECT_EQ(tfN, 2);
    EXPECT_EQ(tf->Text(), "abcd");

    // Adding rows leaves the selection at -1 and raises no SelectionChanged.
    pl->AddRows({"9", "10", "11"});
    EXPECT_EQ(pl->SelectedRowIndex(), -1) << "adding rows selects none";
    EXPECT_TRUE(rows.isEmpty());
    // Index 2 is the third row, "11", and is reported once with that index.
    pl->SetSelectedRowIndex(2);
    EXPECT_EQ(rows, QList<int64_t>({2}));
    EXPECT_EQ(pl->SelectedRowText(), "11");

    sl->SetMaximumValue(10);
    sl->SetValue(4);
    // The count of 1 after SetValue(4) shows that SetMaximumValue raised no ValueChanged.
    EXPECT_EQ(slN, 1);
}

TEST_F(Win, ARadioSetRaisesOneEventForTheNewlySelectedElementOnly) {
    auto* box = win.Make<GroupBox>();
    box->SetBounds(10, 10, 200, 120);
    ControlSet<RadioButton> set(&win, "Radio");
    QList<int> events;
    // The binding is applied to each element the set makes afterwards, so every radio button
    // reports its index into events.
    set.SetBinding([&](RadioButton& r) { r.ValueChanged = [&](RadioButton& e) { events << e.Index(); }; });
    // Built in the order 0, 2, 1, each at the place of its own index.
    for (int i : {0, 2, 1})
        set.MakeElement(i, box, [i](RadioButton& r) {
            r.SetBounds(20, 30 + 24 * i, 120, 20);
            r.SetCaption(QString("R%1").arg(i));
            // Element 0 starts selected; the events.clear below drops whatever that raised.
            if (i == 0) r.SetValue(true);
        });
    events.clear();
    // A second set in another box is independent.
    auto* box2 = win.Make<GroupBox>();
    box2->SetBounds(220, 10, 150, 80);
    // Its parent is box2, not box, so selecting set elements must leave it selected.
    auto* other = win.Make<RadioButton>(box2);
    other->SetValue(true);

    set(2)->SetValue(true);
    EXPECT_EQ(events, QList<int>({2}));
    EXPECT_FALSE(set(0)->Value());
    EXPECT_TRUE(other->Value());
    QTest::mouseClick(set(1)->Widget(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(events, QList<int>({2, 1}));
    EXPECT_EQ(set(1)->Top(), 54);
    // Indices outside 0 to 2 give nullptr rather than failing.
    EXPECT_EQ(set.Element(3), nullptr);
    EXPECT_EQ(set.Element(-1), nullptr);
    EXPECT_EQ(set.Count(), 3);
}

TEST_F(Win, ACopyOfElementZeroTakesItsDesignAndTheNextIndex) {
    ControlSet<TextLabel> set(&win, "Cover");
    int opened = 0;
    set.SetBinding([&](TextLabel& l) { l.Opening = [&](TextLabel&) { ++opened; }; });
    // The design is what MakeElement's lambda applies; later changes to element 0 must not reach
    // its copies.
    set.MakeElement(0, nullptr, [](TextLabel& l) {
        l.SetBounds(0, 0, 16, 16);
        l.SetText("UI");
        l.SetTextColor(Qt::red);
        l.SetVisible(false);
    });
    set(0)->SetText("changed");
    set(0)->SetLeft(30);
    // The copy has text "UI", left 0, is hidden and red, not the changed text or left 30 of
    // element 0, and takes the next free index, 1.
    TextLabel* copy = set.CloneElement0();
    EXPECT_EQ(copy->Index(), 1);
    EXPECT_EQ(set(1), copy);
    EXPECT_EQ(copy->Text(), "UI");
    EXPECT_EQ(copy->Left(), 0);
    EXPECT_FALSE(copy->Visible());
    EXPECT_EQ(copy->TextColor(), QColor(Qt::red));
    EXPECT_EQ(set(0)->Text(), "changed");
    // Raising Opening on the copy reaches the binding's handler, so copies are bound like element
    // 0.
    copy->RaiseOpening();
    EXPECT_EQ(opened, 1);
    // A second copy takes index 2.
    EXPECT_EQ(set.CloneElement0()->Index(), 2);
}

TEST_F(Win, SegmentPressTogglesThenRaisesButCodeStaysQuiet) {
    auto* bar = win.Make<SegmentBar>();
    bar->SetBounds(10, 10, 124, 24);
    bar->SetSelectionStyle(SegmentBar::SelectToggle);
    bar->AddSegment("Icônes", 124);
    bar->SizeToFit();
    QList<std::pair<int64_t, bool>> seen;
    // Records the index and the selection at the time of the event: the first click gives (0,
    // true) and the second (0, false), so the toggle happens before Pressed.
    bar->Pressed = [&](SegmentBar& b, int64_t i) { seen << std::make_pair(i, b.SegmentSelectedAt(0)); };
    auto* btn = bar->Widget()->findChild<QToolButton*>();
    ASSERT_NE(btn, nullptr);
    QTest::mouseClick(btn, Qt::LeftButton);
    QTest::mouseClick(btn, Qt::LeftButton);
    EXPECT_EQ(seen, (QList<std::pair<int64_t, bool>>{{0, true}, {0, false}}));
    // Selecting from code checks the segment's button but raises no Pressed.
    bar->SetSegmentSelectedAt(0, true);
    EXPECT_EQ(seen.size(), 2);
    EXPECT_TRUE(btn->isChecked());
    bar->SetEnabled(false);
    // A disabled bar ignores PressSegment: no event and the selection stays on.
    bar->PressSegment(0);
    EXPECT_EQ(seen.size(), 2);
    EXPECT_TRUE(bar->SegmentSelectedAt(0));
    // Reached by Tab, its segment taking the focus; never by a click.
    EXPECT_EQ(bar->Widget()->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(bar->Widget()->focusProxy(), btn);
    EXPECT_EQ(btn->focusPolicy(), Qt::TabFocus);
}

TEST_F(Win, SpinArrowsAndButtons) {
    auto* arrows = win.Make<SpinArrows>();
    arrows->SetBounds(10, 10, 13, 23);
    QStringList log;
    arrows->UpPressed = [&](SpinArrows&) { log << "up"; };
    arrows->DownPressed = [&](SpinArrows&) { log << "down"; };
    // In the 23-pixel-high arrows, y 3 is in the upper half and y 20 in the lower, giving up then
    // down.
    QTest::mouseClick(arrows->Widget(), Qt::LeftButton, {}, QPoint(6, 3));
    QTest::mouseClick(arrows->Widget(), Qt::LeftButton, {}, QPoint(6, 20));
    EXPECT_EQ(log, QStringList({"up", "down"}));
    EXPECT_EQ(arrows->Widget()->focusPolicy(), Qt::NoFocus);

    auto* b = win.Make<PushButton>();
    b->SetCaption("A & B");
    // Qt reads a single "&" in a button's text as a mnemonic mark, so the wrapper doubles it to
    // show the ampersand.
    EXPECT_EQ(static_cast<QPushButton*>(b->Widget())->text(), "A && B"); // one "&" shown
    int pressed = 0;
    b->Pressed = [&](PushButton&) { ++pressed; };
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    b->SetEnabled(false);
    // Press on a disabled button raises nothing, so the count stays 1.
    b->Press();
    EXPECT_EQ(pressed, 1);
}

TEST_F(Win, ContextualMenuIsBuiltOnRequestAndTheChoiceReadByTag) {
    auto* b = win.Make<PushButton>();
    b->SetBounds(10, 10, 26, 20);
    int64_t policy = 1;
    // Builds two entries tagged 0 and 1 each time the menu is requested, and check-marks the one
    // equal to the current policy, 1 at first.
    b->ConstructContextualMenu = [&](PushButton&, MenuEntry& base, int64_t, int64_t) {
        for (int t : {0, 1}) {
            auto* e = base.AddMenu(new MenuEntry(QString(), QString("Mode %1").arg(t)));
            e->SetTag(t);
            e->SetHasCheckMark(t == policy);
        }
        return true;
    };
    b->ContextualMenuItemSelected = [&](PushButton&, MenuEntry* chosen) {
        if (chosen) policy = chosen->Tag().toInt();
        return true;
    };
    QStringList shown;
    bool checkedOne = false;
    // The chooser replaces the interactive menu: it records the entries' texts, checks that only
    // "Mode 1" is marked, and picks entry 0.
    ContextualMenu::SetChooser([&](MenuEntry& base) -> MenuEntry* {
        for (int64_t i = 0; i < base.Count(); ++i)
            shown << base.At(i)->Text();
        checkedOne = base.At(1)->HasCheckMark() && !base.At(0)->HasCheckMark();
        return base.At(0);
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 4), b->Widget()->mapToGlobal(QPoint(3, 4)));
    QApplication::sendEvent(b->Widget(), &e);
    // Resetting the chooser keeps the replacement from reaching later tests.
    ContextualMenu::SetChooser(nullptr);
    EXPECT_EQ(shown, QStringList({"Mode 0", "Mode 1"}));
    EXPECT_TRUE(checkedOne);
    // The chosen entry's tag, 0, is read back as the new policy.
    EXPECT_EQ(policy, 0);
}

TEST_F(Win, FieldMaskAndCodePointSelection) {
    auto* f = win.Make<TextEntryField>();
    f->SetInputMask("9999");
    f->SetFocus();
    // The mask takes four digits: the letter and the fifth digit are dropped, leaving "1234".
    QTest::keyClicks(f->Widget(), "1a2345");
    EXPECT_EQ(f->Text(), "1234");
    f->SetText("a😀bc");
    // Start and length count code points: 1 and 2 cover the emoji and "b", though the emoji is two
    // UTF-16 units.
    f->SetSelectionStart(1);
    f->SetSelectionLength(2);
    EXPECT_EQ(f->SelectedText(), "😀b");
    EXPECT_EQ(f->SelectionStart(), 1);
    EXPECT_EQ(f->SelectionLength(), 2);
}

TEST_F(Win, CanvasPaintsThroughItsEvent) {
    auto* c = win.Make<DrawingCanvas>();
    c->SetBounds(10, 10, 20, 20);
    c->SetTransparent(true);
    int paints = 0;
    // The handler fills the whole canvas with black at transparency 70, which should leave an
    // alpha near 0.3; the rounded corners do not reach the centre of the 20 by 20 canvas.
    c->Paint = [&](DrawingCanvas&, Graphics& g, const std::vector<QRect>&) {
        ++paints;
        g.SetDrawingColor(Qt::black);
        g.SetTransparency(70);
        g.FillRoundRectangle(0, 0, g.Width(), g.Height(), 8, 8);
    };
    // Grabbing the widget paints it, which calls the Paint handler at least once.
    const QImage img = c->Widget()->grab().toImage();
    EXPECT_GE(paints, 1);
    const QColor mid = img.pixelColor(img.width() / 2, img.height() / 2);
    EXPECT_NEAR(mid.alphaF(), 0.3, 0.02);
}

} // namespace

namespace {

TEST_F(Win, LabelMouseEventsAndStyledText) {
    auto* link = win.Make<TextLabel>();
    // Unlike a push button, a label shows "&" as given, and "\r" becomes "\n".
    link->SetText("a & b\rc");
    EXPECT_EQ(static_cast<QLabel*>(link->Widget())->text(), "a & b\nc"); // "&" shown as itself
    QStringList log;
    link->MouseEnter = [&](TextLabel&) { log << "enter"; };
    link->MouseExit = [&](TextLabel&) { log << "exit"; };
    // Enter and leave events sent to the widget raise MouseEnter and MouseExit in that order.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(link->Widget(), &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link->Widget(), &leave);
    EXPECT_EQ(log, QStringList({"enter", "exit"}));

    auto* text = win.Make<MultiLineText>();
    text->SetText("ab😀\rdef");
    EXPECT_EQ(text->Text(), "ab😀\ndef");
    // Counted in code points, start 2 and length 3 select the emoji, the line break and "d".
    text->SetSelectionStart(2);
    text->SetSelectionLength(3);
    EXPECT_EQ(text->SelectedText(), "😀\nd");
    text->SetSelectionBold(true);
    text->SetSelectionTextSize(20);
    auto* edit = static_cast<QTextEdit*>(text->Widget());
    QTextCursor c(edit->document());
    // QTextCursor::charFormat reads the character before the position, so 3 reads part of the
    // emoji, inside the selection, while 1 reads "a", outside it.
    c.setPosition(3); // inside the emoji's run
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(c.charFormat().fontPointSize(), 20);
    c.setPosition(1);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);

    auto* icon = win.Make<IconButton>();
    int pressed = 0;
    icon->Pressed = [&](IconButton&) { ++pressed; };
    icon->SetCaption("Don");
    icon->SetBackgroundColor(QColor(10, 20, 30));
    // A click raises Pressed once, and the background colour reads back as set.
    QTest::mouseClick(icon->Widget(), Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(icon->BackgroundColor(), QColor(10, 20, 30));
}

} // namespace
