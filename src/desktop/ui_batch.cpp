// Interface vertex building and drawing with one distance-field shader.
#include "desktop/ui_batch.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "desktop/font_atlas.h"
#include "desktop/gl_program.h"

namespace fw::desktop {
namespace {

// Collects interface quads on the CPU and draws them with one shader program. The add calls append
// four vertices per quad, and SetTransform marks the quad from which a new matrix and depth mode
// apply. Draw uploads the vertex list once and issues one call for each non-empty run between
// marks. Quads added before the first mark belong to no run and are not drawn. Collecting works
// without a GL context, but Draw does nothing until InitGpu has succeeded.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uMvp * vec4(aPosition, 0.0, 1.0);
}
)";

// The sign of vShape.x picks the path: negative samples the glyph atlas, otherwise vUv is the
// offset from the box centre. For half size (50, 20) and radius 5, the edge point (50, 0) gives q
// = (5, -15), a distance of 5 + 0 - 5 = 0 and so an alpha of 0.5.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float alpha;
    if (vShape.x < 0.0) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.004);
        alpha = smoothstep(0.5 - w, 0.5 + w, d);
    } else {
        // Signed distance to a rounded box, antialiased over one pixel or blurred for shadows.
        vec2 q = abs(vUv) - vShape.xy + vShape.z;
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        // The pixel's footprint from the box coordinates, which are linear over the quad: the
        // derivative of the distance itself comes out wrong along the quad's diagonal on some
        // software rasterisers (a dark seam across every panel in the browser).
        float w = max(vShape.w, length(fwidth(vUv)));
        alpha = 1.0 - smoothstep(-0.5 * w, 0.5 * w, dist);
    }
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

void ToBytes(const Color& c, std::uint8_t* out) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    }
}

}  // namespace

// Room for 4096 quads, the same count InitGpu prepares indices for; both grow beyond it.
UiBatch::UiBatch() {
    vertices_.reserve(4 * 4096);
    commands_.reserve(64);
}

UiBatch::~UiBatch() {
    // InitGpu creates the other GL objects only once the program exists, so a zero program means
    // there is nothing to delete.
    if (program_ == 0) return;
    const GLuint buffers[] = {vertexBuffer_, indexBuffer_};
    gl::DeleteBuffers(2, buffers);
    gl::DeleteVertexArrays(1, &vao_);
    gl::DeleteTextures(1, &atlas_);
    gl::DeleteProgram(program_);
}

// The marks go too, so SetTransform must be called again before geometry is added. The vectors
// keep their memory for the next frame.
void UiBatch::Clear() {
    vertices_.clear();
    commands_.clear();
}

void UiBatch::SetTransform(const glm::mat4& mvp, bool depthTested) {
    // A mark that received no quads is replaced, so a canvas that drew nothing leaves no command
    // behind.
    if (!commands_.empty() && commands_.back().firstQuad == quadCount()) commands_.pop_back();
    commands_.push_back({mvp, depthTested, quadCount()});
}

// Callers push four vertices at a time, in order around the quad: quadCount and the index pattern
// both rely on groups of four.
void UiBatch::Push(glm::vec2 p, glm::vec2 uv, const std::uint8_t* rgba, const glm::vec4& shape) {
    UiVertex v;
    v.position = p;
    v.uv = uv;
    std::copy_n(rgba, 4, v.color);
    v.shape = shape;
    vertices_.push_back(v);
}

void UiBatch::AddRect(const Rect& r, const Color& color, float radius, float softness) {
    if (color.a <= 0.0f) return;
    const glm::vec2 half = r.size() * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    const glm::vec2 c = r.center();
    // Grown by the blur and a unit of antialiasing so the edge fades out inside the quad.
    const glm::vec2 e = half + glm::vec2(softness + 1.0f);
    // The radius may not exceed either half side. A 100 by 40 rectangle asked for radius 30 gets
    // min(30, 50, 20) = 20, which makes its ends semicircles.
    const glm::vec4 shape(half, std::min({radius, half.x, half.y}), softness);
    std::uint8_t rgba[4];
    ToBytes(color, rgba);
    // The uv repeats the corner's offset from the centre, so interpolation hands the shader each
    // pixel's position in the box.
    Push(c + glm::vec2(-e.x, -e.y), {-e.x, -e.y}, rgba, shape);
    Push(c + glm::vec2(e.x, -e.y), {e.x, -e.y}, rgba, shape);
    Push(c + glm::vec2(e.x, e.y), {e.x, e.y}, rgba, shape);
    Push(c + glm::vec2(-e.x, e.y), {-e.x, e.y}, rgba, shape);
}

