// What the renderer would draw: active flags, renderer enable states, world poses, materials and
// particle bursts, read from the collected instance lists.
#include "desktop/scene_collector.h"

#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/runtime.h"

namespace fw::desktop {
namespace {

// Builds small object hierarchies in a runtime, runs the collector over them and checks the
// instance lists that come out. Add puts a renderer with its own material into the scene, Collect
// refills the shared draw list for a given time, and Count reads one opaque bucket. Objects are
// created between BeginBuild and EndBuild, before the first collection. The list is a fixture
// member that is filled again on every Collect, so a reference kept from an earlier call shows the
// newest result.
class SceneCollectorTest : public ::testing::Test {
protected:
    MeshRenderer& Add(const char* name, PrimitiveMesh mesh, Color color,
                      GameObject* parent = nullptr) {
        GameObject& o = rt.CreateObject(name, parent);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.sharedMaterial = std::make_shared<Material>();
        r.sharedMaterial->color = color;
        return r;
    }
    SceneDrawList& Collect(double now = 0.0) {
        collector.Collect(rt, now, list);
        return list;
    }
    static size_t Count(const SceneDrawList& l, PrimitiveMesh m) {
        return l.opaque[static_cast<int>(m)].size();
    }

    Runtime rt{platform::Services{}};
    SceneCollector collector;
    SceneDrawList list;
};

TEST_F(SceneCollectorTest, DrawsOnlyActiveEnabledRenderersAtTheirWorldPose) {
    rt.BeginBuild();
    GameObject& parent = rt.CreateObject("Parent");
    parent.transform.localPosition = {1, 0, 0};
    parent.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    parent.transform.localScale = glm::vec3(2.0f);
    MeshRenderer& child = Add("Child", PrimitiveMesh::Cube, {1, 0, 0, 1}, &parent);
    child.transform().localPosition = {1, 0, 0};
    GameObject& hidden = rt.CreateObject("Hidden");
    hidden.SetActive(false);
    Add("UnderHidden", PrimitiveMesh::Sphere, {0, 1, 0, 1}, &hidden);
    Add("Off", PrimitiveMesh::Cylinder, {0, 0, 1, 1}).SetEnabled(false);
    Add("Glass", PrimitiveMesh::Quad, {1, 1, 1, 0.5f});
    // With alpha 0 this quad is expected in neither list, while the one with alpha 0.5 goes to the
    // transparent list; hence the single transparent quad below.
    Add("Invisible", PrimitiveMesh::Quad, {1, 1, 1, 0.0f});
    // Add always sets a material, so this renderer is made by hand to reach the case without one.
    rt.CreateObject("Bare").AddComponent<MeshRenderer>().mesh = PrimitiveMesh::Sphere;
    rt.EndBuild();

    const SceneDrawList& l = Collect();
    ASSERT_EQ(Count(l, PrimitiveMesh::Cube), 1u);
    // The literal 0 is taken as the Cube bucket and the 2 further down as Sphere; reordering
    // PrimitiveMesh would break both.
    const MeshInstance& cube = l.opaque[0][0];
    // R_y(90) takes +X to -Z; the parent's scale doubles the child's offset and size.
    EXPECT_NEAR(cube.model[3].x, 1.0f, 1e-5f);
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved by the parent's
    // (1, 0, 0), which gives (1, 0, -2).
    EXPECT_NEAR(cube.model[3].z, -2.0f, 1e-5f);
    // The first column is the model's x axis, so its length is the world scale along x.
    EXPECT_NEAR(glm::length(glm::vec3(cube.model[0])), 2.0f, 1e-5f);
    EXPECT_EQ(cube.color, Color(1, 0, 0, 1));
    EXPECT_EQ(Count(l, PrimitiveMesh::Cylinder), 0u) << "disabled renderer";
    ASSERT_EQ(Count(l, PrimitiveMesh::Sphere), 1u) << "only the material-less one";
    EXPECT_GT(l.opaque[2][0].color.r, 0.5f) << "a missing material draws light grey";
    EXPECT_EQ(l.transparent[static_cast<int>(PrimitiveMesh::Quad)].size(), 1u);
    EXPECT_EQ(Count(l, PrimitiveMesh::Quad), 0u);
    EXPECT_LE(l.boundsMin.z, -3.0f);  // the child cube reaches one unit past its centre

    // Flags are read every frame.
    hidden.SetActive(true);
    child.SetEnabled(false);
    EXPECT_EQ(Count(Collect(), PrimitiveMesh::Sphere), 2u);
    // This reads the list that the Collect in the line above has just filled, so the two checks
    // must stay in this order.
    EXPECT_EQ(Count(list, PrimitiveMesh::Cube), 0u);
}

TEST_F(SceneCollectorTest, PlayingParticleSystemBurstsFromItsPositionAndRestartsOnPlay) {
    rt.BeginBuild();
    GameObject& o = rt.CreateObject("Sparks");
    o.transform.localPosition = {5, 2, 0};
    auto& particles = o.AddComponent<ParticleSystem>();
    rt.EndBuild();
    EXPECT_EQ(Collect(0.0).particleBursts, 0);

    particles.Play();
    // Collects at the given time and returns how far the farthest opaque cube is from the emitter.
    // An empty list gives 0, so a small result alone does not prove that particles exist; the size
    // check below does that.
    auto spread = [&](double now) {
        Collect(now);
        float farthest = 0.0f;
        for (const MeshInstance& m : list.opaque[0]) {
            farthest = std::max(farthest, glm::distance(glm::vec3(m.model[3]), glm::vec3(5, 2, 0)));
        }
        return farthest;
    };
    EXPECT_LT(spread(1.0), 0.01f);  // the burst starts at the emitter
    EXPECT_EQ(list.particleBursts, 1);
    EXPECT_GT(list.opaque[0].size(), 4u);
    EXPECT_GT(spread(1.3), 0.5f);  // and flies apart
    particles.Play();
    // Play takes no time, so the new burst's age counts from the next Collect, here 1.4.
    EXPECT_LT(spread(1.4), 0.01f);  // a new Play starts it again
    particles.Stop();
    EXPECT_EQ(Collect(1.5).particleBursts, 0);
    EXPECT_TRUE(list.opaque[0].empty());
}

}  // namespace
}  // namespace fw::desktop
