// Names of the saved keys, which data on players' devices depends on.
#include "core/saved_keys.h"

#include <gtest/gtest.h>

#include "core/number_format.h"

namespace fw {
namespace {

// Pins the exact text of the keys under which progress is stored, since a changed key no longer
// finds the data saved under the old one. Station identifiers are built from a position, a line
// number and a number format; the other keys join a prefix with whole numbers or with a station
// identifier.
const NumberFormat kDot;

class SavedKeysTest : public ::testing::Test {};

TEST_F(SavedKeysTest, StationIdentifierCarriesTheLineFromLineThree) {
    const glm::vec3 pos(-3.2f, 0.0f, 12.0f);
    EXPECT_EQ(keys::StationId(pos, 4, kDot), "st-3.20.012.0_4");
    EXPECT_EQ(keys::StationId(pos, 3, kDot), "st-3.20.012.0_3");
    EXPECT_EQ(keys::StationId(pos, 1, kDot), "st-3.20.012.0");
    EXPECT_EQ(keys::StationId(pos, 0, kDot), "st-3.20.012.0");
}

TEST_F(SavedKeysTest, StationIdentifierUsesTheDeviceSeparator) {
    EXPECT_EQ(keys::StationId({-3.2f, 0.0f, 12.0f}, 4, NumberFormat(",")), "st-3,20,012,0_4");
    // Other keys never carry a separator.
    EXPECT_EQ(keys::SceneInc(2), "scene_inc2");
}

TEST_F(SavedKeysTest, StationIdentifierRoundsEachAxisToOneDecimal) {
    // 1.25 rounds up to 1.3, -0.04 becomes 0.0 without a sign, and 7.96 carries over to 8.0.
    EXPECT_EQ(keys::StationId({1.25f, -0.04f, 7.96f}, 2, kDot), "st1.30.08.0");
}

TEST_F(SavedKeysTest, CompositeKeysJoinPrefixAndDecimalNumbers) {
    const std::string station = "st1.00.02.0";
    const std::pair<std::string, const char*> cases[] = {
        {keys::SceneInc(0), "scene_inc0"},
        {keys::Factory(3), "factory3"},
        {keys::Pl(4), "pl4"},
        {keys::Pl(-1), "pl-1"},
        {keys::PlSpeed(0), "pl_speed0"},
        {keys::Prd(2), "prd2"},
        {keys::PrdTut(2), "prd_tut2"},
        {keys::Dpt(1), "dpt_1"},
        {keys::InUpg(1, 12), "inupg_1_12"},
        {keys::Upg(3), "upg_3"},
        {keys::Upg(3, "boost_"), "boost_3"},
        {keys::Done(5), "done5"},
        {keys::StationLevel(station), "st1.00.02.0_u"},
        {keys::SubMachineLevel(station, 4), "st1.00.02.0_s4"},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(key, expected);
}

}  // namespace
}  // namespace fw
