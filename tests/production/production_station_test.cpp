// Machine station: identifier, set-up with its retry, purchase and restore, speed levels and
// their limit, strokes and their values, the sub-machine button and the press on arrival.
#include "production/production_station_script.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "production/production_fixture.h"

namespace fw {
namespace {

using platform::ReportKind;
using test::LineOptions;
using test::ProductionWorld;
using Type = ProductionStationScript::StationType;
using Bottle = ProductScript::BottleState;

// Runs a machine station on a line and checks what it saves, what it charges and what its strokes
// do to the items below. Build puts the station at this fixed z, so a test can work out its save
// key beforehand and store a level for start-up to restore. Tests of single strokes freeze the
// game at speed 0, put items under the heads by hand and call StationProductState with a clock
// number and a direction; tests of rates let the clocks run. The outcome is read from item values,
// the wallet, popups and sound counts.
constexpr float kStationZ = -2.0f;

class ProductionStationTest : public ::testing::Test {
protected:
    // withAds has to be set before the call, because the core is made here. extra runs when line
    // and st both exist but before the first frame, so the machine type or the final-station flag
    // is in place when the station sets itself up. The type index 2 is the number found in event
    // names such as station2_capper_prd0_lvl1.
    void Build(const LineOptions& o = {}, const std::function<void()>& extra = {}) {
        world.Build([&] {
            world.MakeCore(withAds);
            line = &world.MakeLine(o);
            st = &world.MakeStation(*line, kStationZ);
            st->machineTypeIdx = 2;
            if (extra) extra();
        });
        world.Step();
    }
    std::string LevelKey(int lineIdx = 0) const {
        return ProductionWorld::StationLevelKey({}, kStationZ, lineIdx);
    }
    void SetCoins(float c) { world.wallet->coinCount = c; }
    // An item on lane 0 right under the station's heads, with slots 0..used-1 in use.
    ProductScript& ItemUnderHeads(int used, int lane = 0) {
        // A placement makes one item per open lane and back() is the one of the last lane. With
        // two lanes open, each call therefore also leaves a lane-0 item at the start of the line.
        // Just the position is moved to the lane asked for.
        line->PlaceProduct();
        ProductScript& item = *line->activeProducts().back();
        item.transform().localPosition = glm::vec3(static_cast<float>(-lane), 0.0f, kStationZ);
        for (int s = 0; s < used; ++s) item.PlaceItem(s);
        return item;
    }

