#pragma once
// The hidden blocking-label set that the main window and each secondary window
// hold: one designed label, paired at the window's opening with a copy that
// covers it, and handed to the window-blocking bookkeeping. The date picker
// holds a second set, "HI".
#include "platform/controls/ControlSet.h"
#include "platform/controls/TextLabel.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// What tells one set's designed label from another's.
struct LabBlockDesign {
    QString name;  // the set's name, also in its report of a third element
    QString text;  // the designed text
    QColor colour; // the text colour
    int left = 0, top = 0;

    static LabBlockDesign UI() {
        return {QStringLiteral("LabBlockUI"), QStringLiteral("UI"), QColor(255, 0, 0), 0, 0};
    }
    static LabBlockDesign HI() {
        return {QStringLiteral("LabBlockHI"), QStringLiteral("HI"), QColor(0xFF, 0x26, 0x00), 288, 0};
    }
};

// The opening step that every window binds to its cover labels (name is the
// set's): the first opening makes element 1 as a copy of element 0 and
// registers the pair; a third element is reported; anything else changes
// nothing.
void CoverLabelsOpening(platform::AppWindow* window, const QString& name,
                        const std::function<platform::TextLabel*(int64_t)>& element,
                        const std::function<platform::TextLabel*()>& copyOfElement0,
                        platform::TextLabel& label);

class LabBlockUISet {
public:
    explicit LabBlockUISet(platform::AppWindow* window, LabBlockDesign design = LabBlockDesign::UI());

    // Builds the designed element 0 (hidden, 16 x 16, centred; "UI" red at
    // 0, 0 by default) with the window's tab index for it,
    // and binds the opening handler to it and to every later copy.
    platform::TextLabel* Build(int tabIndex, std::function<void(platform::TextLabel&)> opening);

    // The element of that index, or none; an element keeps its index when the
    // bookkeeping renames it.
    platform::TextLabel* Element(int64_t index) const;
    platform::TextLabel* operator()(int64_t index) const { return Element(index); }
    int64_t Count() const { return int64_t(elements_.size()); }

    // The copy of element 0 as designed; it joins the set as its next element.
    platform::TextLabel* Clone();

    // The opening step of the set (CoverLabelsOpening).
    void Opening(platform::TextLabel& label);

    // Raises the opening event of every element, as the window does when it
    // opens.
    void RaiseOpenings();

private:
    platform::AppWindow* window_;
    LabBlockDesign design_;
    platform::ControlSet<platform::TextLabel> set_;
    std::vector<platform::TextLabel*> elements_;
};
