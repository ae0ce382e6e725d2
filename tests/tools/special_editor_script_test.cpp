// The hidden tuning editor: its start values, the corner and angle controls that never
// accumulate, the pages and switches, money, the reset to the start values and the full wipe.
#include "tools/special_editor_script.h"
#include "content/factory_links.h"

#include <functional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/test_services.h"
#include "production/production_fixture.h"
#include "tools/euler_angles.h"

namespace fw {
namespace {

using test::ProductionWorld;

// Drives a SpecialEditorScript by direct calls and through sliders wired to it, and checks what
// happens to the camera, its corner rectangle, the game speed, the pages and the wallet. Build
// places the camera at these start values and then runs the world for a moment, so that the editor
// records them as its defaults; later shifts, turns and resets are measured against them. The wipe
// case has a world of its own with a scene that can be loaded again, where one component taps the
// wipe and another keeps writing in the same frame step.
const glm::vec3 kCamPos(1.0f, 10.0f, -4.0f);
const glm::vec3 kCamAngles(50.0f, 350.0f, 0.0f);
constexpr float kCamFov = 55.0f;

// The rotation is turned back into angles, so the comparison allows a small rounding error.
// Expected angles must lie in 0..360: a turn of 20 from 350 is expected as 10, not 370.
void ExpectAngles(const Transform& t, glm::vec3 degrees, const char* what = "") {
    const glm::vec3 a = tools::ToEulerDegrees(t.rotation());
    EXPECT_NEAR(a.x, degrees.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, degrees.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, degrees.z, 1e-3f) << what;
}

class SpecialEditorTest : public ::testing::Test {
protected:
    // Everything the editor records at its start, p1 and the camera included, must be set inside
    // the build step. A case that needs another far corner passes it here, as changing it
    // afterwards would come too late for the defaults.
    void Build(glm::vec3 p1 = {8.0f, 10.0f, 6.0f}) {
        world.prefs().SetInt(keys::kFp, 1);
        world.Build([&] {
            world.MakeCore();
            line = &world.MakeLine();
            station = &world.MakeStation(*line, -2.0f);
            world.cam->p1 = p1;
            Transform& cam = world.cam->transform();
            cam.localPosition = kCamPos;
            cam.localRotation = tools::FromEulerDegrees(kCamAngles);
            world.cam->gameObject().GetComponent<Camera>()->fieldOfView = kCamFov;

            GameObject& root = world.Object("editor");
            editor = &root.AddComponent<SpecialEditorScript>();
            editor->canv1 = &world.Object("page1", &root).AddComponent<Canvas>();
            editor->canv2 = &world.Object("page2", &root, false).AddComponent<Canvas>();
            editor->colorCanv = &world.Object("colours", &root).AddComponent<Canvas>();
            // The order matters: the tabs are found by child index, 0 for ground, 1 for lines and
            // 2 for sky.
            for (const char* tab : {"ground", "lines", "sky"}) {
                world.Object(tab, &editor->colorCanv->gameObject(), false);
            }
            editor->ground = &world.Object("ground");
            editor->env = &world.Object("env");
            editor->uiElements = {&world.Object("hud1"), &world.Object("hud2")};
            // Position sliders: the middle is no shift, the ends 10 units either way.
            xSlider = &world.Object("xSlider", &editor->canv1->gameObject()).AddComponent<Slider>();
            // The middle value 0.5 gives a shift of 0, and 0.9 gives (0.9 - 0.5) * 20 = 8 units.
            xSlider->onValueChanged = [this](float v) { editor->CamXChange((v - 0.5f) * 20.0f); };
            turnSlider = &world.Object("turn", &editor->canv1->gameObject()).AddComponent<Slider>();
            // The ends are 45 degrees either way; 0.1 gives (0.1 - 0.5) * 90 = -36 degrees.
            turnSlider->onValueChanged = [this](float v) { editor->CamRotY((v - 0.5f) * 90.0f); };
            editor->camRotPos = {&xSlider->gameObject(), &turnSlider->gameObject()};
            for (int i = 0; i < 2; ++i) {
                Slider& s =
                    world.Object("unstable", &editor->canv2->gameObject()).AddComponent<Slider>();
                // These sliders carry the real value, not a fraction, so the range must have room
                // for a field of view such as 55 or 80.
                s.maxValue = 120.0f;
                editor->unstableSliders.push_back(&s);
            }
            // Index 0 is the field of view and index 1 the game speed; the reset checks rely on
            // this order.
            editor->unstableSliders[0]->onValueChanged = [this](float v) {
                editor->CamFovChange(v);
            };
            editor->unstableSliders[1]->onValueChanged = [this](float v) {
                editor->GameSpeedChane(v);
            };
        });
        world.RunSeconds(0.6f);
    }
    Camera& camera() { return *world.rt().mainCamera(); }

