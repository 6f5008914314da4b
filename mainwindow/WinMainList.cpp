// The file list: rows, the adding run, sorting, presses and export.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Resources.h"
#include "engine/FileListRow.h"
#include "engine/PassOptions.h"
#include "mainwindow/FileListStore.h"
#include "mainwindow/ListPainting.h"
#include "mainwindow/ListRules.h"
#include "mainwindow/WinMain.h"
#include "platform/application/Application.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ContextualMenu.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/TextEntryField.h"
#include "platform/media/Graphics.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/Guarded.h"
#include "platform/runtime/TickCounter.h"
#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/YieldPoint.h"
#include "platform/text/NameBytes.h"
#include "platform/text/NumberFormatPattern.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <numeric>
#include <set>
#include <sys/stat.h>
#include <utility>

using platform::FileItem;
using platform::FolderHandle;
using platform::MultiColumnList;
using platform::NumberFormatPattern;

namespace {

using enum FileListRow::Column;

// A whole number as the pattern "-#################0" writes it: plain
// decimal digits, so the quicker plain conversion gives the same text.
QString NumberText(int64_t n) {
    return QString::number(qint64(n));
}

void Beep() {
    platform::SystemBeep::Beep();
}

void Consistency(const QString& line) {
    Fncts::ConsistencyMessage(QStringLiteral("Error ! Please contact the authors.\n") + line);
}

void EnableMenuBoutons() {
    if (App* app = App::instance()) app->EnableMenuBoutons();
}

void SetTraitEnCours(bool on) {
    if (App* app = App::instance()) app->TraitEnCours = on;
}

bool TraitEnCours() {
    App* app = App::instance();
    return app && app->TraitEnCours;
}

// A folder's identity, so that a walk never enters one twice (a link that
// leads back up would make it endless).
using FolderId = std::pair<uint64_t, uint64_t>;

FolderId IdOf(const platform::ItemIdentity& identity) {
    return {identity.device, identity.inode};
}

bool IdOf(const FileItem& folder, FolderId& id) {
    struct stat st;
    if (::stat(folder.NativePathBytes().constData(), &st) != 0) return false;
    id = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
    return true;
}

FolderHandle::Entry LookOrNone(const FileItem& item) {
    if (item.IsNull()) return {};
    try {
        return FolderHandle::LookAt(item);
    } catch (const platform::FileError&) {
        return {};
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Rows and item table.

namespace {

// The row's item when the row is valid (there, at the row's path), else
// none. The list and its store are given by a loop over many rows, so that
// each row costs its look and little else.
FileItem ValidItemOfRow(const std::vector<FileItem>& items, const MultiColumnList& list,
                        const FileListStore* store, int64_t row) {
    try {
        if (row < 0 || row >= list.RowCount()) return {};
        const int64_t k = ListRowSlot(list, row, store);
        if (k < 0 || k >= int64_t(items.size())) return {};
        // An item is its path: the one stored is the item fetched again there.
        const FileItem& item = items[size_t(k)];
        if (item.IsNull()) return {};
        // One look tells whether the item is there and whether it is a folder:
        // an export of a million rows looks at each once.
        const platform::ItemIdentity seen = FolderHandle::LookAt(item).identity;
        if (seen.IsNull()) return {};
        const bool folder = seen.kind == platform::ItemIdentity::Kind::Folder;
        // Paths name items exactly: "a.txt" is not "A.txt". The store tells
        // without making the cell's text.
        // The root's path is its own folder mark.
        const QByteArray& bytes = item.NativePathBytes();
        return store && store->PathIs(row, bytes, folder && bytes != "/") ? item : FileItem();
    } catch (const platform::FileError&) {
        return {};
    }
}

} // namespace

FileItem WinMain::EltLigneValide(int64_t row) {
    const MultiColumnList* list = ListBoxFich();
    return ValidItemOfRow(TabElts, *list, dynamic_cast<const FileListStore*>(list->Source()), row);
}

platform::ItemIdentity WinMain::IdentityOfSlot(int64_t slot) const {
    return slot >= 0 && size_t(slot) < slotIdentity_.size() ? slotIdentity_[size_t(slot)]
                                                            : platform::ItemIdentity();
}

void WinMain::RecordIdentity(int64_t slot, const FileItem& item) {
    RecordIdentity(slot, platform::ItemIdentity::Of(item));
}

void WinMain::RecordIdentity(int64_t slot, const platform::ItemIdentity& identity) {
    if (slot < 0) return;
    if (size_t(slot) >= slotIdentity_.size()) slotIdentity_.resize(size_t(slot) + 1);
    slotIdentity_[size_t(slot)] = identity;
}

// The row's path names its item byte for byte (a folder's with its mark):
// the item valid at the row is the one its path finds again.
FileItem WinMain::EltLigneRetrouvee(int64_t row) {
    return EltLigneValide(row);
}

void WinMain::MarqueEltManquant(int64_t row) {
    MultiColumnList* list = ListBoxFich();
    const QString marks[] = {rowmark::Missing, engine::kNoValue, QString(),          QString(),
                             rowmark::Problem, engine::kNoValue, QStringLiteral("0")};
    auto* store = dynamic_cast<FileListStore*>(list->Source());
    // A row the list lacks is a fault the list reports.
    if (row < 0 || row >= list->RowCount()) list->CellItalicAt(row, ColPath);
    if (!store) return;
    // The view hears of the row once: a run over many gone items is not
    // held by one repaint request per cell.
    bool changed = store->SetItalic(row, ColPath, true);
    for (int c = ColLock; c <= ColSeconds; ++c)
        changed = store->SetText(row, c, marks[c - ColLock]) || changed;
    if (changed) list->CellsChangedAt(row, ColPath, ColSeconds);
}

namespace {
// The file list's sorts keep their tables' room while the list has rows.
listrules::SortMemory& ListSortMemory() {
    static listrules::SortMemory memory;
    return memory;
}
} // namespace

void WinMain::EnterBusyState() {
    ListBoxFich()->SetPaintsPaced(true);
    Fncts::DrapMenu = false;
    // Shown before the controls are set: a run ended at one of their yields
    // finds it as its end expects.
    ProgWheelTt()->SetVisible(true);
    // A fault at one of those yields leaves the run being started with no
    // slice armed: it is ended as a stop ends it, from its own timer.
    const Fncts::ScopeExit faulted([this, faults = std::uncaught_exceptions()] {
        if (std::uncaught_exceptions() > faults) EndStartAfterFault();
    });
    EnableMenuBoutons();
}

void WinMain::EndStartAfterFault() {
    Fncts::ArretUrg = true;
    SetTraitEnCours(true);
    if (pass_.Running()) {
        TimerTrait()->SetRunMode(platform::EventTimer::Mode::Single);
        return;
    }
    // An adding run: no item is taken yet; its drain ends it.
    EltsDrop.clear();
    ThrPn1 = -1;
    TimerDropElts()->SetRunMode(platform::EventTimer::Mode::Single);
}

void WinMain::LeaveBusyState() {
    ProgWheelTt()->SetVisible(false);
    SetTraitEnCours(false);
    Fncts::DrapMenu = true;
    try {
        ListBoxFich()->Sort();
        ListSortMemory().Prepare(ListBoxFich()->RowCount());
    } catch (const std::bad_alloc&) {
        // A large list may leave no room to sort it: the rows stay in the
        // order they came, and the controls come back all the same.
        platform::ReportCurrentException("WinMain.LeaveBusyState");
    }
    ListBoxFich()->SetPaintsPaced(false);
    EnableMenuBoutons();
}

void WinMain::ResetListe(bool removeRows) {
    DrapTraitFich = false;
    NoElt = 0;
    // An empty list gives its tables' room back.
    std::vector<FileItem>().swap(TabElts);
    TabUpathElts.Clear();
    std::vector<platform::ItemIdentity>().swap(slotIdentity_);
    knownFolders_->clear();
    if (!removeRows) return;
    MultiColumnList* list = ListBoxFich();
    list->RemoveAllRows();
    ListSortMemory().Release();
    list->SetHeadingIndex(ColNumber);
    list->SetColumnSortDirectionAt(ColNumber, MultiColumnList::SortAscending);
    list->SetSortingColumn(ColNumber);
}

// ---------------------------------------------------------------------------
// Display, sorting and the drop frame.

void WinMain::ListBoxFich_Opening(MultiColumnList& list) {
    list.SetRowSource(std::make_unique<FileListStore>());
    list.SetColumnAlignment(ColNumber, MultiColumnList::AlignRight);
    list.SetColumnAlignment(ColLock, MultiColumnList::AlignCenter);
    list.SetColumnHoldsPaths(ColPath, true);
    for (int c = ColNumber; c <= ColStatus; ++c)
        list.SetColumnMinWidth(c, 10);
    for (int c = ColNewName; c < ColumnCount; ++c) {
        list.SetColumnMinWidth(c, 0);
        list.SetColumnMaxWidth(c, 0);
    }
    // The designed widths were measured on a smaller face: the numbers of
    // large lists and the seconds of a date must still show.
    list.SetColumnFitText(ColNumber, QStringLiteral("9999999"));
    list.SetColumnFitText(ColDate,
                          platform::DateTimeStamp::FromParts(2000, 12, 28, 20, 58, 58)
                              .LocaleText(platform::DateTimeStamp::Short, platform::DateTimeStamp::Medium));
}

bool WinMain::ListBoxFich_PaintCellBackground(MultiColumnList&, platform::Graphics& g, int64_t row, int64_t) {
    return listpainting::PaintRowBackground(g, row);
}

namespace {
// What the order of rows reads of a row, for a sort by the column.
listrules::RowKey KeyOfRow(const FileListStore& store, int64_t row, int64_t column, bool idle) {
    listrules::RowKey k;
    k.number = store.NumberOf(row, ColNumber);
    if (idle && column == ColDate)
        k.seconds = store.NumberOf(row, ColSeconds);
    else if (idle && column != ColNumber)
        k.text = store.Text(row, int(column));
    return k;
}
} // namespace

bool WinMain::ListBoxFich_RowComparison(MultiColumnList& list, int64_t row1, int64_t row2, int64_t column,
                                        int64_t& result) {
    // The list's rows are in its row store once it is open.
    const auto* store = dynamic_cast<const FileListStore*>(list.Source());
    if (!store) return false;
    const bool idle = Fncts::DrapMenu;
    const bool ascending = list.ColumnSortDirectionAt(column) != MultiColumnList::SortDescending;
    result = listrules::RowOrder(idle, ascending, column, KeyOfRow(*store, row1, column, idle),
                                 KeyOfRow(*store, row2, column, idle));
    return true;
}

bool WinMain::ListBoxFich_SortOrder(MultiColumnList& list, int64_t column, std::vector<int>& order) {
    const bool idle = Fncts::DrapMenu;
    if (!idle) {
        // A run goes through the rows by their places, a slice at a time: a
        // heading pressed meanwhile moves none, and the run's end sorts them.
        order.resize(size_t(list.RowCount()));
        std::iota(order.begin(), order.end(), 0);
        return true;
    }
    const auto* store = dynamic_cast<const FileListStore*>(list.Source());
    if (!store) return false;
    const bool ascending = list.ColumnSortDirectionAt(column) != MultiColumnList::SortDescending;
    // The rows in number order already (as a run leaves them): their order
    // is told without the sort's tables, which a large list would map anew.
    if (column == ColNumber && store->NumbersRise()) {
        order.resize(size_t(list.RowCount()));
        if (ascending)
            std::iota(order.begin(), order.end(), 0);
        else
            std::iota(order.rbegin(), order.rend(), 0);
        return true;
    }
    listrules::RowSort sort(idle, ascending, column, list.RowCount(), &ListSortMemory());
    store->ForEachSortCells(int(column), sort.ReadsText(),
                            [&](int64_t row, const FileListStore::SortCells& cells) {
                                sort.AddRow(row, cells.number, cells.seconds);
                                sort.AddText(cells.sharedId, cells.shared, cells.rest);
                            });
    sort.Order(order);
    return true;
}

void WinMain::PopupTailleTextListe_SelectionChanged(platform::PopupList& popup, int64_t row) {
    MultiColumnList* list = ListBoxFich();
    const int64_t oldSize = int64_t(list->FontSize());
    const int64_t newSize = int64_t(NumberFormatPattern::Val(popup.RowTextAt(row)));
    list->SetFontSize(double(newSize));
    if (oldSize <= 0 || newSize <= 0) return;
    list->SetScrollPosition(qRound64(double(list->ScrollPosition()) * double(newSize) / double(oldSize)));
}

bool WinMain::ListBoxFich_DragEnter(MultiColumnList& list, const platform::DropItems&, int64_t) {
    AffCanvDrag(int16_t(list.Left()), int16_t(list.Top()), int16_t(list.Width()), int16_t(list.Height()));
    return false;
}

void WinMain::ListBoxFich_DragExit(MultiColumnList&, const platform::DropItems&, int64_t) {
    AffCanvDrag(0, 0, -1, -1);
}

void WinMain::AffCanvDrag(int16_t left, int16_t top, int16_t width, int16_t height) {
    platform::DrawingCanvas* canvas = CanvDrag();
    if (width < 0 || height < 0) {
        canvas->SetVisible(false);
        canvas->Refresh();
        const platform::BusyWheel* wheel = ProgWheelTt();
        canvas->SetBounds(wheel->Left() - 30, wheel->Top(), 20, 20);
        return;
    }
    canvas->SetBounds(left, top, width, height);
    canvas->SetVisible(true);
}

void WinMain::CanvDrag_Paint(platform::DrawingCanvas&, platform::Graphics& g, const std::vector<QRect>&) {
    listpainting::PaintDropFrame(g);
}

// ---------------------------------------------------------------------------
// The adding run: doors.

void WinMain::ListBoxFich_DropObject(MultiColumnList&, const platform::DropItems& items, int64_t) {
    AffCanvDrag(0, 0, -1, -1);
    if (!Fncts::DrapMenu) {
        Beep();
        return;
    }
    if (ThreadDropElts()->IsRunning()) {
        Beep();
        Consistency(QStringLiteral("DropObj, ThreadDropElts is already running and DrapMenu is True !"));
        return;
    }
    if (!EltsDrop.empty()) {
        Beep();
        Consistency(QStringLiteral("DropObj, EltsDrop.LastRowIndex should be -1 !"));
        EltsDrop.clear();
    }
    EnterBusyState();
    bool skipped = false;
    // Links are resolved, when asked, by the worker, as for every door.
    for (const FileItem& item : items.Items()) {
        platform::YieldPoint();
        if (!item.IsNull() && item.Exists())
            EltsDrop.push_back(item);
        else
            skipped = true;
    }
    if (skipped) {
        Beep();
        Fncts::MyDialogBox(Localisation::Txt_CertainsDropPasTraites(), QString(), Localisation::Btn_Ok(),
                           QString(), QString(), 0, this);
    }
    // The window system hands a drop over at any yield: a command going
    // through the rows may be under way beneath. The run waits for its end
    // as items opened with the program do.
    if (!platform::ApplicationObject::AtEventLoopTop()) {
        TimerOpenDoc()->SetRunMode(platform::EventTimer::Mode::Single);
        return;
    }
    FinAjoutElts();
}

void WinMain::ActButtAddFich(const FileItem& given) {
    FileItem item = given;
    if (item.IsNull()) {
        App* app = App::instance();
        const FileType* any = FileTypes::Any();
        const QString filter = any && !any->extensions.isEmpty() ? any->extensions.join(' ') : "*";
        item = Fncts::MyDialogLoad(app ? app->DerEltSelect : FileItem(), Localisation::Txt_SelectFichier(),
                                   filter, this);
        if (item.IsNull()) return;
    }
    EnterBusyState();
    EltsDrop.push_back(Fncts::GetItemMoT_f(item, false));
    FinAjoutElts();
}

void WinMain::ActButtAddDoss(const FileItem& given) {
    FileItem item = given;
    if (item.IsNull()) {
        App* app = App::instance();
        item = Fncts::MyDialogFolder(app ? app->DerEltSelect : FileItem(), Localisation::Txt_SelectDossier(),
                                     this);
        if (item.IsNull()) return;
    }
    EnterBusyState();
    EltsDrop.push_back(Fncts::GetItemMoT_f(item, false));
    FinAjoutElts();
}

void WinMain::PushButtAddFich_Pressed(platform::PushButton&) {
    ActButtAddFich();
}

void WinMain::PushButtAddDoss_Pressed(platform::PushButton&) {
    ActButtAddDoss();
}

void WinMain::TimerOpenDoc_Action(platform::EventTimer& timer) {
    // A command going through the rows (a copy, a deletion, a checksum run)
    // may yield beneath: the adding run's rows and its closing sort would move
    // the rows under it. The run starts once the command has returned.
    if (!platform::ApplicationObject::AtEventLoopTop()) {
        timer.SetRunMode(platform::EventTimer::Mode::Single);
        return;
    }
    // A pass started meanwhile (an option changed while the items came) takes
    // them at its end: never two runs at once on one row cursor.
    if (TraitEnCours()) return;
    FinAjoutElts();
}

void WinMain::FinAjoutElts() {
    // Apply results on a list that has no row left have nothing to clear.
    if (DrapTraitFich && ListBoxFich()->RowCount() == 0) DrapTraitFich = false;
    if (DrapTraitFich) {
        // The preview pass that clears the results starts the run at its end;
        // a drop with nothing acceptable has had its one box already.
        ChangeReglage();
        return;
    }
    SetTraitEnCours(true);
    L_ThreadDropElts();
}

void WinMain::L_ThreadDropElts() {
    if (!TraitEnCours()) {
        Consistency(QStringLiteral("DropElt, TraitEnCours should be True."));
        SetTraitEnCours(true);
    }
    if (Fncts::ArretUrg) {
        Consistency(QStringLiteral("DropElt, ArretUrg should be False."));
        Fncts::ArretUrg = false;
    }
    if (!ThTabFichs.empty() || !ThTabFalias.empty() || !ThTabFdoss.empty()) {
        Consistency(QStringLiteral("DropElt : ThTabFichs, ThTabFalias and ThTabFdoss should be empty."));
        ClearHandOver();
    }
    // This run takes every item collected so far.
    TimerOpenDoc()->SetRunMode(platform::EventTimer::Mode::Off);
    handedLooks_.clear();
    addedFolders_.Clear();
    ThErrDbl = false;
    ThErrAlias = false;
    ThErrGen = false;
    ThrPd1 = CheckBoxAliasOrg()->Value();
    ThrPd2 = CheckBoxContDoss()->Value();
    ThrPd3 = CheckBoxListSsDoss()->Value();
    ThrPd4 = CheckBoxListInvis()->Value();
    ThrPn2 = int16_t(
        std::clamp<qint64>(NumberFormatPattern::ValInt64(EditFieldNivSsDoss()->Text()), -32768, 32767));
    try {
        ThreadDropElts()->Start();
    } catch (const std::bad_alloc&) {
        // No room for the worker's stack: the run ends as a stop ends it.
        platform::ReportCurrentException("WinMain.L_ThreadDropElts");
        EndStartAfterFault();
    }
}

// ---------------------------------------------------------------------------
// The adding run: the worker.

void WinMain::ThreadDropElts_Run(platform::WorkerThread&) {
    walkEnded_ = false;
    for (size_t i = 0; i < EltsDrop.size(); ++i) {
        platform::YieldPoint();
        if (Fncts::ArretUrg) break;
        try {
            if (EltsDrop[i].IsNull()) {
                Beep();
                ThErrGen = true;
                continue;
            }
            FileItem x = Fncts::GetItemMoT_f(EltsDrop[i], false);
            // One look tells the kind and what the row shows; an item that
            // cannot be looked at is handed as a file, and its row reads it.
            FolderHandle::Entry look = LookOrNone(x);
            // Every door hands links as they are: followed here when asked.
            if (!ThrPd1 && look.identity.kind == platform::ItemIdentity::Kind::Link) {
                x = Fncts::GetItemMoT_f(x, true);
                look = LookOrNone(x);
            }
            if (App* app = App::instance()) app->DerEltSelect = x;
            if (x.IsNull()) {
                Beep();
                ThErrGen = true;
                continue;
            }
            const bool folder = look.identity.kind == platform::ItemIdentity::Kind::Folder;
            HandOver(x, look.identity.kind == platform::ItemIdentity::Kind::Link, folder, look);
            if (folder && ThrPd2) ContentDoss(x, ThrPn2);
        } catch (const platform::FileError&) {
            Beep();
            ThErrGen = true;
        }
    }
    walkEnded_ = true;
}

void WinMain::EndDropEltsThread() {
    // Given however the worker's body ended, once a fault is reported and its
    // memory given back: the drain ends the run. A walk ended by a fault
    // (memory running out, often) stops the run: taking in what it found
    // would ask for that memory again, and tell the failure twice.
    if (!walkEnded_) Fncts::ArretUrg = true;
    EltsDrop.clear();
    ThrPn1 = -1;
    TimerDropElts()->SetRunMode(platform::EventTimer::Mode::Single);
}

void WinMain::HandOver(const FileItem& item, bool alias, bool folder, const FolderHandle::Entry& look) {
    ThTabFichs.push_back(item);
    ThTabFalias.push_back(alias);
    ThTabFdoss.push_back(folder);
    handedLooks_.push_back(look);
}

void WinMain::ClearHandOver() {
    // Their room goes too: a large run's would stay taken until the next.
    // (Assigning {} would empty them and keep it.)
    decltype(ThTabFichs)().swap(ThTabFichs);
    std::vector<bool>().swap(ThTabFalias);
    std::vector<bool>().swap(ThTabFdoss);
    decltype(handedLooks_)().swap(handedLooks_);
}

void WinMain::ContentDoss(const FileItem& top, int16_t level) {
    // Depth first, with a stack of its own rather than the worker's: the walk
    // may go thousands of levels down. Each folder is entered once, so links
    // that lead back up end. A folder's children are listed once, with the
    // kinds the listing gives, and each child that gets a row is looked at
    // once through its folder's handle: that look serves the row's kind,
    // lock, date and identity.
    using Kind = platform::ItemIdentity::Kind;
    using Handle = std::shared_ptr<const FolderHandle>;
    struct Frame {
        Handle folder;
        std::vector<FolderHandle::Listed> children;
        int level;
        size_t index = 0;
    };
    std::set<FolderId> visited;
    std::vector<Frame> stack;
    auto enter = [&](Handle folder, int lvl) {
        if (!visited.insert(IdOf(folder->Identity())).second) return;
        std::vector<FolderHandle::Listed> children = folder->List();
        // A deep walk holds few handles: below the first levels, the folder
        // above lets its own go until the walk comes back to it.
        constexpr size_t kOpenLevels = 16;
        if (stack.size() > kOpenLevels) stack.back().folder->Release();
        stack.push_back(Frame{std::move(folder), std::move(children), lvl});
    };
    // Walked into below when the level allows; a sub-folder that cannot be
    // listed is abandoned alone.
    auto below = [&](const auto& open, int lvl) {
        if (lvl <= 0) return;
        try {
            enter(open(), lvl - 1);
        } catch (const platform::FileError&) {
            Beep();
            ThErrGen = true;
        }
    };
    try {
        enter(FolderHandle::Open(top), level);
    } catch (const platform::FileError&) {
        Beep();
        ThErrGen = true;
        return;
    }
    while (!stack.empty()) {
        platform::YieldPoint();
        if (Fncts::ArretUrg) return;
        Frame& f = stack.back();
        if (f.index >= f.children.size()) {
            stack.pop_back();
            continue;
        }
        try {
            // The frame may move when one is entered below; its folder stays.
            const FolderHandle* const folder = f.folder.get();
            const int lvl = f.level;
            const FolderHandle::Listed& listed = f.children[f.index++];
            const QByteArray name = listed.name;
            // Invisible: the name begins with ".".
            const bool hidden = name.startsWith('.');
            Kind kind = listed.kind;
            const bool follow = !ThrPd1 && kind == Kind::Link;
            // What the listing says is enough to pass over an item that
            // gets no row and is not walked.
            if (!follow && kind != Kind::None) {
                if (!ThrPd4 && hidden) continue;
                if (kind == Kind::Folder && !ThrPd3 && lvl <= 0) continue;
            }
            FolderHandle::Entry look;
            if (!follow) {
                try {
                    look = folder->Look(name);
                } catch (const platform::FileError&) {
                }
                // Gone meanwhile, or not to be looked at: a file row, which
                // reads the item itself.
                kind = look.identity.IsNull() ? Kind::File : look.identity.kind;
            }
            if (!ThrPd1 && kind == Kind::Link) {
                // Followed, a link leading nowhere stays the link itself: it
                // is refused later as leading nowhere, never listed as a
                // missing place.
                FileItem child;
                try {
                    child = Fncts::GetItemMoT_f(folder->Item().NativeChild(name), true);
                } catch (const platform::FileError&) {
                    Beep();
                    continue;
                }
                const bool alias = child.IsAlias();
                if (!ThrPd4 && !child.Visible()) continue;
                // A link is never a folder: it is looked at only when it is not one.
                if (alias || !Fncts::DossPasPack_f(child)) {
                    HandOver(child, alias, false, {});
                    continue;
                }
                FolderId id;
                if (IdOf(child, id) && visited.count(id)) continue;
                if (ThrPd3) HandOver(child, false, true, {});
                below([&] { return FolderHandle::Open(child); }, lvl);
                continue;
            }
            if (!ThrPd4 && hidden) continue;
            const FileItem child = folder->Item().NativeChild(name);
            if (kind != Kind::Folder) {
                HandOver(child, kind == Kind::Link, false, look);
                continue;
            }
            if (visited.count(IdOf(look.identity))) continue;
            if (ThrPd3) HandOver(child, false, true, look);
            below([&] { return folder->Sub(name, look.identity); }, lvl);
        } catch (const platform::FileError&) {
            // The walk of this folder ends; its parent's goes on.
            Beep();
            ThErrGen = true;
            stack.pop_back();
        }
    }
}

// ---------------------------------------------------------------------------
// The adding run: the drain.

void WinMain::TimerDropElts_Action(platform::EventTimer& timer) {
    const auto later = [&timer] {
        timer.SetPeriod(100);
        timer.SetRunMode(platform::EventTimer::Mode::Single);
    };
    // Nothing of the run moves while a box is up: an end reached under it
    // would be undone when the box puts its flags back.
    if (Fncts::DrapDiagBox) return later();
    if (ThrPn1 == -1) {
        // Taken before the room is asked: tables that cannot grow stop the
        // run once, and are not asked for again at each slice.
        ThrPn1 = 0;
        if (Fncts::ArretUrg) {
            // A stopped run takes nothing in: no room is asked for.
            drainCount_ = 0;
        } else if (ThTabFichs.size() == ThTabFalias.size() && ThTabFichs.size() == ThTabFdoss.size()) {
            drainCount_ = int32_t(ThTabFichs.size());
            // The table grows once, to what this run may add.
            TabElts.reserve(TabElts.size() + size_t(drainCount_));
            TabUpathElts.Reserve(TabUpathElts.size() + drainCount_);
            slotIdentity_.reserve(TabElts.size() + size_t(drainCount_));
            if (auto* store = dynamic_cast<FileListStore*>(ListBoxFich()->Source()))
                store->Reserve(ListBoxFich()->RowCount() + drainCount_);
        } else {
            Consistency(QStringLiteral("TimerDropElts : ThTabFichs, ThTabFalias and ThTabFdoss should have "
                                       "the same count of items."));
            drainCount_ = 0;
        }
    }
    if (Fncts::ArretUrg && timer.Period() == 10) return later();
    if (Fncts::ArretUrg) {
        ThrPn1 = std::max(ThrPn1, drainCount_);
    } else {
        if (timer.Period() != 10) timer.SetPeriod(10);
        const int64_t start = platform::TickCounter::Ticks();
        // The controls are disabled while the run goes: the options are read
        // once a slice rather than for every new row.
        pass_.BeginSlice(CurrentPassSettings());
        // Folders are held for one slice: what changes between slices is seen.
        const Fncts::ScopeExit forget([this] {
            pass_.EndSlice();
            addedFolders_.ForgetListingsOffPath();
            addedFolders_.EndSlice();
        });
        const bool keepAliases = CheckBoxAliasOrg()->Value();
        while (ThrPn1 < drainCount_) {
            const FileItem& x = ThTabFichs[size_t(ThrPn1)];
            const bool alias = ThTabFalias[size_t(ThrPn1)];
            if (!x.IsNull()) {
                try {
                    if (keepAliases || !alias) {
                        const size_t k = size_t(ThrPn1);
                        AddElt(x, ThTabFdoss[k], alias,
                               k < handedLooks_.size() ? handedLooks_[k] : FolderHandle::Entry());
                    } else {
                        // Still a link once followed: it leads nowhere.
                        ThErrAlias = true;
                        if (Fncts::KbAsyncShCutKey()) {
                            Beep();
                            // The path on one line: a name's line end would make it read as another.
                            Fncts::MyDialogBox(Localisation::Txt_AlertAliasVide(),
                                               platform::NameBytes::OneLine(Fncts::AbsPath_f(x, true)),
                                               Localisation::Btn_Ok(), QString(), QString(), 0, this);
                        }
                    }
                } catch (const platform::FileError&) {
                    // One entry that fails costs that entry, never the run.
                    ThErrGen = true;
                }
            }
            ++ThrPn1;
            if (platform::TickCounter::Ticks() - start > 6) break;
            platform::YieldPoint();
        }
        // The items taken are read no more: their room goes as the rows come.
        ThTabFichs.ReleaseBefore(size_t(ThrPn1));
        handedLooks_.ReleaseBefore(size_t(ThrPn1));
    }
    if (ThrPn1 < drainCount_) {
        timer.SetRunMode(platform::EventTimer::Mode::Single);
    } else if (ThrPn1 == drainCount_) {
        timer.SetPeriod(100);
        ++ThrPn1;
        timer.SetRunMode(platform::EventTimer::Mode::Single);
    } else {
        FinDropElts(timer);
    }
}

void WinMain::FinDropElts(platform::EventTimer& timer) {
    timer.SetPeriod(10);
    timer.SetRunMode(platform::EventTimer::Mode::Off);
    ClearHandOver();
    addedFolders_.Clear();
    if (Fncts::ArretUrg) {
        ResetListe(true);
        Fncts::ArretUrg = false;
    }
    LeaveBusyState();
    const QString summary = listrules::AddingSummary(ThErrDbl, ThErrAlias, ThErrGen);
    // At the end of the session no box waits for an answer.
    App* app = App::instance();
    if (!summary.isEmpty() && !(app && app->EndRequested())) {
        Beep();
        Fncts::MyDialogBox(summary, QString(), Localisation::Btn_Ok(), QString(), QString(), 0, this);
    }
    // Items opened while the run went, once its box is answered.
    if (app) app->TakeHeldDocuments();
}

void WinMain::StopAfterFault(platform::EventTimer& timer, const std::function<void()>& end) {
    // Its end already passed: nothing is left to end.
    if (!TraitEnCours()) return;
    // No box is up here: the timers that fail hold still while one is, and
    // the failure's own box comes after this.
    if (Fncts::ArretUrg) {
        end();
        return;
    }
    Fncts::ArretUrg = true;
    timer.SetRunMode(platform::EventTimer::Mode::Single);
}

void WinMain::AddElt(const FileItem& item, bool folderRow, bool aliasRow, const FolderHandle::Entry& look) {
    const QByteArray upath = item.NativePathBytes();
    // The folder mark follows the row's kind, as the walk found it. The item
    // handed in is already taken at its path without following links.
    QString path = Fncts::AbsPath_f(item, false);
    if (folderRow && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    // The duplicate test and the new slot in one look.
    if (!TabUpathElts.AppendNew(upath)) {
        ThErrDbl = true;
        if (Fncts::KbAsyncShCutKey()) {
            Beep();
            // The path on one line: a name's line end would make it read as another.
            Fncts::MyDialogBox(Localisation::Txt_AlertFichEnDouble(),
                               platform::NameBytes::OneLine(Fncts::AbsPath_f(item, true)),
                               Localisation::Btn_Ok(), QString(), QString(), 0, this);
        }
        return;
    }
    ++NoElt;
    TabElts.push_back(item);
    // What the walk saw serves the row; an item it did not look at is read now.
    const bool seen = !look.identity.IsNull();
    const platform::ItemIdentity own = seen ? look.identity : platform::ItemIdentity::Of(item);
    RecordIdentity(int64_t(TabElts.size()) - 1, own);
    // Its folder is known from now on: a pass that later finds another one
    // reached at its path through a link acts on nothing there.
    try {
        addedFolders_.Meet(item);
    } catch (const platform::FileError&) {
        // The passes meet it, or fail the row, themselves.
    }
    MultiColumnList* list = ListBoxFich();
    // Cells 2 to 8, which the preview fills, are made empty at once, so the
    // row's cells are laid out once.
    QStringList cells(ColSeconds + 1);
    cells[ColNumber] = NumberText(NoElt);
    cells[ColPath] = path;
    list->AddRow(cells);
    const int64_t row = list->LastAddedRowIndex();
    // A new name is looked up in the folder's listing, as the preview pass
    // does; a name that cannot be checked is not given.
    const engine::NameTaken taken = [&](const QString& name) {
        try {
            return addedFolders_.Taken(item, name, own);
        } catch (const platform::FileError&) {
            return true;
        }
    };
    if (TraiterLigne(item, item.Name(), folderRow, aliasRow, seen ? look.locked : item.Locked(),
                     !item.Visible(), int32_t(row), seen ? &look.modified : nullptr, &taken))
        ThErrGen = true;
}

// ---------------------------------------------------------------------------
// Cell presses and the export.

bool WinMain::ListBoxFich_CellPressed(MultiColumnList& list, int64_t row, int64_t column, int64_t, int64_t) {
    if (!Fncts::DrapMenu) return false;
    if (column != ColPath && column != ColDate) return false;
    const FileItem item = EltLigneRetrouvee(row);
    if (item.IsNull()) return false;
    const QString path = list.CellTextAt(row, ColPath);
    const bool alt = platform::KeyboardState::AltKey();
    const bool act = Fncts::KbAsyncShCutKey() || platform::ContextualMenu::IsContextualClick();
    if (column == ColPath) {
        if (act) {
            Fncts::PlayT(Bip(), false);
            Fncts::PressPapTxt(alt ? item.ShellPath() : path);
        } else if (alt) {
            Fncts::RevealEltFinder(item);
        }
        return false;
    }
    if (!act) return false;
    platform::DateTimeStamp date;
    try {
        date = item.ModificationStamp();
    } catch (const platform::FileError&) {
    }
    if (date.IsNone()) {
        // An unreadable date leaves the chosen one as it was.
        Beep();
        return false;
    }
    DateModifFich = date;
    Fncts::PlayT(Bip(), false);
    const platform::RadioButton* dateMode = RadioButtModifDate(1);
    if (dateMode && dateMode->Value()) {
        RedessTxtFdate(1);
        ChangeReglage();
    }
    return false;
}

void WinMain::PushButtPressPapList_Pressed(platform::PushButton&) {
    const bool alt = platform::KeyboardState::AltKey();
    const bool shift = platform::KeyboardState::ShiftKey();
    const int16_t mode = listrules::ExportMode(alt, !alt && Fncts::KbAsyncShCutKey(), shift,
                                               platform::ContextualMenu::IsContextualClick());
    MultiColumnList* list = ListBoxFich();
    const auto* store = dynamic_cast<const FileListStore*>(list->Source());
    QString text;
    const int64_t n = list->RowCount();
    for (int64_t i = 0; i < n; ++i) {
        platform::YieldPoint();
        if (!list->RowSelectedAt(i)) continue;
        const FileItem item = ValidItemOfRow(TabElts, *list, store, i);
        if (item.IsNull()) continue;
        QString line;
        switch (mode) {
        case 0:
            line = list->CellTextAt(i, ColPath);
            break;
        case 1:
            line = item.ShellPath();
            break;
        case 2:
            line = item.NativePath();
            break;
        case 3:
            line = list->CellTextAt(i, ColBase);
            break;
        case 4:
            line = list->CellTextAt(i, ColBase) + listrules::ExtensionText(list->CellTextAt(i, ColExt));
            break;
        case 5:
            line = listrules::ExtensionText(list->CellTextAt(i, ColExt));
            break;
        default:
            Consistency(QStringLiteral("PushButtPressPapList, MemKey = ") + QString::number(mode));
            continue;
        }
        // A name that holds a line end would read as two rows.
        text += platform::NameBytes::OneLine(line);
        text += QLatin1Char('\n');
    }
    if (text.isEmpty()) {
        Fncts::PlayT(Whit(), false);
        return;
    }
    text.chop(1);
    Fncts::PlayT(Bip(), false);
    Fncts::PressPapTxt(text);
}

// ---------------------------------------------------------------------------
// Renumbering, removing and clearing.

void WinMain::PushButtReordNoList_Pressed(platform::PushButton&) {
    MultiColumnList* list = ListBoxFich();
    if (platform::KeyboardState::AltKey() && Fncts::KbAsyncShCutKey()) {
        list->SetColumnWidths(DefLargeColListFich);
        return;
    }
    const int64_t lastElts = int64_t(TabElts.size()) - 1;
    if (lastElts != TabUpathElts.LastIndex()) {
        Fncts::ConsistencyMessage(
            QStringLiteral("Error ! Please contact the authors.\nPushButtReordList, they "
                           "should be equal :\nTabElts.LastIndex = %1\n"
                           "TabUpathElts.LastIndex = %2")
                .arg(lastElts)
                .arg(TabUpathElts.LastIndex()));
    }
    // The rows take the first slots in their displayed order; the slots after
    // them are emptied (the table keeps its size, so later rows keep their
    // numbering), so the duplicate test never refuses an item no row shows.
    // Each slot's item, path and identity go to the row's new slot in one
    // pass over the rows: a list of a million rows is renumbered at once.
    const size_t slotCount = TabElts.size();
    const int64_t n = list->RowCount();
    std::vector<FileItem> renumbered(slotCount);
    std::vector<int64_t> to(slotCount, -1);
    std::vector<platform::ItemIdentity> identities(slotCount);
    auto* store = dynamic_cast<FileListStore*>(list->Source());
    for (int64_t i = 0; i < n; ++i) {
        const int64_t k = ListRowSlot(*list, i, store);
        // An item is its path: moved, it is the item fetched again there.
        if (k >= 0 && k < int64_t(slotCount) && i < int64_t(slotCount) && to[size_t(k)] < 0) {
            to[size_t(k)] = i;
            renumbered[size_t(i)] = std::move(TabElts[size_t(k)]);
            identities[size_t(i)] = IdentityOfSlot(k);
        }
        // The view hears of the numbers once, below.
        if (store) store->SetNumber(i, ColNumber, i + 1);
        platform::YieldPoint();
    }
    if (store && n > 0) list->CellsChangedIn(0, n - 1, ColNumber, ColNumber);
    TabElts = std::move(renumbered);
    TabUpathElts.Renumber(to);
    slotIdentity_ = std::move(identities);
    list->SetHeadingIndex(ColNumber);
    list->SetColumnSortDirectionAt(ColNumber, MultiColumnList::SortAscending);
    list->SetSortingColumn(ColNumber);
    ChangeReglage();
}

void WinMain::PushButtDelElt_Pressed(platform::PushButton&) {
    MultiColumnList* list = ListBoxFich();
    const int64_t n = list->RowCount();
    if (n > 0 && list->SelectedRowCount() == n) {
        // Every row goes: the table empties with the list.
        list->RemoveAllRows();
        Fncts::PlayT(Whit(), false);
        ResetListe(false);
        return;
    }
    std::vector<int64_t> gone;
    for (int64_t r = 0; r < n; ++r) {
        platform::YieldPoint();
        if (!list->RowSelectedAt(r)) continue;
        const int64_t k = ListRowSlot(*list, r);
        if (k >= 0 && k < int64_t(TabElts.size())) TabElts[size_t(k)] = FileItem();
        if (k >= 0 && k < TabUpathElts.size()) TabUpathElts.Set(qsizetype(k), QByteArray());
        gone.push_back(r);
    }
    if (gone.empty()) {
        Beep();
        return;
    }
    list->RemoveRows(gone);
    Fncts::PlayT(Whit(), false);
    // The row that followed the last removed one.
    const int64_t next = gone.back() - int64_t(gone.size()) + 1;
    const int64_t s = std::min(next, list->LastRowIndex());
    if (s >= 0) list->SetSelectedRowIndex(s);
    if (list->RowCount() == 0) ResetListe(false);
}

void WinMain::PushButtDelList_Pressed(platform::PushButton&) {
    Fncts::PlayT(Zoum(), false);
    ResetListe(true);
    // Bounded: never beyond the sound's length plus a second; no sound, no wait.
    if (const platform::SoundClip* zoum = Zoum()) zoum->WaitForEnd();
}

bool WinMain::PushButtDelList_ConstructContextualMenu(platform::PushButton&, platform::MenuEntry& base,
                                                      int64_t, int64_t) {
    const QString texts[] = {Localisation::Btn_Reset0(), Localisation::Btn_Reset2()};
    for (int tag = 0; tag < 2; ++tag) {
        auto* entry = base.AddMenu(std::make_unique<platform::MenuEntry>(QString(), texts[tag]));
        entry->SetTag(tag);
        entry->SetHasCheckMark(MemButDelList == tag);
    }
    if (MemButDelList != 0 && MemButDelList != 1) {
        Fncts::ConsistencyMessage(
            QStringLiteral("Error ! Please contact the authors, ConstrucContextualMenu\nMemButDelList = ") +
            QString::number(MemButDelList));
    }
    return true;
}

bool WinMain::PushButtDelList_ContextualMenuItemSelected(platform::PushButton&, platform::MenuEntry* chosen) {
    if (chosen) MemButDelList = int16_t(chosen->Tag().toInt());
    return true;
}
