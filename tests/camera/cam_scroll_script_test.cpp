// The factory camera with the drag controller and fed input: the turned and smoothed drag, the
// rectangle and its degenerate forms, the office stretch, pinch zoom, the animated moves, the
// office trip and the pose handed over by a factory switch.
#include "camera/cam_scroll_script.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "camera/controller.h"
#include "content/factory_links.h"
#include "core/game_script.h"
#include "core/saved_keys.h"
#include "core/test_services.h"
#include "engine/input_script.h"

namespace fw {
namespace {

constexpr float kK = 0.70710677f;
constexpr float kM = 0.01f;  // the drag controller's default scale

glm::quat Pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

const glm::quat kStartRot = Pitch(50.0f);
const glm::quat kSiteRot =
    glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f)) * Pitch(20.0f);

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Same orientation, whichever sign the quaternion carries.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, float tolerance,
                        const std::string& what = "") {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, tolerance) << what;
}

struct Layout {
    glm::vec3 p0{0.0f, 10.0f, 0.0f};
    glm::vec3 p1{10.0f, 10.0f, 10.0f};
    glm::vec3 camPos{0.0f, 10.0f, 0.0f};
    glm::vec3 site{5.0f, 14.0f, 16.0f};
    bool withUi = true;
};

// One factory floor: the interface with a button in the screen's bottom-left corner and the
// office button, the drag controller (stepping before the camera), the office site and the
// camera.
class CamScene {
public:
    explicit CamScene(const Layout& layout = {}) {
        world.Build([&] {
            if (layout.withUi) {
                ui = &world.MakeUi();
                GameObject& canvas = world.Object("hud");
                canvas.AddComponent<Canvas>();
                GameObject& button = world.Object("button", &canvas);
                button.layer = Layers::UI;
                RectTransform& rect = button.AddComponent<RectTransform>();
                rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
                rect.sizeDelta = {200.0f, 200.0f};
                button.AddComponent<Image>();
                button.AddComponent<Button>();
                ui->officeButton = &world.Object("officeButton", &canvas);
                officeAnimator = &ui->officeButton->AddComponent<Animator>();
            }
            controller = &world.With<Controller>("controller");
            GameObject& siteObject = world.Object("site");
            siteObject.transform.localPosition = layout.site;
            siteObject.transform.localRotation = kSiteRot;
            site = &siteObject.transform;
            GameObject& cam = world.Object("camera");
            cam.transform.localPosition = layout.camPos;
            cam.transform.localRotation = kStartRot;
            camera = &cam.AddComponent<Camera>();
            camera->fieldOfView = 60.0f;
            scroll = &cam.AddComponent<CamScrollScript>();
            scroll->p0 = layout.p0;
            scroll->p1 = layout.p1;
            scroll->factorySite = site;
        });
        world.Step();
    }

    InputState& input() { return world.rt().input(); }
    glm::vec3 pos() const { return scroll->transform().position(); }
    glm::quat rot() const { return scroll->transform().rotation(); }
    float forward() const { return scroll->forwardDrag() * kM; }
    float sideways() const { return scroll->sidewaysDrag() * kM; }

    // One frame each; the first finger is the primary pointer.
    void Down(glm::vec2 p) {
        input().PointerDown(p);
        input().SetTouch(0, TouchPhase::Began, p);
        world.Step();
    }
    void Move(glm::vec2 p) {
        input().PointerMove(p);
        input().SetTouch(0, TouchPhase::Moved, p);
        world.Step();
    }
    void Up(glm::vec2 p) {
        input().PointerUp(p);
        input().SetTouch(0, TouchPhase::Ended, p);
        world.Step();
    }
    // A drag from (500, 500) by `delta` pixels, held still for `seconds`.
    void DragBy(glm::vec2 delta, float seconds = 3.0f) {
        Down({500.0f, 500.0f});
        Move(glm::vec2(500.0f) + delta);
        world.RunSeconds(seconds);
    }

