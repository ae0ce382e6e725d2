// Interface manager: settings restored at start-up, toggles, popups and the pointer test.
#include "ui/ui_manager.h"

#include "ads/ad_manager_script.h"
#include "core/game_script.h"
#include "core/restored_values.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "platform/build_version.h"
#include "progression/in_game_upgrade_system.h"

namespace fw {
namespace {

// Toggle buttons show child 0 for "on" and child 1 for "off".
void ShowToggleLook(GameObject* button, bool on) {
    if (button == nullptr) return;
    // Exactly one of the two children is left active, whichever was showing before.
    SetActive(button->child(on ? 1 : 0), false);
    SetActive(button->child(on ? 0 : 1), true);
}

}  // namespace

void UIManager::Awake() {
    Instance = this;
    CaptureColorPickerSprite();
}

// Cleared only if it still points here: a manager that has already taken over in its own Awake
// must not lose its place when this one goes.
void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIManager::Start() {
    RedirectToSavedLevel();
    platform::PreferenceStore* prefs = runtime().services().prefs;
    // The volume is the master gain: only the toggle's 0 and 1 are taken.
    const int volume = RestoredLevel(prefs, keys::kVolume, keys::kVolumeDefault, 0, 1);
    runtime().audio().masterVolume = static_cast<float>(volume);
    // Without a preference store haptics start switched on.
    hapticEnabled =
        (prefs != nullptr ? prefs->GetInt(keys::kHaptic, keys::kHapticDefault) : 1) == 1;
    RefreshSoundButton();
    RefreshHapticButton();
    ShowLevelLabels();
    if (versionText != nullptr) {
        const platform::AppShell* shell = runtime().services().shell;
        // The shell's own version wins; the version built into the program is the fallback when
        // there is no shell.
        versionText->text =
            "Version " + (shell ? shell->Version() : std::string(platform::BuildVersion()));
    }
}

// The look follows the saved volume, not the live gain, so a caller that changes the setting has
// to store it before calling this.
void UIManager::RefreshSoundButton() {
    platform::PreferenceStore* prefs = runtime().services().prefs;
    const int v = RestoredLevel(prefs, keys::kVolume, keys::kVolumeDefault, 0, 1);
    ShowToggleLook(btSound, v != 0);
}

void UIManager::RefreshHapticButton() {
    platform::PreferenceStore* prefs = runtime().services().prefs;
    const int h = prefs != nullptr ? prefs->GetInt(keys::kHaptic, keys::kHapticDefault) : 1;
    ShowToggleLook(hapticBt, h != 0);
}

void UIManager::btSoundClick() {
    AudioSystem& audio = runtime().audio();
    // The new state is derived from the live gain: anything above 0 turns to 0, and 0 turns to 1.
    // The same number then becomes both the gain and the saved value.
    const int stored = audio.masterVolume > 0.0f ? 0 : 1;
    audio.masterVolume = static_cast<float>(stored);
    if (platform::PreferenceStore* prefs = runtime().services().prefs) {
        prefs->SetInt(keys::kVolume, stored);
    }
    RefreshSoundButton();
}

void UIManager::hapticBtClick() {
    // The flag flips in memory first, so PurchaseHaptic obeys the new choice even when there is no
    // store to keep it.
    hapticEnabled = !hapticEnabled;
    if (platform::PreferenceStore* prefs = runtime().services().prefs) {
        prefs->SetInt(keys::kHaptic, hapticEnabled ? 1 : 0);
    }
    RefreshHapticButton();
}

// The popup closes and the popup block is lifted before the ad is asked for, so neither depends on
// an ad manager being present or on how the ad ends. RewardBtClickPopUp differs only in the flag
// it passes on.
void UIManager::RewardBtClick(int type) {
    HideRewardPopup();
    if (AdManagerScript* ads = AdManagerScript::Instance) ads->ShowRewarded(type, false);
}

void UIManager::RewardBtClickPopUp(int type) {
    HideRewardPopup();
    if (AdManagerScript* ads = AdManagerScript::Instance) ads->ShowRewarded(type, true);
}

void UIManager::HideRewardPopup() {
    blockPopup = false;
    SetActive(rwHideBt, false);
    // Which popup is open is not remembered, so the whole list is switched off.
    for (GameObject* popup : rwPopUps) SetActive(popup, false);
}

// The close button appears together with the popup but cannot be pressed until EnableRwHideBt runs
// three seconds later. blockPopup stays set until HideRewardPopup or BlockPopup(false) clears it.
void UIManager::ShowPopup(int id) {
    blockPopup = true;
    if (rwHideBt != nullptr) {
        if (Button* button = rwHideBt->GetComponent<Button>()) button->interactable = false;
    }
    Invoke("EnableRwHideBt", 3.0f, [this] { EnableRwHideBt(); });
    SetActive(rwHideBt, true);
    // An id outside the list opens no popup, while the block and the close button above still take
    // effect.
    if (id >= 0 && id < static_cast<int>(rwPopUps.size())) SetActive(rwPopUps[id], true);
}

void UIManager::EnableRwHideBt() {
    if (rwHideBt == nullptr) return;
    if (Button* button = rwHideBt->GetComponent<Button>()) button->interactable = true;
}

void UIManager::UpgBtClick() {
    if (InGameUpgradeSystem* system = InGameUpgradeSystem::Instance) system->ShowUpgradePanel(0);
}

void UIManager::OfflineIncomeBtClick(bool is2x) {
    if (GameScript* gs = GameScript::Instance) gs->OfflineIncomeBtClick(is2x);
    // The panel closes for either answer, even when there is no game controller to take it.
    SetActive(offlienIncomePanel, false);
}

void UIManager::ProductBtClick(int i) {
    if (GameScript* gs = GameScript::Instance) gs->GoToProduct(i);
}

void UIManager::ChangeFactoryClick() {
    if (GameScript* gs = GameScript::Instance) gs->ChangeFactory(true);
}

void UIManager::RateUsPanelClick() {
    if (platform::StorePage* store = runtime().services().store) store->Open();
}

void UIManager::BlockPopup(bool block) {
    blockPopup = block;
}

void UIManager::privacyBtClick() {
    if (platform::Analytics* analytics = runtime().services().analytics) {
        analytics->ShowPrivacySettings();
    }
}

void UIManager::exportSaveBtClick() {
    if (platform::AppShell* shell = runtime().services().shell) shell->ExportSave();
}

void UIManager::importSaveBtClick() {
    if (platform::AppShell* shell = runtime().services().shell) shell->ImportSave();
}

// How an export or import went shows in the settings panel while it is open, else in the
// message banner (after an import the game has restarted with the panel closed).
void UIManager::ShowSaveState() {
    const platform::Services& services = runtime().services();
    const bool panelOpen = settingsPanel != nullptr && settingsPanel->activeInHierarchy();
    std::string line;
    if (services.shell != nullptr && services.shell->TakeNotice(line)) {
        // An open panel without a note widget also falls through to the banner, so a notice that
        // has been taken is still shown.
        if (panelOpen && saveNoteText != nullptr)
            saveNoteText->text = line;
        else
            showComboText(line, 3);
    }
    // Visible only while the store is not saving. With the panel closed the line keeps its last
    // state until a call finds the panel open.
    if (panelOpen && saveStatusLine != nullptr && services.prefs != nullptr)
        SetActive(saveStatusLine, !services.prefs->IsSaving());
}

void UIManager::restartlevel() {
    runtime().LoadScene(runtime().activeSceneIndex());
}

// The list belongs to the manager and is refilled on each call, which saves building a new one per
// test. The returned reference therefore holds the hits of the latest call only; copy it to keep
// them. Without a manager a shared empty list comes back, which reads as "nothing hit".
const std::vector<RaycastResult>& UIManager::GetEventSystemRaycastResults() {
    static const std::vector<RaycastResult> kNone;
    UIManager* manager = Instance;
    if (manager == nullptr) return kNone;
    std::vector<RaycastResult>& results = manager->raycastResults_;
    results.clear();
    Runtime& rt = manager->runtime();
    rt.ui().Raycast(rt.input().mousePosition(), rt.screenSize(), results);
    return results;
}

bool UIManager::IsPointerOverUIElement() {
    return IsPointerOverUIElement(GetEventSystemRaycastResults());
}

// One hit on the UI layer anywhere in the list is enough; hits on other layers are passed over,
// and an empty list gives false.
bool UIManager::IsPointerOverUIElement(const std::vector<RaycastResult>& results) {
    for (const RaycastResult& hit : results) {
        if (hit.layer == Layers::UI) return true;
    }
    return false;
}

// Static, with the runtime passed in, so callers need no manager of their own. Without a manager
// the player's haptic setting is not at hand, and nothing is played.
void UIManager::PurchaseHaptic(Runtime& runtime, platform::ImpactStyle style) {
    UIManager* ui = Instance;
    if (ui == nullptr || !ui->hapticEnabled) return;
    if (platform::Haptics* haptics = runtime.services().haptics) haptics->Impact(style);
}

}  // namespace fw
