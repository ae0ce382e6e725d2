// Glide of a shipping box to its place on the stack.
#include "production/product_fake_script.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw {
namespace {
constexpr float kSnapDistance = 0.1f;
}

void ProductFakeScript::OnEnable() {
    StartGlide();
}

void ProductFakeScript::StartGlide() {
    if (!set) {
        // Its resting place is not known yet; look again two frames later.
        Invoke("StartGlide", 2.0f * runtime().time().deltaTime, [this] { StartGlide(); });
        return;
    }
    move = true;
    gliding_ = false;
    WakeUpdates();
}

void ProductFakeScript::Update() {
    // A box at rest has nothing to do until its next glide.
    if (!move) {
        SleepUpdates();
        return;
    }
    const float k = std::clamp(runtime().time().deltaTime * 5.0f, 0.0f, 1.0f);
    Transform& t = transform();
    if (!gliding_) {
        const Transform* parent = t.parent();
        localTarget_ = parent != nullptr ? parent->InverseTransformPoint(realPos) : realPos;
        toWorld_ = parent != nullptr ? glm::mat3(parent->localToWorldMatrix()) : glm::mat3(1.0f);
        gliding_ = true;
    }
    const glm::vec3 next = t.localPosition + (localTarget_ - t.localPosition) * k;
    if (glm::length(toWorld_ * (next - localTarget_)) < kSnapDistance) {
        t.SetPosition(realPos);
        move = false;
        gliding_ = false;
        SleepUpdates();
    } else {
        t.localPosition = next;
    }
}

}  // namespace fw
