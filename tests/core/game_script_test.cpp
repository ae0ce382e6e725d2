// The game controller: effective factors, boosts, rewards, factory switch, cross-factory and
// offline income, and the analytics events with the level bookkeeping.
#include "core/game_script.h"
#include "content/factory_links.h"

#include <functional>

#include <limits>

#include <gtest/gtest.h>

#include "ads/ad_manager_script.h"
#include "core/game_manager.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "core/scene_helper_script.h"
#include "core/test_services.h"
#include "progression/in_game_upgrade_system.h"

namespace fw {
namespace {

using Affects = InGameUpgradeSystem::UpgradeAffects;
using Operation = InGameUpgradeSystem::UpgradeOperation;
using platform::ReportKind;

// Exercises the controller in a scene built by Build, with the upgrade system and the advert
// controller added on request. Tests prepare the remote values, preferences and static factory
// records first, since start-up reads them, then call the controller and let simulated time pass.
// Results are read from the controller, the wallet, the labels, the store and the recorded
// analytics. The factory records and the camera pose sit in static fields of SceneHelperScript,
// outside any scene.
class GameScriptTest : public ::testing::Test {
protected:
    // Both controllers are off by default, so a plain Build also shows that the game controller
    // manages without them.
    struct Options {
        int sceneIdx = 0;
        bool ads = false;
        bool upgrades = false;
    };

    void Build(Options options) {
        world.Build([&] {
            ui = &world.MakeUi();
            GameObject& o = world.Object("game");
            gs = &o.AddComponent<GameScript>();
            gs->sceneIdx = options.sceneIdx;
            wallet = &o.AddComponent<GameManager>();
            content::BindFactoryLinks(gs, wallet);
            // The pointer stays null unless the option is set, so a test that touches upgrades or
            // ads has to ask for them.
            if (options.upgrades) upgrades = &world.With<InGameUpgradeSystem>("upgrades");
            if (options.ads) ads = &world.With<AdManagerScript>("ads");
        });
        world.Step();
    }
    // An overload instead of a default argument, because GCC and Clang reject Options{} there
    // while the enclosing class is still being parsed.
    void Build() { Build(Options{}); }

    // Fills the four fields the effect calculation depends on here; the rest keep their defaults.
    static InGameUpgradeSystem::UpgradeData Upgrade(Affects a, Operation op, float step,
                                                    int level) {
        InGameUpgradeSystem::UpgradeData d;
        d.upgradeAffects = a;
        d.upgradeOperation = op;
        d.affectingStep = step;
        d.level = level;
        return d;
    }

