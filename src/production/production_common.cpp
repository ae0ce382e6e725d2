// Shared production lookups and feedback.
#include "production/production_common.h"

#include "core/game_script.h"
#include "core/number_format.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"

namespace fw::production {

// Reaches the lines, the preferences and the price multiplier through GameScript::Instance at each
// call and falls back to nullptr or 1 without it. An index in range can still give nullptr,
// because a destroyed line clears its entry. The sign helpers pass over missing objects, while
// SetMoneyText needs a label that exists.
ProductionLineScript* LineAt(int lineIdx) {
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr || lineIdx < 0 || lineIdx >= static_cast<int>(gs->productionLines.size()))
        return nullptr;
    return gs->productionLines[static_cast<size_t>(lineIdx)];
}

platform::PreferenceStore* Prefs() {
    const GameScript* gs = GameScript::Instance;
    return gs != nullptr ? gs->runtime().services().prefs : nullptr;
}

float PriceMultiply() {
    GameScript* gs = GameScript::Instance;
    return gs != nullptr ? gs->priceMultiply : 1.0f;
}

Text* LabelOf(GameObject* face) {
    if (face == nullptr) return nullptr;
    // A label on the face itself wins over one further down.
    if (Text* t = face->GetComponent<Text>()) return t;
    return face->GetComponentInChildren<Text>(true);
}

Button* ButtonOn(GameObject* object) {
    return object != nullptr ? object->GetComponent<Button>() : nullptr;
}

void SetInteractable(GameObject* object, bool value) {
    if (Button* bt = ButtonOn(object)) bt->interactable = value;
}

void SetMoneyText(Text& label, std::string_view prefix, float value) {
    label.text.assign(prefix);
    // The number format comes from the label's own runtime, so it is found without a GameScript.
    label.text +=
        ProductionStationScript::MoneyShortener(value, DeviceNumberFormat(label.runtime()));
}

}  // namespace fw::production
