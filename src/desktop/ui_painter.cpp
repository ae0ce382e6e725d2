// Widget drawing: canvas transforms, the depth-first walk and each widget's geometry.
#include "desktop/ui_painter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw::desktop {
namespace {

// Walks the object tree of each enabled canvas depth first and turns its widgets into quads of a
// UiBatch. PaintCanvases sets the batch transform for a canvas and stores the batch, canvas,
// screen size and pressed button in members, which Visit and the widget painters then read. Visit
// hands tint and motion down by value, so an element's state reaches its descendants but not its
// siblings. Later quads cover earlier ones: images and texts come first, then a slider or
// dropdown, then the children. DrawText takes its batch as an argument and does not depend on the
// walk.
bool Contains(std::string_view s, std::string_view word) {
    return s.find(word) != std::string_view::npos;
}

// Moves without resizing. Y grows upwards here, so callers pass a negative y to move something
// down.
Rect Offset(const Rect& r, glm::vec2 d) {
    return Rect{r.min + d, r.max + d};
}

}  // namespace

// Painting works from this layout alone. A 200 by 20 rectangle at the origin gets a handle of 17
// and a track from x 8.5 to 191.5 and y 7 to 13, so the handle touches the rectangle's edge at
// both extremes.
SliderGeometry LayoutSlider(const Rect& rect) {
    const float h = rect.size().y;
    SliderGeometry g;
    g.handle = h * 0.85f;
    const float track = h * 0.3f;
    g.track = Rect{glm::vec2(rect.min.x + g.handle * 0.5f, rect.center().y - track * 0.5f),
                   glm::vec2(rect.max.x - g.handle * 0.5f, rect.center().y + track * 0.5f)};
    return g;
}

// The atlas is held by reference and must outlive the painter.
UiPainter::UiPainter(const FontAtlas& font) : font_(font) {
    order_.reserve(32);
    lines_.reserve(16);
}

float UiPainter::CornerRadius(const Rect& rect, std::string_view sprite) {
    const float shortSide = std::min(rect.size().x, rect.size().y);
    if (Contains(sprite, "circle") || Contains(sprite, "round") || Contains(sprite, "dot")) {
        return shortSide * 0.5f;
    }
    // Proportional for small plates and capped for large ones: a short side of 60 gives 13.2,
    // while 100 would give 22 and is held to 18.
    return std::min(18.0f, shortSide * 0.22f);
}

// The disabled palette replaces the colour first, then a press darkens the result without touching
// its alpha, and the group fade multiplies alpha last.
Color UiPainter::Apply(const Color& c, Tint tint, bool text) {
    Color out = c;
    if (tint.disabled) out = text ? palette::LockedText(c) : palette::LockedPlate(c);
    if (tint.pressed) out = Color(glm::vec3(out) * 0.82f, out.a);
    out.a *= tint.alpha;  // a fading canvas group
    return out;
}

// Composes the element's own scale and shift with the motion inherited from above. Only
// localScale.x is read, so scaling is uniform.
UiPainter::Motion UiPainter::Motion::Then(const GameObject& element, const Rect& rect) const {
    const Transform& t = element.transform;
    const float k = t.localScale.x;
    const glm::vec2 d(t.localPosition.x, t.localPosition.y);
    if (k == 1.0f && d == glm::vec2(0.0f)) return *this;
    // About the element's centre c: p -> c + (p - c) * k + d, then this motion.
    const glm::vec2 c = rect.center();
    // The inner motion applies first, so its offset is scaled by the outer one. With no outer
    // motion, centre (100, 50), k = 0.9 and d = 0, the offset is (10, 5), and the centre maps to
    // (90, 45) + (10, 5), which is where it was.
    return Motion{scale * k, (c * (1.0f - k) + d) * scale + offset};
}

