// Conversions between orientations and the tools' three angles.
#include "tools/euler_angles.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

namespace fw::tools {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a tiny negative angle can round up to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

glm::quat FromEulerDegrees(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
    return qy * qx * qz;
}

glm::vec3 ToEulerDegrees(const glm::quat& rotation) {
    // m[col][row] of Ry * Rx * Rz; row 1 column 2 holds -sin x.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return glm::vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

}  // namespace fw::tools
