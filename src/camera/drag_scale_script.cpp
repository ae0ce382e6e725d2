// Drag scale from the camera's view of the floor and the pan rectangle.
#include "camera/drag_scale_script.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "camera/cam_scroll_script.h"
#include "camera/controller.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace fw {
namespace {

// Meets the pixel's ray with the plane y = 0. From height 10 with direction.y -0.5 the ray runs 20
// units. A level or rising ray is refused, since the division would blow up or give a point behind
// the camera; hit is then left unset.
bool FloorHit(const Camera& camera, glm::vec2 point, glm::vec2 screen, glm::vec3& hit) {
    const Ray ray = camera.ScreenPointToRay(point, screen);
    if (ray.direction.y > -1e-4f) return false;
    hit = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    return true;
}

}  // namespace

// Measures by finite difference: the floor points under this pixel, the next one across and the
// next one up. If one of the three rays misses, perPixel stays untouched.
bool DragScaleScript::FloorPerPixel(const Camera& camera, glm::vec2 screenPoint,
                                    glm::vec2 screenSize, glm::vec2& perPixel) {
    glm::vec3 c, x, y;
    if (!FloorHit(camera, screenPoint, screenSize, c) ||
        !FloorHit(camera, screenPoint + glm::vec2(1, 0), screenSize, x) ||
        !FloorHit(camera, screenPoint + glm::vec2(0, 1), screenSize, y)) {
        return false;
    }
    perPixel = {glm::distance(c, x), glm::distance(c, y)};
    return true;
}

// Returns 0 when no scale can be worked out. With 0.02 and 0.08 units per pixel and sides of 4 and
// 25, the result is 0.04 / 10 = 0.004.
float DragScaleScript::ScaleFor(const Camera& camera, const CamScrollScript& scroll,
                                glm::vec2 screenSize) {
    glm::vec2 perPixel;
    if (!FloorPerPixel(camera, screenSize * 0.5f, screenSize, perPixel)) return 0.0f;
    const float sx = std::abs(scroll.p1.x - scroll.p0.x);
    const float sz = std::abs(scroll.p1.z - scroll.p0.z);
    // A rectangle flat on one side pans along the other only.
    const float side = sx > 0.0f && sz > 0.0f ? std::sqrt(sx * sz) : std::max(sx, sz);
    if (!(side > 0.0f)) return 0.0f;
    return std::sqrt(perPixel.x * perPixel.y) / side;
}

void DragScaleScript::Update() {
    Controller* controller = Controller::Instance;
    Camera* camera = runtime().mainCamera();
    if (controller == nullptr || camera == nullptr || controller->swiping) return;
    const CamScrollScript* scroll = FactoryCamera(runtime(), camera);
    if (scroll == nullptr || scroll->swerve) return;
    const float m = ScaleFor(*camera, *scroll, runtime().screenSize());
    // A result of 0 keeps the last good scale, as the camera's drag does nothing without a
    // positive one.
    if (m > 0.0f) controller->multiply = m;
}

}  // namespace fw