    test::GameWorld world;
    UIManager* ui = nullptr;
    Animator* officeAnimator = nullptr;
    Controller* controller = nullptr;
    Transform* site = nullptr;
    Camera* camera = nullptr;
    CamScrollScript* scroll = nullptr;
};

// Pointer offset that moves the forward fraction by `f` and leaves the sideways one: left and
// up by the same amount, which the 45-degree turn puts wholly forward.
glm::vec2 ForwardBy(float f) {
    const float d = f / (kM * 2.0f * kK);
    return {-d, d};
}

TEST(CamScrollScriptTest, TheDragIsTurnedBy45DegreesAndSmoothed) {
    // Fed as a front end would, from an input script.
    CamScene s(Layout{.camPos = {1.0f, 10.0f, 1.0f}});
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("0 down 500 500\n1 move 400 500\n", script, error)) << error;
    for (long long frame = 0; frame < 2; ++frame) {
        script.Apply(frame, s.input());
        s.world.Step();
    }
    EXPECT_TRUE(s.scroll->swerve);
    EXPECT_FLOAT_EQ(s.scroll->forwardDragStart() * kM, 0.1f);
    EXPECT_FLOAT_EQ(s.scroll->sidewaysDragStart() * kM, 0.1f);
    // 100 pixels left: dff = (100, 0, 0), turned into equal forward and sideways parts.
    EXPECT_FLOAT_EQ(s.scroll->Test.x, kK * 100.0f);
    EXPECT_FLOAT_EQ(s.scroll->Test.y, kK * 100.0f);
    // One frame of smoothing covers 5 x frame time of the way.
    const float r = 5.0f * test::kFrame;
    EXPECT_NEAR(s.forward(), 0.1f + r * kK * 100.0f * kM, 1e-5f);
    EXPECT_NEAR(s.sideways(), 0.1f + r * kK * 100.0f * kM, 1e-5f);

    struct Case {
        const char* what;
        glm::vec3 camPos;
        glm::vec2 delta;
        float sideways;
        float forward;
    };
    const Case cases[] = {
        {"left", {1.0f, 10.0f, 1.0f}, {-100.0f, 0.0f}, 0.1f + 0.70710677f, 0.1f + 0.70710677f},
        {"down", {1.0f, 10.0f, 9.0f}, {0.0f, -100.0f}, 0.1f + 0.70710677f, 0.9f - 0.70710677f},
        {"up and right", {5.0f, 10.0f, 5.0f}, {30.0f, 30.0f}, 0.5f - 0.42426407f, 0.5f},
    };
    for (const Case& c : cases) {
        CamScene t(Layout{.camPos = c.camPos});
        t.DragBy(c.delta);
        EXPECT_NEAR(t.sideways(), c.sideways, 1e-3f) << c.what;
        EXPECT_NEAR(t.forward(), c.forward, 1e-3f) << c.what;
        // Inside the rectangle: at the drag height, orientation untouched.
        ExpectNear(t.pos(), {10.0f * c.sideways, 10.0f, 10.0f * c.forward}, 1e-2f, c.what);
        EXPECT_EQ(t.rot(), kStartRot) << c.what;
        EXPECT_EQ(t.scroll->lastPosition(), t.pos()) << c.what;
    }
}

TEST(CamScrollScriptTest, ReleaseKeepsThePanAndClearsTheDragVector) {
    CamScene s;
    s.DragBy(ForwardBy(0.4f), 2.0f);
    const glm::vec3 held = s.pos();
    s.Up({420.0f, 580.0f});
    EXPECT_FALSE(s.scroll->swerve);
    EXPECT_EQ(s.controller->dff, glm::vec3(0.0f));
    EXPECT_EQ(s.controller->swipeStart, glm::vec3(0.0f));
    EXPECT_NEAR(s.scroll->forwardDragStart() * kM, 0.4f, 1e-3f);
    s.world.RunSeconds(1.0f);
    EXPECT_EQ(s.pos(), held) << "nothing moves between drags";

    // The next drag starts from where the camera stands, not from an earlier drag.
    s.scroll->transform().SetPosition({8.0f, 10.0f, 2.0f});
    s.Down({500.0f, 500.0f});
    EXPECT_FLOAT_EQ(s.scroll->sidewaysDragStart() * kM, 0.8f);
    EXPECT_FLOAT_EQ(s.scroll->forwardDragStart() * kM, 0.2f);
}

