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

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/render.h"
#include "production/production_line_script.h"

namespace fw {

class ProductionStationScript;

class ProductScript : public Component {
    // First, beside the component's own fields: the line reads it for every item every frame.
    bool filling_ = false;  // some fill body is still moving toward its level

public:
    enum class BottleState { Empty = 0, Lid = 1 };

    struct FillMats {
        std::vector<std::shared_ptr<Material>> colors;
    };

    static constexpr int kMaxProductCount = 6;

    int productLineIdx = 0;
    ProductionLineScript::ProductStates state = ProductionLineScript::ProductStates::Empty;
    std::vector<Transform*> bottleList;
    std::vector<bool> bottleFills;
    std::vector<int> pieceIdxList;
    std::vector<int> fillIdxList;
    int defItem = -1;
    GameObject* mainProd = nullptr;
    GameObject* boxCover = nullptr;

private:
    int counter = 0;

public:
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

    void Start() override;

    void Activate();
    void PlaceItem(int pos);
    void SetItemState(int state, int level, int targetIdx);
    void Fill(int level, float amount, int color, int targetIdx);
    void CloseItem(int level, const std::vector<int>& idxList);
    bool CoverBox();
    void CoverBox2();
    bool SmashWithDelay();
    void Smash();
    void Hide();

    // One frame of the fill bodies rising toward their levels; frameSeconds is real time.
    void AnimateFill(float frameSeconds);
    // Some fill body is still moving: AnimateFill has work to do.
    bool isFilling() const { return filling_; }
    // True while the slot exists and its object is active in the scene.
    bool SlotInUse(int s) const;

private:
    void SetUpArrays();
    GameObject* Slot(int s) const;
    void ResetSlot(GameObject& slot);

    void SetFillHeight(const Transform& body, float height);

    std::vector<Transform*> fillBodies_;  // [slot * fill targets + target]
    std::vector<float> fillHeights_;      // their local scale y, as last set
    // The heights they rise to, kept with every change of fillAmounts (only this script fills).
    std::vector<float> fillTargets_;
    size_t fillSlots_ = 0;
    size_t fillTargetCount_ = 0;
    bool setUp_ = false;
    int pendingLooks_ = 0;  // CoverBox2 and Smash calls still to run
};

}  // namespace fw
