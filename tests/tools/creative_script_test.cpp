// The capture panel on a small factory floor: money grants and their refresh, the tuning
// values, the buy-canvas control, the element toggles, the boosts and the camera controls.
#include "tools/creative_script.h"

#include <functional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "production/production_fixture.h"
#include "tools/euler_angles.h"

namespace fw {
namespace {

using test::ProductionWorld;

// Each test gets a fresh fixture and must call Build first: until then the pointers below are
// null. The tests call the panel's methods directly and mostly check without stepping the world in
// between, so what they see is what the call itself did.
class CreativeScriptTest : public ::testing::Test {
protected:
    // A line with one station and one final station; the line's other slots stay empty.
    void Build(bool panelActive = true) {
        // Set before anything is created, since the tests count on exact balances, such as 100 and
        // then 1100 after two grants.
        world.prefs().SetInt(keys::kFp, 1);  // no starting money
        world.Build([&] {
            world.MakeCore();
            line = &world.MakeLine();
            station = &world.MakeStation(*line, -2.0f);
            final = &world.MakeStation(*line, -4.0f, "capper");
            // Set inside the build, so the flag is in place before the station's creation calls
            // run.
            final->isFinalStation = true;
            creative =
                &world.Object("capture", nullptr, panelActive).AddComponent<CreativeScript>();
        });
        world.RunSeconds(0.6f);  // past the game controller's first refresh
        // A failed assertion here only leaves Build; the calling test would still go on.
        ASSERT_EQ(world.gs->productionLines.size(), 3u);
    }
    // Reads the button's state as last refreshed, not whether the money suffices, which lets the
    // tests tell a grant that refreshes from one that does not.
    bool StationBuyable() const { return station->unlockBt->interactable; }
    bool LineSpeedBuyable() const { return line->speedBt->interactable; }

    ProductionWorld world;
    ProductionLineScript* line = nullptr;
    ProductionStationScript* station = nullptr;
    ProductionStationScript* final = nullptr;
    CreativeScript* creative = nullptr;
};

TEST_F(CreativeScriptTest, OnlyTheLargerGrantsRefreshTheButtonsAtOnce) {
    Build();
    ASSERT_FALSE(StationBuyable());
    creative->AddMoney100();
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 100.0f);
    EXPECT_FALSE(StationBuyable()) << "kept until the next refresh";
    creative->AddMoney1000();
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 1100.0f);
    EXPECT_TRUE(StationBuyable());
    EXPECT_TRUE(LineSpeedBuyable());

    // Switches the button off again, so that the check after the next grant cannot pass on a state
    // left over from the 1000 coins.
    creative->ResetMoney();
    EXPECT_FALSE(StationBuyable());
    creative->AddMoney10000();
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 10000.0f);
    EXPECT_TRUE(StationBuyable());
}

// With the panel's object inactive, the same grant of 1000 reaches the station's button but leaves
// the line's speed button as it was.
TEST_F(CreativeScriptTest, AHiddenPanelRefreshesTheStationsButNotTheLines) {
    Build(false);
    creative->AddMoney1000();
    EXPECT_TRUE(StationBuyable());
    EXPECT_FALSE(LineSpeedBuyable());
}

TEST_F(CreativeScriptTest, ResetMoneyEmptiesAndStoresTheBalance) {
    Build();
    world.wallet->addCoin(12345.0f);
    creative->ResetMoney();
    EXPECT_EQ(world.wallet->coinCount, 0.0f);
    // The default of -1 tells a stored zero from a balance that was never stored.
    EXPECT_EQ(world.prefs().GetFloat(keys::kCoinCount, -1.0f), 0.0f);
}