TEST(CamScrollScriptTest, DegenerateRectanglesPinTheCameraToTheirCorner) {
    // Equal x corners: sideways drags leave x at p0.x.
    CamScene flatX(Layout{.p1 = {0.0f, 10.0f, 10.0f}, .camPos = {0.0f, 10.0f, 5.0f}});
    flatX.DragBy({-100.0f, -100.0f});
    EXPECT_FLOAT_EQ(flatX.scroll->sidewaysDragStart(), 0.0f);
    EXPECT_EQ(flatX.pos().x, 0.0f);
    EXPECT_TRUE(std::isfinite(flatX.pos().z));

    // Equal z corners: a drag from beyond the far edge does not start on the office stretch.
    CamScene flatZ(Layout{.p1 = {10.0f, 10.0f, 0.0f}, .camPos = {5.0f, 12.0f, 14.0f}});
    flatZ.Down({500.0f, 500.0f});
    EXPECT_EQ(flatZ.scroll->forwardDragStart(), 0.0f);
    ExpectNear(flatZ.pos(), {5.0f, 10.0f, 0.0f}, 1e-4f);
    EXPECT_EQ(flatZ.rot(), kStartRot);
}

TEST(CamScrollScriptTest, ATouchDownOnAButtonStartsNoDrag) {
    CamScene s(Layout{.camPos = {5.0f, 10.0f, 5.0f}});
    s.Down({100.0f, 100.0f});
    EXPECT_FALSE(s.scroll->swerve);
    // Sliding off the button onto the floor does not start one either.
    s.Move({600.0f, 900.0f});
    s.world.RunSeconds(1.0f);
    EXPECT_FALSE(s.scroll->swerve);
    s.Up({600.0f, 900.0f});
    EXPECT_EQ(s.pos(), glm::vec3(5.0f, 10.0f, 5.0f));

    s.Down({600.0f, 900.0f});
    EXPECT_TRUE(s.scroll->swerve);
}

TEST(CamScrollScriptTest, PastTheFarEdgeTheCameraGlidesAndTurnsToTheOfficeSite) {
    const glm::vec3 site(5.0f, 14.0f, 16.0f);
    {
        CamScene s;
        s.DragBy(ForwardBy(1.125f));
        ASSERT_GE(s.forward(), 1.0f);
        const glm::vec3 edge = s.scroll->lastPosition();
        EXPECT_NEAR(edge.z, 10.0f, 0.05f) << "the last position inside the rectangle";
        EXPECT_EQ(edge.y, 10.0f);
        const float t = (s.forward() - 1.0f) * 4.0f;
        EXPECT_NEAR(t, 0.5f, 2e-3f);
        ExpectNear(s.pos(), glm::mix(edge, site, t), 1e-4f);
        const glm::quat halfway = glm::normalize(kStartRot * 0.5f + kSiteRot * 0.5f);
        ExpectSameRotation(s.rot(), halfway, 1e-5f);

        // Back inside: the drag height and the start orientation return at once, even when
        // the drag skips the near end of the stretch in one frame.
        s.Move(glm::vec2(500.0f) + ForwardBy(-2.0f));
        s.world.Step(3);
        EXPECT_LT(s.forward(), 1.0f);
        EXPECT_EQ(s.pos().y, 10.0f);
        EXPECT_EQ(s.rot(), kStartRot);
        s.Move(glm::vec2(500.0f) + ForwardBy(0.5f));
        s.world.RunSeconds(3.0f);
        EXPECT_NEAR(s.pos().z, 5.0f, 1e-2f);
    }
    {
        // Beyond the stretch the camera stays at the site; the release keeps the fraction at
        // most 1.25.
        CamScene s;
        s.DragBy(ForwardBy(1.6f));
        ExpectNear(s.pos(), site, 1e-4f);
        ExpectSameRotation(s.rot(), kSiteRot, 1e-6f);
        s.Up({0.0f, 0.0f});
        EXPECT_FLOAT_EQ(s.scroll->forwardDragStart() * kM, 1.25f);

        // A drag that starts at the site starts at the end of the stretch.
        s.Down({500.0f, 500.0f});
        EXPECT_FLOAT_EQ(s.scroll->forwardDragStart() * kM, 1.25f);
        ExpectNear(s.pos(), site, 1e-4f);
    }
}

