// Factory scenes. The production floor is filled in from the factory layouts; this builds the
// parts every factory shares.
#include "content/factory_scene.h"

#include <memory>

#include "camera/cam_scroll_script.h"
#include "content/hud_builder.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "ui/ui_manager.h"

namespace fw::content {
namespace {

std::shared_ptr<Material> MakeMaterial(const char* name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

}  // namespace

void BuildFactoryScene(Runtime& rt, int sceneIdx) {
    // The game controller sits on the main camera: a factory switch hands over its pose.
    GameObject& cam = rt.CreateObject("Main Camera");
    cam.transform.localPosition = {-5.0f, 11.0f, -9.0f};
    cam.transform.localRotation = glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0));
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 50.0f;
    camera.backgroundColor = {0.55f, 0.74f, 0.86f, 1.0f};
    cam.AddComponent<CamScrollScript>();
    auto& game = cam.AddComponent<GameScript>();
    game.sceneIdx = sceneIdx;

    rt.CreateObject("GameManager").AddComponent<GameManager>();

    GameObject& floor = rt.CreateObject("Floor");
    floor.transform.localPosition = {-5.0f, -0.05f, 2.0f};
    floor.transform.localScale = {30.0f, 0.1f, 40.0f};
    floor.AddComponent<MeshRenderer>().sharedMaterial =
        MakeMaterial("floor", {0.78f, 0.8f, 0.83f, 1.0f});

    GameObject& uiObject = rt.CreateObject("UIManager");
    auto& ui = uiObject.AddComponent<UIManager>();
    UiBuilder builder(rt);
    BuildHud(builder, ui, HudOptions{});
}

}  // namespace fw::content
