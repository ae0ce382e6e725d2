// SDL events into the engine's input state: coordinates, the mouse as pointer and touch,
// fingers, captured gestures, keys and the wheel's pinch.
#include "desktop/sdl_input.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "camera/cam_scroll_script.h"
#include "engine/render.h"
#include "runtime_world.h"

namespace fw::desktop {
namespace {

// Positions are window points from the top left, as SDL reports them. A zero `which` stands for an
// ordinary mouse, while SDL_TOUCH_MOUSEID marks an event made up from a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Unlike the mouse, SDL gives fingers as fractions of the window, 0 to 1 from the top left, so the
// tests can tell the two conversions apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}
SDL_Event Key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// Searches by id because a touch's index shifts as others come and go. The pointer leads into the
// input state, so the tests look it up again after each event; null means no such touch.
const Touch* FindTouch(const InputState& in, int id) {
    for (int i = 0; i < in.touchCount(); ++i) {
        if (in.GetTouch(i).fingerId == id) return &in.GetTouch(i);
    }
    return nullptr;
}

class TakeEverything final : public PointerCapture {
public:
    int seen = 0;
    // Counts the event and claims it in one expression: the count is at least 1 after the
    // increment, so the result is true.
    bool Capture(const PointerEvent&) override { return ++seen > 0; }
};

class SdlInputTest : public ::testing::Test {
protected:
    // A high-density window: 540 x 960 points over 1080 x 1920 pixels.
    void SetUp() override { sdl.SetViewport({540, 960}, {1080, 1920}); }
    SdlInput sdl;
    InputState in;
};

TEST_F(SdlInputTest, MouseIsThePrimaryPointerAndTouchZeroInBottomLeftPixels) {
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), in, nullptr);
    EXPECT_TRUE(in.GetMouseButtonDown());
    // Two pixels to a point turn (100, 50) into (200, 100) from the top, and 1920 - 100 gives 1820
    // from the bottom.
    EXPECT_EQ(in.mousePosition(), glm::vec2(200, 1820));
    ASSERT_NE(FindTouch(in, SdlInput::kMouseTouchId), nullptr);
    EXPECT_EQ(FindTouch(in, 0)->phase, TouchPhase::Began);
    in.EndFrame();

    sdl.Handle(MouseMotion(110, 50), in, nullptr);
    EXPECT_EQ(FindTouch(in, 0)->phase, TouchPhase::Moved);
    EXPECT_EQ(FindTouch(in, 0)->deltaPosition, glm::vec2(20, 0));
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 110, 50), in, nullptr);
    EXPECT_TRUE(in.GetMouseButtonUp());
    EXPECT_EQ(FindTouch(in, 0)->phase, TouchPhase::Ended);
    // The ended touch stays listed until the frame closes, so the game gets one frame in which to
    // see the release.
    in.EndFrame();
    EXPECT_EQ(in.touchCount(), 0);

    // Right clicks and the mouse events SDL makes up from fingers are ignored.
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT), in, nullptr);
    // The finger behind such an event arrives as a touch of its own, so accepting both would count
    // one press twice.
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), in, nullptr);
    EXPECT_FALSE(in.GetMouseButtonDown());
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(SdlInputTest, FingersAreTouchesAndTheFirstDrivesThePointer) {
    sdl.Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f), in, nullptr);
    sdl.Handle(Finger(SDL_FINGERDOWN, 78, 0.75f, 0.25f), in, nullptr);
    ASSERT_EQ(in.touchCount(), 2);
    // 0.25 of 1080 is 270; 0.75 down from the top leaves 0.25 of 1920, which is 480.
    EXPECT_EQ(in.mousePosition(), glm::vec2(270, 480));
    EXPECT_NE(in.GetTouch(0).fingerId, in.GetTouch(1).fingerId);
    EXPECT_EQ(in.GetTouch(1).position, glm::vec2(810, 1440));
    in.EndFrame();

    sdl.Handle(Finger(SDL_FINGERMOTION, 78, 0.80f, 0.25f), in, nullptr);
    EXPECT_EQ(in.mousePosition(), glm::vec2(270, 480)) << "only the first finger moves the pointer";
    // Lifting the first finger releases the pointer even though the second is still down; that one
    // lives on as a plain touch.
    sdl.Handle(Finger(SDL_FINGERUP, 77, 0.25f, 0.75f), in, nullptr);
    EXPECT_TRUE(in.GetMouseButtonUp());
    in.EndFrame();
    EXPECT_EQ(in.touchCount(), 1);
}

