// The interface manager of a factory scene: registry of the heads-up display, its panels and
// popups, the popup lock, the sound and haptics settings, and the pointer-over-interface test.
// It also carries the panels of a level-based game flow, which act only where a scene binds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/widgets.h"

namespace fw {

class GameObject;
class HudFeedback;
class Transform;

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
    // The settings panel's backup rows and build line.
    Text* versionText = nullptr;
    GameObject* saveStatusLine = nullptr;  // shown while progress is not being saved
    Text* saveNoteText = nullptr;          // how the last export or import went

    // --- level flow, set by the scenes that have those elements ---
    // Game flow.
    GameObject* BasariliPanel = nullptr;  // success panel
    GameObject* GameOverPanel = nullptr;
    GameObject* GamePanel = nullptr;
    GameObject* restartBtn = nullptr;
    GameObject* nextBtn = nullptr;
    GameObject* returnBtn = nullptr;
    GameObject* returnBtnBonus = nullptr;
    GameObject* endGameBonusnBtn = nullptr;
    GameObject* bonusDonePanel = nullptr;
    GameObject* GameOverHomeBt = nullptr;
    GameObject* RestartAdsBt = nullptr;
    GameObject* successImage = nullptr;
    GameObject* starPanel = nullptr;  // child 1 holds the three stars
    // Level labels and list.
    Text* currentLvlText = nullptr;
    Text* nextLvlText = nullptr;
    Dropdown* lvlDropDrown = nullptr;
    GameObject* levelSelectPanel = nullptr;
    int _lvlp = 0;  // level number shown
    int _lvln = 0;  // level-number offset after the last level
    bool homeScreen = false;
    // Step progress: the scene hands in the step images.
    std::vector<Image*> stepProggresImages;
    // Keys and chest.
    GameObject* SuccessKeys = nullptr;  // one key icon per child
    GameObject* ChestOpenBt = nullptr;
    GameObject* KeyWonPanel = nullptr;
    GameObject* ChestPanel = nullptr;
    GameObject* ChestKeysPanel = nullptr;  // one key icon per child
    GameObject* ChestClosePanel = nullptr;
    std::string chestUnlocked;  // sprite of an opened chest
    // Daily reward.
    GameObject* DailyRewardPanel = nullptr;  // child 0 carries the amount text
    GameObject* dailyRewardAdsBt = nullptr;
    GameObject* dailyRewardCloseBt = nullptr;
    GameObject* dailyRewardNothxBt = nullptr;
    int dailyCoin = 100;
    // Combo, tutorial, hints (the combo banner is comboPanel above).
    GameObject* tutorialPanel = nullptr;  // child s: tutorial step s
    int tutorialStep = -1;
    GameObject* hintHand = nullptr;
    // Build and detail.
    GameObject* detailPanel = nullptr;
    GameObject* buildPanel = nullptr;
    GameObject* unlockBt = nullptr;
    GameObject* cantUnlockBt = nullptr;
    Text* personInfo1 = nullptr;
    Text* personInfo2 = nullptr;
    Text* vipInfo1 = nullptr;
    Text* vipInfo2 = nullptr;
    std::vector<int> vehicleBonusSceneNums;
    // Order popup and prize.
    GameObject* popup = nullptr;
    GameObject* btAccept = nullptr;
    GameObject* btGiveIt = nullptr;
    GameObject* btNext = nullptr;
    GameObject* btDone = nullptr;
    GameObject* prizePanel = nullptr;
    // Colour picker and input.
    GameObject* colorPicker = nullptr;  // one swatch per child, its child 0 the inner image
    Prefab inputCircle;
    Image* joystickStart = nullptr;  // drag controller markers
    Image* joystickEnd = nullptr;
    HudFeedback* feedback = nullptr;  // purchase and locked-tap feedback, the counter's roll
    // Shop, upgrades, ranking.
    GameObject* shopPanel = nullptr;
    GameObject* upgradePanel = nullptr;  // rows of the upgrade list from child 1 on
    GameObject* upgradePanel2 = nullptr;
    Transform* rankingTransform = nullptr;
    // Bound in the scene only; no operation reads them.
    GameObject* levelInfoPanel = nullptr;
    GameObject* energyPanel = nullptr;
    GameObject* racePanel = nullptr;
    GameObject* photoPanel = nullptr;
    GameObject* countPanel = nullptr;
    GameObject* tapToPlay = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- handlers bound to the interface's buttons ---
    void RewardBtClick(int type);
    void RewardBtClickPopUp(int type);
    void HideRewardPopup();
    // Opens the in-game upgrade panel on the factory's own category.
    void UpgBtClick();
    void OfflineIncomeBtClick(bool is2x);
    void ProductBtClick(int i);
    void ChangeFactoryClick();
    void RateUsPanelClick();
    void BlockPopup(bool block);
    void btSoundClick();
    void hapticBtClick();
    void privacyBtClick();
    void exportSaveBtClick();
    void importSaveBtClick();

