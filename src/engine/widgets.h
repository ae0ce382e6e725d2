// Interface widgets and the pointer raycast against them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/render.h"

namespace fw {

class Runtime;
class GameObject;

// Placement of an interface element inside its parent rectangle (reference pixels).
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpace;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    int sortingOrder = 0;
    // World-space canvases: world units per reference pixel.
    float worldScale = 0.01f;

    void OnEnable() override;
    void OnDisable() override;
};

class Graphic : public Component {
public:
    Color color{1.0f};
    bool raycastTarget = true;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    enum class Align { Left, Center, Right } alignment = Align::Center;
};

class Image : public Graphic {
public:
    std::string sprite;
    float fillAmount = 1.0f;
};

class Button : public Component {
public:
    bool interactable = true;
    std::function<void()> onClick;
    int clickCount() const { return clickCount_; }
    // Runs the click handler when interactable (as a tap on it would).
    void Click();

private:
    int clickCount_ = 0;
};

class Slider : public Component {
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
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Interface elements under a screen point, topmost first.
    void Raycast(glm::vec2 screenPoint, glm::vec2 screenSize,
                 std::vector<RaycastResult>& out) const;
    // Delivers button clicks: press and release over the same interactable button.
    void Step(Runtime& runtime);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    std::vector<Canvas*> canvases_;
    Button* pressed_ = nullptr;
    mutable std::vector<RaycastResult> scratch_;
};

}  // namespace fw