void UiPainter::PaintCanvases(Runtime& runtime, glm::vec2 screenSize,
                              const glm::mat4& viewProjection, UiBatch& batch) {
    batch_ = &batch;
    canvasesPainted_ = 0;
    const UiSystem& ui = runtime.ui();
    // Null while the mouse button is up, so no button then compares equal in Visit.
    pressed_ = runtime.input().GetMouseButton() ? ui.pressed() : nullptr;
    ui.SortedCanvases(screenSize, order_);
    // Origin at the bottom left with y upwards, in screen units.
    const glm::mat4 screenProjection =
        glm::ortho(0.0f, screenSize.x, 0.0f, screenSize.y, -1.0f, 1.0f);
    for (const Canvas* canvas : order_) {
        if (!canvas->isActiveAndEnabled()) continue;
        const Rect root = canvas->RootRect(screenSize);
        if (canvas->renderMode == Canvas::RenderMode::ScreenSpace) {
            // Scales canvas units to screen units, so everything below can be laid out in the
            // canvas's own units.
            const float s = canvas->ScaleFactor(screenSize);
            batch.SetTransform(glm::scale(screenProjection, glm::vec3(s, s, 1.0f)), false);
        } else {
            // Without a main camera world canvases are skipped and not counted, while screen
            // canvases are still painted.
            if (runtime.mainCamera() == nullptr) continue;
            // worldScale is applied before the object's matrix, turning canvas units into the
            // object's local units. Depth is left unscaled.
            const glm::mat4 model =
                glm::scale(canvas->transform().localToWorldMatrix(),
                           glm::vec3(canvas->worldScale, canvas->worldScale, 1.0f));
            batch.SetTransform(viewProjection * model, true);
        }
        // The root's own transform already places a world canvas.
        rootCanvas_ = canvas;
        screenSize_ = screenSize;
        Visit(canvas->gameObject(), root, Tint{}, Motion{});
        ++canvasesPainted_;
    }
}

// The layout rectangle comes in without motion, and only the mapped copy is drawn. Both are
// needed, because children are laid out from the unmoved one and get the motion separately.
void UiPainter::Visit(const GameObject& object, const Rect& layout, Tint tint, Motion motion) {
    const Rect rect = motion.Map(layout);
    const Button* button = object.GetComponent<Button>();
    if (button != nullptr && button->enabled()) {
        // Once set, both flags stay set for the whole subtree, so a button's label and icons
        // change along with its plate.
        tint.disabled = tint.disabled || !button->interactable;
        tint.pressed = tint.pressed || (button == pressed_ && button->interactable);
    }
    const Slider* slider = nullptr;
    const Dropdown* dropdown = nullptr;
    bool hasImage = false;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>();
        group != nullptr && group->enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
        tint.alpha *= group->alpha;
    }
    // Alpha can't recover further down, so the whole subtree is skipped.
    if (tint.alpha <= 0.0f) return;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            hasImage = true;
            // An empty fill draws nothing but has already set hasImage, so a slider or dropdown
            // here still leaves out its own background.
            if (image->fillAmount <= 0.0f) continue;
            // An icon replaces the plate entirely, with no lip, corner radius or partial fill.
            if (const SpriteIcon* icon = FindSpriteIcon(image->sprite)) {
                PaintIcon(*icon, rect, Apply(image->color, tint));
                continue;
            }
            Rect r = rect;
            const float radius = CornerRadius(rect, image->sprite);
            if (button != nullptr && image->color.a > 0.5f) {
                // A game button sits on a darker lip and sinks onto it when pressed.
                const float lip = std::min(8.0f, rect.size().y * 0.08f);
                // A button 50 high has a lip of 4. Released, a darker copy is drawn 4 units lower
                // and the plate covers it; pressed, the plate drops by 2.4 and the copy is left
                // out.
                if (tint.pressed) {
                    r = Offset(r, glm::vec2(0.0f, -lip * 0.6f));
                } else {
                    Color edge = Apply(image->color, tint);
                    edge = Color(glm::vec3(edge) * 0.62f, edge.a);
                    batch_->AddRect(Offset(r, glm::vec2(0.0f, -lip)), edge, radius);
                }
            }
            // Cuts from the right after the radius was taken from the full size, so corners don't
            // change as the bar fills. A width of 200 at 0.25 leaves 50.
            if (image->fillAmount < 1.0f) r.max.x = r.min.x + r.size().x * image->fillAmount;
            batch_->AddRect(r, Apply(image->color, tint), radius);
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            Rect r = rect;
            if (tint.pressed)
                r = Offset(r, glm::vec2(0.0f, -std::min(8.0f, rect.size().y * 0.05f)));
            // The rectangle is already mapped by the motion, so the font size needs the same scale
            // to match it.
            DrawText(*batch_, r, text->text, static_cast<float>(text->fontSize) * motion.scale,
                     Apply(text->color, tint, true), text->alignment);
        } else if (auto* s = dynamic_cast<const Slider*>(c.get())) {
            slider = s;
        } else if (auto* d = dynamic_cast<const Dropdown*>(c.get())) {
            dropdown = d;
        }
    }
    // Painted after the loop because hasImage is known only once all components have been seen,
    // whatever their order.
    if (slider != nullptr) PaintSlider(*slider, rect, hasImage, tint);
    if (dropdown != nullptr) PaintDropdown(*dropdown, rect, hasImage, tint);
    for (const GameObject* child : object.children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        // Placed from the unmoved layout; using rect would apply the parent's motion twice.
        const Rect childRect = rootCanvas_->LayoutChild(object, *child, layout, screenSize_);
        Visit(*child, childRect, tint, motion.Then(*child, childRect));
    }
}

