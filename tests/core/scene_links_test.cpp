// What the game controller and the wallet ask of the scene, in order, with nothing but core in
// the world: the scene is a recording double.
#include "core/scene_links.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "core/recording_scene.h"
#include "core/scene_helper_script.h"
#include "core/test_services.h"

namespace fw {
namespace {

using Calls = std::vector<std::string>;

// Runs the game controller and the wallet against a recording scene and compares the exact list of
// calls they make on it. Build puts both components on one object, binds the links and steps the
// world once, so start-up calls are already recorded when it returns. Most cases therefore call
// Take to drop them before the action under test. Preferences and remote values are set before
// Build, and time-based behaviour is driven with RunSeconds.
class SceneLinksTest : public ::testing::Test {
protected:
    // `bindWallet` false keeps the wallet's display calls out of the record.
    void Build(int sceneIdx = 0, bool bindWallet = false) {
        world.Build([&] {
            GameObject& o = world.Object("game");
            gs = &o.AddComponent<GameScript>();
            gs->sceneIdx = sceneIdx;
            // One object stands behind both links, so display calls and scene requests land in a
            // single list and their relative order can be checked.
            gs->hud = &scene;
            gs->scene = &scene;
            wallet = &o.AddComponent<GameManager>();
            if (bindWallet) wallet->hud = &scene;
        });
        world.Step();
    }

