// The upgrade list: prices, stored and temporary levels, the panel's rows and buying.
#include "progression/upgrade_manager.h"

#include <climits>

#include <gtest/gtest.h>

#include "content/factory_links.h"
#include "core/game_manager.h"
#include "core/test_services.h"

namespace fw {
namespace {

using Entry = UpgradeManager::UpgradeData;

// The level and isTemp are left as Entry sets them, so a test that needs either assigns it
// afterwards. The type also forms the storage key: type 3 is kept under "upg_3".
Entry MakeEntry(int type, int price, bool fixedPrice = false, int maxLevel = 5) {
    Entry e;
    e.type = type;
    e.price = price;
    e.fixedPrice = fixedPrice;
    e.maxLevel = maxLevel;
    return e;
}

// Stored levels and coins must be written to prefs() before Build, because the components load
// them while the scene is built and stepped.
class UpgradeManagerTest : public ::testing::Test {
protected:
    // The upgrade list comes before the wallet, so its first drawing sees no balance yet.
    void Build(std::vector<Entry> entries) {
        world.Build([&] {
            ui = &world.MakeUi();
            GameObject& panel = world.Object("upgradePanel", &ui->gameObject());
            // The panel's child 0 is a header, so the row of entry i is child i + 1.
            world.Object("header", &panel);
            for (size_t i = 0; i < entries.size(); ++i) {
                GameObject& row = world.Object("row", &panel);
                buttons.push_back(&row.AddComponent<Button>());
                // Each text sits on a child of a box, two levels below its row, with the price box
                // ahead of the level box.
                prices.push_back(&world.With<Text>("price", &world.Object("priceBox", &row)));
                levels.push_back(&world.With<Text>("level", &world.Object("levelBox", &row)));
            }
            ui->upgradePanel = &panel;
            upgrades = &world.With<UpgradeManager>("upgrades");
            upgrades->upgradeList = std::move(entries);
            wallet = &world.With<GameManager>("wallet");
            content::BindFactoryLinks(nullptr, wallet);
        });
        // A single frame is enough to load the levels and the wallet, but not for the later redraw
        // that knows the balance; tests that need that one run 0.3 s more.
        world.Step();
    }

