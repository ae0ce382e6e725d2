// The shipped layouts against the limits of the economy that hold without playing: every price
// fits the 32-bit price fields, and a balance saved up for a factory's dearest purchase still
// adds a payout of that factory's richest line to within 1 % (the float bound). The limits that
// need playing (time to buy everything, waits, incomes against the caps) are measured by
// tests/sim/measure_economy.sh.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/factory_layout.h"
#include "content/scenes.h"

namespace fw::sim {
namespace {

struct Priced {
    std::string what;
    int64_t price = 0;
};

// A price of the quadratic rule at level n, in 64 bits so an overflow shows.
int64_t At(const content::PriceLayout& p, int64_t n) {
    return p.start + n * n * p.step;
}

// Every price a player of the factory pays, at every level it can be bought at.
std::vector<Priced> AllPrices(const content::FactoryLayout& f) {
    std::vector<Priced> out;
    for (const content::LineLayout& line : f.lines) {
        const std::string l = "line " + std::to_string(line.lineIdx);
        for (int n = 1; n < 5; ++n) out.push_back({l + " lane", At(line.lanePrice, n)});
        for (int n = 0; n < line.maxLineLevel; ++n)
            out.push_back({l + " speed", At(line.speedPrice, n)});
        for (const content::StationLayout& st : line.stations) {
            if (st.kind == content::StationLayout::Kind::Final) continue;
            const std::string s = l + " " + st.name;
            out.push_back({s, st.unlockPrice});
            // A station's level limit is its base of 3 plus the line's speed level.
            for (int n = 1; n < 3 + line.maxLineLevel; ++n)
                out.push_back({s + " speed", At(st.speedPrice, n)});
            // Heads go up to level 5; a head not yet bought is priced as level 1.
            for (int n = 0; n < 5; ++n) out.push_back({s + " head", At(st.subPrice, n)});
        }
    }
    for (const content::FieldLayout& fl : f.fields) out.push_back({"field", fl.price});
    for (const content::DepartmentLayout& d : f.office.departments)
        out.push_back({"department " + d.name, d.price});
    for (const content::UpgradeCategoryLayout& c : f.upgrades)
        for (const content::UpgradeLayout& u : c.upgrades)
            for (int n = 0; n < u.maxLevel; ++n)
                out.push_back({"upgrade " + u.text, At(u.price, n)});
    if (f.nextFactory.present) out.push_back({"next factory", f.nextFactory.price});
    return out;
}

// What one item of the factory's richest line pays once every head reaches every slot, before
// any income multiplier (which only makes it larger).
double RichestItem(const content::FactoryLayout& f) {
    double best = 0;
    for (const content::LineLayout& line : f.lines) {
        double perSlot = 1.0;  // every slot starts at 1
        for (const content::StationLayout& st : line.stations) perSlot += st.value;
        best = std::max(best, perSlot * line.product.slots);
    }
    return best;
}

// Half the distance between neighbouring floats at v: the most a payout can lose when added.
double HalfSpacing(double v) {
    const float f = static_cast<float>(v);
    return (std::nextafter(f, std::numeric_limits<float>::infinity()) - f) / 2.0;
}

class ShippedEconomyTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedEconomyTest, PricesFitAndPayoutsStillAdd) {
    const int build = GetParam();
    const content::FactoryLayout f =
        content::LoadFactoryLayout(content::FactoryLayoutPath(build), build);
    ASSERT_FALSE(f.lines.empty());
    const std::vector<Priced> prices = AllPrices(f);
    int64_t dearest = 0;
    for (const Priced& p : prices) {
        EXPECT_GE(p.price, 0) << p.what;
        EXPECT_LT(p.price, int64_t{1} << 31) << p.what;
        dearest = std::max(dearest, p.price);
    }
    // A player who buys as soon as something is affordable never holds much more than the
    // dearest price; a quarter more leaves room for the money of the second it was reached
    // (the simulator reports the largest balance it saw against this).
    const double balance = 1.25 * static_cast<double>(dearest);
    EXPECT_LE(HalfSpacing(balance), 0.01 * RichestItem(f))
        << "factory " << build << ": dearest " << dearest << ", richest item " << RichestItem(f);
}

INSTANTIATE_TEST_SUITE_P(Factories, ShippedEconomyTest, ::testing::Values(1, 2, 3, 4));

TEST(FloatSpacingTest, MatchesTheKnownSteps) {
    EXPECT_EQ(HalfSpacing(16777216.0), 1.0);     // 2^24: whole coins are 2 apart
    EXPECT_EQ(HalfSpacing(1073741824.0), 64.0);  // 2^30
    EXPECT_EQ(HalfSpacing(1000.0), 1.0 / 32768.0);
}

}  // namespace
}  // namespace fw::sim