TEST_F(SdlInputTest, CapturedGestureNeverReachesTheGame) {
    TakeEverything capture;
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), in, &capture);
    sdl.Handle(MouseMotion(20, 20), in, &capture);
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 20, 20), in, &capture);
    // Down, motion and up are each offered to the capture, so it can follow the gesture to its
    // end.
    EXPECT_EQ(capture.seen, 3);
    EXPECT_FALSE(in.GetMouseButtonDown());
    EXPECT_FALSE(in.GetMouseButtonUp());
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(SdlInputTest, KeysArriveOncePerPress) {
    sdl.Handle(Key(SDLK_a), in, nullptr);
    sdl.Handle(Key(SDLK_a, /*repeat=*/1), in, nullptr);
    sdl.Handle(Key(SDLK_F1), in, nullptr);
    EXPECT_TRUE(in.GetKeyDown('a'));
    EXPECT_TRUE(in.GetKeyDown(SDLK_F1));
    in.EndFrame();
    // Repeated in a new frame, because in the first one the real press had already set the key and
    // would have hidden a repeat getting through.
    sdl.Handle(Key(SDLK_a, /*repeat=*/1), in, nullptr);
    EXPECT_FALSE(in.GetKeyDown('a'));
}

TEST_F(SdlInputTest, WheelPinchesAroundTheMouseAndLiftsWhenIdle) {
    sdl.Handle(MouseMotion(270, 480), in, nullptr);
    // Gives -1 when either finger is missing, so a lost pinch fails the distance checks instead of
    // reading a null pointer.
    auto spread = [&] {
        const Touch* a = FindTouch(in, SdlInput::kPinchTouchIds[0]);
        const Touch* b = FindTouch(in, SdlInput::kPinchTouchIds[1]);
        return a && b ? glm::distance(a->position, b->position) : -1.0f;
    };
    // The wheel event alone lands no fingers; BeginFrame does. They begin at their resting
    // distance, and the two notches widen it only in the next frame, so the game sees a Began
    // before any movement.
    sdl.Handle(Wheel(2), in, nullptr);
    sdl.BeginFrame(in);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ((in.GetTouch(0).position + in.GetTouch(1).position) * 0.5f, glm::vec2(540, 960));
    const float start = spread();
    in.EndFrame();

    sdl.BeginFrame(in);  // wheel up: fingers apart, which zooms in
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(spread(), start * SdlInput::kPinchStep * SdlInput::kPinchStep, 0.01f);
    in.EndFrame();
    sdl.Handle(Wheel(-1), in, nullptr);
    sdl.BeginFrame(in);
    // One notch back undoes one of the two steps: start times the step squared, divided by the
    // step.
    EXPECT_NEAR(spread(), start * SdlInput::kPinchStep, 0.01f);
    in.EndFrame();

    // The fingers stay down through this many frames without a notch, and the following BeginFrame
    // lifts them.
    for (int i = 0; i < SdlInput::kPinchIdleFrames; ++i) {
        sdl.BeginFrame(in);
        EXPECT_TRUE(sdl.pinching());
        in.EndFrame();
    }
    sdl.BeginFrame(in);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.EndFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

// A long spin, one notch a frame, through the factory camera's own pinch: the synthetic fingers
// land again before they would meet, so the spin reaches the limit it zooms towards.
TEST_F(SdlInputTest, AContinuousWheelSpinReachesTheZoomLimit) {
    struct Spin {
        int notch;
        float limit;
    };
    // Turning down draws the fingers together and widens the view from 60 to 70; turning up
    // narrows it to 50. Both limits lie 10 away from the start.
    for (const Spin spin : {Spin{-1, 70.0f}, Spin{1, 50.0f}}) {
        // Fresh input and a fresh world for each direction, so no pinch or zoom is left over from
        // the first spin.
        SdlInput wheel;
        wheel.SetViewport({540, 960}, {1080, 1920});
        test::RuntimeWorld world;
        CamScrollScript* scroll = nullptr;
        world.Build([&] {
            GameObject& o = world.Object("Main Camera");
            o.AddComponent<Camera>().fieldOfView = 60.0f;
            scroll = &o.AddComponent<CamScrollScript>();
        });
        InputState& input = world.rt().input();
        wheel.Handle(MouseMotion(270, 480), input, nullptr);
        for (int frame = 0; frame < 600; ++frame) {
            wheel.Handle(Wheel(spin.notch), input, nullptr);
            // Has to run before the world steps, so that the camera script finds this frame's
            // fingers in place.
            wheel.BeginFrame(input);
            world.Step();
        }
        EXPECT_EQ(world.rt().mainCamera()->fieldOfView, spin.limit) << "notch " << spin.notch;
        // Ties the 70 in the table to the script's own limit.
        EXPECT_EQ(scroll->maxPov, 70.0f);
    }
}

}  // namespace
}  // namespace fw::desktop
