// Line fields, office departments, upgrade categories, the next factory's button and door, and
// the scene's controllers (drag input, adverts, maker tools), each laid out as its component
// reads it.
#include "content/progress_builder.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "ads/ad_manager_script.h"
#include "camera/cam_scroll_script.h"
#include "content/factory_builder.h"
#include "content/scene_kit.h"
#include "content/ui_builder.h"
#include "core/game_script.h"
#include "engine/physics.h"
#include "production/fake_field_manager.h"
#include "production/production_station_script.h"
#include "progression/building_script.h"
#include "progression/department_script.h"
#include "progression/factory_change_script.h"
#include "progression/factory_unlock_field_script.h"
#include "progression/in_game_upgrade_system.h"
#include "progression/new_factory_bt_script.h"
#include "tools/creative_script.h"
#include "tools/editor_script.h"
#include "tools/special_editor_script.h"
#include "tools/specical_editor_helper_script.h"
#include "ui/ui_manager.h"

namespace fw::content {
namespace {

using namespace palette;

constexpr float kSignScale = 0.0072f;
// Cap height of a price about 1/55 of the screen at the opening view.
constexpr int kPriceFont = 68;

GameObject& Hand(Runtime& rt, MaterialCache& mats, GameObject& parent, glm::vec3 at) {
    GameObject& hand = rt.CreateObject("Hand", &parent);
    hand.transform.localPosition = at;
    Shape(rt, hand, "Finger", PrimitiveMesh::Cube, {0.0f, 0.6f, 0.0f}, {0.18f, 0.7f, 0.18f},
          mats.Get(kGold));
    Shape(rt, hand, "Palm", PrimitiveMesh::Cube, {0.0f, 1.1f, 0.0f}, {0.45f, 0.4f, 0.25f},
          mats.Get(kGold));
    hand.SetActive(false);
    return hand;
}

void BuildField(Runtime& rt, UiBuilder& ui, MaterialCache& mats, GameObject& parent,
                const FieldLayout& f, const FactoryLayout& layout) {
    const LineLayout* line = layout.Line(f.lineIdx);
    GameObject& o = rt.CreateObject(fmt::format("Field{}", f.lineIdx), &parent);
    o.transform.localPosition = f.position;
    auto& field = o.AddComponent<FactoryUnlockFieldScript>();
    field.factoryIdx = f.lineIdx;
    field.factory = rt.Find(LineRootName(f.lineIdx));
    field.unlockPrice = f.price;

    // Child 0: the buy button with its price; child 1: the line's name, a second button.
    const glm::vec2 size{300, 230};
    GameObject& sign = WorldCanvas(rt, o, "Sign", {0.0f, 0.03f, 0.0f},
                                   FloorSignRotation(layout.camera.yaw), size, kSignScale * 1.6f);
    FactoryUnlockFieldScript* script = &field;
    Button& buy = ui.ButtonBox(sign, "Buy", {{0.5f, 0.0f}, {0, 57}, {300, 114}}, kSignGreen,
                               [script] { script->UnlockFactory(true); });
    ui.Label(buy.gameObject(), "Price", {{0.5f, 0.5f}, {0, 0}, {290, 108}}, "$", kPriceFont, kText);
    Button& name = ui.ButtonBox(sign, "Name", {{0.5f, 1.0f}, {0, -57}, {300, 114}}, kSignDark,
                                [script] { script->UnlockFactory(true); });
    ui.Label(name.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {290, 108}},
             line != nullptr ? line->name : "New line", 40, kText);
    field.button = &sign;
    // On the screen's right of the sign, clear of its name and price.
    field.tutorialHand = &Hand(rt, mats, o, {1.5f, 0.0f, -1.5f});
}

void BuildDepartment(Runtime& rt, UiBuilder& ui, MaterialCache& mats, GameObject& parent,
                     const DepartmentLayout& d, bool first, Color color, float yaw,
                     GameScript& game) {
    GameObject& o = rt.CreateObject(fmt::format("Department {}", d.name), &parent);
    o.transform.localPosition = d.position;
    auto& dep = o.AddComponent<DepartmentScript>();
    dep.departmentName = d.name;
    dep.unlockPrice = d.price;
    dep.type = d.type;
    // Each factory's first department calls the player into its office.
    dep.focusWhenBuyable = first;

    // Child 0: the sign (buy button with its two looks, name, price).
    GameObject& sign = WorldCanvas(rt, o, "Sign", {0.0f, 0.03f, 0.0f}, FloorSignRotation(yaw),
                                   {320, 260}, kSignScale * 1.6f);
    // Its name and price sit on the sign's own plate, readable over any floor.
    sign.AddComponent<Image>().color = kSignDark;
    DepartmentScript* script = &dep;
    Button& buy = ui.ButtonBox(sign, "Buy", {{0.5f, 0.0f}, {0, 55}, {300, 100}}, kSignDark,
                               [script] { script->UnlockDepartmant(true); });
    ui.Rect(buy.gameObject(), "Face", {{0.5f, 0.5f}, {0, 0}, {300, 100}});
    for (int look = 0; look < 2; ++look) {
        Image& face =
            ui.Panel(buy.gameObject(), look == 0 ? "Locked" : "Affordable",
                     {{0.5f, 0.5f}, {0, 0}, {300, 100}}, look == 0 ? kSignGrey : kSignGreen);
        ui.Label(face.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {290, 84}}, "BUY", 52, kText);
        face.gameObject().SetActive(look == 0);
    }
    ui.Label(sign, "Name", {{0.5f, 1.0f}, {0, -40}, {320, 70}}, d.name, 44, kText);
    ui.Label(sign, "Price", {{0.5f, 0.5f}, {0, 10}, {320, 60}}, "$", kPriceFont, kGold);

