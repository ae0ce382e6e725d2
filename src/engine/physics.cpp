// Collider registry, per-frame trigger contacts, collider taps and ray tests.
#include "engine/physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Four floats in one register; the fourth lane of a point or box is padding.
using V4 = float __attribute__((vector_size(16)));
using V4i = int32_t __attribute__((vector_size(16)));
using V4u = uint32_t __attribute__((vector_size(16)));

V4 Load(const glm::vec3& v) {
    return V4{v.x, v.y, v.z, 0.0f};
}

// A vec3 field in one load, with the float stored after it (or, for the last of a row of
// fields, the one before it) in the fourth lane: the hot loop reads only whole fields, and
// whatever that lane holds never reaches the three that count.
V4 LoadWithNext(const glm::vec3& v) {
    V4 r;
    std::memcpy(&r, &v, sizeof(r));
    return r;
}
V4 LoadWithPrevious(const glm::vec3& v) {
    V4 r;
    std::memcpy(&r, reinterpret_cast<const char*>(&v) - sizeof(float), sizeof(r));
    return __builtin_shufflevector(r, r, 1, 2, 3, 0);
}

V4 Abs(V4 v) {
    return reinterpret_cast<V4>(reinterpret_cast<V4i>(v) & 0x7fffffff);
}

// Bit for bit, as two words; a rotation spelt with -0 merely takes the longer way.
bool IsIdentity(const glm::quat& q) {
    static_assert(sizeof(glm::quat) == 16);
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    uint64_t a[2];
    uint64_t b[2];
    std::memcpy(a, &q, sizeof(a));
    std::memcpy(b, &identity, sizeof(b));
    return ((a[0] ^ b[0]) | (a[1] ^ b[1])) == 0;
}

// World pose of a parent as the matrix R * diag(scale) and a translation, with what a turned
// child needs besides.
struct ParentPose {
    glm::quat rotation;
    glm::vec3 scale;
    V4 position;
    V4 m[3];     // columns of the matrix
    V4 absM[3];  // |m|: the world extent of a parent-space half extent
    // Parents not turned, or turned by quarter turns only, have a diagonal matrix.
    bool aligned;
    V4 diagonal;
    V4 halfDiagonal;  // for a full size instead of a half extent

    void Compute(const Transform* p) {
        glm::vec3 origin(0.0f);
        rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        scale = glm::vec3(1.0f);
        if (p != nullptr) p->WorldPose(origin, rotation, scale);
        position = Load(origin);
        const glm::mat3 r = glm::mat3_cast(rotation);
        for (int col = 0; col < 3; ++col) {
            m[col] = Load(r[col]) * scale[col];
            absM[col] = Abs(m[col]);
        }
        diagonal = V4{m[0][0], m[1][1], m[2][2], 0.0f};
        halfDiagonal = diagonal * 0.5f;
        aligned = m[0][1] == 0.0f && m[0][2] == 0.0f && m[1][0] == 0.0f && m[1][2] == 0.0f &&
                  m[2][0] == 0.0f && m[2][1] == 0.0f;
    }
};

// The world box of a collider whose object is turned against its parent (rare).
[[gnu::noinline]] void TurnedBox(const ParentPose& pose, const Transform& t, const Collider& c,
                                 V4& center, V4& extent) {
    const glm::mat3 r = glm::mat3_cast(pose.rotation * t.localRotation);
    const V4 local = Load(t.localPosition);
    const V4 scale = Load(pose.scale) * Load(t.localScale);
    const V4 offset = scale * Load(c.center);
    const V4 half = Abs(scale * Load(c.size)) * 0.5f;
    const V4 r0 = Load(r[0]), r1 = Load(r[1]), r2 = Load(r[2]);
    center = pose.position + pose.m[0] * local[0] + pose.m[1] * local[1] + pose.m[2] * local[2] +
             r0 * offset[0] + r1 * offset[1] + r2 * offset[2];
    extent = Abs(r0) * half[0] + Abs(r1) * half[1] + Abs(r2) * half[2];
}

