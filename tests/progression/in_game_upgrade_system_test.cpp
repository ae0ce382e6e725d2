// In-game upgrades: prices and stored levels, the category panel with its rewarded rows,
// purchases and claims through the advert controller, and the attention markers.
#include "progression/in_game_upgrade_system.h"
#include "content/factory_links.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_manager_script.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/test_services.h"
#include "progression/department_script.h"
#include "progression/income_upg_bt_script.h"

namespace fw {
namespace {

using Affects = InGameUpgradeSystem::UpgradeAffects;
using Operation = InGameUpgradeSystem::UpgradeOperation;
using UpgradeData = InGameUpgradeSystem::UpgradeData;
using platform::RewardedResult;

// Makes an upgrade with fixed texts and icon, which the panel test reads back from the row. The
// operation is a multiplication by default, with 10% income per level.
UpgradeData Upgrade(float priceStart, float stepPrice, int maxLevel,
                    Affects affects = Affects::Income, float step = 0.1f) {
    UpgradeData d;
    d.upgradeAffects = affects;
    d.upgradeOperation = Operation::Multiply;
    d.upgText = "Faster belts";
    d.upgText2 = "+10% income";
    d.icon = "belt";
    d.affectingStep = step;
    d.maxLevel = maxLevel;
    d.priceStart = priceStart;
    d.stepPrice = stepPrice;
    return d;
}

// Builds the panel, the rows, the game controller and the departments by hand instead of using the
// progression scene. The pointers are filled by Build, so saved values go into `world` first and
// everything else is touched afterwards.
class InGameUpgradeTest : public ::testing::Test {
protected:
    // Categories and departments are set before the scene starts, as a scene builder does.
    // Departments get the types firstType, firstType + 1, ... and stand at their types in the
    // game controller's list, as the scene builder puts them.
    void Build(std::vector<InGameUpgradeSystem::UpgradeCategory> categories, int rows = 6,
               std::vector<int> departmentPrices = {}, int firstType = 1) {
        world.Build([&] {
            ui = &world.MakeUi();
            GameObject& root = ui->gameObject();
            // The children matter by position: Marker reads the third one, index 2, as the
            // attention marker. All three start hidden. The office button gets the same layout.
            for (int i = 0; i < 3; ++i) world.Object("upgradePart", ui->upgradeBt, false);
            ui->officeButton = &world.Object("officeButton", &root, false);
            for (int i = 0; i < 3; ++i) world.Object("officePart", ui->officeButton, false);
            ui->inGamePanels = &world.Object("inGamePanels", &root, false);
            ui->inGameCloseBt = &world.Object("inGameCloseBt", ui->inGamePanels, false);
            ui->inGameUpgradePanel = &world.Object("inGameUpgradePanel", ui->inGamePanels, false);
            header = &world.With<Image>("header", ui->inGameUpgradePanel);
            ui->inGameUpgHeader = &header->gameObject();
            title = &world.With<Text>("title", ui->inGameUpgHeader);
            container = &world.With<RectTransform>("rows", ui->inGameUpgradePanel);
            container->sizeDelta = {880.0f, 1100.0f};
            ui->inGameUpgContainer = &container->gameObject();
            for (int p = 0; p < rows; ++p) MakeRow(p);

            GameObject& game = world.Object("game");
            gs = &game.AddComponent<GameScript>();
            wallet = &game.AddComponent<GameManager>();
            content::BindFactoryLinks(gs, wallet);
            system = &world.With<InGameUpgradeSystem>("upgrades");
            // The categories must be in place before the step below, because the start-up reads
            // the saved level of each upgrade and gives it its category and index.
            system->upgrades = std::move(categories);
            ads = &world.With<AdManagerScript>("ads");
            // Departments come last because MakeDepartment writes into the list of `gs`, which has
            // to exist by then. Prices {500, 1000} with a first type of 4 give the types 4 and 5.
            for (size_t k = 0; k < departmentPrices.size(); ++k)
                MakeDepartment(firstType + static_cast<int>(k), departmentPrices[k]);
        });
        world.Step();
    }

