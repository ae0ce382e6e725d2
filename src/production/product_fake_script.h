// A box of the shipping stack: each time it is shown it glides from where the item left the
// lane to its resting place realPos.
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class ProductFakeScript : public Component {
public:
    glm::vec3 realPos{0.0f};

private:
    bool move = false;

public:
    bool set = false;

    void OnEnable() override;
    void Update() override;

    bool isMoving() const { return move; }

private:
    void StartGlide();
};

}  // namespace fw
