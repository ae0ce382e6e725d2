// Position, rotation and scale of a scene object, relative to its parent.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace fw {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    // Back to back, in this order: the contact step reads each with its neighbour's float in
    // one 16-byte load (a static_assert in physics.cpp holds it).
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    GameObject& gameObject() const { return *owner_; }
    inline Transform* parent() const;  // defined with GameObject
    int childCount() const;
    Transform* GetChild(int index) const;

    glm::mat4 localToWorldMatrix() const;
    // World position, rotation and per-axis scale in one walk up the parents (no shear).
    void WorldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const;
    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

private:
    GameObject* owner_;
};

}  // namespace fw
