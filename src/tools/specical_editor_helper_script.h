// The hidden gesture that opens the tuning editor: ten taps on an inconspicuous element, each
// within half a second of the previous one, when remote configuration allows it.
//
// Scene contract:
//   target           the editor panel's root (the parent of SpecialEditorScript::canv1), shown
//                    when the gesture completes
//   Click()          bound to the hidden interface element that receives the taps
// Reads once after creation: the remote switch "spec_panel" (false when absent).
#pragma once

#include <cstdint>

#include "engine/component.h"

namespace fw {

class GameObject;

class SpecicalEditorHelperScript : public Component {
public:
    static constexpr int32_t kTapsToOpen = 10;
    static constexpr float kTapWindow = 0.5f;  // seconds allowed between two taps
    static constexpr float kOpenWindow = 1.0f;

    int32_t clickCount = 0;
    bool checkSwipe = false;  // the gesture has just been completed
    GameObject* target = nullptr;
    float timer = 0.0f;
    bool usable = false;

    void Awake() override;
    void Update() override;

    void Click();
};

}  // namespace fw