// The one-load reads in BoxOf lean on these fields lying back to back. Neither class is
// standard-layout, so offsetof draws a warning, but GCC and Clang lay such fields out plainly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Transform, localRotation) ==
              offsetof(Transform, localPosition) + sizeof(glm::vec3));
static_assert(offsetof(Transform, localScale) ==
              offsetof(Transform, localRotation) + sizeof(glm::quat));
static_assert(offsetof(Collider, size) == offsetof(Collider, center) + sizeof(glm::vec3));
#pragma GCC diagnostic pop

// The world box of a collider under a parent of the given pose. The contact step and
// Collider::WorldBounds both come here, so they agree to the last bit.
[[gnu::always_inline]] inline void BoxOf(const ParentPose& pose, const Transform& t,
                                         const Collider& c, V4& min, V4& max) {
    V4 center;
    V4 extent;
    if (IsIdentity(t.localRotation)) [[likely]] {
        // An unturned child shares its parent's axes: its box centre and half extent map
        // through the parent's matrix directly.
        const V4 localScale = LoadWithPrevious(t.localScale);
        const V4 v = LoadWithNext(t.localPosition) + localScale * LoadWithNext(c.center);
        const V4 size = localScale * LoadWithPrevious(c.size);
        if (pose.aligned) [[likely]] {
            center = pose.position + pose.diagonal * v;
            extent = Abs(pose.halfDiagonal * size);
        } else {
            const V4 half = Abs(size) * 0.5f;
            center = pose.position + pose.m[0] * v[0] + pose.m[1] * v[1] + pose.m[2] * v[2];
            extent = pose.absM[0] * half[0] + pose.absM[1] * half[1] + pose.absM[2] * half[2];
        }
    } else {
        TurnedBox(pose, t, c, center, extent);
    }
    min = center - extent;
    max = center + extent;
}

// The poses of the parents met in one step, by parent: the items of a lane all hang under one
// holder, so each of them composes only its own level. Open addressing, as the items of many
// lanes come in any order.
class ParentPoseCache {
public:
    ParentPoseCache() {
        keys_.fill(nullptr);
        root_.Compute(nullptr);
    }
    const ParentPose& Use(const Transform* p) {
        // Colliders come lane by lane: mostly the parent of the one before.
        if (p == lastKey_) return *last_;
        lastKey_ = p;
        return *(last_ = &Find(p));
    }

private:
    const ParentPose& Find(const Transform* p) {
        if (p == nullptr) return root_;
        auto at = static_cast<size_t>((reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15u >>
                                      (64 - kBits));
        while (keys_[at] != p) {
            if (keys_[at] == nullptr) {
                // Full enough: further parents are composed each time, which stays correct.
                if (used_ == kSlots / 2) {
                    spare_.Compute(p);
                    return spare_;
                }
                ++used_;
                keys_[at] = p;
                poses_[at].Compute(p);
                break;
            }
            at = (at + 1) & (kSlots - 1);
        }
        return poses_[at];
    }

    static constexpr int kBits = 6;
    static constexpr size_t kSlots = size_t{1} << kBits;
    std::array<const Transform*, kSlots> keys_;
    std::array<ParentPose, kSlots> poses_;
    ParentPose root_;
    ParentPose spare_;
    size_t used_ = 0;
    const Transform* lastKey_ = nullptr;
    const ParentPose* last_ = &root_;
};

// The triggers' joint x and z ranges are cut into slices (plus one below and one above each).
// The slice of a coordinate grows with it, so boxes that overlap on an axis have slice ranges
// that overlap: a trigger in slices [a, b] can only meet a box in [c, d] when a <= d and c <= b.
struct SliceFrame {
    V4 low;      // x, z, x, z
    V4 perUnit;  // likewise
    float top;

