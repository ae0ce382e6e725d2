// Data a level scene attaches to a trigger volume: what kind of trigger it is and its values.
#pragma once

#include <string>

#include "engine/component.h"

namespace fw {

class Animator;

class TriggerInfoScript : public Component {
public:
    enum class TriggerType {
        Kill = 0,
        EmotionField = 1,
        MergeUp = 2,
        MergeDown = 3,
        Finish = 4,
        SpeedUp = 5,
        AnimatorTrigger = 6,
        Obstacle = 7,
    };

    TriggerType type = TriggerType::Kill;
    int enterData = 0;
    int exitData = -1;
    std::string strData;
    Animator* animator = nullptr;
    bool hideOnEnter = false;

    // Deactivates the trigger's object.
    void Hide();
};

}  // namespace fw
