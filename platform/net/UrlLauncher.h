#pragma once
#include <QString>
#include <functional>

namespace platform {

// Opens a web or mail address with the desktop's default program. Only
// http, https and mailto addresses are opened; false for any other or when
// nothing took it. Not waited for.
class UrlLauncher {
public:
    static bool Open(const QString& url);
    // Tests see the addresses that would be opened; empty gives back the desktop.
    static void SetOpenerForTests(std::function<bool(const QString&)> opener);
};

} // namespace platform
