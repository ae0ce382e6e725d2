// Interface manager, level-flow family: success and failure panels, level labels and scene
// choice, keys and chest, daily reward, combo texts, tutorial steps and the smaller panels.
// No factory flow calls these; each runs only where a scene binds it.
#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "core/game_manager.h"
#include "core/restored_values.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "platform/preference_store.h"
#include "progression/upgrade_manager.h"
#include "ui/ui_manager.h"

namespace fw {
namespace savedkeys = fw::keys;

namespace {

constexpr Color kSwatchGrey{0.8f, 0.8f, 0.8f, 0.5f};
constexpr Color kStepDoneColor{0.1f, 0.9f, 0.5f, 1.0f};
constexpr Color kStepCurrentColor{0.3f, 0.8f, 0.9f, 1.0f};
// The step colours and sizes are blended for this long after setProgressStep, then stay wherever
// they have got to.
constexpr float kStepProgressSeconds = 0.5f;
// openChest draws an index with Range(0, 4), so the number of entries here and that upper bound
// must change together.
constexpr std::array<int, 4> kChestPrizes = {50, 100, 150, 200};

// A null parent is ignored, so callers can pass a panel the scene has not bound without testing it
// first.
void SetChildActive(GameObject* parent, int index, bool value) {
    if (parent != nullptr) SetActive(parent->child(index), value);
}

void SetText(Text* label, int value) {
    if (label != nullptr) label->text = fmt::format("{}", value);
}

// The number text of a panel child: on the child itself or below it.
Text* TextOf(GameObject* object) {
    if (object == nullptr) return nullptr;
    if (Text* t = object->GetComponent<Text>()) return t;
    return object->GetComponentInChildren<Text>(true);
}

Image* ImageOf(GameObject* object) {
    return object != nullptr ? object->GetComponent<Image>() : nullptr;
}

// The banner's text and its shadow: a child named "Shadow" is the shadow, the other text child
// the text; a shadow may also sit under the text itself.
void BannerLabels(GameObject& banner, Text*& text, Text*& shadow) {
    text = nullptr;
    shadow = nullptr;
    for (GameObject* child : banner.children()) {
        Text* t = child->GetComponent<Text>();
        if (t == nullptr) continue;
        // The first match wins for each label, so further text children are left alone whatever
        // their order.
        if (child->name == "Shadow") {
            if (shadow == nullptr) shadow = t;
        } else if (text == nullptr) {
            text = t;
        }
    }
    // Reached when no direct text child is named "Shadow". The first text found under the main
    // text is then taken whatever its name, and shadow stays null if there is none.
    if (shadow == nullptr && text != nullptr) {
        for (GameObject* child : text->gameObject().children()) {
            if ((shadow = child->GetComponent<Text>()) != nullptr) break;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- creation and start-up

void UIManager::CaptureColorPickerSprite() {
    if (colorPicker == nullptr) return;
    // Keeps the first swatch's sprite for colorPickerReset, which writes it to the inner image of
    // each swatch. Call this before anything changes that sprite, or the reset will restore the
    // changed one.
    if (Image* swatch = ImageOf(colorPicker->child(0))) colorPickerSprite = swatch->sprite;
}

// Moves the player on from scene 1 to the saved level. A saved value of 0 or 1 stays put, which
// also keeps scene 1 from loading itself again; a saved 4 loads scene 4.
void UIManager::RedirectToSavedLevel() {
    if (homeScreen || runtime().activeSceneIndex() != 1) return;
    platform::PreferenceStore* prefs = runtime().services().prefs;
    const int lvl = prefs != nullptr ? prefs->GetInt(savedkeys::kLvl, 0) : 0;
    if (lvl > 1) runtime().LoadScene(lvl);
}

void UIManager::ShowLevelLabels() {
    platform::PreferenceStore* prefs = runtime().services().prefs;
    const int buildIndex = runtime().activeSceneIndex();
    // The offset only grows, by less than the scene count per round; the top leaves room for
    // the sums made with it here and at the end of a round.
    _lvln = RestoredLevel(prefs, savedkeys::kLvln, 0, 0, std::numeric_limits<int>::max() / 2);
    // The number shown is the build index plus the offset gathered over finished rounds: scene 2
    // with an offset of 8 reads "LEVEL 10". The analytics events report this same number.
    _lvlp = buildIndex + _lvln;
    if (currentLvlText != nullptr) currentLvlText->text = fmt::format("LEVEL {}", _lvlp);
    SetText(nextLvlText, buildIndex + 2);
    if (lvlDropDrown != nullptr) {
        // The widget has no caption of its own: entry 0 is the caption, entry b + 1 names the
        // scene with build index b, so goToLevel's "one below the selection" is that scene.
        std::vector<std::string>& options = lvlDropDrown->options;
        // Emptied first so that a repeated call does not append a second set of entries. With 3
        // scenes the list becomes "LEVELS", "0. Level", "1. Level", "2. Level".
        options.clear();
        options.emplace_back("LEVELS");
        for (int b = 0; b < runtime().sceneCount(); ++b) {
            options.push_back(fmt::format("{}. Level", b));
        }
        // Puts the selection back on the caption, which goToLevel ignores.
        lvlDropDrown->value = 0;
    }
}

// ---------------------------------------------------------------- panels

void UIManager::ShowConfetti() {
    // The effect is the first child of the main camera, so the order of the camera's children
    // matters. It is only switched on here, never off.
    Camera* camera = runtime().mainCamera();
    if (camera != nullptr) SetActive(camera->gameObject().child(0), true);
}

// Ends the level as won: takes the shared end-of-level latch, reports and saves the progress,
// swaps the panels, then schedules the first star and the next button. The progress is saved
// before the button appears, because nextLevel reads the saved level to decide what to load.
void UIManager::showSuccessPanel() {
    // The latch is shared with showGameOverPanel and showBonusDone. A delayed call to one of them
    // that fires after another has been shown ends here, without saving or reporting a second
    // result.
    if (gameOverPanelcalled) return;
    gameOverPanelcalled = true;
    Runtime& rt = runtime();
    if (platform::Analytics* analytics = rt.services().analytics) {
        analytics->LevelCompleted(_lvlp);
    }
    const int buildIndex = rt.activeSceneIndex();
    // kCurrLvl records the scene just finished, while kLvl, written further down, records the
    // scene to play next.
    GameManager::setPref(savedkeys::kCurrLvl, buildIndex);
    GameManager::setPref(savedkeys::Done(buildIndex), 1);
    ShowConfetti();
    SetActive(GamePanel, false);
    SetActive(BasariliPanel, true);
    if (platform::PreferenceStore* prefs = rt.services().prefs) {
        const int scenes = rt.sceneCount();
        // With 10 scenes, finishing index 8 saves 9 as the next level; finishing index 9 has no
        // successor and takes the wrap-around branch.
        if (buildIndex + 1 < scenes) {
            prefs->SetInt(savedkeys::kLvl, buildIndex + 1);
        } else {
            // Back to the second level, with the level numbers running on.
            prefs->SetInt(savedkeys::kLvl, 2);
            // Guards the division in the next statement against a scene count of zero.
            if (scenes > 0) {
                // With 10 scenes and an offset of 0, finishing scene 9 stores 0 + 10 - 0 - 2 = 8,
                // so scene 2 is then shown as level 10, right after level 9. Only the stored value
                // changes; _lvln keeps the old offset until ShowLevelLabels reads it again.
                prefs->SetInt(savedkeys::kLvln, _lvln + scenes - _lvln / scenes - 2);
            }
        }
    }
    Invoke("showBtnNext", 2.0f, [this] { showBtnNext(); });
    Invoke("showStar1", 0.25f, [this] { showStar1(); });
    playApplause();
}

// Ends the level as lost, under the same latch as the success panel. No progress is written, so
// the saved level stays as it was. The restart button follows the panel by half a second.
void UIManager::showGameOverPanel() {
    if (gameOverPanelcalled) return;
    gameOverPanelcalled = true;
    if (platform::Analytics* analytics = runtime().services().analytics) {
        analytics->LevelFailed(_lvlp);
    }
    SetActive(GamePanel, false);
    SetActive(GameOverPanel, true);
    Invoke("showRestartAdsBt", 0.5f, [this] { showRestartAdsBt(); });
}

// The latch is tested when the delay runs out, not at this call. If a success is also pending,
// whichever fires first decides the result.
void UIManager::showGameOverDelay(float delay) {
    Invoke("showGameOverPanel", delay, [this] { showGameOverPanel(); });
}

// The flag only controls the early confetti at the moment of the call; showSuccessPanel starts it
// in any case when the delay ends.
void UIManager::showSuccessDelay(float delay, bool confetti) {
    if (confetti) ShowConfetti();
    Invoke("showSuccessPanel", delay, [this] { showSuccessPanel(); });
}

// Takes the same latch as the success and game-over panels, but saves no level progress and sends
// no analytics event.
void UIManager::showBonusDone() {
    if (gameOverPanelcalled) return;
    gameOverPanelcalled = true;
    SetActive(bonusDonePanel, true);
    ShowConfetti();
    SetActive(GamePanel, false);
    Invoke("showBtnReturnBonus", 2.0f, [this] { showBtnReturnBonus(); });
    playApplause();
}

void UIManager::showBtnRestart() {
    SetActive(restartBtn, true);
}
void UIManager::showBtnNext() {
    SetActive(nextBtn, true);
}
void UIManager::showBtnReturn() {
    SetActive(returnBtn, true);
}
void UIManager::showendGameBonusnBtn() {
    SetActive(endGameBonusnBtn, true);
}
void UIManager::showBtnReturnBonus() {
    SetActive(returnBtnBonus, true);
}
void UIManager::showGameOverHome() {
    SetActive(GameOverHomeBt, true);
}
void UIManager::showRestartAdsBt() {
    SetActive(RestartAdsBt, true);
}
void UIManager::showChestOpenBt() {
    SetActive(ChestOpenBt, true);
}
void UIManager::showSuccessImage() {
    SetActive(successImage, true);
}
void UIManager::showDetailPanel() {
    SetActive(detailPanel, true);
}
void UIManager::showPrizePanel() {
    SetActive(prizePanel, true);
}
void UIManager::showUpgradePanel() {
    SetActive(upgradePanel, true);
}
void UIManager::hideDetailPanel() {
    SetActive(detailPanel, false);
}
void UIManager::hideBuildPanel() {
    SetActive(buildPanel, false);
}
void UIManager::hideDailyRewardPanel() {
    SetActive(DailyRewardPanel, false);
}
void UIManager::btClaimPrizeClick() {
    SetActive(prizePanel, false);
}
void UIManager::btGiveItClick() {
    SetActive(btGiveIt, false);
}
void UIManager::btNextClick() {
    SetActive(btNext, false);
}
void UIManager::btDoneClick() {
    SetActive(btDone, false);
}

void UIManager::btAcceptClick() {
    SetActive(btAccept, false);
    SetActive(popup, false);
}

// The stars are children 0 to 2 of the star panel's child 1. Without a star panel a null parent is
// passed on, which SetChildActive ignores.
void UIManager::showStar1() {
    SetChildActive(starPanel ? starPanel->child(1) : nullptr, 0, true);
}
void UIManager::showStar2() {
    SetChildActive(starPanel ? starPanel->child(1) : nullptr, 1, true);
}
void UIManager::showStar3() {
    SetChildActive(starPanel ? starPanel->child(1) : nullptr, 2, true);
}

// ---------------------------------------------------------------- scenes

void UIManager::nextLevel(bool goHome) {
    platform::PreferenceStore* prefs = runtime().services().prefs;
    // Going home leaves a marker in the preferences before scene 1 is loaded and does not touch
    // the saved level.
    if (goHome) {
        if (prefs != nullptr) prefs->SetInt(savedkeys::kHomeReturn, 1);
        runtime().LoadScene(1);
        return;
    }
    // showSuccessPanel has stored the next build index under kLvl. Without a store or a saved
    // value, scene 1 is loaded.
    runtime().LoadScene(prefs != nullptr ? prefs->GetInt(savedkeys::kLvl, 1) : 1);
}

void UIManager::btPlay() {
    const int fallback = GameManager::firstLevelIndex + 1;
    platform::PreferenceStore* prefs = runtime().services().prefs;
    runtime().LoadScene(prefs != nullptr ? prefs->GetInt(savedkeys::kLvl, fallback) : fallback);
}

void UIManager::goToLevel() {
    if (lvlDropDrown == nullptr) return;
    // Entry 0 is the caption and names no scene.
    const int buildIndex = lvlDropDrown->value - 1;
    // Selection 3 loads build index 2; selection 0 gives -1 and does nothing.
    if (buildIndex >= 0) runtime().LoadScene(buildIndex);
}

void UIManager::loadScene(int i) {
    // The argument is one below the build index: loadScene(0) loads scene 1. Buttons bound to this
    // must use that numbering.
    runtime().LoadScene(i + 1);
}

void UIManager::loadBonusLevelBt() {
    const int bonus = GameManager::getPref(savedkeys::kBonus);
    // The saved bonus is cleared before it is tested, so it can be used only once: a second click
    // reads -1 and loads nothing.
    GameManager::setPref(savedkeys::kBonus, -1);
    // An empty list has no bonus level to pick.
    if (bonus <= 0 || vehicleBonusSceneNums.empty()) return;
    const int n = static_cast<int>(vehicleBonusSceneNums.size());
    // The remainder keeps the pick inside the list: a bonus of 7 with 3 entries selects index 1.
    // The entries are one below the build index, as in loadScene.
    runtime().LoadScene(vehicleBonusSceneNums[bonus % n] + 1);
}

void UIManager::showLvlSelect() {
    // The level list opens on the fifth call. The counter stops at 5, so each later call opens the
    // list again.
    if (hideCount < 5) ++hideCount;
    if (hideCount >= 5) SetActive(levelSelectPanel, true);
}

void UIManager::skipQuestion() {
    // Runs through 0 to 4 and returns to 0 on every fifth call.
    hideCount2 = (hideCount2 + 1) % 5;
}

// ---------------------------------------------------------------- progress, tutorial, combo

void UIManager::setProgressStep(int i) {
    // Only arms the animation; Update carries it out. A call during a running animation restarts
    // the half second for the new step.
    currStep = i;
    stepProggressCounter = 0.0f;
    stepProggressAnim = true;
}

// Runs each frame: advances the step animation while it is armed, then turns a pending save
// failure into a banner, and last refreshes the save state display.
void UIManager::Update() {
    if (stepProggressAnim) StepProgressAnimation(runtime().time().deltaTime);
    // A save that stops reaching the disk is said on screen, once per outage: a failure the
    // player never hears of would be reported as success.
    platform::PreferenceStore* prefs = runtime().services().prefs;
    // Palette entry 2 is used for the warning. With fewer than three colours the banner keeps its
    // current colours and still shows the message.
    if (prefs != nullptr && prefs->TakeSaveFailureNotice())
        showComboText(platform::kSaveFailedMessage, 2);
    ShowSaveState();
}

// Each frame covers an eighth of the remaining distance to the target colour and size, so the
// targets are approached rather than hit. A scale of 0.6 heading for 0.5 becomes 0.5875 after one
// frame.
void UIManager::StepProgressAnimation(float dt) {
    stepProggressCounter += dt;
    // The frame that passes the limit changes nothing more; the images keep their last blended
    // values.
    if (stepProggressCounter > kStepProgressSeconds) {
        stepProggressAnim = false;
        return;
    }
    const int count = static_cast<int>(stepProggresImages.size());
    // Images before the current step are the finished ones. The minimum keeps a step number beyond
    // the list in bounds, and a negative step runs no iteration.
    for (int j = 0; j < std::min(currStep, count); ++j) {
        Image* image = stepProggresImages[j];
        if (image == nullptr) continue;
        glm::vec3& scale = image->transform().localScale;
        // An image at a scale of 0.4 or less is skipped, so it is neither recoloured nor grown
        // towards 0.5.
        if (scale.x <= 0.4f) continue;
        image->color = glm::mix(image->color, kStepDoneColor, 0.125f);
        scale = glm::mix(scale, glm::vec3(0.5f), 0.125f);
    }
    // A step equal to the image count has no current image: all of them are then treated as
    // finished.
    if (currStep >= 0 && currStep < count && stepProggresImages[currStep] != nullptr) {
        Image& image = *stepProggresImages[currStep];
        image.transform().localScale =
            glm::mix(image.transform().localScale, glm::vec3(0.6f), 0.125f);
        image.color = glm::mix(image.color, kStepCurrentColor, 0.125f);
    }
}

void UIManager::showTutorialStep(int s) {
    // The step is recorded even when the scene has no tutorial panel.
    tutorialStep = s;
    if (tutorialPanel == nullptr) return;
    if (s < 0) {
        tutorialPanel->SetActive(false);
        return;
    }
    tutorialPanel->SetActive(true);
    // Only child s stays visible. A step past the last child leaves the panel open with its
    // children all hidden.
    for (int k = 0; k < tutorialPanel->childCount(); ++k) SetChildActive(tutorialPanel, k, k == s);
}

void UIManager::showCombo(int amount) {
    if (comboPanel == nullptr) return;
    Text* text = nullptr;
    Text* shadow = nullptr;
    BannerLabels(*comboPanel, text, shadow);
    // Widened: the bonus must not overflow for an absurd combo.
    const long long bonus = static_cast<long long>(amount) * 10 - 20;
    // Combo 4 is the first "Nice" one, with a bonus of 4 * 10 - 20 = 20; combo 3 is still "Good"
    // and shows 10.
    const bool nice = amount > 3;
    if (!comboColors.empty()) {
        const int last = static_cast<int>(comboColors.size()) - 1;
        // Combo 4 takes entry 2, combo 5 entry 3, and so on, held at the last entry for long
        // combos. The plain "Good" text uses entry 0, and only for its shadow.
        const Color color = comboColors[nice ? std::min(amount - 2, last) : 0];
        if (nice && text != nullptr) text->color = color;
        if (shadow != nullptr) shadow->color = color * 0.5f;
    }
    if (text != nullptr) {
        text->text =
            nice ? fmt::format("{}x Nice \n<color=white><size=90>+{}</size></color>", amount, bonus)
                 : fmt::format("{}x Good \n <color=white><size=90>+{}</size></color>", amount,
                               bonus);
    }
    if (Animator* animator = comboPanel->GetComponent<Animator>()) animator->SetTrigger("show");
}

// The message banner shares the combo banner's labels, so it lives beside it.
void UIManager::showComboText(std::string_view txt, int cdx) {
    if (comboPanel == nullptr) return;
    // Activated before the trigger is set further down, since the banner may have been hidden
    // since its last use.
    comboPanel->SetActive(true);
    // With an empty palette a negative index stays negative, and the range test below then skips
    // the colouring. Without a random service entry 0 is used.
    if (cdx < 0 && !comboColors.empty()) {
        platform::Random* random = runtime().services().random;
        cdx = random != nullptr ? random->Range(0, static_cast<int>(comboColors.size())) : 0;
    }
    Text* text = nullptr;
    Text* shadow = nullptr;
    BannerLabels(*comboPanel, text, shadow);
    if (cdx >= 0 && cdx < static_cast<int>(comboColors.size())) {
        const Color color = comboColors[cdx];
        if (text != nullptr) text->color = color;
        if (shadow != nullptr) shadow->color = color * 0.5f;
    }
    // Both labels get their own copy, so the caller's text need not outlive the call.
    if (text != nullptr) text->text = std::string(txt);
    if (shadow != nullptr) shadow->text = std::string(txt);
    if (Animator* animator = comboPanel->GetComponent<Animator>()) animator->SetTrigger("show");
}

void UIManager::showBuildPanel(bool canBuy) {
    // Exactly one of the two buttons is chosen before the panel opens, so it never appears with
    // the previous choice.
    SetActive(unlockBt, canBuy);
    SetActive(cantUnlockBt, !canBuy);
    SetActive(buildPanel, true);
}

void UIManager::setInfos(int person, int vip) {
    SetText(personInfo1, person);
    SetText(personInfo2, person);
    SetText(vipInfo1, vip);
    SetText(vipInfo2, vip);
}

void UIManager::showHintHand(glm::vec2 pos) {
    if (hintHand == nullptr) return;
    // Moved before it is shown, so the hand does not flash up at its former position.
    PlaceOnScreen(*hintHand, pos);
    hintHand->SetActive(true);
}

// Works backwards from the layout rule: finds the parent's rectangle, converts the pixel point to
// canvas units, and stores the offset that brings the pivot there. If any part of that is
// unavailable, the world position is set instead.
void UIManager::PlaceOnScreen(GameObject& element, glm::vec2 screenPoint) {
    RectTransform* rect = element.GetComponent<RectTransform>();
    const Canvas* canvas = UiSystem::CanvasOf(element);
    const GameObject* parent = element.parent();
    const glm::vec2 screen = element.runtime().screenSize();
    Rect parentRect;
    if (rect != nullptr && canvas != nullptr && parent != nullptr &&
        canvas->renderMode == Canvas::RenderMode::ScreenSpace &&
        UiSystem::CanvasRect(*parent, screen, parentRect)) {
        // Directly under the canvas, an element is laid out in the safe rectangle.
        if (parent == &canvas->gameObject()) parentRect = canvas->ChildFrame(element, screen);
        // Rectangles are in canvas units, not pixels: at a scale factor of 2, screen x 1400
        // becomes 700.
        const glm::vec2 point = screenPoint / canvas->ScaleFactor(screen);
        const glm::vec2 aMin = parentRect.min + parentRect.size() * rect->anchorMin;
        const glm::vec2 aMax = parentRect.min + parentRect.size() * rect->anchorMax;
        // The anchored position counts from the pivot's share of the anchor rectangle. With a
        // parent from 0 to 1000, both anchors at 0.5 and a point at 700, the reference is 500 and
        // the result 200. Anchors of 0 and 1 with a pivot of 0.5 give the same 200.
        rect->anchoredPosition = point - (aMin + (aMax - aMin) * rect->pivot);
        return;
    }
    element.transform.SetPosition(glm::vec3(screenPoint, 0.0f));
}

// ---------------------------------------------------------------- keys, chest, daily reward

void UIManager::showAddKey() {
    if (GameManager* wallet = GameManager::Instance) {
        wallet->addKey();
        // Lights an icon for every key held, not just the new one, so the row is right even if
        // earlier icons were never lit.
        for (int i = 0; i < wallet->keyCount; ++i) SetChildActive(SuccessKeys, i, true);
        // From the third key on, the chest button appears after half a second.
        if (wallet->keyCount > 2) Invoke("showChestOpenBt", 0.5f, [this] { showChestOpenBt(); });
    }
    SetActive(KeyWonPanel, false);
}

void UIManager::showChestPanel() {
    // Starts a first round of three openings; clearing afterReward below marks it as not yet
    // extended by a reward.
    keys = 3;
    if (ChestKeysPanel != nullptr) {
        for (int i = 0; i < ChestKeysPanel->childCount(); ++i)
            SetChildActive(ChestKeysPanel, i, true);
    }
    SetActive(ChestPanel, true);
    // hideChestPanel switches off the parent as well, so the panel would stay invisible if only it
    // were activated.
    if (ChestPanel != nullptr) SetActive(ChestPanel->parent(), true);
    SetActive(ChestKeysPanel, true);
    afterReward = false;
}

// Grants a second round on the chest panel that is already open: refills the keys and their icons
// and removes the close panel. Setting afterReward makes showChestClose show its extra child from
// then on.
void UIManager::rewardChestEnable() {
    keys = 3;
    if (ChestKeysPanel != nullptr) {
        for (int i = 0; i < ChestKeysPanel->childCount(); ++i)
            SetChildActive(ChestKeysPanel, i, true);
    }
    SetActive(ChestKeysPanel, true);
    SetActive(ChestClosePanel, false);
    afterReward = true;
}

void UIManager::openChest(Button* bt) {
    if (keys <= 0) return;
    // Must run before the decrement: with 3, 2 and 1 keys left it hides icons 0, 1 and 2 in turn.
    SetChildActive(ChestKeysPanel, 3 - keys, false);
    --keys;
    if (keys == 0) {
        SetActive(ChestKeysPanel, false);
        // The panel stays for a second so that the last prize can be read.
        Invoke("hideChestPanel", 1.0f, [this] { hideChestPanel(); });
    }
    platform::Random* random = runtime().services().random;
    // Relies on the upper bound of Range being exclusive, as indices run from 0 to 3. Without a
    // random service the prize is the first entry, 50.
    const int prize = kChestPrizes[random != nullptr ? random->Range(0, 4) : 0];
    if (bt != nullptr) {
        // An opened chest cannot be clicked again, so one button cannot use up a second key.
        bt->interactable = false;
        if (Image* image = ImageOf(&bt->gameObject())) image->sprite = chestUnlocked;
        GameObject* prizeLabel = bt->gameObject().child(0);
        SetActive(prizeLabel, true);
        SetText(TextOf(prizeLabel), prize);
    }
    if (GameManager* wallet = GameManager::Instance) wallet->addCoin(static_cast<float>(prize));
}

void UIManager::showChestClose() {
    // The third child of the close panel appears only after a rewarded round.
    SetChildActive(ChestClosePanel, 2, afterReward);
}

// Closes the chest flow and resets it for the next time: keys back to three, panel, parent and
// open button hidden, the wallet's keys spent and their icons cleared.
void UIManager::hideChestPanel() {
    keys = 3;
    SetActive(ChestPanel, false);
    if (ChestPanel != nullptr) SetActive(ChestPanel->parent(), false);
    SetActive(ChestOpenBt, false);
    if (GameManager* wallet = GameManager::Instance) wallet->useKeys();
    for (int i = 0; i < 3; ++i) SetChildActive(SuccessKeys, i, false);
}

void UIManager::showDailyRewardPanel() {
    if (DailyRewardPanel != nullptr) SetText(TextOf(DailyRewardPanel->child(0)), dailyCoin);
    // The coins are credited when the panel is shown, not when it is closed, so each call pays
    // again.
    if (GameManager* wallet = GameManager::Instance) wallet->addCoin(static_cast<float>(dailyCoin));
    SetActive(DailyRewardPanel, true);
}

void UIManager::dailyRewardAdsBtAfter() {
    // The label shows the total while the wallet gets only the second half: with 100 already paid
    // by showDailyRewardPanel, it reads 200 and another 100 is added.
    if (DailyRewardPanel != nullptr) SetText(TextOf(DailyRewardPanel->child(0)), 2 * dailyCoin);
    if (GameManager* wallet = GameManager::Instance) wallet->addCoin(static_cast<float>(dailyCoin));
    SetActive(dailyRewardAdsBt, false);
    SetActive(dailyRewardNothxBt, false);
    SetActive(dailyRewardCloseBt, true);
}

// The four advert buttons only note a kind: 0 restart, 1 stand, 2 chest, 3 daily reward. Each
// click overwrites the previous note.
void UIManager::showChestAds() {
    pendingReward = 2;
}
void UIManager::showRestartAds() {
    pendingReward = 0;
}
void UIManager::standBt() {
    pendingReward = 1;
}
void UIManager::dailyRewardAdsBtClick() {
    pendingReward = 3;
}

// ---------------------------------------------------------------- picker, shop, ranking

GameObject* UIManager::showInputCircle(glm::vec3 pos) {
    // Returns null when the scene has no circle prefab, so callers must test the result.
    if (!inputCircle) return nullptr;
    GameObject& circle = runtime().Instantiate(inputCircle, &gameObject());
    circle.transform.SetPosition(pos);
    return &circle;
}

void UIManager::btColorPickerClick(int i) {
    if (colorPicker == nullptr) return;
    for (GameObject* swatch : colorPicker->children()) {
        // All swatches are greyed first, which clears the earlier choice without having to
        // remember it.
        if (Image* image = ImageOf(swatch)) image->color = kSwatchGrey;
    }
    GameObject* chosen = colorPicker->child(i);
    Image* image = ImageOf(chosen);
    Image* inner = chosen != nullptr ? ImageOf(chosen->child(0)) : nullptr;
    // The chosen swatch gets its inner colour at half strength. An index without a swatch leaves
    // all of them grey.
    if (image != nullptr && inner != nullptr) image->color = inner->color * 0.5f;
}

// Undoes a choice: every swatch turns grey and every inner image gets the sprite kept by
// CaptureColorPickerSprite.
void UIManager::colorPickerReset() {
    if (colorPicker == nullptr) return;
    for (GameObject* swatch : colorPicker->children()) {
        if (Image* image = ImageOf(swatch)) image->color = kSwatchGrey;
        if (Image* inner = ImageOf(swatch->child(0))) inner->sprite = colorPickerSprite;
    }
}

void UIManager::upgradeBtClick(int i) {
    if (UpgradeManager* upgrades = UpgradeManager::Instance) upgrades->upgradeBtClick(i);
}

void UIManager::HideShopPanel() {
    if (shopPanel != nullptr && shopPanel->child(0) != nullptr) {
        if (Animator* a = shopPanel->child(0)->GetComponent<Animator>()) a->SetTrigger("hide");
    }
    // Scheduled even without an animator, so the panel closes either way. A hide animation longer
    // than half a second would be cut off.
    Invoke("HideShopPanel2", 0.5f, [this] { HideShopPanel2(); });
}

void UIManager::HideShopPanel2() {
    SetActive(shopPanel, false);
}

void UIManager::HideUpgradePanel() {
    if (upgradePanel2 != nullptr && upgradePanel2->child(0) != nullptr) {
        if (Animator* a = upgradePanel2->child(0)->GetComponent<Animator>()) a->SetTrigger("hide");
    }
    // Same pattern as the shop panel, but with a full second for the animation.
    Invoke("HideUpgradePanel2", 1.0f, [this] { HideUpgradePanel2(); });
}

void UIManager::HideUpgradePanel2() {
    SetActive(upgradePanel2, false);
}

void UIManager::SetRankPos(int rankIdx, float posX) {
    Transform* rank = rankingTransform != nullptr ? rankingTransform->GetChild(rankIdx) : nullptr;
    // Only the local x changes; height and depth keep their values.
    if (rank != nullptr) rank->localPosition.x = posX;
}

bool UIManager::IsPointerOverUIObject() {
    return !GetEventSystemRaycastResults().empty();
}

void UIManager::playApplause() {
    if (AudioSource* applause = gameObject().GetComponent<AudioSource>()) applause->Play();
}

}  // namespace fw