    // The world owns every object; the pointers below only borrow them. The three vectors run in
    // step with the entries given to Build, so index i is the same upgrade in all of them.
    test::GameWorld world;
    UIManager* ui = nullptr;
    UpgradeManager* upgrades = nullptr;
    GameManager* wallet = nullptr;
    std::vector<Button*> buttons;
    std::vector<Text*> prices;
    std::vector<Text*> levels;
};

// A growing price is price * (level + 1): 100 at level 2 gives 300, and level -1 gives 0. INT_MAX
// / 2 at level 3 would overflow when multiplied by 4, so the result stops at INT_MAX.
TEST(UpgradeDataTest, PriceIsFixedOrGrowsWithTheLevel) {
    struct Case {
        int price, level;
        bool fixed;
        int expected;
    };
    const Case cases[] = {
        {100, 2, false, 300}, {100, 2, true, 100}, {100, 0, false, 100},
        {100, -1, false, 0},  {250, 4, true, 250}, {INT_MAX / 2, 3, false, INT_MAX},
    };
    for (const Case& c : cases) {
        Entry e = MakeEntry(0, c.price, c.fixed);
        e.level = c.level;
        EXPECT_EQ(e.GetPrice(), c.expected) << c.price << " at level " << c.level;
    }
}

// A positive argument is the new level itself, 0 raises by one and a negative one lowers by one
// whatever its size. Lowering stops at 0, and a level already at -1 stays there until a raise
// brings it to 0.
TEST(UpgradeDataTest, SetLevelSetsRaisesOrLowersDownToZero) {
    struct Case {
        int from, arg, expected;
    };
    const Case cases[] = {{2, 4, 4}, {2, 0, 3}, {2, -1, 1}, {0, -1, 0}, {-1, -3, -1}, {-1, 0, 0}};
    for (const Case& c : cases) {
        Entry e = MakeEntry(0, 10);
        // A temporary entry keeps its level in memory, so this test needs no world or preference
        // store.
        e.isTemp = true;
        e.level = c.from;
        e.SetLevel(c.arg);
        EXPECT_EQ(e.level, c.expected) << "from " << c.from << " with " << c.arg;
    }
}

TEST_F(UpgradeManagerTest, LevelsLoadFromTheirKeysAndTheRowsShowThem) {
    world.prefs().SetInt("upg_3", 2);
    world.prefs().SetFloat("coinCount", 1000.0f);
    Entry temp = MakeEntry(4, 50, true);
    temp.isTemp = true;
    temp.level = 1;
    world.prefs().SetInt("upg_4", 3);  // never read for a temporary entry
    Build({MakeEntry(3, 100), temp});
    EXPECT_EQ(UpgradeManager::Instance, upgrades);
    EXPECT_EQ(upgrades->upgradeList[0].level, 2);
    EXPECT_EQ(upgrades->upgradeList[1].level, 1);
    EXPECT_EQ(levels[0]->text, "2");
    EXPECT_EQ(prices[0]->text, "300");
    EXPECT_EQ(levels[1]->text, "1");
    EXPECT_EQ(prices[1]->text, "50");
    EXPECT_EQ(upgrades->upgradeList[0].SaveKey(), "upg_3");
}

TEST_F(UpgradeManagerTest, RowsAreDrawnAgainOnceTheBalanceIsKnown) {
    world.prefs().SetFloat("coinCount", 1000.0f);
    Build({MakeEntry(0, 100)});
    // The 1000 coins would cover the price of 100, but this drawing was made before the wallet
    // existed.
    EXPECT_FALSE(buttons[0]->interactable);
    world.RunSeconds(0.3f);
    EXPECT_TRUE(buttons[0]->interactable);
}

TEST_F(UpgradeManagerTest, ARowIsInteractableOnlyBelowTheTopLevelAndWhenAffordable) {
    world.prefs().SetInt("upg_1", 5);
    world.prefs().SetInt("upg_2", 1);
    world.prefs().SetFloat("coinCount", 1.0e9f);
    Build({MakeEntry(0, 100), MakeEntry(1, 100), MakeEntry(2, 400)});
    world.RunSeconds(0.3f);
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_FALSE(buttons[1]->interactable) << "at maxLevel, whatever the money";
    // The balance is changed directly, so the rows have to be redrawn by hand. Entry 2 costs 400 *
    // 2 = 800: 799 is refused and exactly 800 is enough.
    wallet->coinCount = 799.0f;
    upgrades->DrawButtons();
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_FALSE(buttons[2]->interactable) << "level 1 costs 800";
    wallet->coinCount = 800.0f;
    upgrades->DrawButtons();
    EXPECT_TRUE(buttons[2]->interactable);
}

TEST_F(UpgradeManagerTest, BuyingTakesThePriceAndStoresTheLevelAtOnce) {
    world.prefs().SetInt("upg_7", 1);
    world.prefs().SetFloat("coinCount", 500.0f);
    Build({MakeEntry(7, 100)});
    // Counted after Build, so only saves made by the purchase can raise it.
    const int saves = world.prefs().saveCount;
    // Level 1 costs 200, leaving 300 of the 500 coins; the next level then costs 300, which is
    // just affordable.
    ui->upgradeBtClick(0);
    EXPECT_FLOAT_EQ(wallet->coinCount, 300.0f);
    EXPECT_EQ(upgrades->upgradeList[0].level, 2);
    // The default of -1 tells a missing key from a stored level.
    EXPECT_EQ(world.prefs().GetInt("upg_7", -1), 2);
    EXPECT_GT(world.prefs().saveCount, saves);
    EXPECT_EQ(levels[0]->text, "2");
    EXPECT_EQ(prices[0]->text, "300");
    EXPECT_TRUE(buttons[0]->interactable);

    ui->upgradeBtClick(0);  // 300 affordable once more, then 400 is not
    EXPECT_FLOAT_EQ(wallet->coinCount, 0.0f);
    EXPECT_FALSE(buttons[0]->interactable);
    // The click goes straight to the UI manager, past the disabled button, so the purchase itself
    // must check the balance.
    ui->upgradeBtClick(0);
    EXPECT_EQ(upgrades->upgradeList[0].level, 3);
    EXPECT_FLOAT_EQ(wallet->coinCount, 0.0f);
}

TEST_F(UpgradeManagerTest, ATemporaryEntryKeepsItsLevelOnlyInMemory) {
    world.prefs().SetFloat("coinCount", 500.0f);
    Entry temp = MakeEntry(9, 100, true);
    temp.isTemp = true;
    temp.level = 0;
    Build({temp});
    // The price is fixed, so two purchases cost 100 each and leave 300, where a growing price
    // would take 100 and then 200.
    ui->upgradeBtClick(0);
    ui->upgradeBtClick(0);
    EXPECT_EQ(upgrades->upgradeList[0].level, 2);
    EXPECT_FALSE(world.prefs().HasKey("upg_9"));
    upgrades->DrawButtons();  // the redraw reloads levels, but not this one
    EXPECT_EQ(levels[0]->text, "2");
    EXPECT_FLOAT_EQ(wallet->coinCount, 300.0f);
}

TEST_F(UpgradeManagerTest, NoPurchasePastTheTopLevelOrOutsideTheList) {
    world.prefs().SetInt("upg_0", 5);
    world.prefs().SetFloat("coinCount", 10000.0f);
    Build({MakeEntry(0, 100)});
    // Level 5 would cost 600 and the wallet holds 10000, so only the level cap can stop this
    // purchase. The next two clicks fall just past each end of the one-entry list.
    ui->upgradeBtClick(0);
    ui->upgradeBtClick(1);
    ui->upgradeBtClick(-1);
    EXPECT_EQ(upgrades->upgradeList[0].level, 5);
    EXPECT_FLOAT_EQ(wallet->coinCount, 10000.0f);
}

TEST_F(UpgradeManagerTest, APanelWithFewerRowsThanEntriesIsDrawnAsFarAsItGoes) {
    world.prefs().SetFloat("coinCount", 500.0f);
    Build({MakeEntry(0, 100)});
    // Added after Build, so this entry has no row in the panel.
    upgrades->upgradeList.push_back(MakeEntry(1, 100));
    upgrades->DrawButtons();
    ui->upgradePanel = nullptr;
    upgrades->DrawButtons();
    // Buying depends on the list and the wallet, not on the panel: entry 1 is still sold for 100
    // with no row and no panel to draw.
    ui->upgradeBtClick(1);
    EXPECT_EQ(upgrades->upgradeList[1].level, 1);
    EXPECT_FLOAT_EQ(wallet->coinCount, 400.0f);
}

}  // namespace
}  // namespace fw
