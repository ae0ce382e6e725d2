// The maker panels over a small floor with both tools wired in: finding their components,
// pressing their controls through ImGui, the editor following its gesture-opened root, the
// confirmed wipe, steady frames without allocations, and their picture in the window.
#include "desktop/maker_panels.h"

#include <atomic>
#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image.h>
#include <glm/gtc/quaternion.hpp>

#include "camera/cam_scroll_script.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/remote_values.h"
#include "desktop/play.h"
#include "engine/runtime.h"
#include "production/production_fixture.h"
#include "tools/creative_script.h"
#include "tools/special_editor_script.h"
#include "tools/specical_editor_helper_script.h"

// The picture test opens a window, and Mesa's driver leaves allocations behind when its context
// goes; they cannot be told apart from ours, so this program skips leak checks.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

// Counts the program's own allocations (ImGui's go through malloc and are not counted). The
// whole family is replaced, as the GL driver frees with the forms it allocates with.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) noexcept {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
// The compiler takes these for the standard pair and, once inlined, warns of malloc memory
// freed as new memory; here both sides are malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace fw::desktop {
namespace {

using test::kStep;

template <class T>
T* FindInScene(const Runtime& rt) {
    for (GameObject* root : rt.roots()) {
        if (T* t = root->GetComponentInChildren<T>(true)) return t;
    }
    return nullptr;
}

GameObject& Shape(test::ProductionWorld& world, const char* name, glm::vec3 at, glm::vec3 size,
                  const std::shared_ptr<Material>& material) {
    GameObject& o = world.Object(name);
    o.transform.localPosition = at;
    o.transform.localScale = size;
    o.AddComponent<MeshRenderer>().sharedMaterial = material;
    return o;
}

// A small floor with the game's core, a belt, a truck and a money label, and both maker tools
// wired the way a scene author would: the capture panel on a hidden object (the search must
// still find it), the editor on its hidden root, so it is created only when first opened.
void BuildToolScene(test::ProductionWorld& world) {
    world.MakeCore();
    Transform& eye = world.cam->transform();
    eye.localPosition = glm::vec3(0.0f, 17.0f, -17.0f);
    eye.localRotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    world.cam->p1 = glm::vec3(5.0f, 11.0f, 4.0f);

    auto floorColour = std::make_shared<Material>(Material{"floor", {0.80f, 0.82f, 0.85f, 1.0f}});
    GameObject& floor = Shape(world, "Floor", {0, -0.05f, 0}, {10, 0.1f, 14}, floorColour);
    Shape(world, "Walkway", {3.5f, 0.01f, 0}, {1, 0.02f, 14}, floorColour);
    Shape(world, "Belt", {0, 0.2f, 0}, {1, 0.4f, 12},
          std::make_shared<Material>(Material{"belt", {0.2f, 0.21f, 0.24f, 1.0f}}));
    GameObject& truck =
        Shape(world, "Truck", {2.5f, 0.75f, 3}, {1.6f, 1.5f, 3},
              std::make_shared<Material>(Material{"truck", {0.95f, 0.5f, 0.1f, 1}}));

    GameObject& hud = world.Object("Hud");
    hud.layer = Layers::UI;
    hud.AddComponent<Canvas>();
    GameObject& money = world.Object("Money", &hud);
    money.layer = Layers::UI;
    RectTransform& place = money.AddComponent<RectTransform>();
    place.anchorMin = place.anchorMax = glm::vec2(0.5f, 1.0f);
    place.anchoredPosition = glm::vec2(0.0f, -110.0f);
    place.sizeDelta = glm::vec2(600.0f, 120.0f);
    Text& label = money.AddComponent<Text>();
    label.fontSize = 90;
    world.ui->coinText1 = &label;

    GameObject& tools = world.Object("MakerTools");
    CreativeScript& capture = world.Object("Capture", &tools, false).AddComponent<CreativeScript>();
    capture.elements[2] = &money;
    capture.elements[7] = &floor;
    capture.truckList = {&truck};

    GameObject& root = world.Object("EditorRoot", &tools, false);
    SpecialEditorScript& editor = root.AddComponent<SpecialEditorScript>();
    editor.canv1 = &world.Object("Page1", &root).AddComponent<Canvas>();
    // The scene's own page: a slider low on the screen, which the desktop window must leave clear.
    GameObject& slider = world.Object("InSceneSlider", &editor.canv1->gameObject());
    RectTransform& slot = slider.AddComponent<RectTransform>();
    slot.anchorMin = slot.anchorMax = glm::vec2(0.5f, 1.0f);
    slot.anchoredPosition = glm::vec2(0.0f, -1300.0f);
    slot.sizeDelta = glm::vec2(900.0f, 120.0f);
    slider.AddComponent<Image>();
    slider.AddComponent<Slider>();
    editor.canv2 = &world.Object("Page2", &root, false).AddComponent<Canvas>();
    GameObject& colours = world.Object("Colours", &root);
    editor.colorCanv = &colours.AddComponent<Canvas>();
    for (const char* tab : {"GroundTab", "LinesTab", "SkyTab"}) world.Object(tab, &colours, false);
    editor.ground = &floor;
    editor.uiElements = {&money};

    world.Object("EditorTap", &tools).AddComponent<SpecicalEditorHelperScript>().target = &root;
}

class ToolScene : public ::testing::Test {
protected:
    explicit ToolScene(bool editorAllowed = true) {
        world_.remote().Set(remote::kSpecPanel.key, editorAllowed);
        rt().SetBuildList({[this](Runtime&) { BuildToolScene(world_); }});
        rt().LoadScene(0);
        world_.RunSeconds(0.6f);
    }

