// Collider registry, per-frame trigger contacts, collider taps and ray tests.
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw {
namespace {

constexpr size_t kReserve = 256;
constexpr size_t kAhead = 12;  // colliders fetched ahead in the step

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

void Physics::RoughBoxes::Reserve(size_t n) {
    minX.reserve(n);
    maxX.reserve(n);
    minZ.reserve(n);
    maxZ.reserve(n);
}

void Physics::RoughBoxes::Resize(size_t n) {
    minX.resize(n);
    maxX.resize(n);
    minZ.resize(n);
    maxZ.resize(n);
}

void Physics::RoughBoxes::SetEmpty(size_t i) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    minX[i] = inf;
    maxX[i] = -inf;
    minZ[i] = inf;
    maxZ[i] = -inf;
}

Physics::Physics() {
    colliders_.reserve(kReserve);
    touches_.reserve(kReserve);
    objects_.reserve(kReserve);
    found_.reserve(16);
    entering_.reserve(kReserve);
    notPlain_.reserve(kReserve);
    touching_.reserve(kReserve);
    triggers_.reserve(kReserve);
    sortedMinZ_.reserve(kReserve);
    near_.reserve(kReserve);
    rough_.Reserve(kReserve);
    boxes_.reserve(kReserve);
    lastBoxes_.reserve(kReserve);
    uiHits_.reserve(16);
}

void Physics::Register(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) {
        colliders_.push_back(c);
        touches_.emplace_back();
        touching_.push_back(0);
        objects_.push_back(&c->gameObject());
    }
}

