// The makers' ImGui panels over the game: the capture panel for recording footage and the
// hidden tuning editor, each bound to the public operations of its component in the scene.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace fw {
class CreativeScript;
class GameObject;
class Runtime;
class SpecialEditorScript;
struct Material;
}  // namespace fw

namespace fw::desktop {

// Screen pixels, origin at the top left (ImGui's convention).
struct ItemRect {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
};

class MakerPanels {
public:
    static constexpr const char* kCaptureTitle = "Capture panel";
    static constexpr const char* kEditorTitle = "Tuning editor";
    static constexpr const char* kWipeTitle = "Clear saved data?";

    // The capture panel shows only when asked for; the editor whenever its root is shown.
    MakerPanels(Runtime& runtime, bool capturePanel);
    ~MakerPanels();
    MakerPanels(const MakerPanels&) = delete;
    MakerPanels& operator=(const MakerPanels&) = delete;

    // Call between ImGui::NewFrame and ImGui::Render, outside the runtime's frame step.
    void Draw();

    // The loaded scene's capture panel, wherever it sits and whether shown or not.
    static CreativeScript* FindCapturePanel(const Runtime& runtime);
    // What the opening gesture shows and the editor's exit hides: the parent of its first page.
    static GameObject* EditorRoot(const SpecialEditorScript& editor);

    // Told after each control where it was laid out this frame; lets tests press controls.
    std::function<void(std::string_view label, const ItemRect& rect)> itemProbe;

private:
    void DrawCapture(CreativeScript& capture);
    // Last in the frame: a confirmed wipe reloads the scene from inside it.
    void DrawEditor(SpecialEditorScript& editor);
    void DrawEditorCamera(SpecialEditorScript& editor);
    // True when the wipe was confirmed; the caller runs it once the window is closed.
    bool DrawEditorScene(SpecialEditorScript& editor);
    void DrawColourTab(SpecialEditorScript& editor, int tab);
    int OpenColourTab(const SpecialEditorScript& editor) const;
    // The rows (ImGui pixels) that the scene's own editor page has controls in; false if none.
    bool SceneControlsBand(const GameObject& root, float& top, float& bottom) const;
    bool ReadColour(const SpecialEditorScript& editor, int tab, glm::vec4& out) const;
    void WriteColour(const SpecialEditorScript& editor, int tab, const glm::vec4& colour);

    bool Button(const char* label);
    bool Toggle(const char* label, bool shown, bool enabled = true);
    bool Header(const char* label, bool openAtFirst);
    bool Slider(const char* label, float& value, float min, float max, const char* format);
    void Probe(const char* label);

    Runtime& runtime_;
    bool capturePanel_;

    // Capture panel inputs: the tuning fields follow the game until edited, then wait for
    // Apply; the camera fields are applied by their buttons.
    float speedFactor_ = 1.0f, incomeFactor_ = 1.0f, priceFactor_ = 1.0f;
    bool tuningEdited_ = false;
    glm::vec3 rangeOffset_{0.0f};
    glm::vec3 turnBy_{0.0f};

    // Editor slider values; the component takes every shift and turn from its start pose, on
    // one axis at a time, so moving one axis zeroes the other two.
    uint64_t editorSeen_ = 0;  // component id of the editor last drawn; 0: none
    glm::vec3 pan_{0.0f};
    glm::vec3 turn_{0.0f};
    float gameSpeed_ = 1.0f;
    int colourTab_ = -1;  // the open colour tab when the scene has no holder for them
    // Tints of their own, so a colour change stays off objects that merely share a colour.
    std::shared_ptr<Material> groundTint_;
    std::shared_ptr<Material> lineTint_;
};

}  // namespace fw::desktop
