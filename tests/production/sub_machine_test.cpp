// Sub-machines of a station: set-up per lane, restore, prices, the button and level up.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "production/production_fixture.h"

namespace fw {
namespace {

using test::ProductionWorld;
using SubMachine = ProductionStationScript::SubMachine;

// Build places the station at this z and Key derives the saved-level id from it, so both must use
// the same value or the tests would read and write another station's entry.
constexpr float kStationZ = -2.0f;

class SubMachineTest : public ::testing::Test {
protected:
    // The extra callback runs once the core, line and station exist but before the first Step, so
    // it may set fields through st. Preferences and remote values are set by the tests before this
    // call.
    void Build(const std::function<void()>& extra = {}) {
        world.Build([&] {
            world.MakeCore();
            line = &world.MakeLine();
            st = &world.MakeStation(*line, kStationZ);
            if (extra) extra();
        });
        world.Step();
    }
    // Returns a reference into the station's list, so a test that keeps it sees later level
    // changes. st is null until Build has run.
    SubMachine& Sm(int lane) { return st->subMachineList[lane]; }
    std::string Key(int lane) const {
        return keys::SubMachineLevel(ProductionWorld::StationIdAt({}, kStationZ, 0), lane);
    }
    // Counts active models wherever they stand in the list. The tests expect level + 1 of them:
    // none at -1, one at 0, six at 5.
    static int ShownModels(const SubMachine& sm) {
        int n = 0;
        for (Transform* t : sm.Head()->itemList) n += t->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    static bool BodyShown(const SubMachine& sm) { return sm.Head()->model->activeSelf(); }

    ProductionWorld world;
    ProductionLineScript* line = nullptr;
    ProductionStationScript* st = nullptr;
};

TEST_F(SubMachineTest, LaneZeroStartsBoughtAtLevelZeroAndClosedLanesStayHidden) {
    // Set before Build so it is in place when the first price is shown: 50 * 1.5 gives the $75
    // below.
    world.remote().Set("pricemultiply", 1.5);
    Build();
    EXPECT_TRUE(Sm(0).isUnlocked);
    EXPECT_EQ(Sm(0).level, 0);
    EXPECT_EQ(ShownModels(Sm(0)), 1);
    EXPECT_TRUE(BodyShown(Sm(0)));
    EXPECT_TRUE(Sm(0).unlockCanvas->activeSelf());
    EXPECT_EQ(ProductionWorld::PriceOn(Sm(0).unlockBt), "$75");
    EXPECT_EQ(Sm(0).Head()->productLineIdx, 0);
    for (int lane = 1; lane < 5; ++lane) {
        EXPECT_FALSE(Sm(lane).isUnlocked) << lane;
        EXPECT_FALSE(Sm(lane).unlockCanvas->activeSelf()) << lane;
        EXPECT_FALSE(BodyShown(Sm(lane))) << lane;
    }
}

TEST_F(SubMachineTest, AnOpenedLaneIsBuyableFromLevelMinusOne) {
    Build();
    world.wallet->coinCount = 1000.0f;
    line->NewLine(true);
    SubMachine& sm = Sm(1);
    EXPECT_FALSE(sm.isUnlocked);
    EXPECT_EQ(sm.level, -1);
    EXPECT_FALSE(BodyShown(sm));
    EXPECT_EQ(ShownModels(sm), 0);
    EXPECT_TRUE(sm.unlockCanvas->activeSelf());
    // The square rule 50 + 10 * level * level also holds at level -1, so the first purchase costs
    // 60, the same as the step from level 1.
    EXPECT_EQ(sm.GetPrice(), 60);
    // GetPrice answers at once, but the label is checked only after some running time, as this
    // test never calls UpdateButton itself.
    world.RunSeconds(0.15f);
    EXPECT_EQ(ProductionWorld::PriceOn(sm.unlockBt), "$60");

    st->SubButtonClick(1);
    EXPECT_TRUE(sm.isUnlocked);
    EXPECT_EQ(sm.level, 0);
    EXPECT_EQ(ShownModels(sm), 1);
    EXPECT_TRUE(BodyShown(sm));
    // The fallback -7 is no level used here, so a missing entry cannot pass for a saved 0.
    EXPECT_EQ(world.prefs().GetInt(Key(1), -7), 0);
}

TEST_F(SubMachineTest, PricesFollowTheSquareRuleUpToMax) {
    Build();
    SubMachine& sm = Sm(0);
    world.wallet->coinCount = 1e6f;
    // Differs from 1 so that the full-size checks in the loop and the shrunk size after it can be
    // told apart.
    sm.maxedScale = 0.5f;
    const int prices[] = {50, 60, 90, 140, 210};
    for (int lvl = 0; lvl < 5; ++lvl) {
        ASSERT_EQ(sm.level, lvl);
        sm.UpdateButton();
        EXPECT_EQ(sm.GetPrice(), prices[lvl]) << lvl;
        EXPECT_EQ(ProductionWorld::PriceOn(sm.unlockBt), fmt::format("${}", prices[lvl]));
        EXPECT_TRUE(sm.unlockBt->interactable);
        EXPECT_EQ(sm.unlockCanvas->transform.localScale, glm::vec3(1.0f)) << lvl;
        // Each pass relies on this raising the level by exactly one. After the last call nothing
        // else refreshes the button, so LevelUp itself must bring up the MAX label.
        sm.LevelUp();
    }
    EXPECT_EQ(ProductionWorld::PriceOn(sm.unlockBt), "MAX");
    EXPECT_FALSE(sm.unlockBt->interactable);
    // Nothing left to buy: the sign shrinks to a tag so the badges do not hide the machines.
    EXPECT_EQ(sm.unlockCanvas->transform.localScale, glm::vec3(0.5f));
    EXPECT_EQ(ShownModels(sm), 6);
    EXPECT_EQ(world.prefs().GetInt(Key(0), -1), 5);
}

TEST_F(SubMachineTest, FreeUpgradeFaceMakesTheButtonInteractableWithoutMoney) {
    Build();
    SubMachine& sm = Sm(0);
    world.wallet->coinCount = 0.0f;
    sm.UpdateButton();
    EXPECT_FALSE(sm.unlockBt->interactable);
    // Child 1 of the button is the free upgrade face. Coins stay at zero, so only its being active
    // can change the result.
    sm.unlockBt->gameObject().child(1)->SetActive(true);
    sm.UpdateButton();
    EXPECT_TRUE(sm.unlockBt->interactable);
}

TEST_F(SubMachineTest, RestoresItsSavedLevelWithoutPayment) {
    world.prefs().SetInt("pl0", 3);
    // A saved -1 on lane 0 is raised to 0, while lane 1, with no entry, stays at -1 and locked.
    world.prefs().SetInt(Key(0), -1);  // lane 0 never bought: level 0
    world.prefs().SetInt(Key(2), 3);
    Build();
    EXPECT_EQ(Sm(0).level, 0);
    EXPECT_TRUE(Sm(0).isUnlocked);
    EXPECT_EQ(Sm(1).level, -1);
    EXPECT_FALSE(Sm(1).isUnlocked);
    EXPECT_EQ(Sm(2).level, 3);
    EXPECT_TRUE(Sm(2).isUnlocked);
    EXPECT_EQ(ShownModels(Sm(2)), 4);
    EXPECT_EQ(Sm(2).stationId(), ProductionWorld::StationIdAt({}, kStationZ, 0));
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 50.0f);  // only the starting money
    // Restoring must not pass for a purchase: it sends no event and gives no haptic impact.
    EXPECT_EQ(world.analytics().Count(platform::ReportKind::Event), 0);
    EXPECT_EQ(world.haptics().impactCount, 0);
}

TEST_F(SubMachineTest, FinalStationHeadsAreShownAndNeverRefreshed) {
    // The flag is set inside the build callback so that it already holds when the first Step runs.
    Build([&] { st->isFinalStation = true; });
    SubMachine& sm = Sm(0);
    EXPECT_TRUE(sm.finalStation());
    EXPECT_TRUE(sm.isUnlocked);
    EXPECT_TRUE(sm.model->gameObject().activeSelf());
    world.wallet->coinCount = 1e6f;
    sm.UpdateButton();
    EXPECT_EQ(ProductionWorld::PriceOn(sm.unlockBt), "");
}

}  // namespace
}  // namespace fw
