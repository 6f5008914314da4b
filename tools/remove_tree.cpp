// The scripts' removal of the folders they made: the tests' own removal
// (tests/support/RemoveTree), which never leaves the tree it is given. Built
// and run by tools/remove_tree.sh.
//   remove_tree PATH...               removes them now
//   remove_tree --after PID PATH...   returns at once; removes them once the
//                                     process PID has ended, however it ends
// What stays is named on standard error, and ends the removal with 1.
#include "RemoveTree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int RemoveAll(char** paths, int count) {
    int rc = 0;
    for (int i = 0; i < count; ++i)
        if (!testsupport::RemoveAndTell(paths[i])) rc = 1;
    return rc;
}

int RemoveAfter(const char* pidText, char** paths, int count) {
    char* end = nullptr;
    const long pid = std::strtol(pidText, &end, 10);
    if (*pidText == '\0' || *end != '\0' || pid <= 0) {
        std::fprintf(stderr, "remove_tree: not a process number: %s\n", pidText);
        return 2;
    }
    // The pidfd names that process alone, whatever number comes free later.
    const int program = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (program < 0) {
        std::perror("remove_tree: the process to wait for");
        return 2;
    }
    const bool started =
        testsupport::StartWatcher(program, -1, std::vector<std::string>(paths, paths + count));
    ::close(program);
    if (!started) std::fprintf(stderr, "remove_tree: no watcher could start\n");
    return started ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--after") == 0) return RemoveAfter(argv[2], argv + 3, argc - 3);
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: remove_tree PATH... | remove_tree --after PID PATH...\n");
        return 2;
    }
    return RemoveAll(argv + 1, argc - 1);
}
