// The drag controller: drag vector, joystick markers, the marker limit, _2DMode, resets and
// touches that begin on the interface. Input is fed frame by frame as a phone's front end does.
#include "camera/controller.h"

#include <gtest/gtest.h>

#include "core/test_services.h"

namespace fw {
namespace {

// Each test builds a small world, feeds it input one frame at a time and reads the result from the
// controller's fields and from where the markers land on screen. Build must run first, because ui
// and controller are null until it does. Down, Move and Up each step exactly one frame, so every
// expectation describes the state after that frame.
class ControllerTest : public ::testing::Test {
protected:
    // With withUi false no manager, canvas or button is made and ui stays null, so such a test
    // must not touch the markers. The step at the end runs a first frame before any input arrives.
    void Build(bool withUi = true) {
        world.Build([&] {
            if (withUi) {
                ui = &world.MakeUi();
                GameObject& canvas = world.Object("hud");
                canvas.AddComponent<Canvas>();
                ui->joystickStart = &Marker(canvas, "joystickStart");
                ui->joystickEnd = &Marker(canvas, "joystickEnd");
                GameObject& button = world.Object("button", &canvas);
                button.layer = Layers::UI;
                RectTransform& rt = button.AddComponent<RectTransform>();
                // With anchors and pivot at zero the button covers 0 to 200 pixels on both axes:
                // (150, 150) is on it and (250, 300) is not.
                rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
                rt.pivot = {0.0f, 0.0f};
                rt.sizeDelta = {200.0f, 200.0f};  // the screen's bottom-left corner
                button.AddComponent<Image>();
                button.AddComponent<Button>();
            }
            controller = &world.With<Controller>("controller");
        });
        world.Step();
    }

    Image& Marker(GameObject& canvas, const char* name) {
        GameObject& o = world.Object(name, &canvas);
        o.layer = Layers::UI;
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = {60.0f, 60.0f};
        Image& image = o.AddComponent<Image>();
        image.raycastTarget = false;  // markers must not block the drag under them
        // Markers start hidden, so a marker found enabled later was switched on by the controller.
        image.SetEnabled(false);
        return image;
    }

    // One frame each, with the first finger mirrored into the pointer.
    void Down(glm::vec2 p) {
        // Pointer and touch are both set before the step, so the same frame sees them agree.
        world.rt().input().PointerDown(p);
        world.rt().input().SetTouch(0, TouchPhase::Began, p);
        world.Step();
    }
    void Move(glm::vec2 p) {
        world.rt().input().PointerMove(p);
        world.rt().input().SetTouch(0, TouchPhase::Moved, p);
        world.Step();
    }
    void Up(glm::vec2 p) {
        world.rt().input().PointerUp(p);
        world.rt().input().SetTouch(0, TouchPhase::Ended, p);
        world.Step();
    }

    // The centre comes from the laid-out screen rectangle, not from a raw transform value. A
    // failed lookup is reported here but does not stop the calling test.
    glm::vec2 MarkerCentre(const Image* marker) {
        Rect r;
        EXPECT_TRUE(UiSystem::ScreenRect(marker->gameObject(), world.rt().screenSize(), r));
        return r.center();
    }

