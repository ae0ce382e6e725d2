// Office departments: the double multiplier (rounded at start-up, truncated in the price),
// purchase and restore, the sign's refresh, the office button's attention rules and the pointer
// of each factory's first department.
#include "progression/department_script.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/number_format.h"
#include "progression/progression_fixture.h"

namespace fw {
namespace {

using Parts = test::ProgressionWorld::DepartmentParts;

// Shared fixture: a test writes saved or remote values into `world`, calls Build, and then works
// on `d` and `upgrades`. Both stay empty until Build has run, so Refresh and Affordable must come
// after it.
class DepartmentTest : public ::testing::Test {
protected:
    // One department (and an upgrade system whose category 1 starts with an upgrade of price
    // 500 at level 0); runs the start-up.
    void Build(int type, int price, float coins, bool focus = false) {
        // The balance goes into the store before the scene exists, because the wallet takes its
        // coins from there at start-up. A value written later would not reach `coinCount`, which
        // is why Refresh sets the field directly.
        world.prefs().SetFloat("coinCount", coins);
        world.Build([&] {
            world.MakeScene();
            upgrades = &world.Object("upgrades").AddComponent<InGameUpgradeSystem>();
            InGameUpgradeSystem::UpgradeData first;
            first.maxLevel = 5;
            first.priceStart = 500.0f;
            first.stepPrice = 100.0f;
            // The index of a category is the type of its department, so three places cover the
            // general category 0 and the types 1 and 2. Category 2 stays empty here; a test that
            // opens it has to fill it first.
            upgrades->upgrades.resize(3);
            upgrades->upgrades[1].upgradeDatas = {first};
            d = world.Department(type, price);
            d.script->focusWhenBuyable = focus;
        });
        // The start-up runs in this step. Before it `unlockPrice` is still the scene's number and
        // a saved purchase has not been restored, so no expectation may be placed ahead of it.
        world.Step();
    }
    // Changing the wallet alone leaves the sign as it was, so the explicit UpdateButton call is
    // part of the step.
    void Refresh(float coins) {
        world.wallet->coinCount = coins;
        d.script->UpdateButton();
    }
    // Reads the sign's state and checks that its parts agree: one of children 1 and 2 is active,
    // and the button and the hand follow child 2. A disagreement is recorded as a failure, but the
    // test goes on with the button's state as the answer.
    bool Affordable() const {
        const bool interactable = d.buyBt->GetComponent<Button>()->interactable;
        const bool tooDear = d.buyBt->child(1)->activeSelf();
        const bool looksAffordable = d.buyBt->child(2)->activeSelf();
        EXPECT_NE(tooDear, looksAffordable);
        EXPECT_EQ(interactable, looksAffordable);
        EXPECT_EQ(d.hand->activeSelf(), looksAffordable);
        return interactable;
    }

