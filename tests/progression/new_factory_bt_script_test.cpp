// New-factory buttons: the truncated and saturating price, purchase and restore, and the factory
// cycle that a purchase opens.
#include "progression/new_factory_bt_script.h"

#include <limits>

#include <gtest/gtest.h>

#include "progression/progression_fixture.h"

namespace fw {
namespace {

class NewFactoryTest : public ::testing::Test {
protected:
    // A negative price keeps the button's own default of one billion; a price of 0 or more
    // replaces it before the scene starts.
    void Build(int targetScene, float coins, int sceneIdx = 0, float price = -1.0f) {
        // The wallet takes its balance from the store, so the coins are written there before the
        // scene is built.
        world.prefs().SetFloat("coinCount", coins);
        // Five empty scenes make the build indexes 0 to 4 valid, enough for the factory switches
        // in the cycle tests.
        world.rt().SetBuildList(std::vector<SceneBuilder>(5, [](Runtime&) {}));
        world.Build([&] {
            world.MakeScene();
            world.gs->sceneIdx = sceneIdx;
            GameObject& o = world.Object("newFactoryBt");
            bt = &o.AddComponent<NewFactoryBtScript>();
            bt->targetScene = targetScene;
            if (price >= 0.0f) bt->unlockPrice = price;
            // The price Text sits under the button's second child, so the face has to be added
            // first.
            world.Object("face", &o);
            GameObject& priceHolder = world.Object("priceHolder", &o);
            label =
                &world.Object("price", &world.Object("panel", &priceHolder)).AddComponent<Text>();
            for (int i = 0; i < 2; ++i) doors.push_back(&world.Object("door"));
            // The empty entry between the doors must be stepped over; stopping there would leave
            // the second door unchanged.
            bt->nextLevelButtons = {doors[0], nullptr, doors[1]};
        });
        world.Step();
    }
    // Not the opposite of DoorsHidden: with one door shown and one hidden both return false, so a
    // half-done change fails either check.
    bool DoorsShown() const { return doors[0]->activeSelf() && doors[1]->activeSelf(); }
    bool DoorsHidden() const { return !doors[0]->activeSelf() && !doors[1]->activeSelf(); }

    test::ProgressionWorld world;
    NewFactoryBtScript* bt = nullptr;
    Text* label = nullptr;
    std::vector<GameObject*> doors;
};

struct PriceCase {
    float priceMultiply;
    float scenePrice;  // -1: the default
    int expected;
    const char* label;
};

class NewFactoryPriceTest : public NewFactoryTest,
                            public ::testing::WithParamInterface<PriceCase> {};

TEST_P(NewFactoryPriceTest, TruncatesAndPutsTheSignAfter) {
    const PriceCase& c = GetParam();
    // Has to be set before Build, because the label is written while the scene starts.
    world.remote().Set("pricemultiply", c.priceMultiply);
    Build(2, 0.0f, 0, c.scenePrice);
    EXPECT_EQ(bt->GetPrice(), c.expected);
    EXPECT_EQ(label->text, c.label);
    EXPECT_TRUE(DoorsHidden());
    EXPECT_TRUE(bt->gameObject().activeSelf());
}

// 2500.9 loses its fraction and becomes 2500, shown as 2.5K$. Three times one billion passes
// 2147483647, so the price stops there and the label reads 2147.5M$.
INSTANTIATE_TEST_SUITE_P(
    Prices, NewFactoryPriceTest,
    ::testing::Values(PriceCase{1.0f, -1.0f, 1000000000, "1000M$"},
                      PriceCase{1.5f, -1.0f, 1500000000, "1500M$"},
                      PriceCase{1.0f, 2500.9f, 2500, "2.5K$"},
                      // Beyond the int range the price saturates instead of overflowing.
                      PriceCase{3.0f, -1.0f, std::numeric_limits<int>::max(), "2147.5M$"}));

TEST_F(NewFactoryTest, ExactMoneyBuysTheFactory) {
    // One billion is exact as a float, so the balance equals the price and ends at 0.
    Build(2, 1000000000.0f);
    bt->BtClick();
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 0.0f);
    EXPECT_TRUE(bt->isUnlocked());
    EXPECT_EQ(world.prefs().GetInt("factory2", 0), 1);
    EXPECT_TRUE(DoorsShown());
    EXPECT_TRUE(world.ui->changeFactoryBt->activeSelf());
    EXPECT_FALSE(bt->gameObject().activeSelf());
    EXPECT_EQ(world.Events("new_factory_clicked"), 1);
    EXPECT_EQ(world.haptics().impactCount, 0);
}

TEST_F(NewFactoryTest, ShortMoneyDoesNothing) {
    // Floats of this size lie 64 apart, hence one billion minus 64.
    Build(2, 999999936.0f);  // the float just below the price
    bt->BtClick();
    EXPECT_FALSE(bt->isUnlocked());
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 999999936.0f);
    // The odd default shows that the key was not written at all, not even with 0.
    EXPECT_EQ(world.prefs().GetInt("factory2", -7), -7);
    EXPECT_TRUE(DoorsHidden());
    EXPECT_FALSE(world.ui->changeFactoryBt->activeSelf());
    EXPECT_TRUE(bt->gameObject().activeSelf());
    EXPECT_EQ(world.Events("new_factory_clicked"), 0);
}

