#pragma once
#include "platform/files/FileItem.h"

#include <cstdint>

struct stat;

namespace platform {

// What an item is, whatever it is called now: device, inode and kind. Equal
// identities are one item; none (IsNull) for no item.
struct ItemIdentity {
    enum class Kind : uint8_t { None, File, Folder, Link, Other };
    uint64_t device = 0;
    uint64_t inode = 0;
    Kind kind = Kind::None;

    bool IsNull() const { return kind == Kind::None; }
    bool operator==(const ItemIdentity&) const = default;
    // The item itself, links not followed; none when it is not there.
    static ItemIdentity Of(const FileItem& item);
    static ItemIdentity Of(const struct ::stat& st);
};

} // namespace platform
