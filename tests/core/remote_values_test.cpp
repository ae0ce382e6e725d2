// The game's remote tuning values: a value outside its sane range gives the default, with one
// warning naming the key; values inside pass unchanged.
#include "core/remote_values.h"

#include <gtest/gtest.h>

#include "platform/memory_remote_config.h"
#include "platform/test_support.h"

namespace fw::remote {
namespace {

// Checks that tuning values read from the remote configuration fall back to a default when they
// lie outside their range, and that this is logged once. Each row stores one value under a key,
// reads it twice through the key lookup, and compares both the result and the captured warnings. A
// row whose value equals its expected result counts as in range and must log nothing. A last test
// checks the defaults against their own ranges.
struct RangeCase {
    const char* name;
    double value;
    double expected;
};

// Widens every value type to double, so that one table and one comparison serve them all.
template <class T>
double Read(const platform::RemoteConfig& rc, const RemoteValue<T>& v) {
    return static_cast<double>(Get(&rc, v));
}

// A braced list in a range-for must deduce a single element type, so values of different types
// need separate loops. The two prices take their default as an argument and are called directly. A
// new key in the table needs a branch here, because whatever is not matched reads the unlock
// price.
double ReadByKey(const platform::RemoteConfig& rc, std::string_view key) {
    for (const auto* v : {&kGameSpeed, &kIncomeMultiply, &kPriceMultiply}) {
        if (v->key == key) return Read(rc, *v);
    }
    for (const auto* v : {&kRwBoostTime, &kFirstInterSec, &kInterSec, &kUpgRwSec,
                          &kUpgRwIncomePopup, &kUpgRwSpeedPopup}) {
        if (v->key == key) return Read(rc, *v);
    }
    if (key == "newprodprice3") return NewProdPrice(&rc, 3, 500);
    return PrUnlockPrice(&rc, 800);
}

class RemoteRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RemoteRangeTest, OutOfRangeGivesTheDefaultWithOneWarning) {
    const RangeCase& c = GetParam();
    platform::MemoryRemoteConfig rc;
    if (c.value == static_cast<int>(c.value)) {
        rc.Set(c.name, static_cast<int>(c.value));
    } else {
        rc.Set(c.name, c.value);
    }
    // Capturing starts after the value is stored, so the log holds only what the reads write.
    platform::testing::LogCapture log;
    EXPECT_FLOAT_EQ(static_cast<float>(ReadByKey(rc, c.name)), static_cast<float>(c.expected));
    // The second read of the same bad value must stay silent: the count below is one, not two.
    ReadByKey(rc, c.name);
    const auto warnings = log.Lines("warning");
    if (c.value == c.expected) {
        EXPECT_TRUE(warnings.empty()) << log.text();
    } else {
        ASSERT_EQ(warnings.size(), 1u) << log.text();
        EXPECT_NE(warnings[0].find(c.name), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteRangeTest,
    ::testing::Values(RangeCase{"pricemultiply", -1, 1}, RangeCase{"pricemultiply", 0, 1},
                      RangeCase{"pricemultiply", 1e-30, 1}, RangeCase{"pricemultiply", 1.5, 1.5},
                      RangeCase{"gamespeed", 1e6, 1}, RangeCase{"gamespeed", -1, 1},
                      RangeCase{"gamespeed", 2, 2}, RangeCase{"incomemultiply", 3e38, 1},
                      RangeCase{"incomemultiply", 0.5, 0.5}, RangeCase{"rwboosttime", 0, 60},
                      RangeCase{"rwboosttime", -5, 60}, RangeCase{"intersec", -1, 120},
                      RangeCase{"firstintersec", 0, 0}, RangeCase{"upgrwsec", 2000000, 120},
                      RangeCase{"upgrwspeedpopup", -1, 250}, RangeCase{"newprodprice3", 0, 500},
                      RangeCase{"newprodprice3", -100, 500}, RangeCase{"newprodprice3", 750, 750},
                      RangeCase{"prunlockprice", 0, 800},
                      RangeCase{"prunlockprice", 2000000000, 800}),
    [](const auto& info) {
        // Test names must be unique within a suite, and keys repeat, so the index is added:
        // pricemultiply_0, pricemultiply_1.
        std::string name = std::string(info.param.name) + "_" + std::to_string(info.index);
        return name;
    });

// A default outside its own range would hand the game the kind of value the check exists to keep
// out.
TEST(RemoteValuesTest, EveryDefaultIsInsideItsRange) {
    for (const auto* v : {&kGameSpeed, &kIncomeMultiply, &kPriceMultiply}) {
        EXPECT_TRUE(v->fallback >= v->min && v->fallback <= v->max) << v->key;
    }
    for (const auto* v : {&kRwBoostTime, &kFirstInterSec, &kInterSec, &kUpgRwSec,
                          &kUpgRwIncomePopup, &kUpgRwSpeedPopup}) {
        EXPECT_TRUE(v->fallback >= v->min && v->fallback <= v->max) << v->key;
    }
}

}  // namespace
}  // namespace fw::remote
