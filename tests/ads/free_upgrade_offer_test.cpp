// The free sub-machine upgrade offer: which button the game controller picks, how the advert
// controller marks and unmarks it, and the video that grants the level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_manager_script.h"
#include "platform/simulated_ad_service.h"
#include "production/production_fixture.h"

namespace fw {
namespace {

using test::ProductionWorld;

class FreeUpgradeOfferTest : public ::testing::Test {
protected:
    // One line (next lane at 150) with a station per price; each station's lane-0 sub-machine is
    // bought at level 0 and costs its price, the other lanes are closed.
    void Build(const std::vector<int>& prices) {
        world.Build([&] {
            world.MakeCore(true);
            line = &world.MakeLine();
            for (size_t i = 0; i < prices.size(); ++i) {
                ProductionStationScript& st =
                    world.MakeStation(*line, -2.0f - static_cast<float>(i));
                st.subMachineList[0].priceStart = prices[i];
                stations.push_back(&st);
            }
        });
        world.Step();
        world.wallet->coinCount = 0.0f;
    }
    Button* Bt(int station) const { return stations[station]->subMachineList[0].unlockBt; }
    static bool Marked(const Button* bt) {
        return !bt->gameObject().child(0)->activeSelf() && bt->gameObject().child(1)->activeSelf();
    }
    int MarkedCount() const {
        int n = 0;
        for (size_t i = 0; i < stations.size(); ++i) n += Marked(Bt(static_cast<int>(i))) ? 1 : 0;
        return n;
    }

    ProductionWorld world;
    ProductionLineScript* line = nullptr;
    std::vector<ProductionStationScript*> stations;
};

struct OfferCase {
    const char* what;
    std::vector<int> prices;
    float coins;
    int expected;  // station whose button is picked; -1 for none
};

class SuitableButtonTest : public FreeUpgradeOfferTest,
                           public ::testing::WithParamInterface<OfferCase> {};

TEST_P(SuitableButtonTest, PicksTheSecondMostExpensiveCandidate) {
    const OfferCase& c = GetParam();
    Build(c.prices);
    world.wallet->coinCount = c.coins;
    Button* picked = world.gs->FindSuitableUpgBt();
    EXPECT_EQ(picked, c.expected < 0 ? nullptr : Bt(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, SuitableButtonTest,
    ::testing::Values(OfferCase{"none", {}, 0.0f, -1}, OfferCase{"one", {100}, 0.0f, -1},
                      // With two, the cheaper one.
                      OfferCase{"two", {100, 300}, 0.0f, 0},
                      OfferCase{"three", {100, 300, 200}, 0.0f, 2},
                      // Whatever their prices, not while the next lane is affordable.
                      OfferCase{"lineAffordable", {100, 300, 200}, 150.0f, -1},
                      OfferCase{"lineAlmostAffordable", {100, 300, 200}, 149.0f, 2}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FreeUpgradeOfferTest, MaxedHiddenAndUnboughtSubMachinesAreNoCandidates) {
    Build({100, 300, 200, 400});
    stations[1]->subMachineList[0].unlockCanvas->SetActive(false);
    stations[3]->subMachineList[0].maxLevel = 0;
    stations[3]->subMachineList[1].isUnlocked = false;  // closed lane, also with a shown button
    stations[3]->subMachineList[1].unlockCanvas->SetActive(true);
    EXPECT_EQ(world.gs->FindSuitableUpgBt(), Bt(0));
    EXPECT_EQ(world.gs->upgRwBt_suitableList.size(), 2u);
}

TEST_F(FreeUpgradeOfferTest, OneButtonIsMarkedAtATimeAndItsVideoGrantsTheLevel) {
    Build({100, 300, 200});
    AdManagerScript& ads = *world.ads;
    ads.ShowUpgradeRwBt();
    ASSERT_EQ(ads.upgRewardedBt, Bt(2));
    EXPECT_TRUE(Marked(Bt(2)));
    EXPECT_EQ(MarkedCount(), 1);
    // A marked button stays pressable without money.
    stations[2]->UpdateButtons();
    EXPECT_TRUE(Bt(2)->interactable);

    stations[2]->SubButtonClick(0);
    EXPECT_EQ(world.analytics().LastEvent()->name, "rw_upg_station0_filler_line0_clicked");
    auto* service = static_cast<platform::SimulatedAdService*>(world.rt().services().ads);
    service->FinishCurrent();
    world.Step();
    EXPECT_EQ(stations[2]->subMachineList[0].level, 1);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 0.0f);
    EXPECT_EQ(world.analytics().CountEvents("rw_upg_station0_filler_line0_claimed"), 1);
    EXPECT_EQ(world.analytics().CountEvents("upg_prd0_station0_line0_lvl1"), 0);
    // The next best candidate is marked at once (here the same sub-machine, now at 210).
    EXPECT_EQ(ads.upgRewardedBt, Bt(2));
    EXPECT_EQ(MarkedCount(), 1);

    // Unmarked at once, marked again three seconds later.
    ads.HideUpgradeRwBt();
    EXPECT_EQ(ads.upgRewardedBt, nullptr);
    EXPECT_EQ(MarkedCount(), 0);
    world.RunSeconds(2.9f);
    EXPECT_EQ(MarkedCount(), 0);
    world.RunSeconds(0.2f);
    EXPECT_EQ(MarkedCount(), 1);

    // Nothing suitable any more: the old mark goes and none replaces it.
    world.wallet->coinCount = 1000.0f;
    ads.ShowUpgradeRwBt();
    EXPECT_EQ(ads.upgRewardedBt, nullptr);
    EXPECT_EQ(MarkedCount(), 0);
}

TEST_F(FreeUpgradeOfferTest, AFreeFaceWithoutAVideoGivesTheButtonBackAndOffersAgainLater) {
    Build({100, 300, 200});
    AdManagerScript& ads = *world.ads;
    ads.ShowUpgradeRwBt();
    ASSERT_TRUE(Marked(Bt(2)));
    platform::AdService* service = world.rt().services().ads;
    world.rt().services().ads = nullptr;  // no video to be had
    stations[2]->SubButtonClick(0);
    EXPECT_EQ(world.analytics().CountEvents("ad_not_ready"), 1);
    EXPECT_EQ(ads.upgRewardedBt, nullptr);
    EXPECT_EQ(MarkedCount(), 0);
    // The next tap is an ordinary purchase.
    world.wallet->coinCount = 200.0f;
    stations[2]->SubButtonClick(0);
    EXPECT_EQ(stations[2]->subMachineList[0].level, 1);
    world.rt().services().ads = service;
    world.wallet->coinCount = 0.0f;
    world.RunSeconds(3.1f);
    EXPECT_EQ(MarkedCount(), 1);
}

}  // namespace
}  // namespace fw