    test::ProgressionWorld world;
    InGameUpgradeSystem* upgrades = nullptr;
    Parts d;
};

// --- price ---

struct PriceCase {
    float priceMultiply;
    int type;
    int scenePrice;
    int remotePrice;  // "prunlockprice"; -1: none
    int startPrice;   // unlockPrice after start-up
    int price;        // GetPrice()
};

class DepartmentPriceTest : public ::testing::TestWithParam<PriceCase> {};

// The multiplier is applied once to the stored start-up price and again in GetPrice. With 1.5 a
// scene price of 1000 becomes an `unlockPrice` of 1500 and a price of 2250. Changing either step
// alone shifts one of the two expected columns.
TEST_P(DepartmentPriceTest, MultiplierActsTwice) {
    const PriceCase& c = GetParam();
    test::ProgressionWorld world;
    world.remote().Set("pricemultiply", c.priceMultiply);
    // With -1 the key is not set at all, so the case runs the path where the scene price is used.
    if (c.remotePrice >= 0) world.remote().Set("prunlockprice", c.remotePrice);
    Parts d;
    world.Build([&] {
        world.MakeScene();
        d = world.Department(c.type, c.scenePrice);
    });
    world.Step();
    EXPECT_EQ(d.script->unlockPrice, c.startPrice);
    EXPECT_EQ(d.script->GetPrice(), c.price);
    EXPECT_EQ(d.name->text, "Marketing");
    // The sign must show what GetPrice returns, not `unlockPrice`: in the second case that is the
    // text for 2250, not for 1500.
    EXPECT_EQ(d.price->text, "$" + ProductionStationScript::MoneyShortener(
                                       static_cast<float>(c.price), NumberFormat()));
}

// A remote price is taken as it is at start-up and multiplied in GetPrice alone: type 1 with 1000
// and 1.5 keeps 1000 and costs 1500. Type 2 ignores it, so 10 becomes 15 and then 22.5, truncated
// to 22.
INSTANTIATE_TEST_SUITE_P(
    Prices, DepartmentPriceTest,
    ::testing::Values(PriceCase{1.0f, 2, 1000, -1, 1000, 1000},
                      PriceCase{1.5f, 2, 1000, -1, 1500, 2250},
                      // Start-up ties go to even (3.5 -> 4, 4.5 -> 4, 7.5 -> 8); the price
                      // truncates (4 x 0.5 = 2, 4 x 1.5 = 6, 8 x 1.5 = 12, 3 x 1.5 = 4.5 -> 4).
                      PriceCase{0.5f, 2, 7, -1, 4, 2}, PriceCase{1.5f, 2, 3, -1, 4, 6},
                      PriceCase{1.5f, 2, 5, -1, 8, 12}, PriceCase{1.5f, 2, 2, -1, 3, 4},
                      // The remote price replaces the start-up price of type 1 only.
                      PriceCase{1.5f, 1, 10, 1000, 1000, 1500},
                      PriceCase{1.5f, 2, 10, 1000, 15, 22}, PriceCase{1.0f, 1, 10, -1, 10, 10}));

// --- purchase and restore ---

TEST_F(DepartmentTest, ExactMoneyBuysItOnce) {
    // Wallet and price are equal, so this fixes the comparison as "at least the price": 800 coins
    // buy at 800 and leave 0. No multiplier is set, so the scene price comes through unchanged.
    Build(2, 800, 800.0f);
    Refresh(800.0f);
    EXPECT_TRUE(Affordable());
    d.script->UnlockDepartmant(true);
    EXPECT_TRUE(d.script->isUnlocked);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 0.0f);
    EXPECT_TRUE(d.building->activeSelf());
    EXPECT_FALSE(d.sign->activeSelf());
    EXPECT_FALSE(d.hand->activeSelf());
    EXPECT_EQ(world.prefs().GetInt("dpt_2", 0), 1);
    EXPECT_EQ(world.Events("dpt_unlock2"), 1);
    EXPECT_EQ(world.Heavy(), 1);

    world.wallet->coinCount = 5000.0f;
    // The second call has plenty of money, so the unlocked state is what must stop it. The wallet,
    // the event count and the haptic count all have to stay where the first purchase left them.
    d.script->UnlockDepartmant(true);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 5000.0f);
    EXPECT_EQ(world.Events("dpt_unlock2"), 1);
    EXPECT_EQ(world.Heavy(), 1);
}

TEST_F(DepartmentTest, ShortMoneyOnlyRefreshesTheButtons) {
    Build(2, 800, 800.0f);
    Refresh(800.0f);
    // The money drops without a refresh: the sign still looks affordable.
    world.wallet->coinCount = 799.0f;
    EXPECT_TRUE(d.buyBt->GetComponent<Button>()->interactable);
    // The button is still pressable from the refresh at 800 coins, so the purchase has to compare
    // the wallet with the price again by itself. Relying on the button would sell at 799.
    d.script->UnlockDepartmant(true);
    EXPECT_FALSE(d.script->isUnlocked);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 799.0f);
    EXPECT_FALSE(d.building->activeSelf());
    // The default of -7 tells a key that was never written from one that was written as 0.
    EXPECT_EQ(world.prefs().GetInt("dpt_2", -7), -7);
    EXPECT_EQ(world.Events("dpt_unlock2"), 0);
    EXPECT_EQ(world.haptics().impactCount, 0);
    // The refused press must have refreshed the sign, since nothing else did after the money fell;
    // the button was still interactable just before the call.
    EXPECT_FALSE(Affordable());
}