    bool withAds = false;
    ProductionWorld world;
    ProductionLineScript* line = nullptr;
    ProductionStationScript* st = nullptr;
};

// --- identifier ---

TEST_F(ProductionStationTest, IdentifierCarriesTheLineFromLineThree) {
    // MakeStation stands at line-local (-2, 0, z): world (-3.2, 0, 12).
    Build({.position = {-1.2f, 0.0f, 14.0f}});
    // The world x, y and z are strung together with one decimal each: -3.2, 0.0 and 12.0 give
    // st-3.20.012.0.
    EXPECT_EQ(st->stationId(), "st-3.20.012.0");
    ProductionStationScript* later = nullptr;
    world.Build([&] {
        ProductionLineScript& l4 = world.MakeLine({.lineIdx = 4, .position = {-1.2f, 0.0f, 14.0f}});
        later = &world.MakeStation(l4, kStationZ);
    });
    EXPECT_EQ(later->stationId(), "st-3.20.012.0_4");
}

TEST_F(ProductionStationTest, AMovedStationIsANewUnboughtStation) {
    world.prefs().SetInt(LevelKey(), 2);
    // The level was saved for the default place. Half a unit along z changes the identifier, so
    // the saved 2 is not found; moving a station in a scene costs players its saved level.
    Build({.position = {0.0f, 0.0f, 0.5f}});
    EXPECT_FALSE(st->unlocked());
    EXPECT_EQ(st->level, 0);
}

// --- set-up, purchase and restore ---

TEST_F(ProductionStationTest, FreshStationShowsItsSignAtTheMultipliedPrice) {
    world.remote().Set("pricemultiply", 1.5);
    Build({}, [&] {
        // The three objects start in the opposite state of the one expected, so the checks below
        // can pass only if set-up switched them.
        st->tutorial = &world.Object("tutorial", nullptr, false);
        st->tutorial2 = &world.Object("tutorial2");
        st->tutorial3 = &world.Object("tutorial3", nullptr, false);
    });
    EXPECT_EQ(st->unlockPrice, 60);
    EXPECT_EQ(ProductionWorld::PriceOn(st->unlockBt), "$60");
    EXPECT_FALSE(st->unlockBt->interactable);
    EXPECT_FALSE(st->unlockCanvas->child(1)->GetComponent<Button>()->interactable);
    EXPECT_TRUE(st->unlockCanvas->activeSelf());
    EXPECT_FALSE(st->machine->gameObject().activeSelf());
    EXPECT_TRUE(st->tutorial->activeSelf());
    EXPECT_FALSE(st->tutorial2->activeSelf());
    EXPECT_TRUE(st->tutorial3->activeSelf());
    EXPECT_EQ(line->stationList.size(), 1u);
    // The refresh every 0.1 s picks up the money.
    SetCoins(60.0f);
    // Nothing here asks for a refresh, so the timed one has to notice the money. Having exactly
    // the price is enough.
    world.RunSeconds(0.15f);
    EXPECT_TRUE(st->unlockBt->interactable);
}

TEST_F(ProductionStationTest, BuyingStoresLevelOneSendsTheEventAndShowsTheBody) {
    Build({}, [&] { st->stationName = "capper"; });
    SetCoins(100.0f);
    // 100 - 40 = 60. The level goes to the preferences with the purchase, and the event names the
    // type index, the station name, the line and the new level.
    st->UnlockField(true);
    EXPECT_TRUE(st->unlocked());
    EXPECT_EQ(st->level, 1);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 60.0f);
    EXPECT_EQ(world.prefs().GetInt(LevelKey(), 0), 1);
    EXPECT_EQ(world.analytics().CountEvents("station2_capper_prd0_lvl1"), 1);
    EXPECT_EQ(world.haptics().Count(platform::ImpactStyle::Rigid), 1);
    EXPECT_TRUE(st->machine->gameObject().activeSelf());
    EXPECT_FALSE(st->unlockCanvas->activeSelf());
    // Leaves time for the timed refresh, after which the speed sign is up with the price for level
    // 1, 100 + 20 x 1 = 120.
    world.RunSeconds(0.15f);
    EXPECT_TRUE(st->speedCanvas->activeSelf());
    EXPECT_EQ(ProductionWorld::PriceOn(st->speedBt), "$120");

    // A second tap cannot buy it again: no charge, no reset of the level.
    st->level = 3;
    st->UnlockField(true);
    EXPECT_EQ(st->level, 3);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 60.0f);
    EXPECT_EQ(world.analytics().CountEvents("station2_capper_prd0_lvl1"), 1);
}

TEST_F(ProductionStationTest, TapWithoutMoneyStaysUnboughtButStillReveals) {
    // The reveal of the upgrade button hangs on the tap and not on the payment: with 10 of the 40
    // coins nothing is charged, yet the button appears.
    Build({}, [&] { st->showUpgradeButton = true; });
    SetCoins(10.0f);
    st->UnlockField(true);
    EXPECT_FALSE(st->unlocked());
    EXPECT_EQ(st->level, 0);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 10.0f);
    EXPECT_EQ(world.analytics().Count(ReportKind::Event), 0);
    EXPECT_TRUE(world.ui->upgradeBt->activeSelf());
}