    // The slices of min.x, min.z, max.x and max.z.
    V4i Of(V4 min, V4 max) const {
        V4 f = (__builtin_shufflevector(min, max, 0, 2, 4, 6) - low) * perUnit + 1.0f;
        // NaN goes to 0; the float clamp keeps the conversion defined.
#ifdef __SSE2__
        f = _mm_min_ps(_mm_max_ps(f, _mm_setzero_ps()), _mm_set1_ps(top));
#else
        f = f > 0.0f ? f : 0.0f;
        f = f < top ? f : top;
#endif
        return __builtin_convertvector(f, V4i);
    }
};

// The parent's transform, read through the object (the accessors are out of line).
const Transform* ParentOf(const GameObject& o) {
    const GameObject* p = o.parent();
    return p != nullptr ? &p->transform : nullptr;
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
    ParentPose pose;
    pose.Compute(ParentOf(gameObject()));
    V4 lo;
    V4 hi;
    BoxOf(pose, transform(), *this, lo, hi);
    min = glm::vec3(lo[0], lo[1], lo[2]);
    max = glm::vec3(hi[0], hi[1], hi[2]);
}

// --- Physics ---

Physics::Physics() {
    colliders_.reserve(kReserve);
    touches_.reserve(kReserve);
    objects_.reserve(kReserve);
    touching_.reserve(kReserve);
    found_.reserve(16);
    entering_.reserve(kReserve);
    notPlain_.reserve(kReserve);
    boxes_.reserve(kReserve);
    triggers_.reserve(kReserve);
    sliced_.reserve(kReserve);
    sweep_.reserve(kReserve);
    uiHits_.reserve(16);
}

void Physics::Register(Collider* c) {
    if (c->slot_ >= 0) return;
    c->slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    touches_.emplace_back();
    touching_.push_back(0);
    objects_.push_back(&c->gameObject());
    ++live_;
}

void Physics::Unregister(Collider* c) {
    if (c->slot_ >= 0) {
        const auto at = static_cast<size_t>(c->slot_);
        colliders_[at] = nullptr;
        touches_[at].Clear();
        touching_[at] = 0;
        c->slot_ = -1;
        --live_;
        gaps_ = true;
    }
    if (c->isTrigger) {
        for (size_t i = 0; i < touches_.size(); ++i) {
            if (!touching_[i]) continue;
            touches_[i].Erase(c);
            touching_[i] = !touches_[i].empty();
        }
    }
    for (Pair& p : entering_) {
        if (p.first == c || p.second == c) p = Pair{nullptr, nullptr};
    }
    if (pressed_ == c) pressed_ = nullptr;
}

void Physics::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c == nullptr) continue;
        if (kept != i) {
            colliders_[kept] = c;
            touches_[kept] = std::move(touches_[i]);
            touching_[kept] = touching_[i];
            objects_[kept] = objects_[i];
            c->slot_ = static_cast<int>(kept);
        }
        ++kept;
    }
    colliders_.resize(kept);
    touches_.resize(kept);
    touching_.resize(kept);
    objects_.resize(kept);
    gaps_ = false;
}

void Physics::Step(Runtime& runtime) {
    FindContacts();
    DeliverEntries();
    DeliverTap(runtime);
}

// Three passes: the world box of every collider, the bodies whose slices name a trigger, and
// the exact test of those bodies against the triggers named.
void Physics::FindContacts() {
    if (gaps_) Compact();
    MeasureBoxes();
    SweepBodies();
    MatchBodies();
}

