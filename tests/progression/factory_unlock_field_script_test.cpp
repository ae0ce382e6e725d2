// Line unlock fields: truncated price, purchase and restore, the signs' refresh, the pointing
// hand with its camera glide, and the registration with the game controller.
#include "progression/factory_unlock_field_script.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/number_format.h"
#include "progression/progression_fixture.h"

namespace fw {
namespace {

using FieldOptions = test::ProgressionWorld::FieldOptions;

// Shared fixture for one field: saved values are written first, then Build creates the scene and
// runs the start-up. `field` is null until then, and Signs and Registered read through it.
class UnlockFieldTest : public ::testing::Test {
protected:
    // Builds the scene with one field and runs its start-up.
    void Build(FieldOptions o = {}, float coins = 0.0f) {
        world.prefs().SetFloat("coinCount", coins);
        world.Build([&] {
            world.MakeScene();
            // The far edge of the camera's range is put close, at x = 10, so a bought line or a
            // shown hand further out has to push it. The tests read that push from `p1.x`.
            world.cam->p1 = glm::vec3(10.0f, 10.0f, 6.0f);
            field = &world.Field(o);
        });
        world.Step();
    }
    // A field can carry more signs than its main button, and the list may hold null places. The
    // tests go over all of them so that a refresh that forgets the extra signs is caught.
    std::vector<GameObject*> Signs() const {
        std::vector<GameObject*> signs{field->button};
        for (GameObject* s : field->buttonList)
            if (s != nullptr) signs.push_back(s);
        return signs;
    }
    // Counts entries instead of looking for one, so a field that was added twice gives 2 and
    // fails.
    int Registered() const {
        const auto& list = world.gs->unlockFactroyScriptList;
        return static_cast<int>(std::count(list.begin(), list.end(), field));
    }

    test::ProgressionWorld world;
    FactoryUnlockFieldScript* field = nullptr;
};

// --- price ---

struct PriceCase {
    float priceMultiply;
    int scenePrice;
    int remotePrice;  // -1: no remote value
    int expected;
};

class UnlockFieldPriceTest : public ::testing::TestWithParam<PriceCase> {};

// The scaled price is cut, not rounded: 999 x 0.5 = 499.5 gives 499. The sign is compared with the
// same number, so label and charge agree after start-up.
TEST_P(UnlockFieldPriceTest, TruncatesTheScaledPrice) {
    const PriceCase& c = GetParam();
    test::ProgressionWorld world;
    world.remote().Set("pricemultiply", c.priceMultiply);
    // The key ends in the field's index, 4 here, and -1 leaves it unset. A case with 0 does set
    // it, which is how the rule for a remote price of zero is reached.
    if (c.remotePrice >= 0) world.remote().Set("newprodprice4", c.remotePrice);
    FactoryUnlockFieldScript* field = nullptr;
    world.Build([&] {
        world.MakeScene();
        field = &world.Field({.factoryIdx = 4, .unlockPrice = c.scenePrice});
    });
    world.Step();
    EXPECT_EQ(field->GetPrice(), c.expected);
    EXPECT_EQ(test::ProgressionWorld::SignPrice(field->button),
              "$" + ProductionStationScript::MoneyShortener(static_cast<float>(c.expected),
                                                            NumberFormat()));
}

INSTANTIATE_TEST_SUITE_P(
    Prices, UnlockFieldPriceTest,
    ::testing::Values(PriceCase{1.5f, 1500, -1, 2250},
                      // 499.5 truncates to 499 where the production rule would give 500.
                      PriceCase{0.5f, 999, -1, 499}, PriceCase{1.0f, 777, -1, 777},
                      // The remote value replaces the scene's base; the multiplier still acts.
                      // A remote price of 0 would give the line away: the scene price stands.
                      PriceCase{1.5f, 1500, 3000, 4500}, PriceCase{1.0f, 1500, 0, 1500}));

// --- purchase ---

TEST_F(UnlockFieldTest, ExactMoneyBuysTheLineOnce) {
    Build({.factoryIdx = 3, .unlockPrice = 1000, .lineX = 40.0f}, 1000.0f);
    for (GameObject* sign : Signs()) EXPECT_EQ(test::ProgressionWorld::SignInteractable(sign), 1);

    // Price and wallet are both 1000, so equality must be enough to buy. The line stands at x =
    // 40, far enough that its own reach decides the camera range: 40 - 5.95 + 2 = 36.05.
    field->UnlockFactory(true);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 0.0f);
    EXPECT_TRUE(field->unlocked());
    EXPECT_TRUE(field->factory->activeSelf());
    for (GameObject* sign : Signs()) EXPECT_FALSE(sign->activeSelf());
    EXPECT_FALSE(field->tutorialHand->activeSelf());
    EXPECT_EQ(world.prefs().GetInt("prd3", 0), 1);
    EXPECT_EQ(world.Events("product_unlock_prd3"), 1);
    EXPECT_EQ(world.Heavy(), 1);
    // The pan range now reaches the line (beyond the hand's 26): its x + camOffsetX, plus 2.
    EXPECT_FLOAT_EQ(world.cam->p1.x, 40.0f - 5.95f + 2.0f);
    // Opening a line widens the range along x alone; z keeps the 6 from Build.
    EXPECT_FLOAT_EQ(world.cam->p1.z, 6.0f);

