// Factory camera: start pose and hand-over, pinch, office glide, animated moves and the drag.
#include "camera/cam_scroll_script.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "camera/controller.h"
#include "core/saved_keys.h"
#include "core/scene_helper_script.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "ui/ui_manager.h"

namespace fw {
namespace {

constexpr float kHalfSqrt2 = 0.70710677f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// (v - a) / (b - a) limited to 0..1; 0 for an empty range, so a degenerate rectangle pins the
// camera to its corner instead of dividing by zero.
float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Normalised linear blend along the shorter arc, the fraction limited to 0..1.
glm::quat Blend(const glm::quat& from, glm::quat to, float t) {
    t = Clamp01(t);
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

void CamScrollScript::Start() {
    camera_ = gameObject().GetComponent<Camera>();
    startRot = transform().rotation();
    if (SceneHelperScript::prevCam) {
        SceneHelperScript::prevCam = false;
        transform().SetPosition(SceneHelperScript::prevPos);
        // A pose left without a rotation keeps the scene's own.
        const glm::quat& rot = SceneHelperScript::prevRot;
        if (glm::dot(rot, rot) > 1e-12f) transform().SetRotation(glm::normalize(rot));
    }
    // The office stretch glides from lastPos; starting it from the world origin would fling a
    // camera handed over beyond the far edge towards the floor's corner.
    lastPos = transform().position();
}

void CamScrollScript::Update() {
    const float dt = runtime().time().deltaTime;
    Pinch();
    if (goToOffice) {
        OfficeGlide(dt);
    } else if (move) {
        AnimatedMove(dt);
    } else {
        Drag(dt);
    }
}

void CamScrollScript::Pinch() {
    const InputState& input = runtime().input();
    if (input.touchCount() != 2) {
        twoTouchesLastFrame_ = false;
        return;
    }
    const Touch& a = input.GetTouch(0);
    const Touch& b = input.GetTouch(1);
    const float d = glm::distance(a.position, b.position);
    // Fingers rarely land in the same frame: a pinch starts whenever the pair is new, or the
    // first move would measure against a stale distance and throw the view to a limit.
    if (!twoTouchesLastFrame_ || a.phase == TouchPhase::Began || b.phase == TouchPhase::Began) {
        lastDist = d;
    }
    twoTouchesLastFrame_ = true;
    if (a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved) {
        touchDist = lastDist - d;
        lastDist = d;
        if (camera_ != nullptr) {
            camera_->fieldOfView =
                std::clamp(camera_->fieldOfView + touchDist * kPinchDegrees, minPov, maxPov);
        }
    }
}

void CamScrollScript::OfficeGlide(float dt) {
    if (factorySite == nullptr) {
        goToOffice = false;
        return;
    }
    moveCounter += dt;
    Transform& t = transform();
    t.SetPosition(glm::mix(lastPos, factorySite->position(), Clamp01(moveCounter)));
    const glm::quat siteRot = factorySite->rotation();
    t.SetRotation(Blend(t.rotation(), siteRot, kTurnRate * dt));
    if (moveCounter > 1.0f) {
        t.SetRotation(siteRot);
        goToOffice = false;
        onStretch_ = false;
        moveCounter = 0.0f;
        // A drag back from the site returns towards the far edge.
        lastPos.z = p1.z;
    }
}

void CamScrollScript::AnimatedMove(float dt) {
    moveCounter += dt;
    const float c = Clamp01(moveCounter);
    const float s = Clamp01(Lerp(moveVal0.x, moveVal.x, c));
    const glm::vec3 pos(p0.x + s * (p1.x - p0.x), Lerp(moveVal0.y, moveVal.y, c),
                        Lerp(moveVal0.z, moveVal.z, c));
    Transform& t = transform();
    t.SetPosition(pos);
    lastPos = pos;
    t.SetRotation(Blend(t.rotation(), startRot, kTurnRate * dt));
    if (moveCounter >= 1.0f) {
        move = false;
        t.SetRotation(startRot);
        onStretch_ = false;
    }
}

void CamScrollScript::Drag(float dt) {
    Controller* controller = Controller::Instance;
    // Without the drag controller there is no drag vector; a scale of 0 would divide by zero.
    if (controller == nullptr || !(controller->multiply > 0.0f)) return;
    const float m = controller->multiply;
    const InputState& input = runtime().input();
    Transform& t = transform();

    if (input.GetMouseButtonDown() && !UIManager::IsPointerOverUIElement()) {
        swerve = true;
        const glm::vec3 p = t.position();
        const float a = InverseLerp(p0.x, p1.x, p.x);
        sDffz = dffz = a / m;
        float f = InverseLerp(p0.z, p1.z, p.z);
        sDffx = dffx = f / m;
        if (p0.z != p1.z && f > 0.99f) {
            // At or beyond the far edge (say at the office site): start on the stretch.
            const float siteZ = factorySite != nullptr ? factorySite->position().z : p1.z;
            f = 1.0f + kOfficeStretch * InverseLerp(p1.z, siteZ, p.z);
            sDffx = dffx = f / m;
        }
    }

    if (input.GetMouseButton() && swerve) {
        const glm::vec3& dff = controller->dff;
        Test.x = kHalfSqrt2 * dff.x - kHalfSqrt2 * dff.z;
        Test.y = kHalfSqrt2 * dff.z + kHalfSqrt2 * dff.x;
        const float r = Clamp01(kFollowRate * dt);
        dffx = Lerp(dffx, sDffx + Test.x, r);
        dffz = Lerp(dffz, sDffz + Test.y, r);
        const float h = dffx * m;
        if (h < 1.0f) {
            const glm::vec3 pos(p0.x + Clamp01(dffz * m) * (p1.x - p0.x), p0.y,
                                p0.z + Clamp01(h) * (p1.z - p0.z));
            t.SetPosition(pos);
            lastPos = pos;
            // A quick drag back skips the stretch's near end in one frame; without this the
            // camera would pan the floor still partly turned towards the office.
            if (onStretch_) t.SetRotation(startRot);
            onStretch_ = false;
        } else if (factorySite != nullptr) {
            const float s = (h - 1.0f) / kOfficeStretch;
            t.SetPosition(glm::mix(lastPos, factorySite->position(), Clamp01(s)));
            t.SetRotation(Blend(startRot, factorySite->rotation(), s));
            onStretch_ = true;
        }
    }

    if (input.GetMouseButtonUp() && swerve) {
        controller->dff = glm::vec3(0.0f);
        controller->swipeStart = glm::vec3(0.0f);
        const float limit = 1.0f + kOfficeStretch;
        sDffx = std::clamp(dffx * m, 0.0f, limit) / m;
        sDffz = std::clamp(dffz * m, 0.0f, limit) / m;
        swerve = false;
        controller->dff = glm::vec3(0.0f);
    }
}

void CamScrollScript::StartMove(float posX, float posZ) {
    const glm::vec3 p = transform().position();
    moveVal.x = InverseLerp(p0.x, p1.x, posX);
    moveVal0.x = InverseLerp(p0.x, p1.x, p.x);
    moveVal0.z = p.z;
    moveVal.z = posZ;
    moveVal0.y = p.y;
    moveVal.y = p0.y;
    move = true;
    moveCounter = 0.0f;
}

void CamScrollScript::MoveToPosX(float posX) {
    StartMove(posX, p0.z);
}

void CamScrollScript::MoveToPosXZ(float posX, float posZ) {
    StartMove(posX, posZ);
}

void CamScrollScript::GoToOffice() {
    if (factorySite == nullptr) return;
    const glm::vec3 p = transform().position();
    if (glm::distance(p, factorySite->position()) < kOfficeNearDistance) return;
    if (UIManager* ui = UIManager::Instance) {
        if (ui->officeButton != nullptr) {
            if (auto* animator = ui->officeButton->GetComponent<Animator>()) {
                animator->SetTrigger("stop");
            }
        }
    }
    if (platform::PreferenceStore* prefs = runtime().services().prefs) {
        if (prefs->GetInt(keys::kFocusOffice, 0) == 0) prefs->SetInt(keys::kFocusOffice, 1);
    }
    goToOffice = true;
    lastPos = p;
    moveCounter = 0.0f;
}

CamScrollScript* FactoryCamera(Runtime& runtime, Camera* camera) {
    if (camera == nullptr) camera = runtime.mainCamera();
    return camera != nullptr ? camera->gameObject().GetComponent<CamScrollScript>() : nullptr;
}

}  // namespace fw
