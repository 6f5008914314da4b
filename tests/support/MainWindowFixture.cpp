/*
 * Prepares each test on the offscreen main window: SetUp quiets sounds, resets the flags and the
 * beep count and picks up the window and its file list, and the helpers drop, add rows, wait and
 * read columns, dialog messages and beeps.
 */
#include "MainWindowFixture.h"

#include "MainListDriver.h"
#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/files/FileItem.h"
#include "platform/media/SoundClip.h"
#include "util/Fncts.h"

namespace testsupport {

void MainWindowFixture::SetUp() {
    platform::SoundClip::SetSilent(true);
    platform::SoundClip::ClearPlayLog();
    Fncts::DrapMenu = true;
    Fncts::ArretUrg = false;
    w = WinMain::Instance();
    // On a null window the failed assertion ends SetUp early, leaving list null.
    ASSERT_NE(w, nullptr);
    list = w->ListBoxFich();
    platform::SystemBeep::ResetCount();
}

void MainWindowFixture::TearDown() {
    platform::SoundClip::SetSilent(false);
}

bool MainWindowFixture::idle() const {
    return MainListIdle(*w);
}

void MainWindowFixture::drop(const QStringList& paths) {
    ASSERT_TRUE(DropOnMainList(*w, paths));
}

int MainWindowFixture::addRow(const platform::FileItem& item) {
    // The row's number is NoElt after the increment, so with NoElt at 0 the first added row reads
    // 1.
    w->TabElts.push_back(item);
    ++w->NoElt;
    list->AddRow({QString::number(w->NoElt), Fncts::AbsPath_f(item, true)});
    return static_cast<int>(list->LastAddedRowIndex());
}

void MainWindowFixture::waitForRun() {
    ASSERT_TRUE(PumpUntil([this] { return !app.TraitEnCours; }, 20000));
}

QStringList MainWindowFixture::column(int col) const {
    return ColumnTexts(*list, col);
}

QStringList MainWindowFixture::messages() const {
    QStringList r;
    for (const auto& s : responder.shown)
        r << s.message;
    return r;
}

int MainWindowFixture::beeps() const {
    return platform::SystemBeep::Count();
}

} // namespace testsupport
