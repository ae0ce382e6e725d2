// Development shortcut: a key press buys sub-machine levels through the normal button path.
#include "tools/editor_script.h"

#include <algorithm>

#include "core/game_script.h"
#include "core/remote_values.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"
#include "tools/creative_script.h"

namespace fw {

void EditorScript::Awake() {
    remoteUnlocked_ = remote::Get(runtime().services().remote, remote::kSpecPanel);
}

bool EditorScript::MakerToolsEnabled() const {
    if (remoteUnlocked_) return true;
    // Looked up at a key press only; the panel may be shown or hidden at any time.
    for (const GameObject* root : runtime().roots()) {
        const CreativeScript* capture = root->GetComponentInChildren<CreativeScript>(true);
        if (capture != nullptr && capture->gameObject().activeInHierarchy()) return true;
    }
    return false;
}

void EditorScript::Update() {
    if (runtime().input().GetKeyDown(kUnlockKey) && MakerToolsEnabled()) UnlockAll();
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
