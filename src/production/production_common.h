// Small lookups and feedback shared by the production components: the registered lines, the
// null-safe show and hide, the label of a sign, the purchase haptic and the money texts.
#pragma once

#include <string_view>

namespace fw {

class GameObject;
class ProductionLineScript;
namespace platform {
class PreferenceStore;
}
class Runtime;
class Text;

namespace production {

// The line registered under `lineIdx`, or nullptr when there is no controller or no such line.
ProductionLineScript* LineAt(int lineIdx);

// The preference store of the running game; nullptr without one.
platform::PreferenceStore* Prefs();

void SetActive(GameObject* object, bool value);
bool IsActive(const GameObject* object);

// The text label that a sign's face carries: on the face itself or, failing that, below it.
Text* LabelOf(GameObject* face);

// The Rigid impact of every production purchase, when the player has haptics on.
void PurchaseHaptic(Runtime& runtime);

// prefix + MoneyShortener(value); short texts stay in the string's own buffer, so payouts and
// pop-ups do not allocate.
void SetMoneyText(Text& label, std::string_view prefix, float value);

}  // namespace production
}  // namespace fw
