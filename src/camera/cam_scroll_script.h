// The factory camera: panning, zooming and glides over the factory floor.
// Skeleton: holds what the game controller and the production lines need; the class grows with
// the camera feature.
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class CamScrollScript : public Component {
public:
    // Near and far corners of the pan rectangle; lines and unlock fields move them at run time.
    glm::vec3 p0{0.0f};
    glm::vec3 p1{0.0f};

    // Glides the camera to world x.
    void MoveToPosX(float x) {}
};

}  // namespace fw
