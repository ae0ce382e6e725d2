// The hidden tuning editor: shifts the camera's pan rectangle, turns the camera, sets the field
// of view and the base game speed, switches its pages and colour tabs, hides scenery and
// interface, grants or clears money, and wipes all saved progress. Opened by the ten-tap
// gesture (SpecicalEditorHelperScript); its operations are bound to the panel's controls.
//
// Scene contract:
//   canv1, canv2     the two pages; the parent object of canv1 is the panel root (the
//                    gesture's target)
//   colorCanv        holder of the colour tabs: child 0 ground, child 1 lines, child 2 sky
//   camRotPos        objects carrying the camera position and rotation Sliders, whose middle
//                    (0.5) must mean "as at start": ResetToDefaults puts them there
//   unstableSliders  0: field-of-view Slider, 1: game-speed Slider
//   ground, env      the ground plane and the surrounding scenery
//   uiElements       the interface elements HideUI hides and shows
// Reads at run time: the main camera (Camera, transform) and its CamScrollScript corners,
// GameScript::Instance (gameSpeed, UpdateButtons), GameManager::Instance, UIManager::Instance
// (restartlevel) and the preference store.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class Camera;
class Canvas;
class CamScrollScript;
class GameObject;
class Slider;

class SpecialEditorScript : public Component {
public:
    static inline SpecialEditorScript* Instance = nullptr;

    Camera* main = nullptr;
    glm::vec3 camRot{0.0f};  // degrees, each in 0..360
    glm::vec3 p0Pos{0.0f};
    glm::vec3 p1Pos{0.0f};
    glm::vec3 defaultP0Pos{0.0f};
    glm::vec3 defaultP1Pos{0.0f};
    glm::vec3 camDefaultPos{0.0f};
    // The scene's own start value, so that a reset is "as at start" whatever the scene sets.
    float camDefaultFov = 0.0f;
    std::vector<GameObject*> camRotPos;
    std::vector<Slider*> unstableSliders;
    Canvas* canv1 = nullptr;
    Canvas* canv2 = nullptr;
    Canvas* colorCanv = nullptr;
    GameObject* ground = nullptr;
    GameObject* env = nullptr;
    std::vector<GameObject*> uiElements;
    bool isUiOpen = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Each shift is taken from the corners at start, so sliders never accumulate.
    void CamXChange(float xVal);
    void CamYChange(float yVal);
    void CamZChange(float zVal);
    // Degrees added to one of the start angles, the other two as at start.
    void CamRotX(float xVal);
    void CamRotY(float yVal);
    void CamRotZ(float yVal);
    void CamFovChange(float fovVal);
    void GameSpeedChane(float speed);

    void PageChange();
    void GroundColorTab();
    void LineColorTab();
    void SkyBoxTab();
    void CloseColorTab();
    void ExitEditor();
    void ShowHideGround();
    void ShowHideEnv();
    void HideUI();

    void Add100000Money();
    // Grants 1,000,000,000; the name is the control's.
    void Add10000Money();
    void ClearMoney();
    // Deletes every saved key and reloads the scene: all progress of all factories is lost.
    void ClearSavedData();
    void ResetToDefaults();

    bool isWipePending() const { return wipeOnUnload_; }

private:
    void ShiftCorners(glm::vec3 shift);
    void TurnCamera(glm::vec3 addDegrees);
    void ShowColorTab(int index);
    void WipeSavedData();

    bool wipeOnUnload_ = false;
};

}  // namespace fw
