// The height a price's capital letters take on a phone's screen, for the tests that check prices
// read at a given size.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/render.h"
#include "engine/widgets.h"

namespace fw::test {

// Cap height over the pixel height the atlas bakes a font size to (ascent to descent), of the
// bold face the game draws with.
constexpr float kCapPerFontPixel = 1493.0f / 2384.0f;

// The cap height, in screen pixels, of text `fontPixels` tall centred at `centre` on `canvas`.
inline float ScreenCapHeight(const Camera& camera, const Canvas& canvas, glm::vec2 centre,
                             float fontPixels, glm::vec2 screen) {
    const float half = 0.5f * kCapPerFontPixel * fontPixels;
    const glm::vec2 top(
        camera.WorldToScreenPoint(canvas.CanvasToWorld(centre + glm::vec2(0, half)), screen));
    const glm::vec2 bottom(
        camera.WorldToScreenPoint(canvas.CanvasToWorld(centre - glm::vec2(0, half)), screen));
    return glm::length(top - bottom);
}

}  // namespace fw::test
