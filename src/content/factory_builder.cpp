// The production floor of a factory, built from its layout.
//
// Line-local space: lane i runs along x = -i from z = 0 (where items enter) toward -lineLen;
// stations stand across all five lanes at x = -2. Heights: belts end at y = 0.12, items sit on
// them, station heads hang from a rail that the clock lowers from 1.3 to 0.95.
#include "content/factory_builder.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "content/scene_kit.h"
#include "content/ui_builder.h"
#include "engine/game_object.h"
#include "engine/palette.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "production/fake_field_manager.h"
#include "production/product_checker_script.h"
#include "production/product_fake_script.h"
#include "production/product_script.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"
#include "production/sub_machine_collider_script.h"
#include "production/sub_machine_head_script.h"

namespace fw::content {
namespace {

using Kind = StationLayout::Kind;
using palette::kSignBlue;
using palette::kSignDark;
using palette::kSignGreen;

constexpr int kLanes = 5;
constexpr int kHeldModels = 6;  // one per reachable slot, up to sub-machine level 5
constexpr float kBeltTop = 0.12f;
constexpr float kStationX = -2.0f;
// Station signs lie beside lane 0, clear of the posts; one row each, so that signs of stations
// 1.7 apart stack on screen without covering each other.
constexpr float kSignX = 4.47f;
// Their outer edge stays where it was; the name plate is narrower, so the badge over the first
// head clears it (a long name shrinks to fit).
constexpr float kStationSignWidth = 350.0f;
// The price button on the right edge of a floor sign.
constexpr float kPriceButtonWidth = 230.0f;
constexpr float kSignScale = 0.0115f;  // world units per sign pixel
constexpr int kPriceFont = 66;         // cap height about 1/55 of the screen at the opening view
constexpr int kNameFont = 28;
// The heads' badges, tap-sized at the opening view and readable zoomed in. The lanes stand in
// three rows ahead of, on and behind the beam, so the five badges of a station are as wide as
// the room between the heads allows (a seven-character price shrinks least), and a little off
// lane 0's side, clear of the station's sign.
constexpr glm::vec2 kHeadSignSize{185.0f, 128.0f};
constexpr float kHeadSignScale = 0.0078f;
constexpr int kHeadSignFont = 60;
constexpr float kHeadSignY = 2.0f;
constexpr float kHeadSignStagger[kLanes] = {0.6f, 0.0f, -0.55f, 0.55f, 0.0f};
constexpr float kHeadSignInset = 0.3f;
constexpr float kHeadSignMaxedScale = 0.5f;  // "MAX" needs reading, not tapping
constexpr glm::vec3 kRailRaised{0.0f, 1.3f, 0.0f};
constexpr glm::vec3 kRailLowered{0.0f, 0.95f, 0.0f};
// Relative to the rail, so heads travel with it: from y = 1.1 when raised to 0.75 when lowered.
constexpr float kHeadBelowRail = -0.2f;
constexpr glm::vec3 kHeadBodySize{0.8f, 0.16f, 0.4f};
// One box for whatever product the item carries. BuildItem lifts it by half its height, so its
// bottom lies at the item's origin.
constexpr glm::vec3 kItemBounds{0.9f, 0.5f, 0.45f};
// Wide enough for the five lanes and thin along the belt. Centred at y = 0.4 it covers 0.1 to 0.7,
// which takes in an item on the belt, whose bounds run from 0.12 to 0.62.
constexpr glm::vec3 kVolumeSize{5.0f, 0.6f, 0.2f};

const Color kCardboard{0.76f, 0.6f, 0.42f, 1.0f};
const Color kGold{1.0f, 0.84f, 0.2f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kHint{1.0f, 0.84f, 0.2f, 0.55f};
const Color kPad{0.7f, 0.72f, 0.75f, 1.0f};

// Scales the colour channels only; alpha is kept, so a translucent colour stays as translucent as
// it was.
Color Darker(Color c, float f) {
    return Color(glm::vec3(c) * f, c.a);
}

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, and bytes above 127 are negative where char is signed.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Centres the row of slots on the item, with slot 0 at the largest x. Four slots with a spacing of
// 0.2 lie at 0.3, 0.1, -0.1 and -0.3.
float SlotX(const ProductLayout& p, int s) {
    return (0.5f * static_cast<float>(p.slots - 1) - static_cast<float>(s)) * p.spacing;
}

// What an item template needs at run time, shared by every instance of it.
struct ItemLook {
    // A copy and not a reference, because the prefab that holds this look may be called after the
    // layout is gone.
    ProductLayout product;
    std::shared_ptr<Material> carrier;
    std::shared_ptr<Material> box;
    std::shared_ptr<Material> tape;
    std::vector<std::shared_ptr<Material>> parts;  // by part; null for fill bodies
    std::vector<ProductScript::FillMats> fills;    // by fill target
    std::vector<int> pieces;
    // Part indices in the same order as fills: a position found in this list selects the entry
    // there.
    std::vector<int> fillBodies;
};

// A closed carton with a band of tape in the product's colour.
void Carton(Runtime& rt, GameObject& parent, glm::vec3 size, const std::shared_ptr<Material>& card,
            const std::shared_ptr<Material>& tape) {
    // The pivot is the bottom face, so a carton stands on its parent's origin. The tape reaches
    // from 0.001 below the top to 0.011 above it and is 2 percent longer than the carton, which
    // keeps its faces from coinciding with the carton's.
    Shape(rt, parent, "Carton", PrimitiveMesh::Cube, {0.0f, size.y * 0.5f, 0.0f}, size, card);
    Shape(rt, parent, "Tape", PrimitiveMesh::Cube, {0.0f, size.y + 0.005f, 0.0f},
          {size.x * 0.3f, 0.012f, size.z * 1.02f}, tape);
}

// Creates new objects on each call but takes the materials from look, so items of one prefab share
// them. Each part adds exactly one child to a slot, fill bodies included; child i is therefore
// part i, and the part indices in the script's lists fit the slot's children.
GameObject& BuildItem(Runtime& rt, GameObject* parent, const ItemLook& look) {
    const ProductLayout& p = look.product;
    GameObject& item = rt.CreateObject("Item", parent);
    // Items must not catch taps meant for the floor and signs.
    item.layer = Layers::NameToLayer("Ignore Raycast");
    item.AddComponent<Body>();
    auto& bounds = item.AddComponent<BoxCollider>();
    bounds.size = kItemBounds;
    bounds.center = {0.0f, kItemBounds.y * 0.5f, 0.0f};
    auto& ps = item.AddComponent<ProductScript>();

    ps.mainProd = &Shape(rt, item, "Carrier", PrimitiveMesh::Cube,
                         {0.0f, p.carrierSize.y * 0.5f, 0.0f}, p.carrierSize, look.carrier);
    GameObject& box = rt.CreateObject("Box", &item);
    Carton(rt, box, p.boxSize, look.box, look.tape);
    box.SetActive(false);
    ps.boxCover = &box;

    // Authored in the reset look: slots empty, only the default piece shown.
    for (int s = 0; s < p.slots; ++s) {
        GameObject& slot = rt.CreateObject(fmt::format("Slot{}", s), &item);
        slot.transform.localPosition = {SlotX(p, s), p.carrierSize.y, 0.0f};
        for (size_t i = 0; i < p.parts.size(); ++i) {
            const PartLayout& part = p.parts[i];
            if (part.role == PartLayout::Role::Fill) {
                // The body scales from the bottom; its liquid sits above that pivot.
                GameObject& body = rt.CreateObject(part.name, &slot);
                body.transform.localPosition = part.offset;
                // A height scale of 0 is the empty state. Raising y alone lets the liquid grow
                // upward: at scale 0.5 a liquid 0.2 high reaches 0.1 above the pivot.
                body.transform.localScale = {1.0f, 0.0f, 1.0f};
                // The position among the fill bodies, not the part index: with fill bodies {2, 4},
                // part 4 gives target 1. A Fill part absent from that list would give an index
                // past the end of look.fills.
                const int target = static_cast<int>(
                    std::find(look.fillBodies.begin(), look.fillBodies.end(), static_cast<int>(i)) -
                    look.fillBodies.begin());
                Shape(rt, body, "Liquid", part.mesh, {0.0f, part.size.y * 0.5f, 0.0f}, part.size,
                      look.fills[static_cast<size_t>(target)].colors[0]);
                body.SetActive(false);
                continue;
            }
            GameObject& shape =
                Shape(rt, slot, part.name, part.mesh, part.offset, part.size, look.parts[i]);
            // defaultPiece is a part index, like i. Parts that are not pieces stay active here and
            // are hidden only through their slot, so activating the slot brings them back along
            // with the default piece.
            if (part.role == PartLayout::Role::Piece && static_cast<int>(i) != p.defaultPiece)
                shape.SetActive(false);
        }
        slot.SetActive(false);
        // Appended in slot order, so bottleList[s] is slot s.
        ps.bottleList.push_back(&slot.transform);
    }
    ps.pieceIdxList = look.pieces;
    ps.fillIdxList = look.fillBodies;
    ps.defItem = p.defaultPiece;
    ps.colors = look.fills;
    return item;
}

class FloorBuilder {
public:
    FloorBuilder(Runtime& rt, const FactoryLayout& layout)
        : rt_(rt), ui_(rt), layout_(layout), yaw_(layout.camera.yaw), pitch_(layout.camera.pitch) {
        for (const LineLayout& l : layout.lines) kinds_ = std::max(kinds_, l.factoryType + 1);
        kindColors_.assign(static_cast<size_t>(kinds_), Darker(kCardboard, 0.6f));
        for (const LineLayout& l : layout.lines) kindColors_[l.factoryType] = ProductColor(l);
    }

    // Needs the kind colours of the whole layout, as the shipping boxes of one line carry a look
    // for each kind.
    void Build() {
        for (const LineLayout& l : layout_.lines) BuildLine(l);
    }

private:
    // The colour that identifies the product on tape and truck: the second colour of its first
    // Fill part, or the carrier's colour if it has none. Such a Fill part must therefore have at
    // least two colours.
    static Color ProductColor(const LineLayout& l) {
        for (const PartLayout& part : l.product.parts) {
            if (part.role == PartLayout::Role::Fill) return part.colors[1];
        }
        return l.product.carrierColor;
    }

    // The reference belongs to the cache. Some calls pass two results of Mat at once, so a lookup
    // must leave references given out earlier valid.
    const std::shared_ptr<Material>& Mat(Color c) { return materials_.Get(c); }

    // The price button on the right edge of a floor sign, its "$" label filling it.
    Button& PriceButton(GameObject& sign, std::string_view name, Color color, int font,
                        std::function<void()> onClick) {
        Button& button = ui_.ButtonBox(
            sign, name, {{1.0f, 0.5f}, {-0.5f * kPriceButtonWidth, 0}, {kPriceButtonWidth, 110}},
            color, std::move(onClick));
        ui_.Label(button.gameObject(), "Price",
                  {{0.5f, 0.5f}, {0, 0}, {kPriceButtonWidth - 4, 104}}, "$", font, kWhite);
        return button;
    }

    void BuildLine(const LineLayout& l) {
        GameObject& root = rt_.CreateObject(LineRootName(l.lineIdx));
        root.transform.localPosition = l.position;
        // Children 0..4 are the lanes; the line opens them one by one.
        for (int i = 0; i < kLanes; ++i) BuildLane(root, l, i);
        GameObject& holder = rt_.CreateObject("Items", &root);
        holder.transform.localPosition = {0.0f, kBeltTop, 0.0f};
        Shape(rt_, root, "Pad", PrimitiveMesh::Cube, {kStationX, 0.005f, -l.lineLen * 0.5f + 0.6f},
              {5.8f, 0.01f, l.lineLen + 3.2f}, Mat(kPad));

        auto& line = root.AddComponent<ProductionLineScript>();
        line.lineIdx = l.lineIdx;
        line.productHolder = &holder.transform;
        line.lineSpeed = l.lineSpeed;
        line.lineLen = l.lineLen;
        line.maxLineLevel = l.maxLineLevel;
        line.startPrice = l.lanePrice.start;
        line.stepPrice = l.lanePrice.step;
        line.speedStartPrice = l.speedPrice.start;
        line.speedStepPrice = l.speedPrice.step;
        line.productPrefab = ItemPrefab(l);

        ProductionStationScript* finalStation = nullptr;
        int typeIdx = 0;
        for (const StationLayout& s : l.stations) {
            ProductionStationScript& st =
                BuildStation(root, l, s, s.kind == Kind::Final ? -1 : typeIdx);
            if (s.kind == Kind::Final) {
                finalStation = &st;
            } else {
                ++typeIdx;
            }
            line.stationList.push_back(&st);
        }
        BuildVolumes(root, l, finalStation);
        BuildLineSigns(root, l, line);
        for (int i = 0; i < kLanes; ++i) {
            GameObject& popup = Popup(root, fmt::format("Earning{}", i),
                                      {static_cast<float>(-i), 1.0f, -l.lineLen + 0.3f}, "show2",
                                      {220, 76}, 0.009f, 50, kGold);
            auto& cash = popup.AddComponent<AudioSource>();
            cash.clip = "cash";
            cash.volume = 0.35f;
            line.moneyEarningAnimators.push_back(popup.GetComponent<Animator>());
        }
        line.fakeFieldManager = &BuildShipping(root, l);
        if (l.hidden) root.SetActive(false);
    }

    void BuildLane(GameObject& root, const LineLayout& l, int i) {
        GameObject& lane = rt_.CreateObject(fmt::format("Lane{}", i), &root);
        lane.transform.localPosition = {static_cast<float>(-i), 0.0f, 0.0f};
        // The belt overhangs the line at both ends. For a lineLen of 8 it runs from 0.6 to -8.4,
        // which gives a length of 9 and a middle of -3.9.
        const float front = 0.6f, back = -l.lineLen - 0.4f;
        const float length = front - back, mid = 0.5f * (front + back);
        Shape(rt_, lane, "Belt", PrimitiveMesh::Cube, {0.0f, kBeltTop * 0.5f, mid},
              {0.8f, kBeltTop, length}, Mat(layout_.beltColor));
        // A rail covers 0.41 to 0.47 from the lane's centre, just outside the belt's half width of
        // 0.4. With lanes 1 apart, 0.06 stays free between neighbouring rails.
        for (float side : {-0.44f, 0.44f}) {
            Shape(rt_, lane, "Rail", PrimitiveMesh::Cube, {side, kBeltTop * 0.75f, mid},
                  {0.06f, kBeltTop * 1.5f, length}, Mat(layout_.frameColor));
        }
        for (float z : {front, back}) {
            GameObject& roller =
                Shape(rt_, lane, "Roller", PrimitiveMesh::Cylinder, {0.0f, kBeltTop * 0.5f, z},
                      {0.14f, 0.82f, 0.14f}, Mat(layout_.frameColor));
            // Turns the cylinder's axis from upright to across the belt.
            roller.transform.localRotation =
                glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
        }
        // Lane 0 alone is visible at the start.
        if (i > 0) lane.SetActive(false);
    }

    // Gathers the look once and returns a closure that shares ownership of it, so the look lives
    // as long as any copy of the prefab. The closure captures neither the builder nor the layout:
    // the builder is a temporary and no longer exists once the floor is finished.
    Prefab ItemPrefab(const LineLayout& l) {
        auto look = std::make_shared<ItemLook>();
        look->product = l.product;
        look->carrier = Mat(l.product.carrierColor);
        look->box = Mat(l.product.boxColor);
        // Goes by factory type and not by line, so the tape matches the cartons stacked in the
        // shipping area.
        look->tape = Mat(kindColors_[l.factoryType]);
        look->pieces = l.product.PieceIndices();
        look->fillBodies = l.product.FillIndices();
        for (const PartLayout& part : l.product.parts) {
            // The null entry for a fill body holds its place; without it, later parts would take
            // the wrong material.
            look->parts.push_back(part.role == PartLayout::Role::Fill ? nullptr : Mat(part.color));
        }
        // Keeps the layout's order of colours, because a station names its liquid by an index into
        // that list.
        for (int f : look->fillBodies) {
            ProductScript::FillMats mats;
            for (Color c : l.product.parts[f].colors) mats.colors.push_back(Mat(c));
            look->fills.push_back(std::move(mats));
        }
        return [look](Runtime& rt, GameObject* parent) -> GameObject& {
            return BuildItem(rt, parent, *look);
        };
    }

    // --- stations ---

    ProductionStationScript& BuildStation(GameObject& root, const LineLayout& l,
                                          const StationLayout& s, int typeIdx) {
        // Builds the station's sound, optional trigger and script, then the machine with its rail,
        // frame and plate. A final station leaves early with plain pads; the others go on to
        // hints, heads and a sign.
        GameObject& o = rt_.CreateObject(fmt::format("Station {}", s.name), &root);
        o.transform.localPosition = {kStationX, 0.0f, s.z};
        auto& sound = o.AddComponent<AudioSource>();
        sound.clip = s.kind == Kind::Final ? "pack" : "press";
        sound.volume = 0.25f;
        // Only stations that press on arrival get a trigger volume; the same flag goes to the
        // script as worksWithTrg, so the two have to agree.
        if (s.pressOnArrival) {
            auto& volume = o.AddComponent<BoxCollider>();
            volume.isTrigger = true;
            volume.size = kVolumeSize;
            volume.center = {0.0f, 0.4f, 0.0f};
        }
        auto& st = o.AddComponent<ProductionStationScript>();
        st.productLineIdx = l.lineIdx;
        // The final station comes in as -1 and is stored as 0, the same number as the first
        // ordinary station; isFinalStation tells them apart.
        st.machineTypeIdx = std::max(typeIdx, 0);
        st.stationName = s.name;
        st.worksWithTrg = s.pressOnArrival;
        Configure(st, l, s);

        // The body; its heads and head signs show only once the station is bought.
        GameObject& machine = rt_.CreateObject("Machine", &o);
        st.machine = &machine.transform;
        auto& anim = machine.AddComponent<Animator>();
        st.animator = &anim;
        GameObject& rail = rt_.CreateObject("Rail", &machine);  // child 0: follows the clock
        rail.transform.localPosition = kRailRaised;
        Shape(rt_, rail, "Bar", PrimitiveMesh::Cube, {0.0f, 0.0f, 0.0f}, {5.2f, 0.07f, 0.12f},
              Mat(layout_.frameColor));
        // Must stay between the rail and the plate. The frame takes index 1; without it the plate
        // would become child 1 and the press clip for child 2 would move something else.
        BuildFrame(machine, s);
        GameObject& plate = rt_.CreateObject("Plate", &machine);  // child 2: the press motion
        plate.transform.localPosition = {0.0f, 1.55f, -0.2f};
        Shape(rt_, plate, "Scanner", PrimitiveMesh::Cube, {0.0f, 0.0f, 0.0f}, {5.3f, 0.06f, 0.06f},
              Mat(s.pressOnArrival ? kGold : Darker(s.color, 0.7f)));
        anim.clips.push_back(clips::HeadTime(0, kRailRaised, kRailLowered));
        // The plate goes from y = 1.55 down to 1.05. The end point is derived from its position,
        // so moving the plate moves the whole stroke.
        anim.clips.push_back(clips::Press(2, plate.transform.localPosition,
                                          plate.transform.localPosition - glm::vec3(0, 0.5f, 0),
                                          0.35f));

        // A final station takes its level from the layout and has no head scripts, head signs,
        // hints or purchase sign, hence the early return.
        if (s.kind == Kind::Final) {
            st.isFinalStation = true;
            st.level = s.finalLevel;
            for (int lane = 0; lane < kLanes; ++lane) {
                // Final heads are plain pads, shown when their lane opens.
                GameObject& pad = Shape(rt_, rail, fmt::format("Pad{}", lane), PrimitiveMesh::Cube,
                                        {2.0f - static_cast<float>(lane), kHeadBelowRail, 0.0f},
                                        kHeadBodySize, Mat(s.color));
                pad.SetActive(false);
                ProductionStationScript::SubMachine sm;
                sm.line = lane;
                sm.model = &pad.transform;
                st.subMachineList.push_back(sm);
            }
            return st;
        }

        // BuildHints creates the arrow before any head exists, so it is held here until the first
        // head's script can take it.
        GameObject* laneZeroHint = nullptr;
        if (s.hint) BuildHints(o, st, laneZeroHint);
        for (int lane = 0; lane < kLanes; ++lane) {
            // Appended in lane order, so the list index equals the lane. The access to entry 0
            // below relies on this.
            st.subMachineList.push_back(BuildSubMachine(st, rail, machine, l, s, lane));
        }
        if (laneZeroHint != nullptr) {
            st.subMachineList[0].Head()->tutorial = laneZeroHint;
        }
        BuildStationSign(o, st, s);
        return st;
    }

    // Copies the layout's values into the script. Parts named by the layout are passed on as
    // positions from PiecePosition or FillPosition, not as raw part indices.
    static void Configure(ProductionStationScript& st, const LineLayout& l,
                          const StationLayout& s) {
        using Type = ProductionStationScript::StationType;
        st.valueToPerProduct = s.value;
        st.unlockPrice = s.unlockPrice;
        st.priceStartSpeed = s.speedPrice.start;
        st.priceStepSpeed = s.speedPrice.step;
        st.showUpgradeButton = s.revealsUpgrades;
        st.showRewardButton = s.revealsBoosts;
        for (int part : s.closeParts) st.closeIdxList.push_back(l.product.PiecePosition(part));
        // Place and Cap share one machine type and differ in bottleState. targetIdx is set for Cap
        // and Fill only; the other kinds leave the script's own default.
        switch (s.kind) {
            case Kind::Place:
                st.machineType = Type::BottleState;
                st.bottleState = ProductScript::BottleState::Empty;
                break;
            case Kind::Cap:
                st.machineType = Type::BottleState;
                st.bottleState = ProductScript::BottleState::Lid;
                st.targetIdx = l.product.PiecePosition(s.capPart);
                break;
            case Kind::Fill:
                st.machineType = Type::Fill;
                st.targetIdx = l.product.FillPosition(s.fillPart);
                st.bottleColor = s.fillColor;
                st.bottleFillAmount = s.fillAmount;
                break;
            // These kinds have no slot action of their own here. What they do have, such as parts
            // to close or value to add, was already copied above.
            case Kind::Close:
            case Kind::Value:
            case Kind::Final:
                st.machineType = Type::None;
                break;
        }
    }

    void BuildFrame(GameObject& machine, const StationLayout& s) {
        GameObject& frame = rt_.CreateObject("Frame", &machine);  // child 1
        for (float x : {2.75f, -2.75f}) {
            Shape(rt_, frame, "Post", PrimitiveMesh::Cube, {x, 0.85f, 0.0f}, {0.2f, 1.7f, 0.34f},
                  Mat(layout_.frameColor));
            Shape(rt_, frame, "Foot", PrimitiveMesh::Cube, {x, 0.04f, 0.0f}, {0.4f, 0.08f, 0.6f},
                  Mat(Darker(layout_.frameColor, 0.8f)));
        }
        Shape(rt_, frame, "Beam", PrimitiveMesh::Cube, {0.0f, 1.72f, 0.0f}, {5.7f, 0.2f, 0.4f},
              Mat(s.color));
        Shape(rt_, frame, "Stripe", PrimitiveMesh::Cube, {0.0f, 1.72f, -0.205f},
              {5.6f, 0.06f, 0.01f}, Mat(Darker(s.color, 0.65f)));
        // The factory's own machine of this kind: what tells a filler of cream from an oven.
        if (const auto& h = layout_.housings[static_cast<size_t>(s.kind)]) {
            Shape(rt_, frame, "Housing", h->mesh, h->offset, h->size,
                  Mat(h->color.value_or(Darker(s.color, 0.9f))));
        }
    }

    // The model a head holds above each slot it reaches.
    struct Held {
        PrimitiveMesh mesh = PrimitiveMesh::Cube;
        glm::vec3 size{0.07f};
        Color color{1.0f};
    };
    // Chooses what the heads visibly carry: the first Body part for Place, the cap for Cap, a ball
    // of liquid for Fill, and a small block in the station's colour otherwise. A product without a
    // Body part falls back on part 0, so it needs at least one part.
    static Held HeldModel(const LineLayout& l, const StationLayout& s) {
        const ProductLayout& p = l.product;
        auto like = [&](int part) {
            return Held{p.parts[part].mesh, p.parts[part].size, p.parts[part].color};
        };
        switch (s.kind) {
            case Kind::Place:
                for (size_t i = 0; i < p.parts.size(); ++i) {
                    if (p.parts[i].role == PartLayout::Role::Body) return like(static_cast<int>(i));
                }
                return like(0);
            case Kind::Cap:
                return like(s.capPart);
            case Kind::Fill:
                // The liquid's colour comes from the part's list of colours, with the index that
                // Configure also gives the script.
                return Held{PrimitiveMesh::Sphere, glm::vec3(0.07f),
                            p.parts[s.fillPart].colors[s.fillColor]};
            case Kind::Close:
                return Held{PrimitiveMesh::Cube, glm::vec3(0.08f), Darker(s.color, 0.8f)};
            case Kind::Value:
            case Kind::Final:
                break;
        }
        return Held{PrimitiveMesh::Cube, glm::vec3(0.07f, 0.05f, 0.07f), Darker(s.color, 0.8f)};
    }

    ProductionStationScript::SubMachine BuildSubMachine(ProductionStationScript& st,
                                                        GameObject& rail, GameObject& machine,
                                                        const LineLayout& l, const StationLayout& s,
                                                        int lane) {
        const float x = 2.0f - static_cast<float>(lane);  // over line-local x = -lane
        GameObject& head = rt_.CreateObject(fmt::format("Head{}", lane), &rail);
        head.transform.localPosition = {x, kHeadBelowRail, 0.0f};
        // Child 0 is the visible body; the head script hides it until the level is 0.
        Shape(rt_, head, "Body", PrimitiveMesh::Cube, {0.0f, 0.0f, 0.0f}, kHeadBodySize,
              Mat(Darker(s.color, 0.85f)));
        auto& hs = head.AddComponent<SubMachineHeadScript>();
        const Held held = HeldModel(l, s);
        const float y = -kHeadBodySize.y * 0.5f - held.size.y * 0.5f - 0.02f;
        for (int m = 0; m < kHeldModels; ++m) {
            const float mx = m < l.product.slots ? SlotX(l.product, m) : 0.0f;
            GameObject& model = Shape(rt_, head, fmt::format("Held{}", m), held.mesh, {mx, y, 0.0f},
                                      held.size, Mat(held.color));
            hs.itemList.push_back(&model.transform);
        }
        GameObject& anchor = rt_.CreateObject("PopupAnchor", &head);
        anchor.AddComponent<SubMachineColliderScript>().head = &hs;
        Popup(anchor, "Popup", {0.0f, 0.55f, 0.0f}, "show", {170, 64}, 0.008f, 44, kGold);

        ProductionStationScript::SubMachine sm;
        sm.line = lane;
        sm.priceStart = s.subPrice.start;
        sm.stepPrice = s.subPrice.step;
        sm.level = -1;
        sm.model = &head.transform;

        // Turned square to the camera: a sign standing upright under a steep camera shows a
        // quarter of its height.
        const float stagger = kHeadSignStagger[lane];
        GameObject& sign =
            WorldCanvas(rt_, machine, fmt::format("HeadSign{}", lane),
                        {x - kHeadSignInset, kHeadSignY, stagger}, FacingSignRotation(yaw_, pitch_),
                        kHeadSignSize, kHeadSignScale);
        Button& bt = ui_.ButtonBox(sign, "Buy", {{0.5f, 0.5f}, {0, 0}, kHeadSignSize},
                                   Darker(s.color, 0.4f), [&st, lane] { st.SubButtonClick(lane); });
        const glm::vec2 inner = kHeadSignSize - glm::vec2(6.0f);
        ui_.Label(bt.gameObject(), "Price", {{0.5f, 0.5f}, {0, 0}, inner}, "$", kHeadSignFont,
                  kWhite);
        GameObject& freeFace =
            ui_.Rect(bt.gameObject(), "Free", {{0.5f, 0.5f}, {0, 0}, kHeadSignSize});
        freeFace.AddComponent<Image>().color = kSignGreen;
        ui_.Label(freeFace, "Label", {{0.5f, 0.5f}, {0, 0}, inner}, "FREE", kHeadSignFont, kWhite);
        freeFace.SetActive(false);
        sign.SetActive(false);
        sm.unlockCanvas = &sign;
        sm.maxedScale = kHeadSignMaxedScale;
        sm.unlockBt = &bt;
        return sm;
    }

    // Lying on the floor beside lane 0: the purchase face until bought, then the speed face.
    void BuildStationSign(GameObject& o, ProductionStationScript& st, const StationLayout& s) {
        const glm::vec2 size{kStationSignWidth, 110};
        GameObject& sign = WorldCanvas(rt_, o, "Sign", {kSignX, 0.03f, 0.0f},
                                       FloorSignRotation(yaw_), size, kSignScale);
        // The price on the right, the name on its plate on the left.
        GameObject& unlock = ui_.Stretch(sign, "Unlock");
        Button& buy =
            PriceButton(unlock, "Buy", kSignGreen, kPriceFont, [&st] { st.UnlockField(true); });
        const float plate = kStationSignWidth - kPriceButtonWidth;
        Button& name =
            ui_.ButtonBox(unlock, "Name", {{0.0f, 0.5f}, {plate * 0.5f, 0}, {plate, 110}},
                          Darker(s.color, 0.5f), [&st] { st.UnlockField(true); });
        ui_.Label(name.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {plate - 4, 104}},
                  Upper(s.name), kNameFont, kWhite);
        st.unlockCanvas = &unlock;
        st.unlockBt = &buy;

        GameObject& speed = ui_.Stretch(sign, "Speed");
        Button& up =
            PriceButton(speed, "Up", kSignBlue, kPriceFont, [&st] { st.SpeedButtonClick(); });
        Image& title =
            ui_.Panel(speed, "Title", {{0.0f, 0.5f}, {plate * 0.5f, 0}, {plate, 110}}, kSignDark);
        ui_.Label(title.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {plate - 4, 104}},
                  Upper(s.name) + " SPEED", 26, kWhite);
        speed.SetActive(false);
        st.speedCanvas = &speed;
        st.speedBt = &up;
    }

