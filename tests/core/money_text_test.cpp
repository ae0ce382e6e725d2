// The short money text and the forms built on it.
#include "core/money_text.h"

#include <limits>

#include <gtest/gtest.h>

#include "core/number_format.h"
#include "production/production_station_script.h"

namespace fw {
namespace {

// Table-driven checks of how an amount of money becomes short text with a K or M unit, and of the
// texts that put a sign, a currency mark or a rate around it. Each row pairs an amount with its
// exact text, and one parameterized body runs them all with the dot format. The plain tests after
// the table cover the wrapped forms, amounts that are not finite, and another decimal separator.
struct Case {
    float value;
    const char* expected;
};

const NumberFormat kDot;

class MoneyShortenerTest : public ::testing::TestWithParam<Case> {};

TEST_P(MoneyShortenerTest, ShortensWithUnits) {
    EXPECT_EQ(ProductionStationScript::MoneyShortener(GetParam().value, kDot), GetParam().expected)
        << "value " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyShortenerTest,
    ::testing::Values(Case{0.0f, "0"}, Case{0.4f, "0.4"}, Case{12.34f, "12.3"},
                      // Rounding after the choice of unit: just under a bound reads 1000.
                      Case{999.96f, "1000"}, Case{1000.0f, "1K"}, Case{1234.0f, "1.2K"},
                      Case{999960.0f, "1000K"}, Case{1000000.0f, "1M"},
                      // A half rounds up, not to even.
                      Case{1250000.0f, "1.3M"}, Case{108108251136.0f, "108108.3M"},
                      // No unit beyond M.
                      Case{2500000000.0f, "2500M"}));

TEST(MoneyTextTest, BuildsTheFixedForms) {
    EXPECT_EQ(PriceText(1500.0f, kDot), "$1.5K");
    EXPECT_EQ(EarningText(12.0f, kDot), "+$12");
    EXPECT_EQ(IncomeText(2500.0f, kDot), "$2.5K /s");
    EXPECT_EQ(SuffixPriceText(1000000.0f, kDot), "1M$");
}

// Comparing each infinity with the largest finite float of the same sign pins the clamping without
// spelling out the long digits. NaN has no nearest amount and reads as zero.
TEST(MoneyTextTest, EveryValueHasAMoneyText) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kMax = std::numeric_limits<float>::max();
    EXPECT_EQ(ShortMoneyText(std::numeric_limits<float>::quiet_NaN(), kDot), "0");
    EXPECT_EQ(ShortMoneyText(kInf, kDot), ShortMoneyText(kMax, kDot));
    EXPECT_EQ(ShortMoneyText(-kInf, kDot), ShortMoneyText(-kMax, kDot));
    EXPECT_EQ(IncomeText(kInf, kDot).find("Inf"), std::string::npos);
}

TEST(MoneyTextTest, UsesTheDeviceSeparator) {
    // 1234 / 1000 = 1.234 keeps one decimal, so only the separator differs from the "1.2K" of the
    // table.
    EXPECT_EQ(ProductionStationScript::MoneyShortener(1234.0f, NumberFormat(",")), "1,2K");
}

}  // namespace
}  // namespace fw
