// The capture panel and the tuning editor as ImGui windows: each control calls one operation
// of its component and shows the state that operation changes.
#include "desktop/maker_panels.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <iterator>

#include <imgui.h>

#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "tools/creative_script.h"
#include "tools/special_editor_script.h"

namespace fw::desktop {
namespace {

// The editor names no line objects of its own; the factory floor names its conveyor belts so.
constexpr std::string_view kBeltName = "Belt";
constexpr float kMargin = 8.0f;
constexpr float kBelowHud = 100.0f;  // the money bar stays in view while it is switched
constexpr float kPanelWidth = 300.0f;
// An upper bound for the first size; a short display gets a lower window.
constexpr float kCaptureHeight = 440.0f;
constexpr float kBgAlpha = 0.88f;
// Leave room for the longest label beside the field.
constexpr float kCaptureItemWidth = 150.0f;
constexpr float kEditorItemWidth = 170.0f;
constexpr float kPickerWidth = 230.0f;
// Wins over the free room when the scene's controls leave very little, so the window may then
// overlap them.
constexpr float kMinEditorHeight = 160.0f;
// The index is the tab number used throughout: 0 ground, 1 line, 2 sky. It must match the order of
// the children under the editor's colour canvas.
constexpr const char* kColourTitles[] = {"Ground colour", "Line colour", "Sky colour"};

template <class T>
T* FindInScene(const Runtime& runtime) {
    // Roots are tried in order and the first match is returned, so a second component of the same
    // type goes unnoticed.
    for (const GameObject* root : runtime.roots()) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

// Visits an object before its children and tests no active flag, so hidden objects are reached
// too. `fn` is taken by reference and can gather results across calls.
template <class Fn>
void ForEachObject(GameObject& object, Fn& fn) {
    fn(object);
    for (GameObject* child : object.children()) ForEachObject(*child, fn);
}

// Looks at each object's own flag, not its parents'. Null entries are skipped and an empty list
// counts as not shown.
bool AnyShown(const std::vector<GameObject*>& objects) {
    return std::any_of(objects.begin(), objects.end(),
                       [](const GameObject* o) { return o != nullptr && o->activeSelf(); });
}

// One checkbox of the capture panel, tying a label to the state it shows and the operation it
// runs.
struct ElementToggle {
    const char* label;
    // Index into the capture component's `elements`.
    int element;
    // Takes no value: it flips the state, so it must run once per click.
    void (CreativeScript::*flip)();
    // Objects switched with the element, each by its own flag; a scene may have them and no
    // element to stand for them.
    std::vector<GameObject*> CreativeScript::*members = nullptr;
};

// The numbers must follow the order of `elements`. Only rows with a member list can work when
// their element is null.
constexpr ElementToggle kInterfaceToggles[] = {
    {"Sound button", 0, &CreativeScript::ShowHideMute},
    {"Income rate", 1, &CreativeScript::ShowHideIncome},
    {"Money", 2, &CreativeScript::ShowHideMoney},
    // The names stand on every station's sign, switched through their list.
    {"Station names", 3, &CreativeScript::ShowHideStationNames, &CreativeScript::stationNameList},
    {"Reward buttons", 4, &CreativeScript::ShowHideRewardedBts},
    {"Income reward", 5, &CreativeScript::ShowHideRewardIncome},
    {"Speed reward", 6, &CreativeScript::ShowHideRewardSpeed},
};

// Numbering carries on from the interface rows, so `elements` must reach index 11.
constexpr ElementToggle kSceneryToggles[] = {
    {"Ground", 7, &CreativeScript::ShowHideGround},
    {"Coffee ground", 8, &CreativeScript::ShowHideCoffeeGround},
    {"Cupcake ground", 9, &CreativeScript::ShowHideCupCakeGround},
    {"Spawn boxes", 10, &CreativeScript::ShowHideSpawnBox, &CreativeScript::spawnBoxList},
    {"Trucks", 11, &CreativeScript::ShowHideTrucks, &CreativeScript::truckList},
};

// Applies to the last item drawn, so call it right after the control. The "%s" keeps a percent
// sign in the text from being read as a format.
void Tooltip(const char* text) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

}  // namespace

MakerPanels::MakerPanels(Runtime& runtime, bool capturePanel)
    : runtime_(runtime), capturePanel_(capturePanel) {}

MakerPanels::~MakerPanels() = default;

// Searches the whole scene on each call and keeps no pointer, so a scene change cannot leave a
// stale one behind.
CreativeScript* MakerPanels::FindCapturePanel(const Runtime& runtime) {
    return FindInScene<CreativeScript>(runtime);
}

// The object that holds the editor's canvases. Null without a first canvas, or when that canvas
// has no parent; a non-null result therefore also proves that `canv1` is set.
GameObject* MakerPanels::EditorRoot(const SpecialEditorScript& editor) {
    return editor.canv1 != nullptr ? editor.canv1->gameObject().parent() : nullptr;
}

// Runs once per frame, inside an open ImGui frame. The capture window comes first and the editor
// last, because the editor may reload the scene and destroy the objects found here.
void MakerPanels::Draw() {
    if (capturePanel_) {
        if (CreativeScript* capture = FindCapturePanel(runtime_)) {
            // The scene keeps its panel hidden; open here it is live: the buy-sign switch acts,
            // the refresh takes the lines' own buttons, and the makers' key is on.
            GameObject& panel = capture->gameObject();
            // Tested first so that SetActive runs only on the frame that finds the panel hidden.
            if (!panel.activeSelf()) panel.SetActive(true);
            DrawCapture(*capture);
        } else {
            ImGui::SetNextWindowPos(ImVec2(kMargin, kBelowHud), ImGuiCond_FirstUseEver);
            ImGui::Begin(kCaptureTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
            ImGui::TextUnformatted("This scene has no capture panel.");
            ImGui::End();
        }
    }
    // The editor registers itself once created, which saves a walk of the scene every frame;
    // one that was never created has not taken its start pose and must not be used anyway.
    // The gesture shows the root (when remote configuration allows it); the window follows.
    SpecialEditorScript* editor = SpecialEditorScript::Instance;
    GameObject* root = editor != nullptr ? EditorRoot(*editor) : nullptr;
    if (root != nullptr && root->activeInHierarchy()) DrawEditor(*editor);
}

// --- controls ---

void MakerPanels::Probe(const char* label) {
    // Reports the rectangle of the item just drawn, so every wrapper calls it straight after its
    // control. Without a listener it costs nothing.
    if (!itemProbe) return;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    itemProbe(label, ItemRect{min.x, min.y, max.x, max.y});
}

// ImGui takes the label as the control's identity too, so two buttons in one window need different
// labels.
bool MakerPanels::Button(const char* label) {
    const bool pressed = ImGui::Button(label);
    Probe(label);
    return pressed;
}

// Returns whether the box was clicked, not its new value. The caller then flips the real state,
// and the next frame draws the box from that; if the operation changed nothing, the tick falls
// back.
bool MakerPanels::Toggle(const char* label, bool shown, bool enabled) {
    ImGui::BeginDisabled(!enabled);
    bool value = shown;
    const bool clicked = ImGui::Checkbox(label, &value);
    ImGui::EndDisabled();
    Probe(label);
    return clicked;
}

// The probe runs for a closed header as well, so it can be found and opened.
bool MakerPanels::Header(const char* label, bool openAtFirst) {
    const bool open =
        ImGui::CollapsingHeader(label, openAtFirst ? ImGuiTreeNodeFlags_DefaultOpen : 0);
    Probe(label);
    return open;
}

// True on each frame the value changes, so a drag applies many times before the mouse is released.
bool MakerPanels::Slider(const char* label, float& value, float min, float max,
                         const char* format) {
    const bool changed = ImGui::SliderFloat(label, &value, min, max, format);
    Probe(label);
    return changed;
}

// --- capture panel ---

void MakerPanels::DrawCapture(CreativeScript& capture) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(kMargin, kBelowHud), ImGuiCond_FirstUseEver);
    // On a display 500 high the window starts at 500 - 100 - 8 = 392; at 800 the cap of 440 holds.
    // Both settings apply only the first time, so the user can move and size it afterwards.
    ImGui::SetNextWindowSize(
        ImVec2(kPanelWidth, std::min(display.y - kBelowHud - kMargin, kCaptureHeight)),
        ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(kBgAlpha);
    // Begin returns false when the window is collapsed, yet End must still be called.
    if (!ImGui::Begin(kCaptureTitle)) {
        ImGui::End();
        return;
    }
    ImGui::PushItemWidth(kCaptureItemWidth);
    // A group's own flag when it has one, else its members'.
    const auto toggleRow = [&](const ElementToggle& t) {
        ImGui::TableNextColumn();
        GameObject* element = capture.elements[static_cast<size_t>(t.element)];
        const std::vector<GameObject*>* members = t.members ? &(capture.*t.members) : nullptr;
        // The list stands in only for a missing element. With no truck element and two trucks, one
        // of them shown, the box is ticked and enabled; with an empty list it is greyed out.
        const bool byMembers = element == nullptr && members != nullptr;
        if (Toggle(t.label, byMembers ? AnyShown(*members) : IsActive(element),
                   element != nullptr || (byMembers && !members->empty()))) {
            (capture.*t.flip)();
        }
    };
    // The table is begun only under an open header, and EndTable is called only when BeginTable
    // returned true. The "##" hides the name but keeps it as an identity.
    if (Header("Interface", true) && ImGui::BeginTable("##interface", 2)) {
        for (const ElementToggle& t : kInterfaceToggles) toggleRow(t);
        ImGui::TableNextColumn();
        // Has no entry in `elements`, so it cannot be a table row: the component itself is asked
        // for the state.
        if (Toggle("Buy signs", capture.upgradeButtonsShown())) capture.ShowHideUpgradeBts();
        Tooltip("Every line, station and lane sign at once");
        ImGui::EndTable();
    }
    if (Header("Scenery", true) && ImGui::BeginTable("##scenery", 2)) {
        for (const ElementToggle& t : kSceneryToggles) toggleRow(t);
        ImGui::EndTable();
    }
    if (Header("Boosts and money", true)) {
        if (Button("Income boost")) capture.ActivateIncomeBoost();
        ImGui::SameLine();
        if (Button("Speed boost")) capture.ActivateSpeedBoost();
        if (Button("+$100")) capture.AddMoney100();
        Tooltip("The buy buttons catch up at the next refresh");
        ImGui::SameLine();
        if (Button("+$1,000")) capture.AddMoney1000();
        ImGui::SameLine();
        if (Button("+$10,000")) capture.AddMoney10000();
        if (Button("Reset to $0")) capture.ResetMoney();
        ImGui::SameLine();
        if (Button("Refresh buy buttons")) capture.UpdateButtons();
    }
    if (Header("Tuning", false)) {
        // The values in force until the maker edits one; Apply hands all three over.
        if (!tuningEdited_) {
            const CreativeScript::GameParams inForce = capture.gameParams();
            speedFactor_ = inForce.gameSpeed;
            incomeFactor_ = inForce.incomeMultiply;
            priceFactor_ = inForce.priceMultiply;
        }
        // With |= the right side is evaluated even when the flag is already set, so all three
        // fields are drawn every frame. A || here would hide the later ones after an edit. The
        // limits bound dragging; a typed value can go past them.
        tuningEdited_ |= ImGui::DragFloat("Game speed", &speedFactor_, 0.05f, 0.0f, 20.0f, "%.2f");
        Probe("Game speed");
        tuningEdited_ |=
            ImGui::DragFloat("Income factor", &incomeFactor_, 0.05f, 0.0f, 100.0f, "%.2f");
        Probe("Income factor");
        tuningEdited_ |=
            ImGui::DragFloat("Price factor", &priceFactor_, 0.05f, 0.0f, 100.0f, "%.2f");
        Probe("Price factor");
        if (Button("Apply")) {
            capture.SetGameParams(speedFactor_, incomeFactor_, priceFactor_);
            // From the next frame the fields show what the component reports, including any change
            // it made to the values.
            tuningEdited_ = false;
        }
        Tooltip("A 0 counts as 1");
    }
    if (Header("Camera", false)) {
        // The three floats of the vector are edited in place, and equal limits of 0 mean no
        // limits. The offset stays after a press, so pressing again sends it again.
        ImGui::DragFloat3("Offset", &rangeOffset_.x, 0.1f, 0.0f, 0.0f, "%.1f");
        Probe("Offset");
        if (Button("Move start corner")) capture.AddCamStart(rangeOffset_);
        ImGui::SameLine();
        if (Button("Move end corner")) capture.AddCamEnd(rangeOffset_);
        ImGui::DragFloat3("Degrees", &turnBy_.x, 0.5f, 0.0f, 0.0f, "%.1f");
        Probe("Degrees");
        if (Button("Turn camera")) capture.AddCamRot(turnBy_);
        Tooltip("Adds the angles to the camera's current ones");
        Camera* camera = runtime_.mainCamera();
        // Read from the camera every frame, so changes made elsewhere show up. The black fallback
        // only fills the greyed-out control.
        Color sky = camera != nullptr ? camera->backgroundColor : Color(0.0f);
        ImGui::BeginDisabled(camera == nullptr);
        if (ImGui::ColorEdit3("Sky", &sky.r)) capture.SetSkyBoxColor(sky);
        Probe("Sky");
        ImGui::EndDisabled();
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

// --- tuning editor ---

bool MakerPanels::SceneControlsBand(const GameObject& root, float& top, float& bottom) const {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const glm::vec2 screen = runtime_.screenSize();
    // Guards the division below; the caller then lays out its window as if the scene had no
    // controls.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return false;
    // Screen pixels have their origin at the bottom left, ImGui's at the top left.
    const float scale = display.y / screen.y;
    // `top` and `bottom` are written only once a control is found, so they mean nothing when this
    // returns false.
    bool found = false;
    // A lambda cannot name itself, so it receives itself as `self` to recurse.
    auto visit = [&](const auto& self, const GameObject& o) -> void {
        // A hidden object hides its whole subtree, so the walk stops there. Parents above the root
        // are covered by the activeInHierarchy test.
        if (!o.activeSelf()) return;
        // A graphic counts only if it takes pointer hits, so plain decoration reserves no space.
        const Graphic* graphic = o.GetComponent<Image>();
        if (graphic == nullptr) graphic = o.GetComponent<Text>();
        const bool control = (graphic != nullptr && graphic->raycastTarget) ||
                             o.GetComponent<fw::Slider>() != nullptr ||
                             o.GetComponent<fw::Button>() != nullptr;
        Rect r;
        if (control && UiSystem::ScreenRect(o, screen, r)) {
            // On a display 600 high with a screen of 1200, scale is 0.5: a control at y 1000 to
            // 1100 lands at 50 to 100 from the top. The rectangle's upper edge gives the smaller
            // value, hence max for y0.
            const float y0 = display.y - r.max.y * scale;
            const float y1 = display.y - r.min.y * scale;
            top = found ? std::min(top, y0) : y0;
            bottom = found ? std::max(bottom, y1) : y1;
            found = true;
        }
        for (const GameObject* child : o.children()) self(self, *child);
    };
    if (root.activeInHierarchy()) visit(visit, root);
    return found;
}

int MakerPanels::OpenColourTab(const SpecialEditorScript& editor) const {
    // Without a colour canvas there are no flags to read, so the panel's own record decides.
    if (editor.colorCanv == nullptr) return colourTab_;
    const GameObject& holder = editor.colorCanv->gameObject();
    for (int i = 0; i < static_cast<int>(std::size(kColourTitles)); ++i) {
        // The first shown child wins, so the scene's own buttons and this window agree on the open
        // tab. The null test covers a canvas with fewer than three children.
        if (const GameObject* tab = holder.child(i); tab != nullptr && tab->activeSelf()) return i;
    }
    return -1;
}

void MakerPanels::DrawEditor(SpecialEditorScript& editor) {
    // Ids are compared, not pointers, because a new editor can be allocated where the old one was.
    if (editor.id() != editorSeen_) {
        // Another scene's editor starts from its own start pose, even at a freed one's address.
        editorSeen_ = editor.id();
        pan_ = turn_ = glm::vec3(0.0f);
        gameSpeed_ = 1.0f;
        colourTab_ = -1;
    }
    // Pinned to a right corner on the side of the screen that the scene's own editor page
    // leaves free, so none of its controls is covered; it scrolls when that side is short.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    float top = 0.0f, bottom = 0.0f;
    const bool band = SceneControlsBand(*EditorRoot(editor), top, bottom);
    // On a display 800 high, controls from 50 to 300 leave 500 below and 50 above, so the window
    // goes to the bottom with a height limit of 484. Controls from 400 to 780 leave 20 below, so
    // it goes to the top with a limit of 384. A tie goes to the bottom.
    const bool below = !band || display.y - bottom >= top;
    const float room = !band ? display.y : below ? display.y - bottom : top;
    // The last argument is the pivot: the window's own bottom or top right corner is put at this
    // point, so it grows away from that edge.
    ImGui::SetNextWindowPos(ImVec2(display.x - kMargin, below ? display.y - kMargin : kMargin),
                            ImGuiCond_Always, ImVec2(1.0f, below ? 1.0f : 0.0f));
    // Equal least and greatest widths fix the width; only the height follows the content.
    ImGui::SetNextWindowSizeConstraints(
        ImVec2(kPanelWidth, 0.0f),
        ImVec2(kPanelWidth, std::max(room - 2.0f * kMargin, kMinEditorHeight)));
    ImGui::SetNextWindowBgAlpha(kBgAlpha);
    bool open = true;
    bool wipe = false;
    if (ImGui::Begin(kEditorTitle, &open, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::PushItemWidth(kEditorItemWidth);
        if (const int tab = OpenColourTab(editor); tab >= 0) {
            DrawColourTab(editor, tab);
        } else {
            // The pages are the scene's two canvases; the first shows while its own flag is on.
            const bool firstPage = editor.canv1->gameObject().activeSelf();
            for (int page = 0; page < 2; ++page) {
                if (page == 1) ImGui::SameLine();
                // Fixed before the button is handled, so the style push and pop match even when
                // the click changes the page.
                const bool current = (page == 0) == firstPage;
                if (current) {
                    ImGui::PushStyleColor(ImGuiCol_Button,
                                          ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
                }
                // PageChange takes no target and switches to the other page, so a click on the
                // current page must be ignored.
                if (Button(page == 0 ? "Camera" : "Scene and money") && !current) {
                    editor.PageChange();
                }
                if (current) ImGui::PopStyleColor();
            }
            ImGui::Separator();
            if (firstPage) {
                DrawEditorCamera(editor);
            } else {
                // The answer is carried past End, because ImGui's window must be closed before the
                // scene reloads.
                wipe = DrawEditorScene(editor);
            }
        }
        ImGui::PopItemWidth();
    }
    ImGui::End();
    if (wipe) {
        // Reloads the scene at once: this editor and everything else found this frame are gone,
        // so it is the last thing a frame of the panels does.
        editor.ClearSavedData();
        return;
    }
    // The close button cleared `open`; the editor then leaves through its own exit.
    if (!open) editor.ExitEditor();
}

void MakerPanels::DrawEditorCamera(SpecialEditorScript& editor) {
    // The editor shifts one axis at a time from the start pose, so moving one slider zeroes the
    // other two.
    using Shift = void (SpecialEditorScript::*)(float);
    struct AxisSlider {
        const char* label;
        int axis;
        Shift apply;
    };
    // Draws three sliders over one vector, each running from -limit to limit.
    auto axisSliders = [&](glm::vec3& values, const AxisSlider(&sliders)[3], float limit,
                           const char* format) {
        for (const AxisSlider& a : sliders) {
            if (!Slider(a.label, values[a.axis], -limit, limit, format)) continue;
            // With pan_ at (5, 0, 0), moving Y to 3 leaves (0, 3, 0) and calls CamYChange(3). The
            // sliders thus show the single shift that is in force.
            const float kept = values[a.axis];
            values = glm::vec3(0.0f);
            values[a.axis] = kept;
            std::invoke(a.apply, editor, kept);
        }
    };
    ImGui::TextDisabled("Pan range shift");
    static constexpr AxisSlider kPan[3] = {{"Pan X", 0, &SpecialEditorScript::CamXChange},
                                           {"Pan Y", 1, &SpecialEditorScript::CamYChange},
                                           {"Pan Z", 2, &SpecialEditorScript::CamZChange}};
    axisSliders(pan_, kPan, 20.0f, "%.1f");
    ImGui::TextDisabled("Turn from the start angles");
    static constexpr AxisSlider kTurn[3] = {{"Turn X", 0, &SpecialEditorScript::CamRotX},
                                            {"Turn Y", 1, &SpecialEditorScript::CamRotY},
                                            {"Turn Z", 2, &SpecialEditorScript::CamRotZ}};
    axisSliders(turn_, kTurn, 180.0f, "%.0f deg");
    ImGui::Separator();
    // The editor's own camera comes before the scene's main one. The colour functions choose the
    // same way, so the whole window acts on one camera.
    Camera* camera = editor.main != nullptr ? editor.main : runtime_.mainCamera();
    // A copy taken from the camera each frame; only CamFovChange makes a move of the slider last.
    float fov = camera != nullptr ? camera->fieldOfView : editor.camDefaultFov;
    ImGui::BeginDisabled(camera == nullptr);
    if (Slider("Field of view", fov, 10.0f, 120.0f, "%.0f deg")) editor.CamFovChange(fov);
    ImGui::EndDisabled();
    // gameSpeed_ is the window's own record and is not read back, which is why a new editor or a
    // reset must set it to 1.
    if (Slider("Game speed", gameSpeed_, 0.0f, 5.0f, "%.2f")) editor.GameSpeedChane(gameSpeed_);
    ImGui::Separator();
    if (Button("Ground colour")) {
        editor.GroundColorTab();
        // Matters where there is no colour canvas: OpenColourTab then returns this number.
        colourTab_ = 0;
    }
    ImGui::SameLine();
    if (Button("Line colour")) {
        editor.LineColorTab();
        colourTab_ = 1;
    }
    ImGui::SameLine();
    if (Button("Sky colour")) {
        editor.SkyBoxTab();
        colourTab_ = 2;
    }
    ImGui::Separator();
    if (Button("Reset to defaults")) {
        editor.ResetToDefaults();
        // The sliders measure shifts from the start pose, so they return to zero along with it.
        pan_ = turn_ = glm::vec3(0.0f);
        gameSpeed_ = 1.0f;
    }
    Tooltip("Camera pose, range, field of view and game speed as at start");
}

// Returns true only on the frame the wipe is confirmed. The wipe itself is left to the caller,
// since it destroys `editor`.
bool MakerPanels::DrawEditorScene(SpecialEditorScript& editor) {
    // Without a ground object the box is unticked and cannot be clicked, so the operation is not
    // called.
    if (Toggle("Ground", editor.ground != nullptr && editor.ground->activeSelf(),
               editor.ground != nullptr)) {
        editor.ShowHideGround();
    }
    if (Toggle("Surroundings", editor.env != nullptr && editor.env->activeSelf(),
               editor.env != nullptr)) {
        editor.ShowHideEnv();
    }
    if (Toggle("Interface", editor.isUiOpen, !editor.uiElements.empty())) editor.HideUI();
    ImGui::Separator();
    if (Button("+$100,000")) editor.Add100000Money();
    ImGui::SameLine();
    if (Button("+$1,000,000,000")) editor.Add10000Money();
    if (Button("Clear money")) editor.ClearMoney();
    ImGui::Separator();
    // OpenPopup only marks the dialog as open. BeginPopupModal must be reached every frame to draw
    // it, under the same name and in the same window.
    if (Button("Clear saved data...")) ImGui::OpenPopup(kWipeTitle);
    bool wipe = false;
    if (ImGui::BeginPopupModal(kWipeTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted("Deletes the progress of every factory and restarts this one.");
        ImGui::TextUnformatted("This cannot be undone.");
        if (Button("Clear everything")) {
            // Only noted here, as the popup and the window around it are still being built.
            wipe = true;
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (Button("Cancel")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    return wipe;
}

void MakerPanels::DrawColourTab(SpecialEditorScript& editor, int tab) {
    ImGui::TextUnformatted(kColourTitles[tab]);
    Color colour(1.0f);
    // When nothing is found `colour` stays white, and the picker is drawn but disabled.
    const bool found = ReadColour(editor, tab, colour);
    ImGui::BeginDisabled(!found);
    ImGui::SetNextItemWidth(kPickerWidth);
    // The picker edits three floats starting at `r`, so alpha is left alone. It reports each frame
    // of a drag, and WriteColour then runs each time.
    if (ImGui::ColorPicker3("##colour", &colour.r,
                            ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_DisplayRGB)) {
        WriteColour(editor, tab, colour);
    }
    Probe("Picker");
    ImGui::EndDisabled();
    if (!found) ImGui::TextDisabled("Nothing in this scene takes this colour.");
    if (Button("Done")) {
        editor.CloseColorTab();
        // Clears the window's own record too; otherwise the tab would stay open in a scene without
        // a colour canvas.
        colourTab_ = -1;
    }
}

// `out` is written only when the result is true.
bool MakerPanels::ReadColour(const SpecialEditorScript& editor, int tab, Color& out) const {
    const MeshRenderer* renderer = nullptr;
    switch (tab) {
        case 0:
            if (editor.ground != nullptr) {
                renderer = editor.ground->GetComponentInChildren<MeshRenderer>(true);
            }
            break;
        case 1: {
            auto find = [&](GameObject& o) {
                // Keeps the first belt that has a renderer. A belt without one leaves the pointer
                // null, so the search goes on.
                if (renderer == nullptr && o.name == kBeltName) {
                    renderer = o.GetComponent<MeshRenderer>();
                }
            };
            for (GameObject* root : runtime_.roots()) {
                if (renderer == nullptr) ForEachObject(*root, find);
            }
            break;
        }
        default: {
            const Camera* camera = editor.main != nullptr ? editor.main : runtime_.mainCamera();
            if (camera == nullptr) return false;
            out = camera->backgroundColor;
            return true;
        }
    }
    if (renderer == nullptr || renderer->sharedMaterial == nullptr) return false;
    // After a write this is the shared tint, so the picker reads back the colour it set.
    out = renderer->sharedMaterial->color;
    return true;
}

void MakerPanels::WriteColour(const SpecialEditorScript& editor, int tab, const Color& colour) {
    if (tab == 2) {
        Camera* camera = editor.main != nullptr ? editor.main : runtime_.mainCamera();
        // Alpha is set to 1 whatever the picker's colour holds.
        if (camera != nullptr) camera->backgroundColor = Color(colour.r, colour.g, colour.b, 1.0f);
        return;
    }
    // A reference to the member, so the material made below is kept and used again on later
    // writes.
    std::shared_ptr<Material>& tint = tab == 0 ? groundTint_ : lineTint_;
    // A material of the panel's own takes the colour. Editing the scene's material instead would
    // also recolour other objects that share it.
    if (tint == nullptr) tint = std::make_shared<Material>(Material{kColourTitles[tab], colour});
    tint->color = colour;
    auto apply = [&](GameObject& o) {
        // Belts are picked by name across the whole scene, while for the ground everything under
        // its object is tinted.
        if (tab == 1 && o.name != kBeltName) return;
        if (MeshRenderer* r = o.GetComponent<MeshRenderer>(); r != nullptr) {
            // Assigned on every write, so objects that appeared since the last change take the
            // tint too.
            r->sharedMaterial = tint;
        }
    };
    if (tab == 0) {
        if (editor.ground != nullptr) ForEachObject(*editor.ground, apply);
    } else {
        for (GameObject* root : runtime_.roots()) ForEachObject(*root, apply);
    }
}

}  // namespace fw::desktop
