#pragma once
// The main window: its working state, its controls as designed, and the
// handlers its controls are bound to.
#include "engine/Pass.h"
#include "mainwindow/UpathTable.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/ControlSet.h"
#include "platform/files/FileItem.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/ItemIdentity.h"
#include "platform/runtime/LargeTables.h"
#include "platform/text/DateTimeStamp.h"

#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FileListStore;

namespace engine {
struct PassOptions;
}

namespace platform {
class BusyWheel;
class CheckBox;
class DrawingCanvas;
class DropItems;
class EventTimer;
class Form;
class Graphics;
class GroupBox;
class HttpsClient;
class MenuEntry;
class MultiColumnList;
class PopupList;
class PushButton;
class RadioButton;
class SegmentBar;
class SpinArrows;
class TextEntryField;
class TextLabel;
class WorkerThread;
} // namespace platform

class WinMain : public platform::AppWindow {
public:
    WinMain();
    ~WinMain() override;

    // The one main window, made (built, opened) on first use.
    static WinMain* Instance();

    // --- Working state ---------------------------------------------------
    QString MemTextAjExt;
    bool DrapTraitFich = false;

private:
    bool VideListeFin = false;

public:
    uint32_t NoElt = 0;

private:
    bool ReInitReg = false;

public:
    std::vector<platform::FileItem> TabElts;
    QString MemTextArempl;
    platform::DateTimeStamp DateModifFich;
    int32_t AjSec = 0;

private:
    bool DrapThrAlerte = false;

public:
    int32_t AjPSfix = 0;
    std::vector<platform::FileItem> EltsDrop;

private:
    UpathTable TabUpathElts;
    std::vector<platform::ItemIdentity> slotIdentity_; // by item-table slot

public:
    int16_t MemButResReg = 0;
    int16_t MemButDelList = 0;
    QString MemTextArech;

private:
    int32_t ThrPn1 = 0;
    // The walk's large tables grow by blocks apart from the heap: a million
    // items never move at once in one step of the walk, and their room goes
    // back whole at the run's end.
    platform::BlockTable<platform::FileItem> ThTabFichs;
    // The adding run's copies of the options, taken before it starts so that
    // the worker never reads a control: ThrPd1 keep links as they are, ThrPd2
    // list folder contents, ThrPd3 list sub-folders, ThrPd4 list invisible
    // items, ThrPn2 the sub-folder depth.
    bool ThrPd1 = false;
    bool ThErrGen = false;
    bool ThErrDbl = false;
    bool ThErrAlias = false;
    std::vector<bool> ThTabFalias;
    std::vector<bool> ThTabFdoss;
    // What the walk saw of each handed item, beside ThTabFichs; an entry
    // without identity where it did not look, and the row reads the item.
    platform::BlockTable<platform::FolderHandle::Entry> handedLooks_;
    bool ThrPd2 = false;
    int16_t ThrPn2 = 0;
    bool ThrPd3 = false;
    QString DefLargeColListFich;
    QString AdresseVerMaJ; // the address of the last update request sent
    // The folder view step has told its box during the pass under way; the
    // watch clears it once the pass is over.
    bool ManageFenetrDit = false;
    std::unique_ptr<platform::EventTimer> FinPasseManageFenetr;
    bool ThrPd4 = false;
    // The folders the list's rows were listed from and the passes met, each
    // as it was last met at its path; forgotten with the rows.
    std::shared_ptr<engine::FolderLooks::Known> knownFolders_ =
        std::make_shared<engine::FolderLooks::Known>();
    // The preview or apply pass on the passes' timer.
    engine::Pass pass_;
    // The folders the adding run under way previewed rows in, held for one
    // slice and listed once in the run, as the pass holds its own.
    engine::FolderLooks addedFolders_;

public:
    // --- Construction steps ------------------------------------------------
    void Layout();
    void CreateControls();
    void BindHandlers();
    // The rows the controls were built from and the handlers bound to them.
    const platform::Form& FormBuilt() const;