struct SavedCase {
    int saved;
    bool bought;
};

class NewFactoryRestoreTest : public NewFactoryTest,
                              public ::testing::WithParamInterface<SavedCase> {};

TEST_P(NewFactoryRestoreTest, OnlyASavedOneCountsAsBought) {
    // The key ends in the target scene, so this 3 has to match the target passed to Build.
    world.prefs().SetInt("factory3", GetParam().saved);
    Build(3, 5000.0f, /*sceneIdx=*/1);
    const bool bought = GetParam().bought;
    EXPECT_EQ(bt->isUnlocked(), bought);
    EXPECT_EQ(bt->gameObject().activeSelf(), !bought);
    EXPECT_EQ(DoorsShown(), bought);
    EXPECT_EQ(DoorsHidden(), !bought);
    // A bought button is hidden without its label being written, so the text stays empty.
    EXPECT_EQ(label->text, bought ? "" : "1000M$");
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 5000.0f);
    EXPECT_EQ(world.Events("new_factory_clicked"), 0);
}

INSTANTIATE_TEST_SUITE_P(SavedValues, NewFactoryRestoreTest,
                         ::testing::Values(SavedCase{0, false}, SavedCase{1, true},
                                           SavedCase{2, false}));

TEST_F(NewFactoryTest, RestoreInTheFirstFactoryShowsTheChangeButton) {
    world.prefs().SetInt("factory2", 1);
    Build(2, 0.0f, /*sceneIdx=*/0);
    EXPECT_TRUE(world.ui->changeFactoryBt->activeSelf());
}

// --- the factory cycle ---

TEST_F(NewFactoryTest, UnboughtNextFactoryCyclesBackToTheFirst) {
    // sceneIdx counts factories from 0 while the build list has the first one at 1, so this is the
    // second factory with scene 3 as its next. As that is not bought, the change button leads to
    // scene 1.
    Build(3, 0.0f, /*sceneIdx=*/1);
    world.ui->ChangeFactoryClick();
    EXPECT_EQ(world.rt().activeSceneIndex(), 1);
}

TEST_F(NewFactoryTest, BuyingOpensTheNextFactoryAndTheButtonThenEntersIt) {
    Build(3, 2000000000.0f, /*sceneIdx=*/1);
    bt->BtClick();
    ASSERT_TRUE(bt->isUnlocked());
    // Still -1, since the purchase itself loads no scene; it takes a further click to travel.
    EXPECT_EQ(world.rt().activeSceneIndex(), -1);
    // A bought button (here pressed from code, since the scene hides it) switches factories and
    // hands the camera pose over.
    bt->BtClick();
    EXPECT_EQ(world.rt().activeSceneIndex(), 3);
    // These fields are static, so they outlive the scene change and the next scene can read the
    // pose from them.
    EXPECT_TRUE(SceneHelperScript::prevCam);
    EXPECT_FLOAT_EQ(SceneHelperScript::prevPos.x, GameScript::kHandOverCamX);
}

TEST(NewFactoryAloneTest, WithoutTheSceneSingletonsNothingIsSold) {
    // MakeScene is not called, so there is no game controller, wallet or interface manager.
    // Restoring needs just the store and still works, while both clicks must return without a sale
    // or a crash.
    test::ProgressionWorld world;
    world.prefs().SetInt("factory3", 1);
    NewFactoryBtScript* forSale = nullptr;
    NewFactoryBtScript* bought = nullptr;
    world.Build([&] {
        forSale = &world.Object("forSale").AddComponent<NewFactoryBtScript>();
        forSale->targetScene = 2;
        bought = &world.Object("bought").AddComponent<NewFactoryBtScript>();
        bought->targetScene = 3;
    });
    world.Step();
    EXPECT_TRUE(bought->isUnlocked());
    EXPECT_FALSE(bought->gameObject().activeSelf());
    bought->BtClick();
    forSale->BtClick();
    EXPECT_FALSE(forSale->isUnlocked());
    EXPECT_EQ(world.prefs().GetInt("factory2", 0), 0);
}

}  // namespace
}  // namespace fw