    // Members are destroyed in reverse order, so declaring the scene before the world is what
    // makes it live longer.
    test::RecordingScene scene;  // outlives the world, whose components point at it
    test::GameWorld world;
    GameScript* gs = nullptr;
    GameManager* wallet = nullptr;
};

TEST_F(SceneLinksTest, StartUpSetsUpTheUpgradesShowsTheIncomeThenRefreshesTheButtons) {
    // The records add up to 100 + 1000 + 400 + 0 = 1500, the amount expected as "$1.5K /s".
    SceneHelperScript::sceneIncomes = {100.0f, 1000.0f, 400.0f, 0.0f};
    // The double adds 1.5 - 1 = 0.5 to the speed factor, which brings a factor of 1 to the 1.5
    // checked below.
    scene.upgrades.speedMultiply = 1.5f;
    Build(2);
    EXPECT_EQ(scene.Take(), (Calls{"SetupUpgrades", "AddUpgrades", "ShowIncome $1.5K /s",
                                   "ShowFactoryButtons 2"}));
    EXPECT_FLOAT_EQ(gs->GetGameSpeed(), 1.5f);
    // The first button refresh is not part of start-up; it arrives within the next half second.
    world.RunSeconds(0.5f);
    EXPECT_EQ(scene.Take(), (Calls{"UpdateButtons"}));
}

TEST_F(SceneLinksTest, ABoostShowsItsIconAndBarThenHandsTheRewardButtonsBack) {
    world.remote().Set("rwboosttime", 2);
    Build();
    world.RunSeconds(0.6f);  // past the first refresh
    scene.Take();
    gs->ActivateBoost(GameScript::kSpeedBoost);
    EXPECT_EQ(scene.Take(), (Calls{"ShowBoost 1 true"}));
    world.RunSeconds(1.0f);
    // One second of a two-second boost leaves the bar half full; the tolerance allows for whole
    // frames.
    EXPECT_NEAR(scene.boostFill[1], 0.5f, 0.02f);
    // The recorder starts each bar at -1, so this shows that the other boost's bar was never
    // written.
    EXPECT_EQ(scene.boostFill[0], -1.0f);
    // 1.0 + 1.1 seconds passes the two-second end of the boost.
    world.RunSeconds(1.1f);
    EXPECT_EQ(scene.Take(), (Calls{"ShowBoost 1 false", "ShowRewardButtons"}));
    EXPECT_FALSE(gs->activeBoost[1]);
}

TEST_F(SceneLinksTest, RewardsTwoAndFourGoToTheSceneAndThreePaysFromTheWallet) {
    world.prefs().SetFloat("lastInc", 100.0f);
    world.prefs().SetInt("lastHour", 1);
    Build();
    scene.Take();
    gs->ActivateBoost(2);
    gs->ActivateBoost(4);
    EXPECT_EQ(scene.Take(), (Calls{"GiveFreeSubMachineLevel", "GiveFreeIngameUpgrade"}));

    gs->CheckOfflineIncome();
    // The offer is read back rather than fixed, so the case checks only how the amount is shown
    // and paid.
    const float offer = gs->offlineIncome();
    ASSERT_GT(offer, 0.0f);
    // Asking for the double only requests it from the scene. The coins arrive with reward 3 below,
    // as twice the offer.
    gs->OfflineIncomeBtClick(true);
    EXPECT_EQ(scene.Take(), (Calls{"ShowOfflineIncome " + PriceText(offer, NumberFormat()),
                                   "OfferDoubleOfflineIncome"}));
    gs->ActivateBoost(3);
    // The wallet has no display bound in this case, so its payment leaves no trace in the record.
    EXPECT_TRUE(scene.Take().empty());
    EXPECT_FLOAT_EQ(wallet->coinCount, offer * 2.0f);
}

TEST_F(SceneLinksTest, ABatchOfPayoutsAsksForOneRefreshAtItsEnd) {
    Build();
    scene.Take();
    gs->BeginButtonBatch();
    for (int i = 0; i < 3; ++i) gs->UpdateButtonsSoon();
    EXPECT_TRUE(scene.Take().empty());
    gs->EndButtonBatch();
    EXPECT_EQ(scene.Take(), (Calls{"UpdateButtons"}));
    // With the batch closed, a single request goes through at once again.
    gs->UpdateButtonsSoon();
    EXPECT_EQ(scene.Take(), (Calls{"UpdateButtons"}));
}

TEST_F(SceneLinksTest, TheOfferSearchStartsEmptyAndIsToldTheBalance) {
    world.prefs().SetFloat("coinCount", 250.0f);
    Build();
    scene.Take();
    // Leftover entries prove that the list is emptied before the search, not merely that it was
    // empty already.
    gs->upgRwBt_suitableList.assign(3, nullptr);
    Button* marked = nullptr;
    world.Build([&] { marked = &world.Object("marked").AddComponent<Button>(); });
    scene.offer = marked;
    EXPECT_EQ(gs->FindSuitableUpgBt(), marked);
    EXPECT_TRUE(gs->upgRwBt_suitableList.empty());
    EXPECT_EQ(scene.Take(), (Calls{"FindSuitableUpgBt 250"}));
    // No line in the slot: the camera is not asked to move.
    gs->GoToProduct(0);
    EXPECT_TRUE(scene.Take().empty());
}

TEST_F(SceneLinksTest, TheWalletShowsEveryBalanceAndTheMeasuredIncome) {
    world.prefs().SetFloat("coinCount", 1500.0f);
    Build(1, true);
    EXPECT_EQ(scene.calls.front(), "SetupUpgrades");
    // Only the presence of the balance is checked, since its place among the start-up calls is not
    // part of this case.
    EXPECT_NE(std::find(scene.calls.begin(), scene.calls.end(), "ShowCoins 1.5K"),
              scene.calls.end());
    scene.Take();
    wallet->addCoin(-1000.0f);
    EXPECT_EQ(scene.Take(), (Calls{"ShowCoins 500"}));
    // The wallet has only spent since start-up, and a last rate of 40 is shown as 20, half of it.
    wallet->lastRate = 40.0f;
    wallet->CalcIncomeRate();
    EXPECT_EQ(scene.Take(), (Calls{"ShowIncome $20 /s"}));
}

TEST_F(SceneLinksTest, UnboundTheControllerAndTheWalletStillKeepTheirOwnState) {
    world.Build([&] {
        GameObject& o = world.Object("game");
        gs = &o.AddComponent<GameScript>();
        wallet = &o.AddComponent<GameManager>();
    });
    world.RunSeconds(1.0f);
    // This covers the timed boosts 0 and 1, the rewards 2 and 4 that need a scene, and reward 3,
    // which has no offline offer to pay. The balance of exactly 75 below confirms that none of
    // them added coins.
    for (int reward = 0; reward < 5; ++reward) gs->ActivateBoost(reward);
    gs->UpdateButtons();
    gs->GoToProduct(0);
    EXPECT_EQ(gs->FindSuitableUpgBt(), nullptr);
    wallet->addCoin(75.0f);
    EXPECT_FLOAT_EQ(wallet->coinCount, 75.0f);
    EXPECT_TRUE(gs->activeBoost[0] && gs->activeBoost[1]);
}

}  // namespace
}  // namespace fw