TEST_F(DepartmentTest, BoughtEarlierIsRestoredWithoutChargeOrEvent) {
    // A saved 2 counts as bought just like the 1 a purchase writes. It also shows that the restore
    // does not write the key again, because the value is still 2 at the end.
    world.prefs().SetInt("dpt_3", 2);
    // The wallet could pay for the department, so a restore that charged would be visible as 4200
    // instead of 5000.
    Build(3, 800, 5000.0f);
    EXPECT_TRUE(d.script->isUnlocked);
    EXPECT_TRUE(d.building->activeSelf());
    EXPECT_FALSE(d.sign->activeSelf());
    EXPECT_FALSE(d.hand->activeSelf());
    EXPECT_TRUE(world.office->activeSelf());
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 5000.0f);
    EXPECT_EQ(world.prefs().GetInt("dpt_3", 0), 2);
    EXPECT_EQ(world.Events("dpt_unlock3"), 0);
    EXPECT_EQ(world.haptics().impactCount, 0);
    // The building takes the department's category.
    EXPECT_EQ(d.buildingScript->category(), 3);
}

// --- refresh ---

TEST_F(DepartmentTest, SignFollowsTheMoneyAndTheBadgeFollowsItsSwitch) {
    Build(2, 800, 0.0f);
    // 799, 800 and 801 close in on the limit from both sides, and the last value drops back to 10
    // to prove that the sign also returns from affordable to too dear.
    for (float coins : {0.0f, 799.0f, 800.0f, 801.0f, 10.0f}) {
        Refresh(coins);
        EXPECT_EQ(Affordable(), coins >= 800.0f) << coins;
    }
    d.script->SetNotifiaction(true);
    EXPECT_TRUE(d.badge->activeSelf());
    d.script->SetNotifiaction(false);
    EXPECT_FALSE(d.badge->activeSelf());
}

TEST_F(DepartmentTest, AttentionPlaysOncePerVisitUntilTheFirstOfficeTrip) {
    Build(2, 800, 0.0f, /*focus=*/true);
    Refresh(100.0f);
    EXPECT_FALSE(world.office->activeSelf());
    EXPECT_EQ(world.officeAnim->TriggerCount("officeButton"), 0);

    // The first of these refreshes fires the trigger and clears `focusWhenBuyable`; the other two
    // find it cleared. Without that flag the count would be 3, as the button is refreshed again
    // and again while the money lasts.
    for (int i = 0; i < 3; ++i) Refresh(900.0f);
    EXPECT_TRUE(world.office->activeSelf());
    EXPECT_EQ(world.officeAnim->TriggerCount("officeButton"), 1);
    EXPECT_EQ(world.officeAnim->TriggerCount("stop"), 0);
    EXPECT_FALSE(d.script->focusWhenBuyable);
}

TEST_F(DepartmentTest, AfterTheFirstOfficeTripOnlyStopIsFired) {
    world.prefs().SetInt("focusOffice", 1);
    Build(2, 800, 0.0f, /*focus=*/true);
    // With "focusOffice" saved, each affordable refresh fires "stop" and leaves `focusWhenBuyable`
    // set, so three refreshes give three triggers. The once-per-visit limit belongs to the
    // attention trigger alone.
    for (int i = 0; i < 3; ++i) Refresh(900.0f);
    EXPECT_TRUE(world.office->activeSelf());
    EXPECT_EQ(world.officeAnim->TriggerCount("officeButton"), 0);
    EXPECT_EQ(world.officeAnim->TriggerCount("stop"), 3);
    EXPECT_TRUE(d.script->focusWhenBuyable);
}

// The department is restored as bought, so its pointer depends on the first upgrade of category 1.
// The comparison is strict, unlike the purchase: 500 coins against a price of 500 hide the
// pointer, 501 show it. Once that upgrade has a level, even 5000 coins do not bring it back.
TEST_F(DepartmentTest, TypeOnePointerNeedsMoneyAboveTheFirstUpgrade) {
    world.prefs().SetInt("dpt_1", 1);
    Build(1, 800, 0.0f);
    struct Case {
        int level;
        float coins;
        bool shown;
    } cases[] = {{0, 500.0f, false}, {0, 501.0f, true}, {0, 100.0f, false}, {1, 5000.0f, false}};
    for (const Case& c : cases) {
        upgrades->upgrades[1].upgradeDatas[0].level = c.level;
        // The office button is switched off before each case, so finding it active afterwards
        // proves that this refresh turned it on, also in the cases where the pointer stays hidden.
        world.office->SetActive(false);
        Refresh(c.coins);
        EXPECT_EQ(d.pointer->activeSelf(), c.shown) << c.level << " " << c.coins;
        EXPECT_TRUE(world.office->activeSelf());
    }
}

