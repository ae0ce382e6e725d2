// Feeding and one-frame clearing of the input state.
#include "engine/input.h"

#include <algorithm>

namespace fw {

// Gathers the input fed before a frame into state that can be polled until EndFrame. The down and
// up flags and the key list last one frame; the held flag, the position and unfinished touches
// carry over. A press and release fed in the same frame therefore leave both flags set.
bool InputState::GetKeyDown(int key) const {
    return std::find(keys_.begin(), keys_.begin() + keyCount_, key) != keys_.begin() + keyCount_;
}

void InputState::PointerDown(glm::vec2 position) {
    pointerPosition_ = position;
    pointerDown_ = true;
    pointerHeld_ = true;
}

void InputState::PointerMove(glm::vec2 position) {
    pointerPosition_ = position;
}

void InputState::PointerUp(glm::vec2 position) {
    pointerPosition_ = position;
    pointerUp_ = true;
    pointerHeld_ = false;
}

void InputState::SetTouches(const Touch* touches, int count) {
    touchCount_ = std::clamp(count, 0, kMaxTouches);
    std::copy(touches, touches + touchCount_, touches_.begin());
}

void InputState::SetTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    for (int i = 0; i < touchCount_; ++i) {
        Touch& t = touches_[i];
        if (t.fingerId != fingerId) continue;
        // Taken before the position is overwritten. Feeding x 100, 130, then 150 in one frame
        // leaves a delta of 20, not 50.
        t.deltaPosition = position - t.position;
        t.position = position;
        t.phase = phase;
        return;
    }
    if (touchCount_ == kMaxTouches) return;
    touches_[touchCount_++] = Touch{fingerId, position, glm::vec2(0.0f), phase};
}

void InputState::PressKey(int key) {
    if (keyCount_ == kMaxKeys || GetKeyDown(key)) return;
    keys_[keyCount_++] = key;
}

void InputState::EndFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    keyCount_ = 0;
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Touch t = touches_[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        // Compacts in place: kept never exceeds i, so no unread touch is overwritten.
        touches_[kept++] = t;
    }
    touchCount_ = kept;
}

}  // namespace fw
