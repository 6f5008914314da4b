/*
 * Gives the cleaning code single-step access to the application object, the main window, list
 * painting, keys, screen and sounds. Field getters and setters go through app(), which throws when
 * no application object exists. The quit, pass, front-window and menu functions instead check for
 * one and return false or do nothing, and the main-window calls act only on a window that already
 * exists.
 */
#include "windows/cleaning/Neighbours.h"

#include "app/App.h"
#include "app/Resources.h"
#include "mainwindow/ListPainting.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/runtime/EventTimer.h"
#include "util/Fncts.h"

#include <stdexcept>

namespace cleaning::neighbours {

namespace {
// When App::instance() is null, this throws std::logic_error rather than dereferencing null.
App& app() {
    App* a = App::instance();
    if (!a) throw std::logic_error("the cleaning window needs the application object");
    return *a;
}
} // namespace

QStringList Names() {
    return app().NomsAnettTxt;
}

QList<bool> Flags() {
    return app().NomsAnettDrp;
}

// Both arrays are written with no length check; ForOpening later cuts both to the shorter one.
void SetNamesList(const QStringList& names, const QList<bool>& flags) {
    app().NomsAnettTxt = names;
    app().NomsAnettDrp = flags;
}

platform::FileItem FolderToClean() {
    return app().DossAnett;
}

void SetFolderToClean(const platform::FileItem& folder) {
    app().DossAnett = folder;
}

platform::FileItem LastChosenItem() {
    return app().DerEltSelect;
}

bool ConfirmEach() {
    return app().WinClConfSupp;
}

void SetConfirmEach(bool on) {
    app().WinClConfSupp = on;
}

WindowRect SavedBounds() {
    return app().WClDossPos;
}

void SetSavedBounds(const WindowRect& b) {
    app().WClDossPos = b;
}

bool QuitDecided() {
    return App::instance() && App::instance()->DrapOkQuit;
}

bool PassRunning() {
    return App::instance() && App::instance()->TraitEnCours;
}

void ArmDeferredQuit() {
    // Arms the quit timer for a single firing; with no main window, nothing is armed.
    if (WinMain* m = platform::ExistingInstance<WinMain>())
        m->TimerQuit()->SetRunMode(platform::EventTimer::Mode::Single);
}

void SetFrontWindow(platform::AppWindow* w) {
    if (App::instance()) App::instance()->FenetrFront = w;
}

bool CleaningSegmentOn() {
    WinMain* m = platform::ExistingInstance<WinMain>();
    return m && m->SegButtWinClDoss() && m->SegButtWinClDoss()->SegmentSelectedAt(0);
}

void SetCleaningSegment(bool selected) {
    // Only a main window that exists: the cleaning window never makes one.
    WinMain* m = platform::ExistingInstance<WinMain>();
    if (!m || !m->SegButtWinClDoss()) return;
    // The segment is set only when its state differs from the wanted one.
    if (m->SegButtWinClDoss()->SegmentSelectedAt(0) != selected)
        m->SegButtWinClDoss()->SetSegmentSelectedAt(0, selected);
}

void EnableMenuBoutons() {
    if (App::instance()) App::instance()->EnableMenuBoutons();
}

QSize ScreenSize() {
    return QSize(platform::ScreenSize::Width(), platform::ScreenSize::Height());
}

bool ShiftKeyDown() {
    return platform::KeyboardState::ShiftKey();
}

void PlayStopSound() {
    Fncts::PlayT(Zoum(), true);
}

void PlayEndSound() {
    Fncts::PlayT(Bop(), true);
}

void PlayRemovedSound() {
    Fncts::PlayT(Whit(), false);
}

bool PaintRowBackground(platform::Graphics& g, int64_t row) {
    return listpainting::PaintRowBackground(g, row);
}

void PaintDropFrame(platform::Graphics& g) {
    listpainting::PaintDropFrame(g);
}

} // namespace cleaning::neighbours
