#pragma once
#include "platform/controls/AppWindow.h"

#include <memory>

namespace platform {

// A window remembered without being kept: it reads as none once the window
// has closed, so a later window made at the same address is never taken for it.
class WindowRef {
public:
    WindowRef() = default;
    WindowRef(AppWindow* w) { *this = w; } // NOLINT: converts like the pointer it stands for
    WindowRef& operator=(AppWindow* w) {
        w_ = w;
        alive_ = w ? std::weak_ptr<bool>(w->alive_) : std::weak_ptr<bool>();
        return *this;
    }
    AppWindow* get() const {
        const std::shared_ptr<bool> alive = alive_.lock();
        return alive && *alive && !w_->IsClosed() ? w_ : nullptr;
    }
    operator AppWindow*() const { return get(); } // NOLINT
    AppWindow* operator->() const { return get(); }

private:
    AppWindow* w_ = nullptr;
    std::weak_ptr<bool> alive_;
};

} // namespace platform
