#pragma once
#include "platform/files/FileItem.h"

#include <cstdint>

struct stat;
struct statx;

namespace platform {

// What an item is, whatever it is called now: device, inode and kind, and
// when it was made. none (IsNull) for no item.
//
// An inode number alone does not tell an item: ext4 hands a freed number
// back at once, so a file deleted and made anew at a path has its old number;
// and through FUSE, or on FAT and exFAT, an item takes a new number each time
// the kernel has forgotten it. So the birth time counts where the file system
// gives one; else the change time, with the modification time and the size
// for file systems whose change time has whole seconds.
struct ItemIdentity {
    enum class Kind : uint8_t { None, File, Folder, Link, Other };
    uint64_t device = 0;
    uint64_t inode = 0;
    // The birth time in nanoseconds where `born`, else a digest of the
    // change and modification times and the size; none without `timed`.
    uint64_t stamp = 0;
    Kind kind = Kind::None;
    bool timed = false;
    bool born = false;

    bool IsNull() const { return kind == Kind::None; }
    // The same node now: device, inode and kind, as a walk of the program's
    // own tells what it made a moment ago.
    bool operator==(const ItemIdentity& o) const {
        return device == o.device && inode == o.inode && kind == o.kind;
    }
    // Whether now, read at the place where this was read, is still this
    // item. numbered: whether the file system keeps its items' numbers. A
    // folder's times move with what it holds: a folder is told by its number
    // and its birth time only.
    bool Still(const ItemIdentity& now, bool numbered) const;
    // The same, for an item the user chose: a folder that neither a number
    // nor a birth time tells must also have kept its times.
    bool Untouched(const ItemIdentity& now, bool numbered) const;

    // The item itself, links not followed; none when it is not there.
    static ItemIdentity Of(const FileItem& item);
    static ItemIdentity Of(const struct ::statx& sx);
    // Device, inode and kind only (no time).
    static ItemIdentity Of(const struct ::stat& st);
    // Whether the file system of the item open as fd, or of the item at that
    // path, keeps the numbers of its items while they are not in use.
    static bool NumbersKept(int fd);
    static bool NumbersKeptAt(const FileItem& item);
};

} // namespace platform
