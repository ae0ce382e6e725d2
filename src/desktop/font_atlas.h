// A glyph atlas of signed distance fields baked from a TrueType font with stb_truetype, plus
// word-wrapped line layout, and the interface icons baked beside the glyphs. Distance fields
// keep text and icons crisp at every interface scale.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/icons.h"

namespace fw::desktop {

struct Glyph {
    // Quad corners relative to the pen on the baseline, in baked pixels with y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool present = false;
};

struct TextLine {
    size_t begin = 0, end = 0;  // byte range in the text
    float width = 0;            // in baked pixels
};

// Decodes one UTF-8 code point at `i` and advances past it; invalid bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i);

class FontAtlas {
public:
    static constexpr float kBakePixels = 40.0f;
    // An icon's box is baked this many pixels wide and high; its quad adds the padding around.
    static constexpr int kIconPixels = 64;

    // Bold first: the interface reads better with a heavier face.
    static std::filesystem::path FindDefaultFont();
    bool Load(const std::filesystem::path& ttf, std::string& error);

    // The glyph for a code point, or the fallback ('?') when it was not baked.
    const Glyph& Get(char32_t codePoint) const;
    float Kerning(char32_t left, char32_t right) const;
    float Advance(char32_t left, char32_t right) const;
    // The icon's quad in baked pixels, its box from (0, 0) to (kIconPixels, kIconPixels).
    const Glyph& Icon(IconShape shape) const { return icons_[static_cast<size_t>(shape)]; }

    // Splits `text` into lines at newlines and, when a line would pass `maxWidth` (baked
    // pixels), at the last space before it. A single overlong word stays on its own line.
    void Layout(std::string_view text, float maxWidth, std::vector<TextLine>& lines) const;
    float Width(std::string_view text) const;

    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The solid texel for plain rectangles, so everything draws from one texture.
    float solidU() const { return solidU_; }
    float solidV() const { return solidV_; }

private:
    struct Extra {
        char32_t codePoint;
        Glyph glyph;
    };
    std::vector<Glyph> latin_;    // U+0000 .. U+00FF
    std::vector<Extra> extras_;   // sorted by code point
    std::vector<float> kerning_;  // printable ASCII pairs
    std::array<Glyph, kIconShapeCount> icons_{};
    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    float solidU_ = 0, solidV_ = 0;
};

}  // namespace fw::desktop
