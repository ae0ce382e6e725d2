// Keeps the drag controller's pixel scale matched to what the main camera shows, so the floor
// point under the finger stays under it whatever the screen size, zoom or pan range.
//
// Scene contract: any object of a factory scene, created before the camera so that its step
// comes first. Reads the main camera, its CamScrollScript corners and the screen size; writes
// Controller::Instance->multiply while no drag is in progress (a drag stores its fractions in
// the scale it began with).
#pragma once

#include <glm/vec2.hpp>

#include "engine/component.h"

namespace fw {

class Camera;
class CamScrollScript;

class DragScaleScript final : public Component {
public:
    void Update() override;

    // World units of floor per screen pixel at `screenPoint`, across and up the screen; false
    // when the camera there does not look down at the floor.
    static bool FloorPerPixel(const Camera& camera, glm::vec2 screenPoint, glm::vec2 screenSize,
                              glm::vec2& perPixel);
    // The scale that makes one pixel of drag move the camera by the floor under one pixel: the
    // pan maps a drag along each screen diagonal onto one side of the rectangle, so the best
    // single scale is the floor per pixel over the geometric mean of the two sides.
    static float ScaleFor(const Camera& camera, const CamScrollScript& scroll,
                          glm::vec2 screenSize);
};

}  // namespace fw
