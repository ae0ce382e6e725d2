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

class ProductionLineScript : public Component {
public:
    enum class ProductStates { Empty = 0, Completed = 1, Smashed = 2, Boxed = 3 };

    static constexpr int kClockCount = 8;

    int lineIdx = 0;
    Prefab productPrefab;
    std::vector<GameObject*> productList;
    Transform* productHolder = nullptr;
    float lineSpeed = 1.0f;
    float lineLen = 5.0f;
    int lineLevel = 0;
    int maxLineLevel = 4;
    int lineCount = 1;

private:
    float productDst = 0.75f;
    GameObject* lastGenerated = nullptr;
    std::vector<GameObject*> productPoolList;

public:
    std::array<float, kClockCount> machineTime{};

private:
    int maxLine = 5;
    std::array<int, kClockCount> mWay{};

public:
    std::vector<ProductionStationScript*> stationList;
    std::vector<ProductScript*> activeProducts;
    std::vector<Animator*> moneyEarningAnimators;
    GameObject* lineCanvas = nullptr;
    int startPrice = 0;
    int stepPrice = 0;
    int speedStartPrice = 0;
    int speedStepPrice = 0;

private:
    float timeStep = 0.1f;

public:
    GameObject* puff = nullptr;
    ProductionStationScript* pSS = nullptr;
    FakeFieldManager* fakeFieldManager = nullptr;
    std::array<bool, kClockCount> machineFx{};
    GameObject* speedCanvas = nullptr;
    Button* speedBt = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void PlaceProduct();
    GameObject* GetNewProduct();
    void ProductCompleted(ProductScript* ps);
    // An item on this line's lanes started filling: the move pass steps its fill from now on.
    void NoteFilling(ProductScript* item);
    void NewLine(bool buy);
    void SpeedButtonClick();
    void UpdateButton();
    int GetPrice() const;
    int GetSpeedPrice() const;
    void EnableBt();
    // The earnings pop-up of `lane` with an item's payout.
    void ShowPayout(int lane, float amount);

    // Where this line's items stand, for the heads of a stroke. No item moves during the driving
    // line's stroke pass, so within one the look is taken once for all stations.
    const ItemSpots& StrokeSpots();

    bool IsDrivingLine() const { return lineIdx >= 0 && lineIdx % 3 == 0; }
    // A phase past either end folded back into [0, 1], however far it overshot.
    static float FoldPhase(float t);

    // Read-only views of the private state, for tools, benchmarks and tests.
    int maxLineCount() const { return maxLine; }
    int clockWay(int k) const { return mWay[static_cast<size_t>(k)]; }
    float frameGameTime() const { return timeStep; }
    const std::vector<GameObject*>& pool() const { return productPoolList; }
    GameObject* lastPlaced() const { return lastGenerated; }

private:
    friend class ProductScript;
    // Parallel to activeProducts: the move pass reaches each item's transform without its script.
    std::vector<Transform*> itemTransforms_;
    // Items that may still be filling; those that settled or left the lanes drop out.
    std::vector<ProductScript*> fillingItems_;

    void DriveClock(int k);
    // Tells every line that the stroke pass starts (true) or ended (false).
    void SetStrokePass(bool on);
    void MoveItems(ProductionLineScript& line, float step, float limit, float realDelta);
    void PlaceLaneSign();
    void ApplyCameraCornerRule();
    CamScrollScript* FactoryCamera() const;

    PriceLabel speedLabel_;
    PriceLabel laneLabel_;
    production::ChildLink speedFace_;
    production::ChildLink laneLabelFace_;
    std::array<production::ChildLink, 2> laneFaces_;
    std::array<production::ComponentLink<Button>, 2> laneBts_;
    std::array<EarningLabel, 5> payoutLabels_;  // of lanes 0..4; further pop-ups go uncached
    ItemSpots strokeSpots_;
    bool inStrokePass_ = false;  // the driving line's stroke pass is running over this line
    bool spotsInPass_ = false;   // strokeSpots_ was taken in the running pass
};

}  // namespace fw
