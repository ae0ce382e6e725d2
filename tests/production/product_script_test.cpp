// Product item: placement count, pieces, fill levels and their animation, the reset, boxing
// versus smashing, and the payout on retiring.
#include "production/product_script.h"

#include <gtest/gtest.h>

#include "production/production_fixture.h"

namespace fw {
namespace {

using State = ProductionLineScript::ProductStates;
using Bottle = ProductScript::BottleState;

class ProductScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.remote().Set("gamespeed", 0.0);  // items stay where the test puts them
        world.Build([&] {
            world.MakeCore();
            line = &world.MakeLine();
        });
        world.Step();
        line->PlaceProduct();
        item = line->activeProducts()[0];
        world.Step();
    }
    GameObject& Slot(int s) { return item->bottleList[s]->gameObject(); }
    GameObject& Piece(int s, int child) { return *Slot(s).child(child); }
    float BodyY(int s) { return Piece(s, test::kFillBody).transform.localScale.y; }

    test::ProductionWorld world;
    ProductionLineScript* line = nullptr;
    ProductScript* item = nullptr;
};

TEST_F(ProductScriptTest, SetUpMakesOneValueAndFillPerSlot) {
    ASSERT_EQ(item->values.size(), 6u);
    ASSERT_EQ(item->bottleFills.size(), 6u);
    ASSERT_EQ(item->fillAmounts.size(), 6u);
    for (size_t s = 0; s < 6; ++s) {
        EXPECT_FLOAT_EQ(item->values[s], 1.0f);
        EXPECT_FALSE(item->bottleFills[s]);
        // Each slot has two fill bodies, each with its own level. They begin at 1, which counts as
        // full, so the first Fill starts from zero.
        EXPECT_EQ(item->fillAmounts[s], (std::vector<float>{1.0f, 1.0f}));
    }
}

TEST_F(ProductScriptTest, PlacementCountStopsAtSix) {
    for (int i = 0; i < 7; ++i) item->PlaceItem(i % 6);
    EXPECT_EQ(item->productCount, 6);
    // A slot the carrier does not have is not counted.
    ProductScript* other = nullptr;
    line->PlaceProduct();
    other = line->activeProducts().back();
    other->PlaceItem(9);
    EXPECT_EQ(other->productCount, 0);
}

TEST_F(ProductScriptTest, LidsGoOnlyOnSlotsInUpToTheLevel) {
    item->PlaceItem(0);
    item->PlaceItem(2);
    item->PlaceItem(4);
    // Level 2 includes slot 2 itself. Slot 1 is in range but not in use, and slot 4 is in use but
    // out of range. The last argument picks the piece: 0 the cap, 1 the label.
    item->SetItemState(static_cast<int>(Bottle::Lid), 2, 0);
    EXPECT_TRUE(Piece(0, test::kCapPiece).activeSelf());
    EXPECT_FALSE(Piece(1, test::kCapPiece).activeSelf());
    EXPECT_TRUE(Piece(2, test::kCapPiece).activeSelf());
    EXPECT_FALSE(Piece(4, test::kCapPiece).activeSelf());
    // A negative level means every slot.
    item->SetItemState(static_cast<int>(Bottle::Lid), -1, 1);
    EXPECT_TRUE(Piece(4, test::kLabelPiece).activeSelf());
    EXPECT_FALSE(Piece(3, test::kLabelPiece).activeSelf());
}

TEST_F(ProductScriptTest, FillLevelsAddUpAndAFullBodyStartsAgain) {
    item->PlaceItem(0);
    const float levels[] = {0.5f, 1.0f, 0.5f};
    for (float expected : levels) {
        // The level goes from 1 (full, so restarted) to 0.5, then to 1.0, and the third call finds
        // it full and restarts at 0.5.
        item->Fill(0, 0.5f, 1, 0);
        EXPECT_FLOAT_EQ(item->fillAmounts[0][0], expected);
    }
    EXPECT_TRUE(Piece(0, test::kFillBody).activeSelf());
    EXPECT_TRUE(item->bottleFills[0]);
    EXPECT_EQ(Piece(0, test::kFillBody).GetComponent<MeshRenderer>()->sharedMaterial, world.redMat);
    // Slots not in use and other targets are untouched.
    EXPECT_FLOAT_EQ(item->fillAmounts[1][0], 1.0f);
    EXPECT_FLOAT_EQ(item->fillAmounts[0][1], 1.0f);
    EXPECT_FALSE(item->bottleFills[1]);
    // Unlike in SetItemState, a level of -1 reaches no slot here; otherwise slot 0 would go from
    // 0.5 to 1.0.
    item->Fill(-1, 0.5f, 1, 0);
    EXPECT_FLOAT_EQ(item->fillAmounts[0][0], 0.5f);
}

