// A tappable way into another factory (a door or gate): loads that factory's scene, leaving the
// camera a pose to start from when the way leads back to one of the first two factories.
//
// Scene contract: sits next to a solid BoxCollider that catches the taps. Values: targetScene
// (build index to load), goPrevScene (hand over a camera pose for targets 1 and 2). Shown only
// once the way is open (a NewFactoryBtScript's nextLevelButtons).
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class FactoryChangeScript : public Component {
public:
    // Where the camera of the first two factories picks up a player coming back through a door:
    // in front of the door, at the height the player had.
    static constexpr float kReturnCamX = 16.05f;
    static constexpr float kReturnCamZ = -10.6f;

    int targetScene = 0;
    bool goPrevScene = false;

    void OnTap() override;
};

}  // namespace fw
