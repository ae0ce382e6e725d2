// The shipping stack: one box per paying item, cleared when full, box 0 always kept.
#include "production/fake_field_manager.h"

#include <gtest/gtest.h>

#include "production/production_fixture.h"

namespace fw {
namespace {

// Builds a hidden stack of five boxes with a truck, then feeds ShowBox one item at a time and
// reads the outcome from idx, the active flags and the truck's trigger count. idx is the next box
// to show: it climbs to 4, and the call after that clears boxes 3 to 1 and sets it back to 1. The
// tests step no frames between calls, so all they check is what ShowBox does at once.
class FakeFieldManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&] {
            GameObject& root = world.Object("stack");
            fake = &root.AddComponent<FakeFieldManager>();
            // The type picks the child shown inside a box: with 2, child(2) is turned on and
            // child(0) stays off.
            fake->factoryType = 2;
            for (int b = 0; b < 5; ++b) {
                GameObject& box = world.Object("box", &root, false);
                box.transform.localPosition = glm::vec3(1.0f, static_cast<float>(b), 0.0f);
                box.AddComponent<ProductFakeScript>();
                for (int k = 0; k < 3; ++k) world.Object("kind", &box, false);
                fake->fakeBoxes.push_back(&box);
            }
            fake->truck = &world.Object("truck", &root).AddComponent<Animator>();
        });
        world.Step();
    }
    std::vector<bool> Shown() const {
        std::vector<bool> v;
        for (GameObject* b : fake->fakeBoxes) v.push_back(b->activeSelf());
        return v;
    }

    test::ProductionWorld world;
    FakeFieldManager* fake = nullptr;
};

// Each box has its own y, so a position stored on the wrong box would show up here.
TEST_F(FakeFieldManagerTest, BoxScenePositionsAreTheirRestingPlaces) {
    for (int b = 0; b < 5; ++b) {
        auto* f = fake->fakeBoxes[b]->GetComponent<ProductFakeScript>();
        EXPECT_TRUE(f->set);
        EXPECT_EQ(f->realPos, glm::vec3(1.0f, static_cast<float>(b), 0.0f));
    }
}

TEST_F(FakeFieldManagerTest, FiveBoxesFillClearAndGrowAgain) {
    const glm::vec3 drop(-3.0f, 0.0f, -5.0f);
    for (int item = 1; item <= 4; ++item) {
        fake->ShowBox(drop);
        EXPECT_EQ(fake->idx, item);
        GameObject* box = fake->fakeBoxes[item - 1];
        EXPECT_TRUE(box->activeSelf());
        EXPECT_TRUE(box->child(2)->activeSelf());
        EXPECT_FALSE(box->child(0)->activeSelf());
        // The box appears at the drop point, not at its resting place; no frame has passed in
        // which it could glide.
        EXPECT_EQ(box->transform.position(), drop);
    }
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, false}));

    fake->ShowBox(drop);  // the fifth clears boxes 3, 2, 1 and shows nothing
    // Box 0 stays, so the next item goes to box 1.
    EXPECT_EQ(fake->idx, 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(fake->truck->TriggerCount("work"), 1);

    fake->ShowBox(drop);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, false}));
    // From then on a clearing comes with every fourth item: boxes 1 to 3 show in between.
    for (int i = 0; i < 2; ++i) fake->ShowBox(drop);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(fake->truck->TriggerCount("work"), 1);
    // idx is 4 again after items 6, 7 and 8, so this ninth item clears the stack and sends the
    // truck a second time.
    fake->ShowBox(drop);
    EXPECT_EQ(fake->truck->TriggerCount("work"), 2);
}

}  // namespace
}  // namespace fw
