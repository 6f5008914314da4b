// The preview and apply passes: their start, the timer that walks the rows in
// slices, the preview of one row and the application of one row to disk.
#include "app/App.h"
#include "app/Resources.h"
#include "engine/FileListRow.h"
#include "engine/NameRules.h"
#include "engine/PassOptions.h"
#include "mainwindow/FileListStore.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/YieldPoint.h"
#include "platform/text/NumberFormatPattern.h"
#include "platform/text/TextOps.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <QFile>
#include <bit>
#include <cerrno>
#include <functional>
#include <limits>
#include <optional>

using platform::FileItem;
using platform::MultiColumnList;
using platform::NumberFormatPattern;

namespace {

constexpr int kFastPeriod = 10;
constexpr int kWaitPeriod = 500;
constexpr int kSliceTicks = 6;

using enum FileListRow::Column;

void Consistency(const QString& line) {
    Fncts::ConsistencyMessage(QStringLiteral("Error ! Please contact the authors.\n") + line);
}

} // namespace

FileListStore* WinMain::StoreOf(const MultiColumnList& list) const {
    return sliceStore_ && list.Source() == sliceStore_ ? sliceStore_
                                                       : dynamic_cast<FileListStore*>(list.Source());
}

// --- Starting a pass ------------------------------------------------------------

bool WinMain::PreviewPassRunning() const {
    return pass_.Running() && !DrapTraitFich;
}

void WinMain::ChangeReglage() {
    App* app = App::instance();
    if (ListBoxFich()->RowCount() > 0) {
        if (PreviewPassRunning()) {
            // A change while a preview runs: that pass stops at the row it
            // reached and a new one starts over, from the new options.
            Fncts::ArretUrg = false;
            DrapThrAlerte = false;
            ThrPn1 = 0;
            TimerTrait()->SetPeriod(kFastPeriod);
            TimerTrait()->SetRunMode(platform::EventTimer::Mode::Single);
            return;
        }
        if (DrapTraitFich) {
            Fncts::PlayT(Whit(), true);
            DrapTraitFich = false;
        }
        L_TimerTrait();
        return;
    }
    if (DrapTraitFich) {
        platform::SystemBeep::Beep();
        Consistency(QStringLiteral("ChangeReglage : List empty then DrapTraitFich should be False !"));
    }
    if (!Fncts::DrapMenu) {
        platform::SystemBeep::Beep();
        Consistency(QStringLiteral("ChangeReglage : DrapMenu is False !  Reactivate Menus."));
        if (app) app->TraitEnCours = false;
        ProgWheelTt()->SetVisible(false);
        Fncts::DrapMenu = true;
        if (app) app->EnableMenuBoutons();
    }
}

void WinMain::PushButtTraiter_Pressed(platform::PushButton&) {
    ActButtTraiter();
}

void WinMain::ActButtTraiter() {
    App* app = App::instance();
    const bool passRunning = app && app->TraitEnCours;
    const bool cleaning = SegButtWinClDoss()->SegmentSelectedAt(0) && ToolWindows::Get().cleaningRunning();
    if (passRunning || cleaning) {
        if (Fncts::ArretUrg) return;
        Fncts::ArretUrg = (app && app->TraitEnCours) || cleaning;
        Fncts::PlayT(Zoum(), true);
        return;
    }
    if (!Fncts::DrapMenu) {
        // Busy with nothing to stop yet (items opened or dropped wait for
        // their run): the button reads "Arrêter" and never starts a pass.
        platform::SystemBeep::Beep();
        return;
    }
    if (ListBoxFich()->RowCount() == 0 && !CheckBoxMajIcFinder()->Value()) {
        platform::SystemBeep::Beep();
        return;
    }
    DrapTraitFich = true;
    VideListeFin = platform::KeyboardState::AltKey() != (MemButDelList == 1);
    ReInitReg = platform::KeyboardState::ControlKey() != (MemButResReg == 2);
    L_TimerTrait();
}

