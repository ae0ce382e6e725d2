// Gathers what the renderer draws from the loaded scene: one instance list per primitive mesh
// (world matrix and colour) and the particle bursts that are playing. CPU only, so tests can
// check what would be drawn without a GL context.
#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render.h"

namespace fw {
class Runtime;
class GameObject;
}  // namespace fw

namespace fw::desktop {

inline constexpr int kPrimitiveCount = 4;

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

struct SceneDrawList {
    std::array<std::vector<MeshInstance>, kPrimitiveCount> opaque;
    std::array<std::vector<MeshInstance>, kPrimitiveCount> transparent;  // alpha below 1
    int particleBursts = 0;
    // World box around every instance (each primitive fits in its unit box, cylinders in two).
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};

    void Clear();
    void Add(bool transparent, PrimitiveMesh mesh, const glm::mat4& model, const glm::vec4& color);
    size_t InstanceCount() const;
};

class SceneCollector {
public:
    SceneCollector();
    // Refills `out`, reusing its storage. `nowSeconds` times the particle bursts.
    void Collect(const Runtime& runtime, double nowSeconds, SceneDrawList& out);

private:
    struct Burst {
        const ParticleSystem* system = nullptr;
        int playCount = 0;
        double startSeconds = 0.0;
        bool seen = false;
    };
    void Visit(const GameObject& object, const glm::mat4& parentWorld, SceneDrawList& out);
    void AddBurst(const ParticleSystem& system, const glm::mat4& world, SceneDrawList& out);

    std::vector<Burst> bursts_;
    double now_ = 0.0;
};

}  // namespace fw::desktop
