// Distance-field baking, glyph lookup, kerning and line breaking.
#include "desktop/font_atlas.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include <glm/vec2.hpp>

#include <stb_truetype.h>

namespace fw::desktop {
namespace {

// Turns a TrueType font into one distance-field texture and measures and breaks text with the
// tables built beside it. Load bakes glyphs and icons in memory, packs them, copies them into the
// texture, then files their quads and the kerning. It must succeed before text is measured,
// because the fallback glyph lives in a table that Load sizes. Width and Layout decode with
// NextCodePoint and sum glyph advances and kerning in baked pixels, so callers scale the results
// to their text size.
constexpr int kPadding = 5;
// The stored value on the outline itself; larger values are inside the shape.
constexpr unsigned char kOnEdge = 128;
// 25.6 steps per pixel, so the field falls from 128 to 0 exactly across the 5 pixels of padding.
constexpr float kDistanceScale = 128.0f / kPadding;
constexpr int kAtlasWidth = 1024;
constexpr char32_t kFirstAscii = 32, kLastAscii = 126;

// Symbols the interface uses beyond Latin-1.
constexpr std::array<char32_t, 17> kExtraCodePoints = {
    0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x221E,
    0x25B2, 0x25B6, 0x25BC, 0x25C0, 0x2605, 0x2713, 0x2715, 0xFFFD};

// Only these characters have rows in the kerning table, so this check also guards its index.
bool IsKernable(char32_t c) {
    return c >= kFirstAscii && c <= kLastAscii;
}

}  // namespace

// The caller must ensure i is inside the text. At least one byte is consumed per call, so decoding
// loops end. The bytes E2 80 A2 give 2, then 0x80, then 0x2022.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0)
        extra = 1, cp = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0)
        extra = 2, cp = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0)
        extra = 3, cp = b0 & 0x07;
    else
        return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call reads it as the start of a new
        // character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

std::filesystem::path FontAtlas::FindDefaultFont() {
    const char* candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* c : candidates) {
        std::error_code ec;
        // The error_code form makes a failed lookup count as a missing file instead of throwing.
        // An empty path is returned when no candidate exists.
        if (std::filesystem::exists(c, ec)) return c;
    }
    return {};
}