TEST_F(ProductionStationTest, RestoreFromTheSavedLevelIsFree) {
    withAds = true;
    // Three keys work together here: the station's own level, the number of open lanes and the
    // level of the sub-machine on lane 1. Lane 1 has to be open, since the sub-machine of a closed
    // lane stays at -1.
    world.prefs().SetInt(LevelKey(), 3);
    world.prefs().SetInt("pl0", 2);
    world.prefs().SetInt(keys::SubMachineLevel(ProductionWorld::StationIdAt({}, kStationZ, 0), 1),
                         2);
    Build({}, [&] {
        st->showRewardButton = true;
        st->showUpgradeButton = true;
    });
    world.wallet->coinCount = 0.0f;
    EXPECT_TRUE(st->unlocked());
    EXPECT_EQ(st->level, 3);
    EXPECT_TRUE(st->machine->gameObject().activeSelf());
    EXPECT_FALSE(st->unlockCanvas->activeSelf());
    EXPECT_EQ(st->subMachineList[1].level, 2);
    EXPECT_TRUE(st->subMachineList[1].isUnlocked);
    // A restore reaches the same unlocked state as a purchase, but it must not report an event or
    // give a haptic, or each game start would count as a new purchase.
    EXPECT_EQ(world.analytics().Count(ReportKind::Event), 0);
    EXPECT_EQ(world.haptics().impactCount, 0);
    // The reveals of a bought station happen on restore too.
    EXPECT_TRUE(world.ui->upgradeBt->activeSelf());
    EXPECT_EQ(world.prefs().GetInt("showrwbt", 0), 1);
    EXPECT_TRUE(world.ui->rwButtons[0]->activeSelf());
}

TEST_F(ProductionStationTest, StationWaitsForItsLineToRegister) {
    ProductionLineScript* hidden = nullptr;
    ProductionStationScript* early = nullptr;
    world.prefs().SetInt(ProductionWorld::StationLevelKey({}, -3.0f, 1), 2);
    Build({}, [&] {
        hidden = &world.MakeLine({.lineIdx = 1, .active = false});
        // Stands outside the hidden tree, so it starts while its line is still hidden.
        GameObject& o = world.Object("loose");
        early = &world.MakeStation(*line, -3.0f);
        early->productLineIdx = 1;
        early->gameObject().SetParent(&o);
    });
    world.Step(10);
    EXPECT_FALSE(early->unlocked());
    EXPECT_TRUE(early->IsInvoking("Setup"));

    hidden->gameObject().SetActive(true);
    world.Step(4);
    ASSERT_EQ(hidden->stationList.size(), 1u);
    EXPECT_EQ(hidden->stationList[0], early);
    EXPECT_TRUE(early->unlocked());
    EXPECT_EQ(early->level, 2);
    EXPECT_FALSE(early->IsInvoking("Setup"));
}

// --- speed ---

TEST_F(ProductionStationTest, SpeedPricesGrowWithTheSquareOfTheLevel) {
    world.prefs().SetInt(LevelKey(), 1);
    Build();
    // The price is 100 + 20 x level x level: 120 at level 1, 180 at level 2 and 280 at level 3.
    const int prices[] = {120, 180, 280};
    SetCoins(1000.0f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(st->level, i + 1);
        EXPECT_EQ(st->GetSpeedPrice(), prices[i]);
        const float before = world.wallet->coinCount;
        st->SpeedButtonClick();
        // True after a successful click. The third click is refused although 1000 - 120 - 180 =
        // 700 would pay for it, so this block is skipped then and the checks after the loop cover
        // that case.
        if (st->level == i + 2) {
            EXPECT_FLOAT_EQ(before - world.wallet->coinCount, static_cast<float>(prices[i]));
            EXPECT_EQ(world.prefs().GetInt(LevelKey(), 0), i + 2);
            EXPECT_EQ(
                world.analytics().CountEvents(fmt::format("station2_filler_prd0_lvl{}", i + 2)), 1);
        }
    }
    // The default limit is 3 at line speed 0: the third click was refused.
    EXPECT_EQ(st->level, 3);
    EXPECT_EQ(world.haptics().impactCount, 2);
    world.RunSeconds(0.15f);
    EXPECT_FALSE(st->speedCanvas->activeSelf());
}

