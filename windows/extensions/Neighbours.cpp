/*
 * Links the extension table window to the rest of the program: the table and the window's saved
 * settings held on the application object, default rows, text checks, the main window's table
 * segment, keys, screen size, a sound and row painting. The window's logic reaches them only
 * through these functions. app() throws std::logic_error when no application object exists, so
 * every function that uses it needs one.
 */
#include "windows/extensions/Neighbours.h"

#include "app/App.h"
#include "app/PrefsFormat.h"
#include "app/Resources.h"
#include "mainwindow/ListPainting.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "util/Fncts.h"

namespace extensions::neighbours {

namespace {
App& app() {
    App* a = App::instance();
    if (!a) throw std::logic_error("the extension table window needs the application object");
    return *a;
}
} // namespace

Table CurrentTable() {
    // The three parallel lists, in the order extension, type, creator.
    return {app().TabExt, app().TabType, app().TabCreat};
}

void SetTable(const Table& t) {
    app().TabExt = t.exts;
    app().TabType = t.types;
    app().TabCreat = t.creats;
}

Table DefaultTable() {
    // Indices 0, 1 and 2 select the default extensions, types and creators.
    return {app().RetDefTabExt(0), app().RetDefTabExt(1), app().RetDefTabExt(2)};
}

bool TextAccepted(const QString& text, const QString& kind) {
    return app().VerifTexte(text, kind);
}

bool KeptBySave(const QString& text) {
    // A text survives saving unless the preferences format says it holds raw bytes.
    return !prefsformat::holdsRawBytes(text);
}

WindowRect SavedBounds() {
    return app().WExtPos;
}

void SetSavedBounds(const WindowRect& b) {
    app().WExtPos = b;
}

QString SavedWidths() {
    return app().LargeColListTabExt;
}

void SetSavedWidths(const QString& widths) {
    app().LargeColListTabExt = widths;
}

int16_t SavedSortColumn() {
    return app().ColTriListTabExt;
}

void SetSavedSortColumn(int16_t column) {
    app().ColTriListTabExt = column;
}

bool SavedSortAscending() {
    return app().SortTriListTabExt;
}

void SetSavedSortAscending(bool ascending) {
    app().SortTriListTabExt = ascending;
}

platform::FileItem LastChosenItem() {
    return app().DerEltSelect;
}

QString AnyFileFilter() {
    // The any-file type names no extension: every file can be chosen.
    return QStringLiteral("*");
}

void SetTableSegment(bool selected) {
    // Only a main window that exists: the table window never makes one.
    WinMain* m = platform::ExistingInstance<WinMain>();
    if (!m) return;
    platform::SegmentBar* bar = m->SegButtListExt();
    // The segment is changed only when its state differs from the one wanted.
    if (bar && bar->SegmentSelectedAt(0) != selected) bar->SetSegmentSelectedAt(0, selected);
}

bool AltKeyDown() {
    return platform::KeyboardState::AltKey();
}

bool ControlKeyDown() {
    return Fncts::KbAsyncShCutKey();
}

QSize ScreenSize() {
    return QSize(platform::ScreenSize::Width(), platform::ScreenSize::Height());
}

void PlayRemovedSound() {
    // Plays the Whit() sound with a false flag.
    Fncts::PlayT(Whit(), false);
}

bool PaintRowBackground(platform::Graphics& g, int64_t row) {
    return listpainting::PaintRowBackground(g, row);
}

void PaintDropFrame(platform::Graphics& g) {
    listpainting::PaintDropFrame(g);
}

} // namespace extensions::neighbours
