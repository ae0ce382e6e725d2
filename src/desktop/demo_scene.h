// A small factory floor for trying the window front end before the game's scenes exist: a
// line of machines with moving items, a press that stamps, signs on the floor and a heads-up
// interface (money, a boost bar, buttons, a slider and a dropdown).
#pragma once

#include <vector>

#include "engine/runtime.h"

namespace fw::desktop {

// Colours the screenshot test looks for.
namespace demo {
inline constexpr Color kFloor{0.86f, 0.80f, 0.70f, 1.0f};
inline constexpr Color kBackground{0.55f, 0.76f, 0.93f, 1.0f};
inline constexpr Color kMoneyText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr const char* kMoneyLabel = "MoneyLabel";
inline constexpr const char* kFloorName = "Floor";
}  // namespace demo

void BuildDemoScene(Runtime& runtime);
std::vector<SceneBuilder> DemoBuildList();

}  // namespace fw::desktop