TEST_F(ProductionStationTest, RaisingTheLineSpeedRaisesTheStationLimit) {
    world.prefs().SetInt(LevelKey(), 3);
    world.prefs().SetInt("pl_speed0", 2);
    Build();
    world.RunSeconds(0.15f);
    // The limit is the line's speed level plus 3, here 2 + 3. A station at its limit strokes on
    // the very clock that places the items.
    EXPECT_EQ(st->LevelLimit(), 5);
    EXPECT_TRUE(st->speedCanvas->activeSelf());
    SetCoins(1e5f);
    // Two of the five clicks count, at 280 and 420 coins; the others meet the limit and charge
    // nothing.
    for (int i = 0; i < 5; ++i) st->SpeedButtonClick();
    EXPECT_EQ(st->level, 5);
    world.RunSeconds(0.15f);
    EXPECT_FALSE(st->speedCanvas->activeSelf());

    // Takes the line to speed level 3 and with it the station's limit to 6, so the next timed
    // refresh brings the sign back.
    line->SpeedButtonClick();
    world.RunSeconds(0.15f);
    EXPECT_TRUE(st->speedCanvas->activeSelf());
}

TEST_F(ProductionStationTest, SpeedWithoutMoneyDoesNothing) {
    world.prefs().SetInt(LevelKey(), 1);
    Build();
    // One coin short of the 120 that level 1 asks.
    SetCoins(119.0f);
    st->SpeedButtonClick();
    EXPECT_EQ(st->level, 1);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 119.0f);
    EXPECT_FALSE(st->speedBt->interactable);
}

// --- strokes ---

class StationStrokeRateTest : public ProductionStationTest,
                              public ::testing::WithParamInterface<int> {};

TEST_P(StationStrokeRateTest, LevelLWorksOncePerCycleOfClockLMinusOne) {
    const int lvl = GetParam();
    world.prefs().SetInt(LevelKey(), lvl);
    Build();
    // The first frame or set-up may already have made a sound, so the count is taken as a
    // difference.
    const int before = ProductionWorld::Sounds(*st);
    // Twenty seconds hold 10 cycles per level, from 10 strokes at level 1 to 70 at level 7. The
    // allowance of one covers a stroke that falls just inside or outside the span.
    world.RunSeconds(20.0f);
    // One cycle of clock L-1 lasts 2/L game seconds.
    EXPECT_NEAR(ProductionWorld::Sounds(*st) - before, 10 * lvl, 1);
}

// Range leaves out its upper end, so levels 1 to 7 run.
INSTANTIATE_TEST_SUITE_P(Levels, StationStrokeRateTest, ::testing::Range(1, 8));

TEST_F(ProductionStationTest, StationOfLevelLineSpeedPlusThreeWorksEveryItem) {
    // At line speed 0 the items come from clock 2, and a station of level 3 strokes on that same
    // clock.
    world.prefs().SetInt(LevelKey(), 3);
    Build({}, [&] {
        st->machineType = Type::BottleState;
        st->bottleState = Bottle::Empty;
    });
    // Every item that has left the heads' reach holds something, frame after frame.
    int unworked = 0;
    for (int f = 0; f < 60 * 30; ++f) {
        world.Step();
        // An item that was missed would be counted again in each frame it stays on the lane, so
        // the sum is fit only for a comparison with zero.
        for (ProductScript* p : line->activeProducts()) {
            if (p->transform().localPosition.z < kStationZ - 1.25f && p->productCount == 0)
                ++unworked;
        }
    }
    EXPECT_EQ(unworked, 0);
    // So every retired item paid: about 45 placements, the last few still on the lane.
    EXPECT_GE(line->moneyEarningAnimators[0]->TriggerCount("show2"), 35);
}

