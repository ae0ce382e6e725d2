// The factory camera: one-finger drag over the floor rectangle with the extra stretch to the
// office site, two-finger pinch zoom, and the animated moves other components ask for.
//
// Scene contract:
//   object           the main camera: carries the Camera whose field of view the pinch changes
//                    (and, in factory scenes, the GameScript whose pose a factory switch hands on)
//   p0, p1           near and far corners of the pan rectangle (world); p0.y is the drag height.
//                    Lines move p0.x, unlock fields raise p1.x, the maker tools shift both.
//   minPov, maxPov   pinch limits of the field of view, degrees (50, 70)
//   factorySite      transform of the office site: the position and orientation of the glide
// Reads at run time: Controller::Instance (dff, multiply, swipeStart; no drag without it),
// UIManager::IsPointerOverUIElement() at touch-down, UIManager::Instance->officeButton (its
// Animator gets "stop" on the office trip), the SceneHelperScript hand-over prevCam / prevPos /
// prevRot at start, and the saved key "focusOffice".
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class Camera;
class Runtime;
class Transform;

class CamScrollScript final : public Component {
public:
    // Fraction of the forward range that the office stretch adds beyond the far edge.
    static constexpr float kOfficeStretch = 0.25f;
    // The office trip is skipped when the camera is already this close to the site.
    static constexpr float kOfficeNearDistance = 5.0f;
    static constexpr float kTurnRate = 5.0f;      // orientation blend per second
    static constexpr float kFollowRate = 5.0f;    // drag smoothing per second
    static constexpr float kPinchDegrees = 0.1f;  // field of view per pixel of pinch

    // Near and far corners of the pan rectangle; lines and unlock fields move them at run time.
    glm::vec3 p0{0.0f};
    glm::vec3 p1{0.0f};
    float minPov = 50.0f;
    float maxPov = 70.0f;

private:
    // Pan fractions divided by the drag scale: dffx forward, dffz sideways.
    float dffx = 0.0f;
    float dffz = 0.0f;
    float sDffx = 0.0f;
    float sDffz = 0.0f;
    float lastDist = 0.0f;   // finger distance of the previous pinch frame, pixels
    float touchDist = 0.0f;  // previous minus current distance
    glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};

public:
    Transform* factorySite = nullptr;

private:
    glm::vec3 lastPos{0.0f};

public:
    // A drag is in progress; unlock fields hold their camera hint back meanwhile.
    bool swerve = false;

private:
    bool goToOffice = false;

public:
    // This frame's drag turned by 45 degrees (x and y used).
    glm::vec3 Test{0.0f};

private:
    bool move = false;
    float moveCounter = 0.0f;
    // Target and origin of an animated move: x as a sideways fraction, y and z in world units.
    glm::vec3 moveVal{0.0f};
    glm::vec3 moveVal0{0.0f};

public:
    void Start() override;
    void Update() override;

    // Animated one-second moves: to world x at the near forward edge, or to world x and z.
    void MoveToPosX(float posX);
    void MoveToPosXZ(float posX, float posZ);
    // One-second glide to the office site, unless the camera is already near it.
    void GoToOffice();

    // Read-only views of the private state, for tools and tests.
    float forwardDrag() const { return dffx; }
    float sidewaysDrag() const { return dffz; }
    float forwardDragStart() const { return sDffx; }
    float sidewaysDragStart() const { return sDffz; }
    float pinchDistance() const { return lastDist; }
    float pinchChange() const { return touchDist; }
    const glm::quat& startRotation() const { return startRot; }
    const glm::vec3& lastPosition() const { return lastPos; }
    bool isGoingToOffice() const { return goToOffice; }
    bool isMoving() const { return move; }
    float moveTime() const { return moveCounter; }
    const glm::vec3& moveTarget() const { return moveVal; }
    const glm::vec3& moveOrigin() const { return moveVal0; }

private:
    void Pinch();
    void OfficeGlide(float dt);
    void AnimatedMove(float dt);
    void Drag(float dt);
    void StartMove(float posX, float posZ);

    Camera* camera_ = nullptr;
    bool twoTouchesLastFrame_ = false;
    bool onStretch_ = false;  // the last drag frame stood on the office stretch
};

// The factory camera: the scroll script on `camera`, or on the runtime's main camera when none
// is given; nullptr when there is no such camera or it does not scroll.
CamScrollScript* FactoryCamera(Runtime& runtime, Camera* camera = nullptr);

}  // namespace fw
