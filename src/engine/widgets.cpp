// Widget layout, canvas ordering, the pointer raycast and button clicks.
#include "engine/widgets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw {

// --- RectTransform ---

Rect RectTransform::Resolve(const Rect& parent) const {
    const glm::vec2 size = parent.size();
    // Anchors are fractions of the parent: in a 1080 by 1920 parent at the origin, both at 0.5
    // give aMin = aMax = (540, 960).
    const glm::vec2 aMin = parent.min + size * anchorMin;
    const glm::vec2 aMax = parent.min + size * anchorMax;
    // Equal anchors make sizeDelta the whole size; anchors 0 to 1 make it a margin, so -40 across
    // a width of 1080 leaves 1040.
    const glm::vec2 ownSize = (aMax - aMin) + sizeDelta;
    // The pivot is used twice: as the point between the anchors, and below as the point of the
    // element that lands there. With size 100, pivot 0.5 and anchors at (540, 960) the result runs
    // from (490, 910) to (590, 1010).
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Rect r;
    r.min = pivotPoint - ownSize * pivot;
    r.max = r.min + ownSize;
    return r;
}

// --- Canvas ---

void Canvas::OnEnable() {
    runtime().ui().Register(this);
}
void Canvas::OnDisable() {
    runtime().ui().Unregister(this);
}
// Unregister does nothing for a canvas that is not in the list, so running after OnDisable is
// harmless.
void Canvas::OnDestroy() {
    runtime().ui().Unregister(this);
}

Rect SafeRect(const ScreenInsets& in, glm::vec2 screenSize) {
    // A negative inset counts as zero, so the safe rectangle never reaches past the screen.
    const Rect safe{glm::vec2(std::max(in.left, 0.0f), std::max(in.bottom, 0.0f)),
                    screenSize - glm::vec2(std::max(in.right, 0.0f), std::max(in.top, 0.0f))};
    // Insets that leave nothing are ignored rather than trusted.
    if (safe.size().x <= 0.0f || safe.size().y <= 0.0f) return Rect{glm::vec2(0.0f), screenSize};
    return safe;
}

Rect Canvas::SafeScreenRect(glm::vec2 screenSize) const {
    return SafeRect(runtime().safeInsets(), screenSize);
}

float FitScale(glm::vec2 referenceResolution, glm::vec2 fit) {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float s = std::min(fit.x / referenceResolution.x, fit.y / referenceResolution.y);
    // An empty fit would give scale 0, and callers divide by the result.
    return s > 0.0f ? s : 1.0f;
}

namespace {

Rect ChildRect(const GameObject& object, const Rect& parentRect) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    return rt ? rt->Resolve(parentRect) : parentRect;
}

}  // namespace

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    return FitScale(referenceResolution, SafeScreenRect(screenSize).size());
}

// Starts from the safe area and widens it one axis at a time. For a 1080 by 2400 screen with a top
// inset of 120 and the default reference, the scale is min(1, 2280 / 1920) = 1: a plain child gets
// y from 0 to 2280, one stretched vertically gets 0 to 2400.
Rect Canvas::ChildFrame(const GameObject& child, glm::vec2 screenSize) const {
    if (renderMode != RenderMode::ScreenSpace) return RootRect(screenSize);
    const Rect safe = SafeScreenRect(screenSize);
    const float scale = FitScale(referenceResolution, safe.size());
    const Rect root{glm::vec2(0.0f), screenSize / scale};
    Rect frame{safe.min / scale, safe.max / scale};
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        for (int axis = 0; axis < 2; ++axis) {
            if (rt->anchorMin[axis] <= 0.0f && rt->anchorMax[axis] >= 1.0f) {
                frame.min[axis] = root.min[axis];
                frame.max[axis] = root.max[axis];
            }
        }
    }
    return frame;
}

Rect Canvas::LayoutChild(const GameObject& parent, const GameObject& child, const Rect& parentRect,
                         glm::vec2 screenSize) const {
    // For a direct child of the canvas object parentRect is ignored, since its frame depends on
    // the child's own anchors; deeper elements resolve against parentRect.
    return ChildRect(child, &parent == &gameObject() ? ChildFrame(child, screenSize) : parentRect);
}