TEST_F(DepartmentTest, LockedTypeOneHidesItsPointer) {
    Build(1, 800, 0.0f);
    // The pointer is switched on by hand, so the refresh has to hide it actively; a pointer that
    // merely started hidden would prove nothing.
    d.pointer->SetActive(true);
    Refresh(5000.0f);
    EXPECT_FALSE(d.pointer->activeSelf());
}

// Each factory has its own department types (the first one 1..3, the second 4..6, ...); the
// lowest type of the scene's list leads to the office, laid out as the builder does: indexed by
// type, null where another factory's department would stand.
struct LeadCase {
    const char* what;
    std::vector<int> types;  // the scene's departments, all bought
    int tested;              // position in `types`
    bool leads;
};

// DepartmentTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base. The test builds its own
// scene with several departments instead of calling Build.
class DepartmentLeadTest : public DepartmentTest, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(DepartmentLeadTest, OnlyTheFactorysFirstDepartmentPointsAndShowsTheOffice) {
    const LeadCase& c = GetParam();
    std::vector<Parts> parts;
    world.Build([&] {
        world.MakeScene();
        upgrades = &world.Object("upgrades").AddComponent<InGameUpgradeSystem>();
        // Categories are indexed by type and the highest type in the cases is 12, so 13 places are
        // needed, with 0 for the general category.
        upgrades->upgrades.resize(13);
        for (int type : c.types) {
            InGameUpgradeSystem::UpgradeData first;
            first.maxLevel = 5;
            first.priceStart = 500.0f;
            upgrades->upgrades[static_cast<size_t>(type)].upgradeDatas = {first};
            world.prefs().SetInt("dpt_" + std::to_string(type), 1);
            parts.push_back(world.Department(type, 800));
        }
        auto& list = world.gs->departmentScriptList;
        // Type t stands at place t - 1. For the types 4, 5 and 6 the places 3 to 5 are filled and
        // the rest stay null, so the search for the lowest type has to step over nulls.
        list.assign(12, nullptr);
        for (const Parts& p : parts) list[static_cast<size_t>(p.script->type - 1)] = p.script;
    });
    world.Step();
    d = parts[static_cast<size_t>(c.tested)];
    world.office->SetActive(false);
    // The pointer starts opposite to what a leading department should produce: hidden there, shown
    // for the others. A refresh that did nothing would therefore fail the leading cases.
    d.pointer->SetActive(!c.leads);
    // The others leave their pointer as it was (shown); the first shows it while its first
    // upgrade is affordable and unbought, and hides it after.
    Refresh(5000.0f);
    EXPECT_TRUE(d.pointer->activeSelf());
    EXPECT_EQ(world.office->activeSelf(), c.leads);
    // The pointer follows the department's own category.
    upgrades->upgrades[static_cast<size_t>(d.script->type)].upgradeDatas[0].level = 1;
    Refresh(5000.0f);
    EXPECT_EQ(d.pointer->activeSelf(), !c.leads);
}

