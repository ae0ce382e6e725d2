// Advert controller against the simulated ad service: the interstitial schedule and its reset
// rule, rewarded videos and their events, boost offers, the rate-us prompt, the offline-income
// check at initialisation, and the start-up of a scene in any order.
#include "ads/ad_manager_script.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "content/factory_links.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/test_services.h"
#include "production/production_station_script.h"

namespace fw {
namespace {

using platform::ReportKind;
using platform::SimulatedAdConfig;

class AdManagerTest : public ::testing::Test {
protected:
    // A scene whose ad service is simulated (ready at the first frame unless `config` says
    // otherwise), or, with `simulated` false, one that never reports it is initialised. The
    // rate-us prompt and both boost offers are switched off unless a case asks for them.
    void Make(std::optional<SimulatedAdConfig> config = SimulatedAdConfig{.initDelaySeconds = 0.0f},
              bool simulated = true) {
        // The old scene goes before the service it uses.
        world.reset();
        service.reset();
        if (simulated) service = std::make_unique<platform::SimulatedAdService>(*config);
        world = std::make_unique<test::GameWorld>(1, service.get());
        world->prefs().SetInt("rate", 1);
        world->remote().Set("upgrwincomepopup", 0);
        world->remote().Set("upgrwspeedpopup", 0);
    }

    void Build() {
        world->Build([&] {
            ui = &world->MakeUi();
            GameObject& root = ui->gameObject();
            ui->adBreakPanel = &world->Object("adBreakPanel", &root, false);
            ui->rateUsPanel = &world->Object("rateUsPanel", &root, false);
            ui->comboPanel = &world->Object("comboPanel", &root, false);
            world->With<Text>("text", ui->comboPanel);
            ui->comboColors = {Color{1.0f}, Color{0.5f}, Color{1.0f, 0.0f, 0.0f, 1.0f}};
            GameObject& game = world->Object("game");
            gs = &game.AddComponent<GameScript>();
            wallet = &game.AddComponent<GameManager>();
            content::BindFactoryLinks(gs, wallet);
            ads = &world->With<AdManagerScript>("ads");
        });
        world->Step();
    }

    double Now() const { return world->rt().time().realtimeSinceStartup; }
    void RunUntil(double t, float dt = 0.05f) {
        while (Now() < t) world->Step(1, dt);
    }
    // Steps until the ad-break notice shows; the time it showed, or -1 after `limit` seconds.
    double NextBreak(double limit, float dt = 0.05f) {
        const double end = Now() + limit;
        while (Now() < end) {
            world->Step(1, dt);
            if (ui->adBreakPanel->activeSelf()) return Now();
        }
        return -1.0;
    }
    // Watches the video now playing to its end; the result arrives with the service's update.
    void FinishVideo() {
        service->FinishCurrent();
        world->Step();
    }

