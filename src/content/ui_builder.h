// Small helpers that build interface objects: rectangles, panels, labels and buttons on the
// "UI" layer, in reference pixels of the 1080 x 1920 canvas.
#pragma once

#include <functional>
#include <string_view>

#include "engine/palette.h"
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

}  // namespace fw::content
