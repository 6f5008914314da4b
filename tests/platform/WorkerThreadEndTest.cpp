#include "platform/WorkerThread.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
