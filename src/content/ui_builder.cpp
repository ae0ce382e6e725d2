// Interface object helpers.
#include "content/ui_builder.h"

#include <string>

namespace fw::content {

// Creates interface objects in layers of helpers: Panel, Label and ButtonBox each start from Rect
// and add their widgets to it. A tree begins with Canvas, which sets the UI layer; Rect and
// Stretch copy the layer of their parent, so everything below a canvas inherits it. The returned
// references let the caller go on adjusting what was built.
GameObject& UiBuilder::Canvas(std::string_view name) {
    GameObject& o = rt_.CreateObject(std::string(name));
    o.layer = Layers::UI;
    o.AddComponent<fw::Canvas>();
    return o;
}

GameObject& UiBuilder::Rect(GameObject& parent, std::string_view name, const Place& place) {
    GameObject& o = rt_.CreateObject(std::string(name), &parent);
    o.layer = parent.layer;
    auto& rt = o.AddComponent<RectTransform>();
    // Equal anchors pin the box to one point, so sizeDelta is its full size and position is the
    // offset of its centre.
    rt.anchorMin = place.anchor;
    rt.anchorMax = place.anchor;
    rt.pivot = glm::vec2(0.5f);
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
    return o;
}

GameObject& UiBuilder::Stretch(GameObject& parent, std::string_view name) {
    GameObject& o = rt_.CreateObject(std::string(name), &parent);
    o.layer = parent.layer;
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = glm::vec2(0.0f);
    rt.anchorMax = glm::vec2(1.0f);
    // With the anchors on opposite corners, sizeDelta is added to the parent's size; zero means an
    // exact fit.
    rt.sizeDelta = glm::vec2(0.0f);
    return o;
}

Image& UiBuilder::Panel(GameObject& parent, std::string_view name, const Place& place,
                        Color color) {
    auto& img = Rect(parent, name, place).AddComponent<Image>();
    img.color = color;
    return img;
}

Text& UiBuilder::Label(GameObject& parent, std::string_view name, const Place& place,
                       std::string_view text, int fontSize, Color color) {
    auto& t = Rect(parent, name, place).AddComponent<fw::Text>();
    t.text = std::string(text);
    t.fontSize = fontSize;
    t.color = color;
    // Keeps a label lying over a button from catching the taps meant for it.
    t.raycastTarget = false;
    return t;
}

Button& UiBuilder::ButtonBox(GameObject& parent, std::string_view name, const Place& place,
                             Color color, std::function<void()> onClick) {
    GameObject& o = Rect(parent, name, place);
    o.AddComponent<Image>().color = color;
    auto& b = o.AddComponent<fw::Button>();
    b.onClick = std::move(onClick);
    return b;
}

}  // namespace fw::content
