// A general follow camera: keeps a fixed offset to a target, can look at a second object, and
// makes timed focus trips to a point and back. The factory scenes move their camera otherwise.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class Transform;

class CamFollowerScript : public Component {
public:
    enum class CamMode { NoLimit = 0, FixedX = 1, Limited = 2 };
    // When the camera steps: every frame, every physics step, or after all other frame work.
    enum class UpdateMode { Frame = 0, Physics = 1, LateFrame = 2 };
    // Physics steps come at this fixed cadence of real time.
    static constexpr float kPhysicsStep = 0.02f;
    // Focus trips travel at this many units per second.
    static constexpr float kFocusSpeed = 10.0f;

    static inline CamFollowerScript* Instance = nullptr;

    Transform* target = nullptr;
    bool autoOffset = false;  // take the offset from the starting positions
    glm::vec3 offset{0.0f};   // camera = target - offset
    float camFollowSpeed = 3.0f;
    CamMode camMode = CamMode::NoLimit;
    bool closeCam = false;  // follow at closeCamOffset instead, mirrored left of x = 0
    glm::vec3 closeCamOffset{0.0f};
    Transform* lookTarget = nullptr;
    UpdateMode updateMode = UpdateMode::Frame;
    glm::vec3 startPos{0.0f};
    glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};

    // Focus trip state.
    bool focusMode = false;
    float focusCounter = 0.0f;  // 0..1 on the way, up to 1.5 waiting at the point
    int focusWay = 1;
    float focusStep = 1.0f;  // counter per second on the way
    glm::vec3 fPos0{0.0f};
    glm::vec3 fPos1{0.0f};
    bool focus2 = false;
    glm::vec3 nextFocus{0.0f};
    glm::vec3 nextFocus0{0.0f};
    bool postFocus = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Travels to focusPos, holds there for about a second and comes back.
    void FocusCam(glm::vec3 focusPos);
    // Travels to focusPos, then on to fpos2, and comes back to where this trip began.
    void FocusCam2(glm::vec3 focusPos, glm::vec3 fpos2);

    // One camera step of `dt` seconds, in whatever cadence updateMode chose.
    void Step(float dt);

private:
    void BeginFocus(glm::vec3 focusPos);
    void FocusStep(float dt);
    void FollowStep(float dt);

    float physicsTime_ = 0.0f;
};

}  // namespace fw
