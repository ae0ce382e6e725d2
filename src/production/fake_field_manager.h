// The shipping stack at the end of a line: every paying item drops a box that glides onto the
// stack; a full stack is cleared (all but box 0) and the truck plays "work". Decoration only.
//
// Layout: fakeBoxes[i] carries ProductFakeScript and one child per product kind (child
// factoryType is shown); boxes start inactive at their resting places. truck: Animator with the
// trigger "work".
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class Animator;

class FakeFieldManager : public Component {
public:
    int idx = 0;
    std::vector<GameObject*> fakeBoxes;
    Animator* truck = nullptr;
    Transform* startBoxPos = nullptr;
    int factoryType = 0;

    void Awake() override;

    void ShowBox(glm::vec3 pos);
    void HideBox();
};

}  // namespace fw
