/*
 * Builds a designed window's controls from a table of rows. Build copies the rows and makes each
 * in turn, so a parent row must come before its children. make checks a row, resolves its caption
 * and tooltip through the text lookup, and picks the control class by kind. makeOne creates a
 * single control or an element of a named set and records it, and design then applies the row's
 * settings. Any broken rule throws std::logic_error naming the row.
 */
#include "platform/controls/Form.h"

#include "platform/controls/BusyWheel.h"
#include "platform/controls/CalendarPicker.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/IconButton.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/MultiLineText.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/Slider.h"
#include "platform/controls/SpinArrows.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"

#include <QRegularExpression>

namespace platform {

namespace {

// The message reads "form row name(index): reason"; the index is negative for a single control.
[[noreturn]] void refuse(const FormRow& row, const QString& why) {
    throw std::logic_error(QStringLiteral("form row %1(%2): %3")
                               .arg(QString::fromUtf8(row.name))
                               .arg(row.index)
                               .arg(why)
                               .toStdString());
}

// Maps to the Alignment enum of the given control class; Default, and any other value, gives
// AlignDefault.
template <class A> A alignment(FormAlign a) {
    switch (a) {
    case FormAlign::Left:
        return A::AlignLeft;
    case FormAlign::Center:
        return A::AlignCenter;
    case FormAlign::Right:
        return A::AlignRight;
    default:
        return A::AlignDefault;
    }
}

// A design text of several lines: CR LF, CR or LF ends a line.
QStringList lines(const QString& text) {
    // "a\r\nb\rc\nd" gives four lines. CR LF is tried first, so it counts as one line end, not
    // two.
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

// Each lock letter present pins that edge, so "LR" pins left and right. make checks that the locks
// hold only these letters.
void place(Control& c, const FormRow& row) {
    c.SetBounds(row.left, row.top, row.width, row.height);
    const QString l = QString::fromLatin1(row.locks);
    c.SetLocks(l.contains('L'), l.contains('T'), l.contains('R'), l.contains('B'));
    c.SetTabIndex(row.tab);
}

// The kind's own settings that come before the place, then the place, then
// the rest: the order a designed window sets them in.
void design(Control& c, const FormRow& row, const QString& shown, const QString& tip) {
    const FormMore& m = row.more;
    // Column count and header come before the bounds; a count of zero keeps the list's own.
    if (auto* list = dynamic_cast<MultiColumnList*>(&c)) {
        if (m.columns > 0) list->SetColumnCount(m.columns);
        list->SetHasHeader(m.header);
        if (!shown.isEmpty()) list->SetInitialValue(shown);
    } else if (auto* b = dynamic_cast<PushButton*>(&c)) {
        b->SetCaption(shown);
    } else if (auto* b = dynamic_cast<CheckBox*>(&c)) {
        b->SetCaption(shown);
    } else if (auto* b = dynamic_cast<RadioButton*>(&c)) {
        b->SetCaption(shown);
    } else if (auto* g = dynamic_cast<GroupBox*>(&c)) {
        g->SetCaption(shown);
    } else if (auto* b = dynamic_cast<IconButton*>(&c)) {
        b->SetCaption(shown);
        // Colours are stored as ARGB values and applied only when the row gives one.
        if (m.textColor) b->SetTextColor(QColor::fromRgba(*m.textColor));
        if (m.backColor) b->SetBackgroundColor(QColor::fromRgba(*m.backColor));
    } else if (auto* l = dynamic_cast<TextLabel*>(&c)) {
        if (m.textColor) l->SetTextColor(QColor::fromRgba(*m.textColor));
        l->SetText(shown);
        if (m.align != FormAlign::Default) l->SetTextAlignment(alignment<TextLabel::Alignment>(m.align));
    } else if (auto* f = dynamic_cast<TextEntryField*>(&c)) {
        if (m.backColor) f->SetBackgroundColor(QColor::fromRgba(*m.backColor));
        if (m.textColor) f->SetTextColor(QColor::fromRgba(*m.textColor));
    } else if (auto* t = dynamic_cast<MultiLineText*>(&c)) {
        if (m.backColor) t->SetBackgroundColor(QColor::fromRgba(*m.backColor));
        if (m.textColor) t->SetTextColor(QColor::fromRgba(*m.textColor));
    }
    // Sets the bounds, locks and tab index between the two groups of settings.
    place(c, row);

    if (auto* list = dynamic_cast<MultiColumnList*>(&c)) {
        // Column widths are set after the bounds, once the list has its size.
        if (m.columnWidths) list->SetColumnWidths(QString::fromUtf8(m.columnWidths));
        list->SetMultipleSelection(m.multipleSelection);
    } else if (auto* f = dynamic_cast<TextEntryField*>(&c)) {
        // A text field gets its text only after it is placed, followed by its alignment, mask and
        // read-only setting.
        f->SetText(shown);
        if (m.align != FormAlign::Default) f->SetTextAlignment(alignment<TextEntryField::Alignment>(m.align));
        if (m.inputMask) f->SetInputMask(QString::fromUtf8(m.inputMask));
        if (m.readOnly) f->SetReadOnly(true);
    } else if (auto* t = dynamic_cast<MultiLineText*>(&c)) {
        t->SetText(shown);
        if (m.readOnly) t->SetReadOnly(true);
    } else if (auto* s = dynamic_cast<SegmentBar*>(&c)) {
        s->SetSelectionStyle(SegmentBar::SelectToggle);
        // Each segment bar row makes a single toggle segment, then sizes the bar to it, which may
        // change the designed size.
        s->AddSegment(shown, m.segmentWidth, false);
        s->SizeToFit();
    } else if (auto* p = dynamic_cast<PopupList*>(&c)) {
        // The rows come from the text's lines, and an empty text adds none; value then picks the
        // selected row.
        if (!shown.isEmpty()) p->AddRows(lines(shown));
        p->SetSelectedRowIndex(m.value);
    } else if (auto* s = dynamic_cast<Slider*>(&c)) {
        // The range is set before the value, and a zero value is left to the slider.
        s->SetMinimumValue(m.minimum);
        s->SetMaximumValue(m.maximum);
        s->SetLineStep(m.lineStep);
        s->SetPageStep(m.pageStep);
        s->SetLiveScroll(m.liveScroll);
        if (m.value) s->SetValue(m.value);
    } else if (auto* b = dynamic_cast<CheckBox*>(&c)) {
        // Any nonzero value checks the box.
        b->SetValue(m.value != 0);
    } else if (auto* b = dynamic_cast<RadioButton*>(&c)) {
        // A zero value leaves the radio button as made; a row can only turn one on.
        if (m.value) b->SetValue(true);
    } else if (auto* b = dynamic_cast<PushButton*>(&c)) {
        // The role makes the button the window's default or cancel button.
        if (m.role == FormRole::Default) b->SetDefault(true);
        if (m.role == FormRole::Cancel) b->SetCancel(true);
    } else if (auto* d = dynamic_cast<DrawingCanvas*>(&c)) {
        if (m.transparent) d->SetTransparent(true);
    }
    // Settings common to every kind come last, with hiding and disabling after everything else.
    if (!tip.isEmpty()) c.SetTooltip(tip);
    if (m.fontSize > 0) c.SetFontSize(m.fontSize);
    if (m.bold) c.SetBold(true);
    if (m.underline) c.SetUnderline(true);
    if (m.noTabStop) c.SetTabStop(false);
    if (m.hidden) c.SetVisible(false);
    if (m.disabled) c.SetEnabled(false);
}

} // namespace

Form::~Form() = default;

// The form owns the copied rows. If any row throws, the unique pointer frees the partly built
// form.
std::unique_ptr<Form> Form::Build(AppWindow* window, std::span<const FormRow> rows, const FormTexts& texts) {
    std::unique_ptr<Form> form(new Form(window));
    form->rows_.assign(rows.begin(), rows.end());
    for (const FormRow& row : form->rows_)
        form->make(row, texts);
    return form;
}

// A negative index looks among single controls. Otherwise the name must belong to a set, and the
// window finds the element by name and index.
Control* Form::Find(const QString& name, int index) const {
    if (index < 0) return singles_.value(name);
    auto it = sets_.find(name);
    if (it == sets_.end()) return nullptr;
    return window_->FindControl(name, index);
}

template <class C>
C* Form::makeOne(const FormRow& row, Control* parent, const QString& shown, const QString& tip) {
    const QString name = QString::fromUtf8(row.name);
    if (row.index < 0) {
        // A single control's name may not match any single control or set made before.
        if (singles_.contains(name) || sets_.count(name)) refuse(row, QStringLiteral("name given twice"));
        C* c = window_->Make<C>(parent);
        c->SetName(name);
        design(*c, row, shown, tip);
        singles_.insert(name, c);
        return c;
    }
    if (singles_.contains(name)) refuse(row, QStringLiteral("name given twice"));
    auto it = sets_.find(name);
    // The first element with a given name creates its set, typed by the control class.
    if (it == sets_.end()) it = sets_.emplace(name, std::make_unique<SetOf<C>>(window_, name)).first;
    auto* held = dynamic_cast<SetOf<C>*>(it->second.get());
    // The cast fails when the name's set was made for another class, for example a PushButton row
    // after a CheckBox row of that name.
    if (!held) refuse(row, QStringLiteral("a set of two kinds"));
    // A row whose index already holds an element is refused.
    if (held->set.Element(row.index)) refuse(row, QStringLiteral("index given twice"));
    // The row is kept whole: a copy of element 0 replays it.
    return held->set.MakeElement(row.index, parent, [row, shown, tip](C& c) { design(c, row, shown, tip); });
}

void Form::make(const FormRow& row, const FormTexts& texts) {
    static const QRegularExpression locks(QStringLiteral("^[LTRB]*$"));
    // The name must be non-null and non-empty.
    if (!row.name || !*row.name) refuse(row, QStringLiteral("no name"));
    // Null locks are checked as "?", which fails; empty locks pass and pin no edge.
    if (!locks.match(QString::fromLatin1(row.locks ? row.locks : "?")).hasMatch())
        refuse(row, QStringLiteral("locks other than L, T, R, B"));
    // Every button is reached by Tab and pressed by Space.
    const bool button = row.kind == FormKind::PushButton || row.kind == FormKind::IconButton ||
                        row.kind == FormKind::SegmentBar;
    if (button && row.more.noTabStop) refuse(row, QStringLiteral("a button out of the tab order"));
    Control* parent = nullptr;
    // The parent must be a single control from an earlier row; set elements are never found here.
    if (row.parent && *row.parent) {
        parent = singles_.value(QString::fromUtf8(row.parent));
        if (!parent) refuse(row, QStringLiteral("parent %1 not built before").arg(row.parent));
    }
    auto lookup = [&](const char* key) {
        // The row is refused when there is no lookup function or the lookup has no text for the
        // key.
        std::optional<QString> t = texts ? texts(QString::fromUtf8(key)) : std::nullopt;
        if (!t) refuse(row, QStringLiteral("no text key %1").arg(key));
        return *t;
    };
    QString shown;
    // A caption key is looked up and takes precedence; otherwise a literal text is used as it
    // stands.
    if (row.caption && *row.caption)
        shown = lookup(row.caption);
    else if (row.more.text)
        shown = QString::fromUtf8(row.more.text);
    // Tooltips are always keys to look up.
    const QString tip = row.more.tooltip ? lookup(row.more.tooltip) : QString();

    // Each kind is made with its own class, and the made control is reached later through Find.
    switch (row.kind) {
    case FormKind::BusyWheel:
        makeOne<BusyWheel>(row, parent, shown, tip);
        break;
    case FormKind::CalendarPicker:
        makeOne<CalendarPicker>(row, parent, shown, tip);
        break;
    case FormKind::CheckBox:
        makeOne<CheckBox>(row, parent, shown, tip);
        break;
    case FormKind::DrawingCanvas:
        makeOne<DrawingCanvas>(row, parent, shown, tip);
        break;
    case FormKind::GroupBox:
        makeOne<GroupBox>(row, parent, shown, tip);
        break;
    case FormKind::IconButton:
        makeOne<IconButton>(row, parent, shown, tip);
        break;
    case FormKind::MultiColumnList:
        makeOne<MultiColumnList>(row, parent, shown, tip);
        break;
    case FormKind::MultiLineText:
        makeOne<MultiLineText>(row, parent, shown, tip);
        break;
    case FormKind::PopupList:
        makeOne<PopupList>(row, parent, shown, tip);
        break;
    case FormKind::PushButton:
        makeOne<PushButton>(row, parent, shown, tip);
        break;
    case FormKind::RadioButton:
        makeOne<RadioButton>(row, parent, shown, tip);
        break;
    case FormKind::SegmentBar:
        makeOne<SegmentBar>(row, parent, shown, tip);
        break;
    case FormKind::Slider:
        makeOne<Slider>(row, parent, shown, tip);
        break;
    case FormKind::SpinArrows:
        makeOne<SpinArrows>(row, parent, shown, tip);
        break;
    case FormKind::TextEntryField:
        makeOne<TextEntryField>(row, parent, shown, tip);
        break;
    case FormKind::TextLabel:
        makeOne<TextLabel>(row, parent, shown, tip);
        break;
    }
}

} // namespace platform