TEST(CamScrollScriptTest, PinchZoomsWithinTheLimits) {
    struct Case {
        float to;  // second finger's x; the first stays at 100, the pinch starts 400 apart
        float fov;
    };
    const Case cases[] = {{450.0f, 65.0f}, {300.0f, 70.0f}, {700.0f, 50.0f}, {500.0f, 60.0f}};
    for (const Case& c : cases) {
        CamScene s(Layout{.withUi = false});
        InputState& in = s.input();
        in.SetTouch(0, TouchPhase::Began, {100.0f, 500.0f});
        in.SetTouch(1, TouchPhase::Began, {500.0f, 500.0f});
        s.world.Step();
        EXPECT_EQ(s.scroll->pinchDistance(), 400.0f);
        in.SetTouch(0, TouchPhase::Moved, {100.0f, 500.0f});
        in.SetTouch(1, TouchPhase::Moved, {c.to, 500.0f});
        s.world.Step();
        EXPECT_FLOAT_EQ(s.scroll->pinchChange(), 400.0f - (c.to - 100.0f)) << c.to;
        EXPECT_FLOAT_EQ(s.camera->fieldOfView, c.fov) << c.to;
    }
}

TEST(CamScrollScriptTest, APinchMeasuresFromWhenItsSecondFingerLanded) {
    CamScene s(Layout{.withUi = false});
    InputState& in = s.input();
    in.SetTouch(0, TouchPhase::Began, {100.0f, 500.0f});
    s.world.Step();
    in.SetTouch(1, TouchPhase::Began, {400.0f, 500.0f});
    s.world.Step();
    in.SetTouch(0, TouchPhase::Moved, {110.0f, 500.0f});
    in.SetTouch(1, TouchPhase::Moved, {400.0f, 500.0f});
    s.world.Step();
    EXPECT_FLOAT_EQ(s.camera->fieldOfView, 61.0f);

    // Holding one finger still does not zoom; the next common move counts from the last one.
    in.SetTouch(0, TouchPhase::Stationary, {110.0f, 500.0f});
    in.SetTouch(1, TouchPhase::Moved, {420.0f, 500.0f});
    s.world.Step();
    EXPECT_FLOAT_EQ(s.camera->fieldOfView, 61.0f);
    in.SetTouch(0, TouchPhase::Moved, {110.0f, 500.0f});
    in.SetTouch(1, TouchPhase::Moved, {420.0f, 500.0f});
    s.world.Step();
    EXPECT_FLOAT_EQ(s.camera->fieldOfView, 59.0f);
}

TEST(CamScrollScriptTest, TwoFingersPinchAndDragInTheSameFrame) {
    CamScene s(Layout{.camPos = {5.0f, 10.0f, 5.0f}});
    InputState& in = s.input();
    in.PointerDown({500.0f, 500.0f});
    in.SetTouch(0, TouchPhase::Began, {500.0f, 500.0f});
    in.SetTouch(1, TouchPhase::Began, {900.0f, 500.0f});
    s.world.Step();
    in.PointerMove({400.0f, 500.0f});
    in.SetTouch(0, TouchPhase::Moved, {400.0f, 500.0f});
    in.SetTouch(1, TouchPhase::Moved, {900.0f, 500.0f});
    s.world.Step();
    EXPECT_TRUE(s.scroll->swerve);
    EXPECT_FLOAT_EQ(s.camera->fieldOfView, 50.0f) << "fingers moving apart narrow the view";
    EXPECT_GT(s.forward(), 0.5f);
    EXPECT_GT(s.sideways(), 0.5f);
}