    // An arrow over the purchase sign with a glow under it, then an arrow over the first head's
    // sign once the station is bought (the head drops it at its first level up). All start
    // hidden: the station shows the first two while it is not bought, and a restored station
    // must not keep pointing at a sign that is gone.
    void BuildHints(GameObject& o, ProductionStationScript& st, GameObject*& laneZeroHint) {
        // Beside the price, pointing at it without covering it or the name.
        st.tutorial = &Arrow(o, "HintSign", {kSignX + 1.8f, 0.9f, -1.8f});
        st.tutorial->SetActive(false);
        GameObject& glow = Shape(rt_, o, "HintGlow", PrimitiveMesh::Cylinder, {kSignX, 0.02f, 0.0f},
                                 {2.1f, 0.02f, 1.3f}, Mat(kHint));
        glow.SetActive(false);
        st.tutorial3 = &glow;
        GameObject& headHint = Arrow(o, "HintHead", {2.0f, 2.85f, 0.0f});
        headHint.SetActive(false);
        st.tutorial2 = &headHint;
        laneZeroHint = &headHint;
    }

    GameObject& Arrow(GameObject& parent, std::string name, glm::vec3 at) {
        GameObject& arrow = rt_.CreateObject(std::move(name), &parent);
        arrow.transform.localPosition = at;
        Shape(rt_, arrow, "Stem", PrimitiveMesh::Cube, {0.0f, 0.25f, 0.0f}, {0.1f, 0.35f, 0.1f},
              Mat(kGold));
        GameObject& tip = Shape(rt_, arrow, "Tip", PrimitiveMesh::Cube, {0.0f, 0.02f, 0.0f},
                                {0.22f, 0.22f, 0.22f}, Mat(kGold));
        // Turned by 45 degrees, the cube rests on an edge and reads as a point directed downward,
        // about 0.14 below the arrow's origin.
        tip.transform.localRotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
        return arrow;
    }

