// A production line: up to five lanes of product items past a row of stations. The driving
// line of a factory (line index divisible by 3) runs the eight machine clocks and moves and
// retires the items of every line; each line places its own items and sells lanes and speed.
//
// Scene layout the line reads:
//   line object      children 0..4 are the five lane objects (lane i is child i); lanes
//                    1..lineCount-1 are shown at start-up and by each lane purchase
//   productHolder    parent of the items; lane i runs along its local x = -i, items move
//                    toward local -z and retire below z = -lineLen
//   lineCanvas       lane sign, placed at productHolder + (-lineCount, 0, -1) in world space:
//                    child 0 = buy button (Button), its child 0 carries the price Text;
//                    child 1 = second button (Button), refreshed alike
//   speedCanvas      speed sign, shown while lineLevel < maxLineLevel
//   speedBt          speed Button, its child 0 carries the price Text
//   moneyEarningAnimators[i]  Animator of lane i's pop-up (trigger "show2"), child 0 a Text
//   fakeFieldManager the line's shipping stack
//   productPrefab    builds one item: a ProductScript object (see product_script.h)
// Main camera: an optional CamScrollScript whose p0.x the lane rules move.
// UIManager::productPanel: child lineIdx is shown 0.5 s after the line becomes active.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/runtime.h"
#include "production/item_spots.h"
#include "production/price_label.h"
#include "production/production_common.h"

namespace fw {

class Animator;
class Button;
class CamScrollScript;
class FakeFieldManager;
class ProductScript;
class ProductionStationScript;

// What a line notes on each item it keeps: written by the line alone, read by anyone.
class LaneEntry {
public:
    bool onLane() const { return onLane_; }          // in its line's activeProducts
    bool inFillList() const { return inFillList_; }  // in its line's list of filling items

private:
    friend class ProductionLineScript;
    bool onLane_ = false;
    bool inFillList_ = false;
};

class ProductionLineScript : public Component {
public:
    enum class ProductStates { Empty = 0, Completed = 1, Smashed = 2, Boxed = 3 };

    static constexpr int kClockCount = 8;

    // --- scene fields ---
    int lineIdx = 0;
    Prefab productPrefab;
    std::vector<GameObject*> productList;
    Transform* productHolder = nullptr;
    float lineSpeed = 1.0f;
    float lineLen = 5.0f;
    int lineLevel = 0;
    int maxLineLevel = 4;
    int lineCount = 1;
    std::array<float, kClockCount> machineTime{};
    std::vector<ProductionStationScript*> stationList;
    std::vector<Animator*> moneyEarningAnimators;
    GameObject* lineCanvas = nullptr;
    int startPrice = 0;
    int stepPrice = 0;
    int speedStartPrice = 0;
    int speedStepPrice = 0;
    GameObject* puff = nullptr;
    ProductionStationScript* pSS = nullptr;
    FakeFieldManager* fakeFieldManager = nullptr;
    std::array<bool, kClockCount> machineFx{};
    GameObject* speedCanvas = nullptr;
    Button* speedBt = nullptr;

    // --- lifecycle ---
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- the items on the lanes ---
    // The line alone keeps its lists of items; an item tells it when it is placed, starts
    // filling, or retires (ProductCompleted).
    // Items on the lanes, in placement order (oldest first).
    const std::vector<ProductScript*>& activeProducts() const { return activeProducts_; }
    void PlaceProduct();
    GameObject* GetNewProduct();
    // An item joins the lanes of this line (its Activate).
    void ItemPlaced(ProductScript& item);
    // An item of this line's lanes has fills to step: the move pass steps them from now on.
    void ItemFilling(ProductScript& item);
    // An item leaves the lanes and waits in the pool.
    void ProductCompleted(ProductScript* ps);
    // Where this line's items stand, for the heads of a stroke. No item moves during the driving
    // line's stroke pass, so within one the look is taken once for all stations.
    const ItemSpots& StrokeSpots();