    // The order of the button's children is a contract: the price text is child 0 and the video
    // marker child 1. PriceOn and the rewarded rows test address them by index.
    void MakeRow(int p) {
        GameObject& o = world.Object("row", ui->inGameUpgContainer);
        IncomeUpgBtScript& row = o.AddComponent<IncomeUpgBtScript>();
        row.idx = p;
        row.icon = &world.With<Image>("icon", &o);
        row.text0 = &world.With<Text>("text0", &o);
        row.text1 = &world.With<Text>("text1", &o);
        row.progress = &world.With<Image>("progress", &o);
        row.buyBt = &world.With<Button>("buyBt", &o);
        world.With<Text>("price", &row.buyBt->gameObject());
        world.Object("videoMarker", &row.buyBt->gameObject(), false);
        rowList.push_back(&row);
    }

    // A department in the layout of department_script.h, locked unless "dpt_" + type is stored.
    void MakeDepartment(int type, int price) {
        GameObject& o = world.Object("department");
        GameObject& sign = world.Object("sign", &o);
        GameObject& buy = world.Object("buyBt", &sign);
        buy.AddComponent<Button>();
        for (int i = 0; i < 3; ++i) world.Object("look", &buy);
        world.With<Text>("name", &sign);
        world.With<Text>("price", &sign);
        GameObject& building = world.Object("building", &o, false);
        world.Object("base", &building);
        world.Object("pointer", &building, false);
        DepartmentScript& d = o.AddComponent<DepartmentScript>();
        d.type = type;
        d.unlockPrice = price;
        d.notification = &world.Object("badge", &o, false);
        auto& list = gs->departmentScriptList;
        // The list grows to reach the type but does not shrink, so departments can be added in any
        // order. A first department of type 4 gives four places, with null in 0 to 2 and the
        // department in 3.
        list.resize(std::max(list.size(), static_cast<size_t>(type)), nullptr);
        list[static_cast<size_t>(type - 1)] = &d;
    }

    // Reads the price from the button's first child, so it returns what the player would see and
    // not the row's `price` field.
    std::string PriceOn(int p) const {
        return rowList[p]->buyBt->gameObject().child(0)->GetComponent<Text>()->text;
    }
    bool Marker(GameObject* button) const { return button->child(2)->activeSelf(); }

