// Delayed and repeating calls by name: never replaced, cancelled by name, real time, owner-bound.
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace fw::test {
namespace {

// A tenth of a second per frame, so Run(n) moves time on by n / 10 seconds.
constexpr float kStep = 0.1f;

struct Caller : Component {};

class SchedulerTest : public ::testing::Test {
protected:
    Runtime rt{platform::Services{}};
    Caller& caller = rt.CreateObject("caller").AddComponent<Caller>();

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) rt.Step(kStep);
    }
};

TEST_F(SchedulerTest, SameNameCallsBothRunAndOneCancelRemovesBoth) {
    int runs = 0;
    caller.Invoke("UpdateButton", 0.5f, [&] { ++runs; });
    caller.Invoke("UpdateButton", 0.5f, [&] { ++runs; });
    EXPECT_TRUE(caller.IsInvoking("UpdateButton"));
    // Six frames reach 0.6 s, a full frame past the 0.5 s delay, so rounding in the summed steps
    // cannot decide the result.
    Run(6);
    EXPECT_EQ(runs, 2);

    caller.Invoke("UpdateButton", 0.5f, [&] { ++runs; });
    caller.Invoke("UpdateButton", 0.7f, [&] { ++runs; });
    caller.Invoke("Other", 0.2f, [&] { runs += 10; });
    caller.CancelInvoke("UpdateButton");
    EXPECT_FALSE(caller.IsInvoking("UpdateButton"));
    Run(10);
    // Other alone adds here, taking runs from 2 to 12; a surviving UpdateButton call would make it
    // 13 or more.
    EXPECT_EQ(runs, 12);
}

TEST_F(SchedulerTest, CallsRunWhenDueNotBefore) {
    int runs = 0;
    caller.Invoke("Later", 0.35f, [&] { ++runs; });
    Run(3);  // t = 0.3
    EXPECT_EQ(runs, 0);
    Run(1);  // t = 0.4
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, RepeatingCallRunsAtItsRateUntilCancelledFromInside) {
    int runs = 0;
    // The third run cancels the call while its own callback is still on the stack, so the
    // scheduler must not queue it again afterwards.
    caller.InvokeRepeating("Tick", 0.2f, 0.2f, [&] {
        if (++runs == 3) caller.CancelInvoke("Tick");
    });
    Run(20);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(caller.IsInvoking("Tick"));
}

TEST_F(SchedulerTest, ALongFrameRunsARepeatingCallOnlyOnce) {
    int runs = 0;
    caller.InvokeRepeating("Fast", 0.01f, 0.01f, [&] { ++runs; });
    // One 0.3 s step spans about thirty periods of 0.01 s, yet the missed ones are not made up.
    rt.Step(0.3f);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, CallScheduledFromACallWaitsForALaterFrame) {
    int runs = 0;
    caller.Invoke("Retry", 0.0f, [&] {
        ++runs;
        // This call is already due when it is queued; without the wait, runs would be 2 after the
        // first frame.
        caller.Invoke("Retry", 0.0f, [&] { ++runs; });
    });
    Run(1);
    EXPECT_EQ(runs, 1);
    Run(1);
    EXPECT_EQ(runs, 2);
}

// Calls are kept in reusable slots: many calls scheduled from inside a running one (more than
// the scheduler holds room for) must neither disturb the calls still due in that frame nor
// bring cancelled ones back.
TEST_F(SchedulerTest, ManyCallsScheduledFromACallKeepTheFrameAndLaterCancelsIntact) {
    int first = 0;
    int second = 0;
    int burst = 0;
    int dropped = 0;
    caller.Invoke("First", 0.0f, [&] {
        ++first;
        for (int i = 0; i < 3000; ++i) {
            // Odd i makes Keep and even i Drop, 1500 of each. i is captured by value because the
            // loop has ended before these run.
            caller.Invoke(i % 2 ? "Keep" : "Drop", 0.05f, [&, i] { i % 2 ? ++burst : ++dropped; });
        }
    });
    caller.Invoke("Second", 0.0f, [&] { ++second; });
    Run(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    caller.CancelInvoke("Drop");
    EXPECT_EQ(rt.scheduler().pending(), 1500u);
    // Scheduled after the cancel, so it may get a slot that a Drop call held; it must still run
    // exactly once.
    caller.Invoke("Again", 0.05f, [&] { ++second; });
    Run(2);
    EXPECT_EQ(burst, 1500);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(rt.scheduler().pending(), 0u);
}

TEST_F(SchedulerTest, CallsEndWithTheirOwner) {
    int runs = 0;
    caller.Invoke("Boom", 0.2f, [&] { ++runs; });
    rt.Destroy(caller.gameObject());
    Run(5);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(rt.scheduler().pending(), 0u);
}

}  // namespace
}  // namespace fw::test
