// Buys out what a factory scene shows, as a player with money to spare would: every shown line
// gets all five lanes, every machine, and one level on each head.
#pragma once

#include <vector>

#include "core/game_manager.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"

namespace fw::test {

// The number of lines bought; 0 when the scene shows none.
inline int BuyShownLines(Runtime& rt) {
    std::vector<ProductionLineScript*> lines;
    for (GameObject* root : rt.roots()) root->GetComponentsInChildren(lines);
    for (ProductionLineScript* line : lines) {
        for (int lane = 1; lane < 5; ++lane) {
            GameManager::Instance->coinCount = 2e9f;
            line->NewLine(true);
        }
        for (ProductionStationScript* station : line->stationList) {
            if (station->isFinalStation) continue;
            GameManager::Instance->coinCount = 2e9f;
            station->UnlockField(true);
            for (int lane = 0; lane < 5; ++lane) {
                GameManager::Instance->coinCount = 2e9f;
                station->SubButtonClick(lane);
            }
        }
    }
    return static_cast<int>(lines.size());
}

}  // namespace fw::test