void Physics::Unregister(Collider* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it != colliders_.end()) {
        const auto at = it - colliders_.begin();
        touches_.erase(touches_.begin() + at);
        touching_.erase(touching_.begin() + at);
        objects_.erase(objects_.begin() + at);
        colliders_.erase(it);
    }
    auto involves = [c](const Pair& p) { return p.first == c || p.second == c; };
    if (c->isTrigger) {
        for (size_t i = 0; i < touches_.size(); ++i) {
            if (!touching_[i]) continue;
            touches_[i].Erase(c);
            touching_[i] = !touches_[i].empty();
        }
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

// World pose of a parent and what the bounds need of it.
struct ParentPose {
    const Transform* parent = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::mat3 absRotation{1.0f};       // |mat3(rotation)|, the extent of a child that is not turned
    glm::vec3 xRow{1.0f, 0.0f, 0.0f};  // world x and z of a parent-space offset
    glm::vec3 zRow{0.0f, 0.0f, 1.0f};
    glm::vec3 xAbs{1.0f, 0.0f, 0.0f};  // world x and z reach of a parent-space half extent
    glm::vec3 zAbs{0.0f, 0.0f, 1.0f};
    float reachOfPosition = 0.0f;

    void Compute(const Transform* p) {
        parent = p;
        if (p != nullptr) {
            p->WorldPose(position, rotation, scale);
        } else {
            position = glm::vec3(0.0f);
            rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            scale = glm::vec3(1.0f);
        }
        const glm::mat3 r = glm::mat3_cast(rotation);
        for (int col = 0; col < 3; ++col) absRotation[col] = glm::abs(r[col]);
        xRow = glm::vec3(r[0].x, r[1].x, r[2].x);
        zRow = glm::vec3(r[0].z, r[1].z, r[2].z);
        xAbs = glm::abs(xRow);
        zAbs = glm::abs(zRow);
        reachOfPosition = std::max(std::abs(position.x), std::abs(position.z));
    }
};

// The poses of the last few parents met in one step: the items of a lane all hang under one
// holder, so each of them composes only its own level.
class ParentPoseCache {
public:
    const ParentPose& Use(const Transform* p) {
        if (last_ != nullptr && last_->parent == p) return *last_;
        for (int i = 0; i < used_; ++i) {
            if (poses_[i].parent == p) return *(last_ = &poses_[i]);
        }
        ParentPose& slot = poses_[next_];
        last_ = &slot;
        next_ = (next_ + 1) % kSlots;
        used_ = std::max(used_, next_ == 0 ? kSlots : next_);
        slot.Compute(p);
        return slot;
    }

private:
    static constexpr int kSlots = 8;
    std::array<ParentPose, kSlots> poses_;
    const ParentPose* last_ = nullptr;
    int used_ = 0;
    int next_ = 0;
};

bool IsIdentity(const glm::quat& q) {
    return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}

// The parent's transform, read through the object (the accessors are out of line).
const Transform* ParentOf(const GameObject& o) {
    const GameObject* p = o.parent();
    return p != nullptr ? &p->transform : nullptr;
}

void Bounds(const Collider& c, ParentPoseCache& cache, glm::vec3& min, glm::vec3& max) {
    const Transform& t = c.gameObject().transform;
    const Transform* parent = ParentOf(c.gameObject());
    if (parent == nullptr) {
        c.WorldBounds(min, max);
        return;
    }
    const ParentPose& pose = cache.Use(parent);
    const glm::vec3 position = pose.position + pose.rotation * (pose.scale * t.localPosition);
    const glm::vec3 scale = pose.scale * t.localScale;
    const glm::vec3 half = glm::abs(scale * c.size) * 0.5f;
    glm::vec3 center;
    glm::vec3 extent;
    // An unturned child has its parent's rotation exactly, so the parent's matrix serves.
    if (IsIdentity(t.localRotation)) {
        center = position + pose.rotation * (scale * c.center);
        const glm::mat3& a = pose.absRotation;
        extent = a[0] * half[0] + a[1] * half[1] + a[2] * half[2];
    } else {
        const glm::quat rotation = pose.rotation * t.localRotation;
        center = position + rotation * (scale * c.center);
        const glm::mat3 r = glm::mat3_cast(rotation);
        extent = glm::abs(r[0]) * half[0] + glm::abs(r[1]) * half[1] + glm::abs(r[2]) * half[2];
    }
    min = center - extent;
    max = center + extent;
}

// A box surely holding the collider's world box in x and z, from the parent's matrix instead of
// its rotation: it differs from the exact bounds only by rounding, which the margin covers.
// Kept short: it runs for every body in every step. x is worked out only when asked for.
struct RoughBox {
    const ParentPose* pose;
    glm::vec3 offset;  // the box centre from the parent's origin, in parent axes and scale
    glm::vec3 half;    // the box's half extent in parent axes (a sphere's, when turned)
    bool turned;
    float margin;

    RoughBox(const Collider& c, const Transform& t, const ParentPose& p) : pose(&p) {
        const glm::vec3 scale = p.scale * t.localScale;
        offset = t.localPosition * p.scale;
        turned = !IsIdentity(t.localRotation);
        if (!turned) {
            offset += scale * c.center;
            half = glm::abs(scale * c.size) * 0.5f;
        } else {
            // No box point lies farther from the origin than its corner could.
            const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
            half = glm::vec3(s * (glm::length(c.center) + 0.5f * glm::length(c.size)));
        }
        // Rounding grows with the terms summed, which may cancel.
        const glm::vec3 a = glm::abs(offset);
        margin = 1e-3f + 1e-4f * (p.reachOfPosition + a.x + a.y + a.z + half.x + half.y + half.z);
    }
    glm::vec2 Z() const { return Range(pose->position.z, pose->zRow, pose->zAbs); }
    glm::vec2 X() const { return Range(pose->position.x, pose->xRow, pose->xAbs); }

private:
    glm::vec2 Range(float origin, const glm::vec3& row, const glm::vec3& absRow) const {
        const float mid = origin + glm::dot(row, offset);
        const float reach = (turned ? half.x : glm::dot(absRow, half)) + margin;
        return {mid - reach, mid + reach};
    }
};

// Marks each rough body box that may meet one of the trigger boxes (x and z ranges). Over all
// pairs without a branch, trigger by trigger so that the bodies go four at a time: the triggers
// are few, most bodies meet none, and any early exit would mispredict.
void MarkNear(const float* minX, const float* maxX, const float* minZ, const float* maxZ, size_t n,
              std::span<const glm::vec4> triggers, uint32_t* near) {
    std::fill(near, near + n, 0u);
    for (const glm::vec4& t : triggers) {
        for (size_t i = 0; i < n; ++i) {
            near[i] |= static_cast<uint32_t>((minX[i] <= t.y) & (t.x <= maxX[i]) &
                                             (minZ[i] <= t.w) & (t.z <= maxZ[i]));
        }
    }
}

}  // namespace

