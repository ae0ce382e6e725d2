// Price rule of the repeatable purchases: ties to even, single-precision product.
#include "core/price_rule.h"

#include <cmath>

#include <gtest/gtest.h>

namespace fw {
namespace {

struct Case {
    float priceMultiply;
    int base, step, n;
    int expected;
};

class PriceRuleTest : public ::testing::TestWithParam<Case> {};

TEST_P(PriceRuleTest, RoundsTheScaledBracket) {
    const Case& c = GetParam();
    EXPECT_EQ(PriceOf(c.priceMultiply, c.base, c.step, c.n), c.expected)
        << c.priceMultiply << " x (" << c.base << " + " << c.n << "^2 x " << c.step << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Prices, PriceRuleTest,
    ::testing::Values(Case{1.0f, 50, 10, 0, 50}, Case{1.0f, 50, 10, 3, 140},
                      // Ties go to the even neighbour: 2.5 -> 2, 3.5 -> 4, 4.5 -> 4.
                      Case{0.5f, 1, 1, 2, 2}, Case{0.5f, 3, 4, 1, 4}, Case{1.5f, 3, 0, 5, 4},
                      Case{1.1f, 10, 0, 0, 11},
                      // 0.1f x 25 is 2.5000000373 in double but exactly 2.5 in float.
                      Case{0.1f, 9, 4, 2, 2},
                      // Beyond the int range the price saturates instead of wrapping.
                      Case{1e10f, 1, 0, 0, 2147483647}));

TEST(OneTimePriceTest, TruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(OneTimePriceOf(1.5f, 1500.0f), 2250);
    EXPECT_EQ(OneTimePriceOf(0.5f, 999.0f), 499);  // 499.5: truncated, not rounded
    EXPECT_EQ(OneTimePriceOf(0.7f, 3.0f), 2);      // 2.1
    EXPECT_EQ(OneTimePriceOf(3.0f, 1e9f), 2147483647);
    EXPECT_EQ(OneTimePriceOf(std::nanf(""), 1000.0f), 0);
}

}  // namespace
}  // namespace fw