    // Child 1: the building, shown once bought; its child 1 is the pointer of type 1.
    GameObject& building = rt.CreateObject("Building", &o);
    const glm::vec3 bodySize{3.2f, 2.0f, 2.6f};
    Shape(rt, building, "Body", PrimitiveMesh::Cube, {0.0f, bodySize.y * 0.5f, 0.0f}, bodySize,
          mats.Get(color));
    GameObject& pointer = rt.CreateObject("Pointer", &building);
    pointer.transform.localPosition = {0.0f, bodySize.y + 0.3f, 0.0f};
    Shape(rt, pointer, "Tip", PrimitiveMesh::Cube, {0.0f, 0.3f, 0.0f}, {0.3f, 0.6f, 0.3f},
          mats.Get(kGold));
    pointer.SetActive(false);
    // A darker roof with the department's name on it.
    const Color roof(color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.0f);
    Shape(rt, building, "Roof", PrimitiveMesh::Cube, {0.0f, bodySize.y + 0.1f, 0.0f},
          {bodySize.x + 0.3f, 0.2f, bodySize.z + 0.3f}, mats.Get(roof));
    // The name lies on the roof, where the office view looks down on it.
    GameObject& plate = WorldCanvas(rt, building, "Plate", {0.0f, bodySize.y + 0.22f, 0.0f},
                                    FloorSignRotation(yaw), {380, 110}, kSignScale * 1.6f);
    plate.AddComponent<Image>().color = kSignDark;
    ui.Label(plate, "Label", {{0.5f, 0.5f}, {0, 0}, {380, 110}}, d.name, 52, kText);
    auto& box = building.AddComponent<BoxCollider>();
    box.center = {0.0f, bodySize.y * 0.5f, 0.0f};
    box.size = bodySize;
    building.AddComponent<BuildingScript>();
    building.SetActive(false);

    GameObject& badge =
        Shape(rt, o, "Notification", PrimitiveMesh::Sphere,
              {bodySize.x * 0.5f, bodySize.y + 0.4f, 0.0f}, glm::vec3(0.45f), mats.Get(kRed));
    badge.SetActive(false);
    dep.notification = &badge;
    dep.hand = &Hand(rt, mats, o, {1.7f, 0.0f, -1.7f});

    // Indexed by type: the entries of other factories' types stay null.
    auto& list = game.departmentScriptList;
    list.resize(std::max<size_t>(list.size(), static_cast<size_t>(d.type)), nullptr);
    list[static_cast<size_t>(d.type - 1)] = &dep;
}

