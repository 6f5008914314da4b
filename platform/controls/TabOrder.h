#pragma once
#include <vector>

namespace platform {

class AppWindow;
class Control;

// The order in which Tab visits a window's controls: among the controls of
// one parent by tab index (build order between equal indexes), a group's
// children right after the group itself.
std::vector<Control*> TabSequence(const AppWindow* window);
// Chains the focus of the controls that take it in that order.
void ApplyTabOrder(AppWindow* window);

} // namespace platform