void WinMain::L_TimerTrait() {
    App* app = App::instance();
    if (app && app->TraitEnCours)
        Consistency(QStringLiteral("ThreadTrait, TraitEnCours should be False."));
    else if (app)
        app->TraitEnCours = true;
    if (Fncts::ArretUrg) {
        Consistency(QStringLiteral("ThreadTrait, ArretUrg should be False."));
        Fncts::ArretUrg = false;
    }
    pass_.Start(DrapTraitFich);
    DrapThrAlerte = false;
    ThrPn1 = 0;
    if (Fncts::DrapMenu) EnterBusyState();
    TimerTrait()->SetRunMode(platform::EventTimer::Mode::Single);
}

// --- The timer's slices -------------------------------------------------------------

void WinMain::TimerTrait_Action(platform::EventTimer& timer) {
    MultiColumnList* list = ListBoxFich();
    if (ThrPn1 == 0) pass_.rows = static_cast<int32_t>(std::min<int64_t>(list->RowCount(), INT32_MAX));
    const int32_t passRows = pass_.rows;

    if ((Fncts::ArretUrg && timer.Period() != kWaitPeriod) || Fncts::DrapDiagBox) {
        timer.SetPeriod(kWaitPeriod);
        timer.SetRunMode(platform::EventTimer::Mode::Single);
        return;
    }
    if (timer.Period() != kFastPeriod) {
        timer.SetPeriod(kFastPeriod);
        timer.SetRunMode(platform::EventTimer::Mode::Off);
    }

    if (Fncts::ArretUrg) {
        if (pass_.rebaseRow >= 0) FollowRenamedFolder(std::numeric_limits<int64_t>::max());
        if (!DrapTraitFich) {
            // A block of rows at a time, with the yield point between blocks:
            // a stop is answered at once however many rows are left.
            constexpr int32_t kBlock = 4096;
            while (ThrPn1 < passRows) {
                const int32_t next = passRows - ThrPn1 > kBlock ? ThrPn1 + kBlock : passRows;
                MarkRowsStopped(*list, ThrPn1, next);
                ThrPn1 = next;
                platform::YieldPoint();
            }
        }
        ThrPn1 = passRows;
    } else {
        const int64_t start = Fncts::detail::Ticks();
        pass_.settings = std::make_shared<const engine::PassSettings>(CurrentPassSettings());
        sliceStore_ = dynamic_cast<FileListStore*>(list->Source());
        // Folders are held for one slice: what changes between slices is seen.
        const Fncts::ScopeExit forget([this] {
            pass_.settings.reset();
            pass_.folders.EndSlice();
            pass_.seen = {};
            pass_.seenInFolder = false;
            sliceStore_ = nullptr;
        });
        const FileListStore* store = sliceStore_;
        while (ThrPn1 < passRows || pass_.rebaseRow >= 0) {
            // The rows of a folder just renamed follow it before the next row.
            if (pass_.rebaseRow >= 0) {
                if (!FollowRenamedFolder(start + kSliceTicks)) break;
                continue;
            }
            const int32_t r = ThrPn1;
            if (store) PrefetchPassRows(*store, r);
            // A row that fails is marked and counted; the pass goes on.
            try {
                ProcessRow(*list, r);
            } catch (const platform::FileError&) {
                MarkRowFailed(r);
            }
            ++ThrPn1;
            if (Fncts::detail::Ticks() > start + kSliceTicks) break;
            platform::YieldPoint();
        }
    }
    if (ThrPn1 < passRows || pass_.rebaseRow >= 0) {
        timer.SetRunMode(platform::EventTimer::Mode::Single);
        return;
    }
    FinTimerTrait();
}

void WinMain::PrefetchPassRows(const FileListStore& store, int64_t row) const {
    // Three rows ahead the row's place; two ahead what its place points to;
    // one ahead what those point to in turn.
    store.PrefetchRow(row + 3);
    const auto slotAt = [&](int64_t r) -> int64_t {
        if (r >= store.Count()) return -1;
        const std::optional<int64_t> n = store.NumberAt(r, ColNumber);
        return n && *n >= 1 && size_t(*n) <= TabElts.size() ? *n - 1 : -1;
    };
    if (const int64_t k = slotAt(row + 2); k >= 0) {
        store.PrefetchBlocks(row + 2);
        __builtin_prefetch(&TabElts[size_t(k)]);
        if (size_t(k) < slotIdentity_.size()) __builtin_prefetch(&slotIdentity_[size_t(k)]);
        TabUpathElts.Prefetch(k, false);
    }
    if (const int64_t k = slotAt(row + 1); k >= 0) {
        const QByteArray& path = TabElts[size_t(k)].NativePathBytes();
        if (!path.isEmpty()) __builtin_prefetch(path.constData());
        TabUpathElts.Prefetch(k, true);
    }
}

