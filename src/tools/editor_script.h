// Development shortcut: the A key taps the buy button of every sub-machine of every station that
// is not a final station, buying one level wherever it is affordable.
//
// Scene contract: any active object in a factory scene. Reads GameScript::Instance's
// productionLines, each line's stationList and each station's subMachineList.
#pragma once

#include "engine/component.h"

namespace fw {

class EditorScript : public Component {
public:
    static constexpr int kUnlockKey = 'a';
    static constexpr int kLanes = 5;

    void Update() override;

    // One button tap on sub-machine lanes 0 to 4 of every station that is not a final station.
    void UnlockAll();
};

}  // namespace fw
