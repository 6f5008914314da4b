#pragma once
// Removes a tree that the tests made, for the super-user too, and acts on
// nothing else: it works only through folders it holds open, never follows
// a link, never enters another file system, and detaches only a mount that
// it opened itself. Plain C++ with no toolkit, so that the scripts can build
// it alone (tools/remove_tree.sh).
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct Leftover {
    std::string path; // the bytes of the path, as they are
    std::string why;
};

// Called with each entry's path just before it is examined: where a test
// changes the tree at that moment.
using RemovalHook = std::function<void(const std::string& path)>;

// Removes the item at path and everything below it, at any depth and with a
// few descriptors: folders closed to their owner are opened, immutable and
// append-only flags are cleared, and a file system mounted below is
// detached, all through what was opened. What could not go is returned;
// nothing there is no failure.
std::vector<Leftover> RemoveTreeAt(const std::string& path, const RemovalHook& hook = {});

// One line per leftover, for a report.
std::string Describe(const std::vector<Leftover>& left);

// RemoveTreeAt, telling on standard error what stays; true when nothing does.
bool RemoveAndTell(const std::string& path);

// Starts a watcher out of this process's session and process tree, so that a
// kill of the process and its children leaves it. Once the process that the
// pidfd `program` names has ended (-1: once every writer of `names` is gone),
// it removes `folders` and those named meanwhile on `names` (a pipe's read
// end, one path a line; -1 for none), as RemoveAndTell does, on this
// process's standard error. False when it could not start; the caller's
// descriptors stay the caller's to close.
bool StartWatcher(int program, int names, std::vector<std::string> folders);

} // namespace testsupport
