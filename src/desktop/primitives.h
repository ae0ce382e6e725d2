// Triangle meshes of the engine's primitive shapes, built once at start-up.
// Sizes follow the content's conventions: a unit cube, a sphere of diameter 1, a cylinder of
// diameter 1 and height 2 (y from -1 to 1), a unit quad in the XY plane facing -Z (seen from
// both sides). Triangles wind counter-clockwise around their outward normal (right-handed).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render.h"

namespace fw::desktop {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// Round shapes come in two detail levels: the renderer draws far or small ones, and every
// shadow, with the coarse one, since a software rasteriser pays for every triangle.
enum class Detail { Fine, Coarse };

MeshData MakePrimitive(PrimitiveMesh kind, Detail detail = Detail::Fine);

// Half extents of the shape's box, for bounding spheres.
glm::vec3 PrimitiveHalfExtent(PrimitiveMesh kind);

}  // namespace fw::desktop
