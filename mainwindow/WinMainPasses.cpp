// The preview and apply passes: their start, the timer that walks the rows in
// slices, and the preview of one row.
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
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <bit>
#include <optional>

using platform::FileItem;
using platform::MultiColumnList;

namespace {

constexpr int kFastPeriod = 10;
constexpr int kWaitPeriod = 500;
constexpr int kSliceTicks = 6;

using enum FileListRow::Column;

void Consistency(const QString& line) {
    Fncts::ConsistencyMessage(QStringLiteral("Error ! Please contact the authors.\n") + line);
}

} // namespace

// The list as the pass reads and writes it: the row store's values and the
// item table's, the list told of each row changed.
class WinMain::PassList final : public engine::PassRows, public engine::PassWindow {
public:
    explicit PassList(WinMain& w)
        : w_(w), list_(*w.ListBoxFich()), store_(dynamic_cast<FileListStore*>(list_.Source())) {}
    // The list always keeps its rows in a row store, once it is open.
    bool Ready() const { return store_ != nullptr; }

    int64_t Count() const override { return store_->Count(); }
    int64_t Number(int64_t row) const override { return ListCellNumber(list_, row, ColNumber, store_); }
    const FileItem& ItemAt(int64_t slot) const override {
        static const FileItem none;
        return slot >= 0 && size_t(slot) < w_.TabElts.size() ? w_.TabElts[size_t(slot)] : none;
    }
    bool PathIs(int64_t row, const QByteArray& path, bool folder) const override {
        // The root's path is its own folder mark.
        return store_->PathIs(row, path, folder && path != "/");
    }
    FileListRow::Kind KindAt(int64_t row) const override { return store_->KindAt(row); }
    QString NewName(int64_t row) const override { return store_->NewName(row); }
    bool Missing(int64_t row) const override { return store_->Italic(row, ColPath); }
    void Found(int64_t row) override { list_.SetCellItalicAt(row, ColPath, false); }
    void MarkMissing(int64_t row) override { w_.MarqueEltManquant(row); }

    void SetPreview(int64_t row, const FileListRow& value) override {
        // The list draws what changed.
        if (const uint16_t changed = store_->SetPreview(row, value)) {
            const int first = std::countr_zero(changed);
            list_.CellsChangedAt(row, first, 15 - std::countl_zero(changed));
        }
    }
    void MarkFailed(int64_t row) override {
        platform::Guarded("TimerTrait_Action", [&] {
            if (row < Count()) list_.SetCellTextAt(row, ColStatus, rowmark::Problem);
        });
    }
    void SetLocked(int64_t row, bool locked) override {
        if (row >= 0 && row < Count()) list_.SetCellTextAt(row, ColLock, rowmark::LockCell(locked, false));
    }
    void MarkStopped(int64_t first, int64_t end) override { MarkRowsStopped(list_, first, end); }
    void Renamed(int64_t row, int64_t slot, const FileItem& item, bool folder,
                 const platform::ItemIdentity& identity) override {
        if (row >= 0 && row < Count() && store_->SetPathBytes(row, item.NativePathBytes(), folder))
            list_.CellsChangedAt(row, ColPath, ColPath);
        if (!Holds(slot)) return;
        SetSlotItem(slot, item);
        // The row is now the item renamed, whatever it was made for.
        w_.RecordIdentity(slot, identity);
    }
    void MovedWithFolder(int64_t row, int64_t slot, const FileItem& item) override {
        if (store_->MovePathBytes(row, item.NativePathBytes())) list_.CellsChangedAt(row, ColPath, ColPath);
        if (Holds(slot)) SetSlotItem(slot, item);
    }
    void SetIdentity(int64_t slot, const platform::ItemIdentity& identity) override {
        if (Holds(slot)) w_.RecordIdentity(slot, identity);
    }
    // While the rows before it go to disk, what the pass will read and write
    // for the next rows: each row's values lie far apart in memory, and
    // waiting for each in turn costs more than the row's work. Three rows
    // ahead the row's place; two ahead what its place points to; one ahead
    // what those point to in turn.
    void Prefetch(int64_t row) const override {
        store_->PrefetchRow(row + 3);
        const auto slotAt = [&](int64_t r) -> int64_t {
            if (r >= store_->Count()) return -1;
            const std::optional<int64_t> n = store_->NumberAt(r, ColNumber);
            return n && *n >= 1 && size_t(*n) <= w_.TabElts.size() ? *n - 1 : -1;
        };
        if (const int64_t k = slotAt(row + 2); k >= 0) {
            store_->PrefetchBlocks(row + 2);
            __builtin_prefetch(&w_.TabElts[size_t(k)]);
            if (size_t(k) < w_.slotIdentity_.size()) __builtin_prefetch(&w_.slotIdentity_[size_t(k)]);
            w_.TabUpathElts.Prefetch(k, false);
        }
        if (const int64_t k = slotAt(row + 1); k >= 0) {
            const QByteArray& path = w_.TabElts[size_t(k)].NativePathBytes();
            if (!path.isEmpty()) __builtin_prefetch(path.constData());
            w_.TabUpathElts.Prefetch(k, true);
        }
    }