    test::GameWorld world;
    UIManager* ui = nullptr;
    Controller* controller = nullptr;
};

TEST_F(ControllerTest, ADragPointsFromTheFingerBackToItsStartAndShowsTheJoystick) {
    Build();
    EXPECT_EQ(Controller::Instance, controller);
    Down({500.0f, 500.0f});
    EXPECT_TRUE(controller->swiping);
    // The start keeps screen x and y with z at zero, even though the drag vector puts the vertical
    // part into z outside 2D mode.
    EXPECT_EQ(controller->swipeStart, glm::vec3(500.0f, 500.0f, 0.0f));
    EXPECT_EQ(controller->dff, glm::vec3(0.0f)) << "the first frame of a drag has no vector";
    EXPECT_TRUE(ui->joystickStart->enabled());
    EXPECT_TRUE(ui->joystickEnd->enabled());
    EXPECT_EQ(MarkerCentre(ui->joystickStart), glm::vec2(500.0f, 500.0f));

    // Start minus finger is (500 - 540, 500 - 530) = (-40, -30).
    Move({540.0f, 530.0f});
    // The screen's vertical drag goes into z.
    EXPECT_EQ(controller->dff, glm::vec3(-40.0f, 0.0f, -30.0f));
    EXPECT_EQ(MarkerCentre(ui->joystickEnd), glm::vec2(540.0f, 530.0f));
    EXPECT_EQ(MarkerCentre(ui->joystickStart), glm::vec2(500.0f, 500.0f));

    Up({540.0f, 530.0f});
    EXPECT_FALSE(controller->swiping);
    EXPECT_FALSE(ui->joystickStart->enabled());
    EXPECT_FALSE(ui->joystickEnd->enabled());
    EXPECT_EQ(controller->dff, glm::vec3(-40.0f, 0.0f, -30.0f)) << "the camera clears it";
}

TEST_F(ControllerTest, TheDragVectorKeepsScreenAxesOnlyIn2DMode) {
    struct Case {
        bool twoD;
        glm::vec2 to;
        glm::vec3 expected;
    };
    // Each vector is start minus finger. From (500, 500) to (480, 460) that is (20, 40), and only
    // the axis that takes the 40 differs between the modes.
    const Case cases[] = {
        {false, {500.0f, 530.0f}, {0.0f, 0.0f, -30.0f}},  // 30 pixels up
        {true, {500.0f, 530.0f}, {0.0f, -30.0f, 0.0f}},
        {true, {480.0f, 460.0f}, {20.0f, 40.0f, 0.0f}},
        {false, {480.0f, 460.0f}, {20.0f, 0.0f, 40.0f}},
    };
    Build();
    for (const Case& c : cases) {
        controller->_2DMode = c.twoD;
        Down({500.0f, 500.0f});
        Move(c.to);
        EXPECT_EQ(controller->dff, c.expected) << "2D " << c.twoD;
        // Releasing ends the drag, so the next case starts afresh on the same controller with the
        // other mode.
        Up(c.to);
    }
}

TEST_F(ControllerTest, TheLimitHoldsTheEndMarkerButNotTheVector) {
    struct Case {
        bool limit;
        float dx;
        float markerDx;
    };
    // The marker offset is cut to 50 pixels and keeps its direction, so -120 becomes -50, while 30
    // is under the limit and stays as it is.
    const Case cases[] = {
        {true, 80.0f, 50.0f}, {true, 30.0f, 30.0f}, {false, 80.0f, 80.0f}, {true, -120.0f, -50.0f}};
    Build();
    controller->limitVal = 50.0f;
    for (const Case& c : cases) {
        controller->limitVals = c.limit;
        Down({500.0f, 500.0f});
        Move({500.0f + c.dx, 500.0f});
        // The vector keeps the full distance: a drag of 80 gives -80 even with the marker held at
        // 50.
        EXPECT_FLOAT_EQ(controller->dff.x, -c.dx);
        const glm::vec2 end = MarkerCentre(ui->joystickEnd);
        EXPECT_FLOAT_EQ(end.x, 500.0f + c.markerDx) << "limit " << c.limit << " dx " << c.dx;
        EXPECT_FLOAT_EQ(end.y, 500.0f);
        Up({500.0f + c.dx, 500.0f});
    }
    // A diagonal stays on the circle.
    controller->limitVals = true;
    Down({500.0f, 500.0f});
    // The offset (60, 80) is 100 pixels long, so the limit of 50 halves it to (30, 40). Clamping
    // each axis on its own would give (50, 50) instead.
    Move({560.0f, 580.0f});
    const glm::vec2 end = MarkerCentre(ui->joystickEnd);
    EXPECT_NEAR(end.x, 530.0f, 1e-3f);
    EXPECT_NEAR(end.y, 540.0f, 1e-3f);
}

TEST_F(ControllerTest, ATouchThatBeginsOnAButtonStartsNoDrag) {
    Build();
    Down({100.0f, 100.0f});
    EXPECT_FALSE(controller->swiping);
    EXPECT_FALSE(ui->joystickStart->enabled());
    Move({600.0f, 600.0f});  // sliding off the button does not start one either
    EXPECT_FALSE(controller->swiping);
    EXPECT_EQ(controller->dff, glm::vec3(0.0f));
    Up({600.0f, 600.0f});
    EXPECT_FALSE(ui->joystickEnd->enabled());
}

TEST_F(ControllerTest, OverTheInterfaceADragKeepsItsLastVector) {
    Build();
    Down({400.0f, 400.0f});
    Move({300.0f, 350.0f});
    EXPECT_EQ(controller->dff, glm::vec3(100.0f, 0.0f, 50.0f));
    // Had this frame counted, the vector would be (250, 0, 250); both it and the end marker must
    // stay as the previous frame left them.
    Move({150.0f, 150.0f});  // over the button
    EXPECT_EQ(controller->dff, glm::vec3(100.0f, 0.0f, 50.0f));
    EXPECT_EQ(MarkerCentre(ui->joystickEnd), glm::vec2(300.0f, 350.0f));
    EXPECT_TRUE(controller->swiping);
    // Off the button the drag goes on from its first start: 400 - 250 = 150 and 400 - 300 = 100.
    Move({250.0f, 300.0f});
    EXPECT_EQ(controller->dff, glm::vec3(150.0f, 0.0f, 100.0f));
    Up({150.0f, 150.0f});  // a release over the interface still ends the drag
    EXPECT_FALSE(controller->swiping);
    EXPECT_FALSE(ui->joystickStart->enabled());
}

TEST_F(ControllerTest, ResetStartsANewDragAtThePointerPressedOrNot) {
    Build();
    // Only the position is set and nothing is pressed, so the drag that follows can come from the
    // reset alone.
    world.rt().input().PointerMove({700.0f, 800.0f});
    controller->reset = true;
    world.Step();
    EXPECT_TRUE(controller->swiping);
    EXPECT_FALSE(controller->reset);
    EXPECT_EQ(controller->swipeStart, glm::vec3(700.0f, 800.0f, 0.0f));
    EXPECT_TRUE(ui->joystickStart->enabled());

    // Mid-drag, a reset moves the start to where the finger is now.
    Down({500.0f, 500.0f});
    Move({520.0f, 500.0f});
    // The flag is set before the move, so the frame that sees the finger at 540 also takes the
    // reset. Without it the vector would be -40.
    controller->reset = true;
    Move({540.0f, 500.0f});
    EXPECT_EQ(controller->swipeStart, glm::vec3(540.0f, 500.0f, 0.0f));
    EXPECT_EQ(controller->dff, glm::vec3(0.0f));
    // The distance now counts from the new start: 540 - 560 = -20.
    Move({560.0f, 500.0f});
    EXPECT_EQ(controller->dff, glm::vec3(-20.0f, 0.0f, 0.0f));
}

TEST_F(ControllerTest, WorksWithoutAnInterfaceManager) {
    Build(false);
    Down({500.0f, 500.0f});
    Move({450.0f, 500.0f});
    EXPECT_EQ(controller->dff, glm::vec3(50.0f, 0.0f, 0.0f));
    Up({450.0f, 500.0f});
    EXPECT_FALSE(controller->swiping);
    EXPECT_FLOAT_EQ(controller->multiply, 0.01f);
}

TEST_F(ControllerTest, ATapInOneFrameBeginsAndEndsTheDrag) {
    Build();
    // Down and Up would each step a frame, so the input is fed directly to put press and release
    // into a single one.
    world.rt().input().PointerDown({500.0f, 500.0f});
    world.rt().input().PointerUp({500.0f, 500.0f});
    world.Step();
    EXPECT_FALSE(controller->swiping);
    // The recorded start proves that the drag did begin; swiping being false would also fit a tap
    // that was ignored.
    EXPECT_EQ(controller->swipeStart, glm::vec3(500.0f, 500.0f, 0.0f));
    EXPECT_FALSE(ui->joystickStart->enabled());
}

}  // namespace
}  // namespace fw
