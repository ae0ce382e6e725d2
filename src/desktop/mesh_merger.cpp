// Per-instance transform, back-face test and vertex lighting on the CPU.
#include "desktop/mesh_merger.h"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace fw::desktop {
namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// det(m) times the inverse transpose, which stays defined when a part is squashed flat (a fill
// body at zero height): cross(m a, m b) = Cofactor(m) (a x b).
glm::mat3 Cofactor(const glm::mat3& m) {
    return glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
}

}  // namespace

MeshMerger::MeshMerger() {
    size_t most = 0;
    for (int kind = 0; kind < kPrimitiveCount; ++kind) {
        for (int d = 0; d < 2; ++d) {
            Mesh& mesh = meshes_[kind][d];
            mesh.data = MakePrimitive(static_cast<PrimitiveMesh>(kind), static_cast<Detail>(d));
            const auto& v = mesh.data.vertices;
            const auto& i = mesh.data.indices;
            for (size_t t = 0; t + 2 < i.size(); t += 3) {
                const glm::vec3 a = v[i[t]].position;
                const glm::vec3 face =
                    glm::cross(v[i[t + 1]].position - a, v[i[t + 2]].position - a);
                mesh.planes.emplace_back(face, glm::dot(face, a));
            }
            most = std::max(most, v.size());
        }
    }
    emitted_.resize(most);
}

void MeshMerger::Begin(const glm::vec3& eye, const Lighting& lighting) {
    vertices_.clear();
    indices_.clear();
    eye_ = eye;
    lighting_ = lighting;
}

void MeshMerger::Add(PrimitiveMesh kind, Detail detail,
                     const std::vector<MeshInstance>& instances) {
    const Mesh& mesh = meshes_[static_cast<int>(kind)][static_cast<int>(detail)];
    const auto& vertices = mesh.data.vertices;
    const auto& indices = mesh.data.indices;
    for (const MeshInstance& instance : instances) {
        const glm::mat4& model = instance.model;
        const glm::mat3 linear(model);
        const glm::mat3 cofactor = Cofactor(linear);
        const float det = glm::dot(linear[0], cofactor[0]);
        // The world test dot(face', eye - a') > 0, the same as culling by winding on screen,
        // moved into the part's space: dot(face, cofactor^T (eye - origin)) > det dot(face, a).
        const glm::vec3 eye = glm::transpose(cofactor) * (eye_ - glm::vec3(model[3]));
        // Normals turn by the inverse transpose; a mirrored part keeps them pointing out.
        const glm::mat3 normalMatrix = det < 0.0f ? -cofactor : cofactor;
        std::fill_n(emitted_.begin(), vertices.size(), kNone);
        for (size_t t = 0; t < mesh.planes.size(); ++t) {
            const glm::vec4& plane = mesh.planes[t];
            if (glm::dot(glm::vec3(plane), eye) <= det * plane.w) continue;
            for (size_t k = t * 3; k < t * 3 + 3; ++k) {
                const std::uint16_t v = indices[k];
                if (emitted_[v] == kNone) {
                    emitted_[v] = static_cast<std::uint32_t>(vertices_.size());
                    const glm::vec3 scaled = normalMatrix * vertices[v].normal;
                    const float length = glm::length(scaled);
                    const glm::vec3 n = length > 0.0f ? scaled / length : scaled;
                    const float diffuse = std::max(glm::dot(n, lighting_.toLight), 0.0f);
                    const glm::vec3 ambient =
                        glm::mix(lighting_.ground, lighting_.sky, n.y * 0.5f + 0.5f);
                    const glm::vec3 lit =
                        glm::vec3(instance.color) * (ambient + lighting_.lightColor * diffuse);
                    vertices_.push_back({glm::vec3(model * glm::vec4(vertices[v].position, 1.0f)),
                                         glm::vec4(lit, instance.color.a)});
                }
                indices_.push_back(emitted_[v]);
            }
        }
    }
}

}  // namespace fw::desktop
