// A box taking its current position as its resting place when the scene asks for it.
#include "production/prod_fake_setter.h"

#include <gtest/gtest.h>

#include "production/production_fixture.h"

namespace fw {
namespace {

TEST(ProdFakeSetterTest, TakesThePositionOnceWhenSet) {
    test::ProductionWorld world;
    ProductFakeScript* fake = nullptr;
    ProdFakeSetter* setter = nullptr;
    world.Build([&] {
        GameObject& box = world.Object("box");
        box.transform.localPosition = glm::vec3(2.0f, 1.0f, 3.0f);
        fake = &box.AddComponent<ProductFakeScript>();
        setter = &box.AddComponent<ProdFakeSetter>();
    });
    world.Step();
    EXPECT_EQ(fake->realPos, glm::vec3(0.0f));

    setter->set = true;
    world.Step();
    EXPECT_FALSE(setter->set);
    EXPECT_EQ(fake->realPos, glm::vec3(2.0f, 1.0f, 3.0f));
    fake->transform().localPosition = glm::vec3(5.0f);
    world.Step();
    EXPECT_EQ(fake->realPos, glm::vec3(2.0f, 1.0f, 3.0f));
}

}  // namespace
}  // namespace fw
