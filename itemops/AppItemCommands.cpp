// The File menu's commands on an item the user picks, the checksum of a file,
// and the steps that exist only on the other platform.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Resources.h"
#include "engine/FileListRow.h"
#include "itemops/ItemRules.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PointerShape.h"
#include "platform/files/Leftovers.h"
#include "platform/files/Sha256Digest.h"
#include "platform/files/TextFileReader.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/YieldPoint.h"
#include "platform/text/NameBytes.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

using platform::FileItem;

namespace {

// The stubs below, and CreerAlias when asked for an alias, call this. It shows the alert text
// built for the named step.
void OnlyOnMac(const char* step) {
    platform::PlainAlert::Show(itemrules::OnlyOnMacText(QLatin1String(step)));
}

// An empty or missing Any type gives "*", so the file chooser still lists every file.
QString AnyFileFilter() {
    const FileType* any = FileTypes::Any();
    return any && !any->extensions.isEmpty() ? any->extensions.join(u' ') : QStringLiteral("*");
}

enum class Chooser { File, Folder };

// The item the user picks, or none. The invisible-item chooser takes the
// place of the plain one when the command reads the keys and one is held.
FileItem Choose(App& app, Chooser kind, bool readKeys) {
    const bool file = kind == Chooser::File;
    const QString title = file ? Localisation::Txt_SelectFichier() : Localisation::Txt_SelectDossier();
    // Alt or Control matters only with readKeys. The copy and delete commands pass false, so they
    // always open the plain chooser. The invisible chooser gets its file-or-folder choice as the
    // text "True" or "False".
    if (readKeys && (platform::KeyboardState::AltKey() || platform::KeyboardState::ControlKey()))
        return app.ScptDiagEltInvis(app.DerEltSelect, title,
                                    file ? QStringLiteral("True") : QStringLiteral("False"));
    // Both choosers start at DerEltSelect, which each command resets when it ends.
    return file ? Fncts::MyDialogLoad(app.DerEltSelect, title, AnyFileFilter(), nullptr)
                : Fncts::MyDialogFolder(app.DerEltSelect, title, nullptr);
}

// Nothing while the item is disabled; handled (true) in every case.
template <class F> bool IfEnabled(platform::MenuEntry* entry, F&& command) {
    if (entry && entry->Enabled()) command();
    return true;
}

} // namespace

// Gives the first line of the text when firstLine is set, and otherwise the SHA-256 of the file's
// bytes as hex text. A null item, a FileError, or a digest that could not be made all give an
// empty string, which callers treat as failure.
QString App::FichPkgInfo_Sha(const FileItem& item, bool firstLine) {
    try {
        if (item.IsNull()) return {};
        if (firstLine) {
            platform::TextFileReader reader = platform::TextFileReader::Open(item, Fncts::DefAppEncod);
            QString text;
            // Each pass replaces text with what ReadAll returns, then yields to the event loop,
            // until the reader reports the end of the file.
            while (!reader.EndOfFile()) {
                text = reader.ReadAll();
                platform::YieldPoint();
            }
            reader.Close();
            return itemrules::FirstLine(text);
        }
        // Streamed from the bytes as stored, by the native path, so that any
        // size and any name work; the windows keep being drawn meanwhile.
        const platform::BusyPointer busy;
        const auto digest =
            platform::Sha256Digest::OfFileAside(item.NativePathBytes(), [] { platform::YieldPoint(); });
        return digest ? platform::HexText::Encode(*digest) : QString();
    } catch (const platform::FileError&) {
        return {};
    }
}

// Here this only shows the alert and picks nothing, so a command that reaches it gets a null item
// and does nothing more.
FileItem App::ScptDiagEltInvis(const FileItem&, const QString&, const QString&) {
    OnlyOnMac("SelectEltInvisible");
    return {};
}

// This only shows the alert. Its true result is what _FichierInvVisSelElts counts as a row's
// failure.
bool App::SwitchVisible(const FileItem&, bool) {
    OnlyOnMac("SwitchVisible");
    return true;
}