    // --- end of the lanes ---

    void BuildVolumes(GameObject& root, const LineLayout& l,
                      ProductionStationScript* finalStation) {
        // The smasher: a hammer across the lanes that comes down on empty carriers.
        GameObject& smasher = rt_.CreateObject("Smasher", &root);
        smasher.transform.localPosition = {kStationX, 0.0f, l.smasherZ};
        GameObject& hammer = rt_.CreateObject("Hammer", &smasher);  // child 0
        hammer.transform.localPosition = {0.0f, 1.05f, 0.0f};
        Shape(rt_, hammer, "Head", PrimitiveMesh::Cube, {0.0f, 0.0f, 0.0f}, {5.0f, 0.18f, 0.3f},
              Mat(Color(0.85f, 0.22f, 0.2f, 1.0f)));
        for (float x : {2.7f, -2.7f}) {
            Shape(rt_, smasher, "Post", PrimitiveMesh::Cube, {x, 0.65f, 0.0f}, {0.16f, 1.3f, 0.2f},
                  Mat(layout_.frameColor));
        }
        auto& smash = smasher.AddComponent<Animator>();
        // The hammer drops from y = 1.05 to 0.62. Its head is 0.18 thick, so the underside stops
        // at 0.53.
        smash.clips.push_back(
            clips::Press(0, hammer.transform.localPosition, {0.0f, 0.62f, 0.0f}, 0.3f));
        Volume(smasher, "smash", false, &smash);

        // The boxer works inside the final station when one stands over it.
        GameObject& boxer = rt_.CreateObject("Boxer", &root);
        boxer.transform.localPosition = {kStationX, 0.0f, l.boxerZ};
        Animator* press = nullptr;
        // Both positions are local to the line's root and can be compared directly. A final
        // station at -7.0 and a boxer at -7.5 are 0.5 apart, so the boxer uses that station's
        // animator; from 0.6 on it builds its own plate.
        if (finalStation != nullptr &&
            std::abs(finalStation->transform().localPosition.z - l.boxerZ) < 0.6f) {
            press = finalStation->animator;
        } else {
            // The boxer's first child, as the press clip below addresses child 0.
            GameObject& plate = rt_.CreateObject("Press", &boxer);
            plate.transform.localPosition = {0.0f, 1.1f, 0.0f};
            Shape(rt_, plate, "Plate", PrimitiveMesh::Cube, {0.0f, 0.0f, 0.0f}, {5.0f, 0.12f, 0.4f},
                  Mat(kCardboard));
            press = &boxer.AddComponent<Animator>();
            press->clips.push_back(
                clips::Press(0, plate.transform.localPosition, {0.0f, 0.7f, 0.0f}, 0.35f));
        }
        Volume(boxer, "box", true, press);
    }

