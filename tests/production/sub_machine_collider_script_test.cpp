// The pop-up hand-over from a sub-machine's collider object to its head.
#include "production/sub_machine_collider_script.h"

#include <gtest/gtest.h>

#include "production/production_fixture.h"

namespace fw {
namespace {

TEST(SubMachineColliderTest, GivesTheHeadThePopupOnItsFirstChild) {
    test::ProductionWorld world;
    SubMachineHeadScript* head = nullptr;
    Animator* popup = nullptr;
    world.Build([&] {
        GameObject& h = world.Object("head");
        world.Object("body", &h);
        head = &h.AddComponent<SubMachineHeadScript>();
        GameObject& c = world.Object("collider");
        c.AddComponent<SubMachineColliderScript>().head = head;
        popup = &world.Object("popup", &c).AddComponent<Animator>();
        // A collider without a head is left alone.
        world.Object("stray").AddComponent<SubMachineColliderScript>();
    });
    EXPECT_EQ(head->moneyCanvas, nullptr);
    world.Step();
    EXPECT_EQ(head->moneyCanvas, popup);
}

}  // namespace
}  // namespace fw
