#include "windows/cleaning/WinClDoss.h"

#include "mainwindow/MenuBar1.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/Form.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/TabOrder.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/Guarded.h"
#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/YieldPoint.h"
#include "platform/text/NameBytes.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/cleaning/Neighbours.h"

#include <algorithm>
#include <stdexcept>

namespace nb = cleaning::neighbours;
using platform::EventTimer;
using platform::FileItem;
using platform::MultiColumnList;

namespace {

using K = platform::FormKind;

constexpr int kDefaultPeriodEnd = 10;
constexpr int kWaitPeriodEnd = 200;
constexpr WindowRect kDefaultBounds{20, 60, 600, 400};

// The window's controls in build order; tab indexes as designed (the cover
// label, 0, is built by the secondary windows' shared set).
// clang-format off
const platform::FormRow kWinClDossForm[] = {
    // kind, name, set index, parent, left, top, width, height, locks, tab index, caption key; options
    {K::MultiColumnList, "ListboxNoms",      -1, "",               20,  152, 380, 146, "LTRB", 1, "",
     {.columns = 2, .columnWidths = "22,*", .multipleSelection = true}},
    {K::GroupBox,        "GroupBoxClDoss",   -1, "",               20,  14,  380, 103, "LTR",  2, "GrBoxClDoss",
     {.tooltip = "GrBox_HT"}},
    {K::PushButton,      "PushButtClDoss",   -1, "GroupBoxClDoss", 234, 82,  152, 20,  "TR",   0, "Btn_ChoisirDoss"},
    {K::TextLabel,       "StTextDossClDoss", -1, "GroupBoxClDoss", 34,  39,  357, 40,  "LTR",  1, "",
     {.fontSize = 12, .textColor = 0xFF000000}},
    {K::DrawingCanvas,   "CanvDrag",         -1, "",               20,  340, 20,  20,  "",     3, "",
     {.hidden = true, .disabled = true, .noTabStop = true, .transparent = true}},
    {K::PushButton,      "PushButtNettoyer", -1, "",               280, 340, 120, 20,  "RB",   4, "Btn_Nettoyer"},
    {K::TextLabel,       "LabelNettFichs",   -1, "",               20,  128, 280, 20,  "LT",   5, "StTxt_NettFichs",
     {.textColor = 0xFF000000}},
    {K::PushButton,      "PushButtAdd",      -1, "",               345, 128, 26,  20,  "TR",   6, "", {.text = "+"}},
    {K::PushButton,      "PushButtSupp",     -1, "",               374, 128, 26,  20,  "TR",   7, "", {.text = "-"}},
    {K::DrawingCanvas,   "CanvFocus",        -1, "",               404, 0,   16,  20,  "TR",   8, "",
     {.transparent = true}},
    {K::BusyWheel,       "ProgWheelNett",    -1, "",               257, 342, 16,  16,  "RB",   9, "",
     {.hidden = true, .noTabStop = true}},
    {K::CheckBox,        "CheckBoxConfSupp", -1, "",               20,  310, 300, 20,  "LB",   10, "ChBoxConfSupp"},
};
// clang-format on

void Beep() {
    platform::SystemBeep::Beep();
}

bool SameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

WinClDoss::WinClDoss() {
    SetVisibleWhenBuilt(false);
}

WinClDoss::~WinClDoss() {
    // A run still going ends first, while everything it may reach is whole.
    threadNettoi_.reset();
}

WinClDoss* WinClDoss::Instance() {
    return platform::Instance<WinClDoss>();
}

void WinClDoss::OpenControls() {
    listboxNoms_->RaiseOpening();
}

void WinClDoss::Layout() {
    SetTitle(Localisation::Btn_WinCl());
    MenuBar1::Instance()->AttachTo(this);
    SetMinimumSize(380, 270);
    SetMaximumSize(32000, 32000);
    SetResizable(true);
    SetHasCloseBox(true);
    SetHasMinMaxBoxes(false);
    SetBounds(Left(), Top(), 420, 380);
}

void WinClDoss::CreateControls() {
    BuildRows(kWinClDossForm);
    listboxNoms_ = form().Get<MultiColumnList>(QStringLiteral("ListboxNoms"));
    groupBoxClDoss_ = form().Get<platform::GroupBox>(QStringLiteral("GroupBoxClDoss"));
    pushButtClDoss_ = form().Get<platform::PushButton>(QStringLiteral("PushButtClDoss"));
    stTextDossClDoss_ = form().Get<platform::TextLabel>(QStringLiteral("StTextDossClDoss"));
    canvDrag_ = form().Get<platform::DrawingCanvas>(QStringLiteral("CanvDrag"));
    pushButtNettoyer_ = form().Get<platform::PushButton>(QStringLiteral("PushButtNettoyer"));
    labelNettFichs_ = form().Get<platform::TextLabel>(QStringLiteral("LabelNettFichs"));
    pushButtAdd_ = form().Get<platform::PushButton>(QStringLiteral("PushButtAdd"));
    pushButtSupp_ = form().Get<platform::PushButton>(QStringLiteral("PushButtSupp"));
    canvFocus_ = form().Get<platform::DrawingCanvas>(QStringLiteral("CanvFocus"));
    progWheelNett_ = form().Get<platform::BusyWheel>(QStringLiteral("ProgWheelNett"));
    checkBoxConfSupp_ = form().Get<platform::CheckBox>(QStringLiteral("CheckBoxConfSupp"));
    BuildCoverLabels(0);

    stTextDossClDoss_->SetMultiline(true);
    stTextDossClDoss_->SetSelectable(true);
    listboxNoms_->RowDragReorder = true;
    listboxNoms_->SetScrollBarsAutomatic(true);

    // Objects without a place on the window.
    threadNettoi_ = std::make_unique<platform::WorkerThread>();
    threadNettoi_->SetPriority(9);
    threadNettoi_->SetStackSize(0);
    timerFinNettoi_ = std::make_unique<EventTimer>(nullptr, kDefaultPeriodEnd, EventTimer::Mode::Off);
    timerConfSupp_ = std::make_unique<EventTimer>(nullptr, 1, EventTimer::Mode::Off);
}

void WinClDoss::BindHandlers() {
    platform::Form& f = form();
    RB_BIND(f, MultiColumnList, ListboxNoms, PaintCellBackground);
    RB_BIND(f, MultiColumnList, ListboxNoms, Opening);
    RB_BIND(f, MultiColumnList, ListboxNoms, CellAction);
    RB_BIND(f, GroupBox, GroupBoxClDoss, DropObject);
    RB_BIND(f, GroupBox, GroupBoxClDoss, DragEnter);
    RB_BIND(f, GroupBox, GroupBoxClDoss, DragExit);
    RB_BIND(f, PushButton, PushButtClDoss, Pressed);
    RB_BIND(f, DrawingCanvas, CanvDrag, Paint);
    RB_BIND(f, PushButton, PushButtNettoyer, Pressed);
    RB_BIND(f, PushButton, PushButtAdd, Pressed);
    RB_BIND(f, PushButton, PushButtSupp, Pressed);

    threadNettoi_->SetBody([this] { ThreadNettoi_Run(); });
    // The end signal, however the body ended.
    threadNettoi_->SetEndAction([this] { timerFinNettoi_->SetRunMode(EventTimer::Mode::Single); });
    f.NoteBound(QStringLiteral("ThreadNettoi_Run"));
    timerFinNettoi_->SetAction([this] { TimerFinNettoi_Action(); });
    // An end that failed part way still leaves the window idle.
    timerFinNettoi_->SetFaultAction([this] {
        if (NettoiEnCours && !threadNettoi_->IsRunning()) FinishRun();
    });
    f.NoteBound(QStringLiteral("TimerFinNettoi_Action"));
    timerConfSupp_->SetAction([this] { TimerConfSupp_Action(); });
    f.NoteBound(QStringLiteral("TimerConfSupp_Action"));
}

// ---- Opening, closing, keys, activation ----

void WinClDoss::Event_Opening() {
    Fncts::DecPosCtrl(this);

    const QSize screen = nb::ScreenSize();
    const WindowRect saved = nb::SavedBounds();
    const WindowRect b =
        OpeningRect(saved, MinimumWidth(), MinimumHeight(), screen.width(), screen.height(), kDefaultBounds);
    if (b != saved) nb::SetSavedBounds(b);
    SetBounds(b.left, b.top, b.width, b.height);

    groupBoxClDoss_->SetAcceptFileDrop(true);
    nb::SetCleaningSegment(true);

    // A folder that is no longer one is forgotten: its parent was never chosen.
    FileItem folder = nb::FolderToClean();
    if (!folder.IsNull() && !Fncts::DossPasPack_f(folder)) {
        folder = FileItem();
        nb::SetFolderToClean(folder);
    }
    // The label shows its text as it is: an "&" appears once. The path is on
    // one line: a line end in a name would make it read as another folder.
    stTextDossClDoss_->SetText(folder.IsNull()
                                   ? Localisation::Txt_Attente()
                                   : platform::NameBytes::OneLine(Fncts::AbsPath_f(folder, true)));

    const cleaning::Normalised n = cleaning::ForOpening(nb::Names(), nb::Flags());
    if (n.message) Fncts::ConsistencyMessage(*n.message);
    nb::SetNamesList(n.list.names, n.list.flags);
    FillList(n.list);

    checkBoxConfSupp_->SetValue(nb::ConfirmEach());
    // Opened while busy, the window shows the busy state at once.
    CommandState(Fncts::DrapMenu);
}

void WinClDoss::CommandState(bool idle) {
    pushButtClDoss_->SetEnabled(idle);
    pushButtAdd_->SetEnabled(idle);
    pushButtSupp_->SetEnabled(idle);
    listboxNoms_->SetEnabled(idle);
    checkBoxConfSupp_->SetEnabled(idle);
    pushButtNettoyer_->SetCaption(idle ? Localisation::Btn_Traiter() : Localisation::Btn_Arreter());
}

bool WinClDoss::Event_CancelClosing(bool appQuitting) {
    if (appQuitting) {
        if (!nb::QuitDecided()) {
            nb::ArmDeferredQuit();
            return true;
        }
    } else if (!Fncts::DrapMenu) {
        Beep();
        return true;
    }
    canvFocus_->SetFocus();
    listboxNoms_->CommitEdit();
    nb::SetCleaningSegment(false);
    if (!appQuitting) FermFenetr();
    Fncts::WAcrashWinClose(this);
    return false;
}

void WinClDoss::KeepStateForEnd() {
    listboxNoms_->CommitEdit();
    FermFenetr();
}

void WinClDoss::FermFenetr() {
    nb::SetSavedBounds(WindowRect::Stored(Left(), Top(), Width(), Height()));
    FaireTabList(false);
    const cleaning::NamesList stored = cleaning::ForStoring({nb::Names(), nb::Flags()});
    nb::SetNamesList(stored.names, stored.flags);
    nb::SetConfirmEach(checkBoxConfSupp_->Value());
}

bool WinClDoss::Event_KeyDown(const QString& key) {
    if (key == QStringLiteral("\x1b") && (nb::PassRunning() || NettoiEnCours) && !Fncts::ArretUrg) {
        Fncts::ArretUrg = nb::PassRunning() || NettoiEnCours;
        nb::PlayStopSound();
    }
    // Only Tab goes on to the focus handling.
    return key != QStringLiteral("\t");
}

void WinClDoss::Event_Activated() {
    if (Fncts::CmLabBlockUI(2, this, nullptr, nullptr)) nb::SetFrontWindow(this);
}

// ---- The names list ----

void WinClDoss::ListboxNoms_Opening(MultiColumnList& list) {
    list.SetColumnType(0, MultiColumnList::TypeCheckBox);
    list.SetColumnType(1, MultiColumnList::TypeTextField);
    list.SetColumnMinWidth(0, 10);
    list.SetColumnMinWidth(1, 10);
}

bool WinClDoss::ListboxNoms_PaintCellBackground(MultiColumnList&, platform::Graphics& g, int64_t row,
                                                int64_t) {
    return nb::PaintRowBackground(g, row);
}

void WinClDoss::ListboxNoms_CellAction(MultiColumnList& list, int64_t row, int64_t column) {
    const QString typed = list.CellTextAt(row, column);
    const cleaning::CleanedName c = cleaning::CleanName(typed);
    if (c.refused) Beep();
    if (c.name != typed) list.SetCellTextAt(row, column, c.name);
}

void WinClDoss::FillList(const cleaning::NamesList& l) {
    MultiColumnList* list = listboxNoms_;
    list->RemoveAllRows();
    for (qsizetype i = 0; i < l.names.size(); ++i) {
        list->AddRow(QStringList{QString(), l.names.at(i)});
        list->SetCellCheckBoxValueAt(list->LastAddedRowIndex(), 0, l.flags.at(i));
        platform::YieldPoint();
    }
    canvFocus_->SetFocus();
}

void WinClDoss::FaireTabList(bool fill) {
    std::vector<cleaning::NameRow> rows;
    const MultiColumnList* list = listboxNoms_;
    const int64_t count = list->RowCount();
    rows.reserve(size_t(count));
    for (int64_t r = 0; r < count; ++r) {
        rows.push_back({list->CellTextAt(r, 1), list->CellCheckBoxValueAt(r, 0)});
        platform::YieldPoint();
    }
    const cleaning::Normalised n = cleaning::FromRows(rows);
    if (n.message) Fncts::ConsistencyMessage(*n.message);
    nb::SetNamesList(n.list.names, n.list.flags);
    if (fill) FillList(n.list);
}

void WinClDoss::PushButtAdd_Pressed(platform::PushButton&) {
    if (!Fncts::AinitProg) return;
    MultiColumnList* list = listboxNoms_;
    list->AddRow(QStringList{QString(), QString()});
    const int64_t row = list->LastAddedRowIndex();
    list->SetCellCheckBoxValueAt(row, 0, true);
    list->EditCellAt(row, 1);
}

void WinClDoss::PushButtSupp_Pressed(platform::PushButton&) {
    if (!Fncts::AinitProg) return;
    MultiColumnList* list = listboxNoms_;
    QStringList names;
    QList<bool> selected;
    for (int64_t r = 0; r < list->RowCount(); ++r) {
        names << list->CellTextAt(r, 1);
        selected << list->RowSelectedAt(r);
    }
    const cleaning::RemovalPlan p = cleaning::PlanRemoval(names, selected);
    for (const int64_t r : p.removed) {
        list->RemoveRowAt(r);
        platform::YieldPoint();
    }
    if (p.refused) {
        Beep();
        const QString t = Localisation::Txt_PasSuppNoms();
        const QString message = Fncts::FracTexte(t, 1) + QStringLiteral("Icon") + Fncts::FracTexte(t, 2) +
                                cleaning::DsStoreName() + Fncts::FracTexte(t, 3);
        Fncts::MyDialogBox(message, QString(), Localisation::Btn_Ok(), QString(), QString(), 0, this);
    }
    if (p.reselect != -1) {
        nb::PlayRemovedSound();
        const int64_t row = std::min(p.reselect, list->LastRowIndex());
        if (row >= 0) list->SetRowSelectedAt(row, true);
    } else if (!p.refused) {
        Beep();
    }
}

// ---- The folder to clean ----

void WinClDoss::AffCanvDrag(int32_t left, int32_t top, int32_t width, int32_t height) {
    platform::DrawingCanvas* c = canvDrag_;
    if (width < 0 || height < 0) {
        c->SetVisible(false);
        c->SetBounds(20, pushButtNettoyer_->Top(), 20, 20);
        return;
    }
    c->SetBounds(left, top, width, height);
    c->SetVisible(true);
}

bool WinClDoss::GroupBoxClDoss_DragEnter(platform::GroupBox& box, const platform::DropItems&, int64_t) {
    AffCanvDrag(box.Left(), box.Top(), box.Width(), box.Height());
    return false;
}

void WinClDoss::GroupBoxClDoss_DragExit(platform::GroupBox&, const platform::DropItems&, int64_t) {
    AffCanvDrag(0, 0, -1, -1);
}

void WinClDoss::GroupBoxClDoss_DropObject(platform::GroupBox&, const platform::DropItems& items, int64_t) {
    AffCanvDrag(0, 0, -1, -1);
    if (!Fncts::DrapMenu) {
        Beep();
        return;
    }
    // One item only, and a folder: a link leads to its target.
    FileItem candidate;
    const QList<FileItem> dropped = items.Items();
    if (dropped.size() == 1 && items.NonItemCount() == 0 && dropped.first().Exists()) {
        const FileItem item = dropped.first();
        candidate = item.IsAlias() ? Fncts::GetItemMoT_f(item, true) : item;
        if (!candidate.IsNull() && !Fncts::DossPasPack_f(candidate)) candidate = FileItem();
    }
    if (!candidate.IsNull()) {
        ActButtDossCl(candidate);
        return;
    }
    Beep();
    Fncts::MyDialogBox(Localisation::Txt_DropQueDoss(), QString(), Localisation::Btn_Ok(), QString(),
                       QString(), 0, nullptr);
}

void WinClDoss::PushButtClDoss_Pressed(platform::PushButton&) {
    if (nb::ShiftKeyDown()) {
        const FileItem folder = nb::FolderToClean();
        if (Fncts::PasNil_Existe_Alias(folder, false))
            Fncts::RevealEltFinder(folder);
        else
            Beep();
        return;
    }
    ActButtDossCl(FileItem());
}

void WinClDoss::ActButtDossCl(const FileItem& given) {
    FileItem folder = given;
    if (folder.IsNull()) {
        FileItem base = nb::FolderToClean();
        if (base.IsNull()) base = nb::LastChosenItem();
        FileItem start;
        if (!base.IsNull()) {
            if (Fncts::DossPasPack_f(base) || base.Parent().IsNull())
                start = Fncts::GetItemMoT_f(base, false);
            else
                start = base.Parent();
        }
        folder = Fncts::MyDialogFolder(start, Localisation::Txt_SelectDossier(), nullptr);
        if (folder.IsNull()) return;
        // A folder chosen through a link is the link's target.
        if (folder.IsAlias()) folder = Fncts::GetItemMoT_f(folder, true);
    }
    if (Fncts::DossPasPack_f(folder)) {
        stTextDossClDoss_->SetText(platform::NameBytes::OneLine(Fncts::AbsPath_f(folder, true)));
        nb::SetFolderToClean(Fncts::GetItemMoT_f(folder, false));
        return;
    }
    Beep();
    Fncts::MyDialogBox(Localisation::Txt_SelectQueDoss(), QString(), Localisation::Btn_Ok(), QString(),
                       QString(), 0, nullptr);
}

void WinClDoss::CanvDrag_Paint(platform::DrawingCanvas&, platform::Graphics& g, const std::vector<QRect>&) {
    nb::PaintDropFrame(g);
}

// ---- The cleaning run ----

void WinClDoss::PushButtNettoyer_Pressed(platform::PushButton&) {
    if (nb::PassRunning() || NettoiEnCours) {
        if (Fncts::ArretUrg) return;
        Fncts::ArretUrg = nb::PassRunning() || NettoiEnCours;
        nb::PlayStopSound();
        Fncts::Pause(10, true);
        return;
    }
    if (!Fncts::DrapMenu) {
        // Busy with nothing to stop yet (items opened or dropped wait for
        // their run): the button reads "Arrêter" and never starts a run.
        Beep();
        return;
    }
    const FileItem folder = nb::FolderToClean();
    if (folder.IsNull() || !Fncts::DossPasPack_f(folder)) {
        Beep();
        return;
    }
    L_ThreadNettoi();
}

void WinClDoss::L_ThreadNettoi() {
    // A start that fails on the way still reaches the run's end, as a stop
    // does: the window is never left busy with no run to end it.
    bool started = false;
    const Fncts::ScopeExit endIfNotStarted([this, &started] {
        if (started) return;
        platform::Guarded("L_ThreadNettoi", [this] {
            Fncts::ArretUrg = true;
            progWheelNett_->SetVisible(true);
            timerFinNettoi_->SetRunMode(EventTimer::Mode::Single);
        });
    });
    canvFocus_->SetFocus();
    listboxNoms_->CommitEdit();
    // Busy before the read-back yields: an item opened with the program then
    // must not start an adding run beside this one.
    Fncts::DrapMenu = false;
    FaireTabList(true);
    nb::SetConfirmEach(checkBoxConfSupp_->Value());
    DrapErr = false;
    if (NettoiEnCours)
        Fncts::ConsistencyMessage(QStringLiteral(
            "Error !\r\nPlease contact the authors.\r\nPushButtNettoyer, NettoiEnCours should be False."));
    NettoiEnCours = true;
    if (Fncts::ArretUrg) {
        Fncts::ConsistencyMessage(
            QStringLiteral("Error !\r\nPlease contact the authors.\r\nArretUrg should be False."));
        Fncts::ArretUrg = false;
    }
    Fncts::DrapMenu = false;
    nb::EnableMenuBoutons();
    while (threadNettoi_->IsRunning())
        platform::YieldPoint();
    progWheelNett_->SetVisible(true);
    threadNettoi_->Start();
    started = true;
}

void WinClDoss::ThreadNettoi_Run() {
    TabNomsAeff.clear();
    // A failure anywhere (a folder gone or unreadable, a name or a path that
    // cannot be read) ends the walk as a failed run; the end step still comes.
    try {
        TabNomsAeff = cleaning::RunNames({nb::Names(), nb::Flags()});
        runConfirms_ = nb::ConfirmEach();
        runFolder_ = nb::FolderToClean();
        NettoiDoss(runFolder_);
    } catch (const platform::FileError&) {
        DrapErr = true;
    }
    threadNettoi_->Sleep(100);
}

bool WinClDoss::WalkEnds() const {
    return Fncts::ArretUrg || DrapErr;
}

void WinClDoss::NettoiDoss(const FileItem& top) {
    // Depth first, in the order the folders read, on a stack of its own: a
    // deep tree costs no worker stack. Each level holds the folders still to
    // clean, the next one last. Every folder below the top is reached from
    // its parent's handle, and only while it is still the folder listed.
    using Handle = std::shared_ptr<const platform::FolderHandle>;
    std::vector<std::vector<Handle>> pending{{platform::FolderHandle::Open(top)}};
    while (!pending.empty() && !WalkEnds()) {
        if (pending.back().empty()) {
            pending.pop_back();
            continue;
        }
        const Handle folder = std::move(pending.back().back());
        pending.back().pop_back();
        std::vector<Handle> subfolders = CleanOneFolder(folder);
        folder->Release();
        std::reverse(subfolders.begin(), subfolders.end());
        pending.push_back(std::move(subfolders));
        platform::YieldPoint();
    }
}

std::vector<std::shared_ptr<const platform::FolderHandle>>
WinClDoss::CleanOneFolder(const std::shared_ptr<const platform::FolderHandle>& folder) {
    using platform::ItemIdentity;
    struct Listed {
        QByteArray name;
        ItemIdentity identity;
    };
    std::vector<Listed> toDelete;
    std::vector<std::shared_ptr<const platform::FolderHandle>> subfolders;
    const std::vector<QByteArray> names = folder->Names();
    for (const QByteArray& name : names) {
        if (WalkEnds()) break;
        // Children are read as themselves: a link is matched by its own name
        // and never entered. One gone meanwhile is passed over.
        ItemIdentity identity;
        FileItem child;
        try {
            identity = folder->Look(name).identity;
            child = folder->Item().NativeChild(name);
        } catch (const platform::FileError&) {
            DrapErr = true;
            break;
        }
        if (!identity.IsNull()) {
            if (cleaning::NameListed(TabNomsAeff, child.Name())) {
                if (runConfirms_) {
                    // A folder's mark from what the listing saw: a path too
                    // long to look at again still shows a folder as one.
                    ThrConf = Fncts::AbsPath_f(child, false);
                    if (identity.kind == ItemIdentity::Kind::Folder && !ThrConf.endsWith(u'/'))
                        ThrConf += u'/';
                    // Nothing yields between the arming and the pause.
                    timerConfSupp_->SetRunMode(EventTimer::Mode::Single);
                    threadNettoi_->Pause();
                } else {
                    ThrConf = QStringLiteral("Supp");
                }
                if (SameText(ThrConf, QStringLiteral("Supp")))
                    toDelete.push_back({name, identity});
                else if (SameText(ThrConf, QStringLiteral("Arreter")))
                    Fncts::ArretUrg = true;
            } else if (identity.kind == ItemIdentity::Kind::Folder) {
                // A disk or a folder mounted there is another place than the
                // one chosen: it is not cleaned.
                try {
                    if (!folder->MountedAt(name)) subfolders.push_back(folder->Sub(name, identity));
                } catch (const platform::FileError&) {
                    DrapErr = true;
                    break;
                }
            }
        }
        platform::YieldPoint();
    }
    // A user's stop keeps what is left without a failure; a removal that
    // leaves something is one, and nothing more is removed after it. Only
    // the item listed goes, and only while the folders on its way are still
    // those listed.
    for (const Listed& item : toDelete) {
        if (!WalkEnds()) DrapErr = Fncts::RemoveFileOrFolder(folder, item.name, item.identity, true);
        platform::YieldPoint();
    }
    return subfolders;
}

void WinClDoss::TimerConfSupp_Action() {
    // The walk waits for this answer: it goes on however the box ends.
    const Fncts::ScopeExit resume([this] { threadNettoi_->Resume(); });
    Beep();
    const int answer =
        // The path on one line: a name's line end would make it read as another item.
        Fncts::MyDialogBox(Localisation::Txt_SurEffElt(), platform::NameBytes::OneLine(ThrConf),
                           Localisation::Btn_Supp(), Localisation::Btn_NePasSupp(),
                           Localisation::Btn_Arreter(), 0, this);
    switch (answer) {
    case 1:
        ThrConf = QStringLiteral("Supp");
        break;
    case 2:
        ThrConf = QStringLiteral("NePasSupp");
        break;
    case 3:
        ThrConf = QStringLiteral("Arreter");
        break;
    default:
        Fncts::ConsistencyMessage(
            QStringLiteral("Error !\r\nPlease contact the authors.\r\nTimerConfSupp which case?"));
    }
}

void WinClDoss::FinishRun() {
    progWheelNett_->SetVisible(false);
    NettoiEnCours = false;
    Fncts::DrapMenu = true;
    nb::EnableMenuBoutons();
    Fncts::ArretUrg = false;
}

void WinClDoss::TimerFinNettoi_Action() {
    EventTimer* t = timerFinNettoi_.get();
    if (!progWheelNett_->Visible()) {
        Fncts::ConsistencyMessage(
            QStringLiteral("Error !\r\nPlease contact the authors.\r\nTimerFinProcess, ProgWheel is "
                           "not visible, then Timer shouldn't have been launched."));
        return;
    }
    if ((Fncts::ArretUrg && t->Period() == kDefaultPeriodEnd) || Fncts::DrapDiagBox ||
        threadNettoi_->IsRunning()) {
        t->SetPeriod(kWaitPeriodEnd);
        t->SetRunMode(EventTimer::Mode::Single);
        return;
    }
    if (t->Period() != kDefaultPeriodEnd) {
        t->SetPeriod(kDefaultPeriodEnd);
        t->SetRunMode(EventTimer::Mode::Off);
    }
    progWheelNett_->SetVisible(false);
    nb::PlayEndSound();
    FinishRun();
    if (DrapErr) {
        Beep();
        Fncts::MyDialogBox(Localisation::Txt_PbNettoyage(), QString(), Localisation::Btn_Ok(), QString(),
                           QString(), 0, nullptr);
    }
}
