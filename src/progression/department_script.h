// An office department the player can buy.
// Skeleton: holds what the game controller needs; the class grows with the department feature.
#pragma once

#include "engine/component.h"

namespace fw {

class DepartmentScript : public Component {
public:
    void UpdateButton() {}
};

}  // namespace fw