    // --- purchases and signs ---
    void NewLine(bool buy);
    void SpeedButtonClick();
    void UpdateButton();
    int GetPrice() const;
    int GetSpeedPrice() const;
    void EnableBt();
    // The earnings pop-up of `lane` with an item's payout.
    void ShowPayout(int lane, float amount);

    bool IsDrivingLine() const { return lineIdx >= 0 && lineIdx % 3 == 0; }
    // Where an item enters its lane (local z): chosen so that, on the clock of the line's speed
    // level, the placing station's top-level stroke finds an item right under its heads.
    float ItemStartZ() const;
    // Distance the items of this line cover per game second.
    float ItemSpeed() const { return lineSpeed + 0.25f * static_cast<float>(lineLevel); }
    // How far this line's items have still to move, within the frame being stepped, to stand
    // where they are at the clock mark being handled; 0 outside the driving line's clock pass.
    float strokeLead() const { return strokeLead_; }

    // Read-only views of the private state, for tools, benchmarks and tests.
    int maxLineCount() const { return maxLine; }
    int clockWay(int k) const { return mWay[static_cast<size_t>(k)]; }
    float frameGameTime() const { return timeStep; }
    const std::vector<GameObject*>& pool() const { return productPoolList; }
    GameObject* lastPlaced() const { return lastGenerated; }

private:
    // Runs the eight clocks through the frame's game time and handles each mark they pass
    // (pre-effect, down stroke, turn at the bottom) in time order, however many a frame holds.
    void DriveClocks(double frameGameTime);
    // Game time (on clockTime_) of clock k's next mark.
    double NextMarkTime(int k) const;
    void ReachMark(int k);
    // machineTime, mWay and machineFx of clock k at clockTime_.
    void ShowClock(int k);
    // Tells every line how far into the frame the mark being handled lies.
    void SetMarkTime(double gameSeconds);
    // Tells every line that the stroke pass starts (true) or ended (false).
    void SetStrokePass(bool on);
    void MoveItems(ProductionLineScript& line, float step, float limit, float realDelta);
    void PlaceLaneSign();
    void ApplyCameraCornerRule();

    [[maybe_unused]] float productDst = 0.75f;  // kept with the line's fields; nothing reads it
    GameObject* lastGenerated = nullptr;
    std::vector<GameObject*> productPoolList;
    int maxLine = 5;
    std::array<int, kClockCount> mWay{};
    float timeStep = 0.1f;

    std::vector<ProductScript*> activeProducts_;
    // Parallel to activeProducts_: the move pass reaches each item's transform without its script.
    std::vector<Transform*> itemTransforms_;
    // Items that may still be filling; those that settled or left the lanes drop out.
    std::vector<ProductScript*> fillingItems_;

    PriceLabel speedLabel_;
    PriceLabel laneLabel_;
    production::ChildLink speedFace_;
    production::ChildLink laneLabelFace_;
    std::array<production::ChildLink, 2> laneFaces_;
    std::array<production::ComponentLink<Button>, 2> laneBts_;
    std::array<EarningLabel, 5> payoutLabels_;  // of lanes 0..4; further pop-ups go uncached
    std::array<production::ComponentLink<AudioSource>, 5> payoutSounds_;  // the same lanes
    ItemSpots strokeSpots_;
    bool inStrokePass_ = false;  // the driving line's stroke pass is running over this line
    bool spotsInPass_ = false;   // strokeSpots_ was taken in the running pass
    float strokeLead_ = 0.0f;
    // The clocks run off one game time so that their marks keep exact phases to each other, at
    // any frame length: clock k stands at (k + 1) x clockTime_ + its start phase on a triangle
    // of period 2, and nextMark_[k] counts the marks it has passed (pre-effect, stroke, turn).
    double clockTime_ = 0.0;
    std::array<long long, kClockCount> nextMark_{};
};

}  // namespace fw
