// Small lookups and feedback shared by the one-time purchases of a factory (line fields,
// departments, further factories): null-safe show and hide, the wallet, the factory camera and
// the purchase haptic.
#pragma once

#include "platform/device.h"

namespace fw {

class Button;
class CamScrollScript;
class GameObject;
class Runtime;
class Text;

namespace progression {

void SetActive(GameObject* object, bool value);
bool IsShown(const GameObject* object);

// The wallet's balance; 0 without a wallet, so nothing looks affordable.
float Coins();
// The game controller's price multiplier; 1 without a controller.
float PriceMultiply();

// The Button on `object`; nullptr when the object or the button is missing.
Button* ButtonOn(GameObject* object);
void SetInteractable(GameObject* object, bool value);
// The first text label on `object` or below it, shown or not.
Text* LabelIn(GameObject* object);

// The factory camera on the main camera; nullptr when the scene has none.
CamScrollScript* FactoryCamera(Runtime& runtime);

// A purchase impact of `style`, when the player has haptics on.
void PurchaseHaptic(Runtime& runtime, platform::ImpactStyle style);

}  // namespace progression
}  // namespace fw
