// One travelling product item: a carrier with a row of slots that stations place, cap, fill and
// close; it carries its own value, is boxed or smashed near the lane's end and pays on retiring.
//
// Item layout (built by the line's productPrefab, authored in the reset look):
//   item root        ProductScript, Body and a trigger-less BoxCollider (the checker volumes
//                    and stations look for ProductScript on the collider's own object)
//   bottleList[s]    slot s, hidden until placed; all slots share one child layout:
//                      children pieceIdxList[p]  optional pieces (caps, lids), hidden at reset
//                      children fillIdxList[f]   fill body of fill target f, a MeshRenderer on
//                                                itself or on its first child; hidden at reset
//                                                with local scale (1, 0, 1)
//                      child defItem (>= 0)      piece shown at every reset
//   mainProd         the item's body, hidden while boxed or smashed
//   boxCover         the closed box, shown once boxed
//   colors[f].colors[c]  material of fill target f in colour c (c = 0 is the reset material)
// The fill animation is stepped by the driving line along with the item's movement.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/render.h"
#include "production/production_line_script.h"

namespace fw {

class ProductionStationScript;

class ProductScript final : public Component {
    struct FillBody {
        Transform* body = nullptr;
        float height = 0.0f;  // its local scale y, as last set (only this script sizes it)
        float target = 0.0f;  // the height it rises to, kept with every change of fillAmounts
    };

    // First, beside the component's own fields: the line reads them for every item every frame.
    bool filling_ = false;              // some fill body is still moving toward its level
    LaneEntry laneEntry_;               // the line's note on this item
    std::vector<FillBody> fillBodies_;  // [slot * fill targets + target]
    // Bodies of flagged slots off their target, when there are at most kMarkedBodies bodies;
    // the others stand still, so a frame touches only these.
    uint64_t moving_ = 0;

public:
    enum class BottleState { Empty = 0, Lid = 1 };

    struct FillMats {
        std::vector<std::shared_ptr<Material>> colors;
    };

    static constexpr int kMaxProductCount = 6;

    // --- scene fields and the item's state ---
    int productLineIdx = 0;
    ProductionLineScript::ProductStates state = ProductionLineScript::ProductStates::Empty;
    std::vector<Transform*> bottleList;
    std::vector<bool> bottleFills;
    std::vector<int> pieceIdxList;
    std::vector<int> fillIdxList;
    int defItem = -1;
    GameObject* mainProd = nullptr;
    GameObject* boxCover = nullptr;
    int productCount = 0;
    BottleState bottleState = BottleState::Empty;
    Color bottleColor{1.0f};
    float bottleValue = 0.0f;
    std::vector<FillMats> colors;
    // [slot][fill target]
    std::vector<std::vector<float>> fillAmounts;
    std::vector<float> values;
    ProductionStationScript* lastStation = nullptr;
    int line = 0;

    // --- operations ---
    void Start() override;

    // Puts the item on the lanes of line productLineIdx.
    void Activate();
    void PlaceItem(int pos);
    void SetItemState(int state, int level, int targetIdx);
    void Fill(int level, float amount, int color, int targetIdx);
    void CloseItem(int level, const std::vector<int>& idxList);
    bool CoverBox();
    void CoverBox2();
    bool SmashWithDelay();
    void Smash();
    // Pays, resets and retires the item from its line.
    void Hide();

    // One frame of the fill bodies rising toward their levels; frameSeconds is real time.
    void AnimateFill(float frameSeconds);
    // Some fill body is still moving: AnimateFill has work to do.
    bool isFilling() const { return filling_; }
    // Has the fill bodies a coming AnimateFill steps fetched meanwhile.
    void PrefetchFill() const {
        if (filling_) __builtin_prefetch(fillBodies_.data());
    }
    // True while the slot exists and its object is active in the scene.
    bool SlotInUse(int s) const;
    // The line's note on this item; only the line changes it.
    LaneEntry& laneEntry() { return laneEntry_; }

private:
    void SetUpArrays();
    GameObject* Slot(int s) const;
    void ResetSlot(GameObject& slot);

    void SetFillHeight(const Transform& body, float height);
    // Notes which bodies still have to move, after their targets or slot flags changed.
    void MarkMoving();
    // Tells the line when filling on its lanes and not yet in its list of filling items.
    void JoinFillingList();

    // One step of a body toward its target; true once it stands there.
    static bool StepBody(FillBody& f, float k);

    static constexpr size_t kMarkedBodies = 64;
    [[maybe_unused]] int counter = 0;  // kept with the item's fields; nothing reads it
    size_t fillSlots_ = 0;
    size_t fillTargetCount_ = 0;
    bool setUp_ = false;
    int pendingCovers_ = 0;   // CoverBox2 calls still to run
    int pendingSmashes_ = 0;  // Smash calls still to run
};

}  // namespace fw
