// Factory scenes: the parts every factory shares, then its production floor from the layout.
#include "content/factory_scene.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "camera/cam_scroll_script.h"
#include "camera/controller.h"
#include "camera/drag_scale_script.h"
#include "camera/sign_zoom_script.h"
#include "content/factory_builder.h"
#include "content/factory_links.h"
#include "content/hud_builder.h"
#include "content/progress_builder.h"
#include "content/scene_kit.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "ui/ui_manager.h"

namespace fw::content {

void BuildFactoryScene(Runtime& rt, int sceneIdx) {
    // Read and check the whole file first: a broken one must not leave half a factory behind.
    const FactoryLayout layout = LoadFactoryLayout(FactoryLayoutPath(sceneIdx + 1), sceneIdx + 1);
    BuildFactoryScene(rt, layout);
}

void BuildFactoryScene(Runtime& rt, const FactoryLayout& layout) {
    MaterialCache materials;
    const CameraLayout& view = layout.camera;
    // Steps run in creation order: the drag is read before the camera follows it, in the same
    // frame, and its scale is set before either.
    GameObject& drag = rt.CreateObject("Controller");
    drag.AddComponent<DragScaleScript>();
    drag.AddComponent<Controller>();
    drag.AddComponent<SignZoomScript>();
    // The game controller sits on the main camera: a factory switch hands over its pose.
    GameObject& cam = rt.CreateObject("Main Camera");
    cam.transform.localPosition = view.position;
    cam.transform.localRotation = glm::angleAxis(glm::radians(view.yaw), glm::vec3(0, 1, 0)) *
                                  glm::angleAxis(glm::radians(view.pitch), glm::vec3(1, 0, 0));
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = view.fieldOfView;
    camera.backgroundColor = view.background;
    auto& scroll = cam.AddComponent<CamScrollScript>();
    scroll.p0 = view.p0;
    scroll.p1 = view.p1;
    scroll.minPov = view.minFieldOfView;
    scroll.maxPov = view.maxFieldOfView;
    auto& game = cam.AddComponent<GameScript>();
    game.sceneIdx = layout.sceneIdx;
    game.totalProductCount = layout.totalProductCount;

    auto& wallet = rt.CreateObject("GameManager").AddComponent<GameManager>();
    BindFactoryLinks(&game, &wallet);

    GameObject& floor = rt.CreateObject("Floor");
    floor.transform.localPosition = layout.floorCenter;
    floor.transform.localScale = layout.floorSize;
    floor.AddComponent<MeshRenderer>().sharedMaterial = materials.Get(layout.floorColor);

    GameObject& uiObject = rt.CreateObject("UIManager");
    auto& ui = uiObject.AddComponent<UIManager>();
    UiBuilder builder(rt);
    HudOptions hud;
    hud.lineCount = layout.totalProductCount;
    hud.upgradeRows = UpgradeRowCount(layout);
    CamScrollScript* glide = &scroll;
    hud.onOffice = [glide] { glide->GoToOffice(); };
    GameObject& hudRoot = BuildHud(builder, ui, hud);

    const SceneParts parts{&cam, &scroll, &game, &ui, &hudRoot, &floor};
    BuildSceneControllers(rt, layout, parts);
    BuildProductionFloor(rt, layout);
    BuildProgress(rt, layout, parts);
}

}  // namespace fw::content