    // Adds the sound, the trigger and the checker shared by smasher and boxer; isBoxer tells them
    // apart. The animator may belong to another object, as when the boxer borrows the final
    // station's.
    void Volume(GameObject& o, const char* clip, bool isBoxer, Animator* press) {
        auto& sound = o.AddComponent<AudioSource>();
        sound.clip = clip;
        sound.volume = 0.35f;
        auto& volume = o.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = kVolumeSize;
        volume.center = {0.0f, 0.4f, 0.0f};
        auto& checker = o.AddComponent<ProductCheckerScript>();
        checker.isBoxer = isBoxer;
        checker.pressAnim = press;
    }

    // --- signs and pop-ups of the line ---

    void BuildLineSigns(GameObject& root, const LineLayout& l, ProductionLineScript& line) {
        // The line moves its lane sign onto the next lane at start-up and after each purchase.
        GameObject& lane = WorldCanvas(rt_, root, "LaneSign", {-1.0f, kBeltTop, -1.0f},
                                       FloorSignRotation(yaw_), {320, 220}, kSignScale);
        // Drawn left of and below the sign's point: clear of the lanes already there and of the
        // boost buttons in the screen's corner.
        Button& buy = ui_.ButtonBox(lane, "Buy", {{0.5f, 0.0f}, {-40, -15}, {240, 110}}, kSignGreen,
                                    [&line] { line.NewLine(true); });
        ui_.Label(buy.gameObject(), "Price", {{0.5f, 0.5f}, {0, 0}, {226, 104}}, "$", kPriceFont,
                  kWhite);
        // The title is a second button that buys the lane too: like every way to buy, it checks
        // the price first (its look is refreshed only every so often).
        Button& add = ui_.ButtonBox(lane, "Add", {{0.5f, 1.0f}, {-40, -125}, {240, 110}}, kSignDark,
                                    [&line] { line.NewLine(true); });
        ui_.Label(add.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {234, 104}}, "+ LANE",
                  kNameFont, kWhite);
        line.lineCanvas = &lane;

