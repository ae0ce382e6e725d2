// Icon outlines as distance functions (boxes, circles, polygons and their unions and cut-outs),
// and the sprite table.
#include "desktop/icons.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/geometric.hpp>

namespace fw::desktop {
namespace {

using glm::vec2;

// Describes each icon as a signed distance, negative inside, built from circles, boxes and
// polygons. Cut carves one shape out of another, and IconDistance picks the recipe for a shape.
// FindSpriteIcon is separate: it looks a sprite name up in a constant table that says which shapes
// and text to layer. Nothing here keeps changing state.
float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

// A box of half size `h` with corners rounded by `r`.
float Box(vec2 p, vec2 c, vec2 h, float r = 0.0f) {
    // Shrinking the box by `r` and subtracting `r` at the end rounds the corners without growing
    // it. With h = 0.3 on both axes, r = 0.1 and p = (0.5, 0) from the centre, q is (0.3, -0.2)
    // and the result is 0.3 - 0.1 = 0.2, the gap to the side at 0.3.
    const vec2 q = glm::abs(p - c) - h + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Exact distance to a simple polygon: the nearest edge gives the size, crossings the sign.
template <size_t N>
float Polygon(vec2 p, const std::array<vec2, N>& v) {
    // Squared distances are compared, so one square root at the end is enough.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const vec2 e = v[j] - v[i];
        const vec2 w = p - v[i];
        // The clamp keeps the nearest point on the edge itself, not on its endless line.
        // Neighbouring corners must differ, or the division is by zero.
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Using >= at one end and < at the other counts a corner shared by two edges once. Each
        // crossing flips the sign.
        const bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    return s * std::sqrt(d);
}

// Inside the hole -hole is positive and wins: shape -0.3 with hole -0.1 gives 0.1, which is
// outside.
float Cut(float shape, float hole) {
    return std::max(shape, -hole);
}

float Building(vec2 p) {
    float d = Box(p, {0.0f, -0.02f}, {0.62f, 0.9f}, 0.08f);
    for (float x : {-0.27f, 0.27f}) {
        for (float y : {0.56f, 0.18f, -0.2f}) d = Cut(d, Box(p, {x, y}, {0.13f, 0.12f}, 0.03f));
    }
    // The door spans y from -1.0 to -0.56 and the wall ends at -0.92, so the opening runs through
    // the bottom edge.
    return Cut(d, Box(p, {0.0f, -0.78f}, {0.15f, 0.22f}, 0.03f));
}

// Only `a` is lowered, so names in the table must be written in lower case.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

using S = IconShape;
constexpr SpriteIcon kSprites[] = {
    {"coin", {{{S::Disc, 1.0f}, {S::CoinRing, 0.72f}}}, 2, "$", 0.62f, 0.68f},
    {"upgrades", {{{S::Arrow, 1.0f}, {S::Arrow, 1.0f}}}, 1, "", 0.0f, 1.0f},
    {"office", {{{S::Building, 1.0f}, {S::Building, 1.0f}}}, 1, "", 0.0f, 1.0f},
    {"income", {{{S::Banknote, 1.0f}, {S::Banknote, 1.0f}}}, 1, "$", 0.46f, 1.0f},
    {"speed", {{{S::Bolt, 1.0f}, {S::Bolt, 1.0f}}}, 1, "", 0.0f, 1.0f},
    {"video", {{{S::Play, 1.0f}, {S::Play, 1.0f}}}, 1, "", 0.0f, 1.0f},
};

}  // namespace

float IconDistance(IconShape shape, vec2 p) {
    switch (shape) {
        case S::Disc:
            return Circle(p, {0.0f, 0.0f}, 0.94f);
        case S::CoinRing:
            // The absolute value turns the circle into a band, here from radius 0.65 to 0.79.
            return std::abs(Circle(p, {0.0f, 0.0f}, 0.72f)) - 0.07f;
        case S::Arrow: {
            static const std::array<vec2, 7> arrow = {{{0.0f, 0.95f},
                                                       {0.82f, 0.08f},
                                                       {0.32f, 0.08f},
                                                       {0.32f, -0.9f},
                                                       {-0.32f, -0.9f},
                                                       {-0.32f, 0.08f},
                                                       {-0.82f, 0.08f}}};
            return Polygon(p, arrow) - 0.04f;  // a hair of rounding on the corners
        }
        case S::Building:
            return Building(p);
        case S::Bolt: {
            static const std::array<vec2, 6> bolt = {{{0.22f, 0.98f},
                                                      {-0.62f, -0.1f},
                                                      {-0.04f, -0.1f},
                                                      {-0.24f, -0.98f},
                                                      {0.62f, 0.16f},
                                                      {0.04f, 0.16f}}};
            return Polygon(p, bolt);
        }
        case S::Banknote:
            return Cut(Box(p, {0.0f, 0.0f}, {0.96f, 0.6f}, 0.14f), Circle(p, {0.0f, 0.0f}, 0.4f));
        case S::Play: {
            static const std::array<vec2, 3> play = {
                {{-0.26f, 0.4f}, {-0.26f, -0.4f}, {0.44f, 0.0f}}};
            return Cut(Box(p, {0.0f, 0.0f}, {0.96f, 0.7f}, 0.22f), Polygon(p, play));
        }
    }
    // A value outside the enum counts as outside everywhere.
    return 1.0f;
}

const SpriteIcon* FindSpriteIcon(std::string_view sprite) {
    if (sprite.empty()) return nullptr;
    for (const SpriteIcon& s : kSprites) {
        if (SameName(sprite, s.sprite)) return &s;
    }
    return nullptr;
}

}  // namespace fw::desktop
