// The interface manager of a factory scene: registry of the heads-up display, its panels and
// popups, the popup lock, the sound and haptics settings, and the pointer-over-interface test.
#pragma once

#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/render.h"
#include "engine/widgets.h"

namespace fw {

class GameObject;

class UIManager : public Component {
public:
    static inline UIManager* Instance = nullptr;

    // Popup lock: the advert scheduler postpones interstitials and offers while it is set.
    bool blockPopup = false;
    bool hapticEnabled = true;

    // --- interface elements, set by the scene ---
    Text* coinText1 = nullptr;
    std::vector<Color> comboColors;
    GameObject* comboPanel = nullptr;
    GameObject* btSound = nullptr;              // child 0: sound on, child 1: sound off
    GameObject* rwHideBt = nullptr;             // carries a Button
    std::vector<GameObject*> rwButtons;         // by boost type
    std::vector<GameObject*> rwPopUps;          // 0 income offer, 1 speed offer
    std::vector<GameObject*> activeBoostIcons;  // by boost type
    std::vector<Image*> activeBoostPb;          // by boost type
    Text* incomeRateText = nullptr;
    GameObject* inGamePanels = nullptr;
    GameObject* inGameCloseBt = nullptr;
    GameObject* adBreakPanel = nullptr;
    GameObject* inGameUpgradePanel = nullptr;
    GameObject* inGameUpgContainer = nullptr;
    GameObject* inGameUpgHeader = nullptr;
    GameObject* offlienIncomePanel = nullptr;
    Text* offlieIncomeText = nullptr;
    GameObject* productPanel = nullptr;  // child i: shortcut to line i
    GameObject* rateUsPanel = nullptr;
    GameObject* officeButton = nullptr;     // child 2: notification badge
    GameObject* upgradeBt = nullptr;        // child 2: notification badge
    GameObject* changeFactoryBt = nullptr;  // child i: marker of factory scene index i
    GameObject* bannerBg = nullptr;
    GameObject* hapticBt = nullptr;  // child 0: haptics on, child 1: haptics off
    // Bound in the scene only; no operation reads them.
    GameObject* rwPanel = nullptr;
    GameObject* settingsBt = nullptr;
    GameObject* settingsPanel = nullptr;
    GameObject* privacyBt = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- handlers bound to the interface's buttons ---
    void RewardBtClick(int type);
    void RewardBtClickPopUp(int type);
    void HideRewardPopup();
    void OfflineIncomeBtClick(bool is2x);
    void ProductBtClick(int i);
    void ChangeFactoryClick();
    void RateUsPanelClick();
    void BlockPopup(bool block);
    void btSoundClick();
    void hapticBtClick();
    void privacyBtClick();

    // --- called by other components ---
    // Opens reward offer popup `id`; its dismiss button stays disabled for 3 seconds.
    void ShowPopup(int id);
    void EnableRwHideBt();
    void restartlevel();

    // True when the pointer is over an element on the "UI" layer.
    static bool IsPointerOverUIElement();
    static bool IsPointerOverUIElement(const std::vector<RaycastResult>& results);

private:
    static const std::vector<RaycastResult>& GetEventSystemRaycastResults();
    void RefreshSoundButton();
    void RefreshHapticButton();
};

}  // namespace fw
