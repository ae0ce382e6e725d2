// What the game controller and the wallet need from the scene around them. Core names these
// operations and knows nothing of the components behind them: the content builder binds them to
// the scene it builds, and tests bind their own.
#pragma once

#include <string_view>

namespace fw {

class Button;
class GameScript;
class ProductionLineScript;

// What the heads-up display shows for core. A scene without a display binds nothing.
class HudView {
public:
    virtual ~HudView() = default;

    virtual void ShowCoins(std::string_view text) = 0;
    // A purchase took the balance from `before` to `after` (its feedback: sound, the counter
    // rolling down, a pop of what was tapped).
    virtual void ShowPurchase(float before, float after) = 0;
    virtual void ShowIncome(std::string_view text) = 0;
    // The running icon of boost `type` (0 income, 1 speed), and the share of its time left.
    virtual void ShowBoost(int type, bool shown) = 0;
    virtual void ShowBoostTime(int type, float fill) = 0;
    // Opens the offline-income panel with its amount.
    virtual void ShowOfflineIncome(std::string_view amount) = 0;
    // The upgrade and change-factory buttons of a later factory, with the free sub-machine
    // offer; then the marker of factory `sceneIdx`.
    virtual void ShowFactoryButtons(int sceneIdx) = 0;
};

// Bought in-game upgrades folded into the factors of speed and income: multiplying upgrades add
// their percentages to the multipliers, adding ones add to the sums.
struct UpgradeFactors {
    float speedMultiply = 1.0f;
    float speedAdd = 0.0f;
    float incomeMultiply = 1.0f;
    float incomeAdd = 0.0f;
};

// What the game controller asks of the scene's components.
class SceneActions {
public:
    virtual ~SceneActions() = default;

    // Refreshes every purchase button: the in-game upgrades, the unlock fields, each line's
    // stations and then the line, the departments, and the upgrades again with their markers.
    virtual void UpdateButtons(GameScript& game) = 0;
    // Glides the factory camera to `line`, `offsetX` from its x.
    virtual void MoveFactoryCamera(ProductionLineScript& line, float offsetX) = 0;
    // Fills game.upgRwBt_suitableList and picks the button to offer (see
    // GameScript::FindSuitableUpgBt), for a player holding `coins`.
    virtual Button* FindSuitableUpgBt(GameScript& game, float coins) = 0;
    // Shows the heads-up reward buttons of the boosts that are not running.
    virtual void ShowRewardButtons() = 0;
    // Starts the video that doubles the offline income.
    virtual void OfferDoubleOfflineIncome() = 0;
    // Rewards 2 and 4: a free level of the offered sub-machine, a free in-game upgrade.
    virtual void GiveFreeSubMachineLevel() = 0;
    virtual void GiveFreeIngameUpgrade() = 0;
    // The in-game upgrade system's start-up, and its bought upgrades added into `factors`.
    virtual void SetupUpgrades() = 0;
    virtual void AddUpgrades(UpgradeFactors& factors) = 0;
};

}  // namespace fw