    // --- Control accessors (a set's accessor takes the element's index and
    // gives none for an index the set does not hold) ------------------------
    platform::MultiColumnList* ListBoxFich() const;
    platform::GroupBox* GroupBoxNom() const;
    platform::CheckBox* CheckBoxEpureNom() const;
    platform::RadioButton* RadioButtCasseNom(int64_t index) const;
    platform::CheckBox* CheckBoxPrefix() const;
    platform::CheckBox* CheckBoxSuffix() const;
    platform::TextEntryField* EditFieldPrefix() const;
    platform::TextEntryField* EditFieldSuffix() const;
    platform::TextEntryField* EditFieldRechTxt() const;
    platform::CheckBox* CheckBoxRemplTxt() const;
    platform::TextEntryField* TextFieldPSfix() const;
    platform::SpinArrows* UpDwnArrPSfix() const;
    platform::TextLabel* LabelPlusMoins() const;
    platform::TextEntryField* EditFieldRemplTxt() const;
    platform::TextLabel* LabelPar() const;
    platform::CheckBox* CheckBoxCasseSbl() const;
    platform::GroupBox* GroupBoxExtCasse() const;
    platform::RadioButton* RadioButtCasseExt(int64_t index) const;
    platform::GroupBox* GroupBoxExtMasq() const;
    platform::RadioButton* RadioButtMasqueExt(int64_t index) const;
    platform::GroupBox* GroupBoxExtAdd() const;
    platform::RadioButton* RadioButtAjoutExt(int64_t index) const;
    platform::TextEntryField* EditFieldAjoutExt() const;
    platform::SegmentBar* SegButtListExt() const;
    platform::CheckBox* CheckBoxContDoss() const;
    platform::TextEntryField* EditFieldNivSsDoss() const;
    platform::PushButton* PushButtTraiter() const;
    platform::BusyWheel* ProgWheelTt() const;
    platform::PopupList* PopupTailleTextListe() const;
    platform::CheckBox* CheckBoxMajIcFinder() const;
    platform::TextLabel* StaticTextNivSsDoss() const;
    platform::CheckBox* CheckBoxEffTypeCreat() const;
    platform::CheckBox* CheckBoxAliasOrg() const;
    platform::CheckBox* CheckBoxListSsDoss() const;
    platform::GroupBox* GroupBoxDateModif() const;
    platform::TextEntryField* TextFieldSec() const;
    platform::TextLabel* StaticTextSec() const;
    platform::TextEntryField* TextFieldDateH() const;
    platform::RadioButton* RadioButtModifDate(int64_t index) const;
    platform::SpinArrows* UpDwnArrSec() const;
    platform::SegmentBar* SegButtCalend() const;
    platform::EventTimer* TimerTrait() const;
    platform::EventTimer* TimerOpenDoc() const;
    platform::DrawingCanvas* CanvDrag() const;
    platform::EventTimer* TimerVerMaJ() const;
    platform::PushButton* PushButtPressPapList() const;
    platform::PushButton* PushButtReordNoList() const;
    platform::GroupBox* GroupBoxVerrouill() const;
    platform::RadioButton* RadioButtVerrouil(int64_t index) const;
    platform::EventTimer* TimerQuit() const;
    platform::EventTimer* TimerDropElts() const;
    platform::WorkerThread* ThreadDropElts() const;
    platform::TextLabel* LabBlockUI(int64_t index) const;
    platform::PushButton* PushButtShas() const;
    platform::PushButton* PushButtInfo() const;
    platform::PushButton* PushButtAddDoss() const;
    platform::PushButton* PushButtAddFich() const;
    platform::PushButton* PushButtDelElt() const;
    platform::SegmentBar* SegButtWinIcDoss() const;
    platform::PushButton* PushButtDebug() const;
    platform::TextEntryField* TextFieldTest() const;
    platform::PushButton* PushButtDelList() const;
    platform::PushButton* PushButtResetReg() const;
    platform::HttpsClient* URLCnctVerMaJ() const;
    platform::TextLabel* LabPopArwDelList() const;
    platform::TextLabel* LabPopArwResetReg() const;
    platform::SegmentBar* SegButtWinClDoss() const;
    platform::CheckBox* CheckBoxListInvis() const;

