// Drag controller: begin, hold and end of a drag, and the joystick markers.
#include "camera/controller.h"

#include <glm/geometric.hpp>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "ui/ui_manager.h"

namespace fw {

// Turns the pointer into one drag at a time. A press off the UI, or the reset flag, fixes
// swipeStart; held frames then rewrite dff from that point, so it is the whole offset since the
// start and not a per-frame step. The release ends the drag and hides the markers but leaves the
// last dff in place.
void Controller::Awake() {
    Instance = this;
}

// The comparison keeps a newer controller registered when an older one is destroyed after it.
void Controller::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Controller::ShowJoystick(bool visible) {
    UIManager* ui = UIManager::Instance;
    if (ui == nullptr) return;
    if (ui->joystickStart != nullptr) ui->joystickStart->SetEnabled(visible);
    if (ui->joystickEnd != nullptr) ui->joystickEnd->SetEnabled(visible);
}

void Controller::Update() {
    const InputState& input = runtime().input();
    const glm::vec3 pointer(input.mousePosition(), 0.0f);
    // The raycast runs at most once a frame, and only while the pointer matters.
    int overUi = -1;
    auto pointerOverUi = [&overUi] {
        if (overUi < 0) overUi = UIManager::IsPointerOverUIElement() ? 1 : 0;
        return overUi == 1;
    };

    if ((input.GetMouseButtonDown() && !pointerOverUi()) || reset) {
        swipeStart = pointer;
        swiping = true;
        reset = false;
        ShowJoystick(true);
        UIManager* ui = UIManager::Instance;
        if (ui != nullptr && ui->joystickStart != nullptr) {
            UIManager::PlaceOnScreen(ui->joystickStart->gameObject(), glm::vec2(swipeStart));
        }
    }

    if (input.GetMouseButton() && swiping && !pointerOverUi()) {
        // From a start at (100, 200) to a pointer at (130, 180), d is (-30, 20), stored as (-30,
        // 0, 20) unless _2DMode is set.
        const glm::vec3 d = swipeStart - pointer;
        dff = _2DMode ? d : glm::vec3(d.x, 0.0f, d.y);
        glm::vec3 end = pointer;
        const float distance = glm::distance(pointer, swipeStart);
        // The marker is limited, the drag vector is not.
        if (limitVals && distance > limitVal) {
            // With limitVal 50 and a distance of 200 the offset shrinks to a quarter, keeping its
            // direction.
            end = swipeStart + (pointer - swipeStart) * (limitVal / distance);
        }
        UIManager* ui = UIManager::Instance;
        if (ui != nullptr && ui->joystickEnd != nullptr) {
            UIManager::PlaceOnScreen(ui->joystickEnd->gameObject(), glm::vec2(end));
        }
    }

    if (swiping && input.GetMouseButtonUp()) {
        swiping = false;
        reset = false;
        ShowJoystick(false);
    }
}

}  // namespace fw
