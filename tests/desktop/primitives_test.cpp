// Primitive meshes: outward winding (the renderer culls back faces), unit normals and the sizes
// the content is built against.
#include "desktop/primitives.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace fw::desktop {
namespace {

struct Case {
    PrimitiveMesh mesh;
    Detail detail;
    // A zero, as for the quad's Z, demands that the mesh be flat along that axis.
    glm::vec3 halfExtent;
};

class PrimitivesTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrimitivesTest, TrianglesFaceTheirNormalsAndFitTheirSize) {
    const MeshData m = MakePrimitive(GetParam().mesh, GetParam().detail);
    const glm::vec3 halfExtent = GetParam().halfExtent;
    EXPECT_EQ(PrimitiveHalfExtent(GetParam().mesh), halfExtent);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The limits start inverted so that the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Checking both ends also proves the mesh is centred on the origin: a cylinder must reach from
    // -1 to 1 in Y.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], halfExtent[axis], 1e-3f) << "axis " << axis;
        EXPECT_NEAR(lo[axis], -halfExtent[axis], 1e-3f) << "axis " << axis;
    }
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        // The cross product follows the winding, so swapping two corners flips it. It is compared
        // with the sum of the three normals because on a curved surface each corner can have its
        // own.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A collapsed triangle has a zero cross product, which could never pass the strict test
        // below.
        if (glm::length(face) < 1e-7f) continue;  // the poles of the sphere
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
    }
}

constexpr glm::vec3 kUnit(0.5f), kTall(0.5f, 1.0f, 0.5f), kFlat(0.5f, 0.5f, 0.0f);
// The round shapes run at both details against one extent, so a coarse mesh must still reach its
// full width on X and Z.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitivesTest,
                         ::testing::Values(Case{PrimitiveMesh::Cube, Detail::Fine, kUnit},
                                           Case{PrimitiveMesh::Quad, Detail::Fine, kFlat},
                                           Case{PrimitiveMesh::Cylinder, Detail::Fine, kTall},
                                           Case{PrimitiveMesh::Cylinder, Detail::Coarse, kTall},
                                           Case{PrimitiveMesh::Sphere, Detail::Fine, kUnit},
                                           Case{PrimitiveMesh::Sphere, Detail::Coarse, kUnit}));

}  // namespace
}  // namespace fw::desktop
