// The renderer's CPU side: culling to the view, detail by screen size, shadow casters and the
// light's box around what the camera sees.
#include "desktop/scene_renderer.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/runtime.h"

namespace fw::desktop {
namespace {

// Runs the renderer's sorting on a hand-made draw list with a real camera and draws nothing. The
// camera supplies view and projection, FitShadow turns the view, the list and the light direction
// into the light's matrix, and the sorter splits the instances into opaque, transparent and caster
// lists. The light's matrix has to exist before Sort, which takes it as an argument. A second sort
// without casters and a final check of the light's box reuse the same matrices.
constexpr glm::vec2 kScreen{540, 960};

glm::mat4 At(glm::vec3 p, float scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
}

TEST(InstanceSorterTest, CullsOutsideTheViewPicksDetailBySizeAndCoversCastersWithTheLight) {
    Runtime rt{platform::Services{}};
    rt.BeginBuild();
    Camera& camera = rt.CreateObject("Camera").AddComponent<Camera>();  // at the origin, looking +Z
    rt.EndBuild();
    SceneView view;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix(kScreen);
    view.viewport = glm::ivec2(kScreen);

    SceneDrawList list;
    list.Clear();
    list.Add(false, PrimitiveMesh::Sphere, At({0, 0, 5}, 2.0f), Color(1));   // hundreds of pixels
    list.Add(false, PrimitiveMesh::Sphere, At({0, 0, 50}, 0.2f), Color(1));  // a few pixels
    list.Add(false, PrimitiveMesh::Cube, At({0, 0, -5}, 1.0f), Color(1));    // behind the camera
    list.Add(false, PrimitiveMesh::Cube, At({40, 0, 10}, 1.0f), Color(1));   // far to the side
    list.Add(true, PrimitiveMesh::Cylinder, At({1, 0, 8}, 1.0f), Color(1, 1, 1, 0.5f));

    const glm::vec3 toLight = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.3f));
    const glm::mat4 light = FitShadow(view, list, toLight, 70.0f, 1024);
    InstanceSorter sorter;
    InstanceSorter::Lists lists;
    sorter.Sort(list, view.projection * view.view, kScreen.y, light, lists);

    const int sphere = static_cast<int>(PrimitiveMesh::Sphere);
    const int cube = static_cast<int>(PrimitiveMesh::Cube);
    const int cylinder = static_cast<int>(PrimitiveMesh::Cylinder);
    EXPECT_EQ(lists.opaque[sphere][0].size(), 1u) << "the near sphere in fine detail";
    EXPECT_EQ(lists.opaque[sphere][1].size(), 1u) << "the far one coarse";
    EXPECT_TRUE(lists.opaque[cube][0].empty() && lists.opaque[cube][1].empty());
    // Both cubes count: one lies behind the camera, the other 40 units aside at depth 10, about 76
    // degrees off the view axis.
    EXPECT_EQ(lists.culled, 2u);
    // The sum leaves open which detail level the cylinder gets.
    EXPECT_EQ(lists.transparent[cylinder][0].size() + lists.transparent[cylinder][1].size(), 1u);
    EXPECT_TRUE(lists.casters[cylinder].empty()) << "see-through things cast no shadow";
    // Casters have one list per mesh with no split by detail, so the fine and the coarse sphere
    // land together.
    EXPECT_EQ(lists.casters[sphere].size(), 2u);

    InstanceSorter::Lists withoutShadows;
    // The last argument switches the caster lists off; the view culling has to stay as it was.
    sorter.Sort(list, view.projection * view.view, kScreen.y, light, withoutShadows, false);
    EXPECT_EQ(withoutShadows.opaque[sphere][1].size(), 1u) << "the same view culling";
    for (const auto& casters : withoutShadows.casters) EXPECT_TRUE(casters.empty());

    // Everything the camera sees lies inside the light's box.
    for (const auto& source : {lists.opaque[sphere][0], lists.opaque[sphere][1]}) {
        for (const MeshInstance& m : source) {
            // The fourth column is the instance's centre. After the division by w the light's box
            // spans -1 to 1 on each axis, so this tests centres, not whole meshes.
            const glm::vec4 p = light * m.model[3];
            EXPECT_LE(glm::abs(p.x / p.w), 1.0f);
            EXPECT_LE(glm::abs(p.y / p.w), 1.0f);
            EXPECT_LE(glm::abs(p.z / p.w), 1.0f);
        }
    }
}

}  // namespace
}  // namespace fw::desktop
