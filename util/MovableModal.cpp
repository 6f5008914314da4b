/*
 * Lock sets locked, keeps Fncts::DrapMenu in saved and clears it; RefuseClose then either beeps
 * and refuses while locked, or restores the flag and calls Fncts::WAcrashWinClose before allowing
 * the close.
 */
#include "util/MovableModal.h"

#include "platform/SoundClip.h"
#include "util/Fncts.h"

namespace movablemodal {

void Lock(bool& locked, bool& saved) {
    locked = true;
    saved = Fncts::DrapMenu;
    Fncts::DrapMenu = false;
}

bool RefuseClose(platform::AppWindow* window, bool locked, bool saved) {
    if (locked) {
        platform::SystemBeep::Beep();
        return true;
    }
    Fncts::DrapMenu = saved;
    Fncts::WAcrashWinClose(window);
    return false;
}

} // namespace movablemodal