// A tappable way into factory `target`.
GameObject& Door(Runtime& rt, UiBuilder& ui, MaterialCache& mats, GameObject& parent,
                 std::string name, glm::vec3 at, const CameraLayout& camera, int target,
                 bool back) {
    GameObject& door = rt.CreateObject(std::move(name), &parent);
    door.transform.localPosition = at;
    // Turned to the camera, so its plate reads face on rather than edge on at the screen's side.
    door.transform.localRotation = StandingSignRotation(camera.yaw);
    const glm::vec3 size{2.4f, 3.0f, 0.4f};
    Shape(rt, door, "Frame", PrimitiveMesh::Cube, {0.0f, size.y * 0.5f, 0.0f}, size,
          mats.Get(back ? kBlue : kGreen));
    auto& box = door.AddComponent<BoxCollider>();
    box.center = {0.0f, size.y * 0.5f, 0.0f};
    box.size = size;
    // Its name on top, tipped square to the steep view (on its face the camera saw it edge on).
    GameObject& plate =
        WorldCanvas(rt, door, "Plate", {0.0f, size.y + 0.05f, -size.z * 0.5f},
                    FacingSignRotation(0.0f, camera.pitch), {300, 120}, kSignScale * 1.6f);
    plate.AddComponent<Image>().color = kSignDark;
    ui.Label(plate, "Label", {{0.5f, 0.5f}, {0, 0}, {300, 120}},
             back ? fmt::format("< Factory {}", target) : fmt::format("Factory {} >", target), 52,
             kText);
    auto& change = door.AddComponent<FactoryChangeScript>();
    change.targetScene = target;
    change.goPrevScene = back;
    return door;
}

void BuildNextFactory(Runtime& rt, UiBuilder& ui, MaterialCache& mats, GameObject& parent,
                      const FactoryLayout& layout) {
    const NextFactoryLayout& n = layout.nextFactory;
    GameObject& site = rt.CreateObject("NextFactory", &parent);
    site.transform.localPosition = n.position;
    GameObject& sign =
        WorldCanvas(rt, site, "Sign", {0.0f, 0.03f, 0.0f}, FloorSignRotation(layout.camera.yaw),
                    {300, 170}, kSignScale * 1.25f);
    // The component sits on the button itself; child 1 carries the price.
    Button& buy = ui.ButtonBox(sign, "Buy", {{0.5f, 0.5f}, {0, 0}, {300, 170}}, kSignDark, {});
    auto& script = buy.gameObject().AddComponent<NewFactoryBtScript>();
    script.targetScene = layout.buildIndex + 1;
    script.unlockPrice = static_cast<float>(n.price);
    NewFactoryBtScript* bt = &script;
    buy.onClick = [bt] { bt->BtClick(); };
    ui.Label(buy.gameObject(), "Title", {{0.5f, 1.0f}, {0, -40}, {290, 70}}, "NEW FACTORY", 40,
             kText);
    GameObject& price = ui.Rect(buy.gameObject(), "PriceFace", {{0.5f, 0.0f}, {0, 50}, {290, 90}});
    ui.Label(price, "Price", {{0.5f, 0.5f}, {0, 0}, {290, 90}}, "$", kPriceFont, kGold);
    script.nextLevelButtons.push_back(&Door(rt, ui, mats, site, "DoorNext", {2.0f, 0.0f, -1.5f},
                                            layout.camera, layout.buildIndex + 1, false));
}

// Height of the editor's band of controls at the top of the screen, reference pixels.
constexpr float kEditorBand = 960.0f;
constexpr float kEditorRow = 130.0f;
constexpr float kFovReach = 25.0f;  // degrees either way of the start value