void UiBatch::AddGlyph(const Glyph& g, glm::vec2 pen, float scale, const Color& color) {
    // Glyphs without width, such as a blank, add no quad; moving the pen is left to the caller.
    if (g.x1 <= g.x0 || color.a <= 0.0f) return;
    std::uint8_t rgba[4];
    ToBytes(color, rgba);
    const glm::vec4 shape(-1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec2 a = pen + glm::vec2(g.x0, g.y0) * scale;
    const glm::vec2 b = pen + glm::vec2(g.x1, g.y1) * scale;
    Push({a.x, a.y}, {g.u0, g.v0}, rgba, shape);
    Push({b.x, a.y}, {g.u1, g.v0}, rgba, shape);
    Push({b.x, b.y}, {g.u1, g.v1}, rgba, shape);
    Push({a.x, b.y}, {g.u0, g.v1}, rgba, shape);
}

// Needs a current GL context. On a failed build program_ stays 0, which turns Draw and the
// destructor into no-ops.
bool UiBatch::InitGpu(const FontAtlas& font, std::string& error) {
    program_ = BuildProgram(kVertexShader, kFragmentShader, error);
    if (program_ == 0) return false;
    mvp_ = gl::GetUniformLocation(program_, "uMvp");
    atlasSampler_ = gl::GetUniformLocation(program_, "uAtlas");

    gl::GenTextures(1, &atlas_);
    gl::BindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte per texel and tightly packed rows. The default alignment of 4 would
    // skew it whenever the width is not a multiple of 4.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED,
                   GL_UNSIGNED_BYTE, font.pixels().data());
    // No mipmaps are uploaded, and the default minifying filter would need them for the texture to
    // be complete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vertexBuffer_);
    gl::GenBuffers(1, &indexBuffer_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array remembers this index binding, so Draw gets it back just by binding vao_.
    // The GL_ARRAY_BUFFER binding is not remembered and has to be set again there.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(UiVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    gl::EnableVertexAttribArray(2);
    // Normalised, so bytes 0 to 255 reach the shader as 0 to 1.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(UiVertex, color)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    // Has to run while vao_ is bound, as the upload goes to its index buffer.
    EnsureIndexCapacity(4096);
    gl::BindVertexArray(0);
    return true;
}

void UiBatch::EnsureIndexCapacity(size_t quads) {
    if (quads <= indexQuads_) return;
    // At least doubles, so steady growth uploads rarely: 5000 quads against a capacity of 4096
    // gives 8192.
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    indexScratch_.resize(indexQuads_ * 6);
    for (size_t q = 0; q < indexQuads_; ++q) {
        const auto base = static_cast<std::uint32_t>(q * 4);
        // Two triangles sharing the diagonal from the first to the third corner; quad 2 gets 8, 9,
        // 10 and 8, 10, 11.
        const std::uint32_t pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy_n(pattern, 6, indexScratch_.begin() + q * 6);
    }
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
                   indexScratch_.data(), GL_STATIC_DRAW);
}

void UiBatch::Draw() {
    drawCalls_ = 0;
    if (program_ == 0 || vertices_.empty() || commands_.empty()) return;
    gl::UseProgram(program_);
    gl::BindVertexArray(vao_);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, atlas_);
    gl::Uniform1i(atlasSampler_, 0);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    StreamToBuffer(GL_ARRAY_BUFFER, vertices_, vertexCapacity_);
    EnsureIndexCapacity(quadCount());

    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that it accumulates as coverage. A half transparent quad over
    // an opaque pixel keeps 0.5 + 0.5 = 1, where the colour factors would leave 0.25 + 0.5 = 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Quads of a canvas overlap in one plane, so they are layered by drawing order and must not
    // write depth against each other.
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    // World-anchored signs lie on surfaces; the offset keeps them above what they lie on.
    gl::PolygonOffset(-1.0f, -8.0f);
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        // A run ends where the next begins: marks at 0 and 10 with 25 quads in all give runs of 10
        // and 15.
        const size_t end = i + 1 < commands_.size() ? commands_[i + 1].firstQuad : quadCount();
        // The last mark can still be empty, since only a later SetTransform would have removed it.
        if (end <= c.firstQuad) continue;
        if (c.depthTested) {
            gl::Enable(GL_DEPTH_TEST);
            gl::Enable(GL_POLYGON_OFFSET_FILL);
        } else {
            gl::Disable(GL_DEPTH_TEST);
            gl::Disable(GL_POLYGON_OFFSET_FILL);
        }
        gl::UniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(c.mvp));
        // Six indices per quad, with the start given in bytes: a run from quad 10 starts at 10 * 6
        // * 4 = 240.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - c.firstQuad) * 6),
                         GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(c.firstQuad * 6 * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    // Depth state returns to fixed values, not to what the caller had. Blending stays on and
    // culling off, so later passes that need otherwise must set it.
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_TRUE);
    gl::BindVertexArray(0);
}

}  // namespace fw::desktop
