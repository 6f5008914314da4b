// The scripts' removal of the folders they made: the tests' own removal
// (tests/support/RemoveTree), which never leaves the tree it is given. Built
// and run by tools/remove_tree.sh.
//   remove_tree PATH...               removes them now
//   remove_tree --after PID PATH...   returns at once; removes them once the
//                                     process PID has ended, however it ends
// What stays is named on standard error, and ends the removal with 1.
#include "RemoveTree.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int RemoveAll(char** paths, int count) {
    int rc = 0;
    for (int i = 0; i < count; ++i) {
        const auto left = testsupport::RemoveTreeAt(paths[i]);
        if (left.empty()) continue;
        std::fprintf(stderr, "%s could not be removed; left:\n%s", paths[i],
                     testsupport::Describe(left).c_str());
        rc = 1;
    }
    return rc;
}

// A watcher out of the caller's session and process tree, so that a kill
// of the caller and its children leaves it; it waits on the caller's pidfd,
// which names that process alone.
int RemoveAfter(const char* pidText, char** paths, int count) {
    char* end = nullptr;
    const long pid = std::strtol(pidText, &end, 10);
    if (*pidText == '\0' || *end != '\0' || pid <= 0) {
        std::fprintf(stderr, "remove_tree: not a process number: %s\n", pidText);
        return 2;
    }
    const int program = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (program < 0) {
        std::perror("remove_tree: the process to wait for");
        return 2;
    }
    const pid_t first = ::fork();
    if (first < 0) {
        std::perror("remove_tree: no watcher could start");
        return 2;
    }
    if (first == 0) {
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            ::signal(sig, SIG_IGN);
        // Its standard error stays, to tell what could not be removed; it
        // holds nothing else of the caller's open.
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(program, 3);
        ::close_range(4, ~0U, 0);
        pollfd gone{3, POLLIN, 0};
        while (::poll(&gone, 1, -1) < 0)
            if (errno != EINTR) ::_exit(2);
        ::_exit(RemoveAll(paths, count));
    }
    ::close(program);
    int status = 0;
    while (::waitpid(first, &status, 0) < 0)
        if (errno != EINTR) return 2;
    return 0;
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