TEST_F(ProductionStationTest, StationOfLevelOneMissesMostItemsAtSpeedZero) {
    world.prefs().SetInt(LevelKey(), 1);
    Build({}, [&] { st->machineType = Type::BottleState; });
    int worked = 0;
    int passed = 0;
    // Gives the lane time to fill before the counting starts.
    world.RunSeconds(3.0f);
    for (int f = 0; f < 60 * 20; ++f) {
        world.Step();
        for (ProductScript* p : line->activeProducts()) {
            const float z = p->transform().localPosition.z;
            // The window is as long as one frame of travel at speed 1, so an item falls into it
            // once and is counted once. It lies two units past the heads, where the strokes on
            // that item are over.
            if (z < -4.0f && z >= -4.0f - test::kStep) {
                ++passed;
                if (p->values[0] > 1.0f) ++worked;
            }
        }
    }
    // A stroke every 2 s against an item every 0.667 s: about one in three.
    EXPECT_NEAR(static_cast<float>(worked) / passed, 1.0f / 3.0f, 0.1f);
}

// closes stands for a station that also switches off the label piece through closeIdxList.
struct WorkCase {
    Type type;
    Bottle bottle;
    bool closes;
};

class StationWorkTest : public ProductionStationTest,
                        public ::testing::WithParamInterface<WorkCase> {};

TEST_P(StationWorkTest, ADownStrokeTreatsTheReachedSlotsAndAddsValue) {
    const WorkCase c = GetParam();
    world.remote().Set("gamespeed", 0.0);
    world.remote().Set("incomemultiply", 1.5);
    world.prefs().SetInt(LevelKey(), 2);
    Build({}, [&] {
        st->machineType = c.type;
        st->bottleState = c.bottle;
        st->bottleFillAmount = 0.5f;
        st->bottleColor = 1;
        st->targetIdx = 0;
        if (c.closes) st->closeIdxList = {1};
    });
    ProductionStationScript::SubMachine& sm = st->subMachineList[0];
    sm.LevelUp();  // level 1: the head reaches slots 0 and 1
    ASSERT_EQ(sm.level, 1);
    // The placing station fills the slots itself and gets an empty item. The other kinds work on
    // slots already in use, so they get three, and slot 2 then shows that the reach ends at slot
    // 1.
    ProductScript& item =
        ItemUnderHeads(c.type == Type::BottleState && c.bottle == Bottle::Empty ? 0 : 3);
    GameObject* slot0 = &item.bottleList[0]->gameObject();
    GameObject* slot2 = &item.bottleList[2]->gameObject();
    // The label has to be on first, or the check that the stroke took it off would prove nothing.
    if (c.closes) slot0->child(test::kLabelPiece)->SetActive(true);
    world.wallet->lastRate = 0.0f;

    // A station of level 2 listens to clock 1, and true stands for the down stroke.
    st->StationProductState(1, true);

    if (c.type == Type::BottleState && c.bottle == Bottle::Empty) {
        EXPECT_EQ(item.productCount, 2);
        EXPECT_TRUE(item.SlotInUse(0));
        EXPECT_TRUE(item.SlotInUse(1));
        EXPECT_FALSE(item.SlotInUse(2));
    }
    EXPECT_EQ(slot0->child(test::kCapPiece)->activeSelf(), c.bottle == Bottle::Lid);
    EXPECT_FALSE(slot2->child(test::kCapPiece)->activeSelf());
    if (c.type == Type::Fill) {
        // Slot 2 is past the head's reach and keeps its 1.0. The colour index 1 shows up as the
        // red material.
        EXPECT_FLOAT_EQ(item.fillAmounts[0][0], 0.5f);
        EXPECT_FLOAT_EQ(item.fillAmounts[2][0], 1.0f);
        EXPECT_TRUE(slot0->child(test::kFillBody)->activeSelf());
        EXPECT_EQ(slot0->child(test::kFillBody)->GetComponent<MeshRenderer>()->sharedMaterial,
                  world.redMat);
    }
    if (c.closes) {
        EXPECT_FALSE(slot0->child(test::kLabelPiece)->activeSelf());
    }
    // Two slots reached, each raised by 2 x 1.5.
    EXPECT_FLOAT_EQ(item.values[0], 4.0f);
    EXPECT_FLOAT_EQ(item.values[1], 4.0f);
    EXPECT_FLOAT_EQ(item.values[2], 1.0f);
    EXPECT_FLOAT_EQ(world.wallet->lastRate, 6.0f);
    EXPECT_EQ(item.lastStation, st);
    // The popup shows what the whole stroke earned, 3 + 3 = 6, the same sum that went into
    // lastRate.
    Animator* popup = sm.Head()->moneyCanvas;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ProductionWorld::Label(popup->gameObject().child(0))->text, "+$6");
    EXPECT_EQ(popup->TriggerCount("show"), 1);
}