    // --- called by other components ---
    // Opens reward offer popup `id`; its dismiss button stays disabled for 3 seconds.
    void ShowPopup(int id);
    void EnableRwHideBt();
    void restartlevel();

    // A purchase impact of `style`, when the player has haptics on.
    static void PurchaseHaptic(Runtime& runtime, platform::ImpactStyle style);

    // True when the pointer is over an element on the "UI" layer.
    static bool IsPointerOverUIElement();
    static bool IsPointerOverUIElement(const std::vector<RaycastResult>& results);
    // Places an interface element's pivot on a screen point (pixels, origin bottom left); an
    // object outside a screen-space canvas gets the world position (x, y, 0).
    static void PlaceOnScreen(GameObject& element, glm::vec2 screenPoint);

    // --- level flow: panels ---
    // The success, game-over and bonus-done panels show once per scene between them.
    void showSuccessPanel();
    void showGameOverPanel();
    void showGameOverDelay(float delay);
    void showSuccessDelay(float delay, bool confetti);
    void showBonusDone();
    void showBtnRestart();
    void showBtnNext();
    void showBtnReturn();
    void showendGameBonusnBtn();
    void showBtnReturnBonus();
    void showGameOverHome();
    void showRestartAdsBt();
    void showChestOpenBt();
    void showSuccessImage();
    void showDetailPanel();
    void showPrizePanel();
    void showUpgradePanel();
    void hideDetailPanel();
    void hideBuildPanel();
    void hideDailyRewardPanel();
    void btClaimPrizeClick();
    void btGiveItClick();
    void btNextClick();
    void btDoneClick();
    void btAcceptClick();
    void showStar1();
    void showStar2();
    void showStar3();

    // --- level flow: scenes ---
    void nextLevel(bool goHome);
    void btPlay();
    void goToLevel();
    void loadScene(int i);
    void loadScene() {}
    void loadBonusLevelBt();
    void showLvlSelect();
    void skipQuestion();

    // --- level flow: progress, tutorial, combo, info ---
    void setProgressStep(int i);
    void showTutorialStep(int s);
    void showCombo(int amount);
    // Message banner in palette colour `cdx` (negative: a random one); its animation hides it.
    void showComboText(std::string_view txt, int cdx);
    void showBuildPanel(bool canBuy);
    void setInfos(int person, int vip);
    void showHintHand(glm::vec2 pos);

    // --- level flow: keys, chest, daily reward ---
    void showAddKey();
    void showChestPanel();
    void rewardChestEnable();
    void openChest(Button* bt);
    void showChestClose();
    void hideChestPanel();
    void showDailyRewardPanel();
    void dailyRewardAdsBtAfter();
    void showChestAds();
    void showRestartAds();
    void standBt();
    void dailyRewardAdsBtClick();

    // --- level flow: picker, shop, upgrades, ranking ---
    GameObject* showInputCircle(glm::vec3 pos);
    void btColorPickerClick(int i);
    void colorPickerReset();
    void upgradeBtClick(int i);
    void HideShopPanel();
    void HideShopPanel2();
    void HideUpgradePanel();
    void HideUpgradePanel2();
    void SetRankPos(int rankIdx, float posX);
    // True when any interface element, on any layer, is under the pointer.
    static bool IsPointerOverUIObject();
    void playApplause();

    // Bound by level scenes that have nothing for them to do.
    void tutorialDelay() {}
    void LoadBanner() {}
    void drawInfos() {}
    void updateInfos() {}
    void cantUnlockBuiding() {}
    void showHint() {}
    void showPopUp() {}
    void btSuspect() {}
    void btCirlceClick() {}
    void btAnswerClick() {}
    void btTakePhoto() {}
    void btHomePlay() {}
    void HideUpgradePanel3() {}

    // Readouts of the private level-flow state, for tests and tools.
    int chestKeys() const { return keys; }
    bool isAfterReward() const { return afterReward; }
    int pendingRewardKind() const { return pendingReward; }
    int questionCounter() const { return hideCount2; }
    bool isStepProgressAnimating() const { return stepProggressAnim; }

private:
    // The elements under the pointer of the manager's runtime; none without a manager.
    static const std::vector<RaycastResult>& GetEventSystemRaycastResults();
    void RefreshSoundButton();
    void RefreshHapticButton();
    void ShowSaveState();
    // Level-flow steps of creation and start-up.
    void CaptureColorPickerSprite();
    void RedirectToSavedLevel();
    void ShowLevelLabels();
    void ShowConfetti();
    void StepProgressAnimation(float dt);

    // Reused between calls: the pointer test runs on every touch.
    std::vector<RaycastResult> raycastResults_;
    bool gameOverPanelcalled = false;
    int hideCount = 0;
    int hideCount2 = 0;
    bool stepProggressAnim = false;
    float stepProggressCounter = 0.0f;
    int currStep = 0;
    int keys = 3;
    bool afterReward = false;
    std::string colorPickerSprite;
    int pendingReward = -1;  // noted by the advert buttons of the level flow; nothing reads it
};

}  // namespace fw
