// Sign size from the camera's zoom.
#include "camera/sign_zoom_script.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/trigonometric.hpp>

#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/widgets.h"

namespace fw {
namespace {

// Not the heads' badges: they fill the room between the heads, so growing would make them cover
// each other, and a player zooms in to read them.
bool IsSign(std::string_view name) {
    return name == "Sign" || name == "LaneSign" || name == "SpeedSign";
}

}  // namespace

float SignZoomScript::Factor(float fieldOfView, float baseFieldOfView) {
    const float base = std::tan(glm::radians(baseFieldOfView) * 0.5f);
    if (!(base > 0.0f)) return 1.0f;
    // The floor's size on screen goes with 1 / tan(fov / 2); signs make up part of the change.
    const float shrink = std::tan(glm::radians(fieldOfView) * 0.5f) / base;
    return std::clamp(std::sqrt(shrink), kMinFactor, kMaxFactor);
}

void SignZoomScript::Collect(GameObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas != nullptr && canvas->renderMode == Canvas::RenderMode::WorldSpace &&
        IsSign(object.name)) {
        signs_.push_back({canvas, canvas->worldScale});
    }
    for (int i = 0; i < object.childCount(); ++i) Collect(*object.child(i));
}

void SignZoomScript::Start() {
    signs_.clear();
    for (GameObject* root : runtime().roots()) Collect(*root);
    if (const Camera* camera = runtime().mainCamera()) baseFov_ = camera->fieldOfView;
    appliedFov_ = baseFov_;
}

void SignZoomScript::Update() {
    const Camera* camera = runtime().mainCamera();
    if (camera == nullptr || camera->fieldOfView == appliedFov_) return;
    appliedFov_ = camera->fieldOfView;
    const float factor = Factor(appliedFov_, baseFov_);
    for (const Sign& sign : signs_) sign.canvas->worldScale = sign.scale * factor;
}

}  // namespace fw