    // A second press, even with money, sells nothing more.
    world.wallet->coinCount = 5000.0f;
    // The line is already unlocked, and that has to stop the second call before the money is
    // looked at: 5000 coins would pay for it five times.
    field->UnlockFactory(true);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 5000.0f);
    EXPECT_EQ(world.Events("product_unlock_prd3"), 1);
    EXPECT_EQ(world.Heavy(), 1);
}

TEST_F(UnlockFieldTest, ShortMoneyChangesNothing) {
    // One coin short of the price, the closest amount that must still be refused. The signs are
    // not pressable, and UnlockFactory called directly has to refuse as well.
    Build({.factoryIdx = 3, .unlockPrice = 1000}, 999.0f);
    for (GameObject* sign : Signs()) EXPECT_EQ(test::ProgressionWorld::SignInteractable(sign), 0);
    field->UnlockFactory(true);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 999.0f);
    EXPECT_FALSE(field->unlocked());
    EXPECT_FALSE(field->factory->activeSelf());
    for (GameObject* sign : Signs()) EXPECT_TRUE(sign->activeSelf());
    // Reading with -7 as the default shows that no value was stored, not even a 0.
    EXPECT_EQ(world.prefs().GetInt("prd3", -7), -7);
    EXPECT_EQ(world.Events("product_unlock_prd3"), 0);
    EXPECT_EQ(world.Heavy(), 0);
}

TEST_F(UnlockFieldTest, HapticsOffBuysSilently) {
    Build({}, 5000.0f);
    // The setting is switched off after start-up, so it has to be read at the moment of the
    // purchase. The count covers impacts of every strength.
    world.ui->hapticEnabled = false;
    field->UnlockFactory(true);
    EXPECT_TRUE(field->unlocked());
    EXPECT_EQ(world.haptics().impactCount, 0);
}

// --- restore ---

class UnlockFieldRestoreTest : public UnlockFieldTest, public ::testing::WithParamInterface<int> {};

// The wallet holds 500 against a price of 100, so a restore that charged, or a hand that treated
// the line as still for sale, would show up. The saved value is compared with the parameter to
// prove that restoring does not rewrite it.
TEST_P(UnlockFieldRestoreTest, ABoughtLineReopensWithoutChargeOrEvent) {
    world.prefs().SetInt("prd2", GetParam());
    Build({.factoryIdx = 2, .unlockPrice = 100, .lineX = 30.0f}, 500.0f);
    EXPECT_TRUE(field->unlocked());
    EXPECT_TRUE(field->factory->activeSelf());
    for (GameObject* sign : Signs()) EXPECT_FALSE(sign->activeSelf());
    EXPECT_FALSE(field->tutorialHand->activeSelf());
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 500.0f);
    EXPECT_EQ(world.prefs().GetInt("prd2", 0), GetParam());
    EXPECT_EQ(world.prefs().GetInt("prd_tut2", -1), -1);
    EXPECT_EQ(world.analytics().CountEvents("product_unlock_prd2"), 0);
    EXPECT_EQ(world.haptics().impactCount, 0);
    EXPECT_FLOAT_EQ(world.cam->p1.x, 30.0f - 5.95f + 2.0f);
}

// A saved 2 opens the line just as 1 does. The hand's key is stricter: there 2 does not count as
// shown.
INSTANTIATE_TEST_SUITE_P(SavedValues, UnlockFieldRestoreTest, ::testing::Values(1, 2));

// --- refresh ---