    std::unique_ptr<platform::SimulatedAdService> service;
    std::unique_ptr<test::GameWorld> world;
    UIManager* ui = nullptr;
    GameScript* gs = nullptr;
    GameManager* wallet = nullptr;
    AdManagerScript* ads = nullptr;
};

// --- creation and start ---

TEST_F(AdManagerTest, CreationReadsTheRemoteTimings) {
    Make();
    world->remote().Set("firstintersec", 90);
    world->remote().Set("intersec", 45);
    world->remote().Set("upgrwsec", 12);
    world->remote().Set("upgrwincomepopup", 33);
    world->remote().Set("upgrwspeedpopup", 44);
    world->remote().Set("resetdelayinter", false);
    Build();
    EXPECT_EQ(AdManagerScript::Instance, ads);
    EXPECT_EQ(ads->firstInterSeconds(), 90);
    EXPECT_EQ(ads->interSeconds(), 45);
    EXPECT_EQ(ads->upgRwSeconds(), 12);
    EXPECT_EQ(ads->incomePopupSeconds(), 33);
    EXPECT_EQ(ads->speedPopupSeconds(), 44);
    EXPECT_FALSE(ads->resetsDelayInter());
    EXPECT_TRUE(service->bannerVisible());
}

TEST_F(AdManagerTest, ASecondControllerStaysInert) {
    Make();
    AdManagerScript* second = nullptr;
    Build();
    world->Build([&] { second = &world->With<AdManagerScript>("ads2"); });
    world->Step();
    EXPECT_EQ(AdManagerScript::Instance, ads);
    EXPECT_TRUE(second->inert());
    EXPECT_FALSE(second->IsInvoking("ShowUpgradeRwBt"));
    EXPECT_TRUE(ads->IsInvoking("ShowUpgradeRwBt"));
}

TEST_F(AdManagerTest, StartWaitsForTheInterfaceAndTheGameController) {
    Make();
    world->prefs().SetInt("rate", 0);
    world->prefs().SetInt("showrwbt", 1);
    world->Build([&] { ads = &world->With<AdManagerScript>("ads"); });
    world->Step(5);
    EXPECT_TRUE(ads->IsInvoking("Start"));
    EXPECT_FALSE(ads->IsInvoking("ShowRateUs"));
    EXPECT_FALSE(ads->IsInvoking("ShowUpgradeRwBt"));

    world->Build([&] {
        ui = &world->MakeUi();
        gs = &world->With<GameScript>("game");
        content::BindFactoryLinks(gs, nullptr);
    });
    world->Step(5);
    EXPECT_FALSE(ads->IsInvoking("Start"));
    EXPECT_TRUE(ads->IsInvoking("ShowRateUs"));
    EXPECT_TRUE(ads->IsInvoking("ShowUpgradeRwBt"));
    EXPECT_TRUE(ui->rwButtons[0]->activeSelf());
    EXPECT_TRUE(ui->rwButtons[1]->activeSelf());
}

TEST_F(AdManagerTest, RewardButtonsWaitForTheRevealingStation) {
    Make();
    Build();
    gs->activeBoost = {false, true};
    ads->SetRwBtsVisible();
    EXPECT_FALSE(ui->rwButtons[0]->activeSelf());
    world->prefs().SetInt("showrwbt", 1);
    ads->SetRwBtsVisible();
    EXPECT_TRUE(ui->rwButtons[0]->activeSelf());
    EXPECT_FALSE(ui->rwButtons[1]->activeSelf());
}

// --- interstitials ---

TEST_F(AdManagerTest, FirstBreakAfterFirstInterSecThenEveryInterSec) {
    Make();
    Build();
    const double init = Now();  // the service reported itself ready in the first frame
    EXPECT_NEAR(NextBreak(200.0), init + 180.0, 0.06);
    EXPECT_FALSE(ads->firstInterShown());
    EXPECT_EQ(service->interstitialsShown(), 0);

    // After one second: notice gone, 5 paid, the advert shown.
    const double notice = Now();
    RunUntil(notice + 0.9);
    EXPECT_TRUE(ui->adBreakPanel->activeSelf());
    RunUntil(notice + 1.06);
    EXPECT_FALSE(ui->adBreakPanel->activeSelf());
    EXPECT_FLOAT_EQ(wallet->coinCount, 5.0f);
    EXPECT_EQ(service->interstitialsShown(), 1);
    EXPECT_TRUE(ads->firstInterShown());

    EXPECT_NEAR(NextBreak(200.0), notice + 1.0 + 120.0, 0.11);
}

TEST_F(AdManagerTest, BlockedBreakRetriesEveryThreeSeconds) {
    Make();
    world->remote().Set("firstintersec", 10);
    Build();
    const double init = Now();
    ui->blockPopup = true;
    RunUntil(init + 20.0, 0.01f);
    EXPECT_FALSE(ui->adBreakPanel->activeSelf());
    ui->BlockPopup(false);
    // Tries at 10, 13, 16, 19, 22 seconds after initialisation.
    EXPECT_NEAR(NextBreak(10.0, 0.01f), init + 22.0, 0.06);
}

TEST_F(AdManagerTest, NoFirstDelayOrNoIntervalSchedulesNothing) {
    Make();
    world->remote().Set("firstintersec", 0);
    Build();
    EXPECT_FALSE(ads->IsInvoking("ShowInterstitial"));

    Make();
    world->remote().Set("firstintersec", 5);
    world->remote().Set("intersec", 0);
    Build();
    ASSERT_GT(NextBreak(10.0), 0.0);
    world->RunSeconds(1.1f);
    EXPECT_TRUE(ads->firstInterShown());
    EXPECT_FALSE(ads->IsInvoking("ShowInterstitial"));
}

struct ResetCase {
    const char* what;
    bool resetDelayInter;
    int firstInterSec;
    bool afterFirstBreak;
    // Seconds from the video's result to the next notice, or from the end of the last notice
    // when the video leaves the wait alone.
    double expectedWait;
};

class ResetRuleTest : public AdManagerTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetRuleTest, VideoResultStartsTheNextWait) {
    const ResetCase& c = GetParam();
    Make();
    world->remote().Set("firstintersec", c.firstInterSec);
    world->remote().Set("intersec", 30);
    world->remote().Set("resetdelayinter", c.resetDelayInter);
    Build();
    double lastBreakEnd = Now();
    if (c.afterFirstBreak) {
        ASSERT_GT(NextBreak(100.0), 0.0);
        world->RunSeconds(1.05f, 0.05f);
        ASSERT_TRUE(ads->firstInterShown());
        lastBreakEnd = Now();
        while (service->IsShowing()) world->Step(1, 0.05f);  // the interstitial itself
    }

