// Slider drags and dropdown lists under the pointer, and what they keep from the game.
#include "desktop/widget_input.h"

#include <gtest/gtest.h>

#include "desktop/ui_painter.h"
#include "engine/runtime.h"

namespace fw::desktop {
namespace {

// Builds a canvas with one slider and one dropdown, drives them with pointer positions and checks
// their values. PointerDown and PointerUp return true when the event is to be kept from the game;
// a press on the slider returns false and still starts a drag. WidgetInput remembers the drag and
// the open list between calls, so the result of a press depends on the calls before it.
class WidgetInputTest : public ::testing::Test {
protected:
    // A 1080 x 1920 screen, so canvas units are pixels.
    void SetUp() override {
        rt.SetScreenSize({1080, 1920});
        rt.BeginBuild();
        GameObject& canvas = rt.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        slider = &Widget<Slider>(canvas, "Slider", {540, 1500}, {600, 80});
        slider->minValue = 10.0f;
        slider->maxValue = 20.0f;
        slider->value = 15.0f;
        dropdown = &Widget<Dropdown>(canvas, "Dropdown", {540, 1000}, {400, 100});
        dropdown->options = {"one", "two", "three"};
        rt.EndBuild();
    }
    // With both anchors at the parent's lower left corner, anchoredPosition is the widget's centre
    // in canvas units. The slider at (540, 1500) with size (600, 80) covers x 240 to 840 and y
    // 1460 to 1540, the rectangle its test lays out.
    template <class T>
    T& Widget(GameObject& parent, const char* name, glm::vec2 centre, glm::vec2 size) {
        GameObject& o = rt.CreateObject(name, &parent);
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = glm::vec2(0.0f);
        r.anchoredPosition = centre;
        r.sizeDelta = size;
        o.AddComponent<Image>();
        return o.AddComponent<T>();
    }
    void Click(glm::vec2 p, bool expectTaken) {
        EXPECT_EQ(widgets.PointerDown(rt, p), expectTaken);
        EXPECT_EQ(widgets.PointerUp(rt, p), expectTaken);
    }

    Runtime rt{platform::Services{}};
    WidgetInput widgets;
    Slider* slider = nullptr;
    Dropdown* dropdown = nullptr;
};

TEST_F(WidgetInputTest, SliderFollowsTheDragAlongItsTrackAndClamps) {
    const Rect track = LayoutSlider(Rect{{240, 1460}, {840, 1540}}).track;
    EXPECT_FALSE(widgets.PointerDown(rt, {track.center().x, 1500})) << "the game still sees it";
    EXPECT_NEAR(slider->value, 15.0f, 1e-4f);
    EXPECT_EQ(widgets.dragging(), slider);
    widgets.PointerMove(rt, {track.min.x + track.size().x * 0.25f, 1700});  // off the widget
    // A quarter of the way from 10 to 20 is 12.5; the height of 1700 is outside the slider and
    // must not end the drag.
    EXPECT_NEAR(slider->value, 12.5f, 1e-3f);
    widgets.PointerMove(rt, {2000, 1500});
    // Past the right end the value stops at the maximum.
    EXPECT_EQ(slider->value, 20.0f);
    // The release position counts as a last move: x = 0 is left of the track, so the value falls
    // to the minimum of 10.
    widgets.PointerUp(rt, {0, 1500});
    EXPECT_EQ(slider->value, 10.0f);
    EXPECT_EQ(widgets.dragging(), nullptr);
    widgets.PointerMove(rt, {track.center().x, 1500});
    EXPECT_EQ(slider->value, 10.0f) << "released";
}

TEST_F(WidgetInputTest, DropdownOpensChoosesAndClosesWhileHoldingThePointer) {
    // The opening click is not taken from the game, and its release must leave the list open.
    Click({540, 1000}, false);
    ASSERT_EQ(widgets.open(), dropdown);
    ASSERT_EQ(widgets.rows().size(), 3u);
    // The box is 100 high around y = 1000, so its lower edge is at 950; y grows upwards.
    EXPECT_LE(widgets.rows()[0].max.y, 950.0f) << "the list opens below the box";

    // A press outside closes it and stays out of the game; the value is kept.
    Click({100, 100}, true);
    EXPECT_EQ(widgets.open(), nullptr);
    EXPECT_EQ(dropdown->value, 0);

    Click({540, 1000}, false);
    // No row has index -1, so the check below fails if the callback was not run.
    int chosen = -1;
    dropdown->onValueChanged = [&](int v) { chosen = v; };
    Click(widgets.rows()[2].center(), true);
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(widgets.open(), nullptr);
}

TEST_F(WidgetInputTest, HiddenDropdownLetsGoOfItsList) {
    Click({540, 1000}, false);
    ASSERT_EQ(widgets.open(), dropdown);
    dropdown->gameObject().SetActive(false);
    // The list is let go here, at the next Revalidate after the dropdown was hidden.
    widgets.Revalidate(rt);
    EXPECT_EQ(widgets.open(), nullptr);
    // With the list still open this press outside it would have been taken.
    EXPECT_FALSE(widgets.PointerDown(rt, {100, 100}));
}

}  // namespace
}  // namespace fw::desktop
