// The icon shapes: points that must be inside or outside each outline (the holes included), the
// sprite names that show them, and their distance fields in the baked atlas.
#include "desktop/icons.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "desktop/font_atlas.h"

namespace fw::desktop {
namespace {

using S = IconShape;

TEST(IconsTest, EachShapeHasItsBodyAndItsHoles) {
    struct Case {
        IconShape shape;
        glm::vec2 inside, outside;  // `outside` is a hole where the shape has one
    };
    for (const Case& c : {
             Case{S::Disc, {0.0f, 0.0f}, {0.9f, 0.9f}},
             Case{S::CoinRing, {0.72f, 0.0f}, {0.0f, 0.0f}},
             Case{S::Arrow, {0.0f, 0.5f}, {0.6f, -0.5f}},
             Case{S::Building, {0.0f, 0.8f}, {0.27f, 0.18f}},  // a window
             Case{S::Bolt, {0.0f, 0.0f}, {-0.5f, 0.6f}},
             Case{S::Banknote, {0.7f, 0.0f}, {0.0f, 0.0f}},  // the hole for the "$"
             Case{S::Play, {0.7f, 0.5f}, {0.0f, 0.0f}},      // the play triangle
         }) {
        EXPECT_LT(IconDistance(c.shape, c.inside), 0.0f) << static_cast<int>(c.shape);
        EXPECT_GT(IconDistance(c.shape, c.outside), 0.0f) << static_cast<int>(c.shape);
        // Every shape stays inside its box, so nothing is cut at the quad's edge.
        for (glm::vec2 corner : {glm::vec2(1.0f, 1.0f), glm::vec2(-1.0f, 1.0f),
                                 glm::vec2(1.0f, -1.0f), glm::vec2(-1.0f, -1.0f)}) {
            EXPECT_GT(IconDistance(c.shape, corner), 0.0f) << static_cast<int>(c.shape);
        }
    }
}

TEST(IconsTest, SpriteNamesPickTheirIconsAndOthersStayPlain) {
    for (const char* name :
         {"coin", "upgrades", "office", "income", "speed", "video", "Coin", "SPEED"}) {
        const SpriteIcon* icon = FindSpriteIcon(name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_GE(icon->layerCount, 1) << name;
        EXPECT_LE(icon->layerCount, 2) << name;
    }
    for (const char* name : {"", "round", "circle", "coins", "speed2"}) {
        EXPECT_EQ(FindSpriteIcon(name), nullptr) << name;
    }
}

TEST(IconsTest, TheAtlasHoldsEachIconAsADistanceFieldOfItsShape) {
    FontAtlas font;
    std::string error;
    const auto path = FontAtlas::FindDefaultFont();
    if (path.empty()) GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    ASSERT_TRUE(font.Load(path, error)) << error;
    for (int i = 0; i < kIconShapeCount; ++i) {
        const auto shape = static_cast<IconShape>(i);
        const Glyph& g = font.Icon(shape);
        ASSERT_TRUE(g.present) << i;
        EXPECT_FLOAT_EQ(g.x1 - g.x0, g.y1 - g.y0) << "square quad " << i;
        EXPECT_LT(g.x0, 0.0f) << "padded " << i;
        EXPECT_GT(g.x1, static_cast<float>(FontAtlas::kIconPixels)) << "padded " << i;
        // Sample the texels under a few box points: the field's edge value is 128.
        for (glm::vec2 p : {glm::vec2(0.0f, 0.0f), glm::vec2(0.7f, 0.0f), glm::vec2(0.0f, 0.5f),
                            glm::vec2(0.95f, 0.95f)}) {
            const float bx = (p.x + 1.0f) * 0.5f * FontAtlas::kIconPixels;  // baked pixels
            const float by = (p.y + 1.0f) * 0.5f * FontAtlas::kIconPixels;
            const float u = g.u0 + (bx - g.x0) / (g.x1 - g.x0) * (g.u1 - g.u0);
            const float v = g.v0 + (by - g.y0) / (g.y1 - g.y0) * (g.v1 - g.v0);
            const int tx = static_cast<int>(u * font.width());
            const int ty = static_cast<int>(v * font.height());
            const int texel = font.pixels()[static_cast<size_t>(ty) * font.width() + tx];
            const float d = IconDistance(shape, p);
            if (std::abs(d) < 0.05f) continue;  // too near the edge to call
            EXPECT_EQ(texel > 128, d < 0.0f) << "icon " << i << " at " << p.x << "," << p.y;
        }
    }
}

}  // namespace
}  // namespace fw::desktop