void Physics::FindContacts() {
    const size_t count = colliders_.size();
    near_.resize(count);
    notPlain_.clear();
    triggers_.clear();
    ParentPoseCache cache;
    // Pass 1, over every collider and kept tight so that many objects are fetched at once: a
    // rough box for each plain body, tested against the triggers as they stood in the last step
    // (they rarely move; if they did, the test is redone below). Triggers and colliders off any
    // body are few; they are noted and get a box that meets nothing.
    Collider* const* colliders = colliders_.data();
    const GameObject* const* objects = objects_.data();
    rough_.Resize(count);
    for (size_t i = 0; i < count; ++i) {
        // Colliders and their objects are scattered over the heap; fetching well ahead, from
        // the dense lists rather than through each collider, hides the memory latency.
        if (i + kAhead < count) {
            const char* collider = reinterpret_cast<const char*>(colliders[i + kAhead]);
            __builtin_prefetch(collider);
            __builtin_prefetch(collider + sizeof(Collider) - 1);
            const char* ahead = reinterpret_cast<const char*>(&objects[i + kAhead]->transform);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 63);
        }
        const Collider& c = *colliders[i];
        if (!c.bodyEnabled_ || c.isTrigger) {
            notPlain_.push_back(static_cast<int>(i));
            rough_.SetEmpty(i);
            continue;
        }
        const GameObject& o = *objects[i];
        const RoughBox box(c, o.transform, cache.Use(ParentOf(o)));
        const glm::vec2 x = box.X();
        const glm::vec2 z = box.Z();
        rough_.minX[i] = x.x;
        rough_.maxX[i] = x.y;
        rough_.minZ[i] = z.x;
        rough_.maxZ[i] = z.y;
    }
    MarkNear(rough_.minX.data(), rough_.maxX.data(), rough_.minZ.data(), rough_.maxZ.data(), count,
             lastBoxes_, near_.data());

    // Triggers get exact bounds, sorted by min.z, ties in registration order (the order one
    // body's entries are reported in). Insertion sort: the order rarely changes.
    float longestTrigger = 0.0f;
    for (int i : notPlain_) {
        Collider* c = colliders_[static_cast<size_t>(i)];
        const bool body = c->bodyEnabled_;
        if (!body && touching_[static_cast<size_t>(i)]) SetTouches(static_cast<size_t>(i), {});
        // Solid colliders off any body only matter to rays, which compute their own bounds.
        if (!c->isTrigger) continue;
        Entry& e = triggers_.emplace_back();
        e.collider = c;
        e.body = body;
        e.index = i;
        Bounds(*c, cache, e.min, e.max);
        longestTrigger = std::max(longestTrigger, e.max.z - e.min.z);
    }
    for (size_t i = 1; i < triggers_.size(); ++i) {
        const Entry moving = triggers_[i];
        size_t j = i;
        while (j > 0 && triggers_[j - 1].min.z > moving.min.z) {
            triggers_[j] = triggers_[j - 1];
            --j;
        }
        triggers_[j] = moving;
    }
    sortedMinZ_.clear();
    boxes_.clear();
    for (const Entry& t : triggers_) {
        sortedMinZ_.push_back(t.min.z);
        boxes_.emplace_back(t.min.x, t.max.x, t.min.z, t.max.z);
    }
    if (boxes_ != lastBoxes_) {
        lastBoxes_.swap(boxes_);
        MarkNear(rough_.minX.data(), rough_.maxX.data(), rough_.minZ.data(), rough_.maxZ.data(),
                 count, lastBoxes_, near_.data());
    }
    // A trigger body is always swept, with its exact box.
    for (const Entry& t : triggers_) {
        if (t.body) near_[static_cast<size_t>(t.index)] = 1;
    }

    // Pass 2, in registration order (the order entries are delivered in): bodies whose rough box
    // may meet a trigger are boxed exactly and swept; the rest touch nothing. A trigger can only
    // overlap a body if its min.z lies within [body.min.z - longestTrigger, body.max.z].
    entering_.clear();
    for (size_t i = 0; i < count; ++i) {
        if (!near_[i]) {
            if (touching_[i]) SetTouches(i, {});
            continue;
        }
        Collider* bc = colliders_[i];
        glm::vec3 min;
        glm::vec3 max;
        if (bc->isTrigger) {
            const auto self = std::find_if(triggers_.begin(), triggers_.end(),
                                           [bc](const Entry& t) { return t.collider == bc; });
            min = self->min;
            max = self->max;
        } else {
            Bounds(*bc, cache, min, max);
        }
        const size_t first = static_cast<size_t>(
            std::lower_bound(sortedMinZ_.begin(), sortedMinZ_.end(), min.z - longestTrigger) -
            sortedMinZ_.begin());
        found_.clear();
        const TouchList& before = touches_[i];
        const size_t enteredBefore = entering_.size();
        for (size_t k = first; k < triggers_.size(); ++k) {
            if (sortedMinZ_[k] > max.z) break;
            const Entry& trigger = triggers_[k];
            if (!Overlap(min, max, trigger.min, trigger.max)) continue;
            if (objects_[i] == &trigger.collider->gameObject()) continue;
            // Two trigger bodies meet once, as (earlier, later) in registration order.
            if (bc->isTrigger && trigger.body && static_cast<int>(i) > trigger.index) continue;
            Collider* tc = trigger.collider;
            found_.push_back(tc);
            if (!before.Contains(tc)) entering_.emplace_back(bc, tc);
        }
        // The same triggers as in the last step: the list stands.
        if (found_.size() == before.size() && entering_.size() == enteredBefore) continue;
        SetTouches(i, found_);
    }
}

void Physics::SetTouches(size_t index, std::span<Collider* const> triggers) {
    TouchList& list = touches_[index];
    list.Clear();
    for (Collider* tc : triggers) list.Push(tc);
    touching_[index] = !list.empty();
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
