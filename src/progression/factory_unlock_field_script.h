// A field on the factory floor where the player buys a new production line.
// Skeleton: holds what the game controller needs; the class grows with the unlock-field feature.
#pragma once

#include "engine/component.h"

namespace fw {

class FactoryUnlockFieldScript : public Component {
public:
    void UpdateButon() {}
};

}  // namespace fw
