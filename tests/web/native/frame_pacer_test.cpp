// At most 60 frames a second from animation-frame callbacks at any display rate.
#include "web/frame_pacer.h"

#include <gtest/gtest.h>

namespace fw::web {
namespace {

// Feeds the pacer made-up callback times in milliseconds and counts how often it says a frame is
// due. Each row simulates one second at a display rate, so no real clock or display is involved.
struct Display {
    double hz;
    double jitterMs;  // alternately early and late
    int expected;     // frames drawn in one second
};

class FramePacerTest : public ::testing::TestWithParam<Display> {};

TEST_P(FramePacerTest, DrawsAtMostSixtyFramesASecond) {
    const Display d = GetParam();
    FramePacer pacer;
    int drawn = 0;
    const int callbacks = static_cast<int>(d.hz);
    for (int i = 0; i < callbacks; ++i) {
        // The first callback stays at 0. With 1.5 ms at 60 Hz the next two come at about 18.2 and
        // 31.8 ms, a gap of 13.7 instead of 16.7, which must not cost frames.
        const double jitter = (i % 2 == 0 ? -1.0 : 1.0) * d.jitterMs * (i > 0);
        if (pacer.Due(i * 1000.0 / d.hz + jitter)) ++drawn;
    }
    EXPECT_NEAR(drawn, d.expected, 1) << d.hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Rates, FramePacerTest,
                         ::testing::Values(Display{60, 0.0, 60}, Display{60, 1.5, 60},
                                           Display{90, 0.0, 60}, Display{120, 0.5, 60},
                                           Display{144, 0.0, 60}, Display{30, 0.0, 30}));

TEST(FramePacerTest, AStallIsNotPaidBackWithABurst) {
    FramePacer pacer;
    ASSERT_TRUE(pacer.Due(0.0));
    ASSERT_TRUE(pacer.Due(500.0));  // half a second lost
    int drawn = 0;
    for (int i = 1; i <= 12; ++i) drawn += pacer.Due(500.0 + i * 1000.0 / 120.0) ? 1 : 0;
    EXPECT_LE(drawn, 8) << "at 120 Hz, 100 ms holds six frames plus at most the banked two";
}

TEST(FramePacerTest, RestartDrawsAtOnceAfterAHiddenSpell) {
    FramePacer pacer;
    ASSERT_TRUE(pacer.Due(0.0));
    pacer.Restart();
    EXPECT_TRUE(pacer.Due(3.0));
    // Restart frees only the next callback: 5 ms after that frame, the limit holds again.
    EXPECT_FALSE(pacer.Due(8.0));
}

}  // namespace
}  // namespace fw::web
