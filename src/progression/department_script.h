// An office department: bought once from its sign, then standing as a building whose tap opens
// the department's upgrade category. Its refresh also leads the player to the office: the
// pointing hand, the office button's attention animation, and for the factory's first
// department (type 1 in the first factory) a pointer on the building while its first upgrade is
// still to be bought.
//
// Scene contract (child positions under the department object):
//   child 0            sign, shown while locked
//     child 0          buy Button (bound to UnlockDepartmant(true)); its child 1 is the look
//                      while not affordable, its child 2 the look while affordable
//     child 1          name Text
//     child 2          price Text
//   child 1            building, shown once bought; carries BuildingScript and a solid
//                      BoxCollider for taps
//     child 1          pointer on the building (the factory's first department only)
// Values: departmentName, unlockPrice (base; multiplied and rounded at start-up; the remote
// "prunlockprice" replaces it for type 1), type (upgrade category, suffix of "dpt_" and
// "dpt_unlock"; unique across all factories, as the saved keys are shared), focusWhenBuyable,
// notification (badge), hand (optional). The game controller's departmentScriptList holds type k
// at position k - 1, null where another factory's department would stand; the factory's first
// department is the one of the lowest type there.
// UIManager::officeButton carries an Animator with the triggers "officeButton" and "stop".
#pragma once

#include <string>

#include "engine/component.h"

namespace fw {

class GameObject;

class DepartmentScript final : public Component {
public:
    std::string departmentName;
    int unlockPrice = 0;
    int type = 0;
    GameObject* departmentBuild = nullptr;
    bool isUnlocked = false;
    bool focusWhenBuyable = false;
    GameObject* notification = nullptr;
    GameObject* hand = nullptr;

    void Start() override;

    // fromBt true: a purchase from the sign's button; false: restoring one bought earlier.
    void UnlockDepartmant(bool fromBt);
    int GetPrice() const;
    void UpdateButton();
    void SetNotifiaction(bool isActive);

    // The department that leads the player into the office: the lowest type of the scene.
    bool FirstOfItsFactory() const;

private:
    GameObject* Pointer() const;

    // The game controller's refresh pass can reach a department before its start-up has
    // multiplied the price and restored its state; such a refresh waits for it.
    bool stateLoaded_ = false;
};

}  // namespace fw
