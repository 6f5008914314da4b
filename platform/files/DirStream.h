#pragma once
// A folder's stream of entries, closed however its reading ends: a name
// that cannot be stored (memory running out) ends it by an exception, and
// the stream and its descriptor must not stay open for the program's life.
#include <dirent.h>
#include <memory>

namespace platform {

struct CloseDirStream {
    void operator()(DIR* d) const noexcept { ::closedir(d); }
};
using DirStream = std::unique_ptr<DIR, CloseDirStream>;

} // namespace platform
