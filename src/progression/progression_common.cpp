// Shared lookups and feedback of the one-time purchases.
#include "progression/progression_common.h"

#include "camera/cam_scroll_script.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "ui/ui_manager.h"

namespace fw::progression {

// Resolves the wallet, controller, buttons, labels and camera afresh on each call and caches
// nothing. A missing object or singleton gives a neutral result instead of an error: no action, a
// null pointer, a balance of 0 or a multiplier of 1.
void SetActive(GameObject* object, bool value) {
    if (object != nullptr) object->SetActive(value);
}

// Reads the object's own flag, not activeInHierarchy as the autoplayer does, so a hidden parent is
// not taken into account.
bool IsShown(const GameObject* object) {
    return object != nullptr && object->activeSelf();
}

float Coins() {
    GameManager* wallet = GameManager::Instance;
    return wallet != nullptr ? wallet->coinCount : 0.0f;
}

float PriceMultiply() {
    GameScript* gs = GameScript::Instance;
    return gs != nullptr ? gs->priceMultiply : 1.0f;
}

Button* ButtonOn(GameObject* object) {
    return object != nullptr ? object->GetComponent<Button>() : nullptr;
}

void SetInteractable(GameObject* object, bool value) {
    if (Button* bt = ButtonOn(object)) bt->interactable = value;
}

Text* LabelIn(GameObject* object) {
    return object != nullptr ? object->GetComponentInChildren<Text>(true) : nullptr;
}

CamScrollScript* FactoryCamera(Runtime& runtime) {
    Camera* camera = runtime.mainCamera();
    return camera != nullptr ? camera->gameObject().GetComponent<CamScrollScript>() : nullptr;
}

void PurchaseHaptic(Runtime& runtime, platform::ImpactStyle style) {
    UIManager* ui = UIManager::Instance;
    // Without a UIManager the player's setting cannot be read, so the purchase stays silent.
    if (ui == nullptr || !ui->hapticEnabled) return;
    if (platform::Haptics* haptics = runtime.services().haptics) haptics->Impact(style);
}

}  // namespace fw::progression
