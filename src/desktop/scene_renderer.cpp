// Instanced mesh drawing with a directional shadow map, or the merged stream without one;
// shaders stay within GLSL ES 3.00 features (no geometry stages, no polygon modes).
#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/gl_program.h"
#include "desktop/primitives.h"

namespace fw::desktop {
namespace {

// Draws one frame's instance lists with OpenGL, in one of two ways. Init builds the programs, the
// meshes in two detail levels and the shadow target, and has to succeed before the first Draw.
// Draw then fits the light's box with FitShadow and lets InstanceSorter drop what is out of view
// or too small and split the rest by detail. With shadows on, the casters go into a depth map that
// the lit pass samples; without them, everything is lit on the CPU and merged into one stream.
// Both ways share the light and fog constants and draw opaque parts before blended ones.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightMatrix;
uniform float uNormalOffset;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec4 vLight;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of a rotation times a scale, without a matrix inverse per vertex.
    vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz),
                   dot(aModel2.xyz, aModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
    vColor = aColor;
    vWorld = world.xyz;
    // Looked up a little off the surface, which keeps lit faces free of self-shadowing.
    vLight = uLightMatrix * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// The sampler compares depths itself, so a tap returns how lit the point is, from 0 to 1, and Lit
// averages four. Points outside the light's box count as lit. Ambient runs from the ground colour
// for a normal facing down to the sky colour for one facing up. Faces turned away from the light
// skip the lookup, as their diffuse part is zero anyway.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec4 vLight;
uniform vec3 uEye;
uniform vec4 uFog;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
out vec4 fragColor;
float Lit() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // Four filtered taps: a soft edge about two texels wide.
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * uShadowTexel, p.z));
    return s * 0.25;
}
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    if (diffuse > 0.0) diffuse *= Lit();
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 color = vColor.rgb * (ambient + uLightColor * diffuse);
    float fog = 1.0 - exp(-uFog.a * length(vWorld - uEye));
    fragColor = vec4(mix(color, uFog.rgb, fog * fog), vColor.a);
}
)";

// The merged parts: already in the world and lit, so only the fog is left per pixel.
const char* kMergedVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
out vec4 vColor;
out vec3 vFromEye;
void main() {
    vColor = aColor;
    vFromEye = aPosition - uEye;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The fog formula must stay the same as in kFragmentShader, or the scene would fade differently
// with shadows on and off. The distance is taken per pixel because a length does not interpolate
// linearly across a triangle.
const char* kMergedFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec3 vFromEye;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
    float fog = 1.0 - exp(-uFog.a * length(vFromEye));
    fragColor = vec4(mix(vColor.rgb, uFog.rgb, fog * fog), vColor.a);
}
)";

// Uses the same attribute locations as kVertexShader, so caster batches can share the layout
// MakeBatch sets up; the normal and colour are simply not read.
const char* kShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightMatrix;
void main() {
    gl_Position = uLightMatrix * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The colour goes nowhere, as the shadow target has no colour buffer; only the depth is kept.
const char* kShadowFragmentShader = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Ambient and sunlight add up: a white face pointing straight up in full light gets 0.60 + 0.56 *
// 0.81 = 1.05 in red, about full brightness.
constexpr glm::vec3 kSky{0.60f, 0.62f, 0.68f};
constexpr glm::vec3 kGround{0.38f, 0.36f, 0.36f};
constexpr glm::vec3 kLightColor{0.56f, 0.53f, 0.48f};
// Per world unit. At distance 100 the shaders get 1 - exp(-1) = 0.63, squared to 0.40, so 40
// percent of the background colour is mixed in.
constexpr float kFogDensity = 0.010f;

// From the upper left and a little in front, so shadows fall to the right where the camera sees
// them.
glm::vec3 ToLight() {
    // Unit length matters: the shaders use it in a plain dot product, and FitShadow compares its y
    // with 0.99.
    return glm::normalize(glm::vec3(-0.55f, 0.8f, -0.18f));
}

}  // namespace

