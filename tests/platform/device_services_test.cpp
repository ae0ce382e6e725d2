// Seeded random numbers: the same sequence everywhere, and the range rules of device.h.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device_services.h"

namespace fw::platform {
namespace {

// Pins the seeded generator exactly and then statistically. The first tests compare raw outputs
// and ranged draws with fixed numbers, so a change in the generator or in how a range uses its
// output is noticed. The others draw thousands of values and check bounds, spread and averages
// within tolerances. The seeds are constants, so the statistical tests see the same draws on each
// run and do not fail now and then.
TEST(SeededRandomTest, RawStreamMatchesThePcg32ReferenceOutput) {
    SeededRandom random(42, 54);
    EXPECT_EQ(random.NextU32(), 0xa15c02b7u);
    EXPECT_EQ(random.NextU32(), 0x7b47f409u);
    EXPECT_EQ(random.NextU32(), 0xba1d3330u);
}

// Pinned values: a change here means saved simulations and seeded tests replay differently.
TEST(SeededRandomTest, RangesReplayTheSameForASeed) {
    SeededRandom ints(42);
    std::vector<int> drawn;
    for (int i = 0; i < 6; ++i) drawn.push_back(ints.Range(0, 100));
    EXPECT_EQ(drawn, (std::vector{13, 75, 58, 21, 93, 63}));
    SeededRandom floats(42);
    EXPECT_FLOAT_EQ(floats.Range(1.0f, 2.0f), 1.13170373f);
    EXPECT_FLOAT_EQ(floats.Range(1.0f, 2.0f), 1.75535536f);

    // a and b share a seed and must agree at each step. c differs by seed and otherStream by the
    // second argument, so they should match a only by chance: 100 draws from 1000 values give
    // about 0.1 matches, far below the limit of 5.
    SeededRandom a(7), b(7), c(8), otherStream(7, 1);
    int sameAsC = 0, sameAsStream = 0;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        sameAsC += x == c.Range(0, 1000);
        sameAsStream += x == otherStream.Range(0, 1000);
    }
    EXPECT_LT(sameAsC, 5);
    EXPECT_LT(sameAsStream, 5);
}

// The maximum is exclusive for integers, so {-5, 5} has to span -5 to 4.
struct IntRangeCase {
    int min, max;
    int expectLow, expectHigh;  // the values the draws must span
};

TEST(SeededRandomTest, IntRangeStaysInsideAndReachesBothEnds) {
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const IntRangeCase cases[] = {
        {0, 1, 0, 0},         {-5, 5, -5, 4},
        {0, 3, 0, 2},         {10, 10, 10, 10},  // empty range: the minimum
        {10, 3, 10, 10},                         // reversed range is empty too
        {lo, hi, lo, hi - 1},
    };
    SeededRandom random(1);
    for (const auto& c : cases) {
        // Starting from the opposite extremes lets the first draw replace both.
        int low = std::numeric_limits<int>::max(), high = std::numeric_limits<int>::min();
        for (int i = 0; i < 5000; ++i) {
            const int v = random.Range(c.min, c.max);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The subtraction is done in 64 bits because the full int range would overflow an int.
        // Narrow ranges must hit both ends in 5000 draws; the full range has about four billion
        // values, so only its bounds can be checked.
        if (c.max - int64_t(c.min) > 100) {
            EXPECT_GE(low, c.expectLow);
            EXPECT_LE(high, c.expectHigh);
        } else {
            EXPECT_EQ(low, c.expectLow) << c.min << ".." << c.max;
            EXPECT_EQ(high, c.expectHigh) << c.min << ".." << c.max;
        }
    }
}

TEST(SeededRandomTest, IntRangeIsUniform) {
    SeededRandom random(3);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) ++counts[random.Range(0, 6)];
    // 60000 draws over six values give 10000 each with a standard deviation of about 91, so 400
    // leaves more than four deviations.
    for (int n : counts) EXPECT_NEAR(n, 10000, 400);
}

TEST(SeededRandomTest, FloatRangeIsInclusiveAndOrderFree) {
    SeededRandom random(5);
    const float big = std::numeric_limits<float>::max();
    const std::array<std::array<float, 2>, 4> ranges{
        {{1.0f, 2.0f}, {2.0f, 1.0f}, {-big, big}, {5.0f, 5.0f}}};
    for (const auto& [a, b] : ranges) {
        for (int i = 0; i < 5000; ++i) {
            const float v = random.Range(a, b);
            // For {-big, big} the plain difference of the ends overflows to infinity, which this
            // check would expose.
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, std::min(a, b));
            ASSERT_LE(v, std::max(a, b));
        }
    }
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i) sum += random.Range(0.0f, 1.0f);
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(SeededRandomTest, InsideUnitCircleCoversTheDisc) {
    SeededRandom random(9);
    int outerRing = 0;
    glm::vec2 mean{0.0f};
    for (int i = 0; i < 10000; ++i) {
        const glm::vec2 p = random.InsideUnitCircle();
        const float r2 = p.x * p.x + p.y * p.y;
        ASSERT_LE(r2, 1.0f);
        outerRing += r2 > 0.81f;  // radius above 0.9: 19% of the area
        mean += p / 10000.0f;
    }
    // 19% of 10000 points is 1900. Drawing the radius evenly would put only about 1000 there and
    // crowd the centre.
    EXPECT_NEAR(outerRing, 1900, 200);
    EXPECT_NEAR(mean.x, 0.0f, 0.03f);
    EXPECT_NEAR(mean.y, 0.0f, 0.03f);
}

TEST(SeededRandomTest, UnitRollNeverReachesOne) {
    SeededRandom random(11);
    for (int i = 0; i < 100000; ++i) {
        const double u = random.NextUnit();
        ASSERT_GE(u, 0.0);
        // A roll of exactly one, scaled by a count and truncated, would give an index one past the
        // end.
        ASSERT_LT(u, 1.0);
    }
}

}  // namespace
}  // namespace fw::platform