// The chooser opens at the item itself. A null item or a cancelled chooser returns at once, with
// no sound and with DerEltSelect left as it was.
void App::CopyFichDoss(const FileItem& item) {
    if (item.IsNull()) return;
    const FileItem destination = Fncts::MyDialogFolder(item, Localisation::Txt_ChoisirDossDest(), nullptr);
    if (destination.IsNull()) return;
    bool done = false;
    try {
        const platform::BusyPointer busy;
        platform::Leftovers::NewRun();
        // Never replaces, refuses a folder into itself, and takes back what it
        // made when it fails.
        item.CopyTo(destination);
        // done becomes true only when CopyTo returns; any FileError leaves it false, and
        // EndOfCommand beeps.
        done = true;
    } catch (const platform::FileError&) {
    }
    EndOfCommand(done, item);
}

void App::SuppElt(const FileItem& item) {
    if (item.IsNull()) return;
    // The item as chosen: only that one goes, whatever stands at its path
    // once the box is answered.
    const platform::ItemIdentity chosen = platform::ItemIdentity::Of(item);
    const platform::ItemIdentity folder = Fncts::HoldingFolder(item);
    platform::SystemBeep::Beep();
    QString path;
    try {
        // When the full path cannot be made, the box shows the item's native path.
        path = Fncts::AbsPath_f(item, true);
    } catch (const platform::FileError&) {
        path = item.NativePath();
    }
    // The path on one line: a name's line end would make it read as another item.
    const int answer =
        Fncts::MyDialogBox(Localisation::Txt_SurEffElt(), platform::NameBytes::OneLine(path),
                           Localisation::Btn_Supp(), Localisation::Btn_NePasSupp(), QString(), 0, nullptr);
    // 1 is the first button, Btn_Supp; any other answer leaves the item in place and skips the
    // sound.
    if (answer == 1) {
        bool remains = true;
        {
            const platform::BusyPointer busy;
            // A true result means the item is still there: that beeps, and a removal plays Whit.
            remains = Fncts::RemoveFileOrFolder(item, chosen, folder, false);
        }
        if (remains)
            platform::SystemBeep::Beep();
        else
            Fncts::PlayT(Whit(), true);
    }
    // Refreshed from the item's path whether it was removed, kept or refused.
    DerEltSelect = Fncts::GetItemMoT_f(item, false);
}

// With isAlias set, only the alert shows and done stays false, so the command ends with a beep.
// Otherwise a symbolic link with the item's name is made in the chosen folder.
void App::CreerAlias(const FileItem& item, bool isAlias) {
    if (item.IsNull()) return;
    const FileItem destination = Fncts::MyDialogFolder(item, Localisation::Txt_ChoisirDossDest(), nullptr);
    if (destination.IsNull()) return;
    bool done = false;
    try {
        const QString name = item.Name();
        // A dangling link of that name takes the name too.
        if (!Fncts::PasNil_Existe_Alias(destination.NativeChild(item.NativeName(), false), false)) {
            if (isAlias)
                OnlyOnMac("MakeAlias");
            else
                done = Fncts::MakeSymbLk(item, destination, name) == 0;
        }
    } catch (const platform::FileError&) {
    }
    EndOfCommand(done, item);
}

// Bop on success and the system beep otherwise. DerEltSelect is then reset so that the next
// chooser starts at this item.
void App::EndOfCommand(bool done, const FileItem& item) {
    if (done)
        Fncts::PlayT(Bop(), true);
    else
        platform::SystemBeep::Beep();
    DerEltSelect = Fncts::GetItemMoT_f(item, false);
}

bool App::_FichierCopiFile_Action() {
    // Copy and delete pass readKeys as false. The alias, link and visibility actions pass true, so
    // a held Alt or Control sends them to the invisible chooser.
    return IfEnabled(FichierCopiFile(), [this] { CopyFichDoss(Choose(*this, Chooser::File, false)); });
}

