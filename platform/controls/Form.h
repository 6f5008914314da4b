#pragma once
// Forms as data: a window's controls are one table of rows that Form::Build
// makes in order; the window binds its handlers afterwards, in a place of its
// own. A row names the control's kind, name, set index (-1 for a single
// control), parent group (by name, "" for the window), place and size in the
// window's content coordinates, locked edges ("L", "T", "R", "B" in any
// order), tab index and the text key of what it shows. Optional settings go
// in a last brace of designated fields, in their declared order:
//
//   using K = platform::FormKind;
//   const platform::FormRow kRows[] = {
//       // kind         name            index parent   left top  w    h    locks  tab caption key
//       {K::GroupBox,    "GroupBoxNom",    -1, "",            20, 261, 566, 126, "LRB", 6, "GrBoxNom"},
//       {K::CheckBox,    "CheckBoxCasse",  -1, "GroupBoxNom", 365, 358, 50, 20, "RB", 15, "ChBoxCasse",
//        {.tooltip = "ChBoxCasse_HT", .value = 1}},
//       {K::RadioButton, "RadioButtMode",   0, "GroupBoxNom", 34, 286, 120, 20, "LB", 0, "RdButtA",
//        {.value = 1}},
//       {K::PushButton,  "PushButtOK",     -1, "",           300, 200, 80, 20, "RB", 3, "", {.text = "OK",
//        .role = platform::FormRole::Default}},
//   };
//   void MyWindow::BuildForm() {
//       form_ = platform::Form::Build(this, kRows, Localisation::FormText);
//       RB_BIND(*form_, CheckBox, CheckBoxCasse, ValueChanged); // CheckBoxCasse_ValueChanged
//       RB_BIND(*form_, RadioButton, RadioButtMode, ValueChanged); // every element, copies too
//       platform::ApplyTabOrder(this);
//   }
//
// Rows that share a name and give an index make one control set (Set<C>()):
// a copy of element 0 is made from its row. A parent is built before its
// children. Build refuses (std::logic_error) an unknown parent or text key, a
// name given twice, a set of two kinds and a locks text with other letters.
#include "platform/controls/AppWindow.h"
#include "platform/controls/ControlSet.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

enum class FormKind {
    BusyWheel,
    CalendarPicker,
    CheckBox,
    DrawingCanvas,
    GroupBox,
    IconButton,
    MultiColumnList,
    MultiLineText,
    PopupList,
    PushButton,
    RadioButton,
    SegmentBar,
    Slider,
    SpinArrows,
    TextEntryField,
    TextLabel,
};

// The alignment of a text field's or label's text.
enum class FormAlign { Default, Left, Center, Right };
// What Return and Escape press.
enum class FormRole { None, Default, Cancel };

// Settings a row may add. What "text" means follows the kind: a button's, box's
// or group's caption, a label's or field's text, a popup's rows (one a line),
// a list's headings (tab-separated), a segment bar's one segment.
struct FormMore {
    const char* text = nullptr;    // shown as written (UTF-8), when the row has no caption key
    const char* tooltip = nullptr; // text key
    int value = 0;                 // check or radio: 1 on; popup: selected row; slider: value
    bool hidden = false;
    bool disabled = false;
    bool noTabStop = false;
    FormRole role = FormRole::None;
    FormAlign align = FormAlign::Default;
    double fontSize = 0; // points; 0: the system size
    bool bold = false;
    std::optional<QRgb> textColor = std::nullopt;
    std::optional<QRgb> backColor = std::nullopt;
    bool readOnly = false;
    const char* inputMask = nullptr;
    int segmentWidth = 0; // segment bar: one toggle segment this wide, the bar sized to it
    // Slider range and steps.
    int minimum = 0, maximum = 0, lineStep = 0, pageStep = 0;
    bool liveScroll = false;
    // List: column count, widths ("40,*,25%"), header shown, several rows chosen.
    int columns = 0;
    const char* columnWidths = nullptr;
    bool header = false;
    bool multipleSelection = false;
    bool transparent = false; // drawing canvas
    bool underline = false;
};

struct FormRow {
    FormKind kind;
    const char* name;
    int index;          // element of the set of that name; -1: a single control
    const char* parent; // the group's name; "" for the window
    int left, top, width, height;
    const char* locks; // edges held: any of "LTRB"; "" none
    int tab;
    const char* caption; // text key of what the control shows; "" none (see FormMore::text)
    FormMore more = {};
};

// A text key's text; none for a name that is no key.
using FormTexts = std::function<std::optional<QString>(const QString& key)>;

class Form {
public:
    // Makes the controls of the rows in the window, in row order.
    static std::unique_ptr<Form> Build(AppWindow* window, std::span<const FormRow> rows,
                                       const FormTexts& texts);
    ~Form();

    AppWindow* Window() const { return window_; }
    const std::vector<FormRow>& Rows() const { return rows_; }

    // The control of a row (index -1: a single control), or none.
    Control* Find(const QString& name, int index = -1) const;
    // A single control of that kind; throws when the form has none.
    template <class C> C* Get(const QString& name) const {
        auto* c = dynamic_cast<C*>(Find(name));
        if (!c) throw std::logic_error("form: no control " + name.toStdString() + " of that kind");
        return c;
    }
    // The set of that name; throws when the form has no set of that kind.
    template <class C> ControlSet<C>& Set(const QString& name) const {
        auto it = sets_.find(name);
        auto* held = it == sets_.end() ? nullptr : dynamic_cast<SetOf<C>*>(it->second.get());
        if (!held) throw std::logic_error("form: no control set " + name.toStdString() + " of that kind");
        return held->set;
    }

    // Binds an event of the control of that name, or of every element of the
    // set of that name (copies made later too), to a member of the window
    // class; the handler's name is kept in Bound(). RB_BIND spells it.
    template <class C, class Event, class W, class M>
    void Bind(const QString& name, const QString& handler, Event C::*event, W* self, M method) {
        auto bind = [event, self, method](C& c) {
            c.*event = [self, method](auto&&... a) -> decltype(auto) {
                return (self->*method)(std::forward<decltype(a)>(a)...);
            };
        };
        if (sets_.count(name)) {
            Set<C>(name).SetBinding(std::move(bind)); // the elements made so far and the later ones
        } else {
            bind(*Get<C>(name));
        }
        bound_ << handler;
    }
    // Records a handler bound by hand (an object with no place on the window).
    void NoteBound(const QString& handler) { bound_ << handler; }
    // The handlers bound, as "Name_Event".
    const QStringList& Bound() const { return bound_; }

private:
    struct SetHolder {
        virtual ~SetHolder() = default;
    };
    template <class C> struct SetOf : SetHolder {
        SetOf(AppWindow* w, const QString& n) : set(w, n) {}
        ControlSet<C> set;
    };

    explicit Form(AppWindow* window) : window_(window) {}
    void make(const FormRow& row, const FormTexts& texts);
    template <class C>
    C* makeOne(const FormRow& row, Control* parent, const QString& shown, const QString& tip);

    AppWindow* window_;
    std::vector<FormRow> rows_;
    QHash<QString, Control*> singles_;
    std::map<QString, std::unique_ptr<SetHolder>> sets_;
    QStringList bound_;
};

} // namespace platform

// Binds the window's handler Name_Event to the event Event of the control (or
// the set) Name of kind platform::Kind.
#define RB_BIND(form, Kind, Name, Event)                                                                     \
    (form).Bind(QStringLiteral(#Name), QStringLiteral(#Name "_" #Event), &platform::Kind::Event, this,       \
                &std::remove_pointer_t<decltype(this)>::Name##_##Event)
