// Collider registry, per-frame trigger contacts, collider taps and ray tests.
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw {
namespace {

constexpr size_t kReserve = 256;

bool Overlap(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin,
             const glm::vec3& bMax) {
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y &&
           aMin.z <= bMax.z && bMin.z <= aMax.z;
}

bool UnderBody(const Collider& c) {
    const Body* body = c.gameObject().GetComponentInParent<Body>();
    return body != nullptr && body->enabled();
}

// Calls fn on each active-and-enabled component present when the call started; components a
// callback adds are left for the next event.
template <class Fn>
void ForEachActiveComponent(GameObject& object, Fn fn) {
    const size_t count = object.components().size();
    for (size_t i = 0; i < count && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->isActiveAndEnabled()) fn(*c);
    }
}

// Slab test; returns the entry distance, or a negative value on a miss.
float RayBox(const Ray& ray, const glm::vec3& min, const glm::vec3& max, float maxDistance) {
    float tNear = 0.0f;
    float tFar = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < min[axis] || o > max[axis]) return -1.0f;
            continue;
        }
        float t0 = (min[axis] - o) / d;
        float t1 = (max[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return -1.0f;
    }
    return tNear;
}

}  // namespace

// --- Collider ---

void Collider::OnEnable() {
    runtime().physics().Register(this);
}
void Collider::OnDisable() {
    runtime().physics().Unregister(this);
}
void Collider::OnDestroy() {
    runtime().physics().Unregister(this);
}

void Collider::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    const glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    const glm::vec3 half = size * 0.5f;
    // Each world axis extends by the absolute projections of the box's three half edges.
    glm::vec3 extent(0.0f);
    for (int col = 0; col < 3; ++col) extent += glm::abs(glm::vec3(m[col])) * std::abs(half[col]);
    min = c - extent;
    max = c + extent;
}

// --- Physics ---

Physics::Physics() {
    colliders_.reserve(kReserve);
    contacts_.reserve(kReserve);
    nextContacts_.reserve(kReserve);
    entering_.reserve(kReserve);
    entries_.reserve(kReserve);
    bodies_.reserve(kReserve);
    triggers_.reserve(kReserve);
    uiHits_.reserve(16);
}

void Physics::Register(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) {
        colliders_.push_back(c);
    }
}

void Physics::Unregister(Collider* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    auto involves = [c](const Pair& p) { return p.first == c || p.second == c; };
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(), involves), contacts_.end());
    for (Pair& p : entering_) {
        if (involves(p)) p = Pair{nullptr, nullptr};
    }
    if (pressed_ == c) pressed_ = nullptr;
}

void Physics::Step(Runtime& runtime) {
    FindContacts();
    DeliverEntries();
    DeliverTap(runtime);
}

void Physics::FindContacts() {
    entries_.clear();
    bodies_.clear();
    triggers_.clear();
    for (Collider* c : colliders_) {
        Entry e{c, {}, {}, UnderBody(*c)};
        c->WorldBounds(e.min, e.max);
        const int index = static_cast<int>(entries_.size());
        entries_.push_back(e);
        if (e.body) bodies_.push_back(index);
        if (c->isTrigger) triggers_.push_back(index);
    }

    nextContacts_.clear();
    for (int b : bodies_) {
        const Entry& body = entries_[b];
        for (int t : triggers_) {
            const Entry& trigger = entries_[t];
            if (&body.collider->gameObject() == &trigger.collider->gameObject()) continue;
            // Two trigger bodies meet once, as (earlier, later) in registration order.
            if (body.collider->isTrigger && trigger.body && b > t) continue;
            if (!Overlap(body.min, body.max, trigger.min, trigger.max)) continue;
            nextContacts_.emplace_back(body.collider, trigger.collider);
        }
    }

    entering_.clear();
    for (const Pair& p : nextContacts_) {
        if (!std::binary_search(contacts_.begin(), contacts_.end(), p)) entering_.push_back(p);
    }
    std::sort(nextContacts_.begin(), nextContacts_.end());
    contacts_.swap(nextContacts_);
}

void Physics::DeliverEntries() {
    // Callbacks may disable colliders, which nulls their pairs here; index access survives that.
    for (size_t i = 0; i < entering_.size(); ++i) {
        Collider* body = entering_[i].first;
        Collider* trigger = entering_[i].second;
        if (body == nullptr) continue;
        ForEachActiveComponent(trigger->gameObject(), [&](Component& c) {
            if (entering_[i].first != nullptr) c.OnTriggerEnter(*body);
        });
        if (entering_[i].first == nullptr) continue;
        ForEachActiveComponent(body->gameObject(), [&](Component& c) {
            if (entering_[i].first != nullptr) c.OnTriggerEnter(*trigger);
        });
    }
    entering_.clear();
}

Collider* Physics::ColliderUnderPointer(Runtime& runtime, glm::vec2 screenPoint) {
    const Camera* camera = runtime.mainCamera();
    if (camera == nullptr) return nullptr;
    return Raycast(camera->ScreenPointToRay(screenPoint, runtime.screenSize()),
                   camera->farClipPlane);
}

void Physics::DeliverTap(Runtime& runtime) {
    const InputState& input = runtime.input();
    const glm::vec2 point = input.mousePosition();
    if (input.GetMouseButtonDown()) {
        pressed_ = nullptr;
        runtime.ui().Raycast(point, runtime.screenSize(), uiHits_);
        const bool overUi = std::any_of(uiHits_.begin(), uiHits_.end(), [](const RaycastResult& r) {
            return r.layer == Layers::UI;
        });
        if (!overUi) pressed_ = ColliderUnderPointer(runtime, point);
    }
    if (!input.GetMouseButtonUp() || pressed_ == nullptr) return;
    Collider* tapped = pressed_;
    pressed_ = nullptr;
    if (ColliderUnderPointer(runtime, point) != tapped) return;
    GameObject& object = tapped->gameObject();
    ForEachActiveComponent(object, [](Component& c) { c.OnTap(); });
}

Collider* Physics::Raycast(const Ray& ray, float maxDistance) const {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance) ? hit.collider : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    static const int ignoreRaycastLayer = Layers::NameToLayer("Ignore Raycast");
    hit = RaycastHit{};
    float best = maxDistance;
    for (Collider* c : colliders_) {
        if (c->isTrigger || c->gameObject().layer == ignoreRaycastLayer) continue;
        glm::vec3 min, max;
        c->WorldBounds(min, max);
        const float t = RayBox(ray, min, max, best);
        if (t < 0.0f || (hit.collider != nullptr && t >= best)) continue;
        best = t;
        hit.collider = c;
    }
    if (hit.collider == nullptr) return false;
    hit.distance = best;
    hit.point = ray.origin + ray.direction * best;
    return true;
}

}  // namespace fw