    ads->ShowRewarded(0, false);
    ASSERT_EQ(service->showing(), platform::SimulatedAdKind::Rewarded);
    // Starting the video cancels the wait only under the reset rule.
    const bool waiting = c.firstInterSec > 0 || c.afterFirstBreak;
    EXPECT_EQ(ads->IsInvoking("ShowInterstitial"), waiting && !c.resetDelayInter);
    FinishVideo();
    const double result = Now();
    const double from = c.resetDelayInter ? result : lastBreakEnd;
    EXPECT_NEAR(NextBreak(120.0), from + c.expectedWait, 0.11);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResetRuleTest,
    ::testing::Values(
        // No break scheduled at initialisation: the result schedules one after interSec.
        ResetCase{"beforeAnyBreak", true, 0, false, 30.0},
        // After the first break the result waits firstInterSec again, not interSec.
        ResetCase{"afterTheFirstBreak", true, 40, true, 40.0},
        // Without the rule the video neither cancels nor restarts the wait.
        ResetCase{"ruleOff", false, 40, true, 30.0}),
    [](const auto& info) { return std::string(info.param.what); });

// --- rewarded videos ---

TEST_F(AdManagerTest, NoVideoShowsTheBannerAndLeavesEverythingAlone) {
    Make(SimulatedAdConfig{.initDelaySeconds = 0.0f, .rewardedFillRate = 0.0f});
    Build();
    ads->activeRwType = 1;
    ASSERT_TRUE(ads->IsInvoking("ShowInterstitial"));
    ads->ShowRewarded(3, true);
    EXPECT_EQ(ads->activeRwType, 1);
    EXPECT_FALSE(ads->fromPopup());
    EXPECT_TRUE(ads->IsInvoking("ShowInterstitial"));
    EXPECT_EQ(service->rewardedShown(), 0);
    EXPECT_TRUE(ui->comboPanel->activeSelf());
    EXPECT_EQ(ui->comboPanel->child(0)->GetComponent<Text>()->text, "Ad not ready!");
    EXPECT_EQ(ui->comboPanel->child(0)->GetComponent<Text>()->color, ui->comboColors[2]);
    EXPECT_EQ(world->analytics().LastEvent()->name, "ad_not_ready");
}

struct RewardCase {
    int type;
    bool fromPopup;
    const char* clicked;
    const char* claimed;
};

class RewardEventTest : public AdManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardEventTest, ClickedOnStartClaimedOnlyWhenWatched) {
    const RewardCase& c = GetParam();
    Make();
    Build();
    world->Build([&] {
        ProductionStationScript& st = world->With<ProductionStationScript>("station");
        st.machineTypeIdx = 2;
        st.stationName = "capper";
        ads->upgRewardStation = &st;
        ads->upgRewardLine = 3;
    });
    gs->level = 7;

    ads->ShowRewarded(c.type, c.fromPopup);
    EXPECT_EQ(ads->activeRwType, c.type);
    EXPECT_EQ(ads->fromPopup(), c.fromPopup);
    ASSERT_NE(world->analytics().LastEvent(), nullptr);
    EXPECT_EQ(world->analytics().LastEvent()->name, c.clicked);
    EXPECT_EQ(world->analytics().LastEvent()->level, 7);

    // A skipped video grants nothing and sends nothing.
    service->SkipCurrent();
    world->Step();
    EXPECT_EQ(world->analytics().CountEvents(c.claimed), 0);
    world->RunSeconds(0.6f);  // the next video loads

