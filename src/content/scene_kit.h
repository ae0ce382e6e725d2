// Building blocks of the factory floor: shared materials, primitive shapes sized in world units,
// the small data clips of the machines and pop-ups, and world-space signs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/runtime.h"

namespace fw::content {

// One shared material per colour, so thousands of item parts share a handful.
class MaterialCache {
public:
    const std::shared_ptr<Material>& Get(Color color);

private:
    std::map<std::tuple<float, float, float, float>, std::shared_ptr<Material>> materials_;
};

// A shape of `size` world units centred on `position` (parent space). Cylinders stand along y.
GameObject& Shape(Runtime& rt, GameObject& parent, std::string name, PrimitiveMesh mesh,
                  glm::vec3 position, glm::vec3 size, const std::shared_ptr<Material>& material);

// Rotation of a sign that lies on the floor and reads upright for a camera turned by `yaw`.
glm::quat FloorSignRotation(float yawDegrees);
// Rotation of a sign square to the view of a camera turned by `yaw` and tipped by `pitch`.
glm::quat FacingSignRotation(float yawDegrees, float pitchDegrees);
// Rotation of a sign that stands up and faces a camera turned by `yaw`.
glm::quat StandingSignRotation(float yawDegrees);

// A world-space canvas of `size` reference pixels at `scale` world units per pixel.
GameObject& WorldCanvas(Runtime& rt, GameObject& parent, std::string name, glm::vec3 position,
                        glm::quat rotation, glm::vec2 size, float scale);

namespace clips {
// Parameter "time" moves child `child` from `raised` (0) to `lowered` (1).
AnimationClip HeadTime(int child, glm::vec3 raised, glm::vec3 lowered);
// Trigger "press": child `child` goes to `pressed` and back within `seconds`.
AnimationClip Press(int child, glm::vec3 rest, glm::vec3 pressed, float seconds);
// Trigger `trigger`: child 0 appears at `from`, rises by `rise`, fades (through a CanvasGroup
// on child 0) and vanishes.
AnimationClip Popup(std::string_view trigger, glm::vec3 from, float rise, float seconds);
// Trigger "work": the animator's own object drives off along `away` and comes back.
AnimationClip Drive(glm::vec3 rest, glm::vec3 away, float seconds);
}  // namespace clips

}  // namespace fw::content
