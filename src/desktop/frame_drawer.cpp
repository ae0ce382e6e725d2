// One frame of the game on screen, for the window and the browser alike.
#include "desktop/frame_drawer.h"

#include "desktop/ad_overlay.h"
#include "desktop/gl_api.h"
#include "desktop/widget_input.h"

namespace fw::desktop {

// Draws the frame back to front: the scene, the canvases, the held widgets, then the adverts on
// top. The interface parts only append to one batch, which is emptied first and sent to the GPU
// once at the end, so their call order is their stacking order.
void DrawFrame(Runtime& runtime, Frame& f, WidgetInput& widgets, AdOverlay& overlay,
               glm::ivec2 size, double now) {
    gl::Viewport(0, 0, size.x, size.y);
    const Camera* camera = runtime.mainCamera();
    const Color background = camera ? camera->backgroundColor : Color(0.08f, 0.09f, 0.12f, 1.0f);
    gl::ClearColor(background.r, background.g, background.b, 1.0f);
    // Clearing depth obeys the depth mask, so writing must be on in case earlier drawing turned it
    // off.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::vec2 screen(size);
    // Without a camera this stays the identity and the interface is still painted.
    glm::mat4 viewProjection(1.0f);
    if (camera != nullptr) {
        f.collector.Collect(runtime, now, f.scene);
        SceneView view;
        view.view = camera->ViewMatrix();
        view.projection = camera->ProjectionMatrix(screen);
        view.eye = camera->transform().position();
        view.background = background;
        view.viewport = size;
        f.sceneRenderer.Draw(f.scene, view);
        viewProjection = view.projection * view.view;
    }
    f.batch.Clear();
    f.painter.PaintCanvases(runtime, screen, viewProjection, f.batch);
    widgets.Paint(runtime, f.painter, f.batch, screen);
    overlay.Paint(f.painter, f.batch, now);
    f.batch.Draw();
}

}  // namespace fw::desktop
