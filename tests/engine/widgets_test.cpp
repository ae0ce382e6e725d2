// Widget layout on screen and in the world, the pointer raycast order, and button clicks.
#include "engine/widgets.h"

#include <string>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace fw {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Shared helpers for building canvases and elements in a fresh Runtime; gtest constructs the
// fixture anew for each test, so no objects carry over.
class WidgetsTest : public ::testing::Test {
protected:
    // The render mode stays at its default, which these tests rely on being screen space; world
    // canvases set theirs explicitly. A higher sortingOrder puts the canvas on top.
    GameObject& ScreenCanvas(std::string name, int sortingOrder = 0) {
        GameObject& o = rt.CreateObject(std::move(name));
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // An element with an image, centred on its parent unless changed.
    GameObject& Element(std::string name, GameObject& parent, glm::vec2 position, glm::vec2 size,
                        int layer = Layers::UI) {
        GameObject& o = rt.CreateObject(std::move(name), &parent);
        // Objects made without this helper stay on the Default layer, which is how the raycast
        // tests tell the two apart in the hit names.
        o.layer = layer;
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    static RectTransform& Layout(GameObject& o) { return *o.GetComponent<RectTransform>(); }

    // Returns the hits as "name@layer" in the order the raycast lists them, so a test can compare
    // order and layer in one go. It also checks that depth falls strictly from each hit to the
    // next: the topmost has the greatest depth and no two are equal.
    std::vector<std::string> HitNames(glm::vec2 point) {
        std::vector<RaycastResult> hits;
        rt.ui().Raycast(point, rt.screenSize(), hits);
        std::vector<std::string> names;
        for (size_t i = 0; i < hits.size(); ++i) {
            names.push_back(hits[i].gameObject->name + "@" +
                            std::string(Layers::LayerToName(hits[i].layer)));
            if (i > 0) {
                EXPECT_LT(hits[i].depth, hits[i - 1].depth);
            }
        }
        return names;
    }

    Runtime rt{platform::Services{}};
};

// The tolerance is a thousandth of a pixel, since scaled and projected edges come out of float
// arithmetic.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// One layout and the rectangle it must give. Position and size are in canvas units, while screen,
// min and max are in pixels with y growing upwards.
struct LayoutCase {
    const char* name;
    glm::vec2 screen;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    bool inParent;  // inside a centred 400 x 400 parent, through a plain object
    glm::vec2 min, max;
};
// gtest finds this overload by argument type and prints the case name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the case parameter to the shared fixture, which stays free of it for the plain TEST_F
// tests.
class LayoutTest : public WidgetsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ResolvesToScreenPixels) {
    const LayoutCase& c = GetParam();
    rt.SetScreenSize(c.screen);
    GameObject& canvas = ScreenCanvas("canvas");
    GameObject* parent = &canvas;
    // The object in between has no RectTransform, so the element has to be laid out against the
    // frame above it. On the reference screen that frame covers 340 to 740 across and 760 to 1160
    // up.
    if (c.inParent) {
        parent = &rt.CreateObject("plain", &Element("frame", canvas, {0, 0}, {400, 400}));
    }
    GameObject& o = Element("o", *parent, c.position, c.size);
    Layout(o).anchorMin = c.anchorMin;
    Layout(o).anchorMax = c.anchorMax;
    Layout(o).pivot = c.pivot;
    Rect r;
    ASSERT_TRUE(UiSystem::ScreenRect(o, c.screen, r));
    ExpectRect(r, c.min, c.max);
}

// On a screen of this size one canvas unit is one pixel. At 540 x 960 the scale is 0.5, so a 100
// unit square is 50 pixels wide, 245 to 295. At 1920 x 1080 it is 1080 / 1920 = 0.5625: the 10
// unit margin becomes 5.625 pixels and the right edge 1914.375.
const glm::vec2 kReference{1080, 1920};
const glm::vec2 kMid{0.5f};
// The size is added to the span between the anchors: with anchors at 0 and 1 a size of -40 leaves
// 1080 - 40 = 1040 pixels, 20 to 1060. The pivot is the point of the element that sits at the
// anchor plus the position: pivot (0, 1) puts the top left corner on the centre (540, 960), so the
// square reaches right to 640 and down to 860. CornerOfParent starts from the frame's corner, 340
// + 10 = 350.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest,
                         ::testing::Values(LayoutCase{"Centred",
                                                      kReference,
                                                      kMid,
                                                      kMid,
                                                      kMid,
                                                      {0, 0},
                                                      {100, 100},
                                                      false,
                                                      {490, 910},
                                                      {590, 1010}},
                                           LayoutCase{"HalfScreen",
                                                      {540, 960},
                                                      kMid,
                                                      kMid,
                                                      kMid,
                                                      {0, 0},
                                                      {100, 100},
                                                      false,
                                                      {245, 455},
                                                      {295, 505}},
                                           // A landscape window keeps the reference height: 1920
                                           // canvas units tall, 3413.3 wide.
                                           LayoutCase{"LandscapeTopRight",
                                                      {1920, 1080},
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-10, -10},
                                                      {200, 100},
                                                      false,
                                                      {1801.875f, 1018.125f},
                                                      {1914.375f, 1074.375f}},
                                           LayoutCase{"StretchWithMargins",
                                                      kReference,
                                                      {0, 0},
                                                      {1, 1},
                                                      kMid,
                                                      {0, 0},
                                                      {-40, -40},
                                                      false,
                                                      {20, 20},
                                                      {1060, 1900}},
                                           LayoutCase{"CornerOfParent",
                                                      kReference,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {10, 10},
                                                      {50, 50},
                                                      true,
                                                      {350, 770},
                                                      {400, 820}},
                                           LayoutCase{"PivotOffset",
                                                      kReference,
                                                      kMid,
                                                      kMid,
                                                      {0, 1},
                                                      {0, 0},
                                                      {100, 100},
                                                      true,
                                                      {540, 860},
                                                      {640, 960}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetsTest, WorldCanvasProjectsThroughTheMainCamera) {
    GameObject& eye = rt.CreateObject("camera");
    eye.transform.localPosition = {0, 0, -10};
    const Camera& camera = eye.AddComponent<Camera>();
    GameObject& sign = rt.CreateObject("sign");
    auto& canvas = sign.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    sign.AddComponent<RectTransform>().sizeDelta = {200, 100};  // 2 x 1 world units
    sign.AddComponent<Image>();
    // A world canvas has 100 units to one world unit, so position 50 and size 20 put the badge
    // between 0.4 and 0.6 along x.
    GameObject& badge = Element("badge", sign, {50, 0}, {20, 20});

    const glm::vec2 screen = rt.screenSize();
    // Expected corners go through the same camera, so the test holds whatever its field of view
    // is.
    auto project = [&](glm::vec3 world) {
        return glm::vec2(camera.WorldToScreenPoint(world, screen));
    };
    Rect r;
    ASSERT_TRUE(UiSystem::ScreenRect(sign, screen, r));
    ExpectRect(r, project({-1, -0.5f, 0}), project({1, 0.5f, 0}));
    // The sign stands straight ahead of the camera, so its centre falls on the middle of the 1080
    // pixel wide screen.
    EXPECT_NEAR(r.center().x, 540, 1e-3f);
    ASSERT_TRUE(UiSystem::ScreenRect(badge, screen, r));
    ExpectRect(r, project({0.4f, -0.1f, 0}), project({0.6f, 0.1f, 0}));
    // The child is listed before the sign that contains it, as it lies on top.
    EXPECT_EQ(HitNames(project({0.5f, 0, 0})),
              (std::vector<std::string>{"badge@UI", "sign@Default"}));

    // The camera sits at z = -10 and looks towards +z. Without a check for this, dividing by a
    // negative depth could still give a rectangle on screen, so both the layout and the raycast
    // have to refuse it.
    sign.transform.localPosition = {0, 0, -20};  // behind the camera
    EXPECT_FALSE(UiSystem::ScreenRect(sign, screen, r));
    EXPECT_TRUE(HitNames(screen * 0.5f).empty());
}

// The expected order has three levels: screen canvases come before world ones, a higher
// sortingOrder before a lower one, and a nearer world canvas before a farther one. Within a canvas
// a child comes before its parent and a later sibling before an earlier one.
TEST_F(WidgetsTest, RaycastListsTopmostFirstWithLayers) {
    GameObject& eye = rt.CreateObject("camera");
    eye.transform.localPosition = {0, 0, -10};
    eye.AddComponent<Camera>();
    // Both signs lie on the camera's axis, 15 and 10 units away, so a ray through the middle of
    // the screen meets both.
    for (auto [name, z] : {std::pair{"farSign", 5.0f}, std::pair{"nearSign", 0.0f}}) {
        GameObject& sign = rt.CreateObject(name);
        sign.transform.localPosition = {0, 0, z};
        sign.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
        sign.AddComponent<RectTransform>().sizeDelta = {100, 100};
        sign.AddComponent<Image>();
    }
    GameObject& hud = ScreenCanvas("hud");
    // The zero size matters once the anchors below are stretched: the element then fills the
    // canvas exactly.
    GameObject& background = Element("background", hud, {0, 0}, {0, 0});
    Layout(background).anchorMin = {0, 0};
    Layout(background).anchorMax = {1, 1};
    GameObject& panel = Element("panel", hud, {0, 0}, {400, 400});
    // The label now carries both an Image and a Text, yet it must appear only once in the hits.
    Element("label", panel, {0, 0}, {100, 100}).AddComponent<Text>();
    // This element and the next both cover the tested point, so they would show up in the list if
    // inactive objects or images with raycastTarget off were not skipped.
    Element("hidden", hud, {0, 0}, {1000, 1000}).SetActive(false);
    Element("decor", hud, {0, 0}, {1000, 1000}).GetComponent<Image>()->raycastTarget = false;
    // Made later but sorted below the hud.
    Element("backdrop", ScreenCanvas("under", -1), {0, 0}, {1000, 1000});

    EXPECT_EQ(HitNames({540, 960}),
              (std::vector<std::string>{"label@UI", "panel@UI", "background@UI", "backdrop@UI",
                                        "nearSign@Default", "farSign@Default"}));
    // The panel starts at x = 340 and the backdrop at 540 - 500 = 40, so at x = 10 only the
    // stretched background is left.
    EXPECT_EQ(HitNames({10, 10}), (std::vector<std::string>{"background@UI"}));
}

// Named pointer targets, turned into screen positions by ButtonFixture::Point.
enum class At { Buy, Sell, Nothing };

// One press and release with the clicks each button must count. The last field is the number of
// taps on a button that is not interactable; it defaults to 0, so only the case that expects one
// has to give it.
struct ClickCase {
    const char* name;
    At press, release;
    bool interactable, covered;
    int buyClicks, sellClicks;
    int lockedTaps = 0;
};
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

// A scene with two buttons and a hidden popup that can cover one of them. It takes no parameter,
// so the table of cases and the single tests can share it.
class ButtonFixture : public WidgetsTest {
protected:
    void SetUp() override {
        GameObject& hud = ScreenCanvas("hud");
        GameObject& buyObject = Element("buy", hud, {0, 200}, {300, 100});
        buy = &buyObject.AddComponent<Button>();
        buy->onClick = [this] { ++handled; };
        // The caption has an image of its own and lies over the middle of the button, where the
        // tests press. The hit is therefore on the child, and the click has to find its way to the
        // Button on the parent.
        Element("caption", buyObject, {0, 0}, {200, 60}).AddComponent<Text>();
        sell = &Element("sell", hud, {0, -200}, {300, 100}).AddComponent<Button>();
        // Its canvas sorts above the hud. The popup spans 960 to 1360 up the screen, which hides
        // the buy button at 1110 to 1210 but not the sell button at 710 to 810.
        cover = &Element("popup", ScreenCanvas("popups", 1), {0, 200}, {400, 400});
        cover->SetActive(false);
    }
    // The reference screen's centre is (540, 960) and the buttons sit 200 above and below it. The
    // point (10, 10) is outside both.
    static glm::vec2 Point(At at) {
        switch (at) {
            case At::Buy:
                return {540, 1160};
            case At::Sell:
                return {540, 760};
            case At::Nothing:
                return {10, 10};
        }
        // No enumerator gets here; the return gives every path a value.
        return {};
    }
    // Gives each pointer change a frame of its own. The move to the corner in between takes the
    // pointer off the button, so a click must depend on where it went down and came up, not on the
    // path.
    void PressAndRelease(At press, At release) {
        rt.input().PointerDown(Point(press));
        rt.Step(kStep);
        rt.input().PointerMove({0, 0});
        rt.Step(kStep);
        rt.input().PointerUp(Point(release));
        rt.Step(kStep);
    }

