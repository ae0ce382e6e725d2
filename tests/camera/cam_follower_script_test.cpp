// The follow camera in a small scene of its own: start pose, the follow modes and cadences,
// looking at a second object, and focus trips to one point or two.
#include "camera/cam_follower_script.h"

#include <gtest/gtest.h>

#include "core/test_services.h"

namespace fw {
namespace {

using Mode = CamFollowerScript::CamMode;
using Cadence = CamFollowerScript::UpdateMode;

// Moves its object one unit along x in every frame step.
class Walker : public Component {
public:
    void Update() override { transform().localPosition.x += 1.0f; }
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class CamFollowerTest : public ::testing::Test {
protected:
    // The scene: a target at the origin, a camera above and behind it, an optional walker
    // made after the camera (so it steps after it), and a spare object to look at.
    void Load(const std::function<void(CamFollowerScript&)>& setUp, bool walking = false) {
        world.rt().SetBuildList({[&, setUp, walking](Runtime&) {
            target = &world.Object("target").transform;
            look = &world.Object("look").transform;
            look->localPosition = {0.0f, 0.0f, 10.0f};
            GameObject& cam = world.Object("camera");
            cam.transform.localPosition = {0.0f, 10.0f, -10.0f};
            cam.AddComponent<Camera>();
            follower = &cam.AddComponent<CamFollowerScript>();
            follower->target = target;
            follower->autoOffset = true;
            setUp(*follower);
            if (walking) target->gameObject().AddComponent<Walker>();
        }});
        world.rt().LoadScene(0);
        world.Step();
    }
    glm::vec3 cam() const { return follower->transform().position(); }

    test::GameWorld world;
    Transform* target = nullptr;
    Transform* look = nullptr;
    CamFollowerScript* follower = nullptr;
};

TEST_F(CamFollowerTest, StartTakesTheOffsetOrPlacesTheCameraByIt) {
    Load([](CamFollowerScript&) {});
    EXPECT_EQ(CamFollowerScript::Instance, follower);
    EXPECT_EQ(follower->offset, glm::vec3(0.0f, -10.0f, 10.0f));
    EXPECT_EQ(follower->startPos, glm::vec3(0.0f, 10.0f, -10.0f));

    Load([](CamFollowerScript& f) {
        f.autoOffset = false;
        f.offset = {2.0f, -4.0f, 6.0f};
    });
    EXPECT_EQ(follower->startPos, glm::vec3(-2.0f, 4.0f, -6.0f));
    ExpectNear(cam(), glm::vec3(-2.0f, 4.0f, -6.0f), 1e-5f);
}

TEST_F(CamFollowerTest, FollowModesChaseTheTargetAtTheirSpeed) {
    struct Case {
        Mode mode;
        bool fixedX;
    };
    const Case cases[] = {{Mode::NoLimit, false}, {Mode::FixedX, true}, {Mode::Limited, false}};
    for (const Case& c : cases) {
        Load([&](CamFollowerScript& f) { f.camMode = c.mode; });
        target->localPosition = {6.0f, 0.0f, 3.0f};
        world.Step();
        // One frame covers camFollowSpeed x frame time of the way.
        const float t = 3.0f * test::kFrame;
        const glm::vec3 wanted(c.fixedX ? 0.0f : 6.0f, 10.0f, -7.0f);
        const glm::vec3 start(0.0f, 10.0f, -10.0f);
        ExpectNear(cam(), start + (wanted - start) * t, 1e-4f, "first frame");
        world.RunSeconds(5.0f);
        ExpectNear(cam(), wanted, 1e-3f, "settled");
    }
}

TEST_F(CamFollowerTest, CloseCamMirrorsItsOffsetLeftOfTheMiddleAndLooksAtTheLookTarget) {
    Load([&](CamFollowerScript& f) {
        f.closeCam = true;
        f.closeCamOffset = {3.0f, -2.0f, 4.0f};
        f.lookTarget = look;
    });
    target->localPosition = {5.0f, 0.0f, 0.0f};
    world.RunSeconds(5.0f);
    ExpectNear(cam(), glm::vec3(2.0f, 2.0f, -4.0f), 1e-3f, "right of the middle");
    const glm::vec3 toLook = glm::normalize(look->position() - cam());
    ExpectNear(follower->transform().forward(), toLook, 1e-3f, "looking");

    target->localPosition = {-5.0f, 0.0f, 0.0f};
    world.RunSeconds(5.0f);
    ExpectNear(cam(), glm::vec3(-2.0f, 2.0f, -4.0f), 1e-3f, "left of the middle");
}

TEST_F(CamFollowerTest, WithoutALookTargetTheCameraTurnsBackToItsStartOrientation) {
    Load([](CamFollowerScript&) {});
    const glm::quat start = follower->startRot;
    follower->transform().localRotation = glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    world.RunSeconds(3.0f);
    EXPECT_NEAR(std::abs(glm::dot(follower->transform().rotation(), start)), 1.0f, 1e-4f);
}

TEST_F(CamFollowerTest, CadencesStepEveryFrameEveryPhysicsStepOrAfterTheFrame) {
    // In the frame cadence the camera steps before the walker moves the target; after the
    // frame it sees where the target went.
    Load([](CamFollowerScript& f) { f.camFollowSpeed = 60.0f; }, true);
    world.Step();
    EXPECT_NEAR(cam().x, 1.0f, 1e-4f);
    Load(
        [](CamFollowerScript& f) {
            f.camFollowSpeed = 60.0f;
            f.updateMode = Cadence::LateFrame;
        },
        true);
    EXPECT_NEAR(cam().x, 1.0f, 1e-4f) << "its first frame already followed";
    world.Step();
    EXPECT_NEAR(cam().x, 2.0f, 1e-4f);

    // Physics steps come every 0.02 s of frames: the first frame of 1/60 s made none.
    Load([](CamFollowerScript& f) { f.updateMode = Cadence::Physics; });
    target->localPosition = {10.0f, 0.0f, 0.0f};
    world.Step(1, 0.002f);
    EXPECT_EQ(cam().x, 0.0f);
    world.Step(1, 0.002f);
    EXPECT_NEAR(cam().x, 10.0f * 3.0f * CamFollowerScript::kPhysicsStep, 1e-4f);
}

TEST_F(CamFollowerTest, AFocusTripGoesOutAtTenUnitsASecondHoldsAndComesBack) {
    Load([](CamFollowerScript&) {});
    // fPos1 = focus point - 0.75 x offset: 20 units along x from the camera, so 2 s each way.
    follower->FocusCam({20.0f, 2.5f, -2.5f});
    EXPECT_TRUE(follower->focusMode);
    EXPECT_EQ(follower->fPos1, glm::vec3(20.0f, 10.0f, -10.0f));
    EXPECT_FLOAT_EQ(follower->focusStep, 0.5f);
    target->localPosition = {-50.0f, 0.0f, 0.0f};  // not followed during the trip

    world.RunSeconds(1.0f);
    EXPECT_NEAR(cam().x, 10.0f, 0.2f);
    // The counter climbs to 1.5 and back to 1 at one per second: a second at the point.
    world.RunSeconds(1.25f);
    ExpectNear(cam(), follower->fPos1, 1e-4f, "arrived");
    world.RunSeconds(0.5f);
    EXPECT_LT(follower->focusWay, 0);
    ExpectNear(cam(), follower->fPos1, 1e-4f, "still holding");
    world.RunSeconds(0.75f);
    EXPECT_NEAR(cam().x, 15.0f, 0.5f);  // within a frame or two
    world.RunSeconds(1.0f);
    EXPECT_NEAR(cam().x, 5.0f, 0.5f);
    world.RunSeconds(0.6f);
    EXPECT_FALSE(follower->focusMode);
    EXPECT_FALSE(follower->postFocus);
    EXPECT_LT(cam().x, 0.0f) << "following again";
}

TEST_F(CamFollowerTest, ATwoPointTripVisitsBothAndReturnsToWhereItBegan) {
    Load([](CamFollowerScript&) {});
    follower->FocusCam2({10.0f, 2.5f, -2.5f}, {10.0f, 2.5f, 7.5f});
    EXPECT_TRUE(follower->focus2);
    EXPECT_EQ(follower->nextFocus0, glm::vec3(0.0f, 10.0f, -10.0f));
    world.RunSeconds(1.1f);
    // Arrived at the first point: the trip goes on to the second at once.
    EXPECT_FALSE(follower->focus2);
    EXPECT_TRUE(follower->postFocus);
    EXPECT_EQ(follower->fPos1, glm::vec3(10.0f, 10.0f, 0.0f));
    world.RunSeconds(1.0f);
    ExpectNear(cam(), glm::vec3(10.0f, 10.0f, 0.0f), 1e-4f, "at the second point");
    world.RunSeconds(0.5f);
    EXPECT_EQ(follower->fPos0, glm::vec3(0.0f, 10.0f, -10.0f)) << "heads home";
    world.RunSeconds(2.0f);
    EXPECT_FALSE(follower->focusMode);
    ExpectNear(cam(), glm::vec3(0.0f, 10.0f, -10.0f), 0.05f, "back where it began");
}

TEST_F(CamFollowerTest, AFocusOnTheSpotHoldsItsSecondAndEnds) {
    Load([](CamFollowerScript&) {});
    follower->target = nullptr;
    // The camera is already where this focus puts it: a trip of no length.
    follower->FocusCam({0.0f, 2.5f, -2.5f});
    EXPECT_EQ(follower->fPos1, follower->fPos0);
    world.RunSeconds(0.95f);
    EXPECT_TRUE(follower->focusMode);
    world.RunSeconds(0.15f);
    EXPECT_FALSE(follower->focusMode);
    ExpectNear(cam(), glm::vec3(0.0f, 10.0f, -10.0f), 1e-5f);
}

TEST_F(CamFollowerTest, WithoutATargetTheCameraStaysPut) {
    Load([](CamFollowerScript& f) { f.target = nullptr; });
    world.RunSeconds(1.0f);
    EXPECT_EQ(cam(), glm::vec3(0.0f, 10.0f, -10.0f));
    EXPECT_EQ(follower->startPos, glm::vec3(0.0f, 10.0f, -10.0f));
}

}  // namespace
}  // namespace fw
