#pragma once
// The lock that a movable-modal window (About, preferences) holds from its
// opening until one of its own buttons closes it: the idle flag is saved and
// held down meanwhile, and every other close request is refused with a beep.
namespace platform {
class AppWindow;
}

namespace movablemodal {

// At opening: locked, the idle flag saved into saved and cleared.
void Lock(bool& locked, bool& saved);
// The close request: true (refused, with a beep) while locked; otherwise the
// idle flag gets its saved value back and the close is allowed.
bool RefuseClose(platform::AppWindow* window, bool locked, bool saved);

} // namespace movablemodal