TEST(CamScrollScriptTest, AnimatedMovesTakeOneSecondAndEndFacingTheStartOrientation) {
    struct Case {
        bool withZ;
        float x;
        float z;
        glm::vec3 target;
    };
    // From (2, 12, 6): MoveToPosX ends at the near forward edge and the drag height.
    const Case cases[] = {{false, 7.0f, 0.0f, {7.0f, 10.0f, 0.0f}},
                          {true, 7.0f, 4.0f, {7.0f, 10.0f, 4.0f}},
                          {false, 30.0f, 0.0f, {10.0f, 10.0f, 0.0f}}};  // beyond the range
    for (const Case& c : cases) {
        CamScene s(Layout{.camPos = {2.0f, 12.0f, 6.0f}});
        s.scroll->transform().SetRotation(kSiteRot);
        if (c.withZ) {
            s.scroll->MoveToPosXZ(c.x, c.z);
        } else {
            s.scroll->MoveToPosX(c.x);
        }
        EXPECT_TRUE(s.scroll->isMoving());
        s.world.RunSeconds(0.5f);
        const glm::vec3 start(2.0f, 12.0f, 6.0f);
        ExpectNear(s.pos(), glm::mix(start, c.target, s.scroll->moveTime()), 1e-4f, "halfway");

        // Touches do not pan while the move runs.
        s.Down({500.0f, 500.0f});
        EXPECT_FALSE(s.scroll->swerve);
        s.world.RunSeconds(0.6f);
        EXPECT_FALSE(s.scroll->isMoving());
        ExpectNear(s.pos(), c.target, 1e-5f, "arrived");
        EXPECT_EQ(s.rot(), kStartRot);
        EXPECT_EQ(s.scroll->lastPosition(), s.pos());
    }
}

TEST(CamScrollScriptTest, GoToOfficeGlidesOnlyFromFiveUnitsAway) {
    struct Case {
        float camZ;
        bool glides;
    };
    const Case cases[] = {{11.1f, false}, {11.0f, true}, {0.0f, true}};
    for (const Case& c : cases) {
        const glm::vec3 start(5.0f, 14.0f, c.camZ);
        CamScene s(Layout{.camPos = start});
        s.scroll->GoToOffice();
        EXPECT_EQ(s.scroll->isGoingToOffice(), c.glides) << c.camZ;
        EXPECT_EQ(s.officeAnimator->TriggerCount("stop"), c.glides ? 1 : 0) << c.camZ;
        EXPECT_EQ(s.world.prefs().GetInt(keys::kFocusOffice, -1), c.glides ? 1 : -1) << c.camZ;
        if (!c.glides) {
            s.world.RunSeconds(1.0f);
            EXPECT_EQ(s.pos(), start);
            continue;
        }
        s.world.RunSeconds(0.5f);
        ExpectNear(s.pos(), glm::mix(start, s.site->position(), s.scroll->moveTime()), 1e-4f);
        s.world.RunSeconds(0.6f);
        EXPECT_FALSE(s.scroll->isGoingToOffice());
        ExpectNear(s.pos(), s.site->position(), 1e-5f);
        EXPECT_EQ(s.rot(), kSiteRot);
        EXPECT_EQ(s.scroll->lastPosition(), glm::vec3(5.0f, 14.0f, 10.0f))
            << "a drag back returns towards the far edge";
    }
}

TEST(CamScrollScriptTest, TheOfficeGlideOutranksAMoveAndPinchWorksThroughIt) {
    CamScene s;
    s.scroll->MoveToPosX(8.0f);
    s.scroll->GoToOffice();
    InputState& in = s.input();
    in.SetTouch(0, TouchPhase::Began, {100.0f, 500.0f});
    in.SetTouch(1, TouchPhase::Began, {500.0f, 500.0f});
    s.world.Step();
    in.SetTouch(0, TouchPhase::Moved, {100.0f, 500.0f});
    in.SetTouch(1, TouchPhase::Moved, {450.0f, 500.0f});
    s.world.Step();
    EXPECT_FLOAT_EQ(s.camera->fieldOfView, 65.0f);
    int frames = 0;
    while (s.scroll->isGoingToOffice() && frames < 120) {
        s.world.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 59, 1) << "a one-second glide";
    ExpectNear(s.pos(), s.site->position(), 1e-5f);
    EXPECT_TRUE(s.scroll->isMoving()) << "the move resumes after the glide";
    s.world.RunSeconds(1.1f);
    ExpectNear(s.pos(), {8.0f, 10.0f, 0.0f}, 1e-5f);
}

