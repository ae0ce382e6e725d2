// Hands a sub-machine head its "+$" pop-up: the Animator on child 0 of this object.
//
// Layout: this object's child 0 carries the pop-up Animator (trigger "show"), and that pop-up's
// child 0 carries its Text.
#pragma once

#include "engine/component.h"

namespace fw {

class SubMachineHeadScript;

class SubMachineColliderScript : public Component {
public:
    SubMachineHeadScript* head = nullptr;

    void Start() override;
};

}  // namespace fw
