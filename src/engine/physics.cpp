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

bool TouchList::Contains(const Collider* c) const {
    for (int i = 0; i < count_; ++i) {
        if (inline_[i] == c) return true;
    }
    return std::find(spill_.begin(), spill_.end(), c) != spill_.end();
}

void TouchList::Push(Collider* c) {
    if (count_ < kInline) {
        inline_[count_++] = c;
    } else {
        spill_.push_back(c);
    }
}

void TouchList::Erase(const Collider* c) {
    for (int i = 0; i < count_; ++i) {
        if (inline_[i] == c) {
            inline_[i] = inline_[--count_];
            return;
        }
    }
    std::erase(spill_, c);
}

// Colliders read the enable flag themselves when they are enabled, so a body only has to tell
// them about an explicit switch of its own flag (not about its object coming and going).
void Body::OnEnable() {
    if (!switchedOff_) return;
    switchedOff_ = false;
    Refresh(gameObject(), true);
}

void Body::OnDisable() {
    if (enabled()) return;
    switchedOff_ = true;
    Refresh(gameObject(), false);
}

void Body::Refresh(GameObject& object, bool enabled) {
    for (const auto& component : object.components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get())) {
            if (c->body_ == this) c->bodyEnabled_ = enabled;
        }
    }
    for (GameObject* child : object.children()) Refresh(*child, enabled);
}

void Collider::OnEnable() {
    // Looked up once per activation: items and volumes do not change parents while active.
    body_ = gameObject().GetComponentInParent<Body>();
    bodyEnabled_ = body_ != nullptr && body_->enabled();
    runtime().physics().Register(this);
}
void Collider::OnDisable() {
    runtime().physics().Unregister(this);
}
void Collider::OnDestroy() {
    runtime().physics().Unregister(this);
}

void Collider::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    transform().WorldPose(position, rotation, scale);
    const glm::vec3 c = position + rotation * (scale * center);
    const glm::vec3 half = glm::abs(scale * size) * 0.5f;
    // Each world axis extends by the absolute projections of the box's three half edges.
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::vec3 extent(0.0f);
    for (int col = 0; col < 3; ++col) extent += glm::abs(r[col]) * half[col];
    min = c - extent;
    max = c + extent;
}

// --- Physics ---

Physics::Physics() {
    colliders_.reserve(kReserve);
    touches_.reserve(kReserve);
    found_.reserve(16);
    entering_.reserve(kReserve);
    entries_.reserve(kReserve);
    bodies_.reserve(kReserve);
    triggers_.reserve(kReserve);
    uiHits_.reserve(16);
}

void Physics::Register(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) {
        colliders_.push_back(c);
        touches_.emplace_back();
    }
}

void Physics::Unregister(Collider* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it != colliders_.end()) {
        touches_.erase(touches_.begin() + (it - colliders_.begin()));
        colliders_.erase(it);
    }
    auto involves = [c](const Pair& p) { return p.first == c || p.second == c; };
    if (c->isTrigger) {
        for (TouchList& t : touches_) t.Erase(c);
    }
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

namespace {

// World pose of a parent, remembered while consecutive colliders share it (the items of a lane
// all hang under one holder), so each of them composes only its own level.
struct ParentPoseCache {
    const Transform* parent = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

void BoundsWithCache(const Collider& c, ParentPoseCache& cache, glm::vec3& min, glm::vec3& max) {
    const Transform& t = c.transform();
    const Transform* parent = t.parent();
    if (parent == nullptr) {
        c.WorldBounds(min, max);
        return;
    }
    if (cache.parent != parent) {
        cache.parent = parent;
        parent->WorldPose(cache.position, cache.rotation, cache.scale);
    }
    const glm::vec3 position = cache.position + cache.rotation * (cache.scale * t.localPosition);
    const glm::quat rotation = cache.rotation * t.localRotation;
    const glm::vec3 scale = cache.scale * t.localScale;
    const glm::vec3 center = position + rotation * (scale * c.center);
    const glm::vec3 half = glm::abs(scale * c.size) * 0.5f;
    const glm::mat3 r = glm::mat3_cast(rotation);
    const glm::vec3 extent =
        glm::abs(r[0]) * half[0] + glm::abs(r[1]) * half[1] + glm::abs(r[2]) * half[2];
    min = center - extent;
    max = center + extent;
}

}  // namespace

void Physics::FindContacts() {
    entries_.clear();
    bodies_.clear();
    triggers_.clear();
    ParentPoseCache cache;
    float longestTrigger = 0.0f;
    const size_t count = colliders_.size();
    for (size_t i = 0; i < count; ++i) {
        // Colliders and their objects are scattered over the heap; fetching a few ahead hides
        // most of the memory latency, which is what this loop costs.
        if (i + 8 < count) __builtin_prefetch(colliders_[i + 8]);
        if (i + 4 < count) {
            const Collider* ahead = colliders_[i + 4];
            __builtin_prefetch(&ahead->gameObject());
            __builtin_prefetch(reinterpret_cast<const char*>(&ahead->transform()) + 64);
        }
        Collider* c = colliders_[i];
        Entry e{c, {}, {}, c->bodyEnabled_, static_cast<int>(i)};
        if (!e.body && !touches_[i].empty()) touches_[i].Clear();
        // Solid colliders off any body only matter to rays, which compute their own bounds.
        if (!e.body && !c->isTrigger) continue;
        BoundsWithCache(*c, cache, e.min, e.max);
        const int index = static_cast<int>(entries_.size());
        entries_.push_back(e);
        if (e.body) bodies_.push_back(index);
        if (c->isTrigger) {
            triggers_.push_back(index);
            longestTrigger = std::max(longestTrigger, e.max.z - e.min.z);
        }
    }
    // Sweep along z: a trigger can only overlap a body if its min.z lies within
    // [body.min.z - longestTrigger, body.max.z]. Insertion sort: the order rarely changes.
    for (size_t i = 1; i < triggers_.size(); ++i) {
        const int moving = triggers_[i];
        size_t j = i;
        while (j > 0 && entries_[triggers_[j - 1]].min.z > entries_[moving].min.z) {
            triggers_[j] = triggers_[j - 1];
            --j;
        }
        triggers_[j] = moving;
    }

    entering_.clear();
    for (int b : bodies_) {
        const Entry& body = entries_[b];
        Collider* bc = body.collider;
        found_.clear();
        const float from = body.min.z - longestTrigger;
        auto first = std::lower_bound(triggers_.begin(), triggers_.end(), from,
                                      [this](int t, float z) { return entries_[t].min.z < z; });
        for (auto it = first; it != triggers_.end(); ++it) {
            const int t = *it;
            const Entry& trigger = entries_[t];
            if (trigger.min.z > body.max.z) break;
            if (&bc->gameObject() == &trigger.collider->gameObject()) continue;
            // Two trigger bodies meet once, as (earlier, later) in registration order.
            if (bc->isTrigger && trigger.body && b > t) continue;
            if (!Overlap(body.min, body.max, trigger.min, trigger.max)) continue;
            Collider* tc = trigger.collider;
            found_.push_back(tc);
            if (!touches_[body.index].Contains(tc)) entering_.emplace_back(bc, tc);
        }
        TouchList& now = touches_[body.index];
        now.Clear();
        for (Collider* tc : found_) now.Push(tc);
    }
}

size_t Physics::contactCount() const {
    size_t n = 0;
    for (const TouchList& t : touches_) n += t.size();
    return n;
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
