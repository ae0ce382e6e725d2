// Pop-up hand-over to the sub-machine head.
#include "production/sub_machine_collider_script.h"

#include "engine/game_object.h"
#include "engine/render.h"
#include "production/sub_machine_head_script.h"

namespace fw {

void SubMachineColliderScript::Start() {
    if (head == nullptr) return;
    GameObject* first = gameObject().child(0);
    head->moneyCanvas = first != nullptr ? first->GetComponent<Animator>() : nullptr;
}

}  // namespace fw
