// The interface's colours in one list: those of the heads-up display and popups the content
// builds, and those of the widget parts (slider track, dropdown list) the front end draws itself.
#pragma once

#include "engine/render.h"

namespace fw::palette {

// Heads-up display and popups.
inline constexpr Color kPanel{0.09f, 0.11f, 0.16f, 0.86f};
inline constexpr Color kPanelLight{0.96f, 0.96f, 0.98f, 1.0f};
inline constexpr Color kGreen{0.22f, 0.74f, 0.38f, 1.0f};
inline constexpr Color kOrange{1.0f, 0.62f, 0.13f, 1.0f};
inline constexpr Color kBlue{0.2f, 0.52f, 0.96f, 1.0f};
inline constexpr Color kPurple{0.6f, 0.35f, 0.92f, 1.0f};
inline constexpr Color kRed{0.92f, 0.27f, 0.27f, 1.0f};
inline constexpr Color kGold{1.0f, 0.84f, 0.2f, 1.0f};
inline constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kDarkText{0.12f, 0.13f, 0.18f, 1.0f};
inline constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.55f};

// Widget parts the engine leaves to the front end.
inline constexpr Color kSliderTrack{0.0f, 0.0f, 0.0f, 0.22f};
inline constexpr Color kSliderFill{0.30f, 0.78f, 0.45f, 1.0f};
inline constexpr Color kSliderHandle{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kWidgetShadow{0.0f, 0.0f, 0.0f, 0.28f};
inline constexpr Color kListPanel{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kListText{0.16f, 0.18f, 0.22f, 1.0f};
inline constexpr Color kListHighlight{0.86f, 0.92f, 1.0f, 1.0f};

}  // namespace fw::palette
