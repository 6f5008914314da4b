// The main window's option handlers: each checks the new value, keeps the
// last valid one (or puts it back with a beep) and starts a preview pass
// when the change can alter what a pass computes.
#include "app/App.h"
#include "engine/NameRules.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/SpinArrows.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/SoundClip.h"
#include "platform/text/NumberFormatPattern.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <algorithm>

using platform::NumberFormatPattern;

namespace {

const QString kWhole = QStringLiteral("-#################0");

bool VerifTexte(const QString& text, const char* kind) {
    App* app = App::instance();
    return app && app->VerifTexte(text, QString::fromLatin1(kind));
}

bool Selected(platform::RadioButton* r) {
    return r && r->Value();
}

// The arrows beside a number field: its value stepped by 1, or 10 with Alt;
// the field's own handler checks and keeps the result.
void Step(const WinMain& w, platform::TextEntryField* field, int sign) {
    // Usable while idle, and while a preview pass runs, as the field is.
    if (!Fncts::DrapMenu && !w.PreviewPassRunning()) return;
    const qint64 step = platform::KeyboardState::AltKey() ? 10 : 1;
    const qint64 v = NumberFormatPattern::ValInt64(field->Text());
    field->SetText(NumberFormatPattern::Format(v + sign * step, kWhole));
}

// A number field's canonical value is kept (true); anything else costs a
// beep and the kept value goes back, without a "+".
bool KeepNumber(platform::TextEntryField& field, int32_t& kept) {
    const auto n = engine::CanonicalNumber(field.Text());
    if (!n) {
        platform::SystemBeep::Beep();
        field.SetText(NumberFormatPattern::Format(qint64(kept), kWhole));
        return false;
    }
    kept = *n;
    return true;
}

const QString kBadToggle =
    QStringLiteral("Error ! Please contact the author, this button should not allow to close this window !");

} // namespace

// --- Check boxes and radio sets: any change starts a preview pass ----------

void WinMain::CheckBoxEpureNom_ValueChanged(platform::CheckBox&) {
    if (Fncts::AinitProg) ChangeReglage();
}
void WinMain::RadioButtCasseNom_ValueChanged(platform::RadioButton&) {
    if (Fncts::AinitProg) ChangeReglage();
}
void WinMain::RadioButtCasseExt_ValueChanged(platform::RadioButton&) {
    if (Fncts::AinitProg) ChangeReglage();
}
void WinMain::RadioButtMasqueExt_ValueChanged(platform::RadioButton&) {
    if (Fncts::AinitProg) ChangeReglage();
}
void WinMain::RadioButtAjoutExt_ValueChanged(platform::RadioButton&) {
    if (Fncts::AinitProg) ChangeReglage();
}
void WinMain::RadioButtVerrouil_ValueChanged(platform::RadioButton&) {
    if (Fncts::AinitProg) ChangeReglage();
}

// --- Remembered texts -------------------------------------------------------

namespace {

// A valid text is kept (true); an invalid one costs a beep and the kept one
// goes back into the field, whose handler runs again on it.
bool KeepText(platform::TextEntryField& field, const char* kind, QString& kept) {
    const QString t = Fncts::NrmStgEnc(field.Text(), 0);
    if (!VerifTexte(t, kind)) {
        platform::SystemBeep::Beep();
        field.SetText(kept);
        return false;
    }
    kept = t;
    return true;
}

// The template store of a prefix or suffix field: true when the text was
// stored; otherwise a beep and the template in force back in the field.
template <class Mem> bool KeepTemplate(platform::TextEntryField& field, Mem mem) {
    const QString r =
        VerifTexte(field.Text(), "PreSuffix") ? mem(field.Text(), -1) : mem(QStringLiteral("a"), -2);
    if (r.isEmpty()) return true;
    platform::SystemBeep::Beep();
    field.SetText(r);
    return false;
}

} // namespace

void WinMain::EditFieldRechTxt_TextChanged(platform::TextEntryField& field) {
    if (Fncts::AinitProg && KeepText(field, "RechTxt", MemTextArech) && CheckBoxRemplTxt()->Value())
        ChangeReglage();
}

void WinMain::EditFieldRemplTxt_TextChanged(platform::TextEntryField& field) {
    if (Fncts::AinitProg && KeepText(field, "RemplTxt", MemTextArempl) && CheckBoxRemplTxt()->Value())
        ChangeReglage();
}

void WinMain::EditFieldAjoutExt_TextChanged(platform::TextEntryField& field) {
    if (Fncts::AinitProg && KeepText(field, "Ext", MemTextAjExt) && Selected(RadioButtAjoutExt(1)))
        ChangeReglage();
}

// --- Name templates ----------------------------------------------------------

void WinMain::EditFieldPrefix_TextChanged(platform::TextEntryField& field) {
    if (!Fncts::AinitProg) return;
    if (KeepTemplate(field, [this](const QString& t, int32_t m) { return MemPrefix(t, m); }) &&
        CheckBoxPrefix()->Value())
        ChangeReglage();
}

