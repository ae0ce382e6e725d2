// Input state of one frame: touches, the primary pointer and the keys pressed in this frame.
// Front ends and scripts feed it before the frame; the runtime clears the one-frame flags after.
#pragma once

#include <array>
#include <glm/vec2.hpp>

namespace fw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMaxKeys = 16;

    // Primary pointer (mouse button 0, or the first finger).
    bool GetMouseButtonDown() const { return pointerDown_; }
    bool GetMouseButton() const { return pointerHeld_; }
    bool GetMouseButtonUp() const { return pointerUp_; }
    glm::vec2 mousePosition() const { return pointerPosition_; }

    int touchCount() const { return touchCount_; }
    const Touch& GetTouch(int index) const { return touches_[index]; }

    // Keys are identified by their lowercase character ('a') or a front end's own code.
    bool GetKeyDown(int key) const;

    // Feeding, by the front end or a test, before the frame.
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    // Replaces every touch (extra ones beyond kMaxTouches are dropped).
    void SetTouches(const Touch* touches, int count);
    // Updates the touch with this finger id, or adds it; the delta is taken from its last position.
    void SetTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    // Keys beyond kMaxKeys in one frame are dropped; a repeated key counts once.
    void PressKey(int key);
    // Clears the one-frame flags; the runtime calls it at the end of each frame. Ended and
    // canceled touches go; the others become stationary until fed again.
    void EndFrame();

private:
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    glm::vec2 pointerPosition_{0.0f};
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    std::array<int, kMaxKeys> keys_{};
    int keyCount_ = 0;
};

}  // namespace fw