// Factory scenes with build index n + 1 for factory n, the game controller on the camera.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<SceneBuilder> builders;
        builders.push_back([](Runtime&) {});
        for (int idx = 0; idx < 4; ++idx) {
            builders.push_back([this, idx](Runtime&) {
                world.Object("controller").AddComponent<Controller>();
                GameObject& cam = world.Object("camera");
                cam.transform.localPosition = {-5.0f, 11.0f, -9.0f};
                cam.transform.localRotation = kStartRot;
                cam.AddComponent<Camera>();
                scroll = &cam.AddComponent<CamScrollScript>();
                scroll->p0 = {-5.0f, 11.0f, -9.0f};
                scroll->p1 = {10.0f, 11.0f, 5.0f};
                game = &cam.AddComponent<GameScript>();
                content::BindFactoryLinks(game, nullptr);
                game->sceneIdx = idx;
            });
        }
        world.rt().SetBuildList(std::move(builders));
    }
    void Enter(int buildIndex) {
        world.rt().LoadScene(buildIndex);
        world.Step();
    }

    test::GameWorld world;
    CamScrollScript* scroll = nullptr;
    GameScript* game = nullptr;
};

TEST_F(HandOverTest, TheNextFactoryStartsWithTheCameraPoseItWasLeftWith) {
    struct Case {
        int fromBuild;
        int toBuild;
        float x;
    };
    // Factory index 2 hands over its exact x; the others put the camera at x = -9.5.
    const Case cases[] = {{1, 2, -9.5f}, {3, 1, 3.5f}, {2, 1, -9.5f}};
    const glm::vec3 left(3.5f, 13.0f, -2.0f);
    for (const Case& c : cases) {
        Enter(c.fromBuild);
        scroll->transform().SetPosition(left);
        scroll->transform().SetRotation(kSiteRot);
        game->ChangeFactory(true);
        world.Step();
        ASSERT_EQ(world.rt().activeSceneIndex(), c.toBuild);
        world.Step();
        EXPECT_FALSE(SceneHelperScript::prevCam);
        EXPECT_EQ(scroll->transform().position(), glm::vec3(c.x, 13.0f, -2.0f)) << c.fromBuild;
        ExpectSameRotation(scroll->transform().rotation(), kSiteRot, 1e-6f);
        EXPECT_EQ(scroll->startRotation(), kStartRot) << "the scene's own orientation";
    }
    // Without a waiting pose the scene's camera pose stands.
    Enter(1);
    EXPECT_EQ(scroll->transform().position(), glm::vec3(-5.0f, 11.0f, -9.0f));
}

TEST_F(HandOverTest, AFirstDragBeyondTheFarEdgeGlidesFromTheHandedOverPose) {
    SceneHelperScript::prevCam = true;
    SceneHelperScript::prevPos = {-9.5f, 13.0f, 7.0f};
    SceneHelperScript::prevRot = kStartRot;
    GameObject* siteObject = nullptr;
    Enter(2);
    siteObject = &world.Object("site");
    siteObject->transform.localPosition = {0.0f, 15.0f, 9.0f};
    scroll->factorySite = &siteObject->transform;

    world.rt().input().PointerDown({500.0f, 500.0f});
    world.Step();
    // Forward 1 + 0.25 x (7 - 5) / (9 - 5): halfway along the stretch, from where it stands.
    EXPECT_FLOAT_EQ(scroll->forwardDragStart() * kM, 1.125f);
    ExpectNear(scroll->transform().position(), {-4.75f, 14.0f, 8.0f}, 1e-4f);
}

}  // namespace
}  // namespace fw
