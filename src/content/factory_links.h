// Binds what core needs from a factory scene to the scene's components: the heads-up display of
// the interface manager, the purchase buttons, the factory camera, the advert controller and the
// in-game upgrade system.
#pragma once

#include "core/scene_links.h"

namespace fw {
class GameManager;
}

namespace fw::content {

// Holds no state: it finds the scene's components through their Instance singletons (and the
// controller's lists), so every factory scene binds the same one.
class FactoryLinks final : public HudView, public SceneActions {
public:
    static FactoryLinks& Get();

    void ShowCoins(std::string_view text) override;
    void ShowPurchase(float before, float after) override;
    void ShowIncome(std::string_view text) override;
    void ShowBoost(int type, bool shown) override;
    void ShowBoostTime(int type, float fill) override;
    void ShowOfflineIncome(std::string_view amount) override;
    void ShowFactoryButtons(int sceneIdx) override;

    void UpdateButtons(GameScript& game) override;
    void MoveFactoryCamera(ProductionLineScript& line, float offsetX) override;
    Button* FindSuitableUpgBt(GameScript& game, float coins) override;
    void ShowRewardButtons() override;
    void OfferDoubleOfflineIncome() override;
    void GiveFreeSubMachineLevel() override;
    void GiveFreeIngameUpgrade() override;
    void SetupUpgrades() override;
    void AddUpgrades(UpgradeFactors& factors) override;
};

// Binds the shared links to a game controller and a wallet; either may be null.
void BindFactoryLinks(GameScript* game, GameManager* wallet);

}  // namespace fw::content