    // --- Control event handlers --------------------------------------------
    void ListBoxFich_DropObject(platform::MultiColumnList& list, const platform::DropItems& items,
                                int64_t action);
    bool ListBoxFich_PaintCellBackground(platform::MultiColumnList& list, platform::Graphics& g, int64_t row,
                                         int64_t column);
    bool ListBoxFich_DragEnter(platform::MultiColumnList& list, const platform::DropItems& items,
                               int64_t action);
    void ListBoxFich_DragExit(platform::MultiColumnList& list, const platform::DropItems& items,
                              int64_t action);
    bool ListBoxFich_CellPressed(platform::MultiColumnList& list, int64_t row, int64_t column, int64_t x,
                                 int64_t y);
    bool ListBoxFich_RowComparison(platform::MultiColumnList& list, int64_t row1, int64_t row2,
                                   int64_t column, int64_t& result);
    bool ListBoxFich_SortOrder(platform::MultiColumnList& list, int64_t column, std::vector<int>& order);
    void ListBoxFich_Opening(platform::MultiColumnList& list);
    void CheckBoxEpureNom_ValueChanged(platform::CheckBox& box);
    void RadioButtCasseNom_ValueChanged(platform::RadioButton& element);
    void CheckBoxPrefix_ValueChanged(platform::CheckBox& box);
    void CheckBoxSuffix_ValueChanged(platform::CheckBox& box);
    void EditFieldPrefix_TextChanged(platform::TextEntryField& field);
    void EditFieldSuffix_TextChanged(platform::TextEntryField& field);
    void EditFieldRechTxt_TextChanged(platform::TextEntryField& field);
    void CheckBoxRemplTxt_ValueChanged(platform::CheckBox& box);
    void TextFieldPSfix_TextChanged(platform::TextEntryField& field);
    void UpDwnArrPSfix_DownPressed(platform::SpinArrows& arrows);
    void UpDwnArrPSfix_UpPressed(platform::SpinArrows& arrows);
    void EditFieldRemplTxt_TextChanged(platform::TextEntryField& field);
    void CheckBoxCasseSbl_ValueChanged(platform::CheckBox& box);
    void RadioButtCasseExt_ValueChanged(platform::RadioButton& element);
    void RadioButtMasqueExt_ValueChanged(platform::RadioButton& element);
    void RadioButtAjoutExt_ValueChanged(platform::RadioButton& element);
    void EditFieldAjoutExt_TextChanged(platform::TextEntryField& field);
    void SegButtListExt_Pressed(platform::SegmentBar& bar, int64_t segment);
    void CheckBoxContDoss_ValueChanged(platform::CheckBox& box);
    void EditFieldNivSsDoss_TextChanged(platform::TextEntryField& field);
    void PushButtTraiter_Pressed(platform::PushButton& button);
    void PopupTailleTextListe_SelectionChanged(platform::PopupList& popup, int64_t row);
    void TextFieldSec_TextChanged(platform::TextEntryField& field);
    void RadioButtModifDate_ValueChanged(platform::RadioButton& element);
    void UpDwnArrSec_DownPressed(platform::SpinArrows& arrows);
    void UpDwnArrSec_UpPressed(platform::SpinArrows& arrows);
    void SegButtCalend_Pressed(platform::SegmentBar& bar, int64_t segment);
    void TimerTrait_Action(platform::EventTimer& timer);
    void TimerOpenDoc_Action(platform::EventTimer& timer);
    void CanvDrag_Paint(platform::DrawingCanvas& canvas, platform::Graphics& g,
                        const std::vector<QRect>& areas);
    void TimerVerMaJ_Action(platform::EventTimer& timer);
    void PushButtPressPapList_Pressed(platform::PushButton& button);
    void PushButtReordNoList_Pressed(platform::PushButton& button);
    void RadioButtVerrouil_ValueChanged(platform::RadioButton& element);
    void TimerQuit_Action(platform::EventTimer& timer);
    void TimerDropElts_Action(platform::EventTimer& timer);
    void ThreadDropElts_Run(platform::WorkerThread& thread);
    void LabBlockUI_Opening(platform::TextLabel& label);
    void PushButtShas_Pressed(platform::PushButton& button);
    void PushButtInfo_Pressed(platform::PushButton& button);
    void PushButtAddDoss_Pressed(platform::PushButton& button);
    void PushButtAddFich_Pressed(platform::PushButton& button);
    void PushButtDelElt_Pressed(platform::PushButton& button);
    void SegButtWinIcDoss_Pressed(platform::SegmentBar& bar, int64_t segment);
    void PushButtDebug_Pressed(platform::PushButton& button);
    void PushButtDelList_Pressed(platform::PushButton& button);
    bool PushButtDelList_ConstructContextualMenu(platform::PushButton& button, platform::MenuEntry& base,
                                                 int64_t x, int64_t y);
    bool PushButtDelList_ContextualMenuItemSelected(platform::PushButton& button,
                                                    platform::MenuEntry* chosen);
    void PushButtResetReg_Pressed(platform::PushButton& button);
    bool PushButtResetReg_ConstructContextualMenu(platform::PushButton& button, platform::MenuEntry& base,
                                                  int64_t x, int64_t y);
    bool PushButtResetReg_ContextualMenuItemSelected(platform::PushButton& button,
                                                     platform::MenuEntry* chosen);
    void URLCnctVerMaJ_ContentReceived(platform::HttpsClient& connection, const QString& url,
                                       int64_t httpStatus, const QString& content);
    void URLCnctVerMaJ_Error(platform::HttpsClient& connection, int64_t errorNumber, const QString& message);
    void LabPopArwDelList_MouseEnter(platform::TextLabel& label);
    void LabPopArwDelList_MouseExit(platform::TextLabel& label);
    void LabPopArwResetReg_MouseEnter(platform::TextLabel& label);
    void LabPopArwResetReg_MouseExit(platform::TextLabel& label);
    void SegButtWinClDoss_Pressed(platform::SegmentBar& bar, int64_t segment);

