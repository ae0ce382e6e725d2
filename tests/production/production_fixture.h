// Test world for the production components: a runtime over memory services with the scene
// singletons, and builders of lines, items and stations in the child layouts their headers
// document.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "ads/ad_manager_script.h"
#include "camera/cam_scroll_script.h"
#include "content/factory_links.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/number_format.h"
#include "core/saved_keys.h"
#include "core/scene_helper_script.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "platform/service_host.h"
#include "production/fake_field_manager.h"
#include "production/product_fake_script.h"
#include "production/product_script.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"
#include "production/sub_machine_collider_script.h"
#include "production/sub_machine_head_script.h"
#include "runtime_world.h"
#include "ui/ui_manager.h"

namespace fw::test {

// Assembles a small factory scene from the real components, so that tests can run production lines
// without a scene file. Inside one Build call a test runs MakeCore, then MakeLine, then
// MakeStation with the line it got back, since a station is built as a child of that line's
// object. Items are not made here: each line receives a factory that creates one whenever it is
// called. Many components are found by child index, so the order in which children are created is
// part of the layout. The static helpers at the end read back keys, sounds and labels for the
// checks.
inline constexpr float kStep = 1.0f / 60.0f;

// Slot layout of the test item: child 0 the default piece, 1 and 2 pieces, 3 a fill body with
// its own renderer, 4 a fill body whose renderer sits on its first child.
inline constexpr int kDefPiece = 0;
// These indices follow the order in which ItemPrefab creates a slot's children: def, cap, label,
// fill, fill2. A child inserted there shifts every index after it.
inline constexpr int kCapPiece = 1;
inline constexpr int kLabelPiece = 2;
inline constexpr int kFillBody = 3;
inline constexpr int kFillBody2 = 4;

// Kept a plain aggregate so that a test can name just what differs, as in {.lineLen = 10.0f}.
// Designated initializers must follow the order of declaration, so moving a field can break
// callers that set several.
struct LineOptions {
    int lineIdx = 0;
    glm::vec3 position{0.0f};
    int slots = 6;
    int boxes = 5;
    int startPrice = 100;
    int stepPrice = 50;
    int speedStartPrice = 100;
    int speedStepPrice = 50;
    float lineLen = 5.0f;
    bool active = true;
};

class ProductionWorld : public RuntimeWorld {
public:
    explicit ProductionWorld(std::uint32_t seed = 1) : RuntimeWorld(seed) {}

    // Null until MakeCore has run; ads stays null even then unless withAds was true.
    GameScript* gs = nullptr;
    GameManager* wallet = nullptr;
    UIManager* ui = nullptr;
    CamScrollScript* cam = nullptr;
    AdManagerScript* ads = nullptr;
    // Shared by all items of this world, so a test can tell which material a renderer wears by
    // comparing pointers.
    std::shared_ptr<Material> resetMat = std::make_shared<Material>(Material{"reset"});
    std::shared_ptr<Material> redMat = std::make_shared<Material>(Material{"red"});

    // Game controller, wallet, interface manager and the main camera; call inside Build.
    void MakeCore(bool withAds = false) {
        GameObject& game = Object("game");
        gs = &game.AddComponent<GameScript>();
        wallet = &game.AddComponent<GameManager>();
        // Takes both pointers, so it has to come after the two components are added.
        content::BindFactoryLinks(gs, wallet);
        GameObject& uiRoot = Object("ui");
        ui = &uiRoot.AddComponent<UIManager>();
        ui->productPanel = &Object("productPanel", &uiRoot);
        for (int i = 0; i < 6; ++i) Object("productEntry", ui->productPanel, false);
        ui->upgradeBt = &Object("upgradeBt", &uiRoot, false);
        for (int i = 0; i < 2; ++i) ui->rwButtons.push_back(&Object("rwButton", &uiRoot, false));
        GameObject& camera = Object("camera");
        camera.AddComponent<Camera>();
        cam = &camera.AddComponent<CamScrollScript>();
        cam->p0 = glm::vec3(-5.0f, 10.0f, -4.0f);
        if (withAds) ads = &Object("ads").AddComponent<AdManagerScript>();
    }

    // A button with a price label on its child 0.
    Button& PriceButton(std::string name, GameObject* parent) {
        GameObject& o = Object(std::move(name), parent);
        Button& bt = o.AddComponent<Button>();
        // Made first so that it is child 0, which is where PriceOn looks; add further children
        // after it.
        Object("price", &o).AddComponent<Text>();
        return bt;
    }

