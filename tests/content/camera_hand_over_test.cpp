// Every way between factories leaves the next scene's camera looking at that factory's floor:
// the change-factory button hands over a pose at a fixed sideways position, the doors back one
// in front of themselves, and every factory is laid out around them.
#include <memory>

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "core/game_script.h"
#include "core/number_format.h"
#include "core/saved_keys.h"
#include "core/scene_helper_script.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "platform/service_host.h"
#include "progression/factory_change_script.h"

namespace fw::content {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class CameraHandOverTest : public ::testing::Test {
protected:
    CameraHandOverTest() : host_(platform::MakeMemoryServiceHost(3)) {
        SetDecimalSeparator(".");
        SceneHelperScript::ResetForNewRun();
        for (int k = 2; k <= 4; ++k) host_->prefs.SetInt(keys::Factory(k), 1);
        rt_ = std::make_unique<Runtime>(host_->services());
        rt_->SetBuildList(BuildList());
    }
    ~CameraHandOverTest() override {
        rt_.reset();
        SceneHelperScript::ResetForNewRun();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_->Step(kStep);
    }

    // Where the middle of the picture meets the ground, inside the floor's rectangle.
    void ExpectLooksAtFloor(int buildIndex) {
        ASSERT_EQ(rt_->activeSceneIndex(), buildIndex);
        const Camera* camera = rt_->mainCamera();
        GameObject* floor = rt_->Find("Floor");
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

    std::unique_ptr<platform::MemoryServiceHost> host_;
    std::unique_ptr<Runtime> rt_;
};

TEST_F(CameraHandOverTest, ChangeFactoryButtonCyclesThroughFloors) {
    rt_->LoadScene(1);
    Frames(5);
    ExpectLooksAtFloor(1);
    for (int next : {2, 3, 4, 1}) {
        GameScript::Instance->ChangeFactory(true);
        Frames(5);
        ExpectLooksAtFloor(next);
    }
}

TEST_F(CameraHandOverTest, DoorBackLooksAtTheEarlierFloor) {
    for (int from : {2, 3}) {
        rt_->LoadScene(from);
        Frames(5);
        GameObject* door = rt_->Find("DoorBack");
        ASSERT_NE(door, nullptr);
        auto* way = door->GetComponent<FactoryChangeScript>();
        ASSERT_NE(way, nullptr);
        way->OnTap();
        Frames(5);
        ExpectLooksAtFloor(from - 1);
    }
}

}  // namespace
}  // namespace fw::content