    // --- Menu-item accessors: the entries of the window's menu bar -----------
    platform::MenuEntry* AideMenu() const;
    platform::MenuEntry* AppleVMaJ() const;
    platform::MenuEntry* UntitledSeparator6() const;
    platform::MenuEntry* AppleDon() const;
    platform::MenuEntry* AppleApropos() const;
    platform::MenuEntry* UntitledSeparator0() const;
    platform::MenuEntry* AideAide() const;
    platform::MenuEntry* Menu_WindowMenu() const;
    platform::MenuEntry* WinClDossMenu() const;
    platform::MenuEntry* WinProgMenu() const;
    platform::MenuEntry* UntitledSeparator7() const;
    platform::MenuEntry* WinTteFenPplan() const;
    platform::MenuEntry* EditMenu() const;
    platform::MenuEntry* ApplePrefs() const;
    platform::MenuEntry* UntitledSeparator() const;
    platform::MenuEntry* EditSelectAll() const;
    platform::MenuEntry* EditClear() const;
    platform::MenuEntry* EditPaste() const;
    platform::MenuEntry* EditCopy() const;
    platform::MenuEntry* EditCut() const;
    platform::MenuEntry* UntitledSeparator5() const;
    platform::MenuEntry* EditUndo() const;
    platform::MenuEntry* FichMenu() const;
    platform::MenuEntry* FichierQuitter() const;
    platform::MenuEntry* UntitledSeparator2() const;
    platform::MenuEntry* FichierVisiblDoss() const;
    platform::MenuEntry* FichierVisiblFile() const;
    platform::MenuEntry* FichierS_LinkDoss() const;
    platform::MenuEntry* FichierS_LinkFich() const;
    platform::MenuEntry* FichierAliasDoss() const;
    platform::MenuEntry* FichierAliasFich() const;
    platform::MenuEntry* FichierEffDoss() const;
    platform::MenuEntry* FichierEffFich() const;
    platform::MenuEntry* FichierCopiDoss() const;
    platform::MenuEntry* FichierCopiFile() const;
    platform::MenuEntry* UntitledSeparator3() const;
    platform::MenuEntry* FichierInvVisSelElts() const;
    platform::MenuEntry* FichierS_LinkSelElts() const;
    platform::MenuEntry* FichierAliasSelElts() const;
    platform::MenuEntry* FichierEffSelElts() const;
    platform::MenuEntry* FichierCopiSelElts() const;
    platform::MenuEntry* UntitledSeparator4() const;
    platform::MenuEntry* FichierStop() const;
    platform::MenuEntry* FichierTraiter() const;
    platform::MenuEntry* UntitledSeparator1() const;
    platform::MenuEntry* FichierAddDoss() const;
    platform::MenuEntry* FichierAddFich() const;

