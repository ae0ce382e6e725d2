// Hidden tuning editor: camera corners and pose, field of view, game speed, pages and tabs,
// scenery and interface switches, money, the full wipe and the reset to the start values.
#include "tools/special_editor_script.h"

#include "camera/cam_scroll_script.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/scene_helper_script.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "tools/euler_angles.h"
#include "ui/ui_manager.h"

namespace fw {
namespace {

GameObject* ObjectOf(Component* c) {
    return c != nullptr ? &c->gameObject() : nullptr;
}

}  // namespace

void SpecialEditorScript::Awake() {
    Instance = this;
}

void SpecialEditorScript::OnDestroy() {
    // The old scene may still have paid or saved something between the wipe and its unloading;
    // this runs as the scene goes, before the next one reads a single key.
    if (wipeOnUnload_) WipeSavedData();
    if (Instance == this) Instance = nullptr;
}

void SpecialEditorScript::Start() {
    main = runtime().mainCamera();
    if (CamScrollScript* cam = FactoryCamera(runtime(), main)) {
        p0Pos = cam->p0;
        p1Pos = cam->p1;
    }
    defaultP0Pos = p0Pos;
    defaultP1Pos = p1Pos;
    if (main != nullptr) {
        camRot = tools::ToEulerDegrees(main->transform().rotation());
        camDefaultPos = main->transform().position();
        camDefaultFov = main->fieldOfView;
    }
}

void SpecialEditorScript::ShiftCorners(glm::vec3 shift) {
    CamScrollScript* cam = FactoryCamera(runtime(), main);
    if (cam == nullptr) return;
    // The camera moves with its rectangle at once; left behind, it would jump by the whole
    // shift at the first touch after the editor closes.
    const glm::vec3 moved = p0Pos + shift - cam->p0;
    cam->p0 = p0Pos + shift;
    cam->p1 = p1Pos + shift;
    cam->transform().SetPosition(cam->transform().position() + moved);
}

void SpecialEditorScript::CamXChange(float xVal) {
    ShiftCorners(glm::vec3(xVal, 0.0f, 0.0f));
}

void SpecialEditorScript::CamYChange(float yVal) {
    ShiftCorners(glm::vec3(0.0f, yVal, 0.0f));
}

void SpecialEditorScript::CamZChange(float zVal) {
    ShiftCorners(glm::vec3(0.0f, 0.0f, zVal));
}

void SpecialEditorScript::TurnCamera(glm::vec3 addDegrees) {
    if (main == nullptr) return;
    main->transform().SetRotation(tools::FromEulerDegrees(camRot + addDegrees));
}

void SpecialEditorScript::CamRotX(float xVal) {
    TurnCamera(glm::vec3(xVal, 0.0f, 0.0f));
}

void SpecialEditorScript::CamRotY(float yVal) {
    TurnCamera(glm::vec3(0.0f, yVal, 0.0f));
}

void SpecialEditorScript::CamRotZ(float yVal) {
    TurnCamera(glm::vec3(0.0f, 0.0f, yVal));
}

void SpecialEditorScript::CamFovChange(float fovVal) {
    // Not limited here; the next pinch brings it back within the camera's limits.
    if (main != nullptr) main->fieldOfView = fovVal;
}

void SpecialEditorScript::GameSpeedChane(float speed) {
    if (GameScript* gs = GameScript::Instance) gs->gameSpeed = speed;
}

void SpecialEditorScript::PageChange() {
    GameObject* page1 = ObjectOf(canv1);
    GameObject* page2 = ObjectOf(canv2);
    if (IsShown(page1)) {
        SetActive(page1, false);
        SetActive(page2, true);
    } else {
        SetActive(page2, false);
        SetActive(page1, true);
    }
}

void SpecialEditorScript::ShowColorTab(int index) {
    if (GameObject* holder = ObjectOf(colorCanv)) SetActive(holder->child(index), true);
    SetActive(ObjectOf(canv1), false);
}

void SpecialEditorScript::GroundColorTab() {
    ShowColorTab(0);
}

void SpecialEditorScript::LineColorTab() {
    ShowColorTab(1);
}

void SpecialEditorScript::SkyBoxTab() {
    ShowColorTab(2);
}

void SpecialEditorScript::CloseColorTab() {
    SetActive(ObjectOf(canv1), true);
    if (GameObject* holder = ObjectOf(colorCanv)) {
        for (GameObject* tab : holder->children()) SetActive(tab, false);
    }
}

void SpecialEditorScript::ExitEditor() {
    GameObject* page1 = ObjectOf(canv1);
    if (page1 != nullptr) SetActive(page1->parent(), false);
}

void SpecialEditorScript::ShowHideGround() {
    Flip(ground);
}

void SpecialEditorScript::ShowHideEnv() {
    Flip(env);
}

void SpecialEditorScript::HideUI() {
    for (GameObject* element : uiElements) SetActive(element, !isUiOpen);
    isUiOpen = !isUiOpen;
}

void SpecialEditorScript::Add100000Money() {
    if (GameManager* wallet = GameManager::Instance) wallet->addCoin(100000.0f);
    if (GameScript* gs = GameScript::Instance) gs->UpdateButtons();
}

void SpecialEditorScript::Add10000Money() {
    if (GameManager* wallet = GameManager::Instance) wallet->addCoin(1000000000.0f);
    if (GameScript* gs = GameScript::Instance) gs->UpdateButtons();
}

void SpecialEditorScript::ClearMoney() {
    GameManager* wallet = GameManager::Instance;
    if (wallet == nullptr) return;
    wallet->coinCount = 0.0f;
    wallet->addCoin(0.0f);  // stores and shows the empty balance
}

void SpecialEditorScript::WipeSavedData() {
    if (platform::PreferenceStore* prefs = runtime().services().prefs) prefs->DeleteAll();
    // The income records live on in memory across scenes; a fresh game has none, or the other
    // factories would go on paying and the offline offer would come back.
    SceneHelperScript::ResetForNewRun();
}

void SpecialEditorScript::ClearSavedData() {
    WipeSavedData();
    const int scene = runtime().activeSceneIndex();
    wipeOnUnload_ = scene >= 0 && scene < runtime().sceneCount();
    // Outside a frame the reload happens at once and ends this component: nothing may follow.
    if (UIManager* ui = UIManager::Instance) {
        ui->restartlevel();
    } else {
        runtime().LoadScene(runtime().activeSceneIndex());
    }
}

void SpecialEditorScript::ResetToDefaults() {
    for (GameObject* holder : camRotPos) {
        if (holder == nullptr) continue;
        if (Slider* slider = holder->GetComponent<Slider>()) slider->SetValue(0.5f);
    }
    // The corners go back to where they were at start, shifted by nothing. Applying the two
    // start x values as shifts, one after the other, would leave the whole rectangle pushed
    // sideways by the far corner's x, which no maker asking for the defaults wants.
    if (CamScrollScript* cam = FactoryCamera(runtime(), main)) {
        cam->p0 = defaultP0Pos;
        cam->p1 = defaultP1Pos;
    }
    if (main != nullptr) {
        main->transform().SetPosition(camDefaultPos);
        main->transform().SetRotation(tools::FromEulerDegrees(camRot));
    }
    GameSpeedChane(1.0f);
    // The scene's start value rather than a fixed 60, which no factory starts with.
    CamFovChange(camDefaultFov);
    if (unstableSliders.size() > 0 && unstableSliders[0] != nullptr) {
        unstableSliders[0]->SetValue(camDefaultFov);
    }
    if (unstableSliders.size() > 1 && unstableSliders[1] != nullptr) {
        unstableSliders[1]->SetValue(1.0f);
    }
}

}  // namespace fw
