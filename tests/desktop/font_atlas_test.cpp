// Baking the interface font and breaking text into lines.
#include "desktop/font_atlas.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fw::desktop {
namespace {

// Loads one font atlas for the whole suite and checks baked glyphs, line layout and UTF-8
// decoding. SetUpTestSuite leaves font_ null when no font is found or loading fails; SetUp then
// skips each test, so the bodies use the pointer without checking it. Lines turns the ranges that
// Layout reports back into strings, so results compare as plain text.
class FontAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font_ = new FontAtlas;
        std::string error;
        const auto path = FontAtlas::FindDefaultFont();
        if (path.empty() || !font_->Load(path, error)) {
            delete font_;
            font_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    void SetUp() override {
        if (font_ == nullptr) GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    }
    std::vector<std::string> Lines(std::string_view text, float maxWidth) {
        std::vector<TextLine> lines;
        font_->Layout(text, maxWidth, lines);
        std::vector<std::string> out;
        // Offsets are bytes with the end excluded: "upgrade now" broken at its space gives 0..7
        // and 8..11, so the space is in neither line.
        for (const TextLine& l : lines) out.emplace_back(text.substr(l.begin, l.end - l.begin));
        return out;
    }
    static FontAtlas* font_;
};
FontAtlas* FontAtlasTest::font_ = nullptr;

TEST_F(FontAtlasTest, BakesTheSymbolsTheInterfaceUses) {
    EXPECT_GT(font_->Get('$').advance, 0.0f);
    // Glyphs beyond Latin-1 are baked, and unknown ones fall back to '?'.
    const Glyph& euro = font_->Get(U'\u20AC');
    // Get returns a reference, so comparing addresses tells the shared fallback glyph from one
    // baked separately.
    EXPECT_NE(&euro, &font_->Get('?'));
    EXPECT_EQ(&font_->Get(U'\u4E00'), &font_->Get('?'));
    EXPECT_NEAR(font_->ascent() - font_->descent(), FontAtlas::kBakePixels, 0.5f);
    // The solid texel is white, for plain rectangles.
    const int sx = static_cast<int>(font_->solidU() * font_->width());
    const int sy = static_cast<int>(font_->solidV() * font_->height());
    EXPECT_EQ(font_->pixels()[sy * font_->width() + sx], 255);
}

TEST_F(FontAtlasTest, BreaksAtSpacesNewlinesAndKeepsLongWordsWhole) {
    const float word = font_->Width("upgrade");
    struct Case {
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // At 1.2 word widths "upgrade" fits but "upgrade now" does not; at 0.5 the word overflows
    // rather than split, and empty text still yields one line.
    const std::vector<Case> cases = {
        {"upgrade now", 1e6f, {"upgrade now"}},
        {"upgrade now", word * 1.2f, {"upgrade", "now"}},
        {"a\nb", 1e6f, {"a", "b"}},
        {"upgrade", word * 0.5f, {"upgrade"}},
        {"", 100.0f, {""}},
        {"x2 \u00D7 speed boost",
         font_->Width("x2 \u00D7 speed") + 1.0f,
         {"x2 \u00D7 speed", "boost"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.maxWidth), c.lines) << c.text;
}

TEST_F(FontAtlasTest, InvalidUtf8ReadsAsReplacementCharacters) {
    const std::string bad = "a\xC3";  // a truncated two-byte sequence
    size_t i = 1;
    EXPECT_EQ(NextCodePoint(bad, i), U'\uFFFD');
    // The index moves past the broken lead byte, from 1 to 2, so a decoding loop still reaches the
    // end.
    EXPECT_EQ(i, bad.size());
    size_t j = 0;
    const std::string ok = "\u20AC";
    EXPECT_EQ(NextCodePoint(ok, j), U'\u20AC');
    EXPECT_EQ(j, 3u);
}

}  // namespace
}  // namespace fw::desktop
