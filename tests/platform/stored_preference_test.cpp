// The number checks every store and the backup reader share: what reads back as an int or a
// float, at the edges of their ranges, and that a refused number leaves the old value.
#include "platform/stored_preference.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace fw::platform {
namespace {

// Feeds edge-case doubles to the number readers, checking both the returned verdict and the output
// argument, then checks the way back from a typed value to its stored kind and number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kFloatMax = std::numeric_limits<float>::max();

TEST(StoredPreferenceTest, IntFromNumberTakesWholeNumbersWithinIntRange) {
    struct Case {
        double number;
        bool taken;
    };
    for (const Case c :
         {Case{3.0, true}, Case{-0.0, true}, Case{2147483647.0, true}, Case{-2147483648.0, true},
          Case{2147483648.0, false}, Case{-2147483649.0, false}, Case{2.5, false},
          Case{kNaN, false}, Case{kInf, false}, Case{-kInf, false}}) {
        // No taken row holds 7, so a reader that writes before it refuses shows up as a changed
        // value.
        int out = 7;
        EXPECT_EQ(IntFromNumber(c.number, out), c.taken) << c.number;
        // The cast runs for taken rows only; casting NaN or 2147483648.0 to int would be
        // undefined.
        EXPECT_EQ(out, c.taken ? static_cast<int>(c.number) : 7) << c.number;
    }
}

TEST(StoredPreferenceTest, FloatFromNumberTakesFiniteNumbersWithinFloatRange) {
    struct Case {
        double number;
        bool taken;
    };
    for (const Case c : {Case{9.5, true}, Case{-kFloatMax, true}, Case{kFloatMax, true},
                         Case{std::nextafter(kFloatMax, kInf), false}, Case{1e300, false},
                         Case{kNaN, false}, Case{-kInf, false}}) {
        float out = 7.0f;
        EXPECT_EQ(FloatFromNumber(c.number, out), c.taken) << c.number;
        EXPECT_EQ(out, c.taken ? static_cast<float>(c.number) : 7.0f) << c.number;
    }
}

TEST(StoredPreferenceTest, ToStoredKeepsTheKindAndTheExactNumber) {
    // 2147483648 does not fit an int, so the minimum is spelled as a subtraction to keep the
    // argument an int.
    const StoredPreference i = ToStored(PreferenceValue(-2147483647 - 1));
    EXPECT_EQ(i.kind, kPreferenceKindInt);
    EXPECT_EQ(i.number, -2147483648.0);
    const StoredPreference f = ToStored(PreferenceValue(0.1f));
    EXPECT_EQ(f.kind, kPreferenceKindFloat);
    // 0.1f widened to double is about 0.1000000015, so a comparison with plain 0.1 would fail.
    EXPECT_EQ(f.number, static_cast<double>(0.1f));
}

}  // namespace
}  // namespace fw::platform