        // At the head of the station signs' stack, a station's spacing before the first.
        GameObject& speed = WorldCanvas(rt_, root, "SpeedSign", {kStationX + kSignX, 0.03f, 0.0f},
                                        FloorSignRotation(yaw_), {380, 110}, kSignScale);
        Button& up = PriceButton(speed, "Up", kSignBlue, kPriceFont + 4,
                                 [&line] { line.SpeedButtonClick(); });
        Image& title = ui_.Panel(speed, "Title", {{0.0f, 0.5f}, {75, 0}, {150, 110}}, kSignDark);
        ui_.Label(title.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {146, 104}}, "LINE SPEED",
                  kNameFont, kWhite);
        line.speedCanvas = &speed;
        line.speedBt = &up;
    }

    // An animated "+$" pop-up: the animator on `name`, its child 0 the canvas that the clip
    // shows, raises and hides, and the text below that.
    GameObject& Popup(GameObject& parent, std::string name, glm::vec3 at, std::string_view trigger,
                      glm::vec2 size, float scale, int fontSize, Color color) {
        GameObject& popup = rt_.CreateObject(std::move(name), &parent);
        popup.transform.localPosition = at;
        GameObject& canvas = WorldCanvas(rt_, popup, "Canvas", {0.0f, 0.0f, 0.0f},
                                         StandingSignRotation(yaw_), size, scale);
        // A dark plate keeps the gold readable over the light floor.
        canvas.AddComponent<Image>().color = kSignDark;
        ui_.Label(canvas, "Text", {{0.5f, 0.5f}, {0, 0}, size}, "+$0", fontSize, color);
        canvas.AddComponent<CanvasGroup>();  // faded out by the clip
        canvas.SetActive(false);
        auto& anim = popup.AddComponent<Animator>();
        anim.clips.push_back(clips::Popup(trigger, {0.0f, 0.0f, 0.0f}, 0.6f, 0.9f));
        return popup;
    }

    // --- shipping ---

    FakeFieldManager& BuildShipping(GameObject& root, const LineLayout& l) {
        GameObject& area = rt_.CreateObject("Shipping", &root);
        area.transform.localPosition = l.shippingOffset;
        auto& manager = area.AddComponent<FakeFieldManager>();
        manager.factoryType = l.factoryType;
        // The top is at y = 0.08, where the lowest boxes stand. It spans x from -0.4 to 0.9, wider
        // than the two boxes side by side, which cover -0.25 to 0.8.
        GameObject& pallet = Shape(rt_, area, "Pallet", PrimitiveMesh::Cube, {0.25f, 0.04f, 0.22f},
                                   {1.3f, 0.08f, 1.2f}, Mat(Darker(kCardboard, 0.75f)));
        manager.startBoxPos = &pallet.transform;
        const glm::vec3 carton{0.5f, 0.42f, 0.44f};
        for (int i = 0; i < l.shippingBoxes; ++i) {
            // Four boxes form a layer, filled along x first and then z. Box 6 is layer 1, spot 2,
            // which puts it at (0, 0.52, 0.48). Layers are 0.44 apart for cartons 0.42 high, which
            // leaves room for the tape.
            const int layer = i / 4, spot = i % 4;
            GameObject& box = rt_.CreateObject(fmt::format("Box{}", i), &area);
            box.transform.localPosition = {0.55f * static_cast<float>(spot % 2),
                                           0.08f + 0.44f * static_cast<float>(layer),
                                           0.48f * static_cast<float>(spot / 2)};
            box.AddComponent<ProductFakeScript>();
            // One look per product kind; the stack shows its line's.
            for (int k = 0; k < kinds_; ++k) {
                // Child k is the look of factory type k, the number the manager receives as
                // factoryType. This holds only while nothing else is added to the box before the
                // looks.
                GameObject& look = rt_.CreateObject(fmt::format("Kind{}", k), &box);
                Carton(rt_, look, carton, Mat(kCardboard), Mat(kindColors_[k]));
                look.SetActive(false);
            }
            box.SetActive(false);
            // The list runs from the lowest layer upward, so showing boxes in list order never
            // leaves one hanging over a gap.
            manager.fakeBoxes.push_back(&box);
        }
        manager.truck = &BuildTruck(area, l);
        return manager;
    }

    // The parts are children of one root that carries the animator, so a single clip moves the
    // whole truck.
    Animator& BuildTruck(GameObject& area, const LineLayout& l) {
        GameObject& truck = rt_.CreateObject("Truck", &area);
        truck.transform.localPosition = {1.9f, 0.0f, 0.4f};
        Shape(rt_, truck, "Cargo", PrimitiveMesh::Cube, {0.0f, 0.72f, 0.3f}, {1.1f, 0.95f, 1.8f},
              Mat(Color(0.95f, 0.95f, 0.93f, 1.0f)));
        // Slightly wider than the cargo box, so it stands out by 0.01 on either side.
        Shape(rt_, truck, "Stripe", PrimitiveMesh::Cube, {0.0f, 0.72f, 0.3f}, {1.12f, 0.14f, 1.6f},
              Mat(kindColors_[l.factoryType]));
        Shape(rt_, truck, "Cab", PrimitiveMesh::Cube, {0.0f, 0.6f, -0.95f}, {1.05f, 0.75f, 0.65f},
              Mat(Color(0.96f, 0.55f, 0.15f, 1.0f)));
        Shape(rt_, truck, "Window", PrimitiveMesh::Cube, {0.0f, 0.78f, -1.28f},
              {0.9f, 0.28f, 0.02f}, Mat(Color(0.35f, 0.55f, 0.7f, 1.0f)));
        for (float x : {-0.5f, 0.5f}) {
            for (float z : {-0.9f, 0.7f}) {
                // With a diameter of 0.4 and a centre at y = 0.2 the wheels touch the floor.
                GameObject& wheel =
                    Shape(rt_, truck, "Wheel", PrimitiveMesh::Cylinder, {x, 0.2f, z},
                          {0.4f, 0.14f, 0.4f}, Mat(Color(0.12f, 0.12f, 0.13f, 1.0f)));
                wheel.transform.localRotation =
                    glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
            }
        }
        auto& anim = truck.AddComponent<Animator>();
        // The cab is at the -z end, in line with the negative z given to the clip, so the truck
        // leaves nose first.
        anim.clips.push_back(
            clips::Drive(truck.transform.localPosition, {0.0f, 0.0f, -9.0f}, 4.0f));
        return anim;
    }

    Runtime& rt_;
    UiBuilder ui_;
    const FactoryLayout& layout_;
    float yaw_;
    float pitch_;
    // Gone with the builder after the build; materials still in use live on through the shared
    // pointers held by objects and prefabs.
    MaterialCache materials_;
    // The least number of kinds; the constructor only raises it.
    int kinds_ = 3;
    std::vector<Color> kindColors_;
};

}  // namespace

// Gives BuildLine its root names, such as Line3 for index 3. Code that searches for a line by name
// should call this and not spell the name itself.
std::string LineRootName(int lineIdx) {
    return fmt::format("Line{}", lineIdx);
}

// The builder lives for this one statement. Button callbacks and prefabs that outlast it must
// therefore capture components or shared data, not the builder.
void BuildProductionFloor(Runtime& runtime, const FactoryLayout& layout) {
    FloorBuilder(runtime, layout).Build();
}

}  // namespace fw::content