// The last case has no type and no close list: the stroke changes nothing on the bottles, yet the
// value still rises.
INSTANTIATE_TEST_SUITE_P(Kinds, StationWorkTest,
                         ::testing::Values(WorkCase{Type::BottleState, Bottle::Empty, false},
                                           WorkCase{Type::BottleState, Bottle::Lid, false},
                                           WorkCase{Type::Fill, Bottle::Empty, false},
                                           WorkCase{Type::None, Bottle::Empty, true},
                                           WorkCase{Type::None, Bottle::Empty, false}));

TEST_F(ProductionStationTest, StrokesOnlyAtTheStationsOwnClock) {
    world.remote().Set("gamespeed", 0.0);
    world.prefs().SetInt(LevelKey(), 2);
    Build();
    ProductScript& item = ItemUnderHeads(1);
    // Level 2 belongs to clock 1, so down strokes of the neighbouring clocks 0 and 2 must pass
    // without effect. Its own stroke adds 2 at the default income factor, from 1 to 3.
    st->StationProductState(0, true);
    st->StationProductState(2, true);
    EXPECT_FLOAT_EQ(item.values[0], 1.0f);
    st->StationProductState(1, true);
    EXPECT_FLOAT_EQ(item.values[0], 3.0f);
}

TEST_F(ProductionStationTest, AnUnboughtStationNeverWorks) {
    world.remote().Set("gamespeed", 0.0);
    Build();
    st->level = 1;  // a scene level without the purchase
    ProductScript& item = ItemUnderHeads(1);
    // Clock 0 is the right one for level 1, so the missing purchase is all that keeps the station
    // still.
    st->StationProductState(0, true);
    EXPECT_FLOAT_EQ(item.values[0], 1.0f);
    EXPECT_EQ(ProductionWorld::Sounds(*st), 0);
}

TEST_F(ProductionStationTest, EachHeadWorksOnlyTheNearestItemAndUnboughtHeadsNone) {
    world.remote().Set("gamespeed", 0.0);
    world.prefs().SetInt(LevelKey(), 1);
    world.prefs().SetInt("pl0", 2);
    Build();
    ProductScript& near = ItemUnderHeads(1);
    near.transform().localPosition.z = kStationZ + 0.2f;
    ProductScript& far = ItemUnderHeads(1);
    far.transform().localPosition.z = kStationZ - 0.6f;
    ProductScript& lane1 = ItemUnderHeads(1, 1);  // sub-machine 1 is not bought
    // The items on lane 0 are 0.2 and 0.6 units from the head. The nearer one takes the whole
    // stroke and rises from 1 to 3, and the other keeps its 1.
    st->StationProductState(0, true);
    EXPECT_FLOAT_EQ(near.values[0], 3.0f);
    EXPECT_FLOAT_EQ(far.values[0], 1.0f);
    EXPECT_FLOAT_EQ(lane1.values[0], 1.0f);
}

