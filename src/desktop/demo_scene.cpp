// The demo floor's objects and the component that keeps it moving.
#include "desktop/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace fw::desktop {
namespace {

// Builds a small factory scene with its interface and keeps it moving. BuildDemoScene creates the
// DemoDirector first, then BuildWorld and BuildHud create the objects through the small helpers
// and hand the director raw pointers to the parts that change. Its Update writes straight into
// those parts each frame, so the pointers must be filled in before it runs and the objects must
// live as long as it does. Buttons and the slider act through closures that reach the runtime or a
// sound source directly.
std::shared_ptr<Material> Paint(const char* name, Color c) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = c;
    return m;
}

// Creates an object with a renderer, at a position local to the parent when one is given. The
// material is shared, not copied, so a change to it shows on every mesh built with it.
GameObject& Mesh(Runtime& rt, const char* name, PrimitiveMesh mesh,
                 const std::shared_ptr<Material>& mat, glm::vec3 position, glm::vec3 scale,
                 GameObject* parent = nullptr) {
    GameObject& o = rt.CreateObject(name, parent);
    o.transform.localPosition = position;
    o.transform.localScale = scale;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterial = mat;
    return o;
}

// Adds the layout rectangle to an object that has none yet. Passing the same point for both
// anchors gives a fixed size around that point; anchors of 0 and 1 stretch with the parent, and
// size is then added to the parent's.
RectTransform& Rt(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                  glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    rt.pivot = pivot;
    return rt;
}

Image& AddImage(GameObject& o, Color c, const char* sprite = "") {
    auto& img = o.AddComponent<Image>();
    img.color = c;
    img.sprite = sprite;
    return img;
}

// Adds a label that fills its parent. The optional shadow is a second Text with its own copy of
// the string, 4 units lower, so a caller that changes the label later must change both. Neither
// takes part in raycasts, so a label does not get in the way of the button it lies on.
Text& AddText(Runtime& rt, GameObject& parent, const char* name, const std::string& text, int size,
              Color color, Text::Align align = Text::Align::Center, bool shadow = false) {
    if (shadow) {
        // The shadow is created before the label and so comes first among the parent's children.
        // BuildHud relies on this when it fetches the shadow as child 0.
        GameObject& s = rt.CreateObject(std::string(name) + "Shadow", &parent);
        Rt(s, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f, -4.0f), glm::vec2(0.0f));
        auto& st = s.AddComponent<Text>();
        st.text = text;
        st.fontSize = size;
        st.color = Color(0.0f, 0.0f, 0.0f, 0.35f);
        st.alignment = align;
        st.raycastTarget = false;
    }
    GameObject& o = rt.CreateObject(name, &parent);
    Rt(o, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f), glm::vec2(0.0f));
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.raycastTarget = false;
    return t;
}

// Keeps the demo alive: money ticks up, items ride the belt, the press stamps with a sound and
// a burst, a pop-up rises and fades.
class DemoDirector : public Component {
public:
    // Filled in by BuildWorld, BuildHud and BuildDemoScene, and not owned here. Only moneyShadow
    // is checked for null; the others are used as they are.
    Text* money = nullptr;
    Text* moneyShadow = nullptr;
    Text* popup = nullptr;
    GameObject* popupObject = nullptr;
    Image* boostFill = nullptr;
    Animator* press = nullptr;
    AudioSource* pressSound = nullptr;
    AudioSource* cashSound = nullptr;
    ParticleSystem* burst = nullptr;
    // Bottles and boxes in turn, so even indices ride the left belt and odd ones the right.
    std::vector<GameObject*> items;
    double cash = 12480.0;

    void Start() override {
        // Room for the longest text Update can write, so that assigning to it each frame need not
        // allocate.
        money->text.reserve(32);
        if (moneyShadow) moneyShadow->text.reserve(32);
    }

