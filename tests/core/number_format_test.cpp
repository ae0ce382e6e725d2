// One-decimal number patterns, their rounding of binary floats, and the decimal separator.
#include "core/number_format.h"

#include <clocale>

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "platform/service_host.h"

namespace fw {
namespace {

struct Case {
    float value;
    NumberPattern pattern;
    const char* expected;
};

const NumberFormat kDot;

class NumberFormatTest : public ::testing::TestWithParam<Case> {};

TEST_P(NumberFormatTest, FormatsWithOneDecimalHalfAwayFromZero) {
    const Case& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.pattern, kDot), c.expected) << "value " << c.value;
}

constexpr auto Z = NumberPattern::ZeroDotHash;
constexpr auto H = NumberPattern::HashDotHash;
constexpr auto F = NumberPattern::ZeroDotZero;

INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberFormatTest,
    ::testing::Values(
        // An exact half rounds up, not to even.
        Case{1.25f, Z, "1.3"}, Case{0.25f, Z, "0.3"}, Case{-1.25f, Z, "-1.3"},
        // Rounding works on the float's 7-digit form: 0.95f is 0.94999999 in binary.
        Case{0.95f, Z, "1"}, Case{2.45f, Z, "2.5"}, Case{12.34f, Z, "12.3"}, Case{1.05f, Z, "1.1"},
        Case{0.35f, Z, "0.4"}, Case{12.45f, Z, "12.5"}, Case{2.25f, Z, "2.3"},
        // An exact half at the 7th digit rounds up in the first step too.
        Case{102566.25f, Z, "102566.3"}, Case{108108.25f, F, "108108.3"},
        // The carry reaches a new integer digit.
        Case{999.96f, Z, "1000"}, Case{9.96f, F, "10.0"},
        // A zero decimal is dropped by "#", kept by "0".
        Case{3.0f, Z, "3"}, Case{3.0f, F, "3.0"}, Case{0.0f, Z, "0"}, Case{0.0f, F, "0.0"},
        // "#.#" leaves out a zero integer part; "0.#" keeps it.
        Case{0.4f, H, ".4"}, Case{0.4f, Z, "0.4"}, Case{0.04f, H, ""}, Case{0.04f, Z, "0"},
        // A value that rounds to zero carries no sign.
        Case{-0.04f, F, "0.0"}, Case{-3.2f, F, "-3.2"},
        // Beyond 7 significant digits the float's own decimal form is shown.
        Case{123456789.0f, Z, "123456800"}, Case{2500.0f, Z, "2500"}));

struct OracleCase {
    float value;
    const char* zeroDotHash;
    const char* zeroDotZero;
};

// Texts worked out with exact decimal arithmetic, apart from the formatter's own code.
constexpr OracleCase kOracle[] = {
#include "number_format_cases.inc"
};

TEST(NumberFormatOracleTest, MatchesExactDecimalRoundingOnManyValues) {
    const NumberFormat dot;
    for (const OracleCase& c : kOracle) {
        EXPECT_EQ(FormatNumber(c.value, NumberPattern::ZeroDotHash, dot), c.zeroDotHash)
            << "value " << c.value;
        EXPECT_EQ(FormatNumber(c.value, NumberPattern::ZeroDotZero, dot), c.zeroDotZero)
            << "value " << c.value;
    }
}

TEST(NumberFormatSeparatorTest, UsesTheGivenSeparator) {
    const NumberFormat comma(",");
    EXPECT_EQ(FormatNumber(1.25f, NumberPattern::ZeroDotHash, comma), "1,3");
    EXPECT_EQ(FormatNumber(12.0f, NumberPattern::ZeroDotZero, comma), "12,0");
    EXPECT_EQ(FormatNumber(12.0f, NumberPattern::ZeroDotHash, comma), "12");
    // Longer separators are cut to seven bytes; an empty one reads ".".
    EXPECT_EQ(NumberFormat("0123456789").decimalSeparator(), "0123456");
    EXPECT_EQ(NumberFormat("").decimalSeparator(), ".");
}

TEST(NumberFormatSeparatorTest, EachRuntimeStartsFromTheCLibraryLocaleAndKeepsItsOwn) {
    auto host = platform::MakeMemoryServiceHost(1);
    Runtime first(host->services());
    Runtime second(host->services());
    // Tests run in the "C" locale unless the environment sets one.
    const std::string_view locale(std::localeconv()->decimal_point);
    EXPECT_EQ(DeviceNumberFormat(first).decimalSeparator(), locale);
    SetDeviceNumberFormat(first, NumberFormat(","));
    EXPECT_EQ(DeviceNumberFormat(first).decimalSeparator(), ",");
    EXPECT_EQ(DeviceNumberFormat(second).decimalSeparator(), locale);
}

TEST(NumberFormatBufferTest, NeverOverrunsASmallBuffer) {
    char buf[4];
    const size_t n = FormatNumber(123456.7f, NumberPattern::ZeroDotZero, kDot, buf, sizeof buf);
    EXPECT_EQ(n, 3u);
    EXPECT_STREQ(buf, "123");
}

}  // namespace
}  // namespace fw
