// Interface geometry of one frame: rounded rectangles, soft shadows and distance-field glyphs,
// collected into one vertex buffer and drawn in a few calls (one per canvas transform).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "desktop/gl_api.h"
#include "engine/widgets.h"

namespace fw::desktop {

class FontAtlas;
struct Glyph;

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;  // local offset from the rectangle's centre, or atlas coordinates for glyphs
    std::uint8_t color[4];
    glm::vec4 shape;  // half width, half height, corner radius, edge softness; x < 0 for glyphs
};

class UiBatch {
public:
    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    void Clear();
    // Geometry added from here on is drawn through `mvp` (units to clip space). World-anchored
    // geometry is depth tested against the scene.
    void SetTransform(const glm::mat4& mvp, bool depthTested);
    void AddRect(const Rect& r, const Color& color, float radius = 0.0f, float softness = 0.0f);
    // A glyph at pen position `pen` (baseline), scaled from baked pixels by `scale`.
    void AddGlyph(const Glyph& g, glm::vec2 pen, float scale, const Color& color);
    size_t quadCount() const { return vertices_.size() / 4; }
    const std::vector<UiVertex>& vertices() const { return vertices_; }

    bool InitGpu(const FontAtlas& font, std::string& error);
    void Draw();
    int drawCalls() const { return drawCalls_; }

private:
    struct Command {
        glm::mat4 mvp{1.0f};
        bool depthTested = false;
        size_t firstQuad = 0;
    };
    void Push(glm::vec2 p, glm::vec2 uv, const std::uint8_t* rgba, const glm::vec4& shape);
    void EnsureIndexCapacity(size_t quads);

    std::vector<UiVertex> vertices_;
    std::vector<Command> commands_;
    GLuint program_ = 0, vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, atlas_ = 0;
    GLint mvp_ = -1, atlasSampler_ = -1;
    size_t vertexCapacity_ = 0, indexQuads_ = 0;
    std::vector<std::uint32_t> indexScratch_;
    int drawCalls_ = 0;
};

}  // namespace fw::desktop