    void Update() override {
        // Everything below advances by the frame's time step, so speeds do not depend on the frame
        // rate.
        const float dt = runtime().time().deltaTime;
        time_ += dt;
        // Matches the "+$350 /s" label, which is fixed text; change the two together.
        cash += 350.0 * dt;
        char buf[32];
        const auto n = fmt::format_to_n(buf, sizeof buf, "${:.1f}K", cash / 1000.0);
        // The reported size is that of the whole text even when the buffer cuts it off, so it is
        // capped at the buffer. A cash of 12480 gives "$12.5K".
        const size_t length = std::min(n.size, sizeof buf);
        money->text.assign(buf, length);
        if (moneyShadow) moneyShadow->text.assign(buf, length);
        // Swings between empty and full, one cycle in about 12.6 seconds.
        boostFill->fillAmount = 0.5f + 0.5f * std::sin(time_ * 0.5f);

        for (size_t i = 0; i < items.size(); ++i) {
            // Items move at 1.2 units a second and wrap after 11, from z = 7.5 back to -3.5,
            // inside the belt's -4 to 8. Neighbours in the list are 2.2 apart, and each belt's
            // five items also end up 2.2 apart: the even indices start at 0, 4.4, 8.8, 2.2 and 6.6
            // once wrapped.
            const float z = std::fmod(time_ * 1.2f + static_cast<float>(i) * 2.2f, 11.0f) - 3.5f;
            // Only z is written; x and y keep the belt position set in BuildWorld.
            items[i]->transform.localPosition.z = z;
        }
        pressTimer_ += dt;
        if (pressTimer_ > 1.6f) {
            pressTimer_ = 0.0f;
            // The name must equal the trigger of the clip made in BuildWorld.
            press->SetTrigger("press");
            pressSound->Play();
            burst->Play();
            // Restarts the pop-up. Its 1.2 seconds are shorter than the 1.6 between stamps, so it
            // has faded out before the next one.
            popupAge_ = 0.0f;
            cashSound->Play();
        }
        popupAge_ += dt;
        // Goes from 0 to 1 and stays there. Halfway, at 0.6 s, the pop-up is at 3.6 + 0.6 = 4.2
        // with alpha 1 - 0.25 = 0.75, so it stays readable for most of the rise and fades quickly
        // at the end.
        const float k = std::min(popupAge_ / 1.2f, 1.0f);
        popupObject->transform.localPosition.y = 3.6f + 1.2f * k;
        popup->color.a = 1.0f - k * k;
    }

private:
    float time_ = 0.0f;
    // Starts part of the way through, so the first stamp comes after about 0.6 seconds instead of
    // 1.6.
    float pressTimer_ = 1.0f;
    // Starts beyond the 1.2 second life, so the pop-up is fully transparent until the first stamp.
    float popupAge_ = 10.0f;
};