bool App::_FichierCopiDoss_Action() {
    return IfEnabled(FichierCopiDoss(), [this] { CopyFichDoss(Choose(*this, Chooser::Folder, false)); });
}

bool App::_FichierEffFich_Action() {
    return IfEnabled(FichierEffFich(), [this] { SuppElt(Choose(*this, Chooser::File, false)); });
}

bool App::_FichierEffDoss_Action() {
    return IfEnabled(FichierEffDoss(), [this] { SuppElt(Choose(*this, Chooser::Folder, false)); });
}

bool App::_FichierAliasFich_Action() {
    return IfEnabled(FichierAliasFich(), [this] { CreerAlias(Choose(*this, Chooser::File, true), true); });
}

bool App::_FichierAliasDoss_Action() {
    return IfEnabled(FichierAliasDoss(), [this] { CreerAlias(Choose(*this, Chooser::Folder, true), true); });
}

bool App::_FichierS_LinkFich_Action() {
    return IfEnabled(FichierS_LinkFich(), [this] { CreerAlias(Choose(*this, Chooser::File, true), false); });
}

bool App::_FichierS_LinkDoss_Action() {
    return IfEnabled(FichierS_LinkDoss(),
                     [this] { CreerAlias(Choose(*this, Chooser::Folder, true), false); });
}

bool App::_FichierVisiblFile_Action() {
    return IfEnabled(FichierVisiblFile(), [this] {
        // A null item, from a cancelled chooser or from the invisible one, skips the switch.
        const FileItem item = Choose(*this, Chooser::File, true);
        if (!item.IsNull()) SwitchVisible(item, true);
    });
}

bool App::_FichierVisiblDoss_Action() {
    return IfEnabled(FichierVisiblDoss(), [this] {
        const FileItem item = Choose(*this, Chooser::Folder, true);
        if (!item.IsNull()) SwitchVisible(item, true);
    });
}

bool App::_FichierInvVisSelElts_Action() {
    return IfEnabled(FichierInvVisSelElts(), [this] {
        WinMain* w = WinMain::Instance();
        if (!w) return;
        platform::MultiColumnList* list = w->ListBoxFich();
        bool any = false;
        // The scan stops at the first selected row. With none selected, one beep ends the command.
        for (int64_t i = 0, n = list->RowCount(); i < n && !any; ++i)
            any = list->RowSelectedAt(i);
        if (!any) {
            platform::SystemBeep::Beep();
            return;
        }
        bool failed = false;
        Fncts::ForEachRow(list->RowCount(), [&](int64_t i) {
            if (!list->RowSelectedAt(i)) return;
            bool ok = false;
            // The number column is counted from 1, so "3" gives slot 2 of TabElts. Text that does
            // not parse, or a slot out of range, gives a null item and marks the row as failed.
            const qint64 k = list->CellTextAt(i, FileListRow::ColNumber).toLongLong(&ok) - 1;
            const FileItem item =
                ok && k >= 0 && k < qint64(w->TabElts.size()) ? w->TabElts[size_t(k)] : FileItem();
            if (!Fncts::PasNil_Existe_Alias(item, false)) {
                failed = true;
                return;
            }
            // A true result marks the row as failed, yet its marks below are still brought up to
            // date.
            if (SwitchVisible(item, false)) failed = true;
            const QString marks = list->CellTextAt(i, FileListRow::ColLock).left(1);
            // The lock mark, the first character, is always kept; the invisible mark follows it
            // only for an item that is not visible. For example, a cell with both marks becomes
            // just the lock mark once its item is visible.
            list->SetCellTextAt(i, FileListRow::ColLock, item.Visible() ? marks : marks + rowmark::Invisible);
        });
        // One report covers every row: a box after any failure, or Bop when all succeeded.
        if (failed) {
            platform::SystemBeep::Beep();
            Fncts::MyDialogBox(Localisation::Txt_CertainsEltSelPb(), QString(), Localisation::Btn_Ok(),
                               QString(), QString(), 0, w);
        } else {
            Fncts::PlayT(Bop(), true);
        }
    });
}
