// A trigger volume near the end of the lanes that boxes the items entering it (isBoxer) or
// smashes those that hold nothing.
//
// Layout: the volume's own object carries a trigger BoxCollider and this component; the sound
// played is the AudioSource on that object or its nearest ancestor with one.
#pragma once

#include "engine/component.h"

namespace fw {

class Animator;

class ProductCheckerScript : public Component {
public:
    Animator* pressAnim = nullptr;
    bool isBoxer = false;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace fw
