// Development shortcut: a key press buys sub-machine levels through the normal button path.
#include "tools/editor_script.h"

#include <algorithm>

#include "core/game_script.h"
#include "engine/runtime.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"

namespace fw {

void EditorScript::Update() {
    if (runtime().input().GetKeyDown(kUnlockKey)) UnlockAll();
}

void EditorScript::UnlockAll() {
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return;
    for (ProductionLineScript* line : gs->productionLines) {
        if (line == nullptr) continue;
        for (ProductionStationScript* station : line->stationList) {
            if (station == nullptr || station->isFinalStation) continue;
            const int lanes = std::min(kLanes, static_cast<int>(station->subMachineList.size()));
            // Each call is a tap: it buys when affordable, or plays the free-upgrade video.
            for (int lane = 0; lane < lanes; ++lane) station->SubButtonClick(lane);
        }
    }
}

}  // namespace fw
