#pragma once
#include "platform/controls/AppWindow.h"
#include "platform/controls/Control.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>

namespace platform {

// Controls of one kind that share a name and their handlers, told apart by an
// index. Each element is registered in the window under the set's name and
// its index. A set can make a new element as a copy of element 0's design
// (not of its present state), which takes the next free index.
template <class C> class ControlSet {
public:
    using Design = std::function<void(C&)>;
    using Binding = std::function<void(C&)>;

    ControlSet(AppWindow* window, const QString& name) : window_(window), name_(name) {}

    QString Name() const { return name_; }
    // Binds each element's events (made before, and made after).
    void SetBinding(Binding bind) {
        bind_ = std::move(bind);
        if (bind_)
            for (auto& [index, c] : made_)
                bind_(*c);
    }

    // Builds a designed element: made, registered under (name, index), given
    // its design, then bound.
    C* MakeElement(int64_t index, Control* parent, Design design) {
        if (index < 0) throw std::invalid_argument("ControlSet: negative index");
        if (Element(index)) throw std::logic_error("ControlSet: index already used");
        C* c = window_->Make<C>(parent);
        c->SetName(name_);
        c->SetIndex(int(index));
        if (design) design(*c);
        if (index == 0) {
            design0_ = design;
            parent0_ = parent;
        }
        if (bind_) bind_(*c);
        made_[index] = c;
        return c;
    }

    // The element of that index, or none.
    C* Element(int64_t index) const {
        if (index < 0 || index > INT32_MAX) return nullptr;
        auto it = made_.find(index);
        if (it != made_.end()) return it->second;
        return dynamic_cast<C*>(window_->FindControl(name_, int(index)));
    }
    C* operator()(int64_t index) const { return Element(index); }

    int64_t Count() const {
        int64_t n = 0;
        for (int i = 0; i < window_->ControlCount(); ++i) {
            Control* c = window_->ControlAt(i);
            if (c->Name() == name_ && c->Index() >= 0 && dynamic_cast<C*>(c)) ++n;
        }
        return n;
    }
    int64_t HighestIndex() const {
        int64_t h = -1;
        for (int i = 0; i < window_->ControlCount(); ++i) {
            Control* c = window_->ControlAt(i);
            if (c->Name() == name_ && dynamic_cast<C*>(c)) h = std::max<int64_t>(h, c->Index());
        }
        return h;
    }

    // A copy of element 0 as designed, registered with the next free index.
    C* CloneElement0() {
        if (!design0_ && !Element(0)) throw std::logic_error("ControlSet: no element 0 to copy");
        const int64_t index = HighestIndex() + 1;
        C* c = window_->Make<C>(parent0_);
        c->SetName(name_);
        c->SetIndex(int(index));
        if (design0_) design0_(*c);
        c->SetIndex(int(index)); // the form names index 0; the copy keeps its own
        if (bind_) bind_(*c);
        made_[index] = c;
        return c;
    }

private:
    AppWindow* window_;
    QString name_;
    Binding bind_;
    Design design0_;
    Control* parent0_ = nullptr;
    std::map<int64_t, C*> made_; // the elements live as long as their window
};

} // namespace platform
