// Factory doors: the scene they load and the camera pose they leave for the first two
// factories.
#include "progression/factory_change_script.h"

#include <gtest/gtest.h>

#include "progression/progression_fixture.h"

namespace fw {
namespace {

// x and z differ from the 16.05 and -10.6 expected later, so the tests can tell the fixed
// coordinates from the height and rotation, which are carried over from the camera.
const glm::vec3 kCamPos(3.0f, 14.0f, -2.0f);
const glm::quat kCamRot = glm::angleAxis(0.6f, glm::vec3(1.0f, 0.0f, 0.0f));

struct DoorCase {
    bool goPrevScene;
    int targetScene;
    bool leavesPose;
};

// Calls OnTap() directly, so no collider or input is needed; the hand-over test below goes through
// a real tap.
class FactoryDoorTest : public ::testing::TestWithParam<DoorCase> {};

TEST_P(FactoryDoorTest, LoadsTheTargetAndLeavesAPoseForTheFirstTwo) {
    const DoorCase& c = GetParam();
    test::ProgressionWorld world;
    // Five empty scenes, indices 0 to 4, are enough to see which one gets loaded.
    world.rt().SetBuildList(std::vector<SceneBuilder>(5, [](Runtime&) {}));
    FactoryChangeScript* door = nullptr;
    world.Build([&] {
        world.MakeScene();
        world.cam->transform().localPosition = kCamPos;
        world.cam->transform().localRotation = kCamRot;
        door = &world.Object("door").AddComponent<FactoryChangeScript>();
        door->targetScene = c.targetScene;
        door->goPrevScene = c.goPrevScene;
    });
    world.Step();
    door->OnTap();
    EXPECT_EQ(world.rt().activeSceneIndex(), c.targetScene);
    EXPECT_EQ(SceneHelperScript::prevCam, c.leavesPose);
    if (c.leavesPose) {
        EXPECT_FLOAT_EQ(SceneHelperScript::prevPos.x, 16.05f);
        EXPECT_FLOAT_EQ(SceneHelperScript::prevPos.y, kCamPos.y);
        EXPECT_FLOAT_EQ(SceneHelperScript::prevPos.z, -10.6f);
        // For unit quaternions a dot product of 1 means the same rotation.
        EXPECT_NEAR(glm::dot(SceneHelperScript::prevRot, kCamRot), 1.0f, 1e-6f);
    }
}

// A pose is left when goPrevScene is set and the target is 1 or 2. Targets 3 and 4 fail the second
// condition, the last two cases the first.
INSTANTIATE_TEST_SUITE_P(Doors, FactoryDoorTest,
                         ::testing::Values(DoorCase{true, 1, true}, DoorCase{true, 2, true},
                                           DoorCase{true, 3, false}, DoorCase{true, 4, false},
                                           DoorCase{false, 1, false}, DoorCase{false, 2, false}));

// Follows the pose through a whole change of scene: a tap on the door stores it, scene 2 is
// loaded, and the new camera picks it up.
TEST(FactoryDoorHandOverTest, TheNextFactorysCameraStartsFromThePose) {
    test::ProgressionWorld world;
    CamScrollScript* nextCam = nullptr;
    // Captures nextCam by reference, so the pointer is filled in when the target scene is built,
    // after the tap.
    auto factory = [&nextCam](Runtime& rt) {
        GameObject& camera = rt.CreateObject("camera");
        camera.AddComponent<Camera>();
        nextCam = &camera.AddComponent<CamScrollScript>();
    };
    world.rt().SetBuildList({[](Runtime&) {}, factory, factory, factory, factory});
    world.Build([&] {
        world.MakeScene();
        world.cam->transform().localPosition = kCamPos;
        world.cam->transform().localRotation = kCamRot;
        // The door stands ahead of the camera: a tap in the middle of the screen hits it.
        GameObject& door = world.Object("door");
        door.transform.localPosition = kCamPos + kCamRot * glm::vec3(0.0f, 0.0f, 10.0f);
        door.AddComponent<BoxCollider>().size = glm::vec3(4.0f);
        FactoryChangeScript& script = door.AddComponent<FactoryChangeScript>();
        script.targetScene = 2;
        script.goPrevScene = true;
    });
    world.Step();
    world.rt().input().PointerDown({540.0f, 960.0f});
    world.Step();
    world.rt().input().PointerUp({540.0f, 960.0f});
    world.Step();
    ASSERT_EQ(world.rt().activeSceneIndex(), 2);
    // The new scene is active already, but its camera needs this step for its start-up, which
    // applies the pose.
    world.Step();
    ASSERT_NE(nextCam, nullptr);
    const glm::vec3 p = nextCam->transform().position();
    EXPECT_FLOAT_EQ(p.x, 16.05f);
    EXPECT_FLOAT_EQ(p.y, kCamPos.y);
    EXPECT_FLOAT_EQ(p.z, -10.6f);
    EXPECT_NEAR(glm::dot(nextCam->transform().rotation(), kCamRot), 1.0f, 1e-6f);
    // The pose is used once: taking it clears the flag, so a later scene does not start from it
    // again.
    EXPECT_FALSE(SceneHelperScript::prevCam);
}

}  // namespace
}  // namespace fw
