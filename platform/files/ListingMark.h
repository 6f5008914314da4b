#pragma once
#include <ctime>

namespace platform {

// Tells whether a folder's names, read once, are still its names, from the
// folder's change time alone. That time moves in steps (a clock tick; one
// second on ext2 with small inodes, two on FAT), so a change in the same step
// as the one before leaves it as it was: the names are trusted by it only
// when they were read more than a step after it. A network file system keeps
// another machine's times and changes: its names are never trusted by them.
class ListingMark {
public:
    ListingMark() = default; // trusts nothing
    // Taken through the open folder just before its names are read.
    static ListingMark Before(int folderFd);
    // From the folder's change time and the moment its names were then read,
    // on a file system whose times come from this machine's clock or not.
    static ListingMark Of(const timespec& changed, const timespec& readAt, bool localClock);

    // The names read after the mark still stand when the folder's change
    // time is now this one.
    bool Holds(const timespec& changedNow) const;
    // The folder's times come from this machine, and its changes through it.
    bool LocalClock() const { return local_; }

private:
    timespec changed_ = {};
    bool tells_ = false;
    bool local_ = false;
};

// Whether the open item's file system keeps its times by this machine's clock
// and sees every change through this machine (not a network file system).
bool KeepsLocalTimes(int fd);

} // namespace platform
