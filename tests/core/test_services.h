// Test world for the game's components: a runtime over memory services, an advert service whose
// availability a case sets, and builders for the interface elements the components write to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/number_format.h"
#include "core/scene_helper_script.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "platform/service_host.h"
#include "runtime_world.h"
#include "ui/ui_manager.h"

namespace fw::test {

// Advert service with a switch for rewarded availability; nothing is ever shown.
class TestAds final : public platform::AdService {
public:
    bool rewardedAvailable = true;
    int rewardedShows = 0;

    void Initialize(InitializedHandler onInitialized) override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    bool IsRewardedAvailable() const override { return rewardedAvailable; }
    void ShowRewarded(RewardedHandler onResult) override { ++rewardedShows; }
    void ShowBanner() override {}
    void HideBanner() override {}
    void Update(float realDeltaSeconds) override {}

private:
    bool initialized_ = false;
};

class GameWorld : public RuntimeWorld {
public:
    // `adService`, when given, replaces the switchable TestAds (the case keeps it alive).
    explicit GameWorld(std::uint32_t seed = 1, platform::AdService* adService = nullptr)
        : RuntimeWorld(seed, adService != nullptr ? adService : &ads) {}
    ~GameWorld() { Teardown(); }

    TestAds ads;

    template <class T>
    T& With(std::string name, GameObject* parent = nullptr) {
        return Object(std::move(name), parent).AddComponent<T>();
    }

    // An object with two hidden children, like the toggles and the reward button faces.
    GameObject& TwoFaced(std::string name, GameObject* parent) {
        GameObject& o = Object(std::move(name), parent);
        Object("face0", &o, false);
        Object("face1", &o, false);
        return o;
    }

    // The interface manager with every element the core components touch; call inside Build.
    UIManager& MakeUi() {
        GameObject& root = Object("ui");
        UIManager& ui = root.AddComponent<UIManager>();
        ui.coinText1 = &With<Text>("coinText1", &root);
        ui.incomeRateText = &With<Text>("incomeRateText", &root);
        ui.offlienIncomePanel = &Object("offlienIncomePanel", &root, false);
        ui.offlieIncomeText = &With<Text>("offlieIncomeText", ui.offlienIncomePanel);
        for (int i = 0; i < 2; ++i) {
            ui.activeBoostIcons.push_back(&Object("boostIcon", &root, false));
            ui.activeBoostPb.push_back(&With<Image>("boostBar", &root));
            ui.rwButtons.push_back(&Object("rwButton", &root, false));
            ui.rwPopUps.push_back(&Object("rwPopUp", &root, false));
        }
        ui.upgradeBt = &Object("upgradeBt", &root, false);
        ui.changeFactoryBt = &Object("changeFactoryBt", &root, false);
        for (int i = 0; i < 4; ++i) Object("factoryMarker", ui.changeFactoryBt, false);
        ui.btSound = &TwoFaced("btSound", &root);
        ui.hapticBt = &TwoFaced("hapticBt", &root);
        ui.rwHideBt = &Object("rwHideBt", &root, false);
        ui.rwHideBt->AddComponent<Button>();
        return ui;
    }
};

}  // namespace fw::test
