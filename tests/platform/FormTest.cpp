/*
 * Tests that Form::Build turns a table of FormRow entries into an AppWindow's controls, and that
 * the returned form looks them up by name and set index. Each row gives kind, name, index (-1 for
 * a single control), parent name, bounds, lock letters, tab index, a text key resolved through a
 * lookup function, and settings specific to the kind. Handlers on the window are bound after
 * building with RB_BIND, and the Recorder's log shows which control fired and in what order. A
 * last test feeds two-row tables the builder must refuse with a logic_error that names the fault.
 */
#include "platform/controls/Form.h"

#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"

#include <QHash>
#include <QList>
#include <gtest/gtest.h>

using namespace platform;

namespace {

using K = FormKind;

// Keys "k.*" are known; their text is the key upper-cased.
std::optional<QString> Texts(const QString& key) {
    // A key outside "k." is unknown, which Build refuses as an error; "k.group", for example,
    // yields "GROUP".
    if (!key.startsWith("k.")) return std::nullopt;
    return key.mid(2).toUpper();
}

// A window that records what its handlers receive.
struct Recorder : AppWindow {
    // Each handler appends one line here, so a test can check which handlers ran, with what value,
    // and in what order.
    QStringList calls;
    void Box_ValueChanged(CheckBox& b) { calls << "Box " + QString::number(b.Value()); }
    void Mode_ValueChanged(RadioButton& r) { calls << "Mode " + QString::number(r.Index()); }
    void Go_Pressed(PushButton&) { calls << "Go"; }
    // The result is a minus b, so rows 7 and 3 give 4, as the binding test checks.
    bool List_RowComparison(MultiColumnList&, int64_t a, int64_t b, int64_t, int64_t& result) {
        result = a - b;
        return true;
    }
    // Each RB_BIND names a control and an event; Bound() then lists the handlers as Name_Event in
    // this order.
    void bind(Form& f) {
        RB_BIND(f, CheckBox, Box, ValueChanged);
        RB_BIND(f, RadioButton, Mode, ValueChanged);
        RB_BIND(f, PushButton, Go, Pressed);
        RB_BIND(f, MultiColumnList, List, RowComparison);
    }
};

// Fields run kind, name, index, parent, left, top, width, height, locks, tab, text key, then
// settings; Group comes first because a parent must be built before its children, and the Mode
// rows are deliberately out of index order (0, 2, 1).
const FormRow kRows[] = {
    {K::GroupBox, "Group", -1, "", 10, 10, 300, 200, "LTRB", 1, "k.group"},
    {K::RadioButton, "Mode", 0, "Group", 20, 30, 100, 20, "LT", 0, "k.first", {.value = 1}},
    {K::RadioButton, "Mode", 2, "Group", 20, 78, 100, 20, "LT", 2, "", {.text = "Trois"}},
    {K::RadioButton, "Mode", 1, "Group", 20, 54, 100, 20, "LT", 1, "k.second", {.tooltip = "k.tip"}},
    {K::CheckBox, "Box", -1, "Group", 130, 30, 120, 20, "RB", 3, "k.box", {.value = 1, .disabled = true}},
    {K::TextEntryField,
     "Field",
     -1,
     "Group",
     130,
     54,
     120,
     22,
     "LRB",
     4,
     "",
     {.text = "999",
      .align = FormAlign::Right,
      .textColor = 0xFF000000,
      .backColor = 0xFFFFFFFF,
      .readOnly = true,
      .inputMask = "9999"}},
    {K::TextLabel,
     "Label",
     -1,
     "Group",
     130,
     80,
     30,
     20,
     "",
     5,
     "",
     {.text = "±", .align = FormAlign::Center, .fontSize = 8, .bold = true, .textColor = 0xFFFF0000}},
    {K::PopupList, "Sizes", -1, "", 10, 220, 60, 20, "LB", 2, "", {.text = "9\r\n10\r11\n12", .value = 2}},
    {K::SegmentBar, "Toggle", -1, "", 80, 220, 40, 24, "LB", 3, "k.toggle", {.segmentWidth = 40}},
    {K::Slider,
     "Size",
     -1,
     "",
     130,
     220,
     100,
     23,
     "LB",
     4,
     "",
     {.value = 32, .minimum = 16, .maximum = 512, .lineStep = 1, .pageStep = 12, .liveScroll = true}},
    {K::MultiColumnList,
     "List",
     -1,
     "",
     320,
     10,
     200,
     100,
     "LTRB",
     0,
     "",
     {.text = "A\tB\tC",
      .fontSize = 11,
      .columns = 3,
      .columnWidths = "40,*,20",
      .header = true,
      .multipleSelection = true}},
    {K::PushButton, "Go", -1, "", 420, 220, 80, 20, "RB", 6, "k.go", {.role = FormRole::Default}},
    {K::PushButton, "Stop", -1, "", 330, 220, 80, 20, "RB", 5, "", {.text = "Non", .role = FormRole::Cancel}},
    {K::BusyWheel, "Wheel", -1, "", 300, 222, 16, 16, "RB", 7, "", {.hidden = true}},
    {K::DrawingCanvas,
     "Canvas",
     -1,
     "",
     250,
     220,
     20,
     20,
     "",
     8,
     "",
     {.noTabStop = true, .transparent = true}},
};

struct FormTest : ::testing::Test {
    Recorder win;
    // gtest makes a new fixture for each test, so every test starts from an empty Recorder with
    // these bounds.
    void SetUp() override { win.SetBounds(40, 40, 540, 260); }
};

// The rows become the window's controls in row order, with their names,
// indexes, parents, places, locks, tab indexes and texts.
TEST_F(FormTest, RowsBecomeTheWindowsControlsInOrder) {
    auto form = Form::Build(&win, kRows, Texts);
    // One control per row: the loop below relies on ControlAt(i) being the control built from
    // kRows[i], which holds only if Build keeps row order.
    ASSERT_EQ(win.ControlCount(), int(std::size(kRows)));
    for (int i = 0; i < win.ControlCount(); ++i) {
        const FormRow& row = kRows[i];
        Control* c = win.ControlAt(i);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(c->Name(), row.name);
        EXPECT_EQ(c->Index(), row.index);
        // A control with no parent compares as an empty name, matching rows whose parent is "".
        EXPECT_EQ(c->Parent() ? c->Parent()->Name() : QString(), row.parent);
        EXPECT_EQ(c->Bounds(), QRect(row.left, row.top, row.width, row.height));
        // Each letter present turns on that side's lock, so "LB" locks left and bottom and ""
        // locks no side.
        const QString locks = QString::fromLatin1(row.locks);
        EXPECT_EQ(c->LockLeft(), locks.contains('L'));
        EXPECT_EQ(c->LockTop(), locks.contains('T'));
        EXPECT_EQ(c->LockRight(), locks.contains('R'));
        EXPECT_EQ(c->LockBottom(), locks.contains('B'));
        EXPECT_EQ(c->TabIndex(), row.tab);
        EXPECT_EQ(form->Find(row.name, row.index), c);
    }
    EXPECT_EQ(form->Get<GroupBox>("Group")->Caption(), "GROUP");
    // Set<T>(name)(index) picks one element of a set; element 1 is built from the fourth row,
    // since rows are not in index order.
    EXPECT_EQ(form->Set<RadioButton>("Mode")(1)->Caption(), "SECOND");
    EXPECT_EQ(form->Set<RadioButton>("Mode")(1)->Tooltip(), "TIP");
    // Element 2 has an empty text key, so its caption is the settings' text as written, not looked
    // up.
    EXPECT_EQ(form->Set<RadioButton>("Mode")(2)->Caption(), "Trois");
    EXPECT_EQ(form->Get<PushButton>("Stop")->Caption(), "Non");
    EXPECT_EQ(form->Get<TextLabel>("Label")->Text(), "±");
    // Without an index Find looks for a single control, so it finds nothing for the set "Mode";
    // likewise Box, being single, has no element 0.
    EXPECT_EQ(form->Find("Mode"), nullptr);
    EXPECT_EQ(form->Find("Box", 0), nullptr);
    // Asking for the wrong kind, or taking a set as a single control, throws logic_error instead
    // of returning null.
    EXPECT_THROW(form->Get<PushButton>("Box"), std::logic_error);
    EXPECT_THROW(form->Set<CheckBox>("Mode"), std::logic_error);
}

// What "text" and the optional settings mean for each kind.
TEST_F(FormTest, EachKindTakesItsSettings) {
    auto form = Form::Build(&win, kRows, Texts);
    // Only element 0's row sets value = 1, so only it starts chosen.
    EXPECT_TRUE(form->Set<RadioButton>("Mode")(0)->Value());
    EXPECT_FALSE(form->Set<RadioButton>("Mode")(1)->Value());
    auto* box = form->Get<CheckBox>("Box");
    EXPECT_TRUE(box->Value());
    EXPECT_FALSE(box->Enabled());
    auto* field = form->Get<TextEntryField>("Field");
    EXPECT_EQ(field->Text(), "999");
    EXPECT_EQ(field->TextAlignment(), TextEntryField::AlignRight);
    // 0xFF000000 is read as opaque black and 0xFFFFFFFF as opaque white.
    EXPECT_EQ(field->TextColor(), QColor(Qt::black));
    EXPECT_EQ(field->BackgroundColor(), QColor(Qt::white));
    EXPECT_TRUE(field->ReadOnly());
    auto* label = form->Get<TextLabel>("Label");
    EXPECT_EQ(label->TextAlignment(), TextLabel::AlignCenter);
    EXPECT_EQ(label->TextColor(), QColor(255, 0, 0));
    EXPECT_EQ(label->FontSize(), 8);
    EXPECT_TRUE(label->Bold());
    auto* sizes = form->Get<PopupList>("Sizes");
    // "9\r\n10\r11\n12" splits into 9, 10, 11 and 12; value 2 is a zero-based row, which selects
    // "11".
    ASSERT_EQ(sizes->RowCount(), 4); // CR LF, CR and LF each end a row
    EXPECT_EQ(sizes->SelectedRowText(), "11");
    auto* toggle = form->Get<SegmentBar>("Toggle");
    ASSERT_EQ(toggle->SegmentCount(), 1);
    // With no text in its settings, the single segment takes its caption from the key "k.toggle".
    EXPECT_EQ(toggle->SegmentCaptionAt(0), "TOGGLE");
    EXPECT_EQ(toggle->Style(), SegmentBar::SelectToggle);
    EXPECT_FALSE(toggle->SegmentSelectedAt(0));
    auto* size = form->Get<Slider>("Size");
    EXPECT_EQ(size->MinimumValue(), 16);
    EXPECT_EQ(size->MaximumValue(), 512);
    EXPECT_EQ(size->PageStep(), 12);
    EXPECT_EQ(size->Value(), 32);
    auto* list = form->Get<MultiColumnList>("List");
    ASSERT_EQ(list->ColumnCount(), 3);
    EXPECT_TRUE(list->HasHeader());
    EXPECT_EQ(list->HeaderAt(1), "B");
    // The widths string is kept exactly as given, "*" included.
    EXPECT_EQ(list->ColumnWidths(), "40,*,20");
    EXPECT_TRUE(list->MultipleSelection());
    EXPECT_EQ(list->FontSize(), 11);
    EXPECT_TRUE(form->Get<PushButton>("Go")->Default());
    EXPECT_TRUE(form->Get<PushButton>("Stop")->Cancel());
    EXPECT_FALSE(form->Get<PushButton>("Stop")->Default());
    EXPECT_FALSE(form->Get<BusyWheel>("Wheel")->Visible());
    EXPECT_TRUE(form->Get<DrawingCanvas>("Canvas")->Transparent());
    // noTabStop takes the canvas out of the tab order, while Box, without it, stays in.
    EXPECT_FALSE(form->Get<DrawingCanvas>("Canvas")->TabStop());
    EXPECT_TRUE(form->Get<CheckBox>("Box")->TabStop());
}

// Handlers are bound apart from the rows: to a single control, or to every
// element of a set, copies of element 0 made later included; building runs none.
TEST_F(FormTest, BindingReachesControlsSetElementsAndLaterCopies) {
    auto form = Form::Build(&win, kRows, Texts);
    // Binding comes after Build and runs no handler, so values set by the rows, such as Box's 1,
    // leave no entry in calls.
    win.bind(*form);
    EXPECT_TRUE(win.calls.isEmpty());
    EXPECT_EQ(form->Bound(),
              QStringList({"Box_ValueChanged", "Mode_ValueChanged", "Go_Pressed", "List_RowComparison"}));
    // Box goes from 1 to 0, which logs "Box 0".
    form->Get<CheckBox>("Box")->SetValue(false);
    form->Set<RadioButton>("Mode")(2)->SetValue(true);
    form->Get<PushButton>("Go")->SetEnabled(true);
    form->Get<PushButton>("Go")->Press();
    int64_t result = 0;
    // Calling RowComparison on the list reaches the bound List_RowComparison, which sets result to
    // 7 - 3.
    EXPECT_TRUE(form->Get<MultiColumnList>("List")->RowComparison(*form->Get<MultiColumnList>("List"), 7, 3,
                                                                  0, result));
    EXPECT_EQ(result, 4);

    // The clone takes the next index after 0 to 2, which is 3, and replays element 0's row: text
    // key, bounds and parent.
    RadioButton* copy = form->Set<RadioButton>("Mode").CloneElement0();
    EXPECT_EQ(copy->Index(), 3);
    EXPECT_EQ(copy->Caption(), "FIRST"); // element 0's row, replayed
    EXPECT_EQ(copy->Bounds(), QRect(20, 30, 100, 20));
    EXPECT_EQ(copy->Parent(), form->Get<GroupBox>("Group"));
    form->Set<RadioButton>("Mode")(1)->SetValue(true);
    // The copy was made after bind yet still logs "Mode 3", showing that binding reaches later
    // copies of a set.
    copy->SetValue(true);
    // The log order follows the calls above; Go, a single control, logs no index.
    EXPECT_EQ(win.calls, QStringList({"Box 0", "Mode 2", "Go", "Mode 1", "Mode 3"}));
}

// A table the builder cannot make as written is refused with the row named.
TEST_F(FormTest, RefusesTablesItCannotBuild) {
    struct Case {
        const char* what;
        // Each case has two rows, since some faults, such as a repeated name or a parent defined
        // after its child, only appear in a second row.
        FormRow rows[2];
        const char* says;
    };
    // Each says text is searched as a substring of the message, so some cases also check the
    // "Name(index): " prefix and others only the fault.
    const Case cases[] = {
        {"parent after its child",
         {{K::CheckBox, "Box", -1, "Group", 0, 0, 10, 10, "", 0, ""},
          {K::GroupBox, "Group", -1, "", 0, 0, 50, 50, "", 0, ""}},
         "Box(-1): parent Group not built before"},
        {"unknown text key",
         {{K::CheckBox, "Box", -1, "", 0, 0, 10, 10, "", 0, "nokey"},
          {K::CheckBox, "Other", -1, "", 0, 0, 10, 10, "", 0, ""}},
         "Box(-1): no text key nokey"},
        {"unknown tooltip key",
         {{K::CheckBox, "Box", -1, "", 0, 0, 10, 10, "", 0, "", {.tooltip = "nokey"}},
          {K::CheckBox, "Other", -1, "", 0, 0, 10, 10, "", 0, ""}},
         "no text key nokey"},
        {"name twice",
         {{K::CheckBox, "Box", -1, "", 0, 0, 10, 10, "", 0, ""},
          {K::PushButton, "Box", -1, "", 0, 0, 10, 10, "", 0, ""}},
         "name given twice"},
        {"single and set",
         {{K::CheckBox, "Box", -1, "", 0, 0, 10, 10, "", 0, ""},
          {K::CheckBox, "Box", 0, "", 0, 0, 10, 10, "", 0, ""}},
         "name given twice"},
        {"index twice",
         {{K::RadioButton, "Mode", 0, "", 0, 0, 10, 10, "", 0, ""},
          {K::RadioButton, "Mode", 0, "", 0, 0, 10, 10, "", 0, ""}},
         "index given twice"},
        {"set of two kinds",
         {{K::RadioButton, "Mode", 0, "", 0, 0, 10, 10, "", 0, ""},
          {K::CheckBox, "Mode", 1, "", 0, 0, 10, 10, "", 0, ""}},
         "a set of two kinds"},
        {"locks",
         {{K::CheckBox, "Box", -1, "", 0, 0, 10, 10, "LX", 0, ""},
          {K::CheckBox, "Other", -1, "", 0, 0, 10, 10, "", 0, ""}},
         "locks other than L, T, R, B"},
        {"a button out of the tab order",
         {{K::PushButton, "Go", -1, "", 0, 0, 10, 10, "", 0, "", {.noTabStop = true}},
          {K::CheckBox, "Other", -1, "", 0, 0, 10, 10, "", 0, ""}},
         "Go(-1): a button out of the tab order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window per case keeps controls from an earlier case from clashing with the next
        // table.
        AppWindow w;
        try {
            Form::Build(&w, c.rows, Texts);
            // Reaching this line means Build accepted a table it should have refused.
            ADD_FAILURE() << "built";
        } catch (const std::logic_error& e) {
            // Only logic_error is caught, so any other exception escapes and fails the test.
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(c.says), -1) << e.what();
        }
    }
}

} // namespace
