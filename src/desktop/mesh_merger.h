// Merges many small instanced parts into one world-space vertex stream, lit per vertex and with
// the faces turned away from the eye already dropped. A software rasteriser pays per instance
// and per triangle it is handed, so this halves its geometry work when there are no shadows
// that would need the lighting per pixel. CPU only, so tests can check it without a GL context.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "desktop/primitives.h"
#include "desktop/scene_collector.h"

namespace fw::desktop {

// The directional light and sky/ground ambient the scene shader uses.
struct Lighting {
    glm::vec3 toLight{0.0f, 1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 sky{0.5f};
    glm::vec3 ground{0.5f};
};

struct MergedVertex {
    glm::vec3 position;  // world
    glm::vec4 color;     // lit, before fog
};

class MeshMerger {
public:
    MeshMerger();

    // Starts a new frame seen from `eye`; keeps the buffers' storage.
    void Begin(const glm::vec3& eye, const Lighting& lighting);
    // Appends the front faces of every instance, in their order.
    void Add(PrimitiveMesh kind, Detail detail, const std::vector<MeshInstance>& instances);

    const std::vector<MergedVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

private:
    // A primitive with each triangle's plane in its own space: the area-scaled normal and its
    // dot with a corner, so the back-face test needs no world-space corners.
    struct Mesh {
        MeshData data;
        std::vector<glm::vec4> planes;
    };
    std::array<std::array<Mesh, 2>, kPrimitiveCount> meshes_;
    std::vector<MergedVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    // For each vertex of the current instance's mesh: its index in vertices_, or kNone.
    std::vector<std::uint32_t> emitted_;
    glm::vec3 eye_{0.0f};
    Lighting lighting_;
};

}  // namespace fw::desktop