void WinMain::MarkRowFailed(int32_t row) {
    DrapThrAlerte = true;
    platform::Guarded("TimerTrait_Action", [&] {
        if (row < ListBoxFich()->RowCount()) ListBoxFich()->SetCellTextAt(row, ColStatus, rowmark::Problem);
    });
}

FileItem WinMain::LookedRowItem(MultiColumnList& list, int64_t row, int64_t slot,
                                platform::FolderHandle::Entry& seen, bool& inFolder) {
    inFolder = false;
    if (slot < 0 || slot >= int64_t(TabElts.size())) return {};
    const FileItem& stored = TabElts[size_t(slot)];
    if (!stored.IsNull() && stored.NativePathBytes() != "/") {
        try {
            // What the row was made for: an apply takes it unchanged since
            // the preview saw it so, with no look.
            const platform::ItemIdentity madeFor = IdentityOfSlot(slot);
            seen = pass_.folders.Look(stored, &madeFor);
            inFolder = true;
        } catch (const platform::FileError& e) {
            // Another folder now stands at the row's: the row fails, rather
            // than act where the path now leads.
            if (e.ErrorNumber() == ESTALE) throw;
        }
    }
    if (!inFolder) {
        // Where the folder cannot be held (the root), the row's path as it is.
        const FileItem item = EltLigneValide(row);
        if (!item.IsNull()) seen = platform::FolderHandle::LookAt(item);
        return seen.identity.IsNull() ? FileItem() : item;
    }
    if (seen.identity.IsNull()) return {};
    // Paths name items exactly: "a.txt" is not "A.txt".
    const bool folder = seen.identity.kind == platform::ItemIdentity::Kind::Folder;
    const FileListStore* store = StoreOf(list);
    if (store) return store->PathIs(row, stored.NativePathBytes(), folder) ? stored : FileItem();
    QString text = Fncts::Naff(stored.NativePath(), true, true);
    if (folder) text += QLatin1Char('/');
    if (text != list.CellTextAt(row, ColPath)) return {};
    return stored;
}

void WinMain::ProcessRow(MultiColumnList& listRef, int32_t r) {
    MultiColumnList* list = &listRef;
    if (r >= list->RowCount()) return;
    const int64_t slot = ListRowSlot(*list, r, StoreOf(*list));
    // One look at the row's item serves its validity, lock, date and kind.
    pass_.seen = {};
    bool& inFolder = pass_.seenInFolder;
    FileItem item = LookedRowItem(*list, r, slot, pass_.seen, inFolder);
    if (item.IsNull()) {
        MarqueEltManquant(r);
        DrapThrAlerte = true;
        return;
    }
    if (inFolder && pass_.folders.KeptUnderPassingName(item)) {
        MarkRowFailed(r);
        return;
    }
    const FileListStore* store = StoreOf(*list);
    if (store ? store->Italic(r, ColPath) : list->CellItalicAt(r, ColPath))
        list->SetCellItalicAt(r, ColPath, false);
    const FileListRow::Kind kind =
        store ? store->KindAt(r) : FileListRow::KindOfCell(list->CellTextAt(r, ColExt));
    const bool folder = kind == FileListRow::Kind::Folder;
    const bool alias = kind == FileListRow::Kind::Alias || kind == FileListRow::Kind::DeadAlias;
    // The lock and the visibility as the item has them now, not as a cell
    // left by an earlier pass says.
    const bool locked = pass_.seen.locked;
    // Invisible: the name begins with ".".
    const QByteArray& path = item.NativePathBytes();
    const bool invisible = path.size() > 1 && path.at(FileItem::LastSlash(path) + 1) == '.';
    if (!DrapTraitFich) {
        const QString name = item.Name();
        FileListRow value;
        value.number = slot + 1;
        value.kind = folder  ? FileListRow::Kind::Folder
                     : alias ? FileListRow::Kind::Alias
                             : FileListRow::Kind::File;
        const engine::ItemLook look =
            engine::Pass::LookAt(item, name, locked, invisible, alias && !folder, &pass_.seen.modified);
        const platform::ItemIdentity own = pass_.seen.identity;
        const engine::NameTaken taken =
            inFolder ? engine::NameTaken([&](const QString& n) { return pass_.folders.Taken(item, n, own); })
                     : engine::Pass::TakenBeside(item);
        if (PreviewIntoRow(*list, r, value, look, taken)) DrapThrAlerte = true;
    } else if (!invisible) {
        // Renamed through the folder's handle the item was just looked at through.
        const platform::FolderHandle* at = inFolder ? &pass_.folders.HandleOf(item) : nullptr;
        if (ApplyIntoRow(*list, item, folder, locked, r, static_cast<int32_t>(slot), nullptr, at))
            DrapThrAlerte = true;
    }
}

