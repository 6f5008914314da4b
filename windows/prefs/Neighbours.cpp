/*
 * Links the preferences window to the rest of the program. The five settings are read from and
 * written to the application object, and the defaults come from the preferences format's texts.
 * Clean-up, list fitting, window bounds, screen size, the caution box and the beep are passed on
 * to their owners.
 */
#include "windows/prefs/Neighbours.h"

#include "app/App.h"
#include "app/PrefsFormat.h"
#include "engine/NameRules.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/ScreenSize.h"
#include "platform/media/SoundClip.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/prefs/PrefsRules.h"

#include <stdexcept>

namespace prefs::neighbours {

namespace {
// Throws rather than handing back a null reference, so a read or store with no application object
// fails at once.
App& app() {
    App* a = App::instance();
    if (!a) throw std::logic_error("the preferences window needs the application object");
    return *a;
}
} // namespace

Settings Current() {
    const App& a = app();
    return {a.CarFindWeb, a.CarReplWeb, a.CarAutorisesWeb, a.FermCalClic, a.AutoCheckUpdt};
}

void Store(const Settings& s) {
    App& a = app();
    a.CarFindWeb = s.find;
    a.CarReplWeb = s.repl;
    a.CarAutorisesWeb = s.allowed;
    a.FermCalClic = s.closeCalendarOnClick;
    a.AutoCheckUpdt = s.autoCheckUpdates;
}

Settings Defaults() {
    return {SplitItems(prefsformat::kFindWeb), SplitItems(prefsformat::kReplWeb), prefsformat::kAllowedWeb,
            false, false};
}

QString CleanForWeb(const QString& text, const QString& allowed) {
    // When an existing main window is returned, its own clean-up is used; without one, the
    // engine's clean-up gives the result.
    if (WinMain* m = platform::ExistingInstance<WinMain>()) return m->EpureNom(text, allowed);
    return engine::WebClean(text, allowed);
}

QStringList FitToLastIndex(const QStringList& list, int lastFind, int lastRepl) {
    // The work is done on a copy, so the caller's list is never changed, whatever the application
    // object does to its argument.
    QStringList l = list;
    return app().ModifNbEltsTab(l, lastFind, lastRepl);
}

QRect MainWindowBounds() {
    WinMain* m = WinMain::Instance();
    // With no main window the bounds are empty, and the window then opens as if the main window
    // sat at 0, 0 with width 0.
    return m ? m->Bounds() : QRect();
}

QSize ScreenSize() {
    return QSize(platform::ScreenSize::Width(), platform::ScreenSize::Height());
}

void Caution(const QString& message) {
    Fncts::MyDialogBox(message, QString(), Localisation::Btn_Ok(), QString(), QString(), 1, nullptr);
}

void Beep() {
    platform::SystemBeep::Beep();
}

} // namespace prefs::neighbours
