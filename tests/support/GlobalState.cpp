/*
 * Snapshots process-wide state when a guard is made and restores it when the guard is destroyed.
 * The constructor records the open windows, the Fncts values, the window-making switch and each
 * menu-bar item's enabled and checked state; the destructor deletes the windows added since,
 * writes the values back, clears the platform overrides and releases held modifiers.
 */
#include "GlobalState.h"

#include "mainwindow/MenuBar1.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/ContextualMenu.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/ScreenSize.h"
#include "platform/text/DateTimeStamp.h"
#include "util/Fncts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace testsupport {

namespace {

// Visits every item under e depth first, each before its own sub-items; e itself is skipped.
void EveryItem(platform::MenuEntry* e, const std::function<void(platform::MenuEntry*)>& f) {
    for (int64_t i = 0; i < e->Count(); ++i) {
        f(e->At(i));
        EveryItem(e->At(i), f);
    }
}

std::vector<platform::AppWindow*> OpenWindows() {
    std::vector<platform::AppWindow*> l;
    for (int i = 0; i < platform::AppWindow::OpenCount(); ++i)
        l.push_back(platform::AppWindow::OpenAt(i));
    return l;
}

} // namespace

GlobalStateGuard::GlobalStateGuard()
    : windows_(OpenWindows()), affHelpTag_(Fncts::AffHelpTag), ainitProg_(Fncts::AinitProg),
      alertVerAjour_(Fncts::AlertVerAjour), arretUrg_(Fncts::ArretUrg), drapDiagBox_(Fncts::DrapDiagBox),
      drapMenu_(Fncts::DrapMenu), stopMaking_(platform::AppWindow::MakingWindowsStopped()),
      texteVerMaJ_(Fncts::TexteVerMaJ), encoding_(Fncts::DefAppEncod), dossierPref_(Fncts::DossierPref) {
    // Recorded by pointer, so each item gets back its own states.
    EveryItem(MenuBar1::Instance(), [this](platform::MenuEntry* e) {
        menuItems_.push_back({e, e->Enabled(), e->HasCheckMark()});
    });
}

GlobalStateGuard::~GlobalStateGuard() {
    // A window's end may reach for its neighbours: look again after each one
    // (bounded, should a neighbour be made anew while the others go).
    for (int round = 0; round < 100; ++round) {
        const auto open = OpenWindows();
        // Deletes the first window not in the snapshot, one per round, since each deletion can
        // open or close others; 100 rounds bound the loop.
        auto added = std::find_if(open.begin(), open.end(), [this](platform::AppWindow* w) {
            return std::find(windows_.begin(), windows_.end(), w) == windows_.end();
        });
        if (added == open.end()) break;
        delete *added;
    }
    // Runs the pending deleteLater deletions now, before the saved values go back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Fncts::AffHelpTag = affHelpTag_;
    Fncts::AinitProg = ainitProg_;
    Fncts::AlertVerAjour = alertVerAjour_;
    Fncts::ArretUrg = arretUrg_;
    Fncts::DrapDiagBox = drapDiagBox_;
    Fncts::DrapMenu = drapMenu_;
    Fncts::TexteVerMaJ = texteVerMaJ_;
    Fncts::DefAppEncod = encoding_;
    Fncts::DossierPref = dossierPref_;
    platform::AppWindow::StopMakingWindows(stopMaking_);
    platform::ScreenSize::ClearOverride();
    platform::KeyboardState::ClearOverride();
    platform::DateTimeStamp::ClearNowOverride();
    platform::DateTimeStamp::ClearTimeZoneOverride();
    for (const ItemState& s : menuItems_) {
        s.item->SetEnabled(s.enabled);
        s.item->SetHasCheckMark(s.checked);
    }
    platform::ContextualMenu::ClearContextualClickOverride();

    // A simulated click with modifiers leaves Qt's idea of the held keys set;
    // any plain key event puts it back.
    if (QGuiApplication::queryKeyboardModifiers() != Qt::NoModifier) {
        // A throwaway widget takes the release, so no real window gets the key event.
        QWidget none;
        QTest::keyRelease(&none, Qt::Key_A);
    }
}

} // namespace testsupport