TEST_F(ProductScriptTest, FillBodyWithItsRendererOnItsFirstChild) {
    item->PlaceItem(0);
    // The last argument selects the second fill body. Its renderer sits one level down, so the
    // material has to be set on the child.
    item->Fill(0, 0.3f, 1, 1);
    GameObject& body = Piece(0, test::kFillBody2);
    EXPECT_TRUE(body.activeSelf());
    EXPECT_EQ(body.child(0)->GetComponent<MeshRenderer>()->sharedMaterial, world.redMat);
}

TEST_F(ProductScriptTest, FillBodyRisesToNineTenthsOfItsLevel) {
    world.remote().Set("gamespeed", 0.0);
    // Slot 1 alone first: a level above 1 counts as full.
    item->PlaceItem(1);
    item->Fill(1, 0.75f, 1, 0);
    // 0.75 is below full, so this call adds to it and gives 1.5 instead of starting again.
    item->Fill(1, 0.75f, 1, 0);
    ASSERT_FLOAT_EQ(item->fillAmounts[1][0], 1.5f);
    item->PlaceItem(0);
    item->Fill(0, 0.5f, 1, 0);
    // With 0.02 s frames each step covers a tenth of the remaining height.
    world.Step(1, 0.02f);
    // The target is 0.9 x 0.5 = 0.45, and a tenth of that is 0.045.
    EXPECT_NEAR(BodyY(0), 0.045f, 1e-6f);
    world.Step(100, 0.02f);
    // A pure tenth-per-frame approach would still be about 0.00001 short after 100 frames, so this
    // match needs the body to snap to its target.
    EXPECT_FLOAT_EQ(BodyY(0), 0.45f);
    // Level 1.5 is capped at 1 for the height, giving 0.9 and not 1.35.
    EXPECT_FLOAT_EQ(BodyY(1), 0.9f);
    EXPECT_EQ(Piece(0, test::kFillBody).transform.localScale, glm::vec3(1.0f, 0.45f, 1.0f));
}

// Items with many slots step their fill bodies without the per-body marks; both ways must rise,
// settle, start again on the next fill and stop at a reset.
class FillRhythmTest : public ::testing::TestWithParam<int> {};

TEST_P(FillRhythmTest, SettledBodiesMoveAgainOnTheNextFillAndAResetStopsThem) {
    test::ProductionWorld world;
    world.remote().Set("gamespeed", 0.0);
    ProductionLineScript* line = nullptr;
    world.Build([&] {
        world.MakeCore();
        line = &world.MakeLine({.slots = GetParam()});
    });
    world.Step();
    line->PlaceProduct();
    ProductScript* item = line->activeProducts()[0];
    world.Step();
    const int last = GetParam() - 1;
    auto bodyY = [&](int s) {
        return item->bottleList[s]->gameObject().child(test::kFillBody)->transform.localScale.y;
    };

    item->PlaceItem(0);
    item->PlaceItem(last);
    item->Fill(last, 0.5f, 1, 0);
    world.Step(100, 0.02f);
    EXPECT_FLOAT_EQ(bodyY(last), 0.45f);
    EXPECT_FALSE(item->isFilling());

    item->Fill(last, 0.25f, 1, 0);
    EXPECT_TRUE(item->isFilling());
    world.Step(1, 0.02f);
    EXPECT_NEAR(bodyY(last), 0.45f + 0.1f * 0.225f, 1e-6f);
    world.Step(100, 0.02f);
    EXPECT_FLOAT_EQ(bodyY(0), 0.675f);
    EXPECT_FLOAT_EQ(bodyY(last), 0.675f);

    // Reset halfway up a rise: the body drops to 0 and stays there.
    item->Fill(0, 0.25f, 1, 0);
    world.Step(3, 0.02f);
    item->Hide();
    line->PlaceProduct();
    ASSERT_EQ(line->activeProducts()[0], item);
    world.Step(20, 0.02f);
    EXPECT_EQ(bodyY(0), 0.0f);
    item->PlaceItem(0);
    item->Fill(0, 1.0f, 1, 0);
    world.Step(200, 0.02f);
    EXPECT_FLOAT_EQ(bodyY(0), 0.9f);
}

// A small and a large slot count, so that both ways of stepping are run.
INSTANTIATE_TEST_SUITE_P(SlotCounts, FillRhythmTest, ::testing::Values(6, 40));

