// Follow camera: the start pose, the three step cadences, following and focus trips.
#include "camera/cam_follower_script.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw {
namespace {

// Normalised linear blend along the shorter arc, the fraction limited to 0..1.
glm::quat Blend(const glm::quat& from, glm::quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

// Orientation whose +Z looks along `direction` with +Y kept up where possible.
bool LookRotation(glm::vec3 direction, glm::quat& out) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f)) return false;
    direction /= length;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (glm::length(glm::cross(up, direction)) < 1e-6f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    out = glm::quatLookAtLH(direction, up);
    return true;
}

}  // namespace

void CamFollowerScript::Awake() {
    Instance = this;
}

void CamFollowerScript::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CamFollowerScript::Start() {
    Transform& cam = transform();
    if (target != nullptr) {
        if (autoOffset) offset = target->position() - cam.position();
        cam.SetPosition(target->position() - offset);
    }
    startRot = cam.rotation();
    startPos = cam.position();
}

void CamFollowerScript::Update() {
    const float dt = runtime().time().deltaTime;
    switch (updateMode) {
        case UpdateMode::Frame:
            Step(dt);
            break;
        case UpdateMode::Physics:
            physicsTime_ += dt;
            while (physicsTime_ >= kPhysicsStep) {
                physicsTime_ -= kPhysicsStep;
                Step(kPhysicsStep);
            }
            break;
        case UpdateMode::LateFrame:
            // Due at once, so it runs with this frame's delayed calls, after every frame step.
            Invoke("LateStep", 0.0f, [this] { Step(runtime().time().deltaTime); });
            break;
    }
}

void CamFollowerScript::Step(float dt) {
    if (!(dt > 0.0f)) return;
    if (focusMode) {
        FocusStep(dt);
    } else if (target != nullptr) {
        FollowStep(dt);
    }
}

void CamFollowerScript::BeginFocus(glm::vec3 focusPos) {
    fPos0 = transform().position();
    fPos1 = focusPos - 0.75f * offset;
    focusMode = true;
    focusCounter = 0.0f;
    focusWay = 1;
    const float distance = glm::distance(fPos0, fPos1);
    const float step = kFocusSpeed / distance;
    // A trip of no length arrives at once instead of never.
    focusStep = distance > 0.0f && std::isfinite(step) ? step : std::numeric_limits<float>::max();
}

void CamFollowerScript::FocusCam(glm::vec3 focusPos) {
    BeginFocus(focusPos);
    postFocus = false;
}

void CamFollowerScript::FocusCam2(glm::vec3 focusPos, glm::vec3 fpos2) {
    BeginFocus(focusPos);
    focus2 = true;
    nextFocus = fpos2;
    nextFocus0 = transform().position();
}

void CamFollowerScript::FocusStep(float dt) {
    if (focusWay > 0 && focusCounter < 1.0f) {
        // Time left over after arriving counts towards the wait, at one per second, so a short
        // trip cannot overshoot the counter far past the wait.
        const float toArrive = (1.0f - focusCounter) / focusStep;
        focusCounter = dt >= toArrive ? 1.0f + (dt - toArrive) : focusCounter + dt * focusStep;
    } else {
        focusCounter +=
            dt * static_cast<float>(focusWay) * (focusCounter < 1.0f ? focusStep : 1.0f);
    }
    transform().SetPosition(glm::mix(fPos0, fPos1, std::clamp(focusCounter, 0.0f, 1.0f)));
    if (focusCounter <= 0.0f && focusWay < 0) focusMode = false;
    if (focusCounter > 1.0f && focus2 && focusWay > 0) {
        focus2 = false;
        FocusCam(nextFocus);
        postFocus = true;
    }
    if (focusCounter >= 1.5f && focusWay > 0) {
        focusWay = -1;
        // The return of a two-point trip goes to where it began.
        if (postFocus) fPos0 = nextFocus0;
    }
}

void CamFollowerScript::FollowStep(float dt) {
    Transform& cam = transform();
    const glm::vec3 targetPos = target->position();
    glm::vec3 wanted;
    if (closeCam) {
        glm::vec3 close = closeCamOffset;
        if (targetPos.x < 0.0f) close.x = -close.x;
        wanted = targetPos - close;
    } else {
        wanted = targetPos - offset;
        if (camMode == CamMode::FixedX) wanted.x = startPos.x;
    }
    const glm::vec3 position =
        glm::mix(cam.position(), wanted, std::clamp(camFollowSpeed * dt, 0.0f, 1.0f));
    cam.SetPosition(position);

    glm::quat look;
    if (lookTarget != nullptr && LookRotation(lookTarget->position() - position, look)) {
        cam.SetRotation(Blend(cam.rotation(), look, 3.0f * dt));
    } else if (lookTarget == nullptr) {
        cam.SetRotation(Blend(cam.rotation(), startRot, 5.0f * dt));
    }
}

}  // namespace fw
