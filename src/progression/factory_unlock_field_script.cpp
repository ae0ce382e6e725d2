// Line unlock field: price signs, purchase and restore, the first-time pointing hand.
#include "progression/factory_unlock_field_script.h"

#include <algorithm>

#include "camera/cam_scroll_script.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "core/price_rule.h"
#include "core/remote_values.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "production/production_common.h"
#include "ui/ui_manager.h"

namespace fw {
namespace {

// How far the hand's glide stops short of the hand, so that the hand stands in view.
constexpr float kHandViewOffset = 4.0f;
// Room kept beyond a newly opened line.
constexpr float kLineMargin = 2.0f;

// Both buttons of a sign change together, since each of them can start the purchase.
void SetSignInteractable(GameObject* sign, bool value) {
    if (sign == nullptr) return;
    production::SetInteractable(sign->child(0), value);
    production::SetInteractable(sign->child(1), value);
}

// Only the button on child 0 carries a price. A sign lacking that child or its label is skipped.
void WritePriceLabel(GameObject* sign, const std::string& text) {
    if (sign == nullptr) return;
    GameObject* bt = sign->child(0);
    if (Text* label = production::LabelOf(bt != nullptr ? bt->child(0) : nullptr))
        label->text = text;
}

}  // namespace

// The remote price is taken at creation, so it is in place before Start writes the labels or any
// purchase asks for the price.
void FactoryUnlockFieldScript::Awake() {
    unlockPrice = remote::NewProdPrice(runtime().services().remote, factoryIdx, unlockPrice);
}

void FactoryUnlockFieldScript::Start() {
    platform::PreferenceStore* prefs = runtime().services().prefs;
    tutorialShowed = prefs != nullptr && prefs->GetInt(keys::PrdTut(factoryIdx), 0) == 1;
    // Set before the restore below, which asks the controller for a refresh that may come back to
    // this field.
    stateLoaded_ = true;
    SetActive(tutorialHand, false);

    // A line bought earlier is opened without payment and needs no price text, because its signs
    // are hidden.
    if (prefs != nullptr && prefs->GetInt(keys::Prd(factoryIdx), 0) >= 1) {
        UnlockFactory(false);
    } else {
        // Written once: the label keeps the start-up price even if the multiplier moves later.
        const std::string text =
            PriceText(static_cast<float>(GetPrice()), DeviceNumberFormat(runtime()));
        WritePriceLabel(button, text);
        for (GameObject* sign : buttonList) WritePriceLabel(sign, text);
    }

    if (GameScript* gs = GameScript::Instance) {
        // The search keeps the field from being listed twice if the list already holds it.
        // OnDestroy takes it out again.
        auto& list = gs->unlockFactroyScriptList;
        if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    }
    // Sets the signs to the current coin balance at once; for a restored line it returns
    // immediately.
    UpdateButon();
}

void FactoryUnlockFieldScript::OnDestroy() {
    // The controller's list must not keep a field that is gone.
    if (GameScript* gs = GameScript::Instance) {
        auto& list = gs->unlockFactroyScriptList;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// Uses the multiplier of the moment, so affordability and the amount charged follow it, unlike the
// label written at start-up.
int FactoryUnlockFieldScript::GetPrice() const {
    return OneTimePriceOf(production::PriceMultiply(), static_cast<float>(unlockPrice));
}

void FactoryUnlockFieldScript::UnlockFactory(bool fromBt) {
    GameScript* gs = GameScript::Instance;
    if (fromBt) {
        // A field that is already open has nothing left to sell.
        if (isUnlocked) return;
        // A failed payment returns before anything is shown, saved or reported, so the field stays
        // for sale.
        if (!GameManager::TryPay(GetPrice())) return;
        if (gs != nullptr) gs->EventProductUnlock(factoryIdx);
        if (platform::PreferenceStore* prefs = runtime().services().prefs)
            prefs->SetInt(keys::Prd(factoryIdx), 1);
        SetActive(factory, true);
        SetActive(button, false);
        UIManager::PurchaseHaptic(runtime(), platform::ImpactStyle::Heavy);
    } else {
        SetActive(factory, true);
        SetActive(button, false);
    }
    // Set before the closing refresh, so that UpdateButon returns at once and does not bring the
    // hand back.
    isUnlocked = true;
    SetActive(tutorialHand, false);
    for (GameObject* sign : buttonList) SetActive(sign, false);

    // Widen the pan range so that the new line can be reached.
    CamScrollScript* cam = FactoryCamera(runtime());
    // The range only ever grows. With the line at x 20 and an offset of 3, x is 23: a `p1.x` of 18
    // becomes 25, while one of 24 already reaches the line and stays.
    if (cam != nullptr && factory != nullptr && gs != nullptr) {
        const float x = factory->transform.position().x + gs->camOffsetX;
        if (cam->p1.x < x) cam->p1.x = x + kLineMargin;
    }
    if (gs != nullptr) gs->UpdateButtons();
}

void FactoryUnlockFieldScript::UpdateButon() {
    // An open field has no signs left to refresh, and before start-up `tutorialShowed` does not
    // yet hold its saved value.
    if (isUnlocked || !stateLoaded_) return;
    const bool affordable = GameManager::Coins() >= static_cast<float>(GetPrice());
    if (affordable) {
        CamScrollScript* cam = FactoryCamera(runtime());
        // While the player drags the camera the hand is held back and not marked as shown, so a
        // later refresh tries again.
        const bool dragging = cam != nullptr && cam->swerve;
        if (!tutorialShowed && tutorialHand != nullptr && !dragging) {
            tutorialHand->SetActive(true);
            // The flag is saved when the hand appears, not when the line is bought, so the hand is
            // not introduced again on later visits.
            if (platform::PreferenceStore* prefs = runtime().services().prefs)
                prefs->SetInt(keys::PrdTut(factoryIdx), 1);
            tutorialShowed = true;
            const glm::vec3 hand = tutorialHand->transform.position();
            // For a hand at x 30 the limit is 26. A `p1.x` of 20 is widened to 26 first, so that
            // the glide's target lies within the pan range. If it is already 26 or more, the
            // camera does not move.
            if (cam != nullptr && cam->p1.x < hand.x - kHandViewOffset) {
                cam->p1.x = hand.x - kHandViewOffset;
                cam->MoveToPosXZ(cam->p1.x, hand.z - kHandViewOffset);
            }
        }
    } else if (IsShown(tutorialHand)) {
        // Coins spent elsewhere withdraw the hand. It does not return when the line is affordable
        // again, as `tutorialShowed` stays true.
        tutorialHand->SetActive(false);
    }
    SetSignInteractable(button, affordable);
    for (GameObject* sign : buttonList) SetSignInteractable(sign, affordable);
}

}  // namespace fw
