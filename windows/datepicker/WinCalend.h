#pragma once
// The date and time picker: a modal calendar with hour, minute and second
// fields, step arrows, now and back-to-start buttons and a live clock, through
// which the main window's date option gets a new modification date. Dates are
// held within 1904-01-01 00:00:00 and 2039-12-31 23:59:59. Each use is a
// fresh window: its own buttons close it, and closing destroys it.
#include "platform/controls/CalendarPicker.h"
#include "platform/controls/ControlSet.h"
#include "platform/controls/Form.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/SpinArrows.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"
#include "platform/runtime/EventTimer.h"
#include "platform/text/DateTimeStamp.h"
#include "util/ToolWindow.h"

#include <cstdint>
#include <memory>

class WinCalend : public ToolWindow {
public:
    WinCalend();
    ~WinCalend() override;

    // Places the picker (kept on the screen), starts it on the date and shows
    // it modally; the validated date once it has closed, none when the user
    // cancelled. The start date is copied without its sub-second part.
    platform::DateTimeStamp GetDate(const platform::DateTimeStamp& start, bool closeOnClick,
                                    int16_t displayMode, int16_t left, int16_t top);

    // Controls.
    platform::PopupList* PopupMonth() const { return popupMonth_; }
    platform::PopupList* PopupYear() const { return popupYear_; }
    platform::PushButton* PushBtnDateDef() const { return pushBtnDateDef_; }
    platform::PushButton* PushBtnAnnul() const { return pushBtnAnnul_; }
    platform::PushButton* PushBtnDateCour() const { return pushBtnDateCour_; }
    platform::SpinArrows* UpDwnArrHrMnSc() const { return upDwnArrHrMnSc_; }
    platform::TextEntryField* TextFieldHrMnSc(int64_t index) const { return (*textFieldHrMnSc_)(index); }
    platform::PushButton* PushBtnValid() const { return pushBtnValid_; }
    platform::CalendarPicker* DateTimePickT() const { return dateTimePickT_; }
    platform::EventTimer* TimerHeurCourante() const { return timerHeurCourante_.get(); }
    platform::TextLabel* LabelDateChoisie() const { return labelDateChoisie_; }
    platform::TextLabel* LabBlockHI(int64_t index) const { return labBlockHI_(index); }

    // The time fields' set (for its clone constructor).
    platform::ControlSet<platform::TextEntryField>& TextFieldSet() { return *textFieldHrMnSc_; }
    // The form as built, with the handlers bound to it.
    // Handlers.
    void PopupMonth_SelectionChanged(platform::PopupList& popup, int64_t row);
    void PopupYear_SelectionChanged(platform::PopupList& popup, int64_t row);
    void PushBtnDateDef_Pressed(platform::PushButton& button);
    void PushBtnAnnul_Pressed(platform::PushButton& button);
    void PushBtnDateCour_Pressed(platform::PushButton& button);
    void UpDwnArrHrMnSc_DownPressed(platform::SpinArrows& arrows);
    void UpDwnArrHrMnSc_UpPressed(platform::SpinArrows& arrows);
    void TextFieldHrMnSc_FocusReceived(platform::TextEntryField& field);
    void TextFieldHrMnSc_TextChanged(platform::TextEntryField& field);
    void PushBtnValid_Pressed(platform::PushButton& button);
    void DateTimePickT_DateChanged(platform::CalendarPicker& picker, const platform::DateTimeStamp& date);
    void TimerHeurCourante_Action(platform::EventTimer& timer);
    void LabBlockHI_Opening(platform::TextLabel& label);

    // Window events.
    void Event_Opening() override;
    bool Event_CancelClosing(bool appQuitting) override;
    bool Event_KeyDown(const QString& key) override;

    // State, for the tests' eyes.
    int16_t DisplayMode() const { return DisplMod; }
    int16_t FocusedPart() const { return HrMnScFocus; }
    bool Refreshing() const { return ActualEnCours; }

private:
    void Layout() override;
    void CreateControls() override;
    void _CreateControls0();
    void BindHandlers() override;
    void OpenControls() override;

    void UpDwnHrMnSc(bool up, bool shift);
    void FermeFentr();
    void ActualisTout(int16_t CetActual);
    void EnabDisplMode();
    void SwitchLiveClock();
    void FitDateLists();

    bool ActualEnCours = false;
    platform::DateTimeStamp DateRet;
    int16_t HrMnScFocus = 0;
    bool FermeQdClicDate = false;
    int16_t DisplMod = 0;

    platform::PopupList* popupMonth_ = nullptr;
    platform::PopupList* popupYear_ = nullptr;
    platform::PushButton* pushBtnDateDef_ = nullptr;
    platform::PushButton* pushBtnAnnul_ = nullptr;
    platform::PushButton* pushBtnDateCour_ = nullptr;
    platform::SpinArrows* upDwnArrHrMnSc_ = nullptr;
    platform::PushButton* pushBtnValid_ = nullptr;
    platform::CalendarPicker* dateTimePickT_ = nullptr;
    platform::TextLabel* labelDateChoisie_ = nullptr;
    platform::ControlSet<platform::TextEntryField>* textFieldHrMnSc_ = nullptr;
    LabBlockUISet labBlockHI_;
    std::unique_ptr<platform::EventTimer> timerHeurCourante_;
    std::shared_ptr<platform::DateTimeStamp> answer_; // GetDate's result, kept beyond the window
};