void WinMain::FinTimerTrait() {
    App* app = App::instance();
    if (!ProgWheelTt()->Visible())
        Consistency(QStringLiteral(
            "TimerFinProcess, ProgWheel is not visible, then Timer shouldn't have been launched."));
    else
        ProgWheelTt()->SetVisible(false);
    if (app) app->TraitEnCours = false;
    pass_.Finish();

    const bool stopped = Fncts::ArretUrg;
    // At the end of the session no box waits for an answer.
    const bool boxes = DrapTraitFich && !(app && app->EndRequested());
    bool reset = false;
    if (stopped) {
        platform::SystemBeep::Beep();
        if (boxes)
            reset = Fncts::MyDialogBox(Localisation::Txt_Process_annule(), QString(), Localisation::Btn_Ok(),
                                       Localisation::Btn_ResetReg_HT(), QString(), 0, this) == 2;
    } else if (DrapThrAlerte) {
        platform::SystemBeep::Beep();
        if (boxes)
            Fncts::MyDialogBox(Localisation::Txt_CertainsFichPasTraites(), QString(), Localisation::Btn_Ok(),
                               QString(), QString(), 0, this);
    } else {
        // Played, not waited for: the rest of the end goes on meanwhile, so
        // the program does not stop answering for the sound's length.
        Fncts::PlayT(Bop(), false);
        if (DrapTraitFich) {
            if (VideListeFin) ResetListe(true);
            reset = ReInitReg;
        }
    }
    if (!stopped && CheckBoxMajIcFinder()->Value()) ToolWindows::Get().showRefreshWindow();
    if (reset) {
        Fncts::AinitProg = false;
        const Fncts::ScopeExit back([] { Fncts::AinitProg = true; });
        ResetReglages();
    }

    if (stopped || EltsDrop.empty()) {
        // What waited for the pass goes before the idle state comes back: an
        // item opened at one of its yields belongs to a collection of its own.
        if (stopped) {
            Fncts::ArretUrg = false;
            EltsDrop.clear();
        }
        LeaveBusyState();
        return;
    }
    // Items that arrived meanwhile: busy again at once, and the adding run
    // takes them. The controls stay disabled; the options a preview pass
    // left usable are disabled now.
    Fncts::DrapMenu = true;
    ListBoxFich()->Sort();
    Fncts::DrapMenu = false;
    if (app) app->TraitEnCours = true;
    if (app) app->EnableMenuBoutons();
    ProgWheelTt()->SetVisible(true);
    L_ThreadDropElts();
}

// --- The preview of one row ------------------------------------------------------------

engine::PassSettings WinMain::CurrentPassSettings() const {
    return {CurrentPassOptions(), DateModifFich, AjSec};
}

bool WinMain::TraiterLigne(const FileItem& item, const QString& name, bool folderRow, bool aliasRow,
                           bool locked, bool invisible, int32_t row, const platform::DateTimeStamp* ownDate,
                           const engine::NameTaken* taken) {
    FileListRow value;
    value.kind = folderRow  ? FileListRow::Kind::Folder
                 : aliasRow ? FileListRow::Kind::Alias
                            : FileListRow::Kind::File;
    const engine::ItemLook look =
        engine::Pass::LookAt(item, name, locked, invisible, aliasRow && !folderRow, ownDate);
    return PreviewIntoRow(*ListBoxFich(), row, value, look, taken ? *taken : engine::Pass::TakenBeside(item));
}