Rect Canvas::RootRect(glm::vec2 screenSize) const {
    if (renderMode == RenderMode::ScreenSpace)
        return Rect{glm::vec2(0.0f), screenSize / ScaleFactor(screenSize)};
    // A world canvas takes only the size from its RectTransform, so anchors and pivot have no
    // effect here: a size of 400 by 200 gives (-200, -100) to (200, 100).
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    const glm::vec2 size = rt ? rt->sizeDelta : referenceResolution;
    return Rect{-size * 0.5f, size * 0.5f};
}

glm::vec3 Canvas::CanvasToWorld(glm::vec2 canvasPoint) const {
    // The w of 1 lets the matrix's translation apply. At worldScale 0.01 the canvas point (100, 0)
    // is 1 unit along the object's local x before its own scale.
    const glm::vec4 local(canvasPoint * worldScale, 0.0f, 1.0f);
    return glm::vec3(transform().localToWorldMatrix() * local);
}

// --- Button, Slider, Dropdown ---

void Button::Click() {
    if (!interactable) return;
    // Counted before the handler check, so a click on a button without a handler still counts.
    ++clickCount_;
    if (!onClick) return;
    // Run a moved-out handler so one that assigns onClick does not destroy itself mid-call.
    std::function<void()> handler = std::move(onClick);
    // A moved-from std::function is in an unspecified state; clearing it makes the test after the
    // call reliable. Until the handler returns, a nested Click on this button counts but runs
    // nothing.
    onClick = nullptr;
    handler();
    if (!onClick) onClick = std::move(handler);
}

void Button::OnDisable() {
    runtime().ui().ForgetButton(this);
}

void Slider::SetValue(float v) {
    // The upper bound is applied last, so maxValue wins if the two bounds are reversed.
    v = std::min(std::max(v, minValue), maxValue);
    if (v == value) return;
    // Stored before notifying, so a handler that sets the same value again returns early instead
    // of recursing.
    value = v;
    if (onValueChanged) onValueChanged(value);
}

void Dropdown::SetValue(int v) {
    // With no options the last index is held at 0, which keeps the clamp's range valid and the
    // value at 0.
    const int last = std::max(static_cast<int>(options.size()) - 1, 0);
    v = std::clamp(v, 0, last);
    if (v == value) return;
    value = v;
    if (onValueChanged) onValueChanged(value);
}

// --- UiSystem ---

namespace {

// How a canvas's units reach the screen.
struct CanvasFrame {
    const Canvas* canvas = nullptr;
    const Camera* camera = nullptr;  // world-space canvases only
    float scale = 1.0f;              // screen-space canvases only
    Rect root;
};

// Fills the frame used for hit tests and screen rectangles. It fails only for a world-space canvas
// without a main camera, which then has no place on the screen.
bool MakeFrame(const Canvas& canvas, glm::vec2 screenSize, CanvasFrame& frame) {
    frame.canvas = &canvas;
    frame.root = canvas.RootRect(screenSize);
    if (canvas.renderMode == Canvas::RenderMode::ScreenSpace) {
        frame.scale = canvas.ScaleFactor(screenSize);
        return true;
    }
    frame.camera = canvas.runtime().mainCamera();
    return frame.camera != nullptr;
}

bool ToScreen(const CanvasFrame& frame, const Rect& rect, glm::vec2 screenSize, Rect& out) {
    // MakeFrame leaves the camera null for screen-space canvases, so a null camera selects plain
    // scaling.
    if (frame.camera == nullptr) {
        out = Rect{rect.min * frame.scale, rect.max * frame.scale};
        return true;
    }
    const std::array<glm::vec2, 4> corners = {rect.min, glm::vec2(rect.max.x, rect.min.y), rect.max,
                                              glm::vec2(rect.min.x, rect.max.y)};
    // An inverted infinite box, so the first projected corner sets both bounds.
    out = Rect{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec2& corner : corners) {
        const glm::vec3 p =
            frame.camera->WorldToScreenPoint(frame.canvas->CanvasToWorld(corner), screenSize);
        // One corner in front of the near plane drops the whole element, as its projection would
        // not give a usable box.
        if (p.z < frame.camera->nearClipPlane) return false;
        out.min = glm::min(out.min, glm::vec2(p));
        out.max = glm::max(out.max, glm::vec2(p));
    }
    return true;
}

// The cast accepts classes derived from Graphic, such as Text and Image, and one enabled target
// among several components is enough.
bool IsRaycastTarget(const GameObject& object) {
    for (const auto& c : object.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->raycastTarget && g->isActiveAndEnabled()) return true;
    }
    return false;
}

