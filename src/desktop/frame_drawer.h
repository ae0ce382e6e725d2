// One frame of the game on screen: the scene through the main camera, then the canvases, the
// held widgets and the advert overlay. Shared by the window and the browser front end, so it
// stays inside OpenGL ES 3.0 and needs no SDL.
#pragma once

#include <glm/vec2.hpp>

#include "desktop/scene_collector.h"
#include "desktop/scene_renderer.h"
#include "desktop/ui_batch.h"
#include "desktop/ui_painter.h"
#include "engine/runtime.h"

namespace fw::desktop {

class AdOverlay;
class FontAtlas;
class WidgetInput;

// Everything drawn each frame, with its reused buffers.
struct Frame {
    explicit Frame(const FontAtlas& font) : painter(font) {}
    SceneCollector collector;
    SceneDrawList scene;
    SceneRenderer sceneRenderer;
    UiBatch batch;
    UiPainter painter;
};

void DrawFrame(Runtime& runtime, Frame& f, WidgetInput& widgets, AdOverlay& overlay,
               glm::ivec2 size, double now);

}  // namespace fw::desktop
