// The factory camera: panning, zooming and glides over the factory floor.
// Skeleton: holds what the game controller needs; the class grows with the camera feature.
#pragma once

#include "engine/component.h"

namespace fw {

class CamScrollScript : public Component {
public:
    // Glides the camera to world x.
    void MoveToPosX(float x) {}
};

}  // namespace fw
