// The advert controller: interstitial pacing, rewarded videos and the free-upgrade offer.
// Skeleton: holds what the game controller needs; the class grows with the advert feature.
#pragma once

#include "core/game_script.h"
#include "core/saved_keys.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "ui/ui_manager.h"

namespace fw {

class ProductionStationScript;

class AdManagerScript : public Component {
public:
    static inline AdManagerScript* Instance = nullptr;

    Button* upgRewardedBt = nullptr;
    ProductionStationScript* upgRewardStation = nullptr;
    int upgRewardLine = 0;

    // The first live controller wins; a second one stays inert.
    void Awake() override {
        if (Instance == nullptr) Instance = this;
    }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    void ShowRewarded(int rwType, bool fromPopup) {}
    void ShowUpgradeRwBt() {}

    // Shows the heads-up reward button of every boost that is not running, once the player has
    // reached the station that reveals them ("showrwbt"); hides them all before that.
    void SetRwBtsVisible() {
        UIManager* ui = UIManager::Instance;
        if (ui == nullptr) return;
        auto* prefs = runtime().services().prefs;
        const bool revealed = prefs != nullptr && prefs->GetInt(keys::kShowRwBt, 0) != 0;
        GameScript* gs = GameScript::Instance;
        for (size_t i = 0; i < ui->rwButtons.size(); ++i) {
            if (ui->rwButtons[i] == nullptr) continue;
            const bool running = gs != nullptr && i < gs->activeBoost.size() && gs->activeBoost[i];
            ui->rwButtons[i]->SetActive(revealed && !running);
        }
    }
};

}  // namespace fw
