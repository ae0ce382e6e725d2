// Box colliders, trigger contacts of moving bodies, and taps found by a ray from the main camera.
//
// Triggers: each frame, a collider under a `Body` (on its object or a parent) that starts to
// overlap a trigger collider of another object makes both objects' active components receive
// OnTriggerEnter: first the trigger's object (with the body's collider), then the body's (with
// the trigger). Staying inside fires nothing; leaving and entering again fires again, and so
// does a collider that is disabled and enabled while overlapping.
//
// Taps: a press of the primary pointer that is not over a "UI"-layer interface element picks
// the collider under it (Raycast from the main camera); a release over the same collider calls
// OnTap on the active components of that collider's object. Raycasts see only non-trigger
// colliders outside the "Ignore Raycast" layer, so tappable buildings carry a solid box and
// moving items that must not catch taps sit on that layer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/render.h"
#include "engine/widgets.h"

namespace fw {

class Runtime;
class Body;
class Collider;

// The triggers a body collider overlaps: a few inline (the usual case), more spill to the heap.
class TouchList {
public:
    bool empty() const { return count_ == 0 && spill_.empty(); }
    size_t size() const { return count_ + spill_.size(); }
    bool Contains(const Collider* c) const;
    void Push(Collider* c);
    void Erase(const Collider* c);
    void Clear() {
        count_ = 0;
        spill_.clear();
    }

private:
    static constexpr int kInline = 6;
    std::array<Collider*, kInline> inline_{};
    int count_ = 0;
    std::vector<Collider*> spill_;
};

class Collider : public Component {
public:
    // Back to back, like the transform's fields: the contact step loads each with its
    // neighbour's float (a static_assert in physics.cpp holds it).
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // World-space axis-aligned box enclosing this collider's box after the object's world
    // matrix (position, rotation and scale of the whole parent chain).
    void WorldBounds(glm::vec3& min, glm::vec3& max) const;
    // The Body on this object or a parent, as found when the collider was last enabled.
    const Body* body() const { return body_; }

private:
    friend class Physics;
    friend class Body;
    // Beside the public fields: the step reads these for every collider.
    bool bodyEnabled_ = false;  // kept current by the Body, so the step reads no other object
    int slot_ = -1;             // position in the physics lists while registered
    const Body* body_ = nullptr;
};

class BoxCollider : public Collider {};

// Marks a moving object: its colliders (and those of its children) enter triggers.
class Body final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh(GameObject& object, bool enabled);
    bool switchedOff_ = false;
};

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

class Physics {
public:
    Physics();

    void Register(Collider* c);
    void Unregister(Collider* c);
    // Delivers OnTriggerEnter for new overlaps between body colliders and triggers, and
    // OnTap for a pointer pressed and released on the same collider.
    void Step(Runtime& runtime);
    // Nearest raycast-visible collider hit by the ray; nullptr when none. A ray starting inside
    // a box hits it at distance 0.
    Collider* Raycast(const Ray& ray, float maxDistance = 1e6f) const;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e6f) const;
    size_t colliderCount() const { return live_; }
    // Body-trigger pairs overlapping since the last step.
    size_t contactCount() const;
    Collider* pressed() const { return pressed_; }

private:
    using Pair = std::pair<Collider*, Collider*>;  // (body collider, trigger collider)
    // A collider's world box; the fourth lanes let the box go in two loads.
    struct alignas(16) WorldBox {
        std::array<float, 4> min;
        std::array<float, 4> max;
    };
    struct Entry {
        Collider* collider = nullptr;
        const GameObject* object = nullptr;
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        bool body = false;
        int index = 0;  // position in colliders_ and touches_
    };
    void Compact();
    void FindContacts();
    void MeasureBoxes();
    void CollectTriggers();
    void SweepBodies();
    void MatchBodies();
    void CutSlices();
    bool SlicesFit() const;
    void SetTouches(size_t index, std::span<Collider* const> triggers);
    void DeliverEntries();
    void DeliverTap(Runtime& runtime);
    Collider* ColliderUnderPointer(Runtime& runtime, glm::vec2 screenPoint);

    // In registration order; an unregistered collider leaves a null here until the next step
    // closes the gap, so leaving costs no search and no shifting.
    std::vector<Collider*> colliders_;
    // Parallel to colliders_: the triggers each body collider overlapped in the last step. Kept
    // here, densely, so the step does not touch every collider's own memory twice.
    std::vector<TouchList> touches_;
    std::vector<const GameObject*> objects_;  // parallel to colliders_: their (fixed) objects
    std::vector<uint8_t> touching_;  // parallel to colliders_: 1 while its touch list has any
    size_t live_ = 0;
    bool gaps_ = false;
    std::vector<Collider*> found_;
    // The new pairs, delivered this step; those of a collider unregistered meanwhile are nulled.
    std::vector<Pair> entering_;
    std::vector<int> notPlain_;  // colliders that are triggers or off any body, this step
    // This step's world boxes, parallel to colliders_; those of colliders off any body are
    // emptied once the triggers have taken theirs.
    std::vector<WorldBox> boxes_;
    std::vector<Entry> triggers_;  // sorted by min.z, ties in registration order
    // Bodies that may meet a trigger now or did in the last step, in registration order. Bit k
    // of the mask stands for trigger k (and k + 32n, when there are more than 32).
    struct Sweep {
        int index = 0;
        uint32_t mask = 0;
    };
    std::vector<Sweep> sweep_;
    // The triggers by slices of their joint x and z ranges (see SliceFrame in the source): per
    // axis, those starting at or before each slice and those ending at or after it. Cut anew
    // only in steps in which the triggers moved.
    static constexpr int kSlices = 128;
    using SliceMasks = std::array<uint32_t, kSlices + 3>;
    SliceMasks startsX_{}, endsX_{}, startsZ_{}, endsZ_{};
    std::array<float, 4> sliceLow_{}, slicesPerUnit_{1.0f, 1.0f, 1.0f, 1.0f};  // x, z, x, z
    std::vector<Entry> sliced_;  // the triggers they were cut for
    std::vector<RaycastResult> uiHits_;
    Collider* pressed_ = nullptr;
};

}  // namespace fw