TEST_F(CreativeScriptTest, SetGameParamsReplacesZeroesByOne) {
    struct Case {
        glm::vec3 in;  // game speed, income, prices
        glm::vec3 out;
    };
    // Each value is replaced on its own: (0, 2, 0) becomes (1, 2, 1). In the second case income
    // goes from 2 to 1, so a zero means one and not "keep the current value".
    const Case cases[] = {{{0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f}},
                          {{1.5f, 0.0f, 3.0f}, {1.5f, 1.0f, 3.0f}}};
    Build();
    for (const Case& c : cases) {
        creative->SetGameParams(c.in.x, c.in.y, c.in.z);
        EXPECT_EQ(world.gs->gameSpeed, c.out.x);
        EXPECT_EQ(world.gs->incomeMultiply, c.out.y);
        EXPECT_EQ(world.gs->priceMultiply, c.out.z);
        // The signs show the prices of the new multiplier at once.
        EXPECT_EQ(ProductionWorld::PriceOn(line->speedBt),
                  fmt::format("${}", line->GetSpeedPrice()));
    }
    // Checked after the loop, so the price multiplier in force is the last case's 3.
    EXPECT_EQ(line->GetSpeedPrice(), 300);
}

TEST_F(CreativeScriptTest, TheBuyCanvasControlShowsThenHidesEveryCanvas) {
    Build();
    ProductionStationScript::SubMachine& lane0 = station->subMachineList[0];
    ProductionStationScript::SubMachine& lane1 = station->subMachineList[1];
    ASSERT_TRUE(lane0.isUnlocked);
    ASSERT_FALSE(lane1.isUnlocked);
    // Remembered before the first call, because the final station's sign must keep whatever state
    // it had through all three calls.
    const bool finalUnlockShown = final->unlockCanvas->activeSelf();
    // The flag starts as false, so the first call shows the canvases; the third proves that they
    // come back after being hidden.
    for (bool shown : {true, false, true}) {
        creative->ShowHideUpgradeBts();
        EXPECT_EQ(creative->upgradeButtonsShown(), shown);
        EXPECT_EQ(line->lineCanvas->activeSelf(), shown);
        EXPECT_EQ(station->unlockCanvas->activeSelf(), shown);
        EXPECT_EQ(station->speedCanvas->activeSelf(), shown);
        EXPECT_EQ(lane0.unlockCanvas->activeSelf(), shown);
        EXPECT_FALSE(lane1.unlockCanvas->activeSelf()) << "a closed lane keeps its sign hidden";
        EXPECT_EQ(final->unlockCanvas->activeSelf(), finalUnlockShown);
    }
}

TEST_F(CreativeScriptTest, WhileThePanelIsHiddenTheBuyCanvasControlOnlyFlipsItsFlag) {
    Build(false);
    // Taken before the call, so the test compares with the real starting state instead of assuming
    // one.
    const bool lineCanvas = line->lineCanvas->activeSelf();
    const bool unlockCanvas = station->unlockCanvas->activeSelf();
    creative->ShowHideUpgradeBts();
    EXPECT_TRUE(creative->upgradeButtonsShown());
    EXPECT_EQ(line->lineCanvas->activeSelf(), lineCanvas);
    EXPECT_EQ(station->unlockCanvas->activeSelf(), unlockCanvas);
}

TEST_F(CreativeScriptTest, EachElementControlTogglesItsOwnElement) {
    Build();
    GameObject* hiddenParent = nullptr;
    world.Build([&] {
        hiddenParent = &world.Object("hiddenParent", nullptr, false);
        for (int i = 0; i < CreativeScript::kElementCount; ++i) {
            creative->elements[i] =
                &world.Object(fmt::format("element{}", i), i == 3 ? hiddenParent : nullptr);
        }
    });
    using Op = void (CreativeScript::*)();
    // The order must follow the element indexes, because `ops[i]` is expected to act on
    // `elements[i]` alone, and there must be one entry for each element.
    const Op ops[] = {&CreativeScript::ShowHideMute,         &CreativeScript::ShowHideIncome,
                      &CreativeScript::ShowHideMoney,        &CreativeScript::ShowHideStationNames,
                      &CreativeScript::ShowHideRewardedBts,  &CreativeScript::ShowHideRewardIncome,
                      &CreativeScript::ShowHideRewardSpeed,  &CreativeScript::ShowHideGround,
                      &CreativeScript::ShowHideCoffeeGround, &CreativeScript::ShowHideCupCakeGround,
                      &CreativeScript::ShowHideSpawnBox,     &CreativeScript::ShowHideTrucks};
    for (int i = 0; i < CreativeScript::kElementCount; ++i) {
        std::invoke(ops[i], *creative);
        for (int k = 0; k < CreativeScript::kElementCount; ++k) {
            // Element 3 is hidden by its parent, so its toggle shows it: it stays active.
            const bool expected = k > i || k == 3;
            EXPECT_EQ(creative->elements[k]->activeSelf(), expected)
                << "op " << i << " element " << k;
        }
    }
    creative->elements[0] = nullptr;
    creative->ShowHideMute();  // an empty entry is skipped
}

