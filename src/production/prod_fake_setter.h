// Lets the scene take a shipping box's current position as its resting place: when `set` is on,
// the next frame stores the position in the box's ProductFakeScript.
//
// Layout: on the box object itself, next to its ProductFakeScript.
#pragma once

#include "engine/component.h"

namespace fw {

class ProdFakeSetter : public Component {
public:
    bool set = false;

    void Update() override;
};

}  // namespace fw