    // --- Window events ---------------------------------------------------------
    bool Event_KeyDown(const QString& key) override;
    void Event_Moved() override;
    void Event_Resized() override;
    void Event_Opening() override;
    bool Event_CancelClosing(bool appQuitting) override;
    // The settings saved as the quit saves them, once (start-up done and no
    // save yet); the cleaning window open is closed first when asked.
    void SaveSettingsAtQuit(bool closeCleaning);
    void Event_Activated() override;

    // --- Methods -----------------------------------------------------------------
    // The row's item fetched again at its path (links not followed) when the
    // row still designates it: it exists and its path text is exactly cell 1.
    // None otherwise, or for a row out of range.
    platform::FileItem EltLigneValide(int64_t row);
    // What a slot's item was when its row was made or the program last
    // renamed it; none for a slot without one. A delete acts on a row only
    // while its item is still that one.
    platform::ItemIdentity IdentityOfSlot(int64_t slot) const;
    void RecordIdentity(int64_t slot, const platform::FileItem& item);
    void RecordIdentity(int64_t slot, const platform::ItemIdentity& identity);
    // The same: cell 1, kept as the item's path bytes, leads back to that
    // item exactly when it is valid.
    platform::FileItem EltLigneRetrouvee(int64_t row);
    // A row whose item is gone: cell 1 italic, cells 2 to 8 the no-value marks.
    void MarqueEltManquant(int64_t row);
    // Busy state: the idle flag off, the settings and buttons disabled, the
    // busy wheel shown. Leaving it: the wheel hidden, no pass or run going,
    // the idle flag on, the list sorted, the settings and buttons enabled.
    void EnterBusyState();
    void LeaveBusyState();

