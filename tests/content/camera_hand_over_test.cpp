// Every way between factories leaves the next scene's camera looking at that factory's floor:
// the change-factory button hands over a pose at a fixed sideways position, the doors back one
// in front of themselves, and every factory is laid out around them.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "core/game_script.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "progression/factory_change_script.h"
#include "runtime_world.h"

namespace fw::content {
namespace {

class CameraHandOverTest : public ::testing::Test, protected test::RuntimeWorld {
protected:
    CameraHandOverTest() : RuntimeWorld(3) {
        for (int k = 2; k <= 4; ++k) prefs().SetInt(keys::Factory(k), 1);
        rt().SetBuildList(BuildList());
    }

    // Where the middle of the picture meets the ground, inside the floor's rectangle.
    void ExpectLooksAtFloor(int buildIndex) {
        ASSERT_EQ(rt().activeSceneIndex(), buildIndex);
        const Camera* camera = rt().mainCamera();
        GameObject* floor = rt().Find("Floor");
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(floor, nullptr);
        const Transform& eye = camera->transform();
        const glm::vec3 ahead = eye.forward();
        ASSERT_LT(ahead.y, -0.1f) << "factory " << buildIndex << ": the camera looks up";
        const glm::vec3 ground = eye.position() + ahead * (-eye.position().y / ahead.y);
        const glm::vec3 centre = floor->transform.localPosition;
        const glm::vec3 half = floor->transform.localScale * 0.5f;
        EXPECT_NEAR(ground.x, centre.x, half.x) << "factory " << buildIndex;
        EXPECT_NEAR(ground.z, centre.z, half.z) << "factory " << buildIndex;
    }
};

TEST_F(CameraHandOverTest, ChangeFactoryButtonCyclesThroughFloors) {
    rt().LoadScene(1);
    Step(5);
    ExpectLooksAtFloor(1);
    for (int next : {2, 3, 4, 1}) {
        GameScript::Instance->ChangeFactory(true);
        Step(5);
        ExpectLooksAtFloor(next);
    }
}

TEST_F(CameraHandOverTest, DoorBackLooksAtTheEarlierFloor) {
    for (int from : {2, 3}) {
        rt().LoadScene(from);
        Step(5);
        GameObject* door = rt().Find("DoorBack");
        ASSERT_NE(door, nullptr);
        auto* way = door->GetComponent<FactoryChangeScript>();
        ASSERT_NE(way, nullptr);
        way->OnTap();
        Step(5);
        ExpectLooksAtFloor(from - 1);
    }
}

}  // namespace
}  // namespace fw::content