TEST_F(ProductionStationTest, AStrokeOnAnEmptyItemStillShowsZero) {
    world.remote().Set("gamespeed", 0.0);
    world.prefs().SetInt(LevelKey(), 1);
    Build();
    ItemUnderHeads(0);
    // With no slot in use the stroke earns nothing, but the popup text is still written.
    st->StationProductState(0, true);
    Animator* popup = st->subMachineList[0].Head()->moneyCanvas;
    EXPECT_EQ(ProductionWorld::Label(popup->gameObject().child(0))->text, "+$0");
}

TEST_F(ProductionStationTest, HeldModelsFollowTheStrokes) {
    world.remote().Set("gamespeed", 0.0);
    world.prefs().SetInt(LevelKey(), 1);
    Build();
    SubMachineHeadScript& head = *st->subMachineList[0].Head();
    st->subMachineList[0].LevelUp();
    st->subMachineList[0].LevelUp();  // level 2: models 0..2
    ProductScript& item = ItemUnderHeads(2);
    // The head reaches slots 0 to 2 but the item holds two bottles. Models 0 and 1 vanish with the
    // stroke, model 2 stays in the head, and slot 2 gains no value.
    st->StationProductState(0, true);
    EXPECT_FALSE(head.itemList[0]->gameObject().activeSelf());
    EXPECT_FALSE(head.itemList[1]->gameObject().activeSelf());
    EXPECT_TRUE(head.itemList[2]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(item.values[2], 1.0f);
    // The up stroke refills the head up to its level, so models 0 to 2 return while model 3, which
    // level 2 does not include, stays hidden.
    st->StationProductState(0, false);
    for (int i = 0; i <= 2; ++i) EXPECT_TRUE(head.itemList[i]->gameObject().activeSelf()) << i;
    EXPECT_FALSE(head.itemList[3]->gameObject().activeSelf());
}

// --- sub-machine button ---

TEST_F(ProductionStationTest, SubMachinePurchaseChargesAndSendsTheHeadEvent) {
    Build();
    SetCoins(100.0f);
    // The step from level 0 to 1 costs 50, which leaves 50 of the 100.
    st->SubButtonClick(0);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 50.0f);
    EXPECT_EQ(st->subMachineList[0].level, 1);
    EXPECT_EQ(world.analytics().CountEvents("upg_prd0_station2_line0_lvl1"), 1);
    EXPECT_EQ(world.haptics().Count(platform::ImpactStyle::Rigid), 1);
    // Not enough for the next level (60): nothing happens.
    st->SubButtonClick(0);
    EXPECT_EQ(st->subMachineList[0].level, 1);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 50.0f);
    // Lanes that are not open have no button to tap.
    SetCoins(1000.0f);
    st->SubButtonClick(3);
    EXPECT_EQ(st->subMachineList[3].level, -1);
    // Index 7 is past the five lanes. No check follows, because returning from the call is all
    // that is asked.
    st->SubButtonClick(7);
}

TEST_F(ProductionStationTest, MarkedButtonStartsTheVideoWhateverTheMoney) {
    withAds = true;
    Build();
    ProductionStationScript::SubMachine& sm = st->subMachineList[0];
    // Child 1 of the button is the video mark. The wallet still holds the opening 50, which would
    // pay for level 1, yet the level stays at 0: the mark wins over the money.
    sm.unlockBt->gameObject().child(1)->SetActive(true);
    st->SubButtonClick(0);
    EXPECT_EQ(world.ads->upgRewardStation, st);
    EXPECT_EQ(world.ads->upgRewardLine, 0);
    EXPECT_EQ(world.ads->upgRewardedBt, sm.unlockBt);
    EXPECT_EQ(sm.level, 0);
    // Only the video's request goes out, no purchase of the head.
    ASSERT_EQ(world.analytics().Count(ReportKind::Event), 1);
    EXPECT_EQ(world.analytics().LastEvent()->name, "rw_upg_station2_filler_line0_clicked");
}

