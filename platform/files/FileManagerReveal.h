#pragma once
#include "platform/files/FileItem.h"

namespace platform {

// Shows an item selected in the desktop's file manager: the freedesktop
// FileManager1 service over D-Bus when it answers, else the item's folder
// opened with the desktop's handler. The root is opened itself. Not waited
// for.
class FileManagerReveal {
public:
    static void Reveal(const FileItem& item);
};

} // namespace platform
