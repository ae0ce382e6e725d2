// Scene walk for the renderer: honours active flags, renderer enable states and world poses.
#include "desktop/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw::desktop {
namespace {

// Turns the object tree into per-mesh instance lists, walking it depth first from the runtime's
// roots. Collect clears the output, Visit multiplies each local matrix onto its parent's and hands
// visible meshes to SceneDrawList::Add, and AddBurst feeds a playing particle system through the
// same Add as small cubes. Burst start times live in bursts_ between frames, so effects advance
// only if the same collector is used from frame to frame.
constexpr glm::vec4 kMissingMaterial{0.85f, 0.85f, 0.85f, 1.0f};
constexpr int kParticlesPerBurst = 16;
constexpr float kLoopSeconds = 0.8f;  // one cycle of a system that plays until stopped

// Translation times rotation times scale, built directly: scaling the rotation's columns equals
// multiplying by a scale matrix on the right.
glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.localRotation);
    m[0] *= t.localScale.x;
    m[1] *= t.localScale.y;
    m[2] *= t.localScale.z;
    m[3] = glm::vec4(t.localPosition, 1.0f);
    return m;
}

// Stable pseudo-random numbers per particle, so a burst looks the same every frame.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace

void SceneDrawList::Clear() {
    for (auto& v : opaque) v.clear();
    for (auto& v : transparent) v.clear();
    particleBursts = 0;
    // An inverted box: the first Add replaces both corners, and while nothing is added min stays
    // above max, which FitShadow tests for.
    boundsMin = glm::vec3(INFINITY);
    boundsMax = glm::vec3(-INFINITY);
}

void SceneDrawList::Add(bool isTransparent, PrimitiveMesh mesh, const glm::mat4& model,
                        const glm::vec4& color) {
    (isTransparent ? transparent : opaque)[static_cast<int>(mesh)].push_back({model, color});
    const glm::vec3 centre(model[3]);
    // Counts one unit along each local axis. A unit cube at scale 2 reaches 2 from its centre
    // though its faces lie at 1; the box is loose for it but also holds a cylinder's height.
    const glm::vec3 reach = glm::abs(glm::vec3(model[0])) + glm::abs(glm::vec3(model[1])) +
                            glm::abs(glm::vec3(model[2]));
    boundsMin = glm::min(boundsMin, centre - reach);
    boundsMax = glm::max(boundsMax, centre + reach);
}

size_t SceneDrawList::InstanceCount() const {
    size_t n = 0;
    for (const auto& v : opaque) n += v.size();
    for (const auto& v : transparent) n += v.size();
    return n;
}

SceneCollector::SceneCollector() {
    bursts_.reserve(64);
}

void SceneCollector::Collect(const Runtime& runtime, double nowSeconds, SceneDrawList& out) {
    out.Clear();
    now_ = nowSeconds;
    for (Burst& b : bursts_) b.seen = false;
    const glm::mat4 identity(1.0f);
    for (const GameObject* root : runtime.roots()) {
        // An inactive or destroyed object hides its whole subtree, since children are reached only
        // through their parent.
        if (root->activeSelf() && !root->isDestroyed()) Visit(*root, identity, out);
    }
    // Systems that were not met this frame are gone or hidden; their slots are reused.
    std::erase_if(bursts_, [](const Burst& b) { return !b.seen; });
}

void SceneCollector::Visit(const GameObject& object, const glm::mat4& parentWorld,
                           SceneDrawList& out) {
    const glm::mat4 world = parentWorld * LocalMatrix(object.transform);
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
            const glm::vec4 color = r->sharedMaterial ? r->sharedMaterial->color : kMissingMaterial;
            // Alpha of 0 or less draws nothing, values below 1 go to the transparent lists and the
            // rest to the opaque ones.
            if (color.a > 0.0f) out.Add(color.a < 1.0f, r->mesh, world, color);
        } else if (const auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
            if (p->isPlaying()) AddBurst(*p, world, out);
        }
    }
    for (const GameObject* child : object.children()) {
        if (child->activeSelf() && !child->isDestroyed()) Visit(*child, world, out);
    }
}

void SceneCollector::AddBurst(const ParticleSystem& system, const glm::mat4& world,
                              SceneDrawList& out) {
    auto it = std::find_if(bursts_.begin(), bursts_.end(),
                           [&](const Burst& b) { return b.system == &system; });
    // A new system starts its clock at this frame; a changed play count restarts it, so a replayed
    // effect begins again at age 0.
    if (it == bursts_.end()) {
        bursts_.push_back({&system, system.playCount(), now_, true});
        it = bursts_.end() - 1;
    } else if (it->playCount != system.playCount()) {
        it->playCount = system.playCount();
        it->startSeconds = now_;
    }
    it->seen = true;
    ++out.particleBursts;

    const float life = system.duration > 0.0f ? system.duration : kLoopSeconds;
    float age = static_cast<float>(now_ - it->startSeconds);
    // Without a positive duration the age wraps at the loop length: 2.0 seconds after the start it
    // is 0.4.
    if (system.duration <= 0.0f) age = std::fmod(age, kLoopSeconds);
    const float t = std::clamp(age / life, 0.0f, 1.0f);
    const glm::vec3 origin(world[3]);
    // The object's address is the seed, so a system keeps its pattern while it lives, though it
    // can differ between runs.
    const auto seed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&system) >> 4);
    for (int i = 0; i < kParticlesPerBurst; ++i) {
        const std::uint32_t k = seed * 131u + static_cast<std::uint32_t>(i) * 7919u;
        const float yaw = Hash01(k) * 6.2831853f;
        const float up = 0.45f + 0.55f * Hash01(k + 1);
        const float speed = 2.0f + 2.5f * Hash01(k + 2);
        const glm::vec3 dir(std::cos(yaw) * (1.0f - up * 0.6f), up,
                            std::sin(yaw) * (1.0f - up * 0.6f));
        // The fall of 4.5 times age squared is a constant pull of 9 units per second squared.
        const glm::vec3 p = origin + dir * speed * age + glm::vec3(0.0f, -4.5f, 0.0f) * age * age;
        const float size = 0.16f * (1.0f - t) + 0.02f;
        glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), p), age * 7.0f + yaw,
                                  glm::normalize(glm::vec3(1.0f, 0.5f, 0.2f)));
        m = glm::scale(m, glm::vec3(size));
        const glm::vec4 color =
            (i % 3 == 0) ? glm::vec4(1.0f, 0.97f, 0.85f, 1.0f) : glm::vec4(1.0f, 0.78f, 0.2f, 1.0f);
        out.Add(false, PrimitiveMesh::Cube, m, color);
    }
}

}  // namespace fw::desktop
