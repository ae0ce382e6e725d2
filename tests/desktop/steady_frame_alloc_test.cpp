// The per-frame work of the window front end on the CPU (scene walk, culling, interface
// geometry, open lists) allocates nothing once its buffers have grown, as the game's frame budget
// requires.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "desktop/demo_scene.h"
#include "desktop/font_atlas.h"
#include "desktop/mesh_merger.h"
#include "desktop/scene_collector.h"
#include "desktop/scene_renderer.h"
#include "desktop/ui_batch.h"
#include "desktop/ui_painter.h"
#include "desktop/widget_input.h"
#include "engine/runtime.h"

namespace {
// Counts heap allocations while sixty frames of the front end's CPU work run, and expects none.
// The replaced global operator new adds to a counter while this flag is set, so set-up and warm-up
// are not counted. Within a frame the scene is collected before the shadow is fitted and the
// instances are sorted, and the merger reads the sorted lists. The 120 warm-up frames must come
// first, since they let the reused buffers reach their size.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Replaces allocation for the whole program, array new included, since its default form calls this
// one. A malloc of zero bytes may return null without having failed, so one byte is asked for
// instead.
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The memory comes from malloc, so it has to go back through free; the sized form below must do
// the same.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace fw::desktop {
namespace {

TEST(SteadyFrameTest, SceneWalkCullingAndInterfaceGeometryDoNotAllocate) {
    FontAtlas font;
    std::string error;
    if (FontAtlas::FindDefaultFont().empty() || !font.Load(FontAtlas::FindDefaultFont(), error)) {
        GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    }
    Runtime rt{platform::Services{}};
    rt.SetScreenSize({540, 960});
    rt.SetBuildList(DemoBuildList());
    rt.LoadScene(0);
    SceneCollector collector;
    SceneDrawList list;
    UiBatch batch;
    UiPainter painter(font);
    WidgetInput widgets;
    InstanceSorter sorter;
    InstanceSorter::Lists sorted;
    MeshMerger merger;
    SceneView view;
    view.view = rt.mainCamera()->ViewMatrix();
    view.projection = rt.mainCamera()->ProjectionMatrix({540, 960});
    view.viewport = {540, 960};
    const glm::mat4 viewProjection = view.projection * view.view;
    const glm::vec3 toLight = glm::normalize(glm::vec3(-0.5f, 0.8f, -0.2f));
    auto frame = [&](int i) {
        // Frame numbers become seconds at 60 a second, so the measured frames carry on from frame
        // 120 at 2.0 seconds.
        collector.Collect(rt, i / 60.0, list);
        const glm::mat4 light = FitShadow(view, list, toLight, 70.0f, 1024);
        sorter.Sort(list, viewProjection, 960.0f, light, sorted);
        // The merged stream the renderer draws without shadows.
        merger.Begin(view.eye, Lighting{});
        for (int kind = 0; kind < kPrimitiveCount; ++kind) {
            for (int d = 0; d < 2; ++d) {
                merger.Add(static_cast<PrimitiveMesh>(kind), static_cast<Detail>(d),
                           sorted.opaque[kind][d]);
                merger.Add(static_cast<PrimitiveMesh>(kind), static_cast<Detail>(d),
                           sorted.transparent[kind][d]);
            }
        }
        batch.Clear();
        painter.PaintCanvases(rt, {540, 960}, viewProjection, batch);
        widgets.Revalidate(rt);
        widgets.Paint(rt, painter, batch, {540, 960});
    };
    // Warm-up frames grow the buffers, with a particle burst in them.
    for (int i = 0; i < 120; ++i) {
        rt.Step(1.0f / 60.0f);
        frame(i);
    }
    // Without these checks an empty scene would pass, because drawing nothing allocates nothing.
    ASSERT_GT(batch.quadCount(), 50u);
    ASSERT_GT(list.InstanceCount(), 30u);
    ASSERT_GT(merger.indices().size(), 30u);
    // Set after the assertions and cleared before the last one, so that the test framework's own
    // allocations stay out of the count.
    counting = true;
    // The runtime is not stepped here, so game logic cannot add to the count.
    for (int i = 120; i < 180; ++i) frame(i);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace fw::desktop