TEST_F(CreativeScriptTest, SpawnBoxesAndTrucksFlipByTheirOwnFlag) {
    Build();
    world.Build([&] {
        creative->elements[10] = &world.Object("boxes");
        creative->elements[11] = &world.Object("trucks");
        // One box starts active and the other inactive, so the test can tell flipping each box
        // from setting them all to one state.
        creative->spawnBoxList = {&world.Object("box", creative->elements[10]),
                                  &world.Object("box", creative->elements[10], false)};
        creative->truckList = {&world.Object("truck", creative->elements[11])};
    });
    creative->ShowHideSpawnBox();
    EXPECT_FALSE(creative->elements[10]->activeSelf());
    EXPECT_FALSE(creative->spawnBoxList[0]->activeSelf());
    // This box's own flag is now on although its parent has just been switched off; `activeSelf`
    // does not take the parent into account.
    EXPECT_TRUE(creative->spawnBoxList[1]->activeSelf());
    // The trucks share the panel with the boxes but must not move with them.
    EXPECT_TRUE(creative->elements[11]->activeSelf());
    creative->ShowHideTrucks();
    EXPECT_FALSE(creative->elements[11]->activeSelf());
    EXPECT_FALSE(creative->truckList[0]->activeSelf());
}

TEST_F(CreativeScriptTest, TheBoostControlsStartTheGameControllersBoosts) {
    Build();
    creative->ActivateIncomeBoost();
    EXPECT_TRUE(world.gs->activeBoost[0]);
    // Index 0 is the income boost and index 1 the speed boost; starting one must leave the other
    // alone.
    EXPECT_FALSE(world.gs->activeBoost[1]);
    creative->ActivateSpeedBoost();
    EXPECT_TRUE(world.gs->activeBoost[1]);
    // No frame has run since the boost began, so its whole duration is still left.
    EXPECT_FLOAT_EQ(world.gs->boostTimeLeft(1), world.gs->boostDuration());
}

TEST_F(CreativeScriptTest, TheCameraControlsMoveTheRangeTurnTheCameraAndColourTheSky) {
    Build();
    Camera* camera = world.rt().mainCamera();
    ASSERT_NE(camera, nullptr);
    // Only `p1` is set here; `p0` keeps the world's own start, which the expected values put at
    // (-5, 10, -4).
    world.cam->p1 = {8.0f, 10.0f, 6.0f};
    camera->transform().SetRotation(tools::FromEulerDegrees({50.0f, 10.0f, 0.0f}));
    creative->AddCamStart({1.0f, 2.0f, 3.0f});
    creative->AddCamStart({1.0f, 0.0f, 0.0f});
    creative->AddCamEnd({0.0f, 0.0f, -1.0f});
    // Repeated calls add up: (1, 2, 3) and (1, 0, 0) move the start by (2, 2, 3), from (-5, 10,
    // -4) to (-3, 12, -1). The end moves separately, from z 6 to 5. These small whole numbers are
    // exact in floats, so plain equality works.
    EXPECT_EQ(world.cam->p0, glm::vec3(-3.0f, 12.0f, -1.0f));
    EXPECT_EQ(world.cam->p1, glm::vec3(8.0f, 10.0f, 5.0f));

    creative->AddCamRot({10.0f, -20.0f, 5.0f});
    const glm::vec3 angles = tools::ToEulerDegrees(camera->transform().rotation());
    // The offsets add to the angles set above: 50 + 10 = 60, 10 - 20 = -10, which reads back as
    // 350, and 0 + 5 = 5. The tolerance covers the rounding of turning angles into a rotation and
    // back.
    EXPECT_NEAR(angles.x, 60.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 350.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 5.0f, 1e-3f);

    creative->SetSkyBoxColor({0.1f, 0.2f, 0.3f, 1.0f});
    EXPECT_EQ(camera->backgroundColor, Color(0.1f, 0.2f, 0.3f, 1.0f));
}

}  // namespace
}  // namespace fw
