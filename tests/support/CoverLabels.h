#pragma once
// The check that a window's opening has made its cover-label pair.
#include <cstdint>
#include <functional>

namespace platform {
class TextLabel;
}

namespace testsupport {

// Elements 0 and 1 named "LabBlockUI" and "LabBlockUI1", both hidden, red,
// showing " " over the window's 16 x 16 top left corner, and no element 2.
void ExpectCoverPair(const std::function<platform::TextLabel*(int64_t)>& element);

} // namespace testsupport