    ProductionWorld world;
    ProductionLineScript* line = nullptr;
    ProductionStationScript* station = nullptr;
    SpecialEditorScript* editor = nullptr;
    Slider* xSlider = nullptr;
    Slider* turnSlider = nullptr;
};

TEST_F(SpecialEditorTest, StartTakesTheCameraAndItsCorners) {
    Build();
    EXPECT_EQ(SpecialEditorScript::Instance, editor);
    EXPECT_EQ(editor->main, &camera());
    EXPECT_EQ(editor->p0Pos, glm::vec3(-5.0f, 10.0f, -4.0f));
    EXPECT_EQ(editor->p1Pos, glm::vec3(8.0f, 10.0f, 6.0f));
    EXPECT_EQ(editor->defaultP0Pos, editor->p0Pos);
    EXPECT_EQ(editor->defaultP1Pos, editor->p1Pos);
    EXPECT_EQ(editor->camDefaultPos, kCamPos);
    EXPECT_NEAR(editor->camRot.x, 50.0f, 1e-3f);
    EXPECT_NEAR(editor->camRot.y, 350.0f, 1e-3f) << "angles are kept in 0..360";
    EXPECT_NEAR(editor->camRot.z, 0.0f, 1e-3f);
}

TEST_F(SpecialEditorTest, CornerShiftsCountFromTheStartCornersAndNeverAccumulate) {
    Build();
    // Copies of the start state, taken before any control is used, since every expected position
    // below counts from them.
    const glm::vec3 camAt = camera().transform().position();
    const glm::vec3 p0 = editor->p0Pos;
    const glm::vec3 p1 = editor->p1Pos;
    struct Step {
        void (SpecialEditorScript::*op)(float);
        float value;
        glm::vec3 shift;
    };
    // The second step tells the two designs apart: 2 and then 3 must give a shift of 3, not 5. The
    // third step must also drop the x shift, leaving (0, 1.5, 0). The values are exact in binary,
    // so the checks can compare for equality.
    const Step steps[] = {{&SpecialEditorScript::CamXChange, 2.0f, {2.0f, 0.0f, 0.0f}},
                          {&SpecialEditorScript::CamXChange, 3.0f, {3.0f, 0.0f, 0.0f}},
                          {&SpecialEditorScript::CamYChange, 1.5f, {0.0f, 1.5f, 0.0f}},
                          {&SpecialEditorScript::CamZChange, -2.0f, {0.0f, 0.0f, -2.0f}}};
    for (const Step& s : steps) {
        std::invoke(s.op, *editor, s.value);
        EXPECT_EQ(world.cam->p0, p0 + s.shift) << s.value;
        EXPECT_EQ(world.cam->p1, p1 + s.shift) << s.value;
        // The camera goes along at once, or the first touch after the editor would jump it.
        EXPECT_EQ(camera().transform().position(), camAt + s.shift) << s.value;
    }
}

TEST_F(SpecialEditorTest, AngleControlsTurnOneStartAngleAtATime) {
    Build();
    Transform& t = camera().transform();
    editor->CamRotX(10.0f);
    ExpectAngles(t, {60.0f, 350.0f, 0.0f}, "x");
    // From 350, a turn of 20 passes the full circle and reads 10, while x falls from 60 back to
    // 50.
    editor->CamRotY(20.0f);
    ExpectAngles(t, {50.0f, 10.0f, 0.0f}, "y, x back at its start");
    editor->CamRotZ(15.0f);
    ExpectAngles(t, {50.0f, 350.0f, 15.0f}, "z");

    editor->CamFovChange(95.0f);
    EXPECT_EQ(camera().fieldOfView, 95.0f) << "not limited";
    editor->GameSpeedChane(2.5f);
    EXPECT_EQ(world.gs->gameSpeed, 2.5f);
}

TEST_F(SpecialEditorTest, PagesTabsAndSwitches) {
    Build();
    GameObject& page1 = editor->canv1->gameObject();
    GameObject& page2 = editor->canv2->gameObject();
    GameObject& tabs = editor->colorCanv->gameObject();
    editor->PageChange();
    EXPECT_FALSE(page1.activeSelf());
    EXPECT_TRUE(page2.activeSelf());
    editor->PageChange();
    EXPECT_TRUE(page1.activeSelf());
    EXPECT_FALSE(page2.activeSelf());

    using Op = void (SpecialEditorScript::*)();
    // Listed in the order of the tab children, so that index i names both the operation and the
    // tab it must open.
    const Op tabOps[] = {&SpecialEditorScript::GroundColorTab, &SpecialEditorScript::LineColorTab,
                         &SpecialEditorScript::SkyBoxTab};
    for (int i = 0; i < 3; ++i) {
        std::invoke(tabOps[i], *editor);
        EXPECT_TRUE(tabs.child(i)->activeSelf()) << i;
        EXPECT_FALSE(page1.activeSelf()) << i;
        editor->CloseColorTab();
        EXPECT_TRUE(page1.activeSelf()) << i;
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(tabs.child(k)->activeSelf()) << i << k;
    }

    editor->ShowHideGround();
    editor->ShowHideEnv();
    EXPECT_FALSE(editor->ground->activeSelf());
    EXPECT_FALSE(editor->env->activeSelf());
    // A second call undoes the first, so these are switches and not one-way hides.
    editor->ShowHideGround();
    EXPECT_TRUE(editor->ground->activeSelf());

    editor->HideUI();
    EXPECT_FALSE(editor->isUiOpen);
    for (GameObject* e : editor->uiElements) EXPECT_FALSE(e->activeSelf());
    editor->HideUI();
    EXPECT_TRUE(editor->isUiOpen);
    for (GameObject* e : editor->uiElements) EXPECT_TRUE(e->activeSelf());

    editor->ExitEditor();
    EXPECT_FALSE(editor->gameObject().activeSelf()) << "the root of the pages";
}

TEST_F(SpecialEditorTest, MoneyControls) {
    Build();
    // The button must start out disabled, or the check after the money arrives would pass without
    // a refresh.
    ASSERT_FALSE(station->unlockBt->interactable);
    editor->Add100000Money();
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 100000.0f);
    EXPECT_TRUE(station->unlockBt->interactable) << "refreshed at once";