    test::GameWorld world;
    UIManager* ui = nullptr;
    GameScript* gs = nullptr;
    GameManager* wallet = nullptr;
    InGameUpgradeSystem* upgrades = nullptr;
    AdManagerScript* ads = nullptr;
};

// --- creation and start-up ---

TEST_F(GameScriptTest, CreationReadsTheRemoteValues) {
    world.remote().Set("gamespeed", 2.0);
    world.remote().Set("incomemultiply", 3.0);
    world.remote().Set("pricemultiply", 1.5);
    world.remote().Set("rwboosttime", 30);
    // No Step follows, so the remote values have to be in effect as soon as the scene is built.
    world.Build([&] {
        gs = &world.With<GameScript>("game");
        content::BindFactoryLinks(gs, nullptr);
        // Set after the component was added and still honoured, so the line list is sized once the
        // builder has returned and not on adding the component.
        gs->totalProductCount = 5;
    });
    EXPECT_EQ(GameScript::Instance, gs);
    EXPECT_FLOAT_EQ(gs->gameSpeed, 2.0f);
    EXPECT_FLOAT_EQ(gs->incomeMultiply, 3.0f);
    EXPECT_FLOAT_EQ(gs->GetPriceMultiply(), 1.5f);
    EXPECT_FLOAT_EQ(gs->boostDuration(), 30.0f);
    EXPECT_EQ(gs->productionLines.size(), 5u);
}

TEST_F(GameScriptTest, StartUpInTheFirstFactory) {
    // At start-up the label sums the records of all factories, the current one included: 100 +
    // 1000 + 400 = 1500, shown as "$1.5K /s".
    SceneHelperScript::sceneIncomes = {100.0f, 1000.0f, 400.0f, 0.0f};
    Build();
    // With no stored "linelvl" the level starts at 1.
    EXPECT_EQ(gs->level, 1);
    ASSERT_NE(world.analytics().Last(), nullptr);
    EXPECT_EQ(world.analytics().Count(ReportKind::LevelStarted), 1);
    EXPECT_EQ(world.analytics().records().front().level, 1);
    EXPECT_EQ(ui->incomeRateText->text, "$1.5K /s");
    // The first factory starts with both buttons hidden, though the switch button's first child is
    // already selected for when it appears.
    EXPECT_FALSE(ui->upgradeBt->activeSelf());
    EXPECT_FALSE(ui->changeFactoryBt->activeSelf());
    EXPECT_TRUE(ui->changeFactoryBt->child(0)->activeSelf());
}

TEST_F(GameScriptTest, StartUpInALaterFactoryShowsItsButtons) {
    world.prefs().SetInt("linelvl", 7);
    Build({.sceneIdx = 2});
    EXPECT_EQ(gs->level, 7);
    EXPECT_EQ(world.analytics().records().front().level, 7);
    EXPECT_TRUE(ui->upgradeBt->activeSelf());
    EXPECT_TRUE(ui->changeFactoryBt->activeSelf());
    // The child shown on the switch button goes with the scene: child 0 in the first factory,
    // child 2 for scene index 2.
    EXPECT_FALSE(ui->changeFactoryBt->child(0)->activeSelf());
    EXPECT_TRUE(ui->changeFactoryBt->child(2)->activeSelf());
}

// --- effective values ---

TEST_F(GameScriptTest, DefaultsGiveFactorOneAndTheSpeedBoostOneAndAHalf) {
    Build();
    EXPECT_FLOAT_EQ(gs->GetGameSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(gs->GetIncomeMultiply(), 1.0f);
    // Each boost touches its own factor: speed rises by half while income and prices stay at 1.
    gs->ActivateBoost(GameScript::kSpeedBoost);
    EXPECT_FLOAT_EQ(gs->GetGameSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(gs->GetIncomeMultiply(), 1.0f);
    EXPECT_FLOAT_EQ(gs->GetPriceMultiply(), 1.0f);
}

TEST_F(GameScriptTest, MultiplyingUpgradesAddTheirPercentages) {
    world.remote().Set("incomemultiply", 2.0);
    Build({.upgrades = true});
    // The percentages are summed across upgrade groups before multiplying: 2 * (1 + 0.1 * 3 + 0.05
    // * 2) = 2.8. Compounding them would give 2 * 1.3 * 1.1 = 2.86, well outside the tolerance.
    upgrades->upgrades = {
        {{Upgrade(Affects::Income, Operation::Multiply, 0.1f, 3),
          Upgrade(Affects::GameSpeed, Operation::Add, 5.0f, 0)},
         ""},
        {{Upgrade(Affects::Income, Operation::Multiply, 0.05f, 2),
          Upgrade(Affects::Income, Operation::Add, 9.0f, 0)},
         ""},
    };
    // Changed upgrade data takes effect through this call, which turns the levels into the stored
    // factors.
    gs->ApplyIngameUpg();
    EXPECT_NEAR(gs->GetIncomeMultiply(), 2.8f, 1e-5f);
    // Level-0 upgrades contribute nothing, whatever their step.
    EXPECT_FLOAT_EQ(gs->GetGameSpeed(), 1.0f);
    gs->ActivateBoost(GameScript::kIncomeBoost);
    // The boost multiplies the upgraded value, 2.8 * 1.5 = 4.2, and needs no new ApplyIngameUpg
    // call.
    EXPECT_NEAR(gs->GetIncomeMultiply(), 4.2f, 1e-5f);
    // Prices follow neither upgrades nor boosts.
    EXPECT_FLOAT_EQ(gs->GetPriceMultiply(), 1.0f);
}

TEST_F(GameScriptTest, AddingUpgradesComeAfterTheMultiplier) {
    world.remote().Set("gamespeed", 2.0);
    Build({.upgrades = true});
    upgrades->upgrades = {{{Upgrade(Affects::GameSpeed, Operation::Multiply, 0.25f, 2),
                            Upgrade(Affects::GameSpeed, Operation::Add, 0.5f, 1),
                            Upgrade(Affects::Income, Operation::Add, 0.5f, 3)},
                           ""}};
    gs->ApplyIngameUpg();
    // The multiplier gives 2 * (1 + 0.25 * 2) = 3 and the added step makes it 3.5. Adding first
    // would give 2.5 * 1.5 = 3.75.
    EXPECT_FLOAT_EQ(gs->GetGameSpeed(), 2.0f * 1.5f + 0.5f);
    // Added steps scale with the level: 0.5 * 3 = 1.5 on top of the base of 1.
    EXPECT_FLOAT_EQ(gs->GetIncomeMultiply(), 1.0f + 1.5f);
    // Recomputed from scratch: levels reset to 0 give the base values again.
    for (auto& d : upgrades->upgrades[0].upgradeDatas) d.level = 0;
    // If the call built on its earlier result instead of the base values, the old bonuses would
    // remain here.
    gs->ApplyIngameUpg();
    EXPECT_FLOAT_EQ(gs->GetGameSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(gs->GetIncomeMultiply(), 1.0f);
}

// --- boosts ---

TEST_F(GameScriptTest, BoostShowsItsIconAndBarAndEndsAfterItsTime) {
    Build();
    gs->ActivateBoost(GameScript::kIncomeBoost);
    EXPECT_TRUE(gs->activeBoost[0]);
    EXPECT_FALSE(gs->activeBoost[1]);
    EXPECT_TRUE(ui->activeBoostIcons[0]->activeSelf());
    EXPECT_FALSE(ui->activeBoostIcons[1]->activeSelf());

    // Half of the default 60 seconds, so the bar stands at 0.5. The tolerances allow for time
    // advancing in whole frames.
    world.RunSeconds(30.0f);
    EXPECT_NEAR(ui->activeBoostPb[0]->fillAmount, 0.5f, 0.01f);
    EXPECT_NEAR(gs->boostTimeLeft(0), 30.0f, 0.05f);

    // Now 59.9 seconds in total, just short of the end; the next 0.2 carry it past 60.
    world.RunSeconds(29.9f);
    EXPECT_TRUE(gs->activeBoost[0]);
    world.RunSeconds(0.2f);
    EXPECT_FALSE(gs->activeBoost[0]);
    EXPECT_FALSE(ui->activeBoostIcons[0]->activeSelf());
    EXPECT_FLOAT_EQ(gs->GetIncomeMultiply(), 1.0f);
}

TEST_F(GameScriptTest, RepeatedBoostRestartsAtFullTimeWithoutStacking) {
    Build();
    gs->ActivateBoost(GameScript::kIncomeBoost);
    world.RunSeconds(50.0f);
    EXPECT_NEAR(gs->boostTimeLeft(0), 10.0f, 0.05f);
    gs->ActivateBoost(GameScript::kIncomeBoost);
    // The time goes back to 60 and is not added to the 10 seconds left, and the factor stays 1.5
    // where stacking would give 2.25.
    EXPECT_FLOAT_EQ(gs->boostTimeLeft(0), 60.0f);
    EXPECT_FLOAT_EQ(gs->GetIncomeMultiply(), 1.5f);
    // Runs far beyond the first activation's end, so an expiry left over from it would switch the
    // boost off here.
    world.RunSeconds(59.9f);
    EXPECT_TRUE(gs->activeBoost[0]);
}

TEST_F(GameScriptTest, BoostsRunInRealTimeWhateverTheGameSpeed) {
    world.remote().Set("gamespeed", 3.0);
    Build();
    gs->ActivateBoost(GameScript::kSpeedBoost);
    EXPECT_FLOAT_EQ(gs->GetGameSpeed(), 4.5f);
    // Scaled by the effective speed of 4.5, the 60 seconds would be over after about 13.
    world.RunSeconds(59.9f);
    EXPECT_TRUE(gs->activeBoost[1]);
    world.RunSeconds(0.2f);
    EXPECT_FALSE(gs->activeBoost[1]);
    EXPECT_FLOAT_EQ(gs->GetGameSpeed(), 3.0f);
}

TEST_F(GameScriptTest, ExpiredBoostLetsTheAdvertControllerShowItsButtonAgain) {
    world.prefs().SetInt("showrwbt", 1);
    Build({.ads = true});
    gs->ActivateBoost(GameScript::kSpeedBoost);
    world.Step();
    // Hidden by hand, so that finding it active below is the work of the expiry.
    ui->rwButtons[1]->SetActive(false);
    world.RunSeconds(60.1f);
    EXPECT_TRUE(ui->rwButtons[1]->activeSelf());
}

// Same preference and same boost as the test before, but no advert controller exists: the expiry
// has to skip it and the button stays hidden.
TEST_F(GameScriptTest, ExpiredBoostWithoutAnAdvertControllerIsQuiet) {
    world.prefs().SetInt("showrwbt", 1);
    Build();
    gs->ActivateBoost(GameScript::kSpeedBoost);
    world.RunSeconds(60.1f);
    EXPECT_FALSE(gs->activeBoost[1]);
    EXPECT_FALSE(ui->rwButtons[1]->activeSelf());
}

TEST_F(GameScriptTest, FreeSubMachineRewardRestoresTheButtonFace) {
    Build({.ads = true});
    Button* bt = nullptr;
    // A second build step adds the button while the controllers from the first stay in use.
    world.Build([&] {
        GameObject& o = world.TwoFaced("subMachineBt", nullptr);
        bt = &o.AddComponent<Button>();
    });
    // Starts from the face the reward has to replace; child 0 is the one to be restored.
    bt->gameObject().child(1)->SetActive(true);
    ads->upgRewardedBt = bt;
    // Index 2 is a one-time reward, not a timed boost: it acts on the button registered as
    // upgRewardedBt.
    gs->ActivateBoost(2);
    EXPECT_TRUE(bt->gameObject().child(0)->activeSelf());
    EXPECT_FALSE(bt->gameObject().child(1)->activeSelf());
}

// --- factory switch ---

struct SwitchCase {
    // Position of the current factory, counted from 0. In the expected build indices, factory n
    // sits at n + 1.
    int sceneIdx;
    int factory3;
    int factory4;
    int expectedBuildIndex;
};

class ChangeFactoryTest : public GameScriptTest,
                          public ::testing::WithParamInterface<SwitchCase> {};

// The first factory leads to the second without any purchase flag. The second leads to the third
// if "factory3" is 1, the third to the fourth if "factory4" is 1, and otherwise the way goes back
// to the first. The fourth leads back to the first as well.
TEST_P(ChangeFactoryTest, LoadsTheNextBoughtFactory) {
    const SwitchCase& c = GetParam();
    world.prefs().SetInt("factory3", c.factory3);
    world.prefs().SetInt("factory4", c.factory4);
    // Five empty scenes make build indices 0 to 4 valid, so the switch can complete without real
    // factory content.
    world.rt().SetBuildList(std::vector<SceneBuilder>(5, [](Runtime&) {}));
    Build({.sceneIdx = c.sceneIdx});
    gs->ChangeFactory(false);
    EXPECT_EQ(world.rt().activeSceneIndex(), c.expectedBuildIndex);
    // With false the switch must not announce a camera pose, or the next scene would take over a
    // stale one.
    EXPECT_FALSE(SceneHelperScript::prevCam);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ChangeFactoryTest,
                         ::testing::Values(SwitchCase{0, 0, 0, 2}, SwitchCase{0, 1, 1, 2},
                                           SwitchCase{1, 0, 0, 1}, SwitchCase{1, 1, 0, 3},
                                           // Only exactly 1 counts as bought.
                                           SwitchCase{1, 2, 0, 1}, SwitchCase{2, 1, 0, 1},
                                           SwitchCase{2, 1, 1, 4}, SwitchCase{3, 1, 1, 1}));

TEST_F(GameScriptTest, FactorySwitchHandsOverTheCameraPose) {
    world.rt().SetBuildList(std::vector<SceneBuilder>(5, [](Runtime&) {}));
    const glm::vec3 pos(3.5f, 12.0f, -8.0f);
    const glm::quat rot = glm::angleAxis(0.7f, glm::vec3(1.0f, 0.0f, 0.0f));
    for (int sceneIdx : {0, 1, 2, 3}) {
        // The handed-over pose is static and would survive from the previous round, hiding a round
        // that stores nothing.
        SceneHelperScript::ResetForNewRun();
        world.Build([&] {
            GameObject& cam = world.Object("camera");
            cam.transform.localPosition = pos;
            cam.transform.localRotation = rot;
            // The controller sits on the camera object itself, so its own transform is the pose to
            // hand over.
            gs = &cam.AddComponent<GameScript>();
            content::BindFactoryLinks(gs, nullptr);
            gs->sceneIdx = sceneIdx;
        });
        world.Step();
        gs->ChangeFactory(true);
        EXPECT_TRUE(SceneHelperScript::prevCam);
        // Scene index 2 passes the position on unchanged. The others replace x with -9.5 and keep
        // y and z, so 3.5 becomes -9.5.
        const glm::vec3 expected = sceneIdx == 2 ? pos : glm::vec3(-9.5f, pos.y, pos.z);
        EXPECT_EQ(SceneHelperScript::prevPos, expected) << "scene " << sceneIdx;
        // The dot product of two unit quaternions is 1 when they describe the same rotation, which
        // allows for rounding better than comparing components.
        EXPECT_NEAR(glm::dot(SceneHelperScript::prevRot, rot), 1.0f, 1e-6f);
    }
}

// --- cross-factory and offline income ---

TEST_F(GameScriptTest, EachTickPaysTheOtherFactoriesRecords) {
    world.remote().Set("gamespeed", 2.0);
    SceneHelperScript::sceneIncomes = {10.0f, 20.0f, 30.0f, 0.0f};
    Build({.sceneIdx = 1});
    // At speed 2 the first tick falls between 0.45 and 0.55 seconds and the second before 1.05.
    // Each pays 10 + 30 + 0 = 40, leaving out the 20 of the current factory, and the amount itself
    // is not scaled by the speed.
    world.RunSeconds(0.45f);
    EXPECT_EQ(wallet->coinCount, 0.0f);
    world.RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(wallet->coinCount, 40.0f);
    world.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(wallet->coinCount, 80.0f);
    EXPECT_FLOAT_EQ(world.prefs().GetFloat("coinCount", 0), 80.0f);
}

TEST_F(GameScriptTest, PauseSavesTheFirstTwoRecordsAndTheHour) {
    SceneHelperScript::sceneIncomes = {100.0f, 50.0f, 20000.0f, 0.0f};
    Build();
    // Hours are counted from the start of 2023 and rounded down: 10 hours and 3599 seconds still
    // count as 10.
    world.clock().Set(1672531200.0 + 10 * 3600.0 + 3599.0);  // 2023-01-01 10:59:59
    world.rt().SendApplicationPause(true);
    // 100 + 50 = 150; the 20000 of the third factory does not enter the basis.
    EXPECT_FLOAT_EQ(world.prefs().GetFloat("lastInc", 0), 150.0f);
    EXPECT_EQ(world.prefs().GetInt("lastHour", 0), 10);

    // Without records the basis keeps its value; the hour is still rewritten.
    SceneHelperScript::sceneIncomes = {0.0f, 0.0f, 500.0f, 0.0f};
    // Two seconds take the clock to 11:00:01, and quitting has to save just as pausing does.
    world.clock().Advance(2.0);
    world.rt().SendApplicationQuit();
    EXPECT_FLOAT_EQ(world.prefs().GetFloat("lastInc", 0), 150.0f);
    EXPECT_EQ(world.prefs().GetInt("lastHour", 0), 11);
}

// The saved hour only moves forward and always within an int's range: a clock set back, one
// before 2023 and one far in the future must not store an earlier, negative or wrapped hour.
TEST_F(GameScriptTest, SavedHourIsTheLatestEverSeenAndAlwaysInRange) {
    const double origin = 1672531200.0;  // 2023-01-01T00:00Z
    // The steps run in order against one store, since each expected hour depends on what the
    // earlier saves left behind.
    const struct {
        double clock;
        int expected;
    } steps[] = {
        {origin + 100 * 3600.0, 100},
        {origin + 40 * 3600.0, 100},        // set back: kept
        {origin - 5 * 365 * 86400.0, 100},  // before 2023: kept, never negative
        {origin + 101 * 3600.0, 101},
        {8.0e15, std::numeric_limits<int>::max()},  // past year 250,000: the top, not wrapped
        {origin + 102 * 3600.0, std::numeric_limits<int>::max()},
    };
    Build();
    for (const auto& step : steps) {
        world.clock().Set(step.clock);
        world.rt().SendApplicationPause(true);
        EXPECT_EQ(world.prefs().GetInt("lastHour", -1), step.expected) << step.clock;
    }
    // The conversion has its own lower bound of 0, independent of the stored hour. NaN needs a
    // case of its own, as converting it to an int is undefined in C++.
    EXPECT_EQ(GameScript::HoursSinceOrigin(origin - 3600.0), 0);
    EXPECT_EQ(GameScript::HoursSinceOrigin(std::numeric_limits<double>::quiet_NaN()), 0);
}

struct OfflineCase {
    // Whole hours between the saved hour and the clock at start-up; negative when the clock was
    // set back.
    int hoursAway;
    float minOffer;  // 0 and 0: no offer
    float maxOffer;
};

class OfflineOfferTest : public GameScriptTest,
                         public ::testing::WithParamInterface<OfflineCase> {};

// The offer lies between one and two times the rate times the hours, hence a range. Three hours at
// 150 give 450 to 900. Twelve hours count as five and give 750 to 1500.
TEST_P(OfflineOfferTest, OffersTheRateTimesTheHoursCappedAtFive) {
    const OfflineCase& c = GetParam();
    const int lastHour = 20000;
    world.prefs().SetFloat("lastInc", 150.0f);
    world.prefs().SetInt("lastHour", lastHour);
    // The extra 1800 seconds put the clock in the middle of an hour, so rounding down yields
    // exactly hoursAway.
    world.clock().Set(1672531200.0 + (lastHour + c.hoursAway) * 3600.0 + 1800.0);
    Build();
    gs->CheckOfflineIncome();
    const bool offered = c.maxOffer > 0.0f;
    EXPECT_EQ(ui->offlienIncomePanel->activeSelf(), offered);
    if (!offered) {
        // Without an offer the amount itself must be zero too, so that a hidden panel leaves
        // nothing to collect.
        EXPECT_EQ(gs->offlineIncome(), 0.0f);
        return;
    }
    EXPECT_GE(gs->offlineIncome(), c.minOffer);
    EXPECT_LE(gs->offlineIncome(), c.maxOffer);
    EXPECT_EQ(ui->offlieIncomeText->text, PriceText(gs->offlineIncome(), NumberFormat()));
}

INSTANTIATE_TEST_SUITE_P(Hours, OfflineOfferTest,
                         ::testing::Values(OfflineCase{3, 450.0f, 900.0f},
                                           OfflineCase{12, 750.0f, 1500.0f},
                                           OfflineCase{0, 0.0f, 0.0f},
                                           // A clock set back in time.
                                           OfflineCase{-2, 0.0f, 0.0f}));

TEST_F(GameScriptTest, OfflineOfferWaitsForARewardedVideo) {
    world.prefs().SetFloat("lastInc", 100.0f);
    world.prefs().SetInt("lastHour", 1);
    // The offer is held back while no rewarded video can be shown, although the saved basis and
    // hour would justify one.
    world.ads.rewardedAvailable = false;
    Build();
    gs->CheckOfflineIncome();
    world.RunSeconds(4.9f);
    EXPECT_FALSE(ui->offlienIncomePanel->activeSelf());
    world.ads.rewardedAvailable = true;
    // The availability is looked at again about five seconds after the first check: nothing
    // appears by 4.9, and the panel is open by 5.1.
    world.RunSeconds(0.2f);
    EXPECT_TRUE(ui->offlienIncomePanel->activeSelf());
    // Relies on the test clock starting at least five hours after the saved hour 1, so the cap
    // applies: 5 * 100 = 500 is the smallest offer.
    EXPECT_GE(gs->offlineIncome(), 500.0f);
}

TEST_F(GameScriptTest, TakingTheOfferPaysItOnceOrTwiceThroughTheReward) {
    world.prefs().SetFloat("lastInc", 100.0f);
    world.prefs().SetInt("lastHour", 1);
    Build();
    gs->CheckOfflineIncome();
    // Kept in a variable because the amount varies within its range and the sums below need the
    // exact one.
    const float offer = gs->offlineIncome();
    gs->OfflineIncomeBtClick(false);
    EXPECT_FLOAT_EQ(wallet->coinCount, offer);
    // Reward 3 pays the offer doubled. Together with the single payment before it, the wallet
    // holds three times the offer.
    gs->ActivateBoost(3);
    EXPECT_FLOAT_EQ(wallet->coinCount, offer * 3.0f);
}

// --- analytics ---

TEST_F(GameScriptTest, EventNamesFollowTheCatalogue) {
    // The stored level has to show up on every event, so it is set to something other than the
    // starting level of 1.
    world.prefs().SetInt("linelvl", 6);
    Build();
    struct Case {
        std::function<void()> send;
        const char* name;
    };
    // The names are matched exactly, as a changed one would count as a different event. The
    // arguments mostly differ from each other, so swapped ones are noticed. EventMachine takes the
    // product first but puts the station first in the name, and the machine name goes in
    // unchanged, space included.
    const Case cases[] = {
        {[&] { gs->EventProductUnlock(3); }, "product_unlock_prd3"},
        {[&] { gs->EventDptUnlock(2); }, "dpt_unlock2"},
        {[&] { gs->EventIngameUpgrade(1, 2, 3); }, "ingame_upgrade_t1_upg2_lvl3"},
        {[&] { gs->EventLineSpeed(0, 4); }, "line_speed_prd0_lvl4"},
        {[&] { gs->EventMachine(0, 2, "Capper X", 1); }, "station2_Capper X_prd0_lvl1"},
        {[&] { gs->EventMachineHead(1, 2, 3, 4); }, "upg_prd1_station2_line3_lvl4"},
        {[&] { gs->NewFactoryEvent(); }, "new_factory_clicked"},
    };
    for (const Case& c : cases) {
        c.send();
        const platform::AnalyticsRecord* last = world.analytics().LastEvent();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->name, c.name);
        EXPECT_EQ(last->level, 6);
    }
}

TEST_F(GameScriptTest, LineUnlockClosesTheLevelAndOpensTheNext) {
    Build();
    // Removes the level start reported during Build, so the records begin with the unlock.
    world.analytics().Clear();
    gs->EventLineUnlock(0, 2);
    const auto& r = world.analytics().records();
    // The order matters: level 1 is closed and level 2 opened before the event is sent, so the
    // event already carries the new level.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, ReportKind::LevelCompleted);
    EXPECT_EQ(r[0].level, 1);
    EXPECT_EQ(r[1].kind, ReportKind::LevelStarted);
    EXPECT_EQ(r[1].level, 2);
    EXPECT_EQ(r[2].kind, ReportKind::Event);
    EXPECT_EQ(r[2].name, "line_unlock_prd0_lvl2");
    EXPECT_EQ(r[2].level, 2);
    EXPECT_EQ(gs->level, 2);
    // The new level is stored at once; start-up reads it from this key.
    EXPECT_EQ(world.prefs().GetInt("linelvl", 0), 2);
}

TEST_F(GameScriptTest, AttributionTokensMarkEveryFourthLevel) {
    Build();
    const auto& tokens = gs->attributionTokens();
    // Checks the shape alone: six characters, lower-case letters or digits.
    for (const std::string& token : tokens) {
        EXPECT_EQ(token.size(), 6u);
        EXPECT_EQ(token.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"),
                  std::string::npos);
    }
    // 4 and 36 are the first and last milestones, 5 is no multiple of four, and 40 is one but lies
    // past the last token.
    for (int startLevel : {4, 5, 36, 40}) {
        world.analytics().Clear();
        // The level being closed decides about the token, not the one opened by the unlock.
        gs->level = startLevel;
        gs->EventLineUnlock(1, 3);
        const auto& r = world.analytics().records();
        const bool milestone = startLevel % 4 == 0 && startLevel <= 36;
        ASSERT_EQ(r.size(), milestone ? 4u : 3u) << "level " << startLevel;
        if (milestone) {
            EXPECT_EQ(r[0].kind, ReportKind::Attribution);
            // Level 4 maps to index 0 and level 36 to index 8, so the list needs at least nine
            // tokens. Without the upper limit, level 40 would ask for index 9.
            EXPECT_EQ(r[0].name, tokens[startLevel / 4 - 1]);
            // The token goes out before the completion report, which moves the usual three records
            // back by one.
            EXPECT_EQ(r[1].kind, ReportKind::LevelCompleted);
        }
        EXPECT_EQ(world.analytics().Count(ReportKind::Attribution), milestone ? 1 : 0);
    }
}

}  // namespace
}  // namespace fw
