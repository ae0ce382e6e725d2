// Boxer and smasher volumes, met by items moving down a lane.
#include "production/product_checker_script.h"

#include <gtest/gtest.h>

#include "production/production_fixture.h"

namespace fw {
namespace {

using State = ProductionLineScript::ProductStates;

// Sends one item down a lane through two trigger volumes, the boxer at z -3 and the smasher at z
// -4, then checks the item's final state, the press triggers and the sounds. Each test calls Run
// to place the item and then lets time pass; the boxer has to stand first, as the expected results
// depend on it meeting the item before the smasher does. Both volumes hang under one object, whose
// audio source counts the sounds of either.
class ProductCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&] {
            world.MakeCore();
            line = &world.MakeLine({.lineLen = 10.0f});
            GameObject& area = world.Object("end");
            area.AddComponent<AudioSource>();
            boxer = &Volume(area, -3.0f, true);
            smasher = &Volume(area, -4.0f, false);
        });
        world.Step();
    }
    ProductCheckerScript& Volume(GameObject& parent, float z, bool isBoxer) {
        GameObject& o = world.Object(isBoxer ? "boxer" : "smasher", &parent);
        // Six units wide around x -2, the volume covers x -5 to 1 and so takes in lanes at x 0 to
        // -4.
        o.transform.localPosition = glm::vec3(-2.0f, 0.0f, z);
        auto& c = o.AddComponent<BoxCollider>();
        c.isTrigger = true;
        c.size = glm::vec3(6.0f, 2.0f, 0.3f);
        auto& checker = o.AddComponent<ProductCheckerScript>();
        checker.isBoxer = isBoxer;
        checker.pressAnim = &world.Object("press", &o).AddComponent<Animator>();
        return checker;
    }
    // Places the only item at z -1; it then reaches the boxer after about 1.6 s and the
    // smasher after 2.6 s.
    ProductScript* Run(bool holdsSomething) {
        line->PlaceProduct();
        line->productPrefab = nullptr;  // no further items
        ProductScript* p = line->activeProducts().back();
        // The item is 0.5 deep and a volume 0.3, so they touch 0.4 before their centres meet: at z
        // -2.6 for the boxer, 1.6 s away at one unit per second.
        p->transform().localPosition.z = -1.0f;
        if (holdsSomething) p->PlaceItem(0);
        return p;
    }
    int Sounds() { return world.rt().Find("end")->GetComponent<AudioSource>()->playCount(); }

    test::ProductionWorld world;
    ProductionLineScript* line = nullptr;
    ProductCheckerScript* boxer = nullptr;
    ProductCheckerScript* smasher = nullptr;
};

TEST_F(ProductCheckerTest, ItemThatHoldsSomethingIsBoxedAndNotSmashed) {
    ProductScript* p = Run(true);
    // The smasher is met at about 2.6 s, which leaves 0.9 s for delayed changes to show.
    world.RunSeconds(3.5f);
    EXPECT_EQ(p->state, State::Boxed);
    EXPECT_TRUE(p->boxCover->activeSelf());
    EXPECT_EQ(boxer->pressAnim->TriggerCount("press"), 1);
    EXPECT_EQ(smasher->pressAnim->TriggerCount("press"), 0);
    EXPECT_EQ(Sounds(), 1);
}

TEST_F(ProductCheckerTest, EmptyItemIsBoxedThenSmashed) {
    ProductScript* p = Run(false);
    world.RunSeconds(3.5f);
    // The boxer marks it first; holding nothing, the smasher still takes it.
    EXPECT_EQ(p->state, State::Smashed);
    EXPECT_FALSE(p->mainProd->activeSelf());
    EXPECT_FALSE(p->boxCover->activeSelf());
    EXPECT_EQ(boxer->pressAnim->TriggerCount("press"), 1);
    EXPECT_EQ(smasher->pressAnim->TriggerCount("press"), 1);
    EXPECT_EQ(Sounds(), 2);
}

TEST_F(ProductCheckerTest, BoxerIgnoresASmashedItem) {
    ProductScript* p = Run(false);
    // Set by hand before the item moves, so the boxer meets one that is already smashed.
    p->state = State::Smashed;
    world.RunSeconds(2.2f);  // into the boxer, not yet the smasher
    EXPECT_EQ(p->state, State::Smashed);
    EXPECT_EQ(boxer->pressAnim->TriggerCount("press"), 0);
    EXPECT_EQ(Sounds(), 0);
}

}  // namespace
}  // namespace fw
