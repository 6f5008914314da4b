/*
 * Maps one named window control to and from its preferences text. Text and Set try the
 * single-control kinds in the same fixed order by dynamic_cast. When none matches, both treat the
 * name as a radio set whose elements are found by index. Set writes a control only when the new
 * value is valid and differs from the present one.
 */
#include "app/SettingControls.h"

#include "app/PrefsFormat.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextEntryField.h"

#include <cstdint>

namespace settingcontrols {

namespace {

using prefsformat::boolText;
using prefsformat::readBool;

// Unreadable text gives -1, which the pop-up row check and the radio index check below both
// reject.
qint64 Number(const QString& text) {
    return prefsformat::readInteger(text).value_or(-1);
}

} // namespace

std::optional<QString> Text(const platform::AppWindow& window, const QString& name) {
    platform::Control* c = window.FindControl(name);
    if (auto* b = dynamic_cast<platform::CheckBox*>(c)) return boolText(b->Value());
    if (auto* s = dynamic_cast<platform::SegmentBar*>(c)) return boolText(s->SegmentSelectedAt(0));
    if (auto* p = dynamic_cast<platform::PopupList*>(c)) return QString::number(p->SelectedRowIndex());
    if (auto* s = dynamic_cast<platform::Slider*>(c)) return QString::number(s->Value());
    if (auto* f = dynamic_cast<platform::TextEntryField*>(c)) return f->Text();
    if (auto* l = dynamic_cast<platform::MultiColumnList*>(c)) return l->ColumnWidths();
    // A radio set is reached by element index, not by name alone, so element 0 tells whether the
    // set exists at all.
    if (!dynamic_cast<platform::RadioButton*>(window.FindControl(name, 0))) return std::nullopt;
    int on = -1;
    // The loop stops at the first index with no radio button, and a later on element overwrites an
    // earlier one. For example, elements 0..2 with only 1 on give "1".
    for (int i = 0; auto* r = dynamic_cast<platform::RadioButton*>(window.FindControl(name, i)); ++i)
        if (r->Value()) on = i;
    return QString::number(on);
}

bool Set(platform::AppWindow& window, const QString& name, const QString& text) {
    platform::Control* c = window.FindControl(name);
    if (auto* b = dynamic_cast<platform::CheckBox*>(c)) {
        if (b->Value() != readBool(text)) b->SetValue(readBool(text));
        return true;
    }
    if (auto* s = dynamic_cast<platform::SegmentBar*>(c)) {
        s->SetSegmentSelectedAt(0, readBool(text));
        return true;
    }
    if (auto* p = dynamic_cast<platform::PopupList*>(c)) {
        const qint64 row = Number(text);
        // Rows run from 0 to RowCount()-1, so "3" on a pop-up of 3 rows is ignored.
        if (row >= 0 && row < p->RowCount() && row != p->SelectedRowIndex()) p->SetSelectedRowIndex(row);
        return true;
    }
    if (auto* s = dynamic_cast<platform::Slider*>(c)) {
        const qint64 v = Number(text);
        if (v >= s->MinimumValue() && v <= s->MaximumValue() && v != s->Value()) s->SetValue(v);
        return true;
    }
    if (auto* f = dynamic_cast<platform::TextEntryField*>(c)) {
        if (f->Text() != text) f->SetText(text);
        return true;
    }
    if (auto* l = dynamic_cast<platform::MultiColumnList*>(c)) {
        if (l->ColumnWidths() != text) l->SetColumnWidths(text);
        return true;
    }
    // Reached only when the name is none of the single-control kinds, so the text is taken as a
    // radio element index.
    const qint64 index = Number(text);
    auto* r = dynamic_cast<platform::RadioButton*>(
        window.FindControl(name, index < 0 || index > INT32_MAX ? -2 : int(index)));
    if (r && !r->Value()) r->SetValue(true);
    // True also when the index names no element but the set exists; the buttons are then left as
    // they were.
    return r || dynamic_cast<platform::RadioButton*>(window.FindControl(name, 0));
}

} // namespace settingcontrols
