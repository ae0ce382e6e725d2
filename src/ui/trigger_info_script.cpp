// Trigger data holder: its one operation takes the trigger out of the scene.
#include "ui/trigger_info_script.h"

#include "engine/game_object.h"

namespace fw {

void TriggerInfoScript::Hide() {
    gameObject().SetActive(false);
}

}  // namespace fw