// Creates the camera, the machines and the world-space labels, and fills in the director's items,
// press, press sound, burst and pop-up. The floor's top is at y = 0 and the belts' top at 0.5, and
// the other heights are chosen to rest on these.
void BuildWorld(Runtime& rt, DemoDirector& director) {
    GameObject& cam = rt.CreateObject("Main Camera");
    cam.transform.localPosition = glm::vec3(0.0f, 19.0f, -13.5f);
    // Tilted 55 degrees about the x axis to look down on the floor; the pop-up copies this
    // rotation later.
    cam.transform.localRotation = glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0));
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 48.0f;
    camera.backgroundColor = demo::kBackground;

    // Half a unit thick and centred at -0.25, which puts the upper face at y = 0.
    Mesh(rt, demo::kFloorName, PrimitiveMesh::Cube, Paint("floor", demo::kFloor), {0, -0.25f, 8.0f},
         {40.0f, 0.5f, 48.0f});
    const auto belt = Paint("belt", {0.26f, 0.28f, 0.32f, 1.0f});
    const auto rail = Paint("rail", {0.93f, 0.72f, 0.20f, 1.0f});
    for (float x : {-2.2f, 2.2f}) {
        Mesh(rt, "Belt", PrimitiveMesh::Cube, belt, {x, 0.25f, 2.0f}, {1.3f, 0.5f, 12.0f});
        // The belt is 1.3 wide, so its edge is 0.65 from the centre. A rail 0.1 wide at 0.7 starts
        // exactly there.
        for (float side : {-0.7f, 0.7f}) {
            Mesh(rt, "Rail", PrimitiveMesh::Cube, rail, {x + side, 0.45f, 2.0f},
                 {0.1f, 0.2f, 12.0f});
        }
    }
    // Items: bottles (a cylinder body with a sphere cap) riding the left belt, boxes the right.
    const auto glass = Paint("bottle", {0.35f, 0.75f, 0.95f, 1.0f});
    const auto cap = Paint("cap", {0.95f, 0.30f, 0.35f, 1.0f});
    const auto box = Paint("box", {0.78f, 0.56f, 0.34f, 1.0f});
    for (int i = 0; i < 5; ++i) {
        // The bottle is an empty parent for body and cap, so the director moves both by changing
        // one z.
        GameObject& bottle = rt.CreateObject("Bottle");
        bottle.transform.localPosition = {-2.2f, 0.5f, 0.0f};
        Mesh(rt, "Body", PrimitiveMesh::Cylinder, glass, {0, 0.4f, 0}, {0.5f, 0.4f, 0.5f}, &bottle);
        Mesh(rt, "Cap", PrimitiveMesh::Sphere, cap, {0, 0.9f, 0}, {0.3f, 0.3f, 0.3f}, &bottle);
        director.items.push_back(&bottle);
        // Centred at 0.85 and 0.7 high, so the box stands on the belt's top at 0.5.
        GameObject& b =
            Mesh(rt, "Box", PrimitiveMesh::Cube, box, {2.2f, 0.85f, 0.0f}, {0.75f, 0.7f, 0.75f});
        director.items.push_back(&b);
    }

    // The press: a base, two posts and a head that the animator stamps down.
    const auto machine = Paint("machine", {0.95f, 0.50f, 0.22f, 1.0f});
    const auto steel = Paint("steel", {0.72f, 0.76f, 0.80f, 1.0f});
    GameObject& pressRoot = rt.CreateObject("Press");
    pressRoot.transform.localPosition = {-2.2f, 0.0f, 3.0f};
    for (float side : {-1.0f, 1.0f}) {
        Mesh(rt, "Post", PrimitiveMesh::Cube, machine, {side, 1.3f, 0}, {0.35f, 2.6f, 0.9f},
             &pressRoot);
    }
    GameObject& head =
        Mesh(rt, "Head", PrimitiveMesh::Cube, steel, {0, 2.1f, 0}, {1.7f, 0.45f, 0.9f}, &pressRoot);
    (void)head;
    Mesh(rt, "Top", PrimitiveMesh::Cube, machine, {0, 2.75f, 0}, {2.4f, 0.4f, 1.1f}, &pressRoot);
    auto& animator = pressRoot.AddComponent<Animator>();
    AnimationClip clip;
    clip.name = "press";
    clip.trigger = "press";
    clip.duration = 0.55f;
    // The 2 matches the head's zero-based place among the press's children, after the two posts,
    // so the order in which they are created matters. The first and last keys equal the head's
    // resting height of 2.1, and each stamp therefore ends where it began; the middle key is 0.95
    // lower.
    clip.tracks.push_back({2,
                           AnimationTrack::Property::Position,
                           {{0.0f, 0, 2.1f, 0}, {0.35f, 0, 1.15f, 0}, {1.0f, 0, 2.1f, 0}}});
    // The clip is complete before it is pushed, because the vector takes a copy and later changes
    // to the local would not reach it.
    animator.clips.push_back(clip);
    director.press = &animator;
    auto& pressSound = pressRoot.AddComponent<AudioSource>();
    pressSound.clip = "press";
    director.pressSound = &pressSound;
    GameObject& sparks = rt.CreateObject("Sparks", &pressRoot);
    sparks.transform.localPosition = {0, 1.1f, 0};
    director.burst = &sparks.AddComponent<ParticleSystem>();

    // A filling tank and a packing station on the right line.
    const auto tank = Paint("tank", {0.30f, 0.55f, 0.90f, 1.0f});
    Mesh(rt, "Tank", PrimitiveMesh::Cylinder, tank, {-5.0f, 1.5f, 6.0f}, {1.8f, 1.5f, 1.8f});
    Mesh(rt, "TankTop", PrimitiveMesh::Sphere, tank, {-5.0f, 3.0f, 6.0f}, {1.8f, 0.9f, 1.8f});
    const auto packer = Paint("packer", {0.40f, 0.78f, 0.48f, 1.0f});
    Mesh(rt, "Packer", PrimitiveMesh::Cube, packer, {2.2f, 1.2f, 5.0f}, {2.2f, 1.6f, 1.6f});
    Mesh(rt, "PackerHood", PrimitiveMesh::Cube, steel, {2.2f, 2.15f, 5.0f}, {1.6f, 0.3f, 1.2f});
    // An office and a few trees at the edge.
    const auto office = Paint("office", {0.96f, 0.96f, 0.94f, 1.0f});
    const auto roof = Paint("roof", {0.85f, 0.33f, 0.30f, 1.0f});
    Mesh(rt, "Office", PrimitiveMesh::Cube, office, {4.8f, 1.2f, 10.5f}, {3.0f, 2.4f, 2.6f});
    Mesh(rt, "Roof", PrimitiveMesh::Cube, roof, {4.8f, 2.55f, 10.5f}, {3.3f, 0.3f, 2.9f});
    const auto trunk = Paint("trunk", {0.55f, 0.38f, 0.25f, 1.0f});
    const auto leaves = Paint("leaves", {0.36f, 0.70f, 0.38f, 1.0f});
    for (glm::vec3 p : {glm::vec3(-5.0f, 0, -2.0f), glm::vec3(5.2f, 0, 1.0f),
                        glm::vec3(-5.6f, 0, 11.5f), glm::vec3(6.0f, 0, -4.5f)}) {
        Mesh(rt, "Trunk", PrimitiveMesh::Cylinder, trunk, p + glm::vec3(0, 0.5f, 0),
             {0.3f, 0.5f, 0.3f});
        Mesh(rt, "Crown", PrimitiveMesh::Sphere, leaves, p + glm::vec3(0, 1.5f, 0),
             {1.4f, 1.4f, 1.4f});
    }
    // A hidden object and a disabled renderer: neither may show.
    GameObject& hidden = Mesh(rt, "Hidden", PrimitiveMesh::Sphere, roof, {0, 1, 0}, {3, 3, 3});
    hidden.SetActive(false);
    // Here the object stays active and only its renderer is off, while the one above is inactive
    // as a whole.
    GameObject& off = Mesh(rt, "Off", PrimitiveMesh::Cube, roof, {0, 1, 0}, {3, 3, 3});
    off.GetComponent<MeshRenderer>()->SetEnabled(false);

    // Floor signs lying flat, readable from the camera.
    const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    for (int line = 0; line < 2; ++line) {
        GameObject& sign = rt.CreateObject("Sign");
        // Raised 0.02 above the floor's top so that the two surfaces do not flicker against each
        // other.
        sign.transform.localPosition = {line == 0 ? -2.2f : 2.2f, 0.02f, -5.2f};
        sign.transform.localRotation = flat;
        auto& canvas = sign.AddComponent<Canvas>();
        canvas.renderMode = Canvas::RenderMode::WorldSpace;
        // The 190 by 80 rectangle below becomes 1.9 by 0.8 world units at this scale.
        canvas.worldScale = 0.01f;
        Rt(sign, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.0f), {190.0f, 80.0f});
        AddImage(sign, Color(0.16f, 0.18f, 0.24f, 0.85f));
        AddText(rt, sign, "SignText", line == 0 ? "LINE 1" : "LINE 2", 42,
                Color(1.0f, 0.86f, 0.3f, 1.0f));
    }
    // The "+$" pop-up above the press, facing the camera.
    GameObject& pop = rt.CreateObject("Popup");
    pop.transform.localPosition = {-2.2f, 3.0f, 3.0f};
    // The same rotation as the camera keeps the text parallel to the picture. It is copied once,
    // so a camera that turned later would not be followed.
    pop.transform.localRotation = cam.transform.localRotation;
    auto& popCanvas = pop.AddComponent<Canvas>();
    popCanvas.renderMode = Canvas::RenderMode::WorldSpace;
    popCanvas.worldScale = 0.012f;
    Rt(pop, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.0f), {200.0f, 80.0f});
    director.popup = &AddText(rt, pop, "PopupText", "+$25", 64, Color(0.35f, 0.95f, 0.45f, 1.0f));
    director.popupObject = &pop;
}

