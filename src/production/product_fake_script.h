// A box of the shipping stack: each time it is shown it glides from where the item left the
// lane to its resting place realPos.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class ProductFakeScript final : public Component {
public:
    glm::vec3 realPos{0.0f};

private:
    bool move = false;
    // The glide runs in the parent's space, worked out once per glide: the stack holds still.
    bool gliding_ = false;
    glm::vec3 localTarget_{0.0f};
    glm::mat3 toWorld_{1.0f};  // the parent's world axes, for the snap distance

public:
    bool set = false;

    void OnEnable() override;
    void Update() override;

    bool isMoving() const { return move; }

private:
    void StartGlide();
};

}  // namespace fw
