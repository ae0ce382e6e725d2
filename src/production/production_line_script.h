// A conveyor production line with its stations.
// Skeleton: holds what the game controller needs; the class grows with the line feature.
#pragma once

#include <vector>

#include "engine/component.h"

namespace fw {

class ProductionStationScript;

class ProductionLineScript : public Component {
public:
    std::vector<ProductionStationScript*> stationList;

    void UpdateButton() {}
};

}  // namespace fw
