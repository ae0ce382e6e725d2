// Small helpers that build interface objects: rectangles, panels, labels and buttons on the
// "UI" layer, in reference pixels of the 1080 x 1920 canvas.
#pragma once

#include <functional>
#include <string_view>

#include "engine/runtime.h"

namespace fw::content {

struct Place {
    glm::vec2 anchor{0.5f};  // anchor point in the parent, 0..1
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

class UiBuilder {
public:
    explicit UiBuilder(Runtime& runtime) : rt_(runtime) {}

    GameObject& Canvas(std::string_view name);
    GameObject& Rect(GameObject& parent, std::string_view name, const Place& place);
    // Fills its parent.
    GameObject& Stretch(GameObject& parent, std::string_view name);
    Image& Panel(GameObject& parent, std::string_view name, const Place& place, Color color);
    Text& Label(GameObject& parent, std::string_view name, const Place& place,
                std::string_view text, int fontSize, Color color = Color(1.0f));
    Button& ButtonBox(GameObject& parent, std::string_view name, const Place& place, Color color,
                      std::function<void()> onClick);

    Runtime& runtime() { return rt_; }

private:
    Runtime& rt_;
};

// Colours shared by the interface.
namespace palette {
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
}  // namespace palette

}  // namespace fw::content