    ads->ShowRewarded(c.type, c.fromPopup);
    FinishVideo();
    EXPECT_EQ(world->analytics().CountEvents(c.claimed), 1);
    EXPECT_EQ(world->analytics().LastEvent()->name, c.claimed);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RewardEventTest,
    ::testing::Values(
        RewardCase{0, false, "rw_money_multiplier_clicked", "rw_money_multiplier_claimed"},
        RewardCase{0, true, "rw_money_multiplier_popup_clicked",
                   "rw_money_multiplier_popup_claimed"},
        RewardCase{1, false, "rw_speed_multiplier_clicked", "rw_speed_multiplier_claimed"},
        RewardCase{1, true, "rw_speed_multiplier_popup_clicked",
                   "rw_speed_multiplier_popup_claimed"},
        RewardCase{2, false, "rw_upg_station2_capper_line3_clicked",
                   "rw_upg_station2_capper_line3_claimed"},
        RewardCase{3, false, "rw_offline_income2x_clicked", "rw_offline_income2x_claimed"},
        RewardCase{4, false, "rw_ingame_upgrade_clicked", "rw_ingame_upgrade_claimed"}));

// The result belongs to the controller that asked; a later one, which may well sit at the old
// one's address, drops it.
TEST_F(AdManagerTest, AResultForAnEndedControllerIsDroppedByTheNextOne) {
    Make();
    Build();
    ads->ShowRewarded(1, false);
    world->rt().Destroy(ads->gameObject());
    ASSERT_EQ(AdManagerScript::Instance, nullptr);
    world->Build([&] { ads = &world->With<AdManagerScript>("next ads"); });
    world->Step(2);  // the next controller is told the service is ready
    ASSERT_EQ(AdManagerScript::Instance, ads);

    const size_t records = world->analytics().records().size();
    FinishVideo();
    for (size_t i = 0; i < gs->activeBoost.size(); ++i) EXPECT_FALSE(gs->activeBoost[i]) << i;
    EXPECT_EQ(world->analytics().records().size(), records) << "no reward event";
}

TEST_F(AdManagerTest, WatchedBoostVideoGrantsTheBoostAfterTheButtonRefresh) {
    Make();
    world->prefs().SetInt("showrwbt", 1);
    Build();
    ui->rwButtons[0]->SetActive(false);
    ads->ShowRewarded(0, false);
    FinishVideo();
    EXPECT_TRUE(gs->activeBoost[0]);
    EXPECT_TRUE(ui->activeBoostIcons[0]->activeSelf());
    // Refreshed just before the grant, so it stays up until the next refresh.
    EXPECT_TRUE(ui->rwButtons[0]->activeSelf());
    ads->SetRwBtsVisible();
    EXPECT_FALSE(ui->rwButtons[0]->activeSelf());
}

// --- offers and prompts ---

TEST_F(AdManagerTest, BoostOfferWaitsForItsBoostToEndAndOpensOnce) {
    Make();
    world->remote().Set("upgrwincomepopup", 20);
    Build();
    const double init = Now();
    RunUntil(init + 7.0);
    gs->ActivateBoost(0);  // runs 60 s
    RunUntil(init + 66.0);
    EXPECT_FALSE(ui->rwPopUps[0]->activeSelf());
    EXPECT_FALSE(ui->blockPopup);
    // Tries every 5 s from 20 s: 65 s is still inside the boost, 70 s is not.
    RunUntil(init + 69.0);
    EXPECT_FALSE(ui->rwPopUps[0]->activeSelf());
    RunUntil(init + 71.0);
    EXPECT_TRUE(ui->rwPopUps[0]->activeSelf());
    EXPECT_FALSE(ui->rwPopUps[1]->activeSelf());
    EXPECT_TRUE(ui->blockPopup);

    ui->HideRewardPopup();
    world->RunSeconds(30.0f, 0.1f);
    EXPECT_FALSE(ui->rwPopUps[0]->activeSelf());
    EXPECT_FALSE(ads->IsInvoking("ShowUpgIncomePopup"));
}

TEST(AdManagerRateUs, DelayIsThirtySecondsEarlierWithinOneMinuteAndFiftyMinutes) {
    const std::pair<int, float> cases[] = {{180, 150.0f},   {90, 60.0f},    {60, 60.0f},
                                           {0, 60.0f},      {1000, 970.0f}, {3030, 3000.0f},
                                           {3031, 3000.0f}, {9000, 3000.0f}};
    for (const auto& [firstInter, delay] : cases)
        EXPECT_FLOAT_EQ(AdManagerScript::RateUsDelay(firstInter), delay) << firstInter;
}