TEST_F(UnlockFieldTest, LabelKeepsTheStartPriceWhileAffordabilityFollowsTheMultiplier) {
    Build({.unlockPrice = 1000}, 1500.0f);
    for (GameObject* sign : Signs()) {
        EXPECT_EQ(test::ProgressionWorld::SignPrice(sign), "$1K");
        EXPECT_EQ(test::ProgressionWorld::SignInteractable(sign), 1);
    }
    world.gs->priceMultiply = 2.0f;
    // The refresh goes through the game controller, so it also proves that the field is
    // registered. The price is now 1000 x 2 = 2000 against 1500 coins, while the label keeps the
    // text written at start-up.
    world.gs->UpdateButtons();
    for (GameObject* sign : Signs()) {
        EXPECT_EQ(test::ProgressionWorld::SignPrice(sign), "$1K");
        EXPECT_EQ(test::ProgressionWorld::SignInteractable(sign), 0);
    }
    // The purchase must use the doubled price too. With the price on the label, 1500 coins would
    // have bought the line.
    field->UnlockFactory(true);
    EXPECT_FALSE(field->unlocked());
}

TEST_F(UnlockFieldTest, RegistersOnceEvenWhenTheSceneListsIt) {
    world.Build([&] {
        world.MakeScene();
        field = &world.Field({});
        // The scene lists the field before its start-up, which must notice that and not add it
        // again; otherwise each refresh would handle the field twice.
        world.gs->unlockFactroyScriptList.push_back(field);
    });
    world.Step();
    EXPECT_EQ(Registered(), 1);

    // The other half of the rule: a field the scene did not list adds itself. The list is empty
    // after building and has one entry after the step, so the registration belongs to the
    // start-up.
    test::ProgressionWorld other;
    other.Build([&] {
        other.MakeScene();
        field = &other.Field({});
    });
    EXPECT_TRUE(other.gs->unlockFactroyScriptList.empty());
    other.Step();
    ASSERT_EQ(other.gs->unlockFactroyScriptList.size(), 1u);
    EXPECT_EQ(other.gs->unlockFactroyScriptList[0], field);
}

TEST_F(UnlockFieldTest, ARemovedFieldLeavesTheRefreshPass) {
    Build();
    // The list holds plain pointers, so the field has to take itself out when it is destroyed. The
    // refresh that follows would otherwise call into an object that no longer exists.
    world.rt().Destroy(field->gameObject());
    EXPECT_TRUE(world.gs->unlockFactroyScriptList.empty());
    world.gs->UpdateButtons();
}

// --- pointing hand ---

