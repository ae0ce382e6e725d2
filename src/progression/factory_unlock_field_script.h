// A field on the factory floor where the player buys a further production line: price signs,
// the one-time purchase, its restore on later visits, and a pointing hand the first time the
// line becomes affordable.
//
// Scene contract:
//   factoryIdx     line number this field opens; suffix of "prd", "prd_tut", "newprodprice"
//                  and of the "product_unlock_prd" event
//   factory        root of the line's object tree, inactive in the scene while locked
//   button         main buy sign: child 0 carries a Button whose child 0 carries the price Text;
//                  child 1 carries a second Button
//   buttonList     further signs with the same layout (may be empty; null entries skipped)
//   unlockPrice    base price before the price multiplier (remote "newprodprice" + factoryIdx
//                  replaces it at creation)
//   tutorialHand   optional pointing hand; world x and z place the first-time camera glide
// Every sign's buttons are bound to UnlockFactory(true). The main camera's CamScrollScript,
// when present, gets its far corner p1.x widened to reach the line and the hand.
#pragma once

#include <vector>

#include "engine/component.h"

namespace fw {

class GameObject;

class FactoryUnlockFieldScript : public Component {
public:
    int factoryIdx = 0;
    GameObject* factory = nullptr;
    GameObject* button = nullptr;
    int unlockPrice = 0;

private:
    bool isUnlocked = false;

public:
    std::vector<GameObject*> buttonList;
    GameObject* tutorialHand = nullptr;

private:
    bool tutorialShowed = false;

public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // fromBt true: a purchase from a sign; false: restoring a line bought earlier.
    void UnlockFactory(bool fromBt);
    // Refreshes the signs' buttons and the pointing hand.
    void UpdateButon();
    int GetPrice() const;

    bool unlocked() const { return isUnlocked; }
    bool handShown() const { return tutorialShowed; }

private:
    // A refresh can reach the field through the game controller's pass before the field's own
    // start-up has loaded its state; it waits for that.
    bool stateLoaded_ = false;
};

}  // namespace fw