TEST_F(AdManagerTest, RateUsOpensOnceAndWaitsForThePopupLock) {
    Make(std::nullopt, false);  // no initialisation: no breaks, no offers
    world->prefs().SetInt("rate", 0);
    Build();
    const double start = Now();
    ui->blockPopup = true;
    RunUntil(start + 155.0, 0.1f);
    EXPECT_FALSE(ui->rateUsPanel->activeSelf());
    EXPECT_EQ(world->prefs().GetInt("rate", 0), 0);
    ui->BlockPopup(false);
    // Due at 150 s, then every 10 s while blocked.
    RunUntil(start + 159.8, 0.1f);
    EXPECT_FALSE(ui->rateUsPanel->activeSelf());
    RunUntil(start + 160.2, 0.1f);
    EXPECT_TRUE(ui->rateUsPanel->activeSelf());
    EXPECT_TRUE(ui->blockPopup);
    EXPECT_EQ(world->prefs().GetInt("rate", 0), 1);

    // The next scene of this installation does not schedule it again.
    Make(std::nullopt, false);
    world->prefs().SetInt("rate", 1);
    Build();
    EXPECT_FALSE(ads->IsInvoking("ShowRateUs"));
}

// --- offline income at initialisation ---

struct OfflineCase {
    int hoursAway;
    float minOffer;
    float maxOffer;
};

class OfflineAtInitTest : public AdManagerTest,
                          public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineAtInitTest, OfferIsWorkedOutOnceTheServiceIsReady) {
    const OfflineCase& c = GetParam();
    Make(SimulatedAdConfig{.initDelaySeconds = 2.0f});  // ready after two seconds
    const int lastHour = 30000;
    world->prefs().SetFloat("lastInc", 100.0f);
    world->prefs().SetInt("lastHour", lastHour);
    world->clock().Set(1672531200.0 + (lastHour + c.hoursAway) * 3600.0 + 60.0);
    Build();
    world->RunSeconds(1.9f);
    EXPECT_FALSE(ui->offlienIncomePanel->activeSelf());
    world->RunSeconds(0.2f);
    ASSERT_TRUE(ui->offlienIncomePanel->activeSelf());
    EXPECT_GE(gs->offlineIncome(), c.minOffer);
    EXPECT_LE(gs->offlineIncome(), c.maxOffer);
}

INSTANTIATE_TEST_SUITE_P(Hours, OfflineAtInitTest,
                         ::testing::Values(OfflineCase{1, 100.0f, 200.0f},
                                           OfflineCase{3, 300.0f, 600.0f},
                                           OfflineCase{5, 500.0f, 1000.0f},
                                           // Capped at five hours.
                                           OfflineCase{12, 500.0f, 1000.0f}));

TEST_F(AdManagerTest, NoOfflineOfferWithinTheSameHour) {
    Make();
    const int lastHour = 30000;
    world->prefs().SetFloat("lastInc", 100.0f);
    world->prefs().SetInt("lastHour", lastHour);
    world->clock().Set(1672531200.0 + lastHour * 3600.0 + 3500.0);
    Build();
    world->Step(3);
    EXPECT_FALSE(ui->offlienIncomePanel->activeSelf());
}

TEST_F(AdManagerTest, OfflineOfferIsMadeOncePerStartOfTheApp) {
    Make();
    const int lastHour = 30000;
    world->prefs().SetFloat("lastInc", 100.0f);
    world->prefs().SetInt("lastHour", lastHour);
    world->clock().Set(1672531200.0 + (lastHour + 3) * 3600.0);
    // Two factory scenes: every new scene's controller hears "initialised" again.
    auto scene = [this](Runtime&) {
        ui = &world->MakeUi();
        GameObject& game = world->Object("game");
        gs = &game.AddComponent<GameScript>();
        wallet = &game.AddComponent<GameManager>();
        content::BindFactoryLinks(gs, wallet);
        ads = &world->With<AdManagerScript>("ads");
    };
    world->rt().SetBuildList({scene, scene});
    world->rt().LoadScene(0);
    world->Step(3);
    ASSERT_TRUE(ui->offlienIncomePanel->activeSelf());
    ui->OfflineIncomeBtClick(false);
    const float paid = wallet->coinCount;
    EXPECT_GT(paid, 0.0f);

    for (int next : {1, 0, 1}) {
        // Later hours too: "lastHour" was not rewritten, but the offer was already made.
        world->clock().Set(1672531200.0 + (lastHour + 4 + next) * 3600.0);
        world->rt().LoadScene(next);
        world->Step(3);
        EXPECT_FALSE(ui->offlienIncomePanel->activeSelf()) << "scene " << next;
        EXPECT_EQ(gs->offlineIncome(), 0.0f);
    }
}

}  // namespace
}  // namespace fw