// Both failure returns come before any member is written, so a failed load leaves the earlier
// atlas intact.
bool FontAtlas::Load(const std::filesystem::path& ttf, std::string& error) {
    std::ifstream in(ttf, std::ios::binary);
    if (!in) {
        error = "cannot read font " + ttf.string();
        return false;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // stb keeps pointers into this buffer, so it must live until the last font call, the kerning
    // at the end.
    stbtt_fontinfo font;
    if (!stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "not a TrueType font: " + ttf.string();
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, kBakePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    ascent_ = ascent * scale;
    descent_ = descent * scale;
    lineGap_ = gap * scale;

    struct Baked {
        char32_t codePoint;  // 0 for an icon
        int icon;            // its shape, or -1 for a glyph
        std::vector<unsigned char> sdf;
        int w, h, xoff, yoff;
        float advance;
    };
    std::vector<Baked> baked;
    auto bake = [&](char32_t cp) {
        // Index 0 means the font lacks the character. It is left out so that Get falls back, but
        // the space is kept regardless for its advance.
        if (cp != ' ' && stbtt_FindGlyphIndex(&font, static_cast<int>(cp)) == 0) return;
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, static_cast<int>(cp), &advance, &lsb);
        Baked b{cp, -1, {}, 0, 0, 0, 0, advance * scale};
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&font, scale, static_cast<int>(cp), kPadding, kOnEdge,
                                  kDistanceScale, &b.w, &b.h, &b.xoff, &b.yoff);
        // stb returns null for a glyph without an outline, such as the space; its size stays 0 and
        // only the advance counts. Otherwise the bitmap is copied before stb's own is freed.
        if (sdf != nullptr) b.sdf.assign(sdf, sdf + static_cast<size_t>(b.w) * b.h);
        stbtt_FreeSDF(sdf, nullptr);
        baked.push_back(std::move(b));
    };
    for (char32_t cp = kFirstAscii; cp <= kLastAscii; ++cp) bake(cp);
    for (char32_t cp = 0xA1; cp <= 0xFF; ++cp) bake(cp);
    for (char32_t cp : kExtraCodePoints) bake(cp);
    // Icons: sampled at pixel centres like stb's glyphs, the same distance scale, so the shader
    // draws both alike.
    auto bakeIcon = [&](int icon) {
        const int side = kIconPixels + 2 * kPadding;
        Baked b{0,
                icon,
                std::vector<unsigned char>(static_cast<size_t>(side) * side),
                side,
                side,
                -kPadding,
                -(kIconPixels + kPadding),
                0.0f};
        const float half = kIconPixels * 0.5f;
        for (int row = 0; row < side; ++row) {
            for (int col = 0; col < side; ++col) {
                // Maps the pixel's centre to the icon's -1 to 1 square, with rows running down
                // while y runs up. Column 5, the first inside the padding, gives 0.5/32 - 1, about
                // -0.98.
                const glm::vec2 p((col + 0.5f - kPadding) / half - 1.0f,
                                  (kIconPixels + kPadding - row - 0.5f) / half - 1.0f);
                // Scaled from icon units to pixels, to match the glyphs' distances. Negative
                // distances are inside and come out brighter than the edge value.
                const float d = IconDistance(static_cast<IconShape>(icon), p) * half;
                b.sdf[static_cast<size_t>(row) * side + col] = static_cast<unsigned char>(
                    std::clamp(kOnEdge - d * kDistanceScale, 0.0f, 255.0f));
            }
        }
        baked.push_back(std::move(b));
    };
    for (int i = 0; i < kIconShapeCount; ++i) bakeIcon(i);

    // Shelf packing; the first 4x4 cell is solid for plain rectangles.
    int x = 4, y = 0, shelf = 4;
    std::vector<std::array<int, 2>> places(baked.size());
    for (size_t i = 0; i < baked.size(); ++i) {
        // Starts a new shelf below the tallest entry of the full one. At x = 1000 a width of 30
        // needs 1031 columns, so it wraps. The spare pixel between entries keeps filtering from
        // picking up a neighbour.
        if (x + baked[i].w + 1 > kAtlasWidth) x = 0, y += shelf + 1, shelf = 0;
        places[i] = {x, y};
        x += baked[i].w + 1;
        shelf = std::max(shelf, baked[i].h);
    }
    width_ = kAtlasWidth;
    height_ = 64;
    while (height_ < y + shelf + 1) height_ *= 2;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    for (int py = 0; py < 4; ++py)
        for (int px = 0; px < 4; ++px) pixels_[py * width_ + px] = 255;
    // The middle of the 4x4 solid cell, so filtered samples touch only solid texels.
    solidU_ = 2.0f / width_;
    solidV_ = 2.0f / height_;

    latin_.assign(256, Glyph{});
    extras_.clear();
    for (size_t i = 0; i < baked.size(); ++i) {
        const Baked& b = baked[i];
        const auto [px, py] = places[i];
        for (int row = 0; row < b.h && !b.sdf.empty(); ++row) {
            std::copy_n(b.sdf.begin() + row * b.w, b.w, pixels_.begin() + (py + row) * width_ + px);
        }
        Glyph g;
        g.present = true;
        g.advance = b.advance;
        if (!b.sdf.empty()) {
            // stb measures offsets downwards from the baseline to the bitmap's top, so the signs
            // flip here. An offset of -30 with a height of 36 gives y1 = 30 and y0 = -6.
            g.x0 = static_cast<float>(b.xoff);
            g.x1 = static_cast<float>(b.xoff + b.w);
            g.y1 = static_cast<float>(-b.yoff);
            g.y0 = static_cast<float>(-b.yoff - b.h);
            g.u0 = static_cast<float>(px) / width_;
            g.u1 = static_cast<float>(px + b.w) / width_;
            // The bitmap's first row is its top, so the quad's lower edge takes the larger v.
            g.v0 = static_cast<float>(py + b.h) / height_;
            g.v1 = static_cast<float>(py) / height_;
        }
        // Icons are tested first because their code point is 0, which would otherwise overwrite a
        // Latin entry.
        if (b.icon >= 0)
            icons_[static_cast<size_t>(b.icon)] = g;
        else if (b.codePoint < 256)
            latin_[b.codePoint] = g;
        else
            extras_.push_back({b.codePoint, g});
    }
    // Get finds these by binary search, which needs them in order.
    std::sort(extras_.begin(), extras_.end(),
              [](const Extra& a, const Extra& b) { return a.codePoint < b.codePoint; });

    constexpr int n = kLastAscii - kFirstAscii + 1;
    kerning_.assign(n * n, 0.0f);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            kerning_[a * n + b] =
                stbtt_GetCodepointKernAdvance(&font, a + kFirstAscii, b + kFirstAscii) * scale;
    return true;
}

