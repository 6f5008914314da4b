#pragma once
// The preferences window: the web clean-up's lists of texts to find and their
// replacements, its allowed characters, the calendar's closing on a click and
// the automatic update check. Only Ok takes the controls over into the
// settings, once the two lists pair item for item. Always shown modally,
// closed only by its own buttons.
#include "util/ToolWindow.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace platform {
class CheckBox;
class Form;
class GroupBox;
class MultiLineText;
class PushButton;
class TextLabel;
} // namespace platform

class WinPrefs : public ToolWindow {
public:
    WinPrefs();
    ~WinPrefs() override;

    // The open window, or a new one (built and opened).
    static WinPrefs* Instance();

    // Controls.
    platform::PushButton* PushButtOk() const { return pushButtOk_; }
    platform::PushButton* PushButtAnnuler() const { return pushButtAnnuler_; }
    platform::PushButton* PushButtReglDef() const { return pushButtReglDef_; }
    platform::CheckBox* CheckBoxAutoUpdt() const { return checkBoxAutoUpdt_; }
    platform::CheckBox* CheckBoxFermCalClic() const { return checkBoxFermCalClic_; }
    platform::GroupBox* GrBoxCarWeb() const { return grBoxCarWeb_; }
    platform::TextLabel* StTextCarAutoWeb() const { return stTextCarAutoWeb_; }
    platform::MultiLineText* EdFieldFind() const { return edFieldFind_; }
    platform::TextLabel* StTextFind() const { return stTextFind_; }
    platform::MultiLineText* EdFieldRepl() const { return edFieldRepl_; }
    platform::TextLabel* StTextRepl() const { return stTextRepl_; }
    platform::MultiLineText* EdFieldCaractWeb() const { return edFieldCaractWeb_; }

    // Handlers.
    void PushButtOk_Pressed(platform::PushButton& button);
    void PushButtAnnuler_Pressed(platform::PushButton& button);
    void PushButtReglDef_Pressed(platform::PushButton& button);

    // Window events.
    void Event_Opening() override;
    bool Event_CancelClosing(bool appQuitting) override;

private:
    void Layout() override;
    void CreateControls() override;
    void BindHandlers() override;
    // An area's text, its insertion point at its end.
    static void SetAreaText(platform::MultiLineText* area, const QString& text);

    platform::PushButton* pushButtOk_ = nullptr;
    platform::PushButton* pushButtAnnuler_ = nullptr;
    platform::PushButton* pushButtReglDef_ = nullptr;
    platform::CheckBox* checkBoxAutoUpdt_ = nullptr;
    platform::CheckBox* checkBoxFermCalClic_ = nullptr;
    platform::GroupBox* grBoxCarWeb_ = nullptr;
    platform::TextLabel* stTextCarAutoWeb_ = nullptr;
    platform::MultiLineText* edFieldFind_ = nullptr;
    platform::TextLabel* stTextFind_ = nullptr;
    platform::MultiLineText* edFieldRepl_ = nullptr;
    platform::TextLabel* stTextRepl_ = nullptr;
    platform::MultiLineText* edFieldCaractWeb_ = nullptr;
};
