// Sub-machines of a station: set-up per lane, price, button refresh and level up.
#include <algorithm>

#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/price_rule.h"
#include "core/restored_values.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "production/production_common.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"
#include "production/sub_machine_head_script.h"

namespace fw {

// The head component is cached under the id of the model's object, with 0 standing for no model. A
// null result is cached too, so a model without the component is not searched again until `model`
// points at a different object.
SubMachineHeadScript* SubMachine::Head() const {
    // Looked up again only when the scene points the sub-machine at another head.
    const uint64_t modelId = model != nullptr ? model->gameObject().id() : 0;
    if (modelId != headOf_) {
        headOf_ = modelId;
        head_ =
            model != nullptr ? model->gameObject().GetComponent<SubMachineHeadScript>() : nullptr;
    }
    return head_;
}

void SubMachine::Setup(const std::string& stationID, bool isFinalStation, int productLineIdx) {
    isFinal = isFinalStation;
    const ProductionLineScript* owner = production::LineAt(productLineIdx);
    // A lane numbered at or beyond the line's lane count is locked and its sign hidden. With a
    // `lineCount` of 2, lanes 0 and 1 are set up and lane 2 ends here.
    if (owner == nullptr || line >= owner->lineCount) {
        isUnlocked = false;
        SetActive(unlockCanvas, false);
        return;
    }
    // The final station counts as unlocked without a saved level. It returns before `sID` and
    // `level` are set, and UpdateButton skips it for the same reason.
    if (isFinal) {
        if (model != nullptr) {
            model->gameObject().SetActive(true);
            if (auto* r = model->gameObject().GetComponent<MeshRenderer>()) r->SetEnabled(true);
        }
        isUnlocked = true;
        return;
    }
    // World-space signs already take their events through the main camera.
    sID = stationID;
    platform::PreferenceStore* prefs = production::Prefs();
    // -1: not bought; the head holds a model for every level up to maxLevel.
    int a = RestoredLevel(prefs, keys::SubMachineLevel(sID, line), keys::kSubMachineDefault,
                          keys::kSubMachineDefault, std::max(maxLevel, 0));
    // A level of -1 on lane 2 stays -1 and leaves the lane locked, while on lane 0 it is raised to
    // 0.
    if (a < 0 && line != 0) {
        isUnlocked = false;
    } else {
        isUnlocked = true;
        if (a < 0) a = 0;  // lane 0 comes with its first level
    }
    level = a;
    // The sign is shown for locked lanes as well, since the first level is bought there.
    SetActive(unlockCanvas, true);
    if (SubMachineHeadScript* head = Head()) {
        // The line index goes in first because the head searches that line for its items.
        head->productLineIdx = productLineIdx;
        head->SetLevel(level);
    }
}

// The price depends on the current level, so it has to be read before LevelUp raises it. Without a
// game controller the multiplier is 1.
int SubMachine::GetPrice() const {
    const GameScript* gs = GameScript::Instance;
    return PriceOf(gs != nullptr ? gs->priceMultiply : 1.0f, priceStart, stepPrice, level);
}

void SubMachine::UpdateButton() {
    if (isFinal || unlockBt == nullptr) return;
    GameObject& bt = unlockBt->gameObject();
    // With a `maxLevel` of 3, level 2 still sells one step (2 + 1 is not above 3), and level 3
    // shows "MAX".
    const bool maxed = level + 1 > maxLevel;
    if (unlockCanvas != nullptr)
        unlockCanvas->transform.localScale = glm::vec3(maxed ? maxedScale : 1.0f);
    if (maxed) {
        priceLabel_.ShowText(priceFace_.Get(&bt, 0), "MAX");
        unlockBt->interactable = false;
        return;
    }
    const int price = GetPrice();
    priceLabel_.ShowPrice(priceFace_.Get(&bt, 0), price);
    // While child 1 of the button is active, the button works whatever the coin balance.
    const GameObject* freeFace = freeFace_.Get(&bt, 1);
    if (freeFace != nullptr && freeFace->activeSelf()) {
        unlockBt->interactable = true;
    } else {
        unlockBt->interactable =
            GameManager::Coins() >= static_cast<float>(price) && level < maxLevel;
    }
}

// No coins are taken here. A locked lane goes from -1 to 0 with its first purchase, and the level
// is raised before the save and the refresh so that both use the new value.
void SubMachine::LevelUp() {
    isUnlocked = true;
    ++level;
    if (platform::PreferenceStore* prefs = production::Prefs())
        prefs->SetInt(keys::SubMachineLevel(sID, line), level);
    UpdateButton();
    if (SubMachineHeadScript* head = Head()) head->SetLevel(level);
    SetActive(unlockCanvas, true);
}

}  // namespace fw
