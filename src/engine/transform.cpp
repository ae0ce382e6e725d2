// World pose of a scene object, derived from its parents on demand.
#include "engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/game_object.h"

namespace fw {

// Works out world values by walking from an object's local fields up through its parents at each
// call, storing no result, so a changed local field shows in the next query. The setters go the
// other way: they take the parent's part out of a world value and write only the local field.
int Transform::childCount() const {
    return owner_->childCount();
}

Transform* Transform::GetChild(int index) const {
    // An index for which the owner has no child gives nullptr.
    GameObject* c = owner_->child(index);
    return c ? &c->transform : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Translation · rotation · scale written out: the same numbers as multiplying the three.
    const glm::mat3 r = glm::mat3_cast(localRotation);
    glm::mat4 local;
    local[0] = glm::vec4(r[0] * localScale.x, 0.0f);
    local[1] = glm::vec4(r[1] * localScale.y, 0.0f);
    local[2] = glm::vec4(r[2] * localScale.z, 0.0f);
    local[3] = glm::vec4(localPosition, 1.0f);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

void Transform::WorldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const {
    position = localPosition;
    rotation = localRotation;
    scale = localScale;
    for (const Transform* p = parent(); p != nullptr; p = p->parent()) {
        // Scale, then rotate, then offset: a local x of 1 under an unrotated parent at x = 10 with
        // scale 2 lands at 12.
        position = p->localPosition + p->localRotation * (p->localScale * position);
        rotation = p->localRotation * rotation;
        scale = p->localScale * scale;
    }
}

glm::vec3 Transform::position() const {
    glm::vec3 pos = localPosition;
    for (const Transform* p = parent(); p != nullptr; p = p->parent()) {
        pos = p->localPosition + p->localRotation * (p->localScale * pos);
    }
    return pos;
}

glm::quat Transform::rotation() const {
    glm::quat rot = localRotation;
    for (const Transform* p = parent(); p != nullptr; p = p->parent()) rot = p->localRotation * rot;
    return rot;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    // The inverse goes on the left because world = parent * local.
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

// Needs a nonzero scale on every axis up the chain; a zero leaves the matrix without an inverse.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

}  // namespace fw
