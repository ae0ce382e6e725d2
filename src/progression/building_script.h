// The building of a bought department: a tap on it opens the in-game upgrade panel on the
// department's category.
//
// Scene contract: sits on child 1 of a department object (or anywhere below a DepartmentScript),
// next to a solid BoxCollider that catches the taps; the category is the type of the nearest
// DepartmentScript on this object or above it, taken at start-up.
#pragma once

#include "engine/component.h"

namespace fw {

class BuildingScript : public Component {
public:
    void Start() override;
    void OnTap() override;

    int category() const { return type; }

private:
    int type = 0;
};

}  // namespace fw
