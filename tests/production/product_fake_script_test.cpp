// A shipping box gliding to its resting place.
#include "production/product_fake_script.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "production/production_fixture.h"

namespace fw {
namespace {

// Moves a single box with fixed frame times and checks its position after a given number of
// frames. A glide needs both an active object and the set flag, in either order; it ends by
// snapping onto realPos, which is why the tests can compare positions exactly.
class ProductFakeScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&] {
            GameObject& o = world.Object("box", nullptr, false);
            box = &o.AddComponent<ProductFakeScript>();
        });
        world.Step();
    }
    glm::vec3 At() const { return box->transform().position(); }

    test::ProductionWorld world;
    ProductFakeScript* box = nullptr;
};

TEST_F(ProductFakeScriptTest, GlidesATenthOfTheWayPerFrameAndSnaps) {
    box->realPos = glm::vec3(0.0f, 0.0f, 10.0f);
    box->set = true;
    box->gameObject().SetActive(true);
    EXPECT_TRUE(box->isMoving());
    world.Step(1, 0.02f);
    // A tenth of 10 is 1.0; the next frame adds a tenth of the remaining 9, giving 1.9.
    EXPECT_NEAR(At().z, 1.0f, 1e-5f);
    world.Step(1, 0.02f);
    EXPECT_NEAR(At().z, 1.9f, 1e-5f);
    // 10 x 0.9^n falls below 0.1 after 44 frames.
    world.Step(41, 0.02f);
    // After 43 frames about 0.108 is left, still above 0.1; frame 44 leaves about 0.097 and snaps.
    EXPECT_TRUE(box->isMoving());
    world.Step(1, 0.02f);
    EXPECT_FALSE(box->isMoving());
    EXPECT_EQ(At(), box->realPos);

    // At rest it waits for nothing; shown again from elsewhere it glides again.
    world.Step(10, 0.02f);
    box->gameObject().SetActive(false);
    box->transform().SetPosition(glm::vec3(0.0f));
    // Turning the object on again is what restarts the glide.
    box->gameObject().SetActive(true);
    world.Step(1, 0.02f);
    EXPECT_NEAR(At().z, 1.0f, 1e-5f);
}

TEST_F(ProductFakeScriptTest, WaitsForItsRestingPlace) {
    box->gameObject().SetActive(true);
    EXPECT_FALSE(box->isMoving());
    world.Step(5);
    EXPECT_FALSE(box->isMoving());
    box->realPos = glm::vec3(1.0f, 0.0f, 0.0f);
    box->set = true;
    world.Step(3);
    EXPECT_TRUE(box->isMoving());
    world.Step(60);
    EXPECT_EQ(At(), box->realPos);
}

}  // namespace
}  // namespace fw
