/*
 * Thin forwarders that route the application object's needs to the shared Fncts utilities and the
 * platform, so its other files call only this namespace. The data folder and help-tag setting are
 * kept in Fncts globals, and the encoding step writes Fncts' default text encoding.
 */
#include "app/AppServices.h"

#include "platform/media/SoundClip.h"
#include "platform/runtime/YieldPoint.h"
#include "util/Fncts.h"

#include <cstdio>

namespace appservices {

void ConsistencyMessage(const QString& text) {
    Fncts::ConsistencyMessage(text);
}

void Yield() {
    platform::YieldPoint();
}

void Beeps(int count) {
    Fncts::BeepNbT(count);
}

void Beep() {
    platform::SystemBeep::Beep();
}

void SayOnStderr(const QString& text) {
    // The flush lets the line reach the error stream even if the program ends right after it.
    std::fprintf(stderr, "Rebaptor : %s\n", qUtf8Printable(text));
    std::fflush(stderr);
}

platform::FileItem DataFolder() {
    return Fncts::DossierPref;
}
void SetDataFolder(const platform::FileItem& folder) {
    Fncts::DossierPref = folder;
}

bool Exists(const platform::FileItem& item, bool aliasMustResolve) {
    return Fncts::PasNil_Existe_Alias(item, aliasMustResolve);
}

QString AbsPath(const platform::FileItem& item) {
    return Fncts::AbsPath_f(item, true);
}

platform::FileItem ItemOfAbsPath(const QString& text) {
    return Fncts::GetFitemAbsPath(text, false);
}

void SetHelpTags(bool on) {
    Fncts::AffHelpTag = on;
}

void CheckWindowsOpen(platform::AppWindow* mainWindow) {
    QList<platform::AppWindow*> allowed;
    // With no main window, an empty list is passed.
    if (mainWindow) allowed.append(mainWindow);
    Fncts::CtrlFenetrOuv(allowed);
}

void SetTextEncoding() {
    // This changes a global, so it must run before any window reads a file.
    Fncts::DefAppEncod = platform::TextEncodingTag::UTF8();
}

QString Normalised(const QString& text) {
    return Fncts::NrmStgEnc(text, 0);
}

} // namespace appservices