// Builds the light's view-projection matrix. The corners of the camera's view, cut off at reach,
// are boxed in light space, narrowed to the scene's bounds, then widened to a square that sits on
// whole texels. mapSize must be above zero, as it divides the box into texels.
glm::mat4 FitShadow(const SceneView& view, const SceneDrawList& list, glm::vec3 toLight,
                    float reach, int mapSize) {
    // lookAt needs an up vector that is not parallel to the view direction, or its cross product
    // vanishes; a light almost straight overhead therefore takes Z.
    const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stays at the origin, so this is a pure rotation that does not follow the camera. The
    // texel snapping below relies on that.
    const glm::mat4 light = glm::lookAt(glm::vec3(0.0f), -toLight, up);
    const glm::mat4 inverse = glm::inverse(view.projection * view.view);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (int x = -1; x <= 1; x += 2) {
        for (int y = -1; y <= 1; y += 2) {
            // OpenGL clip space runs from z = -1 at the near plane to z = 1 at the far one.
            glm::vec4 n = inverse * glm::vec4(x, y, -1.0f, 1.0f);
            glm::vec4 f = inverse * glm::vec4(x, y, 1.0f, 1.0f);
            // Under a perspective projection the inverse leaves w different from 1, so dividing by
            // it is what gives the world position.
            const glm::vec3 nearCorner = glm::vec3(n) / n.w;
            glm::vec3 farCorner = glm::vec3(f) / f.w;
            const float length = glm::length(farCorner - nearCorner);
            // Shortens each edge of the view on its own: with a reach of 50, an edge 200 long
            // keeps its first quarter. A shorter view spends the map's texels on what is near.
            if (length > reach)
                farCorner = nearCorner + (farCorner - nearCorner) * (reach / length);
            for (const glm::vec3& c : {nearCorner, farCorner}) {
                const glm::vec3 p(light * glm::vec4(c, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
    }
    // Only casters in the scene's box matter: clamp the box to it, and reach towards the light
    // far enough to hold every caster.
    if (list.boundsMin.x <= list.boundsMax.x) {
        glm::vec3 slo(INFINITY), shi(-INFINITY);
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the corner: i = 5, binary 101, takes the largest x, the
            // smallest y and the largest z.
            const glm::vec3 c((i & 1) ? list.boundsMax.x : list.boundsMin.x,
                              (i & 2) ? list.boundsMax.y : list.boundsMin.y,
                              (i & 4) ? list.boundsMax.z : list.boundsMin.z);
            const glm::vec3 p(light * glm::vec4(c, 1.0f));
            slo = glm::min(slo, p);
            shi = glm::max(shi, p);
        }
        // Sideways the two boxes are intersected, but in depth they are joined, because a caster
        // outside the view can still throw its shadow into it.
        lo = glm::vec3(glm::max(glm::vec2(lo), glm::vec2(slo)), std::min(lo.z, slo.z));
        hi = glm::vec3(glm::min(glm::vec2(hi), glm::vec2(shi)), std::max(hi.z, shi.z));
        // The view and the scene do not overlap sideways, so the bounds are inverted and there is
        // no box to fit.
        if (lo.x >= hi.x || lo.y >= hi.y) return glm::mat4(1.0f);
    }
    // A square box of a size that changes in steps, placed on whole texels.
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    // Rounds up to the next quarter power of two, and never below 1: an extent of 10 has log2
    // 3.32, which becomes 3.5 and gives 11.3. Small camera moves then mostly leave the texel size
    // alone, where a size that changed constantly would make shadow edges shimmer.
    const float size = std::exp2(std::ceil(std::log2(std::max(extent, 1.0f)) * 4.0f) / 4.0f);
    const float texel = size / static_cast<float>(mapSize);
    const glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    // Moves the corner down to a multiple of the texel: with texels of 0.5, 3.3 becomes 3.0. The
    // box then shifts by whole texels as the camera moves, and edges stay put on the ground.
    const glm::vec2 origin = glm::floor((centre - size * 0.5f) / texel) * texel;
    // The light looks along negative Z, so the nearest point has the largest z and the distances
    // are the negated bounds. One unit is added at both ends to keep casters on the boundary from
    // being clipped.
    const glm::mat4 ortho = glm::ortho(origin.x, origin.x + size, origin.y, origin.y + size,
                                       -hi.z - 1.0f, -lo.z + 1.0f);
    return ortho * light;
}

namespace {

// The six planes of a clip volume, pointing inwards (x, y, z: normal; w: offset).
std::array<glm::vec4, 6> Planes(const glm::mat4& m) {
    // glm stores columns, so m[column][row] is read across to collect the rows.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. Each inequality
    // becomes one plane: r3 + r0 is the left one, r3 - r0 the right.
    std::array<glm::vec4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With unit normals the plane equation gives a distance in world units, which Inside can
    // compare with a radius.
    for (glm::vec4& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane. A sphere just off a corner can pass
// although it is outside, which costs a draw but never loses a visible object.
bool Inside(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

}  // namespace

// Refills out in place, keeping the vectors' storage and the source order within each list.
// Visible instances go to a detail slot, opaque ones in the light's box also to the casters, and
// culled counts only what the view rejects.
void InstanceSorter::Sort(const SceneDrawList& list, const glm::mat4& viewProjection,
                          float viewportHeight, const glm::mat4& lightMatrix, Lists& out,
                          bool withCasters) const {
    const auto view = Planes(viewProjection);
    const auto light = Planes(lightMatrix);
    // Clip w grows with the distance along the view, so the screen size of a sphere is its
    // diameter over w, times half the viewport height and the projection's vertical scale.
    const glm::vec4 wRow(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
                         viewProjection[3][3]);
    const float pixelsPerUnit = viewProjection[1][1] * viewportHeight * 0.5f;
    out.culled = 0;
    for (int kind = 0; kind < kPrimitiveCount; ++kind) {
        for (auto* lists : {&out.opaque, &out.transparent}) {
            (*lists)[kind][0].clear();
            (*lists)[kind][1].clear();
        }
        out.casters[kind].clear();
        const glm::vec3 half = PrimitiveHalfExtent(static_cast<PrimitiveMesh>(kind));
        const bool round = kind == static_cast<int>(PrimitiveMesh::Sphere) ||
                           kind == static_cast<int>(PrimitiveMesh::Cylinder);
        for (int pass = 0; pass < 2; ++pass) {
            const auto& source = pass == 0 ? list.opaque[kind] : list.transparent[kind];
            auto& target = pass == 0 ? out.opaque[kind] : out.transparent[kind];
            for (const MeshInstance& m : source) {
                // The translation column is the centre, because the primitives are built around
                // their origin.
                const glm::vec3 centre(m.model[3]);
                // The length of a matrix column is the scale along that axis, whatever the
                // rotation. A unit cube scaled by 2 has half extents of 1, 1, 1 and so a radius of
                // 1.73.
                const float radius =
                    glm::length(glm::vec3(glm::length(glm::vec3(m.model[0])) * half.x,
                                          glm::length(glm::vec3(m.model[1])) * half.y,
                                          glm::length(glm::vec3(m.model[2])) * half.z));
                // Tested before the view culling below, so an object off screen can still cast a
                // shadow into the picture. Transparent instances cast none.
                if (withCasters && pass == 0 && Inside(light, centre, radius))
                    out.casters[kind].push_back(m);
                if (!Inside(view, centre, radius)) {
                    ++out.culled;
                    continue;
                }
                // A large sphere can be in view while its centre lies at or behind the eye, where
                // w is zero or negative. The clamp makes such a sphere count as huge instead of
                // dividing by zero or flipping the sign.
                const float w = std::max(glm::dot(wRow, glm::vec4(centre, 1.0f)), 1e-3f);
                const float pixels = 2.0f * radius * pixelsPerUnit / w;
                // Smaller than a pixel across: it would cost its triangles and show nothing.
                if (pixels < kMinPixels) {
                    ++out.culled;
                    continue;
                }
                // Only spheres and cylinders have a finer mesh worth choosing; cubes and quads
                // always land in slot 1. The slots follow the order of Detail, fine first.
                const bool fine = round && pixels > kFinePixels;
                target[fine ? 0 : 1].push_back(m);
            }
        }
    }
}

// Init creates program_ before anything else, so zero means there is nothing to delete. Otherwise
// the GL context must still be current here.
SceneRenderer::~SceneRenderer() {
    if (program_ == 0) return;
    // Frees only what a batch owns. Its geometry is shared with other batches and is deleted once
    // per shape and detail level in the loop.
    auto free = [](Batch& b) {
        gl::DeleteBuffers(1, &b.instanceBuffer);
        gl::DeleteVertexArrays(1, &b.vao);
    };
    for (int kind = 0; kind < kPrimitiveCount; ++kind) {
        for (int d = 0; d < 2; ++d) {
            free(opaque_[kind][d]);
            free(transparent_[kind][d]);
            const GLuint buffers[] = {geometry_[kind][d].vertexBuffer,
                                      geometry_[kind][d].indexBuffer};
            gl::DeleteBuffers(2, buffers);
        }
        free(casters_[kind]);
    }
    const GLuint merged[] = {merged_.vertexBuffer, merged_.indexBuffer};
    gl::DeleteBuffers(2, merged);
    gl::DeleteVertexArrays(1, &merged_.vao);
    gl::DeleteProgram(merged_.program);
    gl::DeleteFramebuffers(1, &shadowTarget_);
    gl::DeleteTextures(1, &shadowMap_);
    gl::DeleteProgram(shadowProgram_);
    gl::DeleteProgram(program_);
}

// Makes the depth texture and the framebuffer that renders into it. Returns false with the reason
// in error when the program does not build or the driver refuses the framebuffer.
bool SceneRenderer::InitShadow(std::string& error) {
    shadowProgram_ = BuildProgram(kShadowVertexShader, kShadowFragmentShader, error);
    if (shadowProgram_ == 0) return false;
    shadowLightMatrix_ = gl::GetUniformLocation(shadowProgram_, "uLightMatrix");
    gl::GenTextures(1, &shadowMap_);
    gl::BindTexture(GL_TEXTURE_2D, shadowMap_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                   GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // With comparison switched on, linear filtering blends the results of neighbouring comparisons
    // rather than the depths, which softens the edge.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The shader's taps reach 0.75 texels to each side; clamping keeps one at the border from
    // reading the opposite edge.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow lookup is undefined without this mode. With GL_LEQUAL it yields 1, lit,
    // when the point is no farther from the light than the stored depth.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &shadowTarget_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowTarget_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // There is no colour attachment, and OpenGL 3.3 calls the framebuffer incomplete if a draw or
    // read buffer still names one.
    const GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "shadow framebuffer incomplete";
    return complete;
}

// Records the vertex layout in a vertex array. An attribute pointer keeps the buffer bound when it
// is set, so the mesh buffer has to be bound for locations 0 and 1 and the instance buffer for 2
// to 6. The batch holds a pointer to g, which must therefore outlive it and stay where it is.
void SceneRenderer::MakeBatch(Batch& b, const Geometry& g) {
    b.geometry = &g;
    gl::GenVertexArrays(1, &b.vao);
    gl::BindVertexArray(b.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    gl::GenBuffers(1, &b.instanceBuffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, b.instanceBuffer);
    // A mat4 takes four attribute locations, one per column, each 16 bytes after the last. Divisor
    // 1 advances them once per instance instead of once per vertex.
    for (int col = 0; col < 4; ++col) {
        gl::EnableVertexAttribArray(2 + col);
        gl::VertexAttribPointer(
            2 + col, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
            reinterpret_cast<void*>(offsetof(MeshInstance, model) + sizeof(glm::vec4) * col));
        gl::VertexAttribDivisor(2 + col, 1);
    }
    gl::EnableVertexAttribArray(6);
    gl::VertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    gl::VertexAttribDivisor(6, 1);
}

// The buffers are created without contents; DrawMerged fills them every frame it has something to
// draw.
bool SceneRenderer::InitMerged(std::string& error) {
    merged_.program = BuildProgram(kMergedVertexShader, kMergedFragmentShader, error);
    if (merged_.program == 0) return false;
    merged_.viewProjection = gl::GetUniformLocation(merged_.program, "uViewProjection");
    merged_.eye = gl::GetUniformLocation(merged_.program, "uEye");
    merged_.fog = gl::GetUniformLocation(merged_.program, "uFog");
    gl::GenVertexArrays(1, &merged_.vao);
    gl::BindVertexArray(merged_.vao);
    gl::GenBuffers(1, &merged_.vertexBuffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, merged_.vertexBuffer);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MergedVertex),
                            reinterpret_cast<void*>(offsetof(MergedVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(MergedVertex),
                            reinterpret_cast<void*>(offsetof(MergedVertex, color)));
    gl::GenBuffers(1, &merged_.indexBuffer);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, merged_.indexBuffer);
    // The index buffer binding is part of the vertex array, so it is unbound before other code
    // binds an index buffer of its own.
    gl::BindVertexArray(0);
    return true;
}

// Stops at the first failing step and returns false with the reason in error. Needs a current GL
// context.
bool SceneRenderer::Init(std::string& error) {
    program_ = BuildProgram(kVertexShader, kFragmentShader, error);
    if (program_ == 0) return false;
    viewProjection_ = gl::GetUniformLocation(program_, "uViewProjection");
    eye_ = gl::GetUniformLocation(program_, "uEye");
    fog_ = gl::GetUniformLocation(program_, "uFog");
    lightDirection_ = gl::GetUniformLocation(program_, "uLightDirection");
    lightColor_ = gl::GetUniformLocation(program_, "uLightColor");
    sky_ = gl::GetUniformLocation(program_, "uSky");
    ground_ = gl::GetUniformLocation(program_, "uGround");
    lightMatrix_ = gl::GetUniformLocation(program_, "uLightMatrix");
    shadowSampler_ = gl::GetUniformLocation(program_, "uShadowMap");
    shadowTexel_ = gl::GetUniformLocation(program_, "uShadowTexel");
    normalOffset_ = gl::GetUniformLocation(program_, "uNormalOffset");

    for (int kind = 0; kind < kPrimitiveCount; ++kind) {
        for (int d = 0; d < 2; ++d) {
            const MeshData data =
                MakePrimitive(static_cast<PrimitiveMesh>(kind), static_cast<Detail>(d));
            Geometry& g = geometry_[kind][d];
            gl::GenBuffers(1, &g.vertexBuffer);
            gl::BindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
            gl::BufferData(GL_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                           data.vertices.data(), GL_STATIC_DRAW);
            gl::GenBuffers(1, &g.indexBuffer);
            gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
            gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                           data.indices.data(), GL_STATIC_DRAW);
            g.indexCount = static_cast<GLsizei>(data.indices.size());
        }
        for (int d = 0; d < 2; ++d) {
            MakeBatch(opaque_[kind][d], geometry_[kind][d]);
            MakeBatch(transparent_[kind][d], geometry_[kind][d]);
        }
        // Casters use the coarse mesh in slot 1, so one batch per shape is enough.
        MakeBatch(casters_[kind], geometry_[kind][1]);
    }
    gl::BindVertexArray(0);
    return InitMerged(error) && InitShadow(error);
}

// Uploads the instances and draws them all in one call; an empty list costs no GL call and is not
// counted. The 16-bit index type matches MeshData.
void SceneRenderer::Draw(Batch& b, const std::vector<MeshInstance>& instances) {
    if (instances.empty()) return;
    gl::BindBuffer(GL_ARRAY_BUFFER, b.instanceBuffer);
    StreamToBuffer(GL_ARRAY_BUFFER, instances, b.capacity, 64);
    gl::BindVertexArray(b.vao);
    gl::DrawElementsInstanced(GL_TRIANGLES, b.geometry->indexCount, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(instances.size()));
    ++drawCalls_;
}

// Has the merger put the visible instances into one vertex and index stream, already lit with the
// constants the lit shader uses, so at most two draw calls are needed.
void SceneRenderer::DrawMerged(const SceneView& view, const glm::mat4& viewProjection) {
    merger_.Begin(view.eye, Lighting{ToLight(), kLightColor, kSky, kGround});
    const auto addAll = [this](const auto& byKind) {
        for (int kind = 0; kind < kPrimitiveCount; ++kind) {
            for (int d = 0; d < 2; ++d) {
                merger_.Add(static_cast<PrimitiveMesh>(kind), static_cast<Detail>(d),
                            byKind[kind][d]);
            }
        }
    };
    addAll(lists_.opaque);
    // Opaque parts are added first, so this count splits the shared index stream: everything after
    // it is transparent.
    const size_t opaqueIndices = merger_.indices().size();
    addAll(lists_.transparent);
    const auto& vertices = merger_.vertices();
    const auto& indices = merger_.indices();
    if (indices.empty()) return;
    gl::BindVertexArray(merged_.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, merged_.vertexBuffer);
    StreamToBuffer(GL_ARRAY_BUFFER, vertices, merged_.vertexCapacity);
    // No index buffer is bound here, because binding merged_.vao above brought its own along.
    StreamToBuffer(GL_ELEMENT_ARRAY_BUFFER, indices, merged_.indexCapacity);

    gl::UseProgram(merged_.program);
    gl::UniformMatrix4fv(merged_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::Uniform3fv(merged_.eye, 1, glm::value_ptr(view.eye));
    const glm::vec4 fog(glm::vec3(view.background), kFogDensity);
    gl::Uniform4fv(merged_.fog, 1, glm::value_ptr(fog));
    // Back faces are gone already; the GPU need not look at winding again.
    gl::Disable(GL_CULL_FACE);
    if (opaqueIndices > 0) {
        // Merged indices have 32 bits, since the stream of a whole scene can exceed the 65536
        // vertices that 16 bits can address.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(opaqueIndices), GL_UNSIGNED_INT,
                         nullptr);
        ++drawCalls_;
    }
    if (indices.size() > opaqueIndices) {
        gl::Enable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1.0 gives 0.5
        // + 1.0 * 0.5 = 1.0, where the colour factors would leave 0.75.
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended parts are still tested against the opaque depth but do not write their own, so
        // they cannot hide one another.
        gl::DepthMask(GL_FALSE);
        // With an index buffer bound, the last argument is a byte offset: after 600 opaque indices
        // the transparent ones start at byte 2400.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size() - opaqueIndices),
                         GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(opaqueIndices * sizeof(std::uint32_t)));
        ++drawCalls_;
        gl::DepthMask(GL_TRUE);
    }
    gl::BindVertexArray(0);
}

void SceneRenderer::Draw(const SceneDrawList& list, const SceneView& view) {
    drawCalls_ = 0;
    const glm::vec3 toLight = ToLight();
    // Fitted even when shadows are off, because Sort takes the matrix either way; it then collects
    // no casters.
    const glm::mat4 lightMatrix = FitShadow(view, list, toLight, kShadowReach, kShadowMapSize);
    const glm::mat4 viewProjection = view.projection * view.view;
    sorter_.Sort(list, viewProjection, static_cast<float>(view.viewport.y), lightMatrix, lists_,
                 shadows_);
    // Every pass starts opaque and depth-tested; the interface leaves other state behind.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Also needed by the shadow pass, as glClear leaves the depth buffer untouched while depth
    // writes are off.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    if (!shadows_) {
        gl::Viewport(0, 0, view.viewport.x, view.viewport.y);
        DrawMerged(view, viewProjection);
        return;
    }
    gl::Enable(GL_CULL_FACE);
    DrawShadowMap(lightMatrix);
    // The shadow pass has set the viewport to the map's size, so the window's is put back before
    // the lit pass samples the map.
    gl::Viewport(0, 0, view.viewport.x, view.viewport.y);
    DrawLit(view, viewProjection, lightMatrix, toLight);
}

// The casters' depth from the light, pushed back a little by their slope so lit surfaces do not
// shadow themselves.
void SceneRenderer::DrawShadowMap(const glm::mat4& lightMatrix) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowTarget_);
    gl::Viewport(0, 0, kShadowMapSize, kShadowMapSize);
    // Runs even without casters: a map cleared to the farthest depth makes every lookup come out
    // lit.
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // The light's matrix does not mirror, so outward faces keep their counter-clockwise winding
    // here, unlike in DrawLit.
    gl::FrontFace(GL_CCW);
    gl::CullFace(GL_BACK);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // The first value scales with the face's slope towards the light, the second adds a constant
    // few of the smallest depth steps.
    gl::PolygonOffset(1.5f, 2.0f);
    gl::UseProgram(shadowProgram_);
    gl::UniformMatrix4fv(shadowLightMatrix_, 1, GL_FALSE, glm::value_ptr(lightMatrix));
    for (int kind = 0; kind < kPrimitiveCount; ++kind) Draw(casters_[kind], lists_.casters[kind]);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Expects the shadow map to be drawn already with this same lightMatrix; with another one the
// lookups would miss their casters.
void SceneRenderer::DrawLit(const SceneView& view, const glm::mat4& viewProjection,
                            const glm::mat4& lightMatrix, const glm::vec3& toLight) {
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::UniformMatrix4fv(lightMatrix_, 1, GL_FALSE, glm::value_ptr(lightMatrix));
    gl::Uniform3fv(eye_, 1, glm::value_ptr(view.eye));
    const glm::vec4 fog(glm::vec3(view.background), kFogDensity);
    gl::Uniform4fv(fog_, 1, glm::value_ptr(fog));
    gl::Uniform3fv(lightDirection_, 1, glm::value_ptr(toLight));
    gl::Uniform3fv(lightColor_, 1, glm::value_ptr(kLightColor));
    gl::Uniform3fv(sky_, 1, glm::value_ptr(kSky));
    gl::Uniform3fv(ground_, 1, glm::value_ptr(kGround));
    const glm::vec2 texel(1.0f / kShadowMapSize);
    gl::Uniform2fv(shadowTexel_, 1, glm::value_ptr(texel));
    // One texel of the light's box in world units: the box's width over the map's.
    const float worldTexel =
        2.0f / (glm::length(glm::vec3(lightMatrix[0][0], lightMatrix[1][0], lightMatrix[2][0])) *
                kShadowMapSize);
    // The row's length is 2 over the box's width, so a box 16 wide has 0.125 and 2 / 0.125 gives
    // back 16. Tying the offset to the texel keeps it at one and a half texels whatever size
    // FitShadow picks.
    gl::Uniform1f(normalOffset_, worldTexel * 1.5f);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, shadowMap_);
    gl::Uniform1i(shadowSampler_, 1);
    // Unit 0 is made active again so that later texture binds do not replace the shadow map on
    // unit 1.
    gl::ActiveTexture(GL_TEXTURE0);

    // The camera's view matrix mirrors Z, so outward-facing triangles arrive clockwise.
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    // Opaque parts fill the depth buffer first, so the blended ones drawn afterwards are hidden
    // behind them and mix with finished colours.
    for (int kind = 0; kind < kPrimitiveCount; ++kind) {
        for (int d = 0; d < 2; ++d) Draw(opaque_[kind][d], lists_.opaque[kind][d]);
    }
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    for (int kind = 0; kind < kPrimitiveCount; ++kind) {
        for (int d = 0; d < 2; ++d) Draw(transparent_[kind][d], lists_.transparent[kind][d]);
    }
    // Depth writes, culling and winding go back to the GL defaults for whatever draws next;
    // blending stays on until the next Draw switches it off.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_CULL_FACE);
    gl::FrontFace(GL_CCW);
    gl::BindVertexArray(0);
}

}  // namespace fw::desktop
