/*
 * Checks MenuEntry trees through a shared Bar fixture: items are found by name at any depth, and
 * each QMenuBar made from the root carries the entries' titles, shortcuts, separators and enabled
 * state. The shortcut test checks that the static before-open hook runs before Ctrl+O is
 * dispatched, so the hook decides whether the item's Action runs. The quit test checks that
 * Trigger calls the static quit request only while the item is enabled. Both static hooks are
 * reset to null at the end of the test that sets them.
 */
#include "platform/controls/MenuEntry.h"
#include "platform/controls/AppWindow.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Fichier holds add (Ctrl+O), a separator at index 1 and quit; Édition holds undo.
struct Bar {
    MenuEntry root;
    MenuEntry* file;
    MenuEntry* add;
    MenuEntry* quit;
    MenuEntry* undo;
    Bar() {
        file = root.AddMenu(new MenuEntry("FichMenu", "Fichier"));
        add = file->AddMenu(new MenuEntry("FichierAddFich", "Ajouter Fichier…"));
        add->SetShortcut("Ctrl+O");
        // Kept out of automatic enabling, so in the shortcut test only the hook sets its state,
        // while undo is enabled by the pass itself.
        add->SetAutoEnabled(false);
        file->AddMenu(new MenuEntry("Sep", "-"));
        quit = file->AddMenu(new MenuEntry("FichierQuitter", "E&xit", MenuEntry::QuitMenuItem));
        auto* edit = root.AddMenu(new MenuEntry("EditMenu", "Édition"));
        undo = edit->AddMenu(new MenuEntry("EditUndo", "&Undo"));
    }
};

TEST(MenuEntryTest, ItemsAreFoundByNameAnywhereAndSharedByEveryWindowsBar) {
    Bar b;
    EXPECT_EQ(b.root.FindItem("FichierAddFich"), b.add);
    EXPECT_EQ(b.root.FindItem("EditUndo"), b.undo);
    EXPECT_EQ(b.root.Child("FichierAddFich"), nullptr); // a child of a menu, not of the bar
    EXPECT_EQ(b.root.FindItem("Nothing"), nullptr);
    EXPECT_TRUE(b.file->At(1)->IsSeparator());

    AppWindow w1, w2;
    QMenuBar* bar1 = b.root.MakeMenuBar();
    QMenuBar* bar2 = b.root.MakeMenuBar();
    w1.SetMenuBarWidget(bar1);
    w2.SetMenuBarWidget(bar2);
    // Disabled after both bars exist, so each bar's action must follow the one shared entry.
    b.add->SetEnabled(false);
    for (QMenuBar* bar : {bar1, bar2}) {
        QMenu* m = bar->actions().at(0)->menu();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->title(), "Fichier");
        QAction* a = m->actions().at(0);
        EXPECT_EQ(a->text(), "Ajouter Fichier…");
        EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        EXPECT_FALSE(a->isEnabled());
        EXPECT_TRUE(m->actions().at(1)->isSeparator());
        // Drawn as a plain line: a separator's "-" is not shown as a heading.
        EXPECT_TRUE(m->actions().at(1)->text().isEmpty());
    }
    EXPECT_EQ(b.file->At(1)->Text(), "-");
}

TEST(MenuEntryTest, TheStatePassRunsBeforeAShortcutIsDispatched) {
    testsupport::GlobalStateGuard guard; // Ctrl stays held after the clicks
    Bar b;
    AppWindow w;
    w.SetMenuBarWidget(b.root.MakeMenuBar());
    w.SetBounds(30, 30, 300, 200);
    w.Show();
    w.Widget()->activateWindow();
    testsupport::PumpUntil([&] { return w.Widget()->isActiveWindow(); }, 2000);
    b.add->SetEnabled(false);
    b.undo->SetEnabled(false);
    int passes = 0, added = 0;
    bool enable = true;
    MenuEntry::SetBeforeMenuOpens([&] {
        ++passes;
        b.add->SetEnabled(enable);
    });
    b.add->Action = [&](MenuEntry&) {
        ++added;
        return true;
    };
    // The pass re-enables add before the shortcut reaches it, so Action runs although add was just
    // disabled.
    QTest::keyClick(w.Widget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_GE(passes, 1);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(b.undo->Enabled()) << "auto-enabled items are enabled by the pass";
    enable = false;
    // The hook now disables add, so this Ctrl+O runs no Action.
    QTest::keyClick(w.Widget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(added, 1);
    MenuEntry::SetBeforeMenuOpens(nullptr);
}

TEST(MenuEntryTest, QuitItemAsksTheApplicationAndDisabledItemsDoNothing) {
    Bar b;
    int quits = 0;
    MenuEntry::SetQuitRequest([&] { ++quits; });
    b.quit->Trigger();
    EXPECT_EQ(quits, 1);
    b.quit->SetEnabled(false);
    b.quit->Trigger();
    EXPECT_EQ(quits, 1);
    MenuEntry::SetQuitRequest(nullptr);
}

} // namespace
