#pragma once
// The folder view settings window: seven choices of how a processed folder's
// window shows its icons, held by the window's controls. Built hidden at its
// first access and kept until the quit; its close box only hides it.
#include "platform/controls/CheckBox.h"
#include "platform/controls/ControlSet.h"
#include "platform/controls/Form.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextLabel.h"
#include "util/ToolWindow.h"
#include "windows/folderview/Placement.h"

#include <QString>
#include <cstdint>
#include <memory>

class WinIcDoss : public ToolWindow {
public:
    WinIcDoss();
    ~WinIcDoss() override;

    // The stored choices, in the order of the preferences file.
    enum Choice {
        BarOutilsF,   // toolbar: 0 leave, 1 hide, 2 show
        PosTxt,       // label position: 0 leave, 1 bottom, 2 right
        AffInfoF,     // item information: 0 leave, 1 hide, 2 show
        ApIcon,       // icon preview: 0 leave, 1 none, 2 preview
        TaillTxt,     // text size: 0 leave, 1 the popup's size
        IndTaillTxt,  // row of the text size popup (0 to 6, "10" to "16")
        Rang,         // arrangement: 0 leave, 1 the popup's arrangement
        IndRang,      // row of the arrangement popup (0 to 7)
        Taillicon,    // icon size: 0 leave, 1 the slider's size
        ValTaillicon, // the slider's value (16 to 512)
        TicIgQDoss,   // leave folders that hold only folders: 1 ticked, 0 not
        ChoiceCount
    };
    // The settings key of a choice ("Barre Outils Fenetre", ...).
    static QString ChoiceKey(Choice c);
    // A radio choice: the index of the last element on, -1 if none; a popup:
    // its selected row; the slider: its value; the check box: 1 or 0.
    int64_t ChoiceValue(Choice c) const;
    // Sets a choice when the value is accepted (an element or row that
    // exists, a value in the slider's range, 0 or 1 for the check box);
    // otherwise the control keeps its state and the answer is false.
    bool SetChoice(Choice c, int64_t value);
    // Every choice the settings table marks back to its built state, as the
    // main window's reset does.
    void ResetChoices();
    // The controls follow the idle flag; each value control only when its
    // choice says the value is used.
    void CommandState(bool idle);

    // Controls.
    platform::GroupBox* GroupBoxWinTB() const { return groupBoxWinTB_; }
    platform::RadioButton* RadioButtBarOutilsF(int64_t index) const { return (*radioButtBarOutilsF_)(index); }
    platform::GroupBox* GroupBoxTaillicon() const { return groupBoxTaillicon_; }
    platform::RadioButton* RadioButtTaillicon(int64_t index) const { return (*radioButtTaillicon_)(index); }
    platform::Slider* SliderTaillicon() const { return sliderTaillicon_; }
    platform::CheckBox* CheckBoxTicIgQDoss() const { return checkBoxTicIgQDoss_; }
    platform::GroupBox* GroupBoxPosTxt() const { return groupBoxPosTxt_; }
    platform::RadioButton* RadioButtPosTxt(int64_t index) const { return (*radioButtPosTxt_)(index); }
    platform::GroupBox* GroupBoxTaillTxt() const { return groupBoxTaillTxt_; }
    platform::RadioButton* RadioButtTaillTxt(int64_t index) const { return (*radioButtTaillTxt_)(index); }
    platform::PopupList* PopupTaillTxt() const { return popupTaillTxt_; }
    platform::GroupBox* GroupBoxRang() const { return groupBoxRang_; }
    platform::RadioButton* RadioButtRang(int64_t index) const { return (*radioButtRang_)(index); }
    platform::PopupList* PopupRang() const { return popupRang_; }
    platform::GroupBox* GroupBoxAffInfoF() const { return groupBoxAffInfoF_; }
    platform::RadioButton* RadioButtAffInfoF(int64_t index) const { return (*radioButtAffInfoF_)(index); }
    platform::GroupBox* GroupBoxApIcon() const { return groupBoxApIcon_; }
    platform::RadioButton* RadioButtApIcon(int64_t index) const { return (*radioButtApIcon_)(index); }

    // The radio sets themselves (for the clone constructors).
    platform::ControlSet<platform::RadioButton>& RadioSet(Choice c);
    LabBlockUISet& LabBlockUISetOf() { return labBlockUI_; }

    // Handlers.
    void RadioButtTaillicon_ValueChanged(platform::RadioButton& button);
    void SliderTaillicon_ValueChanged(platform::Slider& slider);
    void RadioButtTaillTxt_ValueChanged(platform::RadioButton& button);
    void RadioButtRang_ValueChanged(platform::RadioButton& button);

    // Window events.
    bool Event_CancelClosing(bool appQuitting) override;
    void Event_Opening() override;
    void Event_Moved() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_Activated() override;

    // Places the window beside the main window: followMain keeps its place
    // relative to the main window after that one moved or was resized; else
    // snap puts it beside the main window's lower right corner and no snap
    // keeps it where it is. The window is kept on the screen in every case.
    void RePosFenetr(bool followMain, bool snap);
    const folderview::PlacementMemory& PlacementKept() const { return placeMem_; }

private:
    void Layout() override;
    void CreateControls() override;
    void BindHandlers() override;

    platform::GroupBox* groupBoxWinTB_ = nullptr;
    platform::GroupBox* groupBoxTaillicon_ = nullptr;
    platform::GroupBox* groupBoxPosTxt_ = nullptr;
    platform::GroupBox* groupBoxTaillTxt_ = nullptr;
    platform::GroupBox* groupBoxRang_ = nullptr;
    platform::GroupBox* groupBoxAffInfoF_ = nullptr;
    platform::GroupBox* groupBoxApIcon_ = nullptr;
    platform::Slider* sliderTaillicon_ = nullptr;
    platform::CheckBox* checkBoxTicIgQDoss_ = nullptr;
    platform::PopupList* popupTaillTxt_ = nullptr;
    platform::PopupList* popupRang_ = nullptr;
    platform::ControlSet<platform::RadioButton>* radioButtBarOutilsF_ = nullptr;
    platform::ControlSet<platform::RadioButton>* radioButtTaillicon_ = nullptr;
    platform::ControlSet<platform::RadioButton>* radioButtPosTxt_ = nullptr;
    platform::ControlSet<platform::RadioButton>* radioButtTaillTxt_ = nullptr;
    platform::ControlSet<platform::RadioButton>* radioButtRang_ = nullptr;
    platform::ControlSet<platform::RadioButton>* radioButtAffInfoF_ = nullptr;
    platform::ControlSet<platform::RadioButton>* radioButtApIcon_ = nullptr;

    folderview::PlacementMemory placeMem_;
    bool placing_ = false; // our own move is under way
};