void WinMain::EditFieldSuffix_TextChanged(platform::TextEntryField& field) {
    if (!Fncts::AinitProg) return;
    if (KeepTemplate(field, [this](const QString& t, int32_t m) { return MemSuffix(t, m); }) &&
        CheckBoxSuffix()->Value())
        ChangeReglage();
}

// --- Number offset of the templates -----------------------------------------

void WinMain::TextFieldPSfix_TextChanged(platform::TextEntryField& field) {
    if (!Fncts::AinitProg || !KeepNumber(field, AjPSfix)) return;
    const QString a = QStringLiteral("a");
    if ((CheckBoxPrefix()->Value() && !MemPrefix(a, -3).isEmpty()) ||
        (CheckBoxSuffix()->Value() && !MemSuffix(a, -3).isEmpty()))
        ChangeReglage();
}

void WinMain::UpDwnArrPSfix_DownPressed(platform::SpinArrows&) {
    Step(*this, TextFieldPSfix(), -1);
}
void WinMain::UpDwnArrPSfix_UpPressed(platform::SpinArrows&) {
    Step(*this, TextFieldPSfix(), +1);
}

// --- Extension table button ----------------------------------------------------

void WinMain::SegButtListExt_Pressed(platform::SegmentBar& bar, int64_t) {
    if (!bar.SegmentSelectedAt(0)) {
        platform::PlainAlert::Show(kBadToggle);
        return;
    }
    ToolWindows::Get().showExtTable();
    if (Selected(RadioButtAjoutExt(2))) ChangeReglage();
}

// --- Folder content -------------------------------------------------------------

void WinMain::CheckBoxContDoss_ValueChanged(platform::CheckBox& box) {
    if (!Fncts::AinitProg) return;
    const bool on = box.Value();
    EditFieldNivSsDoss()->SetEnabled(on);
    CheckBoxListSsDoss()->SetEnabled(on);
    CheckBoxListInvis()->SetEnabled(on);
}

void WinMain::EditFieldNivSsDoss_TextChanged(platform::TextEntryField& field) {
    if (!Fncts::AinitProg) return;
    if (field.Text().isEmpty()) {
        field.SetText(QStringLiteral("0"));
        return;
    }
    if (!VerifNivSsDoss(field.Text())) {
        platform::SystemBeep::Beep();
        field.SetText(QStringLiteral("10"));
    }
}

// --- Date -------------------------------------------------------------------------

void WinMain::TextFieldSec_TextChanged(platform::TextEntryField& field) {
    if (!Fncts::AinitProg || !KeepNumber(field, AjSec)) return;
    if (Selected(RadioButtModifDate(2))) {
        RedessTxtFdate(2);
        ChangeReglage();
    }
}

void WinMain::UpDwnArrSec_DownPressed(platform::SpinArrows&) {
    Step(*this, TextFieldSec(), -1);
}
void WinMain::UpDwnArrSec_UpPressed(platform::SpinArrows&) {
    Step(*this, TextFieldSec(), +1);
}

void WinMain::RadioButtModifDate_ValueChanged(platform::RadioButton& element) {
    if (!Fncts::AinitProg) return;
    RedessTxtFdate(static_cast<int16_t>(element.Index()));
    ChangeReglage();
}

void WinMain::SegButtCalend_Pressed(platform::SegmentBar& bar, int64_t) {
    if (!bar.SegmentSelectedAt(0)) {
        platform::PlainAlert::Show(kBadToggle);
        return;
    }
    const Fncts::ScopeExit deselect([&bar] { bar.SetSegmentSelectedAt(0, false); });
    // The picker stands up and to the left of the button; it keeps itself on the screen.
    auto place = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
    const App* app = App::instance();
    const std::optional<platform::DateTimeStamp> picked =
        ToolWindows::Get().pickDate(DateModifFich, app && app->FermCalClic, 0,
                                    place(Left() + bar.Left() - 252), place(Top() + bar.Top() - 232));
    if (!picked || picked->IsNone()) return;
    DateModifFich = Fncts::MemeDate(*picked);
    if (Selected(RadioButtModifDate(1))) {
        RedessTxtFdate(1);
        ChangeReglage();
    } else {
        // Its own handler redraws the field and starts the pass.
        RadioButtModifDate(1)->SetValue(true);
    }
}

void WinMain::RedessTxtFdate(int16_t mode) {
    const QString offset = engine::OffsetText(AjSec, Localisation::Txt_Jours());
    switch (mode) {
    case 0:
        TextFieldDateH()->SetText(QString());
        break;
    case 1:
        TextFieldDateH()->SetText(
            DateModifFich.LocaleText(platform::DateTimeStamp::Short, platform::DateTimeStamp::Medium));
        break;
    case 2:
        TextFieldDateH()->SetText(offset);
        break;
    default:
        TextFieldDateH()->SetText(QString());
        platform::PlainAlert::Show(
            QStringLiteral("Error !\nPlease contact the authors.\nRedessTxtFdate\nWhich radio button ? : %1")
                .arg(mode));
        break;
    }
    StaticTextSec()->SetTooltip(offset);
}
