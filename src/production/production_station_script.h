// A machine station of a production line, with its sub-machines.
// Skeleton: holds what the game controller needs; the class grows with the station feature.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

namespace fw {

class ProductionStationScript : public Component {
public:
    // One sub-machine per lane; grows with the sub-machine feature.
    struct SubMachine {
        void LevelUp() {}
    };

    std::vector<SubMachine> subMachineList;

    void UpdateButtons() {}

    // Short money text of every price label, pop-up and income display (core/money_text.cpp).
    static std::string MoneyShortener(float value);
};

}  // namespace fw
