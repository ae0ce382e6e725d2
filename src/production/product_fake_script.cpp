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
    WakeUpdates();
}

void ProductFakeScript::Update() {
    // A box at rest has nothing to do until its next glide.
    if (!move) {
        SleepUpdates();
        return;
    }
    const float k = std::clamp(runtime().time().deltaTime * 5.0f, 0.0f, 1.0f);
    const glm::vec3 p = transform().position();
    const glm::vec3 next = p + (realPos - p) * k;
    if (glm::distance(next, realPos) < kSnapDistance) {
        transform().SetPosition(realPos);
        move = false;
        SleepUpdates();
    } else {
        transform().SetPosition(next);
    }
}

}  // namespace fw
