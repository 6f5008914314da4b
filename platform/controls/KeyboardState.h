#pragma once

namespace platform {

// The modifier keys of the input event being handled (the last one taken
// from the queue). Tests may fix them.
class KeyboardState {
public:
    static bool AltKey();
    static bool ControlKey();
    static bool ShiftKey();

    static void Override(bool alt, bool control, bool shift);
    static void ClearOverride();
};

} // namespace platform
