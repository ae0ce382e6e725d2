// The capture panel for promotional footage: switches interface and scenery on and off, grants
// or clears money, starts the boosts, sets the base tuning values and moves the camera range.
// Nothing in the game calls it; each operation is bound to one of the panel's own controls.
//
// Scene contract:
//   panel object     this component; while it is inactive the buy-canvas control only flips its
//                    flag and the refresh skips the lines' own buttons
//   elements[12]     by position: 0 mute button, 1 income display, 2 money display, 3 station
//                    names, 4 rewarded buttons, 5 income-boost reward, 6 speed-boost reward,
//                    7 ground, 8 coffee ground, 9 cupcake ground, 10 spawn-box group,
//                    11 truck group (empty entries are skipped)
//   spawnBoxList     decorative boxes switched with elements[10], each by its own flag
//   truckList        trucks switched with elements[11], each by its own flag
//   stationNameList  name plates switched with elements[3], each by its own flag: a scene whose
//                    stations carry their names on their own signs has no one object for them
// Reads at run time: GameManager::Instance, GameScript::Instance (productionLines, the three
// base values, ActivateBoost), each line's lineCanvas and stationList, each station's
// unlockCanvas, speedCanvas and subMachineList, and the main camera with its CamScrollScript.
#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/render.h"

namespace fw {

class GameObject;

class CreativeScript : public Component {
public:
    static constexpr int kElementCount = 12;

    std::vector<GameObject*> spawnBoxList;
    std::vector<GameObject*> truckList;
    std::vector<GameObject*> stationNameList;

private:
    bool shideUpgBts = false;

public:
    std::array<GameObject*, kElementCount> elements{};

    void ShowHideMute();
    void ShowHideIncome();
    void ShowHideMoney();
    void ShowHideStationNames();
    void ShowHideRewardedBts();
    void ShowHideRewardIncome();
    void ShowHideRewardSpeed();
    void ShowHideGround();
    void ShowHideCoffeeGround();
    void ShowHideCupCakeGround();
    void ShowHideSpawnBox();
    void ShowHideTrucks();
    // The first use shows every buy canvas, the next hides them, and so on.
    void ShowHideUpgradeBts();

    void ActivateIncomeBoost();
    void ActivateSpeedBoost();

    // Only the larger grants refresh the buy buttons at once.
    void AddMoney100();
    void AddMoney1000();
    void AddMoney10000();
    void ResetMoney();
    // A 0 stands for 1, so a control left empty cannot stop the game or make it free.
    void SetGameParams(float gameSpeed, float incomeMultiply, float priceMultiply);

    void AddCamStart(glm::vec3 offset);
    void AddCamEnd(glm::vec3 offset);
    // Adds angles in degrees to the main camera's current angles.
    void AddCamRot(glm::vec3 euler);
    void SetSkyBoxColor(Color c);

    void UpdateButtons();

    // Readouts for the makers' panel.
    bool upgradeButtonsShown() const { return shideUpgBts; }
    struct GameParams {
        float gameSpeed = 1.0f, incomeMultiply = 1.0f, priceMultiply = 1.0f;
    };
    // The game controller's three base values in force; 1 each without one.
    GameParams gameParams() const;

private:
    void ToggleElement(int index);
};

}  // namespace fw
