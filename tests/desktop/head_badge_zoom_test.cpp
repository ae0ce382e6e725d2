// A bought line shows a badge over every head; at the opening view, which frames the whole line,
// they are tap-sized, and zoomed in as far as a pinch goes their prices read at the floor signs'
// height, measured as the painter draws them (a price too wide for its plate shrinks).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "bought_lines.h"
#include "camera/cam_scroll_script.h"
#include "cap_height.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "desktop/font_atlas.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "runtime_world.h"

namespace fw::desktop {
namespace {

// Buys a factory's shown lines, zooms the camera to its narrowest view and measures the price on
// each head badge that is fully on screen. OpenBought prepares the scene; the test then walks the
// live object tree and passes each price label to PaintedCap, which combines the font's text width
// with the label's canvas and the camera. Both the real price and a wide sample must reach the
// same minimum height, and without a font SetUp skips the test.
class HeadBadgeZoomTest : public ::testing::Test, protected test::RuntimeWorld {
protected:
    HeadBadgeZoomTest() : RuntimeWorld(9) { rt().SetBuildList(content::BuildList()); }

    void SetUp() override {
        std::string error;
        const auto path = FontAtlas::FindDefaultFont();
        if (path.empty() || !font_.Load(path, error)) GTEST_SKIP() << "no font: " << error;
    }

    void OpenBought(glm::vec2 screen, int factory) {
        rt().SetScreenSize(screen);
        rt().LoadScene(factory);
        Step(5);
        ASSERT_GT(test::BuyShownLines(rt()), 0);
        GameManager::Instance->coinCount = 0.0f;
        Step(5);
        // The scene is built again after the purchases, so the badges measured belong to a floor
        // loaded with its lines already bought.
        rt().LoadScene(factory);
        Step(5);
    }

    // The cap height of `text` as drawn on `label`'s plate, in screen pixels.
    float PaintedCap(const GameObject& label, const std::string& text, glm::vec2 screen) {
        const Text& t = *label.GetComponent<Text>();
        const Canvas& canvas = *UiSystem::CanvasOf(label);
        Rect box;
        EXPECT_TRUE(UiSystem::CanvasRect(label, screen, box));
        // Width measures at kBakePixels, so the result is scaled to the label's own font size.
        const float natural =
            font_.Width(text) * static_cast<float>(t.fontSize) / FontAtlas::kBakePixels;
        // Text is only ever shrunk: a 150-wide price on a 120-wide plate gets 0.8, while a short
        // one stays at 1.
        const float fit = std::min(1.0f, box.size().x / natural);
        return test::ScreenCapHeight(*rt().mainCamera(), canvas, box.center(),
                                     static_cast<float>(t.fontSize) * fit, screen);
    }

    FontAtlas font_;
};

TEST_F(HeadBadgeZoomTest, PricesReadZoomedIn) {
    for (int factory = 1; factory <= 4; ++factory) {
        for (glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(1080, 1920)}) {
            OpenBought(screen, factory);
            Camera& cam = *rt().mainCamera();
            const auto* scroll = cam.gameObject().GetComponent<CamScrollScript>();
            ASSERT_NE(scroll, nullptr);
            cam.fieldOfView = scroll->minPov;
            Step(2);
            // The bar scales with the screen: about 17.5 px at 960 high and 34.9 px at 1920.
            const float bar = screen.y / 55.0f;
            int measured = 0;
            float lowest = 1e9f, widest = 1e9f;
            // A std::function lets the lambda call itself by name; returning at an inactive object
            // also leaves out everything beneath it.
            std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
                if (!o.activeInHierarchy()) return;
                Rect r;
                // The order matters: the parent is checked for null before its name is read, and
                // ScreenRect fills r before its edges are compared. rfind at position 0 is a
                // prefix test, so any name starting with "HeadSign" matches.
                if (o.name == "Buy" && o.parent() != nullptr &&
                    o.parent()->name.rfind("HeadSign", 0) == 0 &&
                    UiSystem::ScreenRect(o, screen, r) && r.min.x >= 0 && r.min.y >= 0 &&
                    r.max.x <= screen.x && r.max.y <= screen.y) {
                    const GameObject& price = *o.child(0);
                    const std::string& text = price.GetComponent<Text>()->text;
                    ++measured;
                    const float cap = PaintedCap(price, text, screen);
                    EXPECT_GE(cap, bar) << "factory " << factory << " \"" << text << "\"";
                    lowest = std::min(lowest, cap);
                    // The widest a price in millions reads.
                    widest = std::min(widest, PaintedCap(price, "$888.8M", screen));
                }
                for (int i = 0; i < o.childCount(); ++i) visit(*o.child(i));
            };
            for (GameObject* root : rt().roots()) visit(*root);
            // Without this count, a view with no badges would pass, as widest would still hold its
            // starting 1e9.
            EXPECT_GE(measured, 10) << "factory " << factory;
            EXPECT_GE(widest, bar) << "factory " << factory;
            std::printf(
                "factory %d at %gx%g, fov %g: %d badges, price cap %.1f px, \"$888.8M\" "
                "%.1f px (needs %.1f)\n",
                factory, screen.x, screen.y, cam.fieldOfView, measured, lowest, widest, bar);
        }
    }
}

}  // namespace
}  // namespace fw::desktop
