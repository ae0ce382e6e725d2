// Merged parts: only the faces turned to the eye survive, shared corners are sent once, the
// lighting follows each part's own turn and scale, and flattened parts stay drawable.
#include "desktop/mesh_merger.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace fw::desktop {
namespace {

const Lighting kLighting{glm::normalize(glm::vec3(0.6f, 0.8f, 0.0f)), glm::vec3(0.5f),
                         glm::vec3(0.6f, 0.7f, 0.8f), glm::vec3(0.2f, 0.1f, 0.0f)};

// What the scene shader gives a surface with unit normal `n`, before fog.
glm::vec3 Lit(glm::vec3 color, glm::vec3 n) {
    // For a normal pointing straight up, diffuse is 0.8 and the mix weight is 1, so only the sky
    // term counts; straight down, the weight is 0 and the clamp stops the light from subtracting.
    const float diffuse = std::max(glm::dot(n, kLighting.toLight), 0.0f);
    return color * (glm::mix(kLighting.ground, kLighting.sky, n.y * 0.5f + 0.5f) +
                    kLighting.lightColor * diffuse);
}

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct Case {
    const char* name;
    PrimitiveMesh mesh;
    glm::vec3 eye;
    // Expected counts after culling. A cube seen from a corner shows three faces of two triangles
    // and four vertices each, hence 6 and 12: corners are shared within a face but not across
    // faces.
    size_t triangles, vertices;
};

class MeshMergerCullTest : public ::testing::TestWithParam<Case> {};

TEST_P(MeshMergerCullTest, KeepsExactlyTheFacesTurnedToTheEye) {
    const Case& c = GetParam();
    MeshMerger merger;
    merger.Begin(c.eye, kLighting);
    merger.Add(c.mesh, Detail::Coarse, {{glm::mat4(1.0f), glm::vec4(1.0f)}});
    const auto& v = merger.vertices();
    const auto& i = merger.indices();
    EXPECT_EQ(i.size(), c.triangles * 3);
    EXPECT_EQ(v.size(), c.vertices);
    std::vector<bool> used(v.size(), false);
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        // Fatal on failure, because the lines below use these indices to read the vertex array.
        ASSERT_LT(std::max({i[t], i[t + 1], i[t + 2]}), v.size());
        const glm::vec3 a = v[i[t]].position;
        // The cross product points to the side from which the corners run counter-clockwise. The
        // eye must lie strictly on that side, so an edge-on triangle fails too.
        const glm::vec3 face = glm::cross(v[i[t + 1]].position - a, v[i[t + 2]].position - a);
        EXPECT_GT(glm::dot(face, c.eye - a), 0.0f) << "triangle " << t / 3;
        for (size_t k = t; k < t + 3; ++k) used[i[k]] = true;
    }
    for (size_t k = 0; k < used.size(); ++k) EXPECT_TRUE(used[k]) << "vertex " << k;
}

// The coarse cylinder's cap is 8 corners and 6 triangles. From the side, four side panels add 8
// triangles and 10 vertices, giving 14 and 18.
INSTANTIATE_TEST_SUITE_P(
    Views, MeshMergerCullTest,
    ::testing::Values(Case{"CubeFromACorner", PrimitiveMesh::Cube, {10, 10, 10}, 6, 12},
                      Case{"CubeFaceOn", PrimitiveMesh::Cube, {10, 0, 0}, 2, 4},
                      Case{"EyeInsideTheCube", PrimitiveMesh::Cube, {0, 0, 0}, 0, 0},
                      Case{"CylinderFromAbove", PrimitiveMesh::Cylinder, {0, 10, 0}, 6, 8},
                      // Top cap and the near half of the side, whose corners are shared.
                      Case{"CylinderFromTheSide", PrimitiveMesh::Cylinder, {0, 5, -20}, 14, 18},
                      Case{"QuadFromBehind", PrimitiveMesh::Quad, {0, 0, 5}, 2, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshMergerTest, LightsEachPartByItsTurnedNormalAndKeepsTheirOrder) {
    // Stretched along its own X, then turned so that X points up: its +X face is the top.
    glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1));
    // The scale acts before the turn, so the cube's half extent of 0.5 along X becomes 1 along
    // world Y. The top therefore sits at 1, and at -2 in the copy moved down by 3.
    turned = glm::scale(turned, glm::vec3(2.0f, 1.0f, 0.5f));
    const glm::mat4 below = glm::translate(glm::mat4(1.0f), glm::vec3(0, -3, 0)) * turned;
    const glm::vec4 color(0.8f, 0.4f, 0.2f, 0.5f);
    MeshMerger merger;
    merger.Begin({0, 50, 0}, kLighting);
    merger.Add(PrimitiveMesh::Cube, Detail::Fine, {{turned, color}, {below, color}});
    ASSERT_EQ(merger.indices().size(), 12u) << "the top face of each";
    for (size_t k = 0; k < merger.indices().size(); ++k) {
        const MergedVertex& v = merger.vertices()[merger.indices()[k]];
        EXPECT_NEAR(v.position.y, k < 6 ? 1.0f : -2.0f, 1e-5f) << "the second part follows";
        ExpectNear(glm::vec3(v.color), Lit(glm::vec3(color), {0, 1, 0}));
        EXPECT_FLOAT_EQ(v.color.a, color.a);
    }
}

// The zero Y scale makes the matrix singular, so a plain inverse cannot supply the normals. Both
// caps land at height 0; a bottom cap that slipped through would be lit by the ground colour and
// fail the colour check.
TEST(MeshMergerTest, AFillBodyAtZeroHeightShowsItsTopLitAndNothingElse) {
    const glm::mat4 flat = glm::scale(glm::mat4(1.0f), glm::vec3(0.1f, 0.0f, 0.1f));
    MeshMerger merger;
    merger.Begin({1, 5, 1}, kLighting);
    merger.Add(PrimitiveMesh::Cylinder, Detail::Fine, {{flat, glm::vec4(1.0f)}});
    // Without this, an empty result would pass the loop below unchecked.
    ASSERT_FALSE(merger.indices().empty());
    for (const MergedVertex& v : merger.vertices()) {
        EXPECT_EQ(v.position.y, 0.0f);
        ExpectNear(glm::vec3(v.color), Lit(glm::vec3(1.0f), {0, 1, 0}));
    }
}

}  // namespace
}  // namespace fw::desktop
