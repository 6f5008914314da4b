#include "platform/runtime/WorkerThread.h"

#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using platform::WorkerThread;
using platform::YieldPoint;

TEST(WorkerThreadEnd, DestroyingAWorkerWhoseBodyCatchesEverythingEndsItsRun) {
    // Program code turns failures into results with catch-all handlers that
    // hold yield points: the stop must still reach the body's end.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "yielding");
        int caught = 0;
        bool ended = false;
        {
            WorkerThread worker([&] {
                for (int i = 0; i < 3; ++i) {
                    try {
                        for (;;) {
                            if (paused)
                                WorkerThread::Current()->Pause();
                            else
                                YieldPoint();
                        }
                    } catch (...) {
                        ++caught;
                    }
                }
                ended = true;
            });
            worker.Start();
            ASSERT_TRUE(testsupport::PumpUntil([&] {
                return worker.ThreadState() ==
                       (paused ? WorkerThread::State::Paused : WorkerThread::State::Running);
            }));
            testsupport::PumpFor(20);
            ASSERT_EQ(caught, 0);
        }
        EXPECT_EQ(caught, 3);
        EXPECT_TRUE(ended);
    }
}

TEST(WorkerThreadEnd, AWorkerDestroyedBeforeItsFirstSliceNeverRunsItsBody) {
    bool ran = false;
    {
        WorkerThread worker([&] { ran = true; });
        worker.Start();
    }
    testsupport::PumpFor(20);
    EXPECT_FALSE(ran);
}

namespace {
// Each level keeps a frame of its own that the compiler cannot fold away.
int Recurse(int depth) {
    volatile char frame[200];
    frame[0] = char(depth);
    if (depth == 0) return frame[0];
    return Recurse(depth - 1) + frame[0];
}

// A sanitizer catches the overflow itself and ends the process with an error.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif
} // namespace

TEST(WorkerThreadEnd, ARecursionPastTheStackFaultsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child overflows a 1 MiB worker stack with 10,000 levels of 200-byte
    // frames, over memory it had just taken below that stack: without a guard
    // zone the recursion would write over it and go on.
    auto faulted = [](int status) {
        if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGSEGV;
        return kUnderSanitizer && WIFEXITED(status) && WEXITSTATUS(status) != 0;
    };
    EXPECT_EXIT(
        {
            alarm(20);
            WorkerThread worker([] { std::printf("%d", Recurse(10000)); });
            worker.Start();
            std::vector<char> below(8 << 20, 1);
            testsupport::PumpUntil([&] { return !worker.IsRunning(); }, 10000);
            std::fprintf(stderr, "%d", below[12345]);
            std::_Exit(0);
        },
        faulted, "");
}

TEST(WorkerThreadEnd, DestroyingAWorkerThatSwallowsItsStopReturnsInBoundedTime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(10);
            bool flag = false;
            QElapsedTimer t;
            {
                WorkerThread worker([&] {
                    while (!flag) {
                        try {
                            YieldPoint();
                        } catch (...) {
                        }
                    }
                });
                worker.Start();
                testsupport::PumpFor(20);
                t.start();
            }
            std::_Exit(t.elapsed() < 3000 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