    Prefab ItemPrefab(int slots) {
        // The factory runs later, each time an item is created, and reaches the materials through
        // the captured world, so it must not be called once the world is gone. The slot count is
        // copied, so lines with 6 and 40 slots can stand side by side.
        return [this, slots](Runtime& rt, GameObject* parent) -> GameObject& {
            GameObject& item = rt.CreateObject("item", parent);
            item.AddComponent<Body>();
            item.AddComponent<BoxCollider>().size = glm::vec3(0.6f, 0.5f, 0.5f);
            ProductScript& ps = item.AddComponent<ProductScript>();
            ps.mainProd = &rt.CreateObject("mainProd", &item);
            ps.boxCover = &rt.CreateObject("boxCover", &item);
            ps.boxCover->SetActive(false);
            for (int s = 0; s < slots; ++s) {
                GameObject& slot = rt.CreateObject("slot", &item);
                slot.transform.localPosition.x = 0.1f * static_cast<float>(s);
                rt.CreateObject("def", &slot);
                rt.CreateObject("cap", &slot).SetActive(false);
                rt.CreateObject("label", &slot).SetActive(false);
                GameObject& fill = rt.CreateObject("fill", &slot);
                fill.AddComponent<MeshRenderer>().sharedMaterial = resetMat;
                // Zero height with full width: a fill body rises by growing its y scale, and a
                // reset brings it back to this same scale.
                fill.transform.localScale = glm::vec3(1.0f, 0.0f, 1.0f);
                fill.SetActive(false);
                GameObject& fill2 = rt.CreateObject("fill2", &slot);
                rt.CreateObject("liquid", &fill2).AddComponent<MeshRenderer>();
                fill2.transform.localScale = glm::vec3(1.0f, 0.0f, 1.0f);
                fill2.SetActive(false);
                slot.SetActive(false);
                ps.bottleList.push_back(&slot.transform);
            }
            ps.pieceIdxList = {kCapPiece, kLabelPiece};
            ps.fillIdxList = {kFillBody, kFillBody2};
            ps.defItem = kDefPiece;
            // One set per entry of fillIdxList, with colour 0 the reset material and colour 1 the
            // red one. Fill(0, 0.5f, 1, 0) thus turns the first fill body of slot 0 red.
            ps.colors = {ProductScript::FillMats{{resetMat, redMat}},
                         ProductScript::FillMats{{resetMat, redMat}}};
            return item;
        };
    }

    // A line with five lanes, its holder, signs, pop-ups and shipping stack; call inside Build.
    ProductionLineScript& MakeLine(const LineOptions& o = {}) {
        GameObject& root = Object("line", nullptr, o.active);
        root.transform.localPosition = o.position;
        // Created before anything else under the root, so that lane i is child i; the holder
        // follows as child 5.
        for (int i = 0; i < 5; ++i) Object("lane", &root, false);
        GameObject& holder = Object("holder", &root);

        GameObject& fakeRoot = Object("shipping");
        // The shipping root is not a child of the line, so the line's position is added by hand,
        // and it stays active when the line is built inactive.
        fakeRoot.transform.localPosition = o.position + glm::vec3(3.0f, 0.0f, -8.0f);
        FakeFieldManager& fake = fakeRoot.AddComponent<FakeFieldManager>();
        for (int b = 0; b < o.boxes; ++b) {
            GameObject& box = Object("box", &fakeRoot, false);
            // Boxes stack upwards half a unit apart, so the fifth, b = 4, sits at y 2.
            box.transform.localPosition = glm::vec3(0.0f, 0.5f * static_cast<float>(b), 0.0f);
            box.AddComponent<ProductFakeScript>();
            for (int k = 0; k < 3; ++k) Object("kind", &box, false);
            fake.fakeBoxes.push_back(&box);
        }
        fake.truck = &Object("truck", &fakeRoot).AddComponent<Animator>();

        ProductionLineScript& line = root.AddComponent<ProductionLineScript>();
        line.lineIdx = o.lineIdx;
        line.productHolder = &holder.transform;
        line.productPrefab = ItemPrefab(o.slots);
        line.lineLen = o.lineLen;
        line.startPrice = o.startPrice;
        line.stepPrice = o.stepPrice;
        line.speedStartPrice = o.speedStartPrice;
        line.speedStepPrice = o.speedStepPrice;
        line.fakeFieldManager = &fake;
        line.lineCanvas = &Object("lineCanvas", &root);
        PriceButton("buyBt", line.lineCanvas);
        Object("grantBt", line.lineCanvas).AddComponent<Button>();
        line.speedCanvas = &Object("speedCanvas", &root);
        line.speedBt = &PriceButton("speedBt", line.speedCanvas);
        for (int i = 0; i < 5; ++i) {
            GameObject& popup = Object("earning", &root);
            // One pop-up for each of the five lanes, in lane order, with its text as child 0.
            line.moneyEarningAnimators.push_back(&popup.AddComponent<Animator>());
            Object("text", &popup).AddComponent<Text>();
        }
        return line;
    }