// Latin-1 is indexed directly and the rest searched. The reference points into the atlas's own
// tables, so it should not be kept across another Load.
const Glyph& FontAtlas::Get(char32_t cp) const {
    if (cp < latin_.size() && latin_[cp].present) return latin_[cp];
    auto it = std::lower_bound(extras_.begin(), extras_.end(), cp,
                               [](const Extra& e, char32_t c) { return e.codePoint < c; });
    if (it != extras_.end() && it->codePoint == cp) return it->glyph;
    return latin_['?'];
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
    if (!IsKernable(left) || !IsKernable(right) || kerning_.empty()) return 0.0f;
    constexpr int n = kLastAscii - kFirstAscii + 1;
    // Rows are the left character and columns the right, 95 of each. 'A' then 'V' reads 33 * 95 +
    // 54 = 3189.
    return kerning_[(left - kFirstAscii) * n + (right - kFirstAscii)];
}

float FontAtlas::Advance(char32_t left, char32_t right) const {
    return Get(left).advance + Kerning(left, right);
}

// Measures the text as one unbroken run; the first character has no neighbour to kern against.
float FontAtlas::Width(std::string_view text) const {
    float w = 0.0f;
    size_t i = 0;
    char32_t prev = 0;
    while (i < text.size()) {
        const char32_t cp = NextCodePoint(text, i);
        if (prev != 0) w += Kerning(prev, cp);
        w += Get(cp).advance;
        prev = cp;
    }
    return w;
}

// At least one line comes out, even for empty text. With advances of 10 and a maximum of 35, "aa
// bb" reaches 40 at the first b, so it yields bytes 0 to 2 at width 20, then restarts at byte 3.
void FontAtlas::Layout(std::string_view text, float maxWidth, std::vector<TextLine>& lines) const {
    lines.clear();
    TextLine line;
    size_t lastSpace = std::string_view::npos;  // byte index of the last space on the line
    float widthAtSpace = 0.0f;
    char32_t prev = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = i;
        const char32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            line.end = at;
            lines.push_back(line);
            line = TextLine{i, i, 0.0f};
            lastSpace = std::string_view::npos;
            prev = 0;
            continue;
        }
        const float advance = Get(cp).advance + (prev != 0 ? Kerning(prev, cp) : 0.0f);
        if (cp == ' ') {
            lastSpace = at;
            // Taken before the space is added, so a line broken here does not count it.
            widthAtSpace = line.width;
        } else if (line.width + advance > maxWidth && lastSpace != std::string_view::npos) {
            // Break at the last space; the rest of the line moves down and is measured again.
            TextLine broken{line.begin, lastSpace, widthAtSpace};
            lines.push_back(broken);
            line = TextLine{lastSpace + 1, lastSpace + 1, 0.0f};
            // Forgetting the used space lets an overlong word run on instead of breaking at the
            // same place again.
            lastSpace = std::string_view::npos;
            prev = 0;
            i = line.begin;
            continue;
        }
        line.width += advance;
        line.end = i;
        prev = cp;
    }
    // Covers the case where no character followed the last break.
    line.end = text.size();
    lines.push_back(line);
}

}  // namespace fw::desktop