INSTANTIATE_TEST_SUITE_P(Factories, DepartmentLeadTest,
                         ::testing::Values(LeadCase{"firstFactoryType1", {1, 2, 3}, 0, true},
                                           LeadCase{"firstFactoryType2", {1, 2, 3}, 1, false},
                                           LeadCase{"secondFactoryType4", {4, 5, 6}, 0, true},
                                           LeadCase{"secondFactoryType6", {4, 5, 6}, 2, false},
                                           LeadCase{"lastFactoryType10", {10, 11, 12}, 0, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DepartmentTest, RefreshBeforeItsOwnStartUpWaits) {
    // A restored line field refreshes every purchase button during its start-up, when the
    // department may not have multiplied its price yet: it must not call for attention on the
    // scene's base price (100 looks affordable with 250; the real price is 400).
    world.remote().Set("pricemultiply", 2.0f);
    world.prefs().SetInt("prd1", 1);
    world.prefs().SetFloat("coinCount", 250.0f);
    world.Build([&] {
        world.MakeScene();
        // The field stands before the department and is saved as bought, so its restore can
        // refresh the department while `unlockPrice` is still 100. After start-up the price is 100
        // x 2 = 200, and GetPrice doubles it again to 400.
        world.Field({.factoryIdx = 1, .withHand = false});
        d = world.Department(2, 100);
        d.script->focusWhenBuyable = true;
    });
    world.Step();
    EXPECT_EQ(d.script->GetPrice(), 400);
    EXPECT_EQ(world.officeAnim->TriggerCount("officeButton"), 0);
    // The flag must survive as well: an early refresh that used it up would swallow the real call
    // for attention later.
    EXPECT_TRUE(d.script->focusWhenBuyable);
}

// --- building ---

class BuildingTapTest : public DepartmentTest {
protected:
    void SetUp() override {
        world.prefs().SetInt("dpt_2", 1);
        Build(2, 800, 0.0f);
        // The fixture fills category 1 only, so the department of type 2 gets a copy of those
        // upgrades; its tap needs a category with something to show.
        upgrades->upgrades[2].upgradeDatas = upgrades->upgrades[1].upgradeDatas;
        world.Build([&] {
            GameObject& hud = world.Object("hud");
            hud.AddComponent<Canvas>();
            // The element starts inactive, so the press can land on the building. The interface
            // layer and the image make it something that covers the building once it is shown.
            popup = &world.Object("popup", &hud, false);
            popup->layer = Layers::UI;
            popup->AddComponent<Image>();
        });
        world.Step();
    }
    // Press and release on the middle of the screen, where the building stands.
    void Tap(bool popupBeforeRelease = false) {
        world.rt().input().PointerDown({540.0f, 960.0f});
        world.Step();
        // The element appears between press and release, each in its own step. The press thus
        // begins on a free building, and the check at the release is what has to stop the tap.
        if (popupBeforeRelease) popup->SetActive(true);
        world.rt().input().PointerUp({540.0f, 960.0f});
        world.Step();
    }
    GameObject* popup = nullptr;
};

TEST_F(BuildingTapTest, TapOpensTheDepartmentsCategory) {
    // Both tap tests depend on the building being under the middle of the screen. If the ray hit
    // something else, a tap that opens nothing would say nothing about the interface check, so
    // this stops the test at once.
    ASSERT_EQ(world.rt().physics().Raycast(
                  world.rt().mainCamera()->ScreenPointToRay({540, 960}, world.rt().screenSize())),
              d.building->GetComponent<BoxCollider>());
    Tap();
    EXPECT_EQ(upgrades->activeUpg, 2);
    EXPECT_TRUE(world.ui->blockPopup);
}

TEST_F(BuildingTapTest, TapReleasedOverAnInterfaceElementOpensNothing) {
    Tap(/*popupBeforeRelease=*/true);
    EXPECT_EQ(upgrades->activeUpg, 0);
    EXPECT_FALSE(world.ui->blockPopup);
}

TEST(DepartmentAloneTest, WithoutTheSceneSingletonsNothingIsSoldOrOpened) {
    test::ProgressionWorld world;
    world.prefs().SetInt("dpt_1", 1);
    Parts bought, locked;
    // MakeScene is left out, so there is no wallet, upgrade system or office button. Restoring a
    // bought department still opens its building, while every call below has to return quietly and
    // a paid unlock must be refused.
    world.Build([&] {
        bought = world.Department(1, 100);
        locked = world.Department(2, 100);
    });
    world.Step();
    EXPECT_TRUE(bought.building->activeSelf());
    bought.script->UpdateButton();
    EXPECT_FALSE(bought.pointer->activeSelf());
    bought.buildingScript->OnTap();
    locked.script->UpdateButton();
    locked.script->UnlockDepartmant(true);
    EXPECT_FALSE(locked.script->isUnlocked);
    EXPECT_FALSE(locked.buyBt->GetComponent<Button>()->interactable);
}

}  // namespace
}  // namespace fw