void UiPainter::PaintIcon(const SpriteIcon& icon, const Rect& rect, const Color& color) {
    // Square and centred, whatever the rectangle's shape.
    const float side = std::min(rect.size().x, rect.size().y);
    const glm::vec2 half(side * 0.5f);
    const Rect box{rect.center() - half, rect.center() + half};
    // Brings a shape baked at kIconPixels to the side of the box.
    const float scale = side / static_cast<float>(FontAtlas::kIconPixels);
    auto shade = [&color](float s) { return Color(glm::vec3(color) * s, color.a); };
    // Layers are stacked in array order, each with its own shade of the one tint, and any text
    // goes on top.
    for (int i = 0; i < icon.layerCount; ++i) {
        const SpriteIcon::Layer& layer = icon.layers[static_cast<size_t>(i)];
        batch_->AddGlyph(font_.Icon(layer.shape), box.min, scale, shade(layer.shade));
    }
    if (!icon.text.empty()) {
        DrawText(*batch_, box, icon.text, side * icon.textSize, shade(icon.textShade),
                 Text::Align::Center);
    }
}

void UiPainter::PaintSlider(const Slider& slider, const Rect& rect, bool hasImage, Tint tint) {
    const SliderGeometry g = LayoutSlider(rect);
    const Rect& track = g.track;
    const float handle = g.handle;
    const float trackHeight = track.size().y;
    if (!hasImage) batch_->AddRect(track, Apply(palette::kSliderTrack, tint), trackHeight * 0.5f);
    const float span = slider.maxValue - slider.minValue;
    // An empty or reversed range puts the handle at the start instead of dividing by zero. A value
    // of 2.5 between 0 and 10 gives 0.25.
    const float t =
        span > 0.0f ? std::clamp((slider.value - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
    Rect fill = track;
    fill.max.x = track.min.x + track.size().x * t;
    if (fill.size().x > 0.5f)
        batch_->AddRect(fill, Apply(palette::kSliderFill, tint), trackHeight * 0.5f);
    // The knob is centred on the end of the fill, even when the fill is too short to be drawn.
    const glm::vec2 c(fill.max.x, track.center().y);
    const Rect knob{c - glm::vec2(handle * 0.5f), c + glm::vec2(handle * 0.5f)};
    batch_->AddRect(Offset(knob, glm::vec2(0.0f, -handle * 0.08f)), palette::kWidgetShadow,
                    handle * 0.5f, handle * 0.15f);
    batch_->AddRect(knob, Apply(palette::kSliderHandle, tint), handle * 0.5f);
}

void UiPainter::PaintDropdown(const Dropdown& dropdown, const Rect& rect, bool hasImage,
                              Tint tint) {
    const float h = rect.size().y;
    if (!hasImage) {
        batch_->AddRect(Offset(rect, glm::vec2(0.0f, -h * 0.06f)), palette::kWidgetShadow,
                        h * 0.25f, h * 0.1f);
        batch_->AddRect(rect, Apply(palette::kListPanel, tint), h * 0.25f);
    }
    const float pad = h * 0.3f;
    const float textSize = h * 0.45f;
    // An index outside the options leaves the label blank; the caret is still drawn.
    if (dropdown.value >= 0 && dropdown.value < static_cast<int>(dropdown.options.size())) {
        // The label stops short of the caret. At height 40 it ends 36 units from the right edge
        // and the caret box starts at 32, leaving a gap of 4.
        Rect label{rect.min + glm::vec2(pad, 0.0f), rect.max - glm::vec2(pad + h * 0.6f, 0.0f)};
        DrawText(*batch_, label, dropdown.options[dropdown.value], textSize,
                 Apply(palette::kListText, tint), Text::Align::Left);
    }
    Rect caret{glm::vec2(rect.max.x - pad - h * 0.5f, rect.min.y),
               glm::vec2(rect.max.x - pad, rect.max.y)};
    DrawText(*batch_, caret, "\u25BC", textSize * 0.8f, Apply(palette::kListText, tint),
             Text::Align::Center);
}

void UiPainter::DrawText(UiBatch& batch, const Rect& rect, std::string_view text, float size,
                         const Color& color, Text::Align align) {
    if (text.empty() || size <= 0.0f || color.a <= 0.0f) return;
    float scale = size / FontAtlas::kBakePixels;
    // Layout measures in baked pixels, so the width is divided by the scale. It fills lines_,
    // which is reused between calls and holds only the latest text.
    font_.Layout(text, rect.size().x / scale, lines_);
    // A word too long for its plate ("INSPECTOR" on a name plate) shrinks until it fits
    // instead of spilling over the edges.
    float widest = 0.0f;
    for (const TextLine& line : lines_) widest = std::max(widest, line.width * scale);
    if (widest > rect.size().x && widest > 0.0f) {
        // A widest line of 125 on a plate of 100 shrinks the scale to 0.8 of itself. Lines are
        // then broken again, because the smaller text has more room in baked pixels.
        scale *= rect.size().x / widest;
        font_.Layout(text, rect.size().x / scale, lines_);
    }
    const float lineHeight = font_.lineHeight() * scale;
    const float boxHeight = (font_.ascent() - font_.descent()) * scale;
    const float total = boxHeight + lineHeight * static_cast<float>(lines_.size() - 1);
    // Centres the block from the top of the first line to the bottom of the last. With ascent 8,
    // descent -2, line height 12 and two lines about y = 0, the total is 22, the baselines are 3
    // and -9, and the text spans 11 to -11.
    float baseline = rect.center().y + total * 0.5f - font_.ascent() * scale;
    for (const TextLine& line : lines_) {
        const float width = line.width * scale;
        float x = rect.min.x;
        if (align == Text::Align::Center)
            x = rect.center().x - width * 0.5f;
        else if (align == Text::Align::Right)
            x = rect.max.x - width;
        glm::vec2 pen(x, baseline);
        // Reset for each line, so its first glyph is not kerned against the end of the line
        // before.
        char32_t prev = 0;
        size_t i = line.begin;
        while (i < line.end) {
            // Also moves i past the bytes it read, which is what advances this loop.
            const char32_t cp = NextCodePoint(text, i);
            if (prev != 0) pen.x += font_.Kerning(prev, cp) * scale;
            const Glyph& g = font_.Get(cp);
            batch.AddGlyph(g, pen, scale, color);
            // Advances even when AddGlyph added no quad, which is how blanks take up room.
            pen.x += g.advance * scale;
            prev = cp;
        }
        baseline -= lineHeight;
    }
}

}  // namespace fw::desktop