bool WinMain::PreviewIntoRow(MultiColumnList& listRef, int32_t row, FileListRow& value,
                             const engine::ItemLook& look, const engine::NameTaken& taken) {
    MultiColumnList* list = &listRef;
    std::optional<engine::PassSettings> fresh;
    const engine::PassSettings& settings =
        pass_.settings ? *pass_.settings : fresh.emplace(CurrentPassSettings());
    // The number as the row's cell gives it, unless the caller has read it.
    if ((settings.options.names.prefixOn || settings.options.names.suffixOn) && value.number == 0)
        value.number =
            NumberFormatPattern::TruncInt32(NumberFormatPattern::Val(list->CellTextAt(row, ColNumber)));
    const bool problem = engine::Pass::PreviewRow(value, look, settings, taken);
    // The row store takes the values at once; the list draws what changed.
    if (auto* store = dynamic_cast<FileListStore*>(list->Source());
        store && row >= 0 && row < list->RowCount()) {
        if (const uint16_t changed = store->SetPreview(row, value)) {
            const int first = std::countr_zero(changed);
            list->CellsChangedAt(row, first, 15 - std::countl_zero(changed));
        }
        return problem;
    }
    list->SetCellTextAt(row, ColNewName, value.newName);
    list->SetCellTextAt(row, ColBase, value.base);
    list->SetCellTextAt(row, ColExt, value.KindCell());
    list->SetCellTextAt(row, ColLock, rowmark::LockCell(value.locked, value.invisible));
    if (value.status != FileListRow::Status::NotShown)
        list->SetCellTextAt(row, ColStatus, FileListRow::StatusMark(value.status));
    list->SetCellTextAt(row, ColDate, value.DateCell());
    list->SetCellTextAt(row, ColSeconds, QString::number(value.seconds));
    return problem;
}

// --- Applying one row -----------------------------------------------------------------

bool WinMain::TraiterFich(FileItem& item, bool isFolder, bool isLocked, int32_t listRow, int32_t tableIndex) {
    return ApplyIntoRow(*ListBoxFich(), item, isFolder, isLocked, listRow, tableIndex, nullptr, nullptr);
}