// A labelled slider in row `row` of an editor page; its track is a touch target of its own, so a
// drag on it never moves the camera.
Slider& EditorSlider(UiBuilder& ui, GameObject& page, std::string_view name, std::string_view label,
                     int row) {
    const float y = -70.0f - kEditorRow * static_cast<float>(row);
    Text& text = ui.Label(page, fmt::format("{}Label", name), {{0.5f, 1.0f}, {-250, y}, {520, 90}},
                          label, 36, kText);
    text.alignment = Text::Align::Left;
    text.raycastTarget = false;
    Image& track =
        ui.Panel(page, name, {{0.5f, 1.0f}, {270, y}, {480, 90}}, Color(1.0f, 1.0f, 1.0f, 0.12f));
    return track.gameObject().AddComponent<Slider>();
}

// The capture panel's lists: each line's shipping area (its stack of boxes; hiding it hides the
// truck that stands in it too), each line's truck, and the name plates on every station's sign,
// whichever face the sign shows.
void BindCaptureScenery(Runtime& rt, CreativeScript& creative) {
    std::vector<FakeFieldManager*> stacks;
    std::vector<ProductionStationScript*> stations;
    for (GameObject* root : rt.roots()) {
        root->GetComponentsInChildren(stacks, true);
        root->GetComponentsInChildren(stations, true);
    }
    for (FakeFieldManager* stack : stacks) {
        creative.spawnBoxList.push_back(&stack->gameObject());
        if (stack->truck != nullptr) creative.truckList.push_back(&stack->truck->gameObject());
    }
    for (ProductionStationScript* station : stations) {
        for (GameObject* face : {station->unlockCanvas, station->speedCanvas}) {
            if (face == nullptr) continue;
            for (const char* plate : {"Name", "Title"}) {
                if (GameObject* o = face->Find(plate)) creative.stationNameList.push_back(o);
            }
        }
    }
}

