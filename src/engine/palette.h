// The interface's colours in one list: those of the heads-up display and popups the content
// builds, and those of the widget parts (slider track, dropdown list) the front end draws itself.
#pragma once

#include <glm/geometric.hpp>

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

// Floor signs: dark enough for white text at 4.5:1 and more, over any floor.
inline constexpr Color kSignGreen{0.1f, 0.45f, 0.2f, 1.0f};
inline constexpr Color kSignBlue{0.12f, 0.36f, 0.78f, 1.0f};
inline constexpr Color kSignGrey{0.3f, 0.32f, 0.36f, 1.0f};
inline constexpr Color kSignDark{0.1f, 0.12f, 0.17f, 0.92f};

// Widget parts the engine leaves to the front end.
inline constexpr Color kSliderTrack{0.0f, 0.0f, 0.0f, 0.22f};
inline constexpr Color kSliderFill{0.30f, 0.78f, 0.45f, 1.0f};
inline constexpr Color kSliderHandle{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kWidgetShadow{0.0f, 0.0f, 0.0f, 0.28f};
inline constexpr Color kListPanel{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kListText{0.16f, 0.18f, 0.22f, 1.0f};
inline constexpr Color kListHighlight{0.86f, 0.92f, 1.0f, 1.0f};

// The look of a locked (not interactable) button: its plates turn a dark grey of their own
// brightness, its texts stay light, so a locked sign is plain to see and still reads at 4.5:1.
inline Color LockedPlate(const Color& c) {
    const glm::vec3 rgb(c);
    const float grey = glm::dot(rgb, glm::vec3(0.3f, 0.59f, 0.11f)) * 0.75f + 0.04f;
    return Color(glm::mix(rgb, glm::vec3(grey), 0.8f), c.a);
}
inline Color LockedText(const Color& c) {
    return Color(glm::vec3(c) * 0.9f, c.a);
}

}  // namespace fw::palette
