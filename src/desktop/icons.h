// The interface's icons: shapes of our own drawn as signed distances, baked into the text atlas
// beside the glyphs so they stay crisp at any size, and the sprite names that show them.
#pragma once

#include <array>
#include <string_view>

#include <glm/vec2.hpp>

namespace fw::desktop {

enum class IconShape { Disc, CoinRing, Arrow, Building, Bolt, Banknote, Play };
inline constexpr int kIconShapeCount = 7;

// Signed distance from `p` to the shape's edge, negative inside; the icon's box spans -1..1 on
// both axes with y up, and distances are in the same units.
float IconDistance(IconShape shape, glm::vec2 p);

// How a sprite is drawn: up to two shapes, then optionally a short text (from the font) on top.
// Each part takes the image's colour times its shade (1: as is, below 1: darker).
struct SpriteIcon {
    std::string_view sprite;
    struct Layer {
        IconShape shape;
        float shade;
    };
    std::array<Layer, 2> layers;
    int layerCount;
    std::string_view text;  // "" for none
    float textSize;         // share of the icon's side
    float textShade;
};

// The icon a sprite name shows (its exact name, any case); nullptr for sprites that stay plain
// rectangles.
const SpriteIcon* FindSpriteIcon(std::string_view sprite);

}  // namespace fw::desktop