    void ChangeReglage();
    // A preview pass is under way: the options that start passes stay usable.
    bool PreviewPassRunning() const;
    void ActButtTraiter();
    void ActButtAddFich(const platform::FileItem& item = platform::FileItem());
    // Sends the update request, from the start-up or from the menu; true when
    // a request went out. Nothing is sent without an update host, nor while a
    // request is under way (a menu check then reports that request's outcome).
    bool EnvoiVerMaJ(bool parMenu);

private:
    void ResetListe(bool removeRows);

public:
    void ActButtAddDoss(const platform::FileItem& item = platform::FileItem());

private:
    void ContentDoss(const platform::FileItem& folder, int16_t level);
    void AddElt(const platform::FileItem& item, bool folderRow, bool aliasRow,
                const platform::FolderHandle::Entry& look = {});
    // One item for the drain, with what was seen of it.
    void HandOver(const platform::FileItem& item, bool alias, bool folder,
                  const platform::FolderHandle::Entry& look);
    void ClearHandOver();
    bool VerifListeExt();
    // The extension table's row for an item's type and creator codes, -1
    // for none.
    int16_t CherchExt(const QString& type, const QString& creator) const;

private:
    // The options of the name computation and of the passes, from the controls.
    engine::PassOptions CurrentPassOptions() const;
    // The same with the chosen date and the seconds to add.
    engine::PassSettings CurrentPassSettings() const;

public:
    QString EpureNom(const QString& name, const QString& allowed);

private:
    void L_ThreadDropElts();

public:
    bool VerifNivSsDoss(const QString& depthText);

private:
    void ResetReglages();

public:
    QString MemSuffix(const QString& text, int32_t mode);

public:
    QString MemPrefix(const QString& text, int32_t mode);

private:
    void RedessTxtFdate(int16_t mode);
    void L_TimerTrait();

public:
    // The apply pass's folder view step (reached by tests too).
    void Manage_Fenetr(const platform::FileItem& folder);

private:
    // ownDate: the item's date as the caller has just read it; read here
    // when none is given. taken: whether a name is taken beside the item,
    // asked of the kernel by the item's path when none.
    bool TraiterLigne(const platform::FileItem& item, const QString& name, bool folderRow, bool aliasRow,
                      bool locked, bool invisible, int32_t row,
                      const platform::DateTimeStamp* ownDate = nullptr,
                      const engine::NameTaken* taken = nullptr);
    // The list's rows and the window, as the pass reads and writes them.
    class PassList;
    // The end of a pass: sound, summary, emptying, reset, idle again.
    void FinTimerTrait();
    void AffCanvDrag(int16_t left, int16_t top, int16_t width, int16_t height);
    // The common end of the three doors that add items.
    void FinAjoutElts();
    // The worker's end signal: arms the drain that ends the adding run.
    void EndDropEltsThread();
    // The adding run's last step: idle again, the summary of refused items.
    void FinDropElts(platform::EventTimer& timer);
    // The run whose start a fault ended before its first slice, ended as
    // stopped.
    void EndStartAfterFault();
    // A slice of a timer-driven run ended by a fault: the run takes the
    // stop's way; one that fails again while stopping ends at once.
    void StopAfterFault(platform::EventTimer& timer, const std::function<void()>& end);
    bool DefDossPref(bool flag);
    void InfoSha(bool information);
    void CreerFichTxtSha();

public:
    void EltsSelCopy();
    void EltsSelSupp();
    void EltsSelAlias(bool aliases);

private:
    QString Perms_Txt(const platform::FileItem& item);
    bool IsEventImplemented(const QString& eventName) const;

protected:
    void BuildForm() override;

private:
    template <class C> C* find(const QString& name) const;
    platform::MenuEntry* menuItem(const QString& name) const;
    // Runs the openings of the controls that have one, before the window's.
    void openControls();

    std::unique_ptr<platform::Form> form_;
    std::unique_ptr<platform::EventTimer> objTimerTrait_, objTimerOpenDoc_, objTimerVerMaJ_, objTimerQuit_,
        objTimerDropElts_;
    std::unique_ptr<platform::WorkerThread> objThreadDropElts_;
    std::unique_ptr<platform::HttpsClient> objURLCnctVerMaJ_;
    platform::MenuEntry* menuBar_ = nullptr;
    mutable QHash<QString, platform::Control*> byName_;
    // The list, asked for at every row of every loop, found once.
    mutable platform::MultiColumnList* list_ = nullptr;
    // Entries the adding run's drain takes over from the worker.
    int32_t drainCount_ = 0;
    // The worker's walk reached its end (not ended by a fault).
    bool walkEnded_ = false;
};