TEST_F(ProductionStationTest, SubMachineAtItsMaximumDoesNothing) {
    Build();
    ProductionStationScript::SubMachine& sm = st->subMachineList[0];
    // Direct LevelUp calls do not go through the button, so they reach the maximum of 5 before any
    // money is involved.
    for (int i = 0; i < 5; ++i) sm.LevelUp();
    ASSERT_EQ(sm.level, 5);
    SetCoins(1e6f);
    st->SubButtonClick(0);
    EXPECT_EQ(sm.level, 5);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 1e6f);
}

// --- press on arrival ---

TEST_F(ProductionStationTest, PressesOnlyForItemsThatHoldSomething) {
    world.remote().Set("gamespeed", 0.0);
    Build({}, [&] {
        st->worksWithTrg = true;
        // A final station is not bought, yet its press makes a sound, unlike that of an ordinary
        // station still waiting for its purchase.
        st->isFinalStation = true;
    });
    ProductScript& empty = ItemUnderHeads(0);
    // The press answers an item's arrival. Both items therefore spend a frame one unit ahead of
    // the station and are then moved onto it, the empty one first, which must not set it off.
    empty.transform().localPosition.z = kStationZ + 1.0f;
    ProductScript& full = ItemUnderHeads(1);
    full.transform().localPosition.z = kStationZ + 1.0f;
    world.Step();
    EXPECT_EQ(st->animator->TriggerCount("press"), 0);
    empty.transform().localPosition.z = kStationZ;
    world.Step();
    EXPECT_EQ(st->animator->TriggerCount("press"), 0);
    full.transform().localPosition.z = kStationZ;
    world.Step();
    EXPECT_EQ(st->animator->TriggerCount("press"), 1);
    EXPECT_EQ(ProductionWorld::Sounds(*st), 1);
}

// A value station not bought yet stands hidden on the line: it presses unseen, but unheard too.
TEST_F(ProductionStationTest, AnUnboughtStationPressesWithoutASound) {
    world.remote().Set("gamespeed", 0.0);
    Build({}, [&] { st->worksWithTrg = true; });
    ASSERT_FALSE(st->unlocked());
    ProductScript& full = ItemUnderHeads(1);
    full.transform().localPosition.z = kStationZ + 1.0f;
    world.Step();
    full.transform().localPosition.z = kStationZ;
    world.Step();
    EXPECT_EQ(ProductionWorld::Sounds(*st), 0);
    world.prefs().SetInt(LevelKey(), 1);
    // Running the set-up again reads the level saved just above and restores the station as
    // bought.
    st->Setup();
    ASSERT_TRUE(st->unlocked());
    // The item already stands at the station, so it has to leave for a frame before it can arrive
    // a second time.
    full.transform().localPosition.z = kStationZ + 1.0f;
    world.Step();
    full.transform().localPosition.z = kStationZ;
    world.Step();
    EXPECT_EQ(ProductionWorld::Sounds(*st), 1);
}

TEST_F(ProductionStationTest, FinalStationIsNeverBoughtAndOnlyAnimates) {
    // A level is stored under this station's key, but a final station does not take it and keeps
    // the 2 set in the scene.
    world.prefs().SetInt(LevelKey(), 4);
    Build({}, [&] {
        st->isFinalStation = true;
        st->level = 2;
    });
    world.RunSeconds(0.5f);
    EXPECT_FALSE(st->unlocked());
    EXPECT_EQ(st->level, 2);
    // Its lane-0 head is shown, the others stay as the scene left them.
    EXPECT_TRUE(st->subMachineList[0].model->gameObject().activeSelf());
    EXPECT_TRUE(st->subMachineList[0].isUnlocked);
    const float t = st->animator->GetFloat("time");
    EXPECT_GE(t, 0.01f);
    EXPECT_LE(t, 0.99f);
    // Level 2 follows clock 1. The animator gets that clock's phase held between 0.01 and 0.99, so
    // a phase of 1.0 arrives as 0.99.
    EXPECT_NEAR(t, std::clamp(line->machineTime[1], 0.01f, 0.99f), 1e-6f);
}

}  // namespace
}  // namespace fw
