/*
 * Base for the tool windows. BuildForm runs the subclass steps in a fixed order and ends with the
 * cover labels' openings. BuildRows and BuildCoverLabels make the controls, and the
 * DrapMovableModal and DrapMenuTemp pair carries the movable-modal close lock.
 */
#include "util/ToolWindow.h"

#include "platform/controls/Form.h"
#include "platform/controls/TabOrder.h"
#include "platform/media/SoundClip.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <stdexcept>

ToolWindow::ToolWindow(platform::WindowKind kind) : platform::AppWindow(kind), labBlockUI_(this) {}

ToolWindow::~ToolWindow() = default;

void ToolWindow::BuildForm() {
    // Handlers are bound only once the controls exist, and the tab order is applied once all are
    // built. The cover labels open last, after the window's own controls.
    Layout();
    CreateControls();
    BindHandlers();
    platform::ApplyTabOrder(this);
    OpenControls();
    labBlockUI_.RaiseOpenings();
}

platform::Form& ToolWindow::BuildRows(std::span<const platform::FormRow> rows) {
    // Replaces any earlier form; BuildCoverLabels, form() and FormBuilt all read this one.
    form_ = platform::Form::Build(this, rows, Localisation::FormText);
    return *form_;
}

void ToolWindow::BuildCoverLabels(int tabIndex) {
    labBlockUI_.Build(tabIndex, [this](platform::TextLabel& l) { LabBlockUI_Opening(l); });
    // Needs BuildRows to have run: form_ is dereferenced to note the handler as bound.
    form_->NoteBound(QStringLiteral("LabBlockUI_Opening"));
}

const platform::Form& ToolWindow::FormBuilt() const {
    // Throws rather than dereferencing a null form_ when called before BuildRows.
    if (!form_) throw std::logic_error("the window's form is not built");
    return *form_;
}

void ToolWindow::LabBlockUI_Opening(platform::TextLabel& label) {
    labBlockUI_.Opening(label);
}

void ToolWindow::Event_Activated() {
    // Action 2, with no labels, for the window brought to the front.
    Fncts::CmLabBlockUI(2, this, nullptr, nullptr);
}

void ToolWindow::LockMovableModal() {
    DrapMovableModal = true;
    DrapMenuTemp = Fncts::DrapMenu;
    Fncts::DrapMenu = false;
}

bool ToolWindow::CloseRefused() {
    if (!DrapMovableModal) return false;
    platform::SystemBeep::Beep();
    return true;
}

bool ToolWindow::AllowClose() {
    // Returns false so that in Event_CancelClosing, CloseRefused() || AllowClose() lets the close
    // go ahead once the flag is restored.
    Fncts::DrapMenu = DrapMenuTemp;
    Fncts::WAcrashWinClose(this);
    return false;
}

void ToolWindow::CloseByOwnButton() {
    // The lock is lifted before Close, so CloseRefused passes the close request this raises.
    DrapMovableModal = false;
    Close();
}
