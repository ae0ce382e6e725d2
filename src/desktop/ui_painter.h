// Turns the interface widgets into batch geometry: images with their fill, texts, button states,
// sliders and dropdowns; screen canvases scaled from their reference resolution, world canvases
// lying on their transforms (so floor signs read as painted on the floor, as the pointer raycast
// expects).
#pragma once

#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "desktop/font_atlas.h"
#include "desktop/icons.h"
#include "desktop/ui_batch.h"
#include "engine/palette.h"
#include "engine/widgets.h"

namespace fw {
class Runtime;
class GameObject;
}  // namespace fw

namespace fw::desktop {

// Where a slider's track and handle sit inside its rectangle (any units): the handle's centre
// travels along the track, which stops half a handle short of each end.
struct SliderGeometry {
    Rect track;
    float handle = 0.0f;
};
SliderGeometry LayoutSlider(const Rect& rect);

class UiPainter {
public:
    explicit UiPainter(const FontAtlas& font);

    // Every enabled canvas of the runtime, bottom first (see widgets.h for the order).
    void PaintCanvases(Runtime& runtime, glm::vec2 screenSize, const glm::mat4& viewProjection,
                       UiBatch& batch);

    // Text of `size` units centred vertically in `rect`, wrapped to its width.
    void DrawText(UiBatch& batch, const Rect& rect, std::string_view text, float size,
                  const Color& color, Text::Align align);
    // Corner radius the painter gives an image of this size and sprite.
    static float CornerRadius(const Rect& rect, std::string_view sprite);
    int canvasesPainted() const { return canvasesPainted_; }

private:
    struct Tint {
        bool disabled = false;
        bool pressed = false;
        float alpha = 1.0f;  // of the canvas groups above
    };
    // Feedback motion of the elements above, p -> p * scale + offset in canvas units.
    struct Motion {
        float scale = 1.0f;
        glm::vec2 offset{0.0f};
        Rect Map(const Rect& r) const {
            return Rect{r.min * scale + offset, r.max * scale + offset};
        }
        Motion Then(const GameObject& element, const Rect& rect) const;
    };
    void Visit(const GameObject& object, const Rect& rect, Tint tint, Motion motion);
    void PaintIcon(const SpriteIcon& icon, const Rect& rect, const Color& color);
    void PaintSlider(const Slider& slider, const Rect& rect, bool hasImage, Tint tint);
    void PaintDropdown(const Dropdown& dropdown, const Rect& rect, bool hasImage, Tint tint);
    static Color Apply(const Color& c, Tint tint, bool text = false);

    const FontAtlas& font_;
    std::vector<Canvas*> order_;
    const Canvas* rootCanvas_ = nullptr;  // the canvas being painted
    glm::vec2 screenSize_{0.0f};
    std::vector<TextLine> lines_;
    UiBatch* batch_ = nullptr;
    const Button* pressed_ = nullptr;
    int canvasesPainted_ = 0;
};

}  // namespace fw::desktop
