// Cube, cylinder, sphere and quad geometry with per-face or smooth normals.
#include "desktop/primitives.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace fw::desktop {
namespace {

using Index = std::uint16_t;

// Builds small indexed triangle meshes around the origin, wound counter-clockwise seen from
// outside. MakePrimitive picks a builder and its fineness; flat faces go through AddQuad, while
// round shapes compute rings of vertices and join neighbours. Vertices are shared only where the
// normal is the same, which keeps edges sharp and curved sides smooth. Indices are 16-bit, so one
// mesh can address at most 65536 vertices.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<Index>(m.vertices.size());
    for (const glm::vec3& p : {a, b, c, d}) m.vertices.push_back({p, n});
    // Splits the quad along a to c; both triangles keep the corner order, so they face the same
    // way. For the second cube face base is 4, giving 4, 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<Index>(base + i));
}

MeshData Cube() {
    MeshData m;
    // Each face: its normal and two axes (u, v) with u x v = n, so a, b, c, d run CCW.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        // Halving the axes gives a cube of side 1. For the +X face the corners run from (0.5,
        // -0.5, -0.5) through (0.5, 0.5, -0.5) and (0.5, 0.5, 0.5) to (0.5, -0.5, 0.5).
        const glm::vec3 n = f[0], u = f[1] * 0.5f, v = f[2] * 0.5f, c = n * 0.5f;
        AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
    return m;
}

MeshData Cylinder(int segments) {
    MeshData m;
    // No texture coordinates, so the side needs no seam and the caps no centre: fewer vertices
    // and triangles for the rasteriser, which meets thousands of small cylinders a frame.
    for (int i = 0; i < segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / segments;
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        // Radius 0.5 but height 2, from y = -1 to 1. Each step adds a bottom and then a top
        // vertex, so the pair for step i sits at 2i and 2i + 1.
        m.vertices.push_back({n * 0.5f + glm::vec3(0, -1, 0), n});
        m.vertices.push_back({n * 0.5f + glm::vec3(0, 1, 0), n});
    }
    for (int i = 0; i < segments; ++i) {
        const auto b = static_cast<Index>(i * 2);
        // The modulo closes the ring: with 8 segments the last one joins pair 14 to pair 0.
        const auto next = static_cast<Index>(((i + 1) % segments) * 2);
        // Angle grows from +X towards +Z, so (bottom i, top i, top i+1) winds outward.
        for (Index k : {b, static_cast<Index>(b + 1), static_cast<Index>(next + 1), b,
                        static_cast<Index>(next + 1), next}) {
            m.indices.push_back(k);
        }
    }
    for (float y : {-1.0f, 1.0f}) {
        const glm::vec3 n(0.0f, y, 0.0f);
        // The caps repeat the rim positions because their normals point along y, not outward.
        const auto first = static_cast<Index>(m.vertices.size());
        for (int i = 0; i < segments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / segments;
            m.vertices.push_back({glm::vec3(std::cos(a) * 0.5f, y, std::sin(a) * 0.5f), n});
        }
        // A fan from the first rim vertex needs segments - 2 triangles, 6 for 8 segments. Rising
        // angle winds towards -Y, so the top cap swaps the last two corners.
        for (int i = 1; i + 1 < segments; ++i) {
            const auto r = static_cast<Index>(first + i);
            m.indices.push_back(first);
            m.indices.push_back(y > 0 ? static_cast<Index>(r + 1) : r);
            m.indices.push_back(y > 0 ? r : static_cast<Index>(r + 1));
        }
    }
    return m;
}

MeshData Sphere(int slices, int stacks) {
    MeshData m;
    for (int s = 0; s <= stacks; ++s) {
        const float phi = glm::pi<float>() * static_cast<float>(s) / stacks;  // from the top
        // Runs to slices inclusive: the last column repeats the first one's place, so the index
        // code can use i + 1 without wrapping.
        for (int i = 0; i <= slices; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / slices;
            const glm::vec3 n(std::sin(phi) * std::cos(a), std::cos(phi),
                              std::sin(phi) * std::sin(a));
            m.vertices.push_back({n * 0.5f, n});
        }
    }
    const int row = slices + 1;
    for (int s = 0; s < stacks; ++s) {
        for (int i = 0; i < slices; ++i) {
            // a is on the upper ring and b directly below it. With 8 slices a row is 9 long, so s
            // = 1 and i = 2 give a = 11 and b = 20. At the poles a ring shrinks to a point, and
            // one triangle of each pair there has practically no area.
            const auto a = static_cast<Index>(s * row + i), b = static_cast<Index>(a + row);
            for (Index k : {a, static_cast<Index>(a + 1), b, b, static_cast<Index>(a + 1),
                            static_cast<Index>(b + 1)}) {
                m.indices.push_back(k);
            }
        }
    }
    return m;
}

MeshData Quad() {
    MeshData m;
    const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0);
    // Two faces with opposite winding and normals, so the quad stays visible from both sides under
    // back-face culling.
    AddQuad(m, -x - y, -x + y, x + y, x - y, {0, 0, -1});
    AddQuad(m, -x - y, x - y, x + y, -x + y, {0, 0, 1});
    return m;
}

}  // namespace

// Detail changes only the cylinder and the sphere. The fine sphere has 25 * 15 = 375 vertices,
// well within 16-bit indices.
MeshData MakePrimitive(PrimitiveMesh kind, Detail detail) {
    const bool fine = detail == Detail::Fine;
    switch (kind) {
        case PrimitiveMesh::Cube:
            return Cube();
        case PrimitiveMesh::Cylinder:
            return Cylinder(fine ? 24 : 8);
        case PrimitiveMesh::Sphere:
            return fine ? Sphere(24, 14) : Sphere(8, 6);
        case PrimitiveMesh::Quad:
            return Quad();
    }
    // Reached only by a value outside the enum, which gets a cube.
    return Cube();
}

// Half the size of each mesh's bounding box, written by hand to match the builders above, so a
// change to their dimensions must be repeated here. The default covers the cube and the sphere,
// both 1 across.
glm::vec3 PrimitiveHalfExtent(PrimitiveMesh kind) {
    switch (kind) {
        case PrimitiveMesh::Cylinder:
            return {0.5f, 1.0f, 0.5f};
        case PrimitiveMesh::Quad:
            return {0.5f, 0.5f, 0.0f};
        default:
            return glm::vec3(0.5f);
    }
}

}  // namespace fw::desktop