// Creates the screen interface under one canvas and gives the director the money label, its shadow
// and the boost fill. The top bar hangs from the upper edge and the buttons are anchored to the
// lower one, so each group keeps its distance from its own edge when the screen's height changes.
void BuildHud(Runtime& rt, DemoDirector& director) {
    GameObject& hud = rt.CreateObject("HUD");
    hud.layer = Layers::UI;
    hud.AddComponent<Canvas>();

    GameObject& top = rt.CreateObject("TopBar", &hud);
    Rt(top, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {640.0f, 180.0f}, {0.5f, 1.0f});
    AddImage(top, Color(0.10f, 0.12f, 0.18f, 0.55f));
    GameObject& coin = rt.CreateObject("Coin", &top);
    Rt(coin, {0.0f, 0.5f}, {0.0f, 0.5f}, {80.0f, 0.0f}, {90.0f, 90.0f});
    AddImage(coin, Color(1.0f, 0.80f, 0.22f, 1.0f), "circle");
    AddText(rt, coin, "CoinMark", "$", 60, Color(0.70f, 0.45f, 0.05f, 1.0f));
    GameObject& moneyBox = rt.CreateObject(demo::kMoneyLabel, &top);
    // Stretches across the 640 wide bar less 180, so 460 wide, and sits 60 to the right to leave
    // the coin free.
    Rt(moneyBox, {0.0f, 1.0f}, {1.0f, 1.0f}, {60.0f, -16.0f}, {-180.0f, 100.0f}, {0.5f, 1.0f});
    // The starting text equals what Update writes for the starting cash, so the first frame shows
    // no jump.
    director.money =
        &AddText(rt, moneyBox, "Money", "$12.5K", 80, demo::kMoneyText, Text::Align::Center,
                 /*shadow=*/true);
    director.moneyShadow = moneyBox.child(0)->GetComponent<Text>();
    GameObject& rate = rt.CreateObject("Rate", &top);
    Rt(rate, {0.0f, 0.0f}, {1.0f, 0.0f}, {60.0f, 18.0f}, {-180.0f, 50.0f}, {0.5f, 0.0f});
    AddText(rt, rate, "RateText", "+$350 /s", 34, Color(0.75f, 1.0f, 0.78f, 1.0f));

    // Boost: icon, bar background and fill.
    GameObject& boost = rt.CreateObject("Boost", &hud);
    Rt(boost, {0.0f, 1.0f}, {0.0f, 1.0f}, {50.0f, -290.0f}, {400.0f, 70.0f}, {0.0f, 0.5f});
    AddImage(boost, Color(0.10f, 0.12f, 0.18f, 0.55f));
    GameObject& fill = rt.CreateObject("BoostFill", &boost);
    // Stretched over the bar less 16 each way, which leaves a rim of 8 on every side.
    Rt(fill, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-16.0f, -16.0f});
    director.boostFill = &AddImage(fill, Color(1.0f, 0.62f, 0.18f, 1.0f));
    GameObject& boostLabel = rt.CreateObject("BoostLabel", &boost);
    Rt(boostLabel, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    AddText(rt, boostLabel, "BoostText", "x2 SPEED", 36, Color(1.0f), Text::Align::Center, true);

    // Builds background, shadowed label and Button on one object and returns the Button for its
    // caller to set up. Both anchors are the same point, so pos is the offset from that point of
    // the screen.
    auto makeButton = [&](const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                          Color c, const char* label, int fontSize) -> Button& {
        GameObject& o = rt.CreateObject(name, &hud);
        o.layer = Layers::UI;
        Rt(o, anchor, anchor, pos, size);
        AddImage(o, c);
        AddText(rt, o, "Label", label, fontSize, Color(1.0f), Text::Align::Center, true);
        return o.AddComponent<Button>();
    };
    auto& clickSound = hud.AddComponent<AudioSource>();
    clickSound.clip = "button";
    Button& upgrade = makeButton("UpgradeButton", {0.5f, 0.0f}, {0.0f, 330.0f}, {520.0f, 150.0f},
                                 Color(0.30f, 0.78f, 0.42f, 1.0f), "UPGRADE  $1.2K", 56);
    // The capture refers to the AudioSource on the HUD, not to a local object, so it stays valid
    // after this function returns, as long as the HUD keeps that component.
    upgrade.onClick = [&clickSound] { clickSound.Play(); };
    Button& office = makeButton("OfficeButton", {0.0f, 0.0f}, {170.0f, 330.0f}, {200.0f, 150.0f},
                                Color(0.32f, 0.56f, 0.95f, 1.0f), "OFFICE", 38);
    office.interactable = false;
    Button& reward = makeButton("RewardButton", {1.0f, 0.0f}, {-170.0f, 330.0f}, {200.0f, 150.0f},
                                Color(0.95f, 0.45f, 0.55f, 1.0f), "\u25B6 FREE", 38);
    // A pointer copied into the closures below; the runtime has to outlive the buttons and the
    // slider.
    Runtime* runtime = &rt;
    reward.onClick = [runtime, &clickSound] {
        clickSound.Play();
        // The service is looked up on each click and may be null; the click then only makes its
        // sound, as it does when no rewarded advert is available.
        if (auto* ads = runtime->services().ads; ads && ads->IsRewardedAvailable()) {
            ads->ShowRewarded([](platform::RewardedResult) {});
        }
    };

    // Settings: a volume slider and a factory dropdown.
    GameObject& settings = rt.CreateObject("Settings", &hud);
    Rt(settings, {1.0f, 1.0f}, {1.0f, 1.0f}, {-50.0f, -255.0f}, {380.0f, 170.0f}, {1.0f, 1.0f});
    AddImage(settings, Color(0.10f, 0.12f, 0.18f, 0.55f));
    GameObject& sliderObject = rt.CreateObject("Volume", &settings);
    Rt(sliderObject, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -45.0f}, {320.0f, 56.0f});
    AddImage(sliderObject, Color(0.0f, 0.0f, 0.0f, 0.0f));
    auto& slider = sliderObject.AddComponent<Slider>();
    slider.value = 0.8f;
    slider.onValueChanged = [runtime](float v) { runtime->audio().masterVolume = v; };
    GameObject& dropObject = rt.CreateObject("Factory", &settings);
    Rt(dropObject, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 45.0f}, {320.0f, 64.0f});
    AddImage(dropObject, Color(1.0f, 1.0f, 1.0f, 0.95f));
    auto& dropdown = dropObject.AddComponent<Dropdown>();
    dropdown.options = {"Bottling", "Canning", "Packing", "Toys"};
}

}  // namespace

// Creates everything between BeginBuild and EndBuild. The director is added while its pointers are
// still null and is complete only once BuildHud has returned. The banner is requested last, after
// the build is closed, and only when there is an advert service.
void BuildDemoScene(Runtime& rt) {
    rt.BeginBuild();
    GameObject& root = rt.CreateObject("Demo");
    auto& director = root.AddComponent<DemoDirector>();
    auto& cash = root.AddComponent<AudioSource>();
    cash.clip = "cash";
    director.cashSound = &cash;
    BuildWorld(rt, director);
    BuildHud(rt, director);
    rt.EndBuild();
    if (auto* ads = rt.services().ads) ads->ShowBanner();
}

// The list of scenes for the runtime, with the demo as its single entry at index 0.
std::vector<SceneBuilder> DemoBuildList() {
    return {&BuildDemoScene};
}

}  // namespace fw::desktop