bool WinMain::ApplyIntoRow(MultiColumnList& listRef, FileItem& item, bool isFolder, bool isLocked,
                           int32_t listRow, int32_t tableIndex, const QString* name,
                           const platform::FolderHandle* folder) {
    MultiColumnList* list = &listRef;
    FileListRow value;
    value.kind = isFolder ? FileListRow::Kind::Folder : FileListRow::Kind::File;
    value.locked = isLocked;
    // Read where the pass's slice holds the rows, without the list's checks.
    const FileListStore* store = StoreOf(*list);
    value.newName = store && listRow >= 0 && listRow < store->Count() ? store->Text(listRow, ColNewName)
                                                                      : list->CellTextAt(listRow, ColNewName);
    std::optional<engine::PassSettings> fresh;
    const engine::PassSettings& settings =
        pass_.settings ? *pass_.settings : fresh.emplace(CurrentPassSettings());
    engine::ApplySteps steps;
    const QByteArray oldPath = item.NativePathBytes();
    // The folder that holds the item, known from the handle it was looked at
    // through, else looked at once; asked only when the pass dates items.
    std::optional<platform::ItemIdentity> parentId;
    const auto parentIdentity = [&]() -> const platform::ItemIdentity& {
        if (!parentId) parentId = folder ? folder->Identity() : platform::ItemIdentity::Of(item.Parent());
        return *parentId;
    };
    // The item as the program left it: renamed, re-dated or locked here, its
    // change time moved, and a row's delete must still know it.
    bool changed = false;
    const auto renamed = [&] {
        changed = true;
        pass_.folders.Renamed(oldPath, item.NativePathBytes(), isFolder);
        FollowRename(*list, item, listRow, tableIndex);
        // Most passes date no folder: nothing more to do for each row then.
        if (!pass_.datedFolders.empty()) KeepFolderDate(item, parentIdentity(), folder);
    };
    // Held by reference: no allocation for each row.
    steps.renamed = std::ref(renamed);
    steps.folderStep = [&] {
        // Once per pass: it can only say that it cannot be done here.
        if (SegButtWinIcDoss()->SegmentSelectedAt(0) && !pass_.folderViewStepDone) {
            pass_.folderViewStepDone = true;
            Manage_Fenetr(item);
        }
    };
    steps.folder = folder;
    if (folder)
        steps.ownName = [&](const QByteArray& n) { return pass_.folders.OwnNameInOtherCase(item, n); };
    const bool dating = settings.options.dateMode == 1 || settings.options.dateMode == 2;
    const auto renaming = [&] { return name ? value.newName != *name : !item.NameIs(value.newName); };
    // A folder that this pass locked at its row keeps what it holds
    // renameable: it is unlocked for the rename and locked again after.
    // Through the handle the item is renamed through, else by the path (a
    // rename stays in its folder).
    const auto lockParent = [&](bool locked) {
        folder ? folder->SetLocked(locked) : item.Parent().SetLocked(locked);
    };
    int32_t relockRow = -1;
    if (!pass_.lockedFolders.empty() && renaming()) {
        const platform::ItemIdentity& id = parentIdentity();
        const auto it = pass_.lockedFolders.find({id.device, id.inode});
        if (it != pass_.lockedFolders.end()) {
            try {
                lockParent(false);
                relockRow = it->second;
            } catch (const platform::FileError&) {
                // The rename then fails on its own.
            }
        }
    }
    if (dating && renaming()) {
        // The rename will date the folder: its own date is kept first.
        const platform::ItemIdentity& id = parentIdentity();
        if (id.kind == platform::ItemIdentity::Kind::Folder &&
            !pass_.ownDates.contains({id.device, id.inode}))
            pass_.ownDates[{id.device, id.inode}] = item.Parent().ModificationStamp();
    }
    if (isFolder && !pass_.ownDates.empty()) {
        const platform::ItemIdentity id = platform::ItemIdentity::Of(item);
        const auto own = pass_.ownDates.find({id.device, id.inode});
        if (own != pass_.ownDates.end()) steps.ownDate = &own->second;
    }
    const bool failed = engine::Pass::ApplyRow(item, value, settings, steps, name);
    if ((changed || value.locked != isLocked || (dating && !failed)) && tableIndex >= 0 &&
        size_t(tableIndex) < TabElts.size()) {
        try {
            // An item told by its birth time on a file system that keeps its
            // numbers is the same item after a rename, a date or a lock: the
            // look made before them still tells it.
            const platform::ItemIdentity& seen = pass_.seen.identity;
            if (folder && pass_.seenInFolder && seen.born && !seen.IsNull() && folder->NumbersKept())
                RecordIdentity(tableIndex, seen);
            else
                RecordIdentity(tableIndex, folder ? folder->Look(item.NativeName()).identity
                                                  : platform::ItemIdentity::Of(item));
        } catch (const platform::FileError&) {
            RecordIdentity(tableIndex, platform::ItemIdentity());
        }
    }
    if (relockRow >= 0) {
        try {
            lockParent(true);
        } catch (const platform::FileError&) {
            MarkRowFailed(relockRow);
            ListBoxFich()->SetCellTextAt(relockRow, ColLock, rowmark::LockCell(false, false));
        }
    }
    if (isFolder && value.locked && !isLocked) {
        const platform::ItemIdentity id = platform::ItemIdentity::Of(item);
        if (id.kind == platform::ItemIdentity::Kind::Folder)
            pass_.lockedFolders[{id.device, id.inode}] = listRow;
    }
    if (isFolder && !failed && dating) {
        const platform::ItemIdentity id = platform::ItemIdentity::Of(item);
        if (id.kind == platform::ItemIdentity::Kind::Folder)
            pass_.datedFolders[{id.device, id.inode}] = {item.ModificationStamp(folder), listRow};
    }
    if (value.locked != isLocked)
        list->SetCellTextAt(listRow, ColLock, rowmark::LockCell(value.locked, false));
    if (value.status == FileListRow::Status::Problem)
        list->SetCellTextAt(listRow, ColStatus, rowmark::Problem);
    return failed;
}

