// Dragging a built factory floor with a scripted finger: once the camera has settled, the floor
// point that was under the finger is under it again, in every factory, on the office stretch
// and at both phone sizes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "camera/cam_scroll_script.h"
#include "camera/controller.h"
#include "content/scenes.h"
#include "core/game_script.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "progression/factory_change_script.h"
#include "runtime_world.h"

namespace fw::content {
namespace {

constexpr float kMaxAngleDegrees = 10.0f;
constexpr float kMaxDistanceError = 0.2f;

struct Miss {
    float angle = 0.0f;  // degrees between the finger's and the floor's movement
    float ratio = 1.0f;  // floor movement over finger movement
};

class FloorDragTest : public ::testing::Test, protected test::RuntimeWorld {
protected:
    FloorDragTest() : RuntimeWorld(5) {
        for (int k = 2; k <= 4; ++k) prefs().SetInt(keys::Factory(k), 1);
        rt().SetBuildList(BuildList());
    }

    void Open(int buildIndex, glm::vec2 screen) {
        rt().SetScreenSize(screen);
        rt().LoadScene(buildIndex);
        Step(5);
        ASSERT_EQ(rt().activeSceneIndex(), buildIndex);
        cam = rt().mainCamera();
        ASSERT_NE(cam, nullptr);
        scroll = cam->gameObject().GetComponent<CamScrollScript>();
        ASSERT_NE(scroll, nullptr);
    }

    glm::vec3 FloorUnder(glm::vec2 pixel) {
        const Ray ray = cam->ScreenPointToRay(pixel, rt().screenSize());
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }

    // Presses at `from`, moves the finger by `by` over a sixth of a second, holds it there until
    // the camera's smoothing has settled, then compares where the floor point went.
    Miss Drag(glm::vec2 from, glm::vec2 by) {
        const glm::vec3 grabbed = FloorUnder(from);
        InputState& input = rt().input();
        input.PointerDown(from);
        Step(1);
        for (int i = 1; i <= 10; ++i) {
            input.PointerMove(from + by * (static_cast<float>(i) / 10.0f));
            Step(1);
        }
        Step(150);
        const glm::vec2 seen(cam->WorldToScreenPoint(grabbed, rt().screenSize()));
        input.PointerUp(from + by);
        Step(1);
        const glm::vec2 moved = seen - from;
        Miss miss;
        miss.ratio = glm::length(moved) / glm::length(by);
        const float cosine = glm::dot(moved, by) / (glm::length(moved) * glm::length(by));
        miss.angle = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
        return miss;
    }

    // Middle of the pan rectangle, where no drag of the test reaches an edge.
    void CentreCamera() {
        cam->transform().SetPosition({0.5f * (scroll->p0.x + scroll->p1.x), scroll->p0.y,
                                      0.5f * (scroll->p0.z + scroll->p1.z)});
    }

