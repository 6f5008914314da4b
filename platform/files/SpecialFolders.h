#pragma once
#include "platform/files/FileItem.h"

namespace platform {

// The user's folders, after the XDG rules (the XDG_* variables are honoured).
class SpecialFolders {
public:
    // $XDG_DATA_HOME, else ~/.local/share. Given even when missing.
    static FileItem ApplicationData();
    // $XDG_CONFIG_HOME, else ~/.config. Given even when missing.
    static FileItem Preferences();
    // The XDG documents folder when it is set up and exists, else none.
    static FileItem Documents();
};

} // namespace platform
