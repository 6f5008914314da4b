/*
 * Keeps a window's cover labels as a growing list of TextLabel pointers in index order. Build
 * makes the hidden designed element 0 and binds the opening handler. Clone appends copies of
 * element 0 at the next index. RaiseOpenings fires each element's opening event, which reaches
 * CoverLabelsOpening through Opening. That step makes element 1 on the first opening and hands the
 * opening label and its copy to Fncts::CmLabBlockUI. Build has to come first, since elements_ is
 * empty until it runs.
 */
#include "util/LabBlockUISet.h"

#include "util/Fncts.h"

LabBlockUISet::LabBlockUISet(platform::AppWindow* window, LabBlockDesign design)
    : window_(window), design_(std::move(design)), set_(window, design_.name) {}

platform::TextLabel* LabBlockUISet::Build(int tabIndex, std::function<void(platform::TextLabel&)> opening) {
    // The binding goes into the set before element 0 is made, so the new label already carries the
    // caller's opening handler.
    set_.SetBinding([opening](platform::TextLabel& l) { l.Opening = opening; });
    // The design is captured by value, so the styling lambda uses its own copy of the colour,
    // position and text.
    auto* l = set_.MakeElement(0, nullptr, [tabIndex, d = design_](platform::TextLabel& l) {
        l.SetTextColor(d.colour);
        l.SetBounds(d.left, d.top, 16, 16);
        l.SetText(d.text);
        l.SetTextAlignment(platform::TextLabel::AlignCenter);
        l.SetMultiline(false);
        l.SetSelectable(false);
        l.SetLocks(true, true, false, false);
        l.SetTabIndex(tabIndex);
        l.SetTabStop(true);
        l.SetVisible(false);
    });
    // assign(1, l) drops any earlier entries, so a repeated Build starts the list again with only
    // this label at index 0.
    elements_.assign(1, l);
    return l;
}

platform::TextLabel* LabBlockUISet::Element(int64_t index) const {
    // Negative and past-the-end indexes give nullptr; CoverLabelsOpening uses this to test whether
    // elements 1 and 2 exist.
    if (index < 0 || index >= int64_t(elements_.size())) return nullptr;
    return elements_[size_t(index)];
}

platform::TextLabel* LabBlockUISet::Clone() {
    auto* l = set_.CloneElement0();
    // The copy's index is the list size before push_back, so the first clone after Build gets
    // index 1.
    l->SetIndex(int(elements_.size()));
    elements_.push_back(l);
    return l;
}

void LabBlockUISet::Opening(platform::TextLabel& label) {
    CoverLabelsOpening(
        window_, design_.name, [this](int64_t i) { return Element(i); }, [this] { return Clone(); }, label);
}

void LabBlockUISet::RaiseOpenings() {
    // A copy is made by the first opening; later elements need no event.
    const std::vector<platform::TextLabel*> now = elements_;
    for (platform::TextLabel* l : now)
        l->RaiseOpening();
}

void CoverLabelsOpening(platform::AppWindow* window, const QString& name,
                        const std::function<platform::TextLabel*(int64_t)>& element,
                        const std::function<platform::TextLabel*()>& copyOfElement0,
                        platform::TextLabel& label) {
    // Which element opens plays no part.
    if (!element(1)) {
        // No element 1 yet: the copy is made, joins the set as element 1, and is registered with
        // the opening label under action 0.
        platform::TextLabel* copy = copyOfElement0();
        Fncts::CmLabBlockUI(0, window, &label, copy);
        return;
    }
    // With element 1 present, an element 2 is reported as a consistency error naming the set;
    // otherwise the opening changes nothing.
    if (element(2))
        Fncts::ConsistencyMessage(
            QStringLiteral("Error !\nPlease contact the authors.\n%1, %1(2) is not Nil").arg(name));
}