    Camera* cam = nullptr;
    CamScrollScript* scroll = nullptr;
};

const glm::vec2 kSizes[] = {{540.0f, 960.0f}, {1080.0f, 1920.0f}};

void ExpectFollows(const Miss& miss, const char* what, int factory, glm::vec2 size, int degrees) {
    EXPECT_LE(miss.angle, kMaxAngleDegrees)
        << what << " factory " << factory << " at " << size.x << "x" << size.y << ", drag at "
        << degrees << " degrees";
    EXPECT_NEAR(miss.ratio, 1.0f, kMaxDistanceError)
        << what << " factory " << factory << " at " << size.x << "x" << size.y << ", drag at "
        << degrees << " degrees";
}

TEST_F(FloorDragTest, FloorPointStaysUnderTheFinger) {
    for (int factory = 1; factory <= 4; ++factory) {
        for (glm::vec2 size : kSizes) {
            Open(factory, size);
            Miss worst;
            // A drag of a tenth of the screen height from mid-floor, in eight directions.
            for (int degrees = 0; degrees < 360; degrees += 45) {
                CentreCamera();
                Step(1);
                const float a = glm::radians(static_cast<float>(degrees));
                const Miss miss =
                    Drag(size * 0.5f, glm::vec2(std::cos(a), std::sin(a)) * (0.1f * size.y));
                ExpectFollows(miss, "floor", factory, size, degrees);
                worst.angle = std::max(worst.angle, miss.angle);
                if (std::abs(miss.ratio - 1.0f) > std::abs(worst.ratio - 1.0f))
                    worst.ratio = miss.ratio;
            }
            std::printf("factory %d %gx%g: worst angle %.1f deg, worst distance ratio %.2f\n",
                        factory, size.x, size.y, worst.angle, worst.ratio);
        }
    }
}

TEST_F(FloorDragTest, OfficeStretchFollowsTheFinger) {
    for (glm::vec2 size : kSizes) {
        Open(1, size);
        ASSERT_NE(scroll->factorySite, nullptr);
        // Brought to the far edge in front of the office, as a drag there would leave it.
        scroll->MoveToPosXZ(scroll->factorySite->position().x, scroll->p1.z);
        RunSeconds(1.2f);
        // Straight on past the edge: the finger up and to the left pulls the floor along.
        const glm::vec2 along = glm::normalize(glm::vec2(-1.0f, 1.0f));
        const Miss miss = Drag(size * 0.5f, along * (0.08f * size.y));
        ExpectFollows(miss, "office stretch", 1, size, 135);
        std::printf("office stretch %gx%g: angle %.1f deg, distance ratio %.2f\n", size.x, size.y,
                    miss.angle, miss.ratio);
    }
}

// A factory switch opens the next floor inside its pan range: touching it and holding still
// leaves the view where it is, by the change-factory button and by the doors back alike.
TEST_F(FloorDragTest, FirstTouchAfterASwitchDoesNotJump) {
    auto expectStill = [this](const char* how, int factory) {
        ASSERT_EQ(rt().activeSceneIndex(), factory) << how;
        cam = rt().mainCamera();
        const glm::vec3 before = cam->transform().position();
        rt().input().PointerDown({270.0f, 480.0f});
        Step(60);
        rt().input().PointerUp({270.0f, 480.0f});
        Step(1);
        EXPECT_LT(glm::distance(cam->transform().position(), before), 1e-3f)
            << how << " into factory " << factory;
    };
    Open(1, kSizes[0]);
    for (int next : {2, 3, 4, 1}) {
        GameScript::Instance->ChangeFactory(true);
        Step(5);
        expectStill("change-factory button", next);
    }
    for (int from : {2, 3}) {
        rt().LoadScene(from);
        Step(5);
        GameObject* door = rt().Find("DoorBack");
        ASSERT_NE(door, nullptr);
        door->GetComponent<FactoryChangeScript>()->OnTap();
        Step(5);
        expectStill("door back", from - 1);
    }
}

// Floor signs are no interface layer: a drag that starts on one moves the floor like any other.
TEST_F(FloorDragTest, DragStartingOnAFloorSignMovesTheFloor) {
    Open(1, kSizes[0]);
    GameObject* sign = rt().Find("Sign");
    ASSERT_NE(sign, nullptr);
    Rect r;
    ASSERT_TRUE(UiSystem::ScreenRect(*sign, rt().screenSize(), r));
    ASSERT_TRUE(sign->activeInHierarchy());
    const Rect screen{glm::vec2(0.0f), rt().screenSize()};
    ASSERT_TRUE(screen.Contains(r.center()));
    // The press lands on the sign itself.
    std::vector<RaycastResult> hits;
    rt().ui().Raycast(r.center(), rt().screenSize(), hits);
    ASSERT_FALSE(hits.empty());
    const Miss miss = Drag(r.center(), {-60.0f, 40.0f});
    EXPECT_LE(miss.angle, kMaxAngleDegrees);
    EXPECT_NEAR(miss.ratio, 1.0f, kMaxDistanceError);
}

// The drag is read before the camera follows it: the camera moves in the very frame the finger
// first moves.
TEST_F(FloorDragTest, CameraMovesInTheFrameOfTheFirstMove) {
    Open(1, kSizes[0]);
    CentreCamera();
    Step(1);
    const glm::vec3 before = cam->transform().position();
    rt().input().PointerDown({270.0f, 480.0f});
    Step(1);
    EXPECT_EQ(cam->transform().position(), before);
    rt().input().PointerMove({300.0f, 480.0f});
    Step(1);
    EXPECT_GT(glm::distance(cam->transform().position(), before), 1e-3f);
}

}  // namespace
}  // namespace fw::content