void BuildMakerTools(Runtime& rt, UiBuilder& ui, const SceneParts& parts) {
    UIManager& m = *parts.ui;
    GameObject& creativeObject = rt.CreateObject("CreativePanel");
    auto& creative = creativeObject.AddComponent<CreativeScript>();
    // The sound switch itself lives in the settings card, out of sight until it is opened; on
    // screen it is the settings button that leads to it.
    creative.elements[0] = m.settingsBt;
    creative.elements[1] = m.incomeRateText != nullptr ? &m.incomeRateText->gameObject() : nullptr;
    creative.elements[2] = m.coinText1 != nullptr ? m.coinText1->gameObject().parent() : nullptr;
    // Every station carries its name on its own sign: the plates go in a list of their own.
    BindCaptureScenery(rt, creative);
    if (m.rwButtons.size() >= 2) {
        creative.elements[4] = m.rwButtons[0]->parent();
        creative.elements[5] = m.rwButtons[0];
        creative.elements[6] = m.rwButtons[1];
    }
    creative.elements[7] = parts.floor;
    // Elements 8 and 9 stay empty: every factory stands on one floor, none has a coffee or a
    // cupcake ground of its own. So do 10 and 11: boxes and trucks stand one set per line and
    // are switched through their lists.
    // Live only while the desktop's capture panel is open, which shows this object.
    creativeObject.SetActive(false);

    // The tuning editor: a screen panel root with its two pages and the colour tabs. Its
    // controls stay in a band at the top, over a shade that takes no touches, so the floor
    // below can be dragged while it is open and the desktop's own window fits underneath.
    GameObject& root = ui.Canvas("SpecialEditor");
    GameObject& panel = ui.Stretch(root, "Panel");
    Image& shade = ui.Panel(panel, "Shade",
                            {{0.5f, 1.0f}, {0, -kEditorBand * 0.5f}, {1080, kEditorBand}}, kShade);
    shade.raycastTarget = false;
    GameObject& page1 = ui.Stretch(panel, "Page1");
    GameObject& page2 = ui.Stretch(panel, "Page2");
    page2.SetActive(false);
    GameObject& colors = ui.Stretch(panel, "ColorTabs");
    for (const char* tab : {"Ground", "Lines", "Sky"}) ui.Stretch(colors, tab).SetActive(false);
    auto& editor = root.AddComponent<SpecialEditorScript>();
    Camera* camera = parts.camera->GetComponent<Camera>();
    editor.main = camera;
    editor.canv1 = &page1.AddComponent<Canvas>();
    editor.canv2 = &page2.AddComponent<Canvas>();
    editor.colorCanv = &colors.AddComponent<Canvas>();
    editor.ground = parts.floor;
    editor.uiElements = {parts.hud};
    SpecialEditorScript* ed = &editor;
    using Change = void (SpecialEditorScript::*)(float);
    struct ShiftSlider {
        const char* name;
        const char* label;
        float limit;  // either end of the slider, from no change in the middle
        Change apply;
    };
    static constexpr ShiftSlider kShifts[6] = {
        {"PosX", "Pan X  -10 | 0 | +10", 10.0f, &SpecialEditorScript::CamXChange},
        {"PosY", "Pan Y  -10 | 0 | +10", 10.0f, &SpecialEditorScript::CamYChange},
        {"PosZ", "Pan Z  -10 | 0 | +10", 10.0f, &SpecialEditorScript::CamZChange},
        {"RotX", "Turn X  -45 | 0 | +45 deg", 45.0f, &SpecialEditorScript::CamRotX},
        {"RotY", "Turn Y  -45 | 0 | +45 deg", 45.0f, &SpecialEditorScript::CamRotY},
        {"RotZ", "Turn Z  -45 | 0 | +45 deg", 45.0f, &SpecialEditorScript::CamRotZ}};
    for (int i = 0; i < 6; ++i) {
        const ShiftSlider& k = kShifts[i];
        // 0..1 with the middle as at start: the reset puts every one of them at 0.5.
        Slider& slider = EditorSlider(ui, page1, k.name, k.label, i);
        slider.value = 0.5f;
        slider.onValueChanged = [ed, k](float v) {
            std::invoke(k.apply, ed, (v - 0.5f) * 2.0f * k.limit);
        };
        editor.camRotPos.push_back(&slider.gameObject());
    }
    // No change in the middle here too: the scene's own start values.
    const float startFov = camera != nullptr ? camera->fieldOfView : CameraLayout{}.fieldOfView;
    Slider& fovSlider =
        EditorSlider(ui, page2, "Fov",
                     fmt::format("Field of view  {:.0f} | {:.0f} | {:.0f} deg",
                                 startFov - kFovReach, startFov, startFov + kFovReach),
                     0);
    fovSlider.minValue = startFov - kFovReach;
    fovSlider.maxValue = startFov + kFovReach;
    fovSlider.value = startFov;
    fovSlider.onValueChanged = [ed](float v) { ed->CamFovChange(v); };
    Slider& speedSlider = EditorSlider(ui, page2, "GameSpeed", "Game speed  0 | 1 | 2", 1);
    speedSlider.minValue = 0.0f;
    speedSlider.maxValue = 2.0f;
    speedSlider.value = 1.0f;
    speedSlider.onValueChanged = [ed](float v) { ed->GameSpeedChane(v); };
    editor.unstableSliders = {&fovSlider, &speedSlider};
    // On the panel, so both pages have them, inside the band.
    const float buttonsY = -kEditorBand + 90.0f;
    Button& pages = ui.ButtonBox(panel, "Page", {{0.5f, 1.0f}, {-220, buttonsY}, {400, 120}}, kBlue,
                                 [ed] { ed->PageChange(); });
    ui.Label(pages.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {400, 120}}, "Other page", 44,
             kText);
    Button& exit = ui.ButtonBox(panel, "Exit", {{0.5f, 1.0f}, {220, buttonsY}, {400, 120}}, kRed,
                                [ed] { ed->ExitEditor(); });
    ui.Label(exit.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {400, 120}}, "Exit", 48, kText);
    panel.SetActive(false);

    // Ten quick taps on an invisible corner of the HUD open it.
    Button& tap = ui.ButtonBox(*parts.hud, "EditorTapArea", {{0.0f, 1.0f}, {60, -60}, {120, 120}},
                               Color(1.0f, 1.0f, 1.0f, 0.0f), {});
    auto& helper = tap.gameObject().AddComponent<SpecicalEditorHelperScript>();
    helper.target = &panel;
    SpecicalEditorHelperScript* h = &helper;
    tap.onClick = [h] { h->Click(); };

    rt.CreateObject("Editor").AddComponent<EditorScript>();
}

}  // namespace