    bool FolderViewStep(const FileItem& folder) override {
        if (!w_.SegButtWinIcDoss()->SegmentSelectedAt(0)) return false;
        w_.Manage_Fenetr(folder);
        return true;
    }
    void Yield() override { platform::YieldPoint(); }

private:
    bool Holds(int64_t slot) const { return slot >= 0 && size_t(slot) < w_.TabElts.size(); }
    void SetSlotItem(int64_t slot, const FileItem& item) {
        w_.TabElts[size_t(slot)] = item;
        if (slot < w_.TabUpathElts.size()) w_.TabUpathElts.Set(slot, item.NativePathBytes());
    }

    WinMain& w_;
    MultiColumnList& list_;
    FileListStore* store_;
};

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
            pass_.Restart();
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
    pass_.Start();
    DrapThrAlerte = false;
    ThrPn1 = 0;
    if (Fncts::DrapMenu) EnterBusyState();
    TimerTrait()->SetRunMode(platform::EventTimer::Mode::Single);
}

// --- The timer's slices -------------------------------------------------------------

void WinMain::TimerTrait_Action(platform::EventTimer& timer) {
    if ((Fncts::ArretUrg && timer.Period() != kWaitPeriod) || Fncts::DrapDiagBox) {
        timer.SetPeriod(kWaitPeriod);
        timer.SetRunMode(platform::EventTimer::Mode::Single);
        return;
    }
    if (timer.Period() != kFastPeriod) {
        timer.SetPeriod(kFastPeriod);
        timer.SetRunMode(platform::EventTimer::Mode::Off);
    }
    PassList rows(*this);
    bool more = false;
    if (!rows.Ready()) {
        // No rows to walk.
    } else if (Fncts::ArretUrg) {
        more = pass_.Stop(rows, rows, DrapTraitFich);
    } else {
        const int64_t deadline = Fncts::detail::Ticks() + kSliceTicks;
        pass_.BeginSlice(CurrentPassSettings());
        const Fncts::ScopeExit endSlice([this] { pass_.EndSlice(); });
        more = pass_.RunSlice(rows, rows, DrapTraitFich, deadline);
    }
    ThrPn1 = pass_.NextRow();
    if (pass_.Alerted()) DrapThrAlerte = true;
    if (more) {
        timer.SetRunMode(platform::EventTimer::Mode::Single);
        return;
    }
    FinTimerTrait();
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
    PassList rows(*this);
    if (!rows.Ready()) return false;
    std::optional<engine::PassSettings> fresh;
    const engine::PassSettings& settings =
        pass_.SliceSettings() ? *pass_.SliceSettings() : fresh.emplace(CurrentPassSettings());
    return engine::Pass::PreviewInto(rows, row, value, look, settings,
                                     taken ? *taken : engine::Pass::TakenBeside(item));
}
