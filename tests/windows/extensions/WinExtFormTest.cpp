/*
 * Checks the extension table window WinExt as built, before any user action. The fixture overrides
 * the screen size and fills the application's three parallel tables with two rows of extension,
 * type and creator. It then takes the single window through WinExt::Instance, and every test reads
 * controls of that one window. The checks cover the form's invariants, its kind and title-bar
 * flags, captions and tooltips, how controls follow the edges on resize, the tab order, the two
 * cover labels and the hidden fourth column.
 */
#include "windows/extensions/WinExt.h"

#include "app/App.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/Form.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/TabOrder.h"
#include "platform/controls/TextLabel.h"
#include "support/FormChecks.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A fresh extension table window, made through its single instance.
class ExtTableForm : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ScreenSize::Override(1920, 1080);
        // The three tables are given the same length, two entries each, matching the two rows the
        // hidden-column test counts.
        app.TabExt = {".txt", ".pdf"};
        app.TabType = {"TEXT", "PDF "};
        app.TabCreat = {"ttxt", "****"};
        // Instance runs after the tables are set, so the list can be filled from them.
        win = WinExt::Instance();
        ASSERT_NE(win, nullptr);
    }

    // Declared first, so it is built before the guard and the window pointer and destroyed after
    // them.
    App app;
    testsupport::GlobalStateGuard guard;
    WinExt* win = nullptr;
};

} // namespace

// Every control inside the window, no two focus-taking controls on one tab
// index, every handler the class declares bound once.
TEST_F(ExtTableForm, KeepsTheInvariantsOfItsForm) {
    EXPECT_EQ(testsupport::ControlsOutsideTheirParent(win), "");
    EXPECT_EQ(testsupport::SharedTabIndexes(win->FormBuilt()), "");
    EXPECT_EQ(testsupport::ButtonsNotByKeyboard(win).toStdString(), "");
    QStringList declared = testsupport::DeclaredHandlers(RB_SOURCE_DIR "/windows/extensions/WinExt.h");
    QStringList bound = win->FormBuilt().Bound();
    // 12 handlers are declared in the header; the sorted bound list must equal that list and hold
    // no repeat.
    EXPECT_EQ(declared.size(), 12);
    EXPECT_EQ(bound.removeDuplicates(), 0);
    declared.sort();
    bound.sort();
    EXPECT_EQ(bound.join(' '), declared.join(' '));
    // Loops until LabBlockUI returns null, checking that every cover label has an Opening handler
    // bound.
    for (int64_t i = 0; platform::TextLabel* l = win->LabBlockUI(i); ++i)
        EXPECT_TRUE(bool(l->Opening)) << i;
}

TEST_F(ExtTableForm, IsAMovableModalWindowWithoutTitleBarButtons) {
    EXPECT_EQ(win->Kind(), platform::WindowKind::MovableModal);
    EXPECT_EQ(win->Title(), "Extensions");
    EXPECT_TRUE(win->Resizable());
    EXPECT_EQ(win->MinimumWidth(), 260);
    EXPECT_EQ(win->MinimumHeight(), 300);
    EXPECT_EQ(win->MaximumWidth(), 32000);
    EXPECT_EQ(win->MaximumHeight(), 32000);
    EXPECT_FALSE(win->HasCloseBox());
    const Qt::WindowFlags flags = win->Widget()->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Application modal in Qt blocks input to the application's other windows while this one is
    // shown.
    EXPECT_EQ(win->Widget()->windowModality(), Qt::ApplicationModal);
}