// A rename inside a folder whose date the pass has set dates the folder
// anew: its date is put back, or its row fails.
void WinMain::KeepFolderDate(const FileItem& item, const platform::ItemIdentity& folderId,
                             const platform::FolderHandle* held) {
    if (folderId.kind != platform::ItemIdentity::Kind::Folder) return;
    const auto it = pass_.datedFolders.find({folderId.device, folderId.inode});
    if (it == pass_.datedFolders.end()) return;
    const FileItem folder = item.Parent();
    if (folder.IsNull()) return;
    try {
        // Through the handle the item was renamed through: its path may lead
        // elsewhere by now.
        if (held) {
            held->SetModified(it->second.date);
            if (held->Modified() == it->second.date) return;
        } else {
            FileItem(folder).SetModificationStamp(it->second.date);
            if (folder.ModificationStamp() == it->second.date) return;
        }
    } catch (const platform::FileError&) {
    }
    MarkRowFailed(it->second.row);
}

void WinMain::FollowRename(MultiColumnList& listRef, const FileItem& item, int32_t listRow,
                           int32_t tableIndex) {
    MultiColumnList* list = &listRef;
    // A rename keeps the item: the row's look under way still tells its kind.
    const bool seen = !pass_.seen.identity.IsNull();
    const bool folder = seen && pass_.seen.identity.kind == platform::ItemIdentity::Kind::Folder;
    QString oldPath, newPath;
    FileListStore* store = StoreOf(*list);
    if (seen && store && !folder && listRow >= 0 && listRow < list->RowCount()) {
        // A file's row: its path kept as bytes, no text made.
        if (store->SetPathBytes(listRow, item.NativePathBytes(), false))
            list->CellsChangedAt(listRow, ColPath, ColPath);
    } else {
        // Only a folder's old path is wanted, for the rows inside it.
        oldPath = list->CellTextAt(listRow, ColPath);
        if (seen) {
            newPath = Fncts::Naff(item.NativePath(), true, true);
            if (folder) newPath += QLatin1Char('/');
        } else {
            newPath = Fncts::AbsPath_f(item, true);
        }
        list->SetCellTextAt(listRow, ColPath, newPath);
    }
    if (tableIndex >= 0 && size_t(tableIndex) < TabElts.size()) {
        TabElts[size_t(tableIndex)] = item;
        if (tableIndex < TabUpathElts.size()) TabUpathElts.Set(tableIndex, item.NativePathBytes());
        // The row is now the item renamed, whatever it was made for.
        if (seen)
            RecordIdentity(tableIndex, pass_.seen.identity);
        else
            RecordIdentity(tableIndex, item);
    }
    // Rows of items inside a renamed folder move with it, before the next
    // row of the pass, a slice at a time.
    if (oldPath.endsWith(QLatin1Char('/')) && newPath.endsWith(QLatin1Char('/'))) {
        pass_.rebaseFrom = oldPath;
        pass_.rebaseTo = newPath;
        pass_.rebaseRow = 0;
    }
}

bool WinMain::FollowRenamedFolder(int64_t deadline) {
    MultiColumnList* list = ListBoxFich();
    const int64_t rows = list->RowCount();
    while (pass_.rebaseRow < rows) {
        const int64_t r = pass_.rebaseRow++;
        const QString path = list->CellTextAt(r, ColPath);
        if (path.startsWith(pass_.rebaseFrom)) {
            const QString moved = pass_.rebaseTo + path.mid(pass_.rebaseFrom.size());
            list->SetCellTextAt(r, ColPath, moved);
            const int64_t k = ListRowSlot(*list, r);
            if (k >= 0 && size_t(k) < TabElts.size()) {
                TabElts[size_t(k)] = FileItem::FromPath(moved);
                if (k < TabUpathElts.size()) TabUpathElts.Set(k, TabElts[size_t(k)].NativePathBytes());
            }
        }
        if ((r & 255) == 255) {
            if (Fncts::detail::Ticks() > deadline) return false;
            platform::YieldPoint();
        }
    }
    pass_.rebaseRow = -1;
    return true;
}
