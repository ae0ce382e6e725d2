// Keeps the floor's signs readable under pinch zoom: their world size follows the field of view
// away from the scene's own, within limits, so they neither shrink to specks when zoomed out
// nor cover the floor when zoomed in.
//
// Scene contract: any object of a factory scene. At start it takes every world-space canvas of
// the scene named "Sign", "LaneSign" or "SpeedSign" (the floor's buy signs; the heads' badges
// keep their size), with its scale, and the main camera's field of view as the one they were
// made for.
#pragma once

#include <vector>

#include "engine/component.h"

namespace fw {

class Canvas;
class GameObject;

class SignZoomScript final : public Component {
public:
    static constexpr float kMinFactor = 0.85f;
    static constexpr float kMaxFactor = 1.25f;

    void Start() override;
    void Update() override;

    // Size factor of the signs for a field of view against the one they were made for.
    static float Factor(float fieldOfView, float baseFieldOfView);

private:
    struct Sign {
        Canvas* canvas = nullptr;
        float scale = 0.0f;
    };
    void Collect(GameObject& object);

    std::vector<Sign> signs_;
    float baseFov_ = 0.0f;
    float appliedFov_ = 0.0f;
};

}  // namespace fw