TEST_F(UnlockFieldTest, HandShowsOnceWhenAffordableAndNotDragging) {
    // Ten coins keep the hand hidden through the start-up, so the steps below control when it
    // first appears. Its place at x = 30 lies outside the camera range, which ends at 10.
    Build({.factoryIdx = 5, .unlockPrice = 1000, .handPos = {30.0f, 0.0f, 12.0f}}, 10.0f);
    GameObject* hand = field->tutorialHand;
    EXPECT_FALSE(hand->activeSelf());

    // Affordable while the player drags: held back, nothing stored.
    world.wallet->coinCount = 1000.0f;
    // A glide during a drag would work against the player's finger, so the refresh must leave the
    // hand, its saved mark and the camera alone. Storing the mark here would use up the single
    // showing unseen.
    world.cam->swerve = true;
    field->UpdateButon();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(world.prefs().GetInt("prd_tut5", 0), 0);
    EXPECT_FALSE(world.cam->isMoving());

    // The next refresh after the drag shows it, stores it and glides to it.
    world.cam->swerve = false;
    field->UpdateButon();
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(field->handShown());
    EXPECT_EQ(world.prefs().GetInt("prd_tut5", 0), 1);
    EXPECT_FLOAT_EQ(world.cam->p1.x, 26.0f);
    EXPECT_TRUE(world.cam->isMoving());
    EXPECT_FLOAT_EQ(world.cam->moveTarget().x, 1.0f);  // the new far edge
    EXPECT_FLOAT_EQ(world.cam->moveTarget().z, 8.0f);

    // Money falls: hidden. Money again: it stays hidden, it was shown once.
    world.wallet->coinCount = 10.0f;
    field->UpdateButon();
    EXPECT_FALSE(hand->activeSelf());
    world.wallet->coinCount = 2000.0f;
    field->UpdateButon();
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(UnlockFieldTest, HandInRangeShowsWithoutMovingTheCamera) {
    world.Build([&] {
        world.MakeScene();
        // The far edge at 40 is already beyond the 26 that a hand at x = 30 asks for, so the range
        // must neither shrink nor move the camera.
        world.cam->p1 = glm::vec3(40.0f, 10.0f, 6.0f);
        field = &world.Field({.unlockPrice = 0, .handPos = {30.0f, 0.0f, 12.0f}});
    });
    world.Step();
    // A free line is affordable with an empty wallet: the hand comes at the first refresh.
    EXPECT_TRUE(field->tutorialHand->activeSelf());
    EXPECT_FLOAT_EQ(world.cam->p1.x, 40.0f);
    EXPECT_FALSE(world.cam->isMoving());
}

struct SavedHandCase {
    int saved;
    bool shows;
};

class UnlockFieldSavedHandTest : public UnlockFieldTest,
                                 public ::testing::WithParamInterface<SavedHandCase> {};

// Just the value 1 marks the hand as shown; 0 and 2 let it appear again. The wallet equals the
// price, so affordability does not decide the outcome, and the camera glides exactly when the hand
// is shown.
TEST_P(UnlockFieldSavedHandTest, OnlyASavedOneMeansShownBefore) {
    world.prefs().SetInt("prd_tut1", GetParam().saved);
    Build({.factoryIdx = 1, .unlockPrice = 100}, 100.0f);
    EXPECT_EQ(field->tutorialHand->activeSelf(), GetParam().shows);
    EXPECT_EQ(world.cam->isMoving(), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(SavedValues, UnlockFieldSavedHandTest,
                         ::testing::Values(SavedHandCase{0, true}, SavedHandCase{1, false},
                                           SavedHandCase{2, true}));

TEST_F(UnlockFieldTest, FieldWithoutAHandStillRefreshes) {
    // The hand is optional: the refresh, the camera and the purchase must all work without it,
    // although the field is affordable from the start.
    Build({.withHand = false}, 5000.0f);
    for (GameObject* sign : Signs()) EXPECT_EQ(test::ProgressionWorld::SignInteractable(sign), 1);
    EXPECT_FALSE(world.cam->isMoving());
    field->UnlockFactory(true);
    EXPECT_TRUE(field->unlocked());
}

TEST_F(UnlockFieldTest, RefreshBeforeItsOwnStartUpWaits) {
    // A restored field refreshes every purchase button during its start-up; a field listed by
    // the scene may not have loaded its saved hand yet, and must not show it again.
    world.prefs().SetInt("prd1", 1);
    world.prefs().SetInt("prd_tut2", 1);
    world.prefs().SetFloat("coinCount", 500.0f);
    FactoryUnlockFieldScript* restored = nullptr;
    world.Build([&] {
        world.MakeScene();
        world.cam->p1 = glm::vec3(10.0f, 10.0f, 6.0f);
        // The line at x = 0 asks for a far edge of 0 - 5.95 + 2 = -3.95. That is less than the
        // present 10, so restoring it does not move the edge, and a change of `p1.x` can come only
        // from the second field's hand.
        restored = &world.Field({.factoryIdx = 1, .lineX = 0.0f});
        field = &world.Field({.factoryIdx = 2, .unlockPrice = 100, .handPos = {30, 0, 12}});
        // Listing the restored field first lets its start-up refresh reach the second one before
        // that has read "prd_tut2". With 500 coins against 100, a refresh at that point would show
        // the hand a second time.
        world.gs->unlockFactroyScriptList = {restored, field};
    });
    world.Step();
    EXPECT_TRUE(restored->unlocked());
    EXPECT_FALSE(field->tutorialHand->activeSelf());
    EXPECT_FALSE(world.cam->isMoving());
    EXPECT_FLOAT_EQ(world.cam->p1.x, 10.0f);
    EXPECT_EQ(test::ProgressionWorld::SignInteractable(field->button), 1);
}

TEST(UnlockFieldAloneTest, WithoutTheSceneSingletonsNothingIsSold) {
    test::ProgressionWorld world;
    FactoryUnlockFieldScript* field = nullptr;
    world.Build([&] { field = &world.Field({.unlockPrice = 100}); });
    world.Step();
    EXPECT_EQ(field->GetPrice(), 100);
    EXPECT_EQ(test::ProgressionWorld::SignInteractable(field->button), 0);
    // Without a wallet a paid unlock has nothing to charge and must be refused. The call with
    // false charges nothing, so it opens the line even here.
    field->UnlockFactory(true);
    EXPECT_FALSE(field->unlocked());
    field->UnlockFactory(false);
    EXPECT_TRUE(field->unlocked());
    EXPECT_TRUE(field->factory->activeSelf());
}

}  // namespace
}  // namespace fw