    editor->ClearMoney();
    EXPECT_EQ(world.wallet->coinCount, 0.0f);
    // The fallback of -1 tells a stored zero from a missing key, so this proves that the cleared
    // balance was saved.
    EXPECT_EQ(world.prefs().GetFloat(keys::kCoinCount, -1.0f), 0.0f);

    // Takes the empty wallet to 1000000000, which a float holds exactly.
    editor->Add10000Money();
    EXPECT_EQ(world.wallet->coinCount, 1000000000.0f);
}

// Whatever the far corner's x, the rectangle returns to where it started.
class SpecialEditorResetTest : public SpecialEditorTest,
                               public ::testing::WithParamInterface<float> {};

TEST_P(SpecialEditorResetTest, ResetToDefaultsPutsEverythingBackAsAtStart) {
    Build({GetParam(), 10.0f, 6.0f});
    const glm::vec3 p0 = world.cam->p0;
    const glm::vec3 p1 = world.cam->p1;
    xSlider->SetValue(0.9f);
    turnSlider->SetValue(0.1f);
    // Called directly, with no slider behind it, so moving the sliders back to the middle is not
    // the whole of the reset.
    editor->CamZChange(3.0f);
    // Puts the camera somewhere no corner shift would, so the reset has to restore its position as
    // well as the corners.
    camera().transform().SetPosition({4.0f, 12.0f, 0.0f});
    editor->unstableSliders[0]->SetValue(80.0f);
    editor->unstableSliders[1]->SetValue(3.0f);
    // Makes sure the changes took hold, since otherwise the checks after the reset could pass with
    // nothing to undo.
    ASSERT_EQ(camera().fieldOfView, 80.0f);
    ASSERT_EQ(world.gs->gameSpeed, 3.0f);

    editor->ResetToDefaults();
    EXPECT_EQ(xSlider->value, 0.5f);
    EXPECT_EQ(turnSlider->value, 0.5f);
    EXPECT_EQ(world.cam->p0, p0);
    EXPECT_EQ(world.cam->p1, p1);
    EXPECT_EQ(camera().transform().position(), kCamPos);
    ExpectAngles(camera().transform(), kCamAngles);
    EXPECT_EQ(camera().fieldOfView, kCamFov);
    EXPECT_EQ(world.gs->gameSpeed, 1.0f);
    // These two return to the recorded 55 and to speed 1, not to the middle of their range, which
    // would be 60.
    EXPECT_EQ(editor->unstableSliders[0]->value, kCamFov);
    EXPECT_EQ(editor->unstableSliders[1]->value, 1.0f);
}

// Zero is an ordinary coordinate for the corner, so it is run beside the usual 8.
INSTANTIATE_TEST_SUITE_P(FarCornerX, SpecialEditorResetTest, ::testing::Values(0.0f, 8.0f));

// Writes a key and pays a coin in every frame step, as a busy factory does.
class BusyWriter : public Component {
public:
    // Looks the wallet up afresh on every update, because a reload replaces it.
    void Update() override {
        runtime().services().prefs->SetInt("late", 1);
        if (GameManager* wallet = GameManager::Instance) wallet->addCoin(5.0f);
    }
};

// Taps the wipe once, in a frame step before the writer's.
class WipeTapper : public Component {
public:
    bool* armed = nullptr;
    void Update() override {
        if (armed == nullptr || !*armed) return;
        *armed = false;
        // The flag is lowered before this call because the reloaded scene gets a new tapper
        // watching the same flag, which would otherwise wipe again.
        SpecialEditorScript::Instance->ClearSavedData();
    }
};

TEST(SpecialEditorWipeTest, ClearSavedDataLeavesAFreshGame) {
    test::GameWorld world;
    bool armed = false;
    // The function runs on every load of scene 0, so a reload builds a new wallet, editor, tapper
    // and writer. The tapper is made before the writer, which puts the wipe ahead of the late
    // write within a frame.
    world.rt().SetBuildList({[&](Runtime&) {
        world.MakeUi();
        content::BindFactoryLinks(nullptr, &world.Object("wallet").AddComponent<GameManager>());
        world.Object("editor").AddComponent<SpecialEditorScript>();
        world.Object("tapper").AddComponent<WipeTapper>().armed = &armed;
        world.Object("writer").AddComponent<BusyWriter>();
    }});
    // Saved before the scene loads, so that the wallet starts from this balance.
    world.prefs().SetFloat(keys::kCoinCount, 5000.0f);
    world.prefs().SetInt("pl0", 4);
    world.rt().LoadScene(0);
    world.Step(3);
    // Static, so loading the scene again does not clear it by itself; the wipe has to.
    SceneHelperScript::sceneIncomes = {100.0f, 50.0f, 0.0f, 0.0f};
    ASSERT_GT(GameManager::Instance->coinCount, 5000.0f);
    // Marked rather than compared by address: the new wallet may reuse the old one's memory.
    GameManager::Instance->gameObject().name = "old wallet";

    armed = true;
    // One step holds the tap, the writer's late write and payment, and the reload. The saved data
    // must still be empty when it ends.
    world.Step();
    EXPECT_EQ(GameManager::Instance->gameObject().name, "wallet") << "the scene was loaded again";
    EXPECT_FALSE(world.prefs().HasKey("pl0"));
    EXPECT_FALSE(world.prefs().HasKey("late")) << "written after the wipe in the same frame";
    EXPECT_FALSE(world.prefs().HasKey(keys::kCoinCount));
    EXPECT_EQ(SceneHelperScript::sceneIncomes[0], 0.0f) << "no income record survives in memory";
    EXPECT_EQ(SceneHelperScript::sceneIncomes[1], 0.0f);
    world.Step();
    // One payment of 5 on top of zero. Any coins carried over from the old wallet would show here.
    EXPECT_EQ(GameManager::Instance->coinCount, 5.0f) << "a fresh balance";

    // Outside a frame the reload happens at once.
    world.prefs().SetInt("pl0", 2);
    SpecialEditorScript::Instance->ClearSavedData();
    EXPECT_FALSE(world.prefs().HasKey("pl0"));
    world.Step();
    // The balance was already 5 before this second wipe, so without a new wallet another payment
    // would have made it 10.
    EXPECT_EQ(GameManager::Instance->coinCount, 5.0f);
}

}  // namespace
}  // namespace fw