    test::GameWorld world;
    UIManager* ui = nullptr;
    Image* header = nullptr;
    Text* title = nullptr;
    RectTransform* container = nullptr;
    std::vector<IncomeUpgBtScript*> rowList;
    GameScript* gs = nullptr;
    GameManager* wallet = nullptr;
    InGameUpgradeSystem* system = nullptr;
    AdManagerScript* ads = nullptr;
};

// --- records ---

TEST_F(InGameUpgradeTest, PricesGrowWithTheSquareAndRoundHalvesToEven) {
    Build({{{Upgrade(100.0f, 50.0f, 10)}, ""}});
    struct Case {
        float priceStart, stepPrice, multiply;
        int level, expected;
    };
    const Case cases[] = {
        {100.0f, 50.0f, 1.0f, 3, 550}, {100.0f, 50.0f, 0.5f, 1, 75}, {12.5f, 0.0f, 1.0f, 0, 12},
        {13.5f, 0.0f, 1.0f, 0, 14},    {5.0f, 1.5f, 1.0f, 1, 6},     {10.0f, 1.5f, 1.0f, 1, 12},
    };
    // A reference into the running system, so each case changes the live record. The multiplier is
    // changed after start-up as well, which shows that GetPrice works it out anew on each call.
    UpgradeData& d = system->upgrades[0].upgradeDatas[0];
    // The price is (start + step x level squared) x multiplier, rounded to the nearest whole
    // number. Level 3 gives 100 + 50 x 9 = 550. The ties go to the even side: 12.5 to 12 and 13.5
    // to 14, and likewise 5 + 1.5 = 6.5 to 6 and 10 + 1.5 = 11.5 to 12.
    for (const Case& c : cases) {
        d.priceStart = c.priceStart;
        d.stepPrice = c.stepPrice;
        d.level = c.level;
        gs->priceMultiply = c.multiply;
        EXPECT_EQ(d.GetPrice(), c.expected)
            << c.priceStart << " + " << c.stepPrice << " x " << c.level << "^2, x" << c.multiply;
    }
}

TEST_F(InGameUpgradeTest, LevelsComeFromTheStoreAndPurchasesStoreThem) {
    // The key names the category and then the place in it, so this is level 2 for the first
    // upgrade of category 1. The same record also stands in category 0, where nothing is saved and
    // its scene level 7 must become 0.
    world.prefs().SetInt("inupg_1_0", 2);
    UpgradeData fromScene = Upgrade(100.0f, 0.0f, 5);
    fromScene.level = 7;  // never taken in play
    Build({{{Upgrade(100.0f, 0.0f, 5), fromScene}, ""}, {{fromScene}, ""}});
    EXPECT_TRUE(system->setUp());
    EXPECT_EQ(system->upgrades[0].upgradeDatas[1].level, 0);
    const UpgradeData& stored = system->upgrades[1].upgradeDatas[0];
    EXPECT_EQ(stored.level, 2);
    EXPECT_EQ(stored.category(), 1);
    EXPECT_EQ(stored.index(), 0);
    // Two multiplying income upgrades at 10%: level 2 in category 1 gives 1.2.
    EXPECT_FLOAT_EQ(gs->GetIncomeMultiply(), 1.2f);

    // UpgBtClick takes a row number and works on the open category, so the panel has to be opened
    // on category 0 first.
    system->ShowUpgradePanel(0);
    rowList[1]->SetRewarded(false);  // sold for money, whatever the draw
    wallet->coinCount = 150.0f;
    system->UpgBtClick(1, false);
    EXPECT_EQ(world.prefs().GetInt("inupg_0_1", 0), 1);
    // Income steps add up over all upgrades instead of compounding: 1 + 2 x 0.1 + 1 x 0.1 = 1.3,
    // where 1.2 x 1.1 would give 1.32.
    EXPECT_FLOAT_EQ(gs->GetIncomeMultiply(), 1.3f);
}

// --- panel ---

TEST_F(InGameUpgradeTest, OpeningShowsTheCategoryRowsAndTakesThePopupLock) {
    // Four is the maximum level of the third upgrade, so that row opens as "MAX".
    world.prefs().SetInt("inupg_0_2", 4);
    InGameUpgradeSystem::UpgradeCategory general{
        {Upgrade(100.0f, 50.0f, 10), Upgrade(200.0f, 0.0f, 10), Upgrade(300.0f, 0.0f, 4),
         Upgrade(400.0f, 0.0f, 8)},
        "Factory",
        Color{0.2f, 0.4f, 0.6f, 1.0f}};
    Build({general});
    // 250 coins cover the first two prices, 100 and 200, but not the 400 of the last row, so the
    // panel holds affordable, maxed and too dear rows together.
    wallet->coinCount = 250.0f;
    // A number left over from an earlier offer. Opening the panel must reset it to -1, or a later
    // claim could be given to a row of the wrong category.
    system->activeRwIdx = 3;

    // The panel is opened through the interface's own button handler, which has to lead to
    // category 0.
    ui->UpgBtClick();

    EXPECT_EQ(system->activeUpg, 0);
    EXPECT_EQ(system->activeRwIdx, -1);
    EXPECT_TRUE(ui->blockPopup);
    EXPECT_TRUE(ui->inGamePanels->activeSelf());
    EXPECT_TRUE(ui->inGameCloseBt->activeSelf());
    EXPECT_TRUE(ui->inGameUpgradePanel->activeInHierarchy());
    EXPECT_EQ(header->color, general.color);
    EXPECT_EQ(title->text, "Factory");
    // Four upgrades: 4 x 220 + 20, width kept.
    EXPECT_FLOAT_EQ(container->sizeDelta.y, 900.0f);
    EXPECT_FLOAT_EQ(container->sizeDelta.x, 880.0f);
    // Six rows exist and the category has four upgrades, so the last two must be hidden.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(rowList[p]->gameObject().activeSelf(), p < 4) << p;

    const IncomeUpgBtScript& first = *rowList[0];
    EXPECT_EQ(first.icon->sprite, "belt");
    EXPECT_EQ(first.text0->text, "Faster belts");
    EXPECT_EQ(first.text1->text, "+10% income");
    EXPECT_FLOAT_EQ(first.price, 100.0f);
    EXPECT_EQ(PriceOn(0), "$100");
    EXPECT_FALSE(first.isRewarded);
    EXPECT_TRUE(first.buyBt->interactable);
    EXPECT_FLOAT_EQ(first.progress->fillAmount, 0.0f);

    // A row at its maximum shows "MAX", is never rewarded and cannot be pressed.
    const IncomeUpgBtScript& maxed = *rowList[2];
    EXPECT_EQ(PriceOn(2), "MAX");
    EXPECT_FALSE(maxed.isRewarded);
    EXPECT_FALSE(maxed.buyBt->interactable);
    EXPECT_FLOAT_EQ(maxed.progress->fillAmount, 1.0f);
    // A press on a button that is not interactable must do nothing, so the level stays at its
    // maximum of 4.
    rowList[2]->buyBt->Click();
    EXPECT_EQ(system->upgrades[0].upgradeDatas[2].level, 4);

    // Rows the player cannot afford are pressable only when offered for a video.
    EXPECT_EQ(rowList[3]->buyBt->interactable, rowList[3]->isRewarded);
}

TEST_F(InGameUpgradeTest, RewardedRowsSkipTheFirstRowAndStopAtSix) {
    // All ten upgrades are far from their maximum, so nine rows can be drawn, more than the limit
    // of six. With six rows the limit could not be reached, as the first one is never offered.
    std::vector<UpgradeData> ten(10, Upgrade(100.0f, 0.0f, 10));
    Build({{ten, ""}}, 10);
    std::vector<int> timesRewarded(10, 0);
    int openingsAtTheLimit = 0;
    // The choice is random, so one opening proves little. Over 300 openings the limit has to hold
    // each time, and both the limit and each row after the first must come up at least once.
    for (int opening = 0; opening < 300; ++opening) {
        system->ShowUpgradePanel(0);
        int rewarded = 0;
        for (int p = 0; p < 10; ++p) {
            const IncomeUpgBtScript& row = *rowList[p];
            // The price face and the video marker take turns.
            const GameObject& bt = row.buyBt->gameObject();
            EXPECT_NE(bt.child(0)->activeSelf(), bt.child(1)->activeSelf());
            EXPECT_EQ(bt.child(1)->activeSelf(), row.isRewarded);
            if (row.isRewarded) {
                ++rewarded;
                ++timesRewarded[p];
            }
        }
        EXPECT_LE(rewarded, 6);
        // Without this count the upper bound could hold simply because the draw never got that
        // far.
        if (rewarded == 6) ++openingsAtTheLimit;
    }
    EXPECT_EQ(timesRewarded[0], 0);
    for (int p = 1; p < 10; ++p) EXPECT_GT(timesRewarded[p], 0) << p;
    EXPECT_GT(openingsAtTheLimit, 0);
}

TEST_F(InGameUpgradeTest, UnknownCategoryOpensNothing) {
    Build({{{Upgrade(100.0f, 0.0f, 5)}, ""}});
    // The single category has index 0, so 3 lies past the end and -1 before the start. Neither
    // call may take the popup lock, since no panel would be open to release it.
    system->ShowUpgradePanel(3);
    system->ShowUpgradePanel(-1);
    EXPECT_FALSE(ui->blockPopup);
    EXPECT_FALSE(ui->inGamePanels->activeSelf());
    EXPECT_FALSE(ui->inGameUpgradePanel->activeSelf());
}

// --- purchase and claim ---

TEST_F(InGameUpgradeTest, BuyingChargesSendsTheEventAndRefreshesTheRow) {
    // With a maximum of 2 the whole life of an upgrade fits in one test: 100 for the first level,
    // 100 + 50 = 150 for the second, then "MAX". The 260 coins go to 160 and then to 10.
    Build({{{Upgrade(100.0f, 50.0f, 2, Affects::GameSpeed, 0.25f)}, ""}});
    wallet->coinCount = 99.0f;
    system->ShowUpgradePanel(0);
    EXPECT_FALSE(rowList[0]->buyBt->interactable);
    // This calls the row itself and not its button, so the disabled button does not protect the
    // sale. The purchase has to find by itself that 99 is less than 100.
    rowList[0]->Click();
    EXPECT_EQ(system->upgrades[0].upgradeDatas[0].level, 0);
    EXPECT_FLOAT_EQ(wallet->coinCount, 99.0f);

    wallet->coinCount = 260.0f;
    // The wallet was changed by hand, so the open panel has to be refreshed before the button can
    // be pressed.
    system->UpdateBts();
    rowList[0]->buyBt->Click();
    EXPECT_FLOAT_EQ(wallet->coinCount, 160.0f);
    // The event carries the level reached, 1, and not the level before the purchase.
    EXPECT_EQ(world.analytics().LastEvent()->name, "ingame_upgrade_t0_upg0_lvl1");
    EXPECT_FLOAT_EQ(gs->GetGameSpeed(), 1.25f);
    EXPECT_EQ(PriceOn(0), "$150");
    // The bar shows level over maximum, here 1 / 2, and the press has refreshed the row without a
    // further call.
    EXPECT_FLOAT_EQ(rowList[0]->progress->fillAmount, 0.5f);
    EXPECT_TRUE(rowList[0]->buyBt->interactable);

    rowList[0]->buyBt->Click();
    EXPECT_FLOAT_EQ(wallet->coinCount, 10.0f);
    EXPECT_EQ(PriceOn(0), "MAX");
    EXPECT_FALSE(rowList[0]->buyBt->interactable);
    EXPECT_EQ(world.prefs().GetInt("inupg_0_0", 0), 2);
}

TEST_F(InGameUpgradeTest, ClosedPanelIsNotRefreshed) {
    Build({{{Upgrade(100.0f, 0.0f, 5)}, ""}});
    // The button is switched off and the wallet filled, so a refresh that ignored the closed panel
    // would switch the button on. The price text is still empty because the row has not been
    // filled yet.
    rowList[0]->buyBt->interactable = false;
    wallet->coinCount = 1000.0f;
    system->UpdateBts();
    EXPECT_FALSE(rowList[0]->buyBt->interactable);
    EXPECT_EQ(PriceOn(0), "");
}

TEST_F(InGameUpgradeTest, RewardedRowStartsTheVideoAndItsClaimIsFree) {
    std::vector<UpgradeData> ten(10, Upgrade(500.0f, 0.0f, 10));
    Build({{ten, ""}}, 10);
    int idx = -1;
    // Opens the panel until the draw offers a row for a video. The loop ends sooner or later
    // because each row after the first can be drawn.
    while (idx < 0) {
        system->ShowUpgradePanel(0);
        for (int p = 0; p < 10 && idx < 0; ++p)
            if (rowList[p]->isRewarded) idx = p;
    }
    // With an empty wallet a price of 500 cannot be paid, so the button can be active only because
    // of the video offer.
    wallet->coinCount = 0.0f;
    ASSERT_TRUE(rowList[idx]->buyBt->interactable);

    // The press only remembers the row and starts the video. Level and wallet must not change
    // before the result arrives.
    rowList[idx]->buyBt->Click();
    EXPECT_EQ(system->activeRwIdx, idx);
    EXPECT_EQ(world.ads.rewardedShows, 1);
    EXPECT_EQ(ads->activeRwType, 4);
    EXPECT_EQ(world.analytics().LastEvent()->name, "rw_ingame_upgrade_clicked");
    EXPECT_EQ(system->upgrades[0].upgradeDatas[idx].level, 0);
    EXPECT_FLOAT_EQ(wallet->coinCount, 0.0f);

    // A video that does not finish leaves the row on offer and buys nothing.
    ads->RewardedAdResultCallback(RewardedResult::Skipped);
    EXPECT_EQ(system->upgrades[0].upgradeDatas[idx].level, 0);
    EXPECT_TRUE(rowList[idx]->isRewarded);

    // The skipped result left the row pending, so a finished one can still claim it without
    // another press. The claim raises and saves the level but takes no coins.
    ads->RewardedAdResultCallback(RewardedResult::Finished);
    EXPECT_EQ(system->upgrades[0].upgradeDatas[idx].level, 1);
    EXPECT_EQ(world.prefs().GetInt("inupg_0_" + std::to_string(idx), 0), 1);
    EXPECT_FLOAT_EQ(wallet->coinCount, 0.0f);
    // One level at 10% gives 1.1, so the claim also has to recompute the income multiplier.
    EXPECT_FLOAT_EQ(gs->GetIncomeMultiply(), 1.1f);
    EXPECT_EQ(world.analytics().LastEvent()->name, "rw_ingame_upgrade_claimed");
    // A claimed level is reported by the claim event alone; the purchase event would count it as a
    // sale.
    EXPECT_EQ(
        world.analytics().CountEvents("ingame_upgrade_t0_upg" + std::to_string(idx) + "_lvl1"), 0);
    // The claimed row sells for money again.
    EXPECT_FALSE(rowList[idx]->isRewarded);
    // The step price is 0, so level 1 costs 500 again. With no coins left and the video offer
    // gone, the button has to be off.
    EXPECT_EQ(PriceOn(idx), "$500");
    EXPECT_FALSE(rowList[idx]->buyBt->interactable);
}

TEST_F(InGameUpgradeTest, ClaimWithoutAPendingRowDoesNothing) {
    Build({{{Upgrade(100.0f, 0.0f, 5)}, ""}});
    system->ShowUpgradePanel(0);
    // Reaches the claim through the reward type that the advert controller uses for upgrades, 4,
    // although no row was pressed. The direct call below does the same without the detour.
    gs->ActivateBoost(4);
    system->ClaimRewarded();
    // Row 7 does not exist in a category of one upgrade, so the index has to be checked before the
    // record is read, also for a free claim.
    system->UpgBtClick(7, true);
    EXPECT_EQ(system->upgrades[0].upgradeDatas[0].level, 0);
}

// --- attention markers ---

struct MarkerCase {
    const char* what;
    float coins;
    std::vector<bool> flags;
    bool upgradeMarker;
    bool officeMarker;
};

// InGameUpgradeTest is already a gtest fixture, so the case data comes through the separate
// parameter interface. Each case gives the coins, one flag for each category and the state of the
// two button markers.
class NotificationTest : public InGameUpgradeTest,
                         public ::testing::WithParamInterface<MarkerCase> {};

// Category 0: one upgrade at 300. Department 1 (locked, 500) with an upgrade at 100; department
// 2 (bought) with a maxed upgrade and one at 800.
TEST_P(NotificationTest, MarkersFollowWhatIsAffordable) {
    const MarkerCase& c = GetParam();
    world.prefs().SetInt("dpt_2", 1);
    // Three is the maximum of the first upgrade in category 2. Its price of 10 is below the coins
    // of every case, so any marker it lit would show at once.
    world.prefs().SetInt("inupg_2_0", 3);
    Build({{{Upgrade(300.0f, 0.0f, 5)}, ""},
           {{Upgrade(100.0f, 0.0f, 5)}, ""},
           {{Upgrade(10.0f, 0.0f, 3), Upgrade(800.0f, 0.0f, 5)}, ""}},
          6, {500, 1000});
    // The office marker depends on department 2 being bought, so the test stops here if the
    // restore did not happen.
    ASSERT_TRUE(gs->departmentScriptList[1]->isUnlocked);
    wallet->coinCount = c.coins;
    system->CheckNotifications();
    EXPECT_EQ(system->notifications, c.flags);
    // The upgrade button follows category 0 and the office button the categories of bought
    // departments. At 500 coins flag 1 is set by the price of the locked department, so its badge
    // lights while the office marker stays off.
    EXPECT_EQ(Marker(ui->upgradeBt), c.upgradeMarker);
    EXPECT_EQ(Marker(ui->officeButton), c.officeMarker);
    // Flags are counted by category and the list starts with type 1, so the department at place 0
    // belongs to flag 1.
    EXPECT_EQ(gs->departmentScriptList[0]->notification->activeSelf(), c.flags[1]);
    EXPECT_EQ(gs->departmentScriptList[1]->notification->activeSelf(), c.flags[2]);
}

// The amounts 300, 500 and 800 equal a price exactly, so an equal balance must already light the
// marker.
INSTANTIATE_TEST_SUITE_P(
    Money, NotificationTest,
    ::testing::Values(MarkerCase{"nothing", 50.0f, {false, false, false}, false, false},
                      // The locked department's cheap upgrade does not count, nor the maxed one.
                      MarkerCase{"general", 300.0f, {true, false, false}, true, false},
                      // A locked, affordable department lights its own badge, not the office.
                      MarkerCase{"department", 500.0f, {true, true, false}, true, false},
                      MarkerCase{"office", 800.0f, {true, true, true}, true, true}),
    [](const auto& info) { return std::string(info.param.what); });

// A later factory: its department types start at 4, so categories 1 to 3 stay empty and the
// game controller's list has null places for them. Department 4 is locked at 500, department 5
// bought with an upgrade at 800.
TEST_F(InGameUpgradeTest, LaterFactorySkipsThePlacesOfTheOtherFactories) {
    world.prefs().SetInt("dpt_5", 1);
    world.prefs().SetInt("inupg_1_0", 4);  // the first factory's, not read here
    Build({{{Upgrade(300.0f, 0.0f, 5)}, ""},
           {},
           {},
           {},
           {{Upgrade(100.0f, 0.0f, 5)}, ""},
           {{Upgrade(800.0f, 0.0f, 5)}, ""}},
          6, {500, 1000}, /*firstType=*/4);
    auto& list = gs->departmentScriptList;
    // The types 4 and 5 make a list of five places, of which the first three are null. The marker
    // pass must step over those and go on to the real departments.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], nullptr);
    ASSERT_TRUE(list[4]->isUnlocked);

    wallet->coinCount = 800.0f;
    system->CheckNotifications();
    // There is one flag for each category, empty ones included, so the indexes still match the
    // types. Flag 4 comes from the locked department's price of 500 and flag 5 from the upgrade at
    // 800, which also lights the office marker.
    EXPECT_EQ(system->notifications, (std::vector<bool>{true, false, false, false, true, true}));
    EXPECT_TRUE(Marker(ui->upgradeBt));
    EXPECT_TRUE(Marker(ui->officeButton));
    EXPECT_TRUE(list[3]->notification->activeSelf());
    EXPECT_TRUE(list[4]->notification->activeSelf());

    // An empty place opens nothing; the department's own category sells under its own key.
    system->ShowUpgradePanel(2);
    EXPECT_FALSE(ui->inGameUpgradePanel->activeSelf());
    system->ShowUpgradePanel(5);
    ASSERT_TRUE(ui->inGameUpgradePanel->activeSelf());
    // The wallet holds exactly 800, so the purchase empties it. It must be saved under category 5,
    // not under the department's place in its own factory, or it would overwrite the value another
    // factory keeps.
    system->UpgBtClick(0, false);
    EXPECT_EQ(world.prefs().GetInt("inupg_5_0", 0), 1);
    EXPECT_EQ(world.prefs().GetInt("inupg_1_0", 0), 4);
    EXPECT_FLOAT_EQ(wallet->coinCount, 0.0f);
}

TEST_F(InGameUpgradeTest, MissingDepartmentEndsTheMarkerPassUntouched) {
    // Category 1 has no department at all: the list is shorter than the categories, which differs
    // from a null place. The pass ends there, before either button marker is set, although 1000
    // coins would pay for the upgrade at 10 in category 0.
    Build({{{Upgrade(10.0f, 0.0f, 5)}, ""}, {{Upgrade(10.0f, 0.0f, 5)}, ""}});
    wallet->coinCount = 1000.0f;
    system->CheckNotifications();
    EXPECT_FALSE(Marker(ui->upgradeBt));
    EXPECT_FALSE(Marker(ui->officeButton));
}

}  // namespace
}  // namespace fw