// Over every collider, and kept tight so that many objects are fetched at once: the world box
// of each, computed once per step. Triggers and colliders off any body are few; they are noted.
void Physics::MeasureBoxes() {
    const size_t count = colliders_.size();
    boxes_.resize(count);
    notPlain_.clear();
    ParentPoseCache poses;
    Collider* const* colliders = colliders_.data();
    const GameObject* const* objects = objects_.data();
    WorldBox* boxes = boxes_.data();
    for (size_t i = 0; i < count; ++i) {
        // Colliders and their objects are scattered over the heap; fetching well ahead, from
        // the dense lists rather than through each collider, hides the memory latency.
        {
            // Near the end, the last ones are fetched again, which costs nothing.
            const size_t ahead = std::min(i + kAhead, count - 1);
            // The fields read here, from center to slot_, span at most two lines.
            const char* collider = reinterpret_cast<const char*>(&colliders[ahead]->center);
            __builtin_prefetch(collider);
            __builtin_prefetch(collider + 31);
            const char* object = reinterpret_cast<const char*>(&objects[ahead]->transform);
            __builtin_prefetch(object);
            __builtin_prefetch(object + 63);
        }
        const Collider& c = *colliders[i];
        if (!c.bodyEnabled_ || c.isTrigger) notPlain_.push_back(static_cast<int>(i));
        const GameObject& o = *objects[i];
        V4 min;
        V4 max;
        BoxOf(poses.Use(ParentOf(o)), o.transform, c, min, max);
        std::memcpy(boxes[i].min.data(), &min, sizeof(min));
        std::memcpy(boxes[i].max.data(), &max, sizeof(max));
    }
}

// The triggers, sorted by min.z, ties in registration order (the order one body's entries are
// reported in). Insertion sort: the order rarely changes. Colliders off any body meet no
// trigger: their boxes are emptied.
void Physics::CollectTriggers() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr WorldBox kNothing{{inf, inf, inf, inf}, {-inf, -inf, -inf, -inf}};
    triggers_.clear();
    for (int i : notPlain_) {
        const auto at = static_cast<size_t>(i);
        Collider* c = colliders_[at];
        const bool body = c->bodyEnabled_;
        const WorldBox& box = boxes_[at];
        if (c->isTrigger) {
            Entry& e = triggers_.emplace_back();
            e.collider = c;
            e.object = objects_[at];
            e.body = body;
            e.index = i;
            e.min = glm::vec3(box.min[0], box.min[1], box.min[2]);
            e.max = glm::vec3(box.max[0], box.max[1], box.max[2]);
        }
        if (body) continue;
        boxes_[at] = kNothing;
        if (touching_[at]) SetTouches(at, {});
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
}

// The bodies that may meet a trigger (see SliceFrame), and those that did in the last step. The
// slices are cut anew only when the triggers moved (or came or went).
void Physics::SweepBodies() {
    CollectTriggers();
    if (!SlicesFit()) CutSlices();
    const SliceFrame frame{std::bit_cast<V4>(sliceLow_), std::bit_cast<V4>(slicesPerUnit_),
                           kSlices + 2.0f};
    const size_t count = colliders_.size();
    const WorldBox* boxes = boxes_.data();
    sweep_.resize(count);
    Sweep* sweep = sweep_.data();
    size_t swept = 0;
    for (size_t i = 0; i < count; ++i) {
        V4 min;
        V4 max;
        std::memcpy(&min, boxes[i].min.data(), sizeof(min));
        std::memcpy(&max, boxes[i].max.data(), sizeof(max));
        // Unsigned: the slices are never negative, and the indices need no widening.
        const V4u at = reinterpret_cast<V4u>(frame.Of(min, max));
        const uint32_t mask = startsX_[at[2]] & endsX_[at[0]] & startsZ_[at[3]] & endsZ_[at[1]];
        sweep[swept] = Sweep{static_cast<int>(i), mask};
        swept += (mask | touching_[i]) != 0;
    }
    sweep_.resize(swept);
}

