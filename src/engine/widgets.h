// Interface widgets, their layout on screen and the pointer raycast against them.
//
// Layout: a screen-space canvas scales its reference resolution to fit inside the screen,
// scale = min(screenW / refW, screenH / refH), so the whole reference layout stays visible and
// the longer side gains room (anchors pin elements to the edges). Canvas units are reference
// pixels with the origin at the bottom left, like screen points. A world-space canvas is a
// rectangle centred on its object (its RectTransform's sizeDelta, or the reference resolution),
// `worldScale` world units per reference pixel, placed by the object's world matrix; its screen
// rectangles are the projected corners' bounding boxes through the main camera.
//
// Order, bottom to top: world canvases (by sortingOrder, then nearer the camera), then screen
// canvases (by sortingOrder); equal keys keep the order they were enabled in. Inside a canvas,
// elements draw depth first: a parent below its children, earlier siblings below later ones.
// Below a canvas's root, an element's transform scale (x) and local position (x, y, in canvas
// units) move its drawing and its children's about its rectangle's centre: feedback motion for
// animators. Layout and the raycast keep the rectangle.
// A canvas nested in another is laid out and ordered as a plain element of the outer one.
// Safe area: a screen-space canvas fits its reference resolution inside the runtime's safe
// rectangle (the screen less its insets) and lays its direct children out in it, except along
// an axis a child stretches across (anchors 0 to 1): shades and backdrops still cover the
// whole screen, while every anchored button stays clear of a notch or a home bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/render.h"

namespace fw {

class Runtime;
class GameObject;

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Half-open, so elements sharing an edge never both contain a point on it.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
};

// Screen edges the interface keeps clear of, in screen pixels.
struct ScreenInsets {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;
    bool operator==(const ScreenInsets&) const = default;
};

// The part of a screen of `screenSize` pixels inside `insets`; the whole screen when the insets
// leave nothing (a page mid-resize).
Rect SafeRect(const ScreenInsets& insets, glm::vec2 screenSize);

// A canvas's reference resolution unless it sets its own: a 9:16 phone screen.
inline constexpr glm::vec2 kDefaultReferenceResolution{1080.0f, 1920.0f};

// Screen pixels per canvas unit for a reference resolution fitted into `fit` pixels; 1 when
// either is empty.
float FitScale(glm::vec2 referenceResolution, glm::vec2 fit);

// Placement of an interface element inside its parent rectangle (reference pixels). An object
// inside a canvas without one fills its parent's rectangle.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};  // pivot offset from the anchors' reference point
    glm::vec2 sizeDelta{100.0f};       // size beyond the distance between the anchors

    // This element's rectangle inside `parent`.
    Rect Resolve(const Rect& parent) const;
};

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpace;
    glm::vec2 referenceResolution = kDefaultReferenceResolution;
    int sortingOrder = 0;
    // World-space canvases: world units per reference pixel.
    float worldScale = 0.01f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Screen pixels per canvas unit of a screen-space canvas.
    float ScaleFactor(glm::vec2 screenSize) const;
    // The canvas's own rectangle in canvas units.
    Rect RootRect(glm::vec2 screenSize) const;
    // The rectangle a direct child of the canvas is laid out in (see the safe area above).
    Rect ChildFrame(const GameObject& child, glm::vec2 screenSize) const;
    // Where `child` of `parent` (the canvas's object or an element under it) lies in canvas
    // units, `parent` lying at `parentRect`: the walk every drawing and hit test takes.
    Rect LayoutChild(const GameObject& parent, const GameObject& child, const Rect& parentRect,
                     glm::vec2 screenSize) const;
    // The safe rectangle of a screen of this size, in screen pixels.
    Rect SafeScreenRect(glm::vec2 screenSize) const;
    // World position of a point in canvas units of a world-space canvas.
    glm::vec3 CanvasToWorld(glm::vec2 canvasPoint) const;
};

// Fades an element and everything under it: the alpha multiplies theirs when drawn.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
};

class Graphic : public Component {
public:
    Color color{1.0f};
    bool raycastTarget = true;
};

class Text final : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    enum class Align { Left, Center, Right } alignment = Align::Center;
};

class Image final : public Graphic {
public:
    std::string sprite;
    float fillAmount = 1.0f;
};

// Clicked by a press and a release over it (the topmost element hit, or one of its children);
// a press that starts over it is forgotten when it is disabled. Such a tap on a button that is
// not interactable runs nothing and counts as a locked tap (UiSystem::lockedTaps).
class Button final : public Component {
public:
    bool interactable = true;
    std::function<void()> onClick;
    // Clicks that ran (while interactable).
    int clickCount() const { return clickCount_; }
    // Runs the click handler when interactable (as a tap on it would). The handler may
    // replace onClick.
    void Click();

    void OnDisable() override;

private:
    int clickCount_ = 0;
};

// Both value setters clamp into range and notify only when the value changes.
class Slider final : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    std::function<void(float)> onValueChanged;
    void SetValue(float v);
};

class Dropdown : public Component {
public:
    std::vector<std::string> options;
    int value = 0;
    std::function<void(int)> onValueChanged;
    void SetValue(int v);
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    int layer = 0;
    int depth = 0;  // larger is nearer the viewer
};

class UiSystem {
public:
    UiSystem();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Active raycast-target graphics under a screen point, topmost first.
    void Raycast(glm::vec2 screenPoint, glm::vec2 screenSize,
                 std::vector<RaycastResult>& out) const;
    // Delivers button clicks: press and release over the same interactable button.
    void Step(Runtime& runtime);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Outermost canvases in drawing order, bottom first.
    void SortedCanvases(glm::vec2 screenSize, std::vector<Canvas*>& out) const;
    Button* pressed() const { return pressed_; }
    // The button whose click handler is running; nullptr outside one.
    Button* clicking() const { return clicking_; }
    // Taps on buttons that were not interactable (locked), counted, and the latest one while it
    // is still enabled.
    int lockedTaps() const { return lockedTaps_; }
    Button* lastLockedTap() const { return lockedTap_; }
    void ForgetButton(const Button* button);

    // The outermost enabled canvas on the element or above it; nullptr outside any canvas.
    static Canvas* CanvasOf(const GameObject& element);
    // The element's rectangle in its canvas's units; false outside a canvas.
    static bool CanvasRect(const GameObject& element, glm::vec2 screenSize, Rect& out);
    // The element's rectangle in screen pixels; false outside a canvas, or for a world-space
    // canvas without a main camera or with a corner behind its near plane.
    static bool ScreenRect(const GameObject& element, glm::vec2 screenSize, Rect& out);

private:
    Button* ButtonUnder(glm::vec2 screenPoint, glm::vec2 screenSize);

    std::vector<Canvas*> canvases_;
    Button* pressed_ = nullptr;
    Button* clicking_ = nullptr;
    Button* lockedTap_ = nullptr;
    int lockedTaps_ = 0;
    mutable std::vector<RaycastResult> scratch_;
    mutable std::vector<Canvas*> order_;
};

}  // namespace fw
