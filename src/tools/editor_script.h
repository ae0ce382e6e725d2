// Development shortcut: the A key taps the buy button of every sub-machine of every station that
// is not a final station, buying one level wherever it is affordable. Live only where the makers'
// tools are: remote "spec_panel" on, or the scene's capture panel open.
//
// Scene contract: any active object in a factory scene. Reads the remote switch "spec_panel"
// once after creation, the scene's CreativeScript (open while its object is active) at a key
// press, GameScript::Instance's productionLines, each line's stationList and each station's
// subMachineList.
#pragma once

#include "engine/component.h"

namespace fw {

class EditorScript : public Component {
public:
    static constexpr int kUnlockKey = 'a';
    static constexpr int kLanes = 5;

    void Awake() override;
    void Update() override;

    // The remote switch, or the capture panel shown: a player typing never spends money.
    bool MakerToolsEnabled() const;

    // One button tap on sub-machine lanes 0 to 4 of every station that is not a final station.
    void UnlockAll();

private:
    bool remoteUnlocked_ = false;  // remote tuning switched the maker tools on
};

}  // namespace fw