TEST_F(ProductScriptTest, CloseHidesTheListedPiecesOnSlotsInUse) {
    for (int s = 0; s < 3; ++s) {
        item->PlaceItem(s);
        Piece(s, test::kCapPiece).SetActive(true);
        Piece(s, test::kLabelPiece).SetActive(true);
    }
    // Level 1 covers slots 0 and 1, and the list names the pieces to hide by index. Slot 2 keeps
    // its label and slot 0 its cap.
    item->CloseItem(1, {1});
    EXPECT_FALSE(Piece(0, test::kLabelPiece).activeSelf());
    EXPECT_FALSE(Piece(1, test::kLabelPiece).activeSelf());
    EXPECT_TRUE(Piece(2, test::kLabelPiece).activeSelf());
    EXPECT_TRUE(Piece(0, test::kCapPiece).activeSelf());
}

TEST_F(ProductScriptTest, PartialResetTreatsTheFirstSlotsButEveryValue) {
    for (int s = 0; s < 6; ++s) {
        item->PlaceItem(s);
        Piece(s, test::kCapPiece).SetActive(true);
        Piece(s, test::kDefPiece).SetActive(false);
        item->values[s] = 5.0f;
    }
    item->Fill(5, 0.4f, 1, 0);
    // For Empty the number is a count: 3 treats slots 0 to 2, whereas Lid with 2 reached slot 2 as
    // well. Values and fill levels go back to 1 on all six slots regardless.
    item->SetItemState(static_cast<int>(Bottle::Empty), 3, 0);
    for (int s = 0; s < 6; ++s) {
        const bool treated = s < 3;
        EXPECT_EQ(Piece(s, test::kCapPiece).activeSelf(), !treated) << s;
        EXPECT_EQ(Piece(s, test::kDefPiece).activeSelf(), treated) << s;
        EXPECT_EQ(Piece(s, test::kFillBody).activeSelf(), !treated) << s;
        EXPECT_FLOAT_EQ(item->values[s], 1.0f) << s;
        EXPECT_FLOAT_EQ(item->fillAmounts[s][0], 1.0f) << s;
    }
    GameObject& body = Piece(0, test::kFillBody);
    EXPECT_EQ(body.transform.localScale, glm::vec3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(body.GetComponent<MeshRenderer>()->sharedMaterial, world.resetMat);
    // The untreated bodies still showing now rise to the full level of 1.
    world.remote().Set("gamespeed", 0.0);
    world.Step(100, 0.02f);
    // Slot 4 kept its visible body while its level went from 0.4 to 1, so it climbs to 0.9.
    EXPECT_FLOAT_EQ(BodyY(4), 0.9f);
}

TEST_F(ProductScriptTest, PaysItsSlotValuesOnTheLanePopupAndDropsABox) {
    // The pop-up rings with its own sound where the scene gave it one.
    auto& cash = line->moneyEarningAnimators[0]->gameObject().AddComponent<AudioSource>();
    item->PlaceItem(0);
    item->PlaceItem(1);
    item->values[0] += 2.0f;
    item->values[1] += 2.0f;
    item->Fill(1, 0.5f, 1, 0);
    item->transform().localPosition.z = -4.0f;
    const float before = world.wallet->coinCount;
    item->Hide();
    EXPECT_FLOAT_EQ(world.wallet->coinCount - before, 10.0f);  // 4 x 1 + 2 x 3
    Animator* popup = line->moneyEarningAnimators[0];
    EXPECT_EQ(test::ProductionWorld::Label(popup->gameObject().child(0))->text, "+$10");
    EXPECT_EQ(popup->TriggerCount("show2"), 1);
    EXPECT_EQ(cash.playCount(), 1);
    EXPECT_EQ(line->fakeFieldManager->idx, 1);
    GameObject* box = line->fakeFieldManager->fakeBoxes[0];
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(box->transform.position(), glm::vec3(0.0f, 0.0f, -4.0f));

    // Back in the pool in the empty look.
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(item->productCount, 0);
    EXPECT_EQ(item->state, State::Empty);
    for (int s = 0; s < 6; ++s) {
        EXPECT_FALSE(Slot(s).activeSelf()) << s;
        EXPECT_FALSE(item->bottleFills[s]) << s;
        EXPECT_FLOAT_EQ(item->values[s], 1.0f) << s;
    }
    EXPECT_TRUE(item->mainProd->activeSelf());
    EXPECT_FALSE(item->boxCover->activeSelf());
}

TEST_F(ProductScriptTest, LanePopupFollowsEachPayout) {
    // A lane mostly pays the same sum item after item; the label still follows every change.
    Text* label =
        test::ProductionWorld::Label(line->moneyEarningAnimators[0]->gameObject().child(0));
    const struct {
        float extra;  // value added on slot 0 besides the 1 of each of the six slots
        const char* shown;
    } payouts[] = {{0.0f, "+$6"}, {0.0f, "+$6"}, {2.5f, "+$8.5"}, {0.0f, "+$6"}};
    for (const auto& p : payouts) {
        item->PlaceItem(0);
        item->values[0] += p.extra;
        item->Hide();
        EXPECT_EQ(label->text, p.shown);
        line->PlaceProduct();
        ASSERT_EQ(line->activeProducts()[0], item);
    }
    EXPECT_EQ(line->moneyEarningAnimators[0]->TriggerCount("show2"), 4);
}

TEST_F(ProductScriptTest, AnItemThatHoldsNothingPaysNothing) {
    const float before = world.wallet->coinCount;
    item->Hide();
    EXPECT_FLOAT_EQ(world.wallet->coinCount, before);
    EXPECT_EQ(line->moneyEarningAnimators[0]->TriggerCount("show2"), 0);
    EXPECT_EQ(line->fakeFieldManager->idx, 0);
    // The item still goes back to the pool, just without money, popup or box.
    EXPECT_EQ(line->pool().size(), 1u);
}

TEST_F(ProductScriptTest, BoxingAndSmashingExcludeEachOther) {
    // Empty: the smasher takes it a quarter second later; a boxer then refuses it.
    EXPECT_TRUE(item->SmashWithDelay());
    EXPECT_EQ(item->state, State::Empty);
    world.RunSeconds(0.3f);
    EXPECT_EQ(item->state, State::Smashed);
    EXPECT_FALSE(item->mainProd->activeSelf());
    EXPECT_FALSE(item->CoverBox());

    // Holding something: boxed at once, the box shows later, no smashing.
    line->PlaceProduct();
    ProductScript* full = line->activeProducts().back();
    full->PlaceItem(0);
    EXPECT_FALSE(full->SmashWithDelay());
    EXPECT_TRUE(full->CoverBox());
    EXPECT_EQ(full->state, State::Boxed);
    EXPECT_FALSE(full->boxCover->activeSelf());
    world.RunSeconds(0.3f);
    EXPECT_TRUE(full->boxCover->activeSelf());
    EXPECT_FALSE(full->mainProd->activeSelf());
}

TEST_F(ProductScriptTest, ABoxStillDueDoesNotFollowTheItemIntoItsNextTrip) {
    item->PlaceItem(0);
    ASSERT_TRUE(item->CoverBox());
    item->Hide();  // retired before the box came down
    line->PlaceProduct();
    ASSERT_EQ(line->activeProducts().back(), item);
    world.RunSeconds(0.5f);
    EXPECT_TRUE(item->mainProd->activeSelf());
    EXPECT_FALSE(item->boxCover->activeSelf());
    EXPECT_EQ(item->state, State::Empty);
}

TEST_F(ProductScriptTest, ReusedItemStartsClean) {
    item->PlaceItem(0);
    item->PlaceItem(1);
    item->Fill(1, 0.5f, 1, 0);
    item->values[0] = 9.0f;
    item->Hide();
    line->PlaceProduct();
    ASSERT_EQ(line->activeProducts().back(), item);
    EXPECT_EQ(item->productCount, 0);
    EXPECT_EQ(item->values, std::vector<float>(6, 1.0f));
    for (int s = 0; s < 6; ++s) {
        EXPECT_FALSE(Slot(s).activeSelf());
        EXPECT_FALSE(Piece(s, test::kFillBody).activeSelf());
        EXPECT_FLOAT_EQ(BodyY(s), 0.0f);
    }
}

TEST_F(ProductScriptTest, AStrokeInThePlacingFrameFindsTheItemReady) {
    // A fresh item from the template may meet a stroke before its own start-up.
    world.remote().Set("gamespeed", 0.0);
    ProductScript* fresh = nullptr;
    // Made straight from the prefab instead of through PlaceProduct, so the lane index and
    // Activate have to be supplied by hand.
    GameObject& made =
        world.rt().Instantiate(line->productPrefab, &line->productHolder->gameObject());
    fresh = made.GetComponent<ProductScript>();
    fresh->productLineIdx = 0;
    fresh->Activate();
    // Activate alone has built the slot lists; no frame has run since the item was made.
    ASSERT_EQ(fresh->values.size(), 6u);
    fresh->PlaceItem(0);
    fresh->values[0] += 1.0f;
    world.Step();
    // A second setup would have put the value back to 1.
    EXPECT_FLOAT_EQ(fresh->values[0], 2.0f);  // start-up does not set it up twice
}

}  // namespace
}  // namespace fw