// In registration order (the order entries are delivered in): the swept bodies are checked
// exactly against the triggers their slices name.
void Physics::MatchBodies() {
    entering_.clear();
    const bool fewTriggers = triggers_.size() <= 32;
    // A body meets at most the triggers its mask names: up to 32 of them fit on the stack.
    std::array<Collider*, 32> few;
    if (!fewTriggers) found_.resize(triggers_.size());
    Collider** found = fewTriggers ? few.data() : found_.data();
    Collider* const* colliders = colliders_.data();
    const GameObject* const* objects = objects_.data();
    const WorldBox* boxes = boxes_.data();
    for (const Sweep& s : sweep_) {
        const auto i = static_cast<size_t>(s.index);
        Collider* bc = colliders[i];
        const glm::vec3 min(boxes[i].min[0], boxes[i].min[1], boxes[i].min[2]);
        const glm::vec3 max(boxes[i].max[0], boxes[i].max[1], boxes[i].max[2]);
        const TouchList& before = touches_[i];
        const size_t enteredBefore = entering_.size();
        size_t n = 0;
        auto consider = [&](const Entry& trigger) {
            if (!Overlap(min, max, trigger.min, trigger.max)) return;
            if (objects[i] == trigger.object) return;
            // Two trigger bodies meet once, as (earlier, later) in registration order.
            if (trigger.body && bc->isTrigger && s.index > trigger.index) return;
            Collider* tc = trigger.collider;
            found[n++] = tc;
            if (!before.Contains(tc)) entering_.emplace_back(bc, tc);
        };
        if (fewTriggers) {
            for (uint32_t m = s.mask; m != 0; m &= m - 1) consider(triggers_[std::countr_zero(m)]);
        } else {
            for (size_t k = 0; k < triggers_.size(); ++k) {
                if ((s.mask >> (k & 31)) & 1u) consider(triggers_[k]);
            }
        }
        // The same triggers as in the last step: the list stands.
        if (n == before.size() && entering_.size() == enteredBefore) continue;
        SetTouches(i, {found, n});
    }
}

bool Physics::SlicesFit() const {
    if (sliced_.size() != triggers_.size()) return false;
    for (size_t k = 0; k < triggers_.size(); ++k) {
        if (sliced_[k].min != triggers_[k].min || sliced_[k].max != triggers_[k].max) return false;
    }
    return true;
}

void Physics::CutSlices() {
    sliced_ = triggers_;
    constexpr float inf = std::numeric_limits<float>::infinity();
    glm::vec2 lo(inf);
    glm::vec2 hi(-inf);
    for (const Entry& t : triggers_) {
        lo = glm::min(lo, glm::vec2(t.min.x, t.min.z));
        hi = glm::max(hi, glm::vec2(t.max.x, t.max.z));
    }
    const size_t count = triggers_.size();
    const glm::vec2 range = hi - lo;
    const bool finite = std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(range.x) &&
                        std::isfinite(range.y);
    if (!finite) {
        // No triggers, or boxes without a finite extent: every body is checked against all.
        const uint32_t all = count >= 32 ? ~0u : (1u << count) - 1u;
        for (SliceMasks* masks : {&startsX_, &endsX_, &startsZ_, &endsZ_}) masks->fill(all);
        return;
    }
    glm::vec2 perUnit(1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (range[axis] > 0.0f) perUnit[axis] = std::min(1e30f, kSlices / range[axis]);
    }
    sliceLow_ = {lo.x, lo.y, lo.x, lo.y};
    slicesPerUnit_ = {perUnit.x, perUnit.y, perUnit.x, perUnit.y};
    const SliceFrame frame{std::bit_cast<V4>(sliceLow_), std::bit_cast<V4>(slicesPerUnit_),
                           kSlices + 2.0f};
    for (SliceMasks* masks : {&startsX_, &endsX_, &startsZ_, &endsZ_}) masks->fill(0);
    for (size_t k = 0; k < count; ++k) {
        const uint32_t bit = 1u << (k & 31);
        const V4i at = frame.Of(Load(triggers_[k].min), Load(triggers_[k].max));
        startsX_[at[0]] |= bit;
        startsZ_[at[1]] |= bit;
        endsX_[at[2]] |= bit;
        endsZ_[at[3]] |= bit;
    }
    for (int s = 1; s < kSlices + 3; ++s) {
        startsX_[s] |= startsX_[s - 1];
        startsZ_[s] |= startsZ_[s - 1];
    }
    for (int s = kSlices + 1; s >= 0; --s) {
        endsX_[s] |= endsX_[s + 1];
        endsZ_[s] |= endsZ_[s + 1];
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
        if (c == nullptr || c->isTrigger || c->gameObject().layer == ignoreRaycastLayer) continue;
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