TEST_F(ExtTableForm, ControlsAsDesigned) {
    platform::MultiColumnList* list = win->ListBoxTabExt();
    EXPECT_EQ(list->ColumnCount(), 4);
    EXPECT_TRUE(list->HasHeader());
    EXPECT_TRUE(list->MultipleSelection());
    EXPECT_EQ(
        QStringList({list->HeaderAt(0), list->HeaderAt(1), list->HeaderAt(2), list->HeaderAt(3)}).join('|'),
        QString::fromUtf8("Ext|Type|Créat|3"));
    // Columns 0 to 2 are edited as text fields; column 3 keeps the default type.
    for (int64_t c = 0; c < 3; ++c)
        EXPECT_EQ(list->ColumnTypeAt(c), platform::MultiColumnList::TypeTextField) << c;
    EXPECT_EQ(list->ColumnTypeAt(3), platform::MultiColumnList::TypeDefault);
    EXPECT_FALSE(list->ScrollBarsAutomatic()); // the vertical bar always shows
    EXPECT_TRUE(list->AcceptFileDrop());

    struct Button {
        platform::PushButton* b;
        const char* caption;
        const char* tooltip;
    };
    const Button buttons[] = {
        {win->PushButtValFerme(), "Ok", "Valide les modifications et ferme la fenêtre"},
        {win->PushButtAnnuler(), "Annuler", ""},
        {win->PushButtAddExt(), "+", "Ajouter un fichier"},
        {win->PushButtDelExt(), "-", "Supprimer les éléments sélectionnés"},
        {win->PushButtDefTab(), "☷", "Liste par défaut"},
    };
    for (const Button& b : buttons) {
        EXPECT_EQ(b.b->Caption(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.b->Tooltip(), QString::fromUtf8(b.tooltip)) << b.caption;
    }
    EXPECT_TRUE(win->PushButtValFerme()->Default());
    EXPECT_TRUE(win->PushButtAnnuler()->Cancel());

    // The drag canvas is hidden, disabled and out of the tab chain, and the Qt attribute passes
    // mouse events through it to the controls below.
    platform::DrawingCanvas* canvas = win->CanvDrag();
    EXPECT_FALSE(canvas->Visible());
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_FALSE(canvas->TabStop());
    EXPECT_TRUE(canvas->Transparent());
    EXPECT_TRUE(canvas->Widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The list follows every edge, Ok, Cancel, "+" and "-" the lower right
// corner, "☷" the lower left one; the hidden canvas and labels stay.
TEST_F(ExtTableForm, ControlsFollowTheEdgesTheyAreLockedTo) {
    // Worked: at 260 by 500 the list is 220 wide, with a 20 margin on each side, and ends at 14 +
    // 410 = 424, 76 above the bottom. At height 300 it keeps those margins with 210 of height,
    // while Ok sits 40 above the bottom edge and "+" sits 71 above it.
    win->SetBounds(500, 60, 260, 500);
    EXPECT_EQ(win->ListBoxTabExt()->Bounds(), QRect(20, 14, 220, 410));
    win->SetBounds(500, 60, 260, 300);
    EXPECT_EQ(win->ListBoxTabExt()->Bounds(), QRect(20, 14, 220, 210));
    EXPECT_EQ(win->PushButtValFerme()->Top(), 300 - 40);
    EXPECT_EQ(win->PushButtAddExt()->Top(), 300 - 71);

    // At width 360, Ok's left is 360 - 120 = 240, Cancel's is 128, "+" is at 314 and "-" at 285,
    // while "☷" stays at left 20 and the label and canvas keep their places.
    win->SetBounds(500, 60, 360, 500);
    EXPECT_EQ(win->ListBoxTabExt()->Bounds(), QRect(20, 14, 320, 410));
    EXPECT_EQ(win->PushButtValFerme()->Bounds(), QRect(240, 460, 100, 20));
    EXPECT_EQ(win->PushButtAnnuler()->Bounds(), QRect(128, 460, 100, 20));
    EXPECT_EQ(win->PushButtAddExt()->Bounds(), QRect(314, 429, 26, 20));
    EXPECT_EQ(win->PushButtDelExt()->Bounds(), QRect(285, 429, 26, 20));
    EXPECT_EQ(win->PushButtDefTab()->Bounds(), QRect(20, 429, 26, 20));
    EXPECT_EQ(win->LabBlockUI(0)->Bounds(), QRect(0, 0, 16, 16));
    EXPECT_EQ(win->CanvDrag()->Bounds(), QRect(50, 429, 20, 20));
}

TEST_F(ExtTableForm, TabGoesListOkCancelThenTheSmallButtons) {
    QStringList order;
    for (platform::Control* c : platform::TabSequence(win))
        if (c->TabStop() && c->Visible()) order << testsupport::ControlLabel(c);
    EXPECT_EQ(order.join(' '), "ListBoxTabExt PushButtValFerme PushButtAnnuler PushButtAddExt PushButtDelExt "
                               "PushButtDefTab");
}

TEST_F(ExtTableForm, OpeningPairsTheCoverLabels) {
    platform::TextLabel* l0 = win->LabBlockUI(0);
    platform::TextLabel* l1 = win->LabBlockUI(1);
    // Both labels are asserted non-null before the loop below dereferences them.
    ASSERT_NE(l0, nullptr);
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(win->LabBlockUI(2), nullptr);
    EXPECT_EQ(l1->Name(), "LabBlockUI1");
    // Each label is hidden, holds a single space and sits at 16 by 16 in the top left corner.
    for (platform::TextLabel* l : {l0, l1}) {
        EXPECT_FALSE(l->Visible());
        EXPECT_EQ(l->Text(), " ");
        EXPECT_EQ(l->Bounds(), QRect(0, 0, 16, 16));
    }
}

// The hidden column never shows and holds nothing.
TEST_F(ExtTableForm, FourthColumnStaysHiddenAndEmpty) {
    platform::MultiColumnList* list = win->ListBoxTabExt();
    ASSERT_EQ(list->RowCount(), 2);
    // Column 3 is zero wide at the opening and stays zero after the window is widened to 900,
    // while column 1 keeps its fixed 60; its cells are empty in both rows.
    EXPECT_EQ(list->ColumnWidthActual(3), 0);
    for (int64_t r = 0; r < list->RowCount(); ++r)
        EXPECT_EQ(list->CellTextAt(r, 3), "");
    win->SetBounds(500, 60, 900, 500);
    EXPECT_EQ(list->ColumnWidthActual(3), 0);
    EXPECT_EQ(list->ColumnWidthActual(1), 60);
}

// A second Instance call returns the same window rather than a new one.
TEST_F(ExtTableForm, OneWindowAtATime) {
    EXPECT_EQ(WinExt::Instance(), win);
}
