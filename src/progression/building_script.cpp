// Department building: taps open the department's upgrade category.
#include "progression/building_script.h"

#include "engine/game_object.h"
#include "progression/department_script.h"
#include "progression/in_game_upgrade_system.h"
#include "ui/ui_manager.h"

namespace fw {

void BuildingScript::Start() {
    if (const DepartmentScript* department = gameObject().GetComponentInParent<DepartmentScript>())
        type = department->type;
}

void BuildingScript::OnTap() {
    // A tap that lands on a heads-up button belongs to the button.
    if (UIManager::IsPointerOverUIElement()) return;
    if (InGameUpgradeSystem* system = InGameUpgradeSystem::Instance) system->ShowUpgradePanel(type);
}

}  // namespace fw
