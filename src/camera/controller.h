// The drag controller: turns the primary pointer into a drag vector in screen pixels, read by
// the factory camera, and shows a two-part joystick while the drag lasts.
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class Controller : public Component {
public:
    static inline Controller* Instance = nullptr;

    bool swiping = false;
    glm::vec3 swipeStart{0.0f};  // pointer pixels where the drag began
    // False: the screen's vertical drag goes into dff.z and dff.y is 0.
    bool _2DMode = false;
    // swipeStart minus the pointer, as _2DMode arranges it; the camera clears it.
    glm::vec3 dff{0.0f};
    // Starts a new drag at the pointer in the next frame, pressed or not.
    bool reset = false;
    bool limitVals = false;  // keep the end marker within limitVal pixels of the start
    float limitVal = 50.0f;
    float multiply = 0.01f;  // drag pixels to camera pan fractions

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowJoystick(bool visible);
};

}  // namespace fw