    // Filled in by SetUp. The objects belong to rt, so the fixture never deletes them.
    Button* buy = nullptr;
    Button* sell = nullptr;
    GameObject* cover = nullptr;
    int handled = 0;
};

class ButtonTest : public ButtonFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonTest, ClicksOnPressAndReleaseOverTheSameInteractableButton) {
    const ClickCase& c = GetParam();
    buy->interactable = c.interactable;
    cover->SetActive(c.covered);
    PressAndRelease(c.press, c.release);
    EXPECT_EQ(buy->clickCount(), c.buyClicks);
    // The handler must run once for each counted click, no more and no less.
    EXPECT_EQ(handled, c.buyClicks);
    EXPECT_EQ(sell->clickCount(), c.sellClicks);
    EXPECT_EQ(rt.ui().lockedTaps(), c.lockedTaps);
    EXPECT_EQ(rt.ui().lastLockedTap(), c.lockedTaps > 0 ? buy : nullptr);
}

// In the two crossed cases neither button may click, whichever was pressed first. With the popup
// shown, the press lands on the popup, so it counts neither as a click nor as a locked tap.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonTest,
    ::testing::Values(ClickCase{"SameButton", At::Buy, At::Buy, true, false, 1, 0},
                      ClickCase{"OtherButton", At::Sell, At::Sell, true, false, 0, 1},
                      ClickCase{"PressBuyReleaseSell", At::Buy, At::Sell, true, false, 0, 0},
                      ClickCase{"PressSellReleaseBuy", At::Sell, At::Buy, true, false, 0, 0},
                      ClickCase{"PressNothingReleaseBuy", At::Nothing, At::Buy, true, false, 0, 0},
                      ClickCase{"NotInteractable", At::Buy, At::Buy, false, false, 0, 0, 1},
                      ClickCase{"CoveredByAPopup", At::Buy, At::Buy, true, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Feedback reads which button's handler runs (a purchase pops the button that bought).
TEST_F(ButtonFixture, TheClickingButtonIsKnownOnlyWhileItsHandlerRuns) {
    Button* seen = nullptr;
    buy->onClick = [&] { seen = rt.ui().clicking(); };
    PressAndRelease(At::Buy, At::Buy);
    EXPECT_EQ(seen, buy);
    EXPECT_EQ(rt.ui().clicking(), nullptr);
    buy->Click();  // called directly, as code does: no tap is behind it
    // The tap had left buy in seen, so a null here proves that the handler ran again and found no
    // clicking button.
    EXPECT_EQ(seen, nullptr);
}

TEST_F(ButtonFixture, PressIsForgottenWhenTheButtonIsHidden) {
    rt.input().PointerDown(Point(At::Buy));
    rt.Step(kStep);
    // Hidden and shown again with no frame in between, so the press must be dropped by the change
    // itself; a check made once per frame would see an active button and count the release.
    buy->gameObject().SetActive(false);
    buy->gameObject().SetActive(true);
    rt.input().PointerUp(Point(At::Buy));
    rt.Step(kStep);
    EXPECT_EQ(buy->clickCount(), 0);
}

TEST_F(ButtonFixture, HandlerMayReplaceItself) {
    std::string seen;
    // Assigning to onClick destroys the function it held. The word is 64 characters long, more
    // than common string implementations keep inline, so reading it from a destroyed handler would
    // touch freed memory.
    buy->onClick = [this, &seen, word = std::string(64, 'x')] {
        buy->onClick = [&seen] { seen += "second"; };
        seen += word.substr(0, 5);  // still alive: the running handler was moved out first
    };
    buy->Click();
    buy->Click();
    EXPECT_EQ(seen, "xxxxxsecond");
    EXPECT_EQ(buy->clickCount(), 2);
}

TEST_F(WidgetsTest, ValueSettersClampAndNotifyOnChange) {
    auto& slider = rt.CreateObject("slider").AddComponent<Slider>();
    slider.minValue = 1;
    slider.maxValue = 3;
    // Written directly and before the callback is set, so the first SetValue has a known value to
    // differ from.
    slider.value = 1;
    std::vector<float> sliderSeen;
    slider.onValueChanged = [&](float v) { sliderSeen.push_back(v); };
    // 2 is a change, the second 2 is not, 9 is clamped to 3 and -4 to 1: four calls, three
    // notifications.
    for (float v : {2.0f, 2.0f, 9.0f, -4.0f}) slider.SetValue(v);
    EXPECT_EQ(sliderSeen, (std::vector<float>{2, 3, 1}));

    auto& dropdown = rt.CreateObject("dropdown").AddComponent<Dropdown>();
    dropdown.options = {"low", "mid", "high"};
    std::vector<int> dropdownSeen;
    dropdown.onValueChanged = [&](int v) { dropdownSeen.push_back(v); };
    // 7 is clamped to the last index, 2. The second 7 clamps to the same index and so stays
    // silent, and -1 becomes 0.
    for (int v : {1, 7, 7, -1}) dropdown.SetValue(v);
    EXPECT_EQ(dropdownSeen, (std::vector<int>{1, 2, 0}));
    // With no options there is no valid index, and the value must still come out as 0 rather than
    // -1 or 5.
    dropdown.options.clear();
    dropdown.SetValue(5);
    EXPECT_EQ(dropdown.value, 0);
}

}  // namespace
}  // namespace fw