// Takes the largest category, not the sum, because the categories share one set of rows: sizes 3,
// 5 and 2 give 5. Without categories the result is 0.
int UpgradeRowCount(const FactoryLayout& layout) {
    size_t rows = 0;
    for (const UpgradeCategoryLayout& c : layout.upgrades) rows = std::max(rows, c.upgrades.size());
    return static_cast<int>(rows);
}

void BuildSceneControllers(Runtime& rt, const FactoryLayout& layout, const SceneParts& parts) {
    rt.CreateObject("AdManager").AddComponent<AdManagerScript>();
    if (layout.upgrades.empty()) return;
    auto& system = rt.CreateObject("InGameUpgradeSystem").AddComponent<InGameUpgradeSystem>();
    // Levels are saved by category position, so category k must stand at position k; the
    // positions of other factories' departments stay empty.
    int top = layout.TopDepartmentType();
    for (const UpgradeCategoryLayout& c : layout.upgrades) top = std::max(top, c.type);
    system.upgrades.resize(static_cast<size_t>(top) + 1);
    for (const UpgradeCategoryLayout& c : layout.upgrades) {
        InGameUpgradeSystem::UpgradeCategory& cat = system.upgrades[static_cast<size_t>(c.type)];
        cat.title = c.title;
        cat.color = c.color;
        for (const UpgradeLayout& u : c.upgrades) {
            InGameUpgradeSystem::UpgradeData d;
            d.upgradeAffects = u.gameSpeed ? InGameUpgradeSystem::UpgradeAffects::GameSpeed
                                           : InGameUpgradeSystem::UpgradeAffects::Income;
            d.upgradeOperation = u.multiply ? InGameUpgradeSystem::UpgradeOperation::Multiply
                                            : InGameUpgradeSystem::UpgradeOperation::Add;
            d.upgText = u.text;
            d.upgText2 = u.text2;
            d.icon = u.gameSpeed ? "speed" : "income";
            d.affectingStep = u.step;
            d.maxLevel = u.maxLevel;
            d.priceStart = static_cast<float>(u.price.start);
            d.stepPrice = static_cast<float>(u.price.step);
            cat.upgradeDatas.push_back(std::move(d));
        }
    }
    (void)parts;
}

void BuildProgress(Runtime& rt, const FactoryLayout& layout, const SceneParts& parts) {
    MaterialCache mats;
    UiBuilder ui(rt);
    GameObject& root = rt.CreateObject("Progress");
    for (const FieldLayout& f : layout.fields) BuildField(rt, ui, mats, root, f, layout);

    if (layout.office.present) {
        const OfficeLayout& office = layout.office;
        // The glide ends at the site's pose, looking down on the departments.
        GameObject& site = rt.CreateObject("OfficeSite", &root);
        site.transform.localPosition = office.position;
        site.transform.localRotation =
            glm::angleAxis(glm::radians(office.yaw), glm::vec3(0, 1, 0)) *
            glm::angleAxis(glm::radians(office.pitch), glm::vec3(1, 0, 0));
        parts.scroll->factorySite = &site.transform;
        GameObject& departments = rt.CreateObject("Office", &root);
        const DepartmentLayout* first = layout.FirstDepartment();
        for (const DepartmentLayout& d : office.departments) {
            const UpgradeCategoryLayout* category = layout.Category(d.type);
            const Color color = category != nullptr ? category->color : kBlue;
            BuildDepartment(rt, ui, mats, departments, d, &d == first, color, office.yaw,
                            *parts.game);
        }
    }
    if (layout.nextFactory.present) BuildNextFactory(rt, ui, mats, root, layout);
    if (layout.buildIndex > 1) {
        // The way back stands left of the new factory's sign, in the view the change-factory
        // button hands over and clear of the bottom buttons; a short drag from the opening view.
        const glm::vec3 at{-10.0f, 0.0f, -8.1f};
        Door(rt, ui, mats, root, "DoorBack", at, layout.camera, layout.buildIndex - 1, true);
    }
    BuildMakerTools(rt, ui, parts);
}

}  // namespace fw::content
