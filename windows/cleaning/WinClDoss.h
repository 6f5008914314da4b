#pragma once
// The folder-cleaning window: deletes for good, inside a chosen folder and
// its subfolders, every item whose name is active on its names list, on a
// worker, with an optional confirmation of each deletion. Stands beside the
// main window; its state goes back into the application object at each close.
#include "platform/files/FileItem.h"
#include "platform/files/FolderHandle.h"
#include "util/ToolWindow.h"
#include "windows/cleaning/CleanRules.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class BusyWheel;
class CheckBox;
class DrawingCanvas;
class DropItems;
class EventTimer;
class Form;
class Graphics;
class GroupBox;
class MultiColumnList;
class PushButton;
class TextLabel;
class WorkerThread;
} // namespace platform

class WinClDoss : public ToolWindow {
public:
    WinClDoss();
    ~WinClDoss() override;

    // The open window, made (built hidden and opened) when there is none.
    static WinClDoss* Instance();

    // A cleaning run is in progress.
    bool NettoiEnCours = false;

    // Controls.
    platform::MultiColumnList* ListboxNoms() const { return listboxNoms_; }
    platform::GroupBox* GroupBoxClDoss() const { return groupBoxClDoss_; }
    platform::PushButton* PushButtClDoss() const { return pushButtClDoss_; }
    platform::TextLabel* StTextDossClDoss() const { return stTextDossClDoss_; }
    platform::DrawingCanvas* CanvDrag() const { return canvDrag_; }
    platform::PushButton* PushButtNettoyer() const { return pushButtNettoyer_; }
    platform::TextLabel* LabelNettFichs() const { return labelNettFichs_; }
    platform::PushButton* PushButtAdd() const { return pushButtAdd_; }
    platform::PushButton* PushButtSupp() const { return pushButtSupp_; }
    platform::DrawingCanvas* CanvFocus() const { return canvFocus_; }
    platform::WorkerThread* ThreadNettoi() const { return threadNettoi_.get(); }
    platform::BusyWheel* ProgWheelNett() const { return progWheelNett_; }
    platform::EventTimer* TimerFinNettoi() const { return timerFinNettoi_.get(); }
    platform::EventTimer* TimerConfSupp() const { return timerConfSupp_.get(); }
    platform::CheckBox* CheckBoxConfSupp() const { return checkBoxConfSupp_; }

    // Handlers.
    bool ListboxNoms_PaintCellBackground(platform::MultiColumnList& list, platform::Graphics& g, int64_t row,
                                         int64_t column);
    void ListboxNoms_Opening(platform::MultiColumnList& list);
    void ListboxNoms_CellAction(platform::MultiColumnList& list, int64_t row, int64_t column);
    void GroupBoxClDoss_DropObject(platform::GroupBox& box, const platform::DropItems& items, int64_t action);
    bool GroupBoxClDoss_DragEnter(platform::GroupBox& box, const platform::DropItems& items, int64_t action);
    void GroupBoxClDoss_DragExit(platform::GroupBox& box, const platform::DropItems& items, int64_t action);
    void PushButtClDoss_Pressed(platform::PushButton& button);
    void CanvDrag_Paint(platform::DrawingCanvas& canvas, platform::Graphics& g,
                        const std::vector<QRect>& areas);
    void PushButtNettoyer_Pressed(platform::PushButton& button);
    void PushButtAdd_Pressed(platform::PushButton& button);
    void PushButtSupp_Pressed(platform::PushButton& button);
    void ThreadNettoi_Run();
    void TimerFinNettoi_Action();
    void TimerConfSupp_Action();

    // Window events.
    void Event_Opening() override;
    bool Event_CancelClosing(bool appQuitting) override;
    bool Event_KeyDown(const QString& key) override;
    void Event_Activated() override;

    // The folder, names list and confirmation controls follow the idle flag;
    // the start button reads "Traiter" when idle, "Arrêter" when busy.
    void CommandState(bool idle);

    // The program ends with this window open, under a handler that no window
    // may close beneath: the list, its choice and the place still go into the
    // settings, as the window's close would put them.
    void KeepStateForEnd();

private:
    void Layout() override;
    void CreateControls() override;
    void BindHandlers() override;
    void OpenControls() override;

    void AffCanvDrag(int32_t left, int32_t top, int32_t width, int32_t height);
    void ActButtDossCl(const platform::FileItem& folder);
    void FermFenetr();
    // Opening: the list from the application object; a run's start and the
    // close: the application object from the list (refilled when asked).
    void FillList(const cleaning::NamesList& list);
    void FaireTabList(bool fill);
    void NettoiDoss(const platform::FileItem& top);
    // Cleans one folder's own children; gives its subfolders to walk, in order.
    std::vector<std::shared_ptr<const platform::FolderHandle>>
    CleanOneFolder(const std::shared_ptr<const platform::FolderHandle>& folder);
    void L_ThreadNettoi();
    // The run's idle state back: the wheel off, the controls usable.
    void FinishRun();
    // A run ends its work: once stopped or failed it deletes and asks nothing more.
    bool WalkEnds() const;

    platform::MultiColumnList* listboxNoms_ = nullptr;
    platform::GroupBox* groupBoxClDoss_ = nullptr;
    platform::PushButton* pushButtClDoss_ = nullptr;
    platform::TextLabel* stTextDossClDoss_ = nullptr;
    platform::DrawingCanvas* canvDrag_ = nullptr;
    platform::PushButton* pushButtNettoyer_ = nullptr;
    platform::TextLabel* labelNettFichs_ = nullptr;
    platform::PushButton* pushButtAdd_ = nullptr;
    platform::PushButton* pushButtSupp_ = nullptr;
    platform::DrawingCanvas* canvFocus_ = nullptr;
    platform::BusyWheel* progWheelNett_ = nullptr;
    platform::CheckBox* checkBoxConfSupp_ = nullptr;
    std::unique_ptr<platform::WorkerThread> threadNettoi_;
    std::unique_ptr<platform::EventTimer> timerFinNettoi_;
    std::unique_ptr<platform::EventTimer> timerConfSupp_;

    // Run state: the names this run deletes, a failure met, the hand-over of
    // one confirmation (the item's path, then "Supp", "NePasSupp" or "Arreter"),
    // the run's folder and choice as taken at its start.
    QStringList TabNomsAeff;
    bool DrapErr = false;
    QString ThrConf;
    platform::FileItem runFolder_;
    bool runConfirms_ = false;
};
