// The frame cap: fast frames wait out the rest of their interval, slow ones are not made up for,
// a quiet window halves the rate, and no cap never waits.
#include "desktop/frame_pacer.h"

#include <gtest/gtest.h>

namespace fw::desktop {
namespace {

// Frames that each take `work` seconds, paced for `seconds` from `now` on; the rate they come at.
double RateOf(FramePacer& pacer, double work, bool quiet, double seconds, double& now) {
    const double start = now;
    int frames = 0;
    while (now < start + seconds) {
        now += work;
        now += pacer.WaitAfter(now, quiet);
        ++frames;
    }
    return frames / (now - start);
}

double RateOf(FramePacer& pacer, double work, bool quiet, double seconds) {
    double now = 0.0;
    return RateOf(pacer, work, quiet, seconds, now);
}

TEST(FramePacerTest, HoldsTheCapWhateverTheWorkBelowIt) {
    for (double work : {0.0005, 0.004, 0.012}) {
        FramePacer pacer(60);
        EXPECT_NEAR(RateOf(pacer, work, false, 10.0), 60.0, 0.5) << work;
    }
}

TEST(FramePacerTest, SlowFramesAreNotRushedAfterwards) {
    FramePacer pacer(60);
    EXPECT_NEAR(RateOf(pacer, 0.025, false, 5.0), 40.0, 0.5);
    // One long stall, then fast frames: they come at the cap, not in a burst.
    double now = 10.0;
    pacer.WaitAfter(now, false);
    for (int i = 0; i < 5; ++i) {
        now += 0.001;
        EXPECT_GT(pacer.WaitAfter(now, false), 0.01) << i;
        now = now + 1.0 / 60.0 - 0.001;
    }
}

TEST(FramePacerTest, QuietForAWhileHalvesTheRate) {
    FramePacer pacer(60);
    double now = 0.0;
    RateOf(pacer, 0.002, true, FramePacer::kQuietAfter + 0.5, now);
    EXPECT_TRUE(pacer.idle());
    EXPECT_NEAR(RateOf(pacer, 0.002, true, 5.0, now), 30.0, 0.5);
    pacer.WaitAfter(now + 0.01, false);
    EXPECT_FALSE(pacer.idle());
}

TEST(FramePacerTest, NoCapNeverWaits) {
    FramePacer pacer(0);
    EXPECT_EQ(pacer.WaitAfter(1.0, false), 0.0);
    EXPECT_EQ(pacer.interval(), 0.0);
}

}  // namespace
}  // namespace fw::desktop
