// Orientation as three angles in degrees, the way the maker tools' sliders and fields show it:
// turned about z first, then x, then y (so x pitches, y turns left and right, z rolls).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace fw::tools {

glm::quat FromEulerDegrees(glm::vec3 degrees);
// Each angle brought into 0 to 360; at straight up or down the roll is folded into the turn.
glm::vec3 ToEulerDegrees(const glm::quat& rotation);

}  // namespace fw::tools