// Depth-first walk in drawing order. The depth counter is shared by reference across canvases, so
// depths stay comparable between them.
struct RaycastWalk {
    const CanvasFrame& frame;
    glm::vec2 point;
    glm::vec2 screenSize;
    int& depth;
    std::vector<RaycastResult>& out;

    void Visit(GameObject& object, const Rect& rect) {
        // Counted for each visited object, hit or not, so a depth reflects drawing order and not
        // the number of hits.
        ++depth;
        Rect screen;
        if (IsRaycastTarget(object) && ToScreen(frame, rect, screenSize, screen) &&
            screen.Contains(point)) {
            out.push_back(RaycastResult{&object, object.layer, depth});
        }
        // Children are visited even when the point misses the parent, because an element may lie
        // outside its parent's rectangle. An inactive child hides its whole subtree.
        for (GameObject* child : object.children()) {
            if (child->activeSelf())
                Visit(*child, frame.canvas->LayoutChild(object, *child, rect, screenSize));
        }
    }
};

bool IsNested(const Canvas& canvas) {
    // The search starts at the parent, as starting at the object itself would find this same
    // canvas. An inactive or disabled outer canvas does not count.
    const GameObject* parent = canvas.gameObject().parent();
    const Canvas* outer = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    return outer != nullptr && outer->isActiveAndEnabled();
}

// Bottom-to-top order; see widgets.h.
bool DrawsBelow(const Canvas& a, const Canvas& b) {
    const bool aScreen = a.renderMode == Canvas::RenderMode::ScreenSpace;
    const bool bScreen = b.renderMode == Canvas::RenderMode::ScreenSpace;
    if (aScreen != bScreen) return !aScreen;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    // Screen canvases with equal sortingOrder compare as equal, which leaves them in registration
    // order.
    if (aScreen) return false;
    const Camera* camera = a.runtime().mainCamera();
    if (camera == nullptr) return false;
    const glm::vec3 eye = camera->transform().position();
    // The farther world canvas draws first, so the nearer one ends up on top.
    return glm::distance(a.transform().position(), eye) >
           glm::distance(b.transform().position(), eye);
}

// Rectangle of `object` in the units of `canvas`, on an ancestor or on the object itself.
Rect RectUnder(const GameObject& object, const Canvas& canvas, glm::vec2 screenSize) {
    const GameObject& canvasObject = canvas.gameObject();
    if (&object == &canvasObject || object.parent() == nullptr) return canvas.RootRect(screenSize);
    const GameObject& parent = *object.parent();
    return canvas.LayoutChild(parent, object, RectUnder(parent, canvas, screenSize), screenSize);
}

}  // namespace

UiSystem::UiSystem() {
    // Room for 32 entries up front, so the lists do not allocate until they outgrow it.
    canvases_.reserve(32);
    order_.reserve(32);
    scratch_.reserve(32);
}

void UiSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
        canvases_.push_back(canvas);
    }
}

