// The buy button of a further factory: sold once, it then opens the ways into that factory
// (doors, gates) and the heads-up change-factory button; later presses switch factories.
//
// Scene contract: the component sits on the buy button's own object (it hides that object once
// bought) and is bound to BtClick. Child 1 of that object carries, at any depth, the price Text,
// written as short amount + "$". Values: targetScene (build index of the factory sold; suffix of
// the saved key "factory"), unlockPrice (base before the price multiplier, 1e9 unless set),
// nextLevelButtons (objects leading into the bought factory, e.g. FactoryChangeScript doors).
// UIManager::changeFactoryBt is shown once the factory is bought.
#pragma once

#include <vector>

#include "engine/component.h"

namespace fw {

class GameObject;

class NewFactoryBtScript : public Component {
public:
    int targetScene = 0;
    float unlockPrice = 1000000000.0f;

private:
    bool unlocked = false;

public:
    std::vector<GameObject*> nextLevelButtons;

    void Start() override;

    void BtClick();
    int GetPrice() const;

    bool isUnlocked() const { return unlocked; }

private:
    void ShowWaysIn();
};

}  // namespace fw