    // A station at line-local z with one sub-machine per lane; call inside Build. The line
    // object must be `line`'s own.
    ProductionStationScript& MakeStation(ProductionLineScript& line, float z,
                                         std::string name = "filler") {
        GameObject& root = line.gameObject();
        GameObject& o = Object("station", &root);
        // This offset is repeated in StationIdAt; change both together or the keys no longer match
        // the station.
        o.transform.localPosition = glm::vec3(-2.0f, 0.0f, z);
        o.AddComponent<AudioSource>();
        BoxCollider& volume = o.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        // Centred on line-local x -2, a width of 6 spans x -5 to 1 and so reaches past the outer
        // heads at 0 and -4.
        volume.size = glm::vec3(6.0f, 2.0f, 0.4f);
        volume.center = glm::vec3(0.0f, 0.0f, 0.0f);
        ProductionStationScript& st = o.AddComponent<ProductionStationScript>();
        st.productLineIdx = line.lineIdx;
        st.stationName = std::move(name);
        st.unlockPrice = 40;
        st.priceStartSpeed = 100;
        st.priceStepSpeed = 20;
        st.valueToPerProduct = 2.0f;
        st.machineType = ProductionStationScript::StationType::None;  // value only
        st.unlockCanvas = &Object("unlockCanvas", &o);
        st.unlockBt = &PriceButton("unlockBt", st.unlockCanvas);
        Object("unlockBt2", st.unlockCanvas).AddComponent<Button>();
        st.speedCanvas = &Object("speedCanvas", &o);
        st.speedBt = &PriceButton("speedBt", st.speedCanvas);
        st.machine = &Object("machine", &o).transform;
        st.animator = &Object("heads", &o).AddComponent<Animator>();
        for (int lane = 0; lane < 5; ++lane) {
            ProductionStationScript::SubMachine sm;
            sm.line = lane;
            sm.priceStart = 50;
            sm.stepPrice = 10;
            sm.level = -1;
            // Heads sit over lane `lane`: line-local x = -lane.
            GameObject& head = Object("head", &o);
            // The 2 cancels the station's own x of -2: lane 3 gets x -1 here, which is -3 in the
            // line's space.
            head.transform.localPosition = glm::vec3(2.0f - static_cast<float>(lane), 1.0f, 0.0f);
            Object("body", &head);
            SubMachineHeadScript& hs = head.AddComponent<SubMachineHeadScript>();
            for (int m = 0; m < 6; ++m) {
                GameObject& held = Object("held", &head);
                held.AddComponent<MeshRenderer>();
                Object("inner", &held).AddComponent<MeshRenderer>();
                hs.itemList.push_back(&held.transform);
            }
            sm.model = &head.transform;
            sm.unlockCanvas = &Object("smCanvas", &o, false);
            GameObject& bt = Object("smBt", sm.unlockCanvas);
            sm.unlockBt = &bt.AddComponent<Button>();
            // The priced face is child 0 and the free one child 1, hidden at first; PriceOn reads
            // the former.
            Object("face", &bt).AddComponent<Text>();
            Object("freeFace", &bt, false);
            GameObject& collider = Object("smCollider", &head);
            collider.AddComponent<SubMachineColliderScript>().head = &hs;
            GameObject& popup = Object("popup", &collider);
            popup.AddComponent<Animator>();
            Object("text", &popup).AddComponent<Text>();
            // The list stores a copy, so every field of sm has to be filled in before this point.
            st.subMachineList.push_back(sm);
        }
        return st;
    }

    // The identifier and "_u" key of a station that MakeStation puts at line-local z.
    static std::string StationIdAt(glm::vec3 linePos, float z, int lineIdx) {
        // Adding the offset to linePos gives the station's world position because the line's root
        // has no parent. For a line at the origin and z -2 the identifier is built from (-2, 0,
        // -2).
        return keys::StationId(linePos + glm::vec3(-2.0f, 0.0f, z), lineIdx, NumberFormat());
    }
    static std::string StationLevelKey(glm::vec3 linePos, float z, int lineIdx) {
        return keys::StationLevel(StationIdAt(linePos, z, lineIdx));
    }

    // Sounds played by the AudioSource on the component's object.
    static int Sounds(const Component& c) {
        const AudioSource* a = c.gameObject().GetComponent<AudioSource>();
        // Returns -1 without an audio source, so a check for 0 sounds cannot pass on an object
        // that has none.
        return a != nullptr ? a->playCount() : -1;
    }

    static Text* Label(GameObject* face) {
        return face != nullptr ? face->GetComponentInChildren<Text>(true) : nullptr;
    }
    static std::string PriceOn(Button* bt) {
        Text* t = bt != nullptr ? Label(bt->gameObject().child(0)) : nullptr;
        return t != nullptr ? t->text : "<none>";
    }
};

}  // namespace fw::test