void UiSystem::Unregister(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

// Drops the stored pointers, so a later release or query cannot reach a button that has been
// disabled.
void UiSystem::ForgetButton(const Button* button) {
    if (pressed_ == button) pressed_ = nullptr;
    if (lockedTap_ == button) lockedTap_ = nullptr;
}

// Each canvas moves down past those it draws below and stops at an equal one, so ties keep the
// order of canvases_. A world canvas registered after two screen canvases moves past both to the
// front.
void UiSystem::SortedCanvases(glm::vec2 screenSize, std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : canvases_) {
        if (IsNested(*c)) continue;
        // Insertion sort: stable and allocation-free for the few canvases there are.
        auto at = out.end();
        while (at != out.begin() && DrawsBelow(*c, **(at - 1))) --at;
        out.insert(at, c);
    }
}

void UiSystem::Raycast(glm::vec2 screenPoint, glm::vec2 screenSize,
                       std::vector<RaycastResult>& out) const {
    out.clear();
    SortedCanvases(screenSize, order_);
    int depth = 0;
    for (const Canvas* canvas : order_) {
        CanvasFrame frame;
        if (!MakeFrame(*canvas, screenSize, frame)) continue;
        RaycastWalk walk{frame, screenPoint, screenSize, depth, out};
        walk.Visit(canvas->gameObject(), frame.root);
    }
    // The walk collects hits bottom to top; callers expect the topmost first.
    std::reverse(out.begin(), out.end());
}

Button* UiSystem::ButtonUnder(glm::vec2 screenPoint, glm::vec2 screenSize) {
    Raycast(screenPoint, screenSize, scratch_);
    if (scratch_.empty()) return nullptr;
    // Only the topmost element receives the pointer; it goes to the nearest button above it.
    for (GameObject* o = scratch_.front().gameObject; o != nullptr; o = o->parent()) {
        Button* button = o->GetComponent<Button>();
        // A disabled button is passed over for one further up, but a non-interactable one is
        // returned so that Step can count the locked tap.
        if (button && button->isActiveAndEnabled()) return button;
    }
    return nullptr;
}

void UiSystem::Step(Runtime& runtime) {
    const InputState& input = runtime.input();
    const glm::vec2 point = input.mousePosition();
    // The press is handled before the release, so both arriving in one frame still make a click. A
    // press over no button clears pressed_.
    if (input.GetMouseButtonDown()) pressed_ = ButtonUnder(point, runtime.screenSize());
    if (!input.GetMouseButtonUp() || pressed_ == nullptr) return;
    Button* button = pressed_;
    // Cleared before the handler runs, so the press is spent whether or not it becomes a click.
    pressed_ = nullptr;
    // The raycast runs again at release, so dragging off the button, or something now covering it,
    // cancels the click.
    if (ButtonUnder(point, runtime.screenSize()) != button) return;
    if (!button->interactable) {
        lockedTap_ = button;
        ++lockedTaps_;
        return;
    }
    // Re-entry: a handler that loads a scene or clicks another button only ends this one's span.
    Button* outer = clicking_;
    clicking_ = button;
    button->Click();
    clicking_ = outer;
}

Canvas* UiSystem::CanvasOf(const GameObject& element) {
    Canvas* found = nullptr;
    // The loop does not stop at the first match: each enabled canvas higher up replaces the last,
    // leaving the outermost.
    for (const GameObject* o = &element; o != nullptr; o = o->parent()) {
        Canvas* c = o->GetComponent<Canvas>();
        if (c && c->enabled()) found = c;
    }
    return found;
}

bool UiSystem::CanvasRect(const GameObject& element, glm::vec2 screenSize, Rect& out) {
    const Canvas* canvas = CanvasOf(element);
    if (canvas == nullptr) return false;
    out = RectUnder(element, *canvas, screenSize);
    return true;
}

bool UiSystem::ScreenRect(const GameObject& element, glm::vec2 screenSize, Rect& out) {
    const Canvas* canvas = CanvasOf(element);
    if (canvas == nullptr) return false;
    CanvasFrame frame;
    if (!MakeFrame(*canvas, screenSize, frame)) return false;
    return ToScreen(frame, RectUnder(element, *canvas, screenSize), screenSize, out);
}

}  // namespace fw
