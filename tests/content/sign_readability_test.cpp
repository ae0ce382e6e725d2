// The floor's buy signs at the opening view of a fresh factory and at the office site, measured
// through the camera as a player's phone shows them: price text tall enough to read, buttons
// big enough to hit, text that stands out from its own plate in the affordable and the locked
// look, nothing cut at the screen's edge and none under a heads-up button.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "bought_lines.h"
#include "camera/cam_scroll_script.h"
#include "camera/sign_zoom_script.h"
#include "cap_height.h"
#include "content/scenes.h"
#include "engine/game_object.h"
#include "engine/palette.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "runtime_world.h"

namespace fw::content {
namespace {

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(glm::vec3 c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec3 Over(const Color& top, glm::vec3 below) {
    return glm::mix(below, glm::vec3(top), top.a);
}

struct Figures {
    float capPx = 1e9f, tapPx = 1e9f, contrast = 1e9f, lockedContrast = 1e9f;
    int signs = 0, headSigns = 0;
};

class SignReadabilityTest : public ::testing::Test, protected test::RuntimeWorld {
protected:
    // Fresh: no factory bought yet, so every floor shows its new factory's sign.
    SignReadabilityTest() : RuntimeWorld(9) { rt().SetBuildList(BuildList()); }

    void Open(glm::vec2 screen, int factory = 1) {
        screen_ = screen;
        rt().SetScreenSize(screen);
        rt().SetSafeInsets(insets_);
        safe_ = SafeRect(insets_, screen);
        rt().LoadScene(factory);
        Step(5);
        const GameObject* floor = rt().Find("Floor");
        ASSERT_NE(floor, nullptr);
        floorColour_ = glm::vec3(floor->GetComponent<MeshRenderer>()->sharedMaterial->color);
        hud_.clear();
        for (GameObject* root : rt().roots()) CollectHud(*root);
    }

    // Every shown line with all five lanes, every machine and every head bought, then the
    // factory opened again at its own starting view.
    void BuyShownLines(int factory) {
        ASSERT_GT(test::BuyShownLines(rt()), 0);
        Step(5);
        Open(screen_, factory);
    }

    // Screen rectangles of the heads-up buttons and panels, also of the buttons that show up
    // later in a game (hidden themselves, under a shown parent); full-screen layers aside.
    void CollectHud(const GameObject& o) {
        const bool shown = o.activeInHierarchy();
        const bool later = !o.activeSelf() && o.parent() != nullptr &&
                           o.parent()->activeInHierarchy() && ShowsUpLater(o.name);
        if (!shown && !later) return;
        const Canvas* canvas = UiSystem::CanvasOf(o);
        const Image* image = o.GetComponent<Image>();
        const bool solid = image != nullptr && image->enabled() && image->color.a > 0.5f;
        if ((o.GetComponent<Button>() != nullptr || solid) && canvas != nullptr &&
            canvas->renderMode == Canvas::RenderMode::ScreenSpace) {
            Rect r;
            const float area = screen_.x * screen_.y;
            if (UiSystem::ScreenRect(o, screen_, r) && r.size().x * r.size().y < 0.5f * area)
                hud_.push_back({r, o.name});
        }
        if (!shown) return;
        for (int i = 0; i < o.childCount(); ++i) CollectHud(*o.child(i));
    }

    // The standing buttons that a game reveals as it goes (not the popups' own buttons).
    static bool ShowsUpLater(const std::string& name) {
        for (const char* prefix :
             {"RewardBt", "Product", "UpgradeBt", "OfficeBt", "ChangeFactoryBt"})
            if (name.rfind(prefix, 0) == 0) return true;
        return false;
    }

    static bool Overlap(const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }

    // The plate a text is read against: the nearest image at or above it, over the floor.
    glm::vec3 Plate(const GameObject& text, bool locked) const {
        std::vector<const Image*> images;
        for (const GameObject* o = &text; o != nullptr; o = o->parent()) {
            if (const Image* image = o->GetComponent<Image>(); image && image->enabled())
                images.push_back(image);
            if (o->GetComponent<Canvas>() != nullptr) break;
        }
        glm::vec3 colour = floorColour_;
        for (auto it = images.rbegin(); it != images.rend(); ++it) {
            colour = Over(locked ? palette::LockedPlate((*it)->color) : (*it)->color, colour);
        }
        return colour;
    }

    // Every shown button and text of a world-space sign that reaches into the screen.
    void Measure(const GameObject& o, Figures& f) {
        if (!o.activeInHierarchy()) return;
        const Canvas* canvas = UiSystem::CanvasOf(o);
        if (canvas != nullptr && canvas->renderMode == Canvas::RenderMode::WorldSpace) {
            if (o.GetComponent<Button>() != nullptr) MeasureButton(o, f);
            if (const Text* text = o.GetComponent<Text>(); text && !text->text.empty())
                MeasureText(*text, *canvas, f);
        }
        for (int i = 0; i < o.childCount(); ++i) Measure(*o.child(i), f);
    }

    bool OnScreen(const GameObject& o, Rect& r) const {
        return UiSystem::ScreenRect(o, screen_, r) && Overlap(r, Rect{{0.0f, 0.0f}, screen_});
    }

    // The station (or other root child) a sign belongs to.
    static std::string Owner(const GameObject& o) {
        const GameObject* at = &o;
        while (at->parent() != nullptr && at->parent()->parent() != nullptr &&
               at->name.rfind("Station", 0) != 0)
            at = at->parent();
        return at->name;
    }

    static std::string Where(const GameObject& o) {
        return (o.parent() != nullptr ? o.parent()->name + "/" : "") + o.name;
    }

    void MeasureButton(const GameObject& button, Figures& f) {
        Rect r;
        if (!OnScreen(button, r)) return;
        const std::string where = Where(button);
        ++f.signs;
        EXPECT_TRUE(r.min.x >= safe_.min.x && r.min.y >= safe_.min.y && r.max.x <= safe_.max.x &&
                    r.max.y <= safe_.max.y)
            << where << " is cut at the screen's edge";
        for (const HudRect& hud : hud_)
            EXPECT_FALSE(Overlap(r, hud.rect)) << where << " is under the HUD's " << hud.name;
        const float tap = std::min(r.size().x, r.size().y);
        EXPECT_GE(tap, screen_.x / 12.0f) << where;
        if (button.parent() != nullptr && button.parent()->name.rfind("HeadSign", 0) == 0) {
            ++f.headSigns;
            heads_.push_back({r, where + " of " + button.parent()->parent()->parent()->name});
        }
        f.tapPx = std::min(f.tapPx, tap);
    }

    void MeasureText(const Text& text, const Canvas& canvas, Figures& f) {
        const GameObject& t = text.gameObject();
        Rect r;
        if (!OnScreen(t, r)) return;
        const std::string where = Where(t) + " \"" + text.text + "\"";
        const float normal = Contrast(glm::vec3(text.color), Plate(t, false));
        const float locked = Contrast(glm::vec3(palette::LockedText(text.color)), Plate(t, true));
        EXPECT_GE(normal, 4.5f) << where;
        EXPECT_GE(locked, 4.5f) << where << " locked";
        f.contrast = std::min(f.contrast, normal);
        f.lockedContrast = std::min(f.lockedContrast, locked);
        if (text.text.find('$') == std::string::npos) return;
        Rect box;
        ASSERT_TRUE(UiSystem::CanvasRect(t, screen_, box));
        const float cap = test::ScreenCapHeight(*rt().mainCamera(), canvas, box.center(),
                                                static_cast<float>(text.fontSize), screen_);
        EXPECT_GE(cap, screen_.y / 55.0f) << where << " cap height";
        f.capPx = std::min(f.capPx, cap);
    }

    Figures MeasureView(const char* view) {
        Figures f;
        heads_.clear();
        for (GameObject* root : rt().roots()) Measure(*root, f);
        std::printf(
            "%s %gx%g: %d buttons (%d on heads), smallest price cap %.1f px (needs %.1f), smallest "
            "tap side "
            "%.0f px (needs %.0f), lowest contrast %.2f, locked %.2f\n",
            view, screen_.x, screen_.y, f.signs, f.headSigns, f.capPx, screen_.y / 55.0f, f.tapPx,
            screen_.x / 12.0f, f.contrast, f.lockedContrast);
        return f;
    }

    glm::vec2 screen_{1080.0f, 1920.0f};
    // A notch and a home bar: a sign that reaches into the screen must lie clear of them.
    ScreenInsets insets_;
    Rect safe_{glm::vec2(0.0f), screen_};
    glm::vec3 floorColour_{0.8f};
    struct HudRect {
        Rect rect;
        std::string name;
    };
    std::vector<HudRect> hud_;
    std::vector<HudRect> heads_;
};

const glm::vec2 kSizes[] = {{540.0f, 960.0f}, {1080.0f, 1920.0f}};

// A fresh factory's opening view, bare and under a phone's notch and home bar (an island-notched
// phone's, at 540 wide): the floor moves down with the heads-up display, which keeps out of
// them, so neither covers the other.
TEST_F(SignReadabilityTest, OpeningView) {
    struct View {
        const char* label;
        // At 540 wide; they grow with the screen.
        float top, bottom;
    };
    for (const View view :
         {View{"opening view", 0.0f, 0.0f}, View{"under a notch", 66.0f, 38.0f}}) {
        for (int factory = 1; factory <= 4; ++factory) {
            for (glm::vec2 size : kSizes) {
                const float k = size.x / 540.0f;
                insets_ = {view.top * k, 0.0f, view.bottom * k, 0.0f};
                Open(size, factory);
                SCOPED_TRACE(std::string(view.label) + ", factory " + std::to_string(factory));
                EXPECT_GE(MeasureView(view.label).signs, 8);
            }
        }
    }
}

// Every head of a line has its own badge: with all of them on show they are big enough to hit,
// stay clear of each other and off the floor's buttons at every zoom, and their prices stand
// out from their plates in both looks. At the opening view, which frames the whole line, their
// prices are under the floor signs' cap height (14 px of 17.5 at 540x960); zoomed in they reach
// it (the desktop suite measures that with the painter's font).
TEST_F(SignReadabilityTest, HeadBadgesOfABoughtLineKeepApart) {
    for (int factory = 1; factory <= 4; ++factory) {
        for (glm::vec2 size : kSizes) {
            Open(size, factory);
            BuyShownLines(factory);
            Camera& cam = *rt().mainCamera();
            const auto* scroll = cam.gameObject().GetComponent<CamScrollScript>();
            ASSERT_NE(scroll, nullptr);
            const float opening = cam.fieldOfView;
            for (const float fov : {opening, scroll->minPov, scroll->maxPov}) {
                cam.fieldOfView = fov;
                Step(2);
                SCOPED_TRACE("factory " + std::to_string(factory) + " at " +
                             std::to_string(static_cast<int>(size.x)) + ", field of view " +
                             std::to_string(fov));
                heads_.clear();
                std::vector<HudRect> floorSigns;
                std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
                    if (!o.activeInHierarchy()) return;
                    Rect r;
                    const Canvas* canvas = UiSystem::CanvasOf(o);
                    const bool onHead =
                        o.parent() != nullptr && o.parent()->name.rfind("HeadSign", 0) == 0;
                    if (!onHead && o.GetComponent<Button>() != nullptr && canvas != nullptr &&
                        canvas->renderMode == Canvas::RenderMode::WorldSpace && OnScreen(o, r))
                        floorSigns.push_back({r, Where(o) + " of " + Owner(o)});
                    if (o.name == "Buy" && onHead && OnScreen(o, r)) {
                        heads_.push_back({r, Where(o) + " of " + Owner(o)});
                        if (fov == opening) {
                            EXPECT_GE(std::min(r.size().x, r.size().y), screen_.x / 12.0f)
                                << heads_.back().name;
                        }
                        const GameObject* price = o.child(0);
                        const Text* text = price != nullptr ? price->GetComponent<Text>() : nullptr;
                        ASSERT_NE(text, nullptr);
                        EXPECT_GE(Contrast(glm::vec3(text->color), Plate(*price, false)), 4.5f);
                        EXPECT_GE(Contrast(glm::vec3(palette::LockedText(text->color)),
                                           Plate(*price, true)),
                                  4.5f);
                    }
                    for (int i = 0; i < o.childCount(); ++i) visit(*o.child(i));
                };
                for (GameObject* root : rt().roots()) visit(*root);
                EXPECT_GE(heads_.size(), fov == scroll->minPov ? 10u : 20u);
                for (size_t i = 0; i < heads_.size(); ++i) {
                    for (size_t j = i + 1; j < heads_.size(); ++j)
                        EXPECT_FALSE(Overlap(heads_[i].rect, heads_[j].rect))
                            << heads_[i].name << " overlaps " << heads_[j].name;
                    for (const HudRect& sign : floorSigns)
                        EXPECT_FALSE(Overlap(heads_[i].rect, sign.rect))
                            << heads_[i].name << " overlaps " << sign.name;
                }
            }
        }
    }
}

TEST_F(SignReadabilityTest, OfficeSite) {
    for (glm::vec2 size : kSizes) {
        Open(size);
        CamScrollScript* scroll = rt().mainCamera()->gameObject().GetComponent<CamScrollScript>();
        ASSERT_NE(scroll, nullptr);
        scroll->GoToOffice();
        RunSeconds(1.5f);
        EXPECT_GE(MeasureView("office").signs, 3);
    }
}

// The gold "+$" of payouts and head pop-ups reads against its plate over the light floor, in
// every factory (the pop-ups are hidden between payouts, so they are found unshown).
TEST_F(SignReadabilityTest, PayoutPopUpsStandOutFromTheFloor) {
    for (int factory = 1; factory <= 4; ++factory) {
        Open(kSizes[0], factory);
        int popups = 0;
        float lowest = 1e9f;
        std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
            const GameObject* holder = o.parent() != nullptr ? o.parent()->parent() : nullptr;
            const Text* text = o.GetComponent<Text>();
            if (text != nullptr && holder != nullptr &&
                (holder->name == "Popup" || holder->name.rfind("Earning", 0) == 0)) {
                ++popups;
                lowest = std::min(lowest, Contrast(glm::vec3(text->color), Plate(o, false)));
            }
            for (int i = 0; i < o.childCount(); ++i) visit(*o.child(i));
        };
        for (GameObject* root : rt().roots()) visit(*root);
        EXPECT_GT(popups, 0) << "factory " << factory;
        EXPECT_GE(lowest, 4.5f) << "factory " << factory;
        if (factory == 1) std::printf("pop-ups: %d, lowest contrast %.2f\n", popups, lowest);
    }
}

// Pinching out shrinks the floor; the signs grow part of the way back, within their limit, and
// pinching in shrinks them no further than theirs.
TEST_F(SignReadabilityTest, SignsFollowTheZoomWithinLimits) {
    Open(kSizes[0]);
    GameObject* sign = rt().Find("Sign");
    ASSERT_NE(sign, nullptr);
    Canvas* canvas = sign->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    Camera& cam = *rt().mainCamera();
    const float base = cam.fieldOfView;
    const float scale = canvas->worldScale;
    struct Case {
        float fov;
        float factor;
    };
    for (const Case c :
         {Case{base, 1.0f},
          Case{70.0f, std::sqrt(std::tan(glm::radians(35.0f)) / std::tan(glm::radians(base / 2)))},
          Case{120.0f, SignZoomScript::kMaxFactor}, Case{20.0f, SignZoomScript::kMinFactor}}) {
        cam.fieldOfView = c.fov;
        Step(1);
        EXPECT_NEAR(canvas->worldScale / scale, c.factor, 1e-4f) << "field of view " << c.fov;
    }
}

}  // namespace
}  // namespace fw::content
