// Frame-time percentiles and the report line.
#include "desktop/frame_stats.h"

#include <memory>

#include <gtest/gtest.h>

namespace fw::desktop {
namespace {

// Feeds known frame times to FrameStats and checks its percentiles to within kBinMs, while the
// maximum must be exact.
TEST(FrameStatsTest, PercentilesOfAKnownSpread) {
    auto stats = std::make_unique<FrameStats>();
    EXPECT_EQ(stats->Percentile(0.5), 0.0);
    // One frame of each length from 1 to 100 ms makes percentile p equal 100 * p; adding them
    // longest first shows that arrival order does not matter.
    for (int ms = 100; ms >= 1; --ms) stats->Add(ms);
    struct Case {
        double fraction, expected;
    };
    for (const Case& c :
         {Case{0.5, 50.0}, Case{0.9, 90.0}, Case{0.99, 99.0}, Case{1.0, 100.0}, Case{0.0, 1.0}}) {
        EXPECT_NEAR(stats->Percentile(c.fraction), c.expected, FrameStats::kBinMs) << c.fraction;
    }
    EXPECT_EQ(stats->count(), 100);
    EXPECT_EQ(stats->Line(), "frame_ms p50=50.00 p90=90.00 p99=99.00 max=100.00 frames=100");
}

TEST(FrameStatsTest, LongFramesKeepTheirExactMaximum) {
    auto stats = std::make_unique<FrameStats>();
    stats->Add(4.0);
    stats->Add(2500.0);
    stats->Add(-1.0);  // a clock hiccup counts as an instant frame
    EXPECT_EQ(stats->max(), 2500.0);
    EXPECT_EQ(stats->Percentile(1.0), 2500.0);
    // With the negative time counted as 0 the samples are 0, 4 and 2500, so the middle one is 4.
    EXPECT_NEAR(stats->Percentile(0.5), 4.0, FrameStats::kBinMs);
}

}  // namespace
}  // namespace fw::desktop
