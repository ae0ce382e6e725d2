// Browser events to the engine's input state: CSS pixels to drawable pixels from the bottom
// left, the first finger as the primary pointer, the mouse kept out while a finger is down,
// captured gestures, a hidden page letting go, and the wheel's pinch.
#include "web/web_input.h"

#include <gtest/gtest.h>

namespace fw::web {
namespace {

using Phase = WebInput::Phase;

struct Fixture : ::testing::Test {
    Fixture() { web.SetViewport({360, 640}, {1080, 1920}); }  // a 3x screen
    const Touch* TouchWithId(int id) const {
        for (int i = 0; i < in.touchCount(); ++i) {
            if (in.GetTouch(i).fingerId == id) return &in.GetTouch(i);
        }
        return nullptr;
    }
    WebInput web;
    InputState in;
};

// Keeps every press, as an open list or the advert overlay does.
struct TakeAll final : desktop::PointerCapture {
    bool Capture(const desktop::PointerEvent&) override { return true; }
};

TEST_F(Fixture, CssPixelsBecomeDrawablePixelsFromTheBottomLeft) {
    EXPECT_EQ(web.ToScreen({0, 0}), glm::vec2(0, 1920));
    EXPECT_EQ(web.ToScreen({100, 600}), glm::vec2(300, 120));
}

TEST_F(Fixture, FirstFingerDrivesThePointerAndASecondIsATouchOnly) {
    web.Finger(Phase::Down, 7, {100, 600}, in, nullptr);
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_EQ(in.mousePosition(), glm::vec2(300, 120));
    web.Finger(Phase::Down, 9, {200, 300}, in, nullptr);
    EXPECT_EQ(in.touchCount(), 2);
    in.EndFrame();

    web.Finger(Phase::Move, 9, {210, 300}, in, nullptr);
    EXPECT_EQ(in.mousePosition(), glm::vec2(300, 120)) << "only the first finger moves it";
    web.Finger(Phase::Up, 7, {100, 600}, in, nullptr);
    EXPECT_TRUE(in.GetMouseButtonUp());
    const Touch* second = TouchWithId(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->phase, TouchPhase::Moved);
    EXPECT_EQ(second->position, glm::vec2(630, 1020));
}

TEST_F(Fixture, MouseIsIgnoredWhileAFingerIsDown) {
    web.Finger(Phase::Down, 1, {10, 10}, in, nullptr);
    in.EndFrame();
    web.Mouse(Phase::Down, {300, 300}, in, nullptr);
    EXPECT_FALSE(in.GetMouseButtonDown());
    EXPECT_EQ(in.mousePosition(), glm::vec2(30, 1890));
}

TEST_F(Fixture, CapturedGestureNeverReachesTheGameUntilItsRelease) {
    TakeAll overlay;
    web.Mouse(Phase::Down, {50, 50}, in, &overlay);
    web.Mouse(Phase::Move, {60, 50}, in, nullptr);
    web.Mouse(Phase::Up, {60, 50}, in, nullptr);
    EXPECT_FALSE(in.GetMouseButtonDown());
    EXPECT_FALSE(in.GetMouseButtonUp());
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(Fixture, HiddenPageLetsGoOfEveryFingerWhereItWas) {
    web.Finger(Phase::Down, 1, {10, 10}, in, nullptr);
    web.Finger(Phase::Down, 2, {20, 20}, in, nullptr);
    in.EndFrame();
    web.CancelAll(in);
    EXPECT_TRUE(in.GetMouseButtonUp());
    const Touch* second = TouchWithId(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->phase, TouchPhase::Canceled);
    EXPECT_EQ(second->position, glm::vec2(60, 1860));
    // The next press is a fresh gesture.
    in.EndFrame();
    web.Finger(Phase::Down, 3, {10, 10}, in, nullptr);
    EXPECT_TRUE(in.GetMouseButtonDown());
}

TEST_F(Fixture, WheelSpreadsTwoSyntheticFingersAroundTheMouseThenLiftsThem) {
    web.Mouse(Phase::Move, {180, 320}, in, nullptr);
    web.Wheel(1.0f);
    web.BeginFrame(in);
    const Touch* a = TouchWithId(WebInput::kPinchTouchIds[0]);
    const Touch* b = TouchWithId(WebInput::kPinchTouchIds[1]);
    ASSERT_TRUE(a && b);
    const float start = b->position.x - a->position.x;
    EXPECT_EQ((a->position + b->position) * 0.5f, glm::vec2(540, 960));
    in.EndFrame();
    web.Wheel(1.0f);
    web.BeginFrame(in);
    a = TouchWithId(WebInput::kPinchTouchIds[0]);
    b = TouchWithId(WebInput::kPinchTouchIds[1]);
    ASSERT_TRUE(a && b);
    // Landing spends no notch: both spread the fingers now.
    EXPECT_NEAR(b->position.x - a->position.x, start * WebInput::kPinchStep * WebInput::kPinchStep,
                1e-3f)
        << "zooms in";
    for (int i = 0; i <= WebInput::kPinchIdleFrames; ++i) {
        in.EndFrame();
        web.BeginFrame(in);
    }
    a = TouchWithId(WebInput::kPinchTouchIds[0]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace fw::web