    Runtime& rt() { return world_.rt(); }
    void OpenEditorByGesture() {
        SpecicalEditorHelperScript* tap = FindInScene<SpecicalEditorHelperScript>(rt());
        for (int i = 0; i < SpecicalEditorHelperScript::kTapsToOpen; ++i) {
            tap->Click();
            rt().Step(kStep);
        }
        rt().Step(kStep);
    }
    GameObject& EditorRoot() { return *rt().Find("EditorRoot"); }
    GameObject& MoneyLabel() { return *rt().Find("Money"); }

    test::ProductionWorld world_;
};

// ImGui without a backend: a fake display, a built font atlas, and a mouse driven by hand.
class PanelTest : public ToolScene {
protected:
    explicit PanelTest(bool editorAllowed = true) : ToolScene(editorAllowed) {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(540.0f, 960.0f);
        io.DeltaTime = kStep;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~PanelTest() override { ImGui::DestroyContext(context_); }

    void Open(bool capturePanel) {
        panels_ = std::make_unique<MakerPanels>(rt(), capturePanel);
        panels_->itemProbe = [this](std::string_view label, const ItemRect& r) {
            rects_[std::string(label)] = r;
        };
        Frame();
        Frame();  // auto-sized windows settle on their second frame
    }
    void Frame() {
        rects_.clear();
        ImGui::NewFrame();
        panels_->Draw();
        ImGui::Render();
    }
    static bool Shows(const char* title) {
        const ImGuiWindow* w = ImGui::FindWindowByName(title);
        return w != nullptr && w->Active;
    }
    // Presses and releases at `along` the control's width (of its frame, for a slider).
    void Click(const std::string& label, float along = 0.5f, bool slider = false) {
        Frame();
        Frame();
        const auto it = rects_.find(label);
        ASSERT_NE(it, rects_.end()) << "no control \"" << label << "\" drawn";
        const ItemRect& r = it->second;
        float right = r.maxX;
        if (slider) {
            right -= ImGui::CalcTextSize(label.c_str(), nullptr, true).x +
                     ImGui::GetStyle().ItemInnerSpacing.x;
        }
        PressAt(ImVec2(r.minX + (right - r.minX) * along, (r.minY + r.maxY) * 0.5f));
    }
    void PressAt(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        Frame();
        io.MouseDown[0] = true;
        Frame();
        io.MouseDown[0] = false;
        Frame();
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        Frame();
    }
    void CloseWindow(const char* title) {
        Frame();
        Frame();
        const ImGuiWindow* w = ImGui::FindWindowByName(title);
        ASSERT_NE(w, nullptr);
        const ImRect bar = w->TitleBarRect();
        const float size = ImGui::GetFontSize();
        PressAt(ImVec2(bar.Max.x - ImGui::GetStyle().FramePadding.x - size * 0.5f,
                       (bar.Min.y + bar.Max.y) * 0.5f));
    }

    ImGuiContext* context_ = nullptr;
    std::unique_ptr<MakerPanels> panels_;
    std::map<std::string, ItemRect> rects_;
};

TEST_F(PanelTest, CapturePanelShowsOnlyWhenAskedFindsAHiddenComponentAndNotesAMissingOne) {
    Open(false);
    EXPECT_FALSE(Shows(MakerPanels::kCaptureTitle));
    EXPECT_FALSE(rt().Find("Capture")->activeInHierarchy()) << "hidden while the panel is shut";

    ASSERT_EQ(MakerPanels::FindCapturePanel(rt()), FindInScene<CreativeScript>(rt()));
    Open(true);
    // Open, the scene's panel is live: its buy-sign switch and full refresh act.
    EXPECT_TRUE(rt().Find("Capture")->activeInHierarchy());
    EXPECT_TRUE(Shows(MakerPanels::kCaptureTitle));
    EXPECT_TRUE(rects_.count("Money"));

    rt().Destroy(*rt().Find("Capture"));
    Frame();
    EXPECT_TRUE(Shows(MakerPanels::kCaptureTitle)) << "the note of a missing panel";
    EXPECT_FALSE(rects_.count("Money"));
}

TEST_F(PanelTest, CaptureControlsCallTheirOperations) {
    Open(true);
    CreativeScript& capture = *FindInScene<CreativeScript>(rt());
    GameManager& wallet = *GameManager::Instance;
    GameObject& truck = *capture.truckList.at(0);

    Click("Money", 0.1f);
    EXPECT_FALSE(MoneyLabel().activeInHierarchy());
    Click("Money", 0.1f);
    EXPECT_TRUE(MoneyLabel().activeInHierarchy()) << "the box follows the element both ways";

    const float start = wallet.coinCount;
    Click("+$1,000");
    EXPECT_FLOAT_EQ(wallet.coinCount, start + 1000.0f);
    Click("+$10,000");
    EXPECT_FLOAT_EQ(wallet.coinCount, start + 11000.0f);
    Click("Reset to $0");
    EXPECT_EQ(wallet.coinCount, 0.0f);

    Click("Speed boost");
    EXPECT_GT(GameScript::Instance->boostTimeLeft(GameScript::kSpeedBoost), 0.0f);
    EXPECT_EQ(GameScript::Instance->boostTimeLeft(GameScript::kIncomeBoost), 0.0f);

    Click("Buy signs", 0.1f);
    EXPECT_TRUE(capture.upgradeButtonsShown());
    // A group with no object of its own is switched through its members.
    ASSERT_TRUE(truck.activeSelf());
    Click("Trucks", 0.1f);
    EXPECT_FALSE(truck.activeSelf());
}

TEST_F(PanelTest, TuningFieldsShowTheValuesInForce) {
    GameScript& game = *GameScript::Instance;
    game.gameSpeed = 2.5f;
    game.incomeMultiply = 3.0f;
    game.priceMultiply = 0.5f;
    Open(true);
    Click("Tuning", 0.1f);
    // Applied untouched, they hand back exactly what is in force.
    Click("Apply");
    EXPECT_EQ(game.gameSpeed, 2.5f);
    EXPECT_EQ(game.incomeMultiply, 3.0f);
    EXPECT_EQ(game.priceMultiply, 0.5f);
    // And they follow a change made elsewhere (the editor's game speed, say).
    game.gameSpeed = 4.0f;
    Click("Apply");
    EXPECT_EQ(game.gameSpeed, 4.0f);
}

TEST_F(PanelTest, TheEditorWindowLeavesTheScenesOwnControlsClear) {
    Open(false);
    OpenEditorByGesture();
    Frame();
    Frame();
    const ImGuiWindow* w = ImGui::FindWindowByName(MakerPanels::kEditorTitle);
    ASSERT_NE(w, nullptr);
    Rect slider;
    ASSERT_TRUE(UiSystem::ScreenRect(*rt().Find("InSceneSlider"), rt().screenSize(), slider));
    // Screen pixels from the bottom left against ImGui's from the top left.
    const float height = ImGui::GetIO().DisplaySize.y;
    const float scale = height / rt().screenSize().y;
    const float sliderTop = height - slider.max.y * scale;
    const float sliderBottom = height - slider.min.y * scale;
    ASSERT_GT(w->Size.y, 100.0f);
    // Here the room is above the slider.
    EXPECT_GE(w->Pos.y, 0.0f);
    EXPECT_LE(w->Pos.y + w->Size.y, sliderTop)
        << "slider from " << sliderTop << " to " << sliderBottom;
}

class GestureTest : public PanelTest, public ::testing::WithParamInterface<bool> {
protected:
    GestureTest() : PanelTest(GetParam()) {}
};

TEST_P(GestureTest, TheEditorShowsExactlyWhileTheGestureOpenedItsRoot) {
    Open(false);
    EXPECT_FALSE(Shows(MakerPanels::kEditorTitle));
    ASSERT_EQ(SpecialEditorScript::Instance, nullptr) << "not created before it is shown";
    OpenEditorByGesture();
    Frame();
    EXPECT_EQ(EditorRoot().activeSelf(), GetParam());
    EXPECT_EQ(Shows(MakerPanels::kEditorTitle), GetParam()) << "the remote switch decides";
    if (!GetParam()) return;

    CloseWindow(MakerPanels::kEditorTitle);
    EXPECT_FALSE(EditorRoot().activeSelf()) << "the close box is the editor's exit";
    Frame();
    EXPECT_FALSE(Shows(MakerPanels::kEditorTitle));
}

INSTANTIATE_TEST_SUITE_P(RemoteSwitch, GestureTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Allowed" : "Refused"; });

TEST_F(PanelTest, EditorControlsCallTheirOperations) {
    Open(false);
    OpenEditorByGesture();
    SpecialEditorScript& editor = *SpecialEditorScript::Instance;
    CamScrollScript& range = *rt().mainCamera()->gameObject().GetComponent<CamScrollScript>();
    const glm::vec3 p0 = range.p0;

    // Three quarters along a -20..20 slider; a second axis drops the first axis's shift.
    Click("Pan X", 0.75f, true);
    EXPECT_NEAR(range.p0.x - p0.x, 10.0f, 1.5f);
    Click("Pan Y", 0.75f, true);
    EXPECT_EQ(range.p0.x, p0.x);
    EXPECT_NEAR(range.p0.y - p0.y, 10.0f, 1.5f);

    Click("Field of view", 0.0f, true);
    EXPECT_NEAR(rt().mainCamera()->fieldOfView, 10.0f, 1.0f);

    // A colour tab replaces the pages until it is done; the tint stays on the ground alone.
    MeshRenderer& floor = *editor.ground->GetComponent<MeshRenderer>();
    const std::shared_ptr<Material> shared = floor.sharedMaterial;
    const Color before = shared->color;
    Click("Ground colour");
    EXPECT_TRUE(editor.colorCanv->gameObject().child(0)->activeSelf());
    EXPECT_FALSE(editor.canv1->gameObject().activeSelf());
    Click("Picker", 0.1f);
    EXPECT_NE(floor.sharedMaterial->color, before);
    EXPECT_EQ(shared->color, before) << "objects that shared the floor's colour keep it";
    Click("Done");
    EXPECT_FALSE(editor.colorCanv->gameObject().child(0)->activeSelf());
    EXPECT_TRUE(editor.canv1->gameObject().activeSelf());
    MeshRenderer& belt = *rt().Find("Belt")->GetComponent<MeshRenderer>();
    const Color beltBefore = belt.sharedMaterial->color;
    Click("Line colour");
    Click("Picker", 0.1f);
    EXPECT_NE(belt.sharedMaterial->color, beltBefore) << "the belts are the lines";
    Click("Done");

    Click("Scene and money");
    EXPECT_TRUE(editor.canv2->gameObject().activeSelf());
    EXPECT_FALSE(editor.canv1->gameObject().activeSelf());
    const float money = GameManager::Instance->coinCount;
    Click("+$1,000,000,000");
    EXPECT_FLOAT_EQ(GameManager::Instance->coinCount, money + 1.0e9f);
    Click("Interface", 0.1f);
    EXPECT_FALSE(editor.isUiOpen);
    EXPECT_FALSE(MoneyLabel().activeSelf());
}

TEST_F(PanelTest, ClearingSavedDataAsksFirstThenWipesAndRestarts) {
    Open(true);  // the capture panel is drawn before the editor in the frame of the wipe
    OpenEditorByGesture();
    world_.prefs().SetInt("probe", 5);
    rt().Find("Floor")->name = "OldFloor";
    Click("Scene and money");

    Click("Clear saved data...");
    EXPECT_TRUE(Shows(MakerPanels::kWipeTitle));
    Click("Cancel");
    EXPECT_FALSE(Shows(MakerPanels::kWipeTitle));
    EXPECT_EQ(world_.prefs().GetInt("probe", -1), 5);

    Click("Clear saved data...");
    Click("Clear everything");
    EXPECT_EQ(world_.prefs().GetInt("probe", -1), -1);
    EXPECT_EQ(rt().Find("OldFloor"), nullptr) << "the scene was built again";
    EXPECT_NE(rt().Find("Floor"), nullptr);
    // The fresh scene's editor is closed again and nothing of the old one is touched.
    world_.RunSeconds(0.1f);
    Frame();
    EXPECT_FALSE(Shows(MakerPanels::kEditorTitle));
    EXPECT_TRUE(Shows(MakerPanels::kCaptureTitle));
}

TEST_F(PanelTest, DrawingThePanelsAllocatesNothingOnceWarm) {
    Open(true);
    OpenEditorByGesture();
    panels_->itemProbe = nullptr;
    SpecialEditorScript& editor = *SpecialEditorScript::Instance;
    using Show = void (*)(SpecialEditorScript&);
    const Show pages[] = {
        [](SpecialEditorScript&) {},
        [](SpecialEditorScript& e) { e.PageChange(); },
        [](SpecialEditorScript& e) { e.GroundColorTab(); },
        [](SpecialEditorScript& e) {
            e.CloseColorTab();
            e.LineColorTab();
        },
    };
    for (size_t page = 0; page < std::size(pages); ++page) {
        pages[page](editor);
        for (int i = 0; i < 3; ++i) Frame();
        allocations = 0;
        counting = true;
        for (int i = 0; i < 5; ++i) Frame();
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << "page " << page;
    }
}

// The window front end with both panels open over the factory, as a maker records it.
class PanelPictureTest : public ToolScene {};

TEST_F(PanelPictureTest, BothPanelsAreDrawnOverTheFactory) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string why;
    if (!DisplayAvailable(why)) GTEST_SKIP() << "no display here: " << why;
    OpenEditorByGesture();
    const auto dir = std::filesystem::path(FW_TEST_BINARY_DIR) / "desktop";
    std::filesystem::create_directories(dir);

    MakerPanels panels(rt(), true);
    struct Box {
        ImVec2 min, max;
    };
    Box boxes[2];
    PlayOptions options;
    options.frames = 60;
    options.screenshot = dir / "maker_panels.png";
    options.drawPanels = [&] {
        panels.Draw();
        const char* titles[] = {MakerPanels::kCaptureTitle, MakerPanels::kEditorTitle};
        for (int i = 0; i < 2; ++i) {
            if (const ImGuiWindow* w = ImGui::FindWindowByName(titles[i]); w && w->Active) {
                boxes[i] = {w->Pos, ImVec2(w->Pos.x + w->Size.x, w->Pos.y + w->Size.y)};
            }
        }
    };
    std::filesystem::remove(options.screenshot);
    ASSERT_EQ(RunPlay(rt(), options), 0);

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(options.screenshot.c_str(), &width, &height, &channels, 3), &stbi_image_free);
    ASSERT_NE(pixels, nullptr);
    // Each panel is mostly ImGui's near-black window body, not the bright factory floor.
    for (const Box& box : boxes) {
        ASSERT_GT(box.max.x - box.min.x, 100.0f);
        ASSERT_GT(box.max.y - box.min.y, 100.0f);
        int dark = 0, all = 0;
        for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); y += 2) {
            for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); x += 2) {
                const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
                dark += (p[0] < 60 && p[1] < 60 && p[2] < 60) ? 1 : 0;
                ++all;
            }
        }
        EXPECT_GT(dark, all / 2);
    }
}

}  // namespace
}  // namespace fw::desktop
