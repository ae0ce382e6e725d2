// Draws the collected scene, lit by one directional light and a sky/ground ambient, fading a
// little into the background colour with distance. With shadows: one instanced draw per
// primitive mesh and a shadow map; without: one merged stream lit per vertex (see MeshMerger).
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "desktop/gl_api.h"
#include "desktop/mesh_merger.h"
#include "desktop/scene_collector.h"

namespace fw::desktop {

struct SceneView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec4 background{0.2f, 0.2f, 0.25f, 1.0f};
    glm::ivec2 viewport{1, 1};
};

// The light's view-projection whose box covers what the camera sees out to `reach` world units
// (and every caster in `list` that may throw a shadow into it), snapped to whole shadow texels
// so shadows do not shimmer as the camera moves.
glm::mat4 FitShadow(const SceneView& view, const SceneDrawList& list, glm::vec3 toLight,
                    float reach, int mapSize);

// Sorts instances for drawing: those inside the camera's view into fine or coarse detail by
// their size on screen, and those inside the light's box into the shadow casters (coarse).
// CPU only, so tests can check the culling without a GL context.
class InstanceSorter {
public:
    // Bounding diameters on screen, in pixels: above the first, round parts get fine detail;
    // below the second, parts are not drawn.
    static constexpr float kFinePixels = 56.0f;
    static constexpr float kMinPixels = 1.0f;

    struct Lists {
        // By [kind][detail].
        std::array<std::array<std::vector<MeshInstance>, 2>, kPrimitiveCount> opaque;
        std::array<std::array<std::vector<MeshInstance>, 2>, kPrimitiveCount> transparent;
        std::array<std::vector<MeshInstance>, kPrimitiveCount> casters;
        size_t culled = 0;
    };
    // Without `withCasters` the caster lists stay empty (shadows are off).
    void Sort(const SceneDrawList& list, const glm::mat4& viewProjection, float viewportHeight,
              const glm::mat4& lightMatrix, Lists& out, bool withCasters = true) const;
};

class SceneRenderer {
public:
    static constexpr int kShadowMapSize = 1024;
    static constexpr float kShadowReach = 70.0f;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // Shadows cost a pass of their own; a software rasteriser may want them off. Without them
    // the parts are merged and lit per vertex, which needs far less of the rasteriser.
    void SetShadows(bool on) { shadows_ = on; }
    void Draw(const SceneDrawList& list, const SceneView& view);
    int drawCalls() const { return drawCalls_; }
    size_t culled() const { return lists_.culled; }

private:
    struct Geometry {
        GLuint vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    // One instanced draw: a geometry and a dynamic buffer of per-instance matrices and colours.
    struct Batch {
        GLuint vao = 0, instanceBuffer = 0;
        size_t capacity = 0;
        const Geometry* geometry = nullptr;
    };
    void MakeBatch(Batch& batch, const Geometry& geometry);
    void Draw(Batch& batch, const std::vector<MeshInstance>& instances);
    bool InitShadow(std::string& error);
    bool InitMerged(std::string& error);
    void DrawMerged(const SceneView& view, const glm::mat4& viewProjection);
    void DrawShadowMap(const glm::mat4& lightMatrix);
    // The instanced parts, lit per pixel and shadowed through the map.
    void DrawLit(const SceneView& view, const glm::mat4& viewProjection,
                 const glm::mat4& lightMatrix, const glm::vec3& toLight);

    // The merged parts' program and their stream, which grows and then is reused.
    struct Merged {
        GLuint program = 0, vao = 0, vertexBuffer = 0, indexBuffer = 0;
        size_t vertexCapacity = 0, indexCapacity = 0;
        GLint viewProjection = -1, eye = -1, fog = -1;
    };

    std::array<std::array<Geometry, 2>, kPrimitiveCount> geometry_{};
    std::array<std::array<Batch, 2>, kPrimitiveCount> opaque_{}, transparent_{};
    std::array<Batch, kPrimitiveCount> casters_{};
    InstanceSorter sorter_;
    InstanceSorter::Lists lists_;
    MeshMerger merger_;
    Merged merged_;
    GLuint program_ = 0, shadowProgram_ = 0, shadowMap_ = 0, shadowTarget_ = 0;
    GLint viewProjection_ = -1, eye_ = -1, fog_ = -1, lightDirection_ = -1, lightColor_ = -1,
          sky_ = -1, ground_ = -1, lightMatrix_ = -1, shadowSampler_ = -1, shadowTexel_ = -1,
          normalOffset_ = -1, shadowLightMatrix_ = -1;
    int drawCalls_ = 0;
    bool shadows_ = true;
};

}  // namespace fw::desktop
