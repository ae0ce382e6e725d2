// Test world for the one-time purchases: the production world's scene singletons plus the
// office and change-factory buttons, and builders of unlock fields, departments and factory
// buttons in the child layouts their headers document.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "production/production_fixture.h"
#include "progression/building_script.h"
#include "progression/department_script.h"
#include "progression/factory_unlock_field_script.h"
#include "progression/in_game_upgrade_system.h"

namespace fw::test {

class ProgressionWorld : public ProductionWorld {
public:
    GameObject* office = nullptr;
    Animator* officeAnim = nullptr;

    // Game controller, wallet, interface manager with the office and change-factory buttons,
    // and the main camera; call inside Build.
    void MakeScene() {
        MakeCore();
        GameObject& uiRoot = ui->gameObject();
        office = &Object("officeButton", &uiRoot, false);
        officeAnim = &office->AddComponent<Animator>();
        for (int i = 0; i < 3; ++i) Object("officePart", office, false);
        ui->officeButton = office;
        ui->changeFactoryBt = &Object("changeFactoryBt", &uiRoot, false);
        for (int i = 0; i < 4; ++i) Object("factoryMarker", ui->changeFactoryBt, false);
    }

    // A buy sign: child 0 a Button with the price Text on its child 0, child 1 a second Button.
    GameObject& Sign(GameObject* parent) {
        GameObject& sign = Object("sign", parent);
        GameObject& buy = Object("buyBt", &sign);
        buy.AddComponent<Button>();
        Object("price", &buy).AddComponent<Text>();
        Object("grantBt", &sign).AddComponent<Button>();
        return sign;
    }

    static std::string SignPrice(const GameObject* sign) {
        const Text* t = sign->child(0)->child(0)->GetComponent<Text>();
        return t != nullptr ? t->text : "<none>";
    }
    // Both buttons of a sign, or -1 when they disagree.
    static int SignInteractable(const GameObject* sign) {
        const bool a = sign->child(0)->GetComponent<Button>()->interactable;
        const bool b = sign->child(1)->GetComponent<Button>()->interactable;
        return a == b ? static_cast<int>(a) : -1;
    }

    struct FieldOptions {
        int factoryIdx = 1;
        int unlockPrice = 1000;
        float lineX = 20.0f;
        int extraSigns = 1;
        bool withHand = true;
        glm::vec3 handPos{30.0f, 0.0f, 12.0f};
    };

    // An unlock field with its hidden line root, main sign, extra signs (plus one empty entry)
    // and hand; call inside Build.
    FactoryUnlockFieldScript& Field(const FieldOptions& o) {
        GameObject& root = Object("field");
        FactoryUnlockFieldScript& f = root.AddComponent<FactoryUnlockFieldScript>();
        f.factoryIdx = o.factoryIdx;
        f.unlockPrice = o.unlockPrice;
        f.factory = &Object("lineRoot", nullptr, false);
        f.factory->transform.localPosition = glm::vec3(o.lineX, 0.0f, 0.0f);
        f.button = &Sign(&root);
        for (int i = 0; i < o.extraSigns; ++i) f.buttonList.push_back(&Sign(&root));
        f.buttonList.push_back(nullptr);
        if (o.withHand) {
            f.tutorialHand = &Object("hand", &root);
            f.tutorialHand->transform.localPosition = o.handPos;
        }
        return f;
    }

    struct DepartmentParts {
        DepartmentScript* script = nullptr;
        GameObject* sign = nullptr;
        GameObject* buyBt = nullptr;
        GameObject* building = nullptr;
        GameObject* pointer = nullptr;
        GameObject* hand = nullptr;
        GameObject* badge = nullptr;
        Text* name = nullptr;
        Text* price = nullptr;
        BuildingScript* buildingScript = nullptr;
    };

    // A department in the documented layout, its building a 2-unit box at `at`; call inside
    // Build. The sign's buy button starts with both looks shown, as a scene author may leave it.
    DepartmentParts Department(int type, int unlockPrice, glm::vec3 at = glm::vec3(0, 0, 10)) {
        DepartmentParts d;
        GameObject& root = Object("department");
        d.script = &root.AddComponent<DepartmentScript>();
        d.script->departmentName = "Marketing";
        d.script->type = type;
        d.script->unlockPrice = unlockPrice;
        d.sign = &Object("sign", &root);
        d.buyBt = &Object("buyBt", d.sign);
        d.buyBt->AddComponent<Button>();
        Object("label", d.buyBt);
        Object("tooDear", d.buyBt);
        Object("affordable", d.buyBt);
        d.name = &Object("name", d.sign).AddComponent<Text>();
        d.price = &Object("price", d.sign).AddComponent<Text>();
        d.building = &Object("building", &root, false);
        d.building->transform.localPosition = at;
        d.buildingScript = &d.building->AddComponent<BuildingScript>();
        d.building->AddComponent<BoxCollider>().size = glm::vec3(2.0f);
        Object("model", d.building);
        d.pointer = &Object("pointer", d.building, false);
        d.hand = &Object("hand", &root, false);
        d.badge = &Object("badge", &root, false);
        d.script->hand = d.hand;
        d.script->notification = d.badge;
        if (gs != nullptr) gs->departmentScriptList.push_back(d.script);
        return d;
    }

    int Events(std::string_view name) { return analytics().CountEvents(name); }
    int Heavy() { return haptics().Count(platform::ImpactStyle::Heavy); }
};

}  // namespace fw::test
