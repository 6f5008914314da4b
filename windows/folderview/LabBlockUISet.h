#pragma once
// The hidden blocking-label set that each secondary window holds: one designed
// label, paired at the window's opening with a copy that covers it, and handed
// to the window-blocking bookkeeping. Shared by the folder view settings,
// folder-cleaning, refresh, preferences and About windows.
#include "platform/ControlSet.h"
#include "platform/TextLabel.h"

#include <cstdint>
#include <functional>
#include <vector>

class LabBlockUISet {
public:
    explicit LabBlockUISet(platform::AppWindow* window);

    // Builds the designed element 0 (hidden "UI" at 0, 0, 16 x 16, red) with
    // the window's tab index for it, and binds the opening handler to it and
    // to every later copy.
    platform::TextLabel* Build(int tabIndex, std::function<void(platform::TextLabel&)> opening);

    // The element of that index, or none; an element keeps its index when the
    // bookkeeping renames it.
    platform::TextLabel* Element(int64_t index) const;
    platform::TextLabel* operator()(int64_t index) const { return Element(index); }
    int64_t Count() const { return int64_t(elements_.size()); }

    // The copy of element 0 as designed; it joins the set as its next element.
    platform::TextLabel* Clone();

    // The opening step that every secondary window binds to its labels: the
    // first opening makes element 1 and registers the pair; a third element is
    // reported; anything else changes nothing.
    void Opening(platform::TextLabel& label);

    // Raises the opening event of every element, as the window does when it
    // opens.
    void RaiseOpenings();

private:
    platform::AppWindow* window_;
    platform::ControlSet<platform::TextLabel> set_;
    std::vector<platform::TextLabel*> elements_;
};
