// Product item: slots, pieces, fill bodies and their animation, boxing, smashing and payout.
#include "production/product_script.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/game_manager.h"
#include "core/game_script.h"
#include "engine/game_object.h"
#include "engine/widgets.h"
#include "production/fake_field_manager.h"
#include "production/production_common.h"

namespace fw {
namespace {

// Keeps a target height next to the last set height of each fill body and eases the height toward
// the target frame by frame. Fill and SetItemState change targets and then call MarkMoving, which
// picks the bodies off their target and has the item join its line's filling list, from which the
// line calls AnimateFill until they settle. CoverBox and SmashWithDelay schedule their visible
// change, while Hide pays, resets everything for reuse, cancels what is still scheduled and only
// then gives the item back to its line. Start or Activate, whichever runs first, builds the
// arrays.
constexpr float kFullBody = 0.9f;
constexpr float kSnap = 0.005f;
// A box or a smash shows this long after its volume, in game time: at a fast game the item must
// not leave the lane before it.
constexpr float kLookDelay = 0.25f;

float LookDelay() {
    const GameScript* gs = GameScript::Instance;
    return kLookDelay / std::max(gs != nullptr ? gs->GetGameSpeed() : 1.0f, 1.0f);
}

MeshRenderer* OwnRenderer(GameObject* o) {
    return o != nullptr ? o->GetComponent<MeshRenderer>() : nullptr;
}

// The height a fill body rises to for its fill amount.
float TargetHeight(float amount) {
    return kFullBody * std::clamp(amount, 0.0f, 1.0f);
}

template <class T>
bool InRange(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size());
}

}  // namespace

void ProductScript::Start() {
    if (!setUp_) SetUpArrays();
}

void ProductScript::SetUpArrays() {
    const size_t slots = bottleList.size();
    // An amount of 1 also stands for an untouched body, since Fill starts again from 0 when it
    // finds exactly 1.
    fillAmounts.assign(slots, std::vector<float>(fillIdxList.size(), 1.0f));
    bottleFills.assign(slots, false);
    values.assign(slots, 1.0f);
    // The slot layout never changes, so the animation reaches its bodies directly.
    const size_t targets = fillIdxList.size();
    fillBodies_.assign(slots * targets, FillBody{nullptr, 0.0f, TargetHeight(1.0f)});
    fillSlots_ = slots;
    fillTargetCount_ = targets;
    for (size_t s = 0; s < slots; ++s) {
        GameObject* slot = Slot(static_cast<int>(s));
        for (size_t f = 0; f < targets && slot != nullptr; ++f) {
            if (GameObject* body = slot->child(fillIdxList[f])) {
                fillBodies_[s * targets + f].body = &body->transform;
                // Read from the scene, so the first step starts where the body really stands; its
                // slot is not flagged yet, so nothing moves before a Fill.
                fillBodies_[s * targets + f].height = body->transform.localScale.y;
            }
        }
    }
    moving_ = 0;
    setUp_ = true;
}

GameObject* ProductScript::Slot(int s) const {
    if (!InRange(bottleList, s) || bottleList[static_cast<size_t>(s)] == nullptr) return nullptr;
    return &bottleList[static_cast<size_t>(s)]->gameObject();
}

bool ProductScript::SlotInUse(int s) const {
    const GameObject* slot = Slot(s);
    return slot != nullptr && slot->activeInHierarchy();
}

void ProductScript::Activate() {
    // A stroke in the placing frame may reach the item before its own start-up.
    if (!setUp_) SetUpArrays();
    if (ProductionLineScript* l = production::LineAt(productLineIdx)) l->ItemPlaced(*this);
}

void ProductScript::PlaceItem(int pos) {
    GameObject* slot = Slot(pos);
    if (slot == nullptr) return;
    slot->SetActive(true);
    productCount = std::min(productCount + 1, kMaxProductCount);
}

void ProductScript::SetItemState(int newState, int level, int targetIdx) {
    const int slots = static_cast<int>(bottleList.size());
    // A negative level means all slots. Lid includes the slot at level and Empty stops before it:
    // with level 1, pieces are shown on slots 0 and 1, but only slot 0 has its objects reset.
    if (level < 0) level = slots;
    if (newState == static_cast<int>(BottleState::Lid)) {
        if (!InRange(pieceIdxList, targetIdx)) return;
        const int piece = pieceIdxList[static_cast<size_t>(targetIdx)];
        for (int s = 0; s <= level && s < slots; ++s) {
            if (SlotInUse(s)) SetActive(Slot(s)->child(piece), true);
        }
    } else if (newState == static_cast<int>(BottleState::Empty)) {
        // Amounts, targets and values go back for every slot, whatever the level; level limits
        // only the objects reset below.
        for (auto& row : fillAmounts) std::fill(row.begin(), row.end(), 1.0f);
        for (FillBody& f : fillBodies_) f.target = TargetHeight(1.0f);
        std::fill(values.begin(), values.end(), 1.0f);
        for (int s = 0; s < level && s < slots; ++s) {
            // Slot, not SlotInUse: Hide has already hidden the slots, and they must be reset all
            // the same.
            if (GameObject* slot = Slot(s)) ResetSlot(*slot);
        }
        MarkMoving();  // bodies still flagged now follow the new levels
    }
}

void ProductScript::ResetSlot(GameObject& slot) {
    for (int piece : pieceIdxList) SetActive(slot.child(piece), false);
    if (defItem >= 0) SetActive(slot.child(defItem), true);
    for (size_t f = 0; f < fillIdxList.size(); ++f) {
        GameObject* body = slot.child(fillIdxList[f]);
        if (body == nullptr) continue;
        body->SetActive(false);
        body->transform.localScale = glm::vec3(1.0f, 0.0f, 1.0f);
        // The recorded height must follow the scale, or StepBody would go on from the old height
        // and MarkMoving could take the body for settled.
        SetFillHeight(body->transform, 0.0f);
        if (f >= colors.size() || colors[f].colors.empty()) continue;
        MeshRenderer* r = OwnRenderer(body);
        if (r == nullptr) r = body->GetComponentInChildren<MeshRenderer>(true);
        if (r != nullptr) r->sharedMaterial = colors[f].colors[0];
    }
}

void ProductScript::Fill(int level, float amount, int color, int targetIdx) {
    if (level < 0 || !InRange(fillIdxList, targetIdx)) return;
    const size_t t = static_cast<size_t>(targetIdx);
    const int c = fillIdxList[t];
    const int last = std::min(level, static_cast<int>(bottleList.size()) - 1);
    for (int s = 0; s <= last; ++s) {
        if (!SlotInUse(s) || !InRange(fillAmounts, s)) continue;
        float& a = fillAmounts[static_cast<size_t>(s)][t];
        // A body that reached exactly 1 (or was reset) starts from empty again.
        if (a == 1.0f) a = 0.0f;
        // Strokes add up until the sum is exactly 1: two of 0.5 fill the body and a third lowers
        // it to 0.45, whereas three of 0.4 reach 1.2 and keep it at 0.9.
        a += amount;
        const size_t b = static_cast<size_t>(s) * fillTargetCount_ + t;
        if (b < fillBodies_.size()) fillBodies_[b].target = TargetHeight(a);
    }
    std::shared_ptr<Material> material;
    if (t < colors.size() && InRange(colors[t].colors, color))
        material = colors[t].colors[static_cast<size_t>(color)];
    for (int s = 0; s <= last; ++s) {
        if (!SlotInUse(s)) continue;
        GameObject* body = Slot(s)->child(c);
        if (body == nullptr) continue;
        body->SetActive(true);
        // Must be set before MarkMoving below, which skips slots without the flag.
        if (InRange(bottleFills, s)) bottleFills[static_cast<size_t>(s)] = true;
        if (!material) continue;
        if (MeshRenderer* r = OwnRenderer(body)) {
            r->sharedMaterial = material;
        } else if (MeshRenderer* inner = OwnRenderer(body->child(0))) {
            inner->sharedMaterial = material;
            body->SetActive(true);
        }
    }
    MarkMoving();
}

void ProductScript::CloseItem(int level, const std::vector<int>& idxList) {
    const int last = std::min(level, static_cast<int>(bottleList.size()) - 1);
    for (int s = 0; s <= last; ++s) {
        if (!SlotInUse(s)) continue;
        GameObject* slot = Slot(s);
        for (int p : idxList) {
            if (InRange(pieceIdxList, p))
                SetActive(slot->child(pieceIdxList[static_cast<size_t>(p)]), false);
        }
    }
}

void ProductScript::MarkMoving() {
    if (fillBodies_.size() > kMarkedBodies) {
        filling_ = true;  // too many to mark: every frame looks at all of them until they settle
        JoinFillingList();
        return;
    }
    const size_t targets = fillTargetCount_;
    // One bit per body, so at most 64 fit: with 3 fill targets, target 1 of slot 2 is bit 7. The
    // mask is built anew from all bodies, which drops those that a changed target leaves at rest.
    uint64_t moving = 0;
    for (size_t s = 0; s < fillSlots_; ++s) {
        if (!bottleFills[s]) continue;
        for (size_t f = 0; f < targets; ++f) {
            const size_t b = s * targets + f;
            const FillBody& body = fillBodies_[b];
            if (body.body != nullptr && body.height != body.target) moving |= uint64_t{1} << b;
        }
    }
    moving_ = moving;
    filling_ = moving != 0;
    JoinFillingList();
}

void ProductScript::JoinFillingList() {
    // Asks the line only when it would take the item: fills come many times a stroke.
    if (!filling_ || laneEntry_.inFillList() || !laneEntry_.onLane()) return;
    if (ProductionLineScript* l = production::LineAt(productLineIdx)) l->ItemFilling(*this);
}

// Covers the share k of the remaining distance: from 0 toward 0.9 with k 0.1 the height goes to
// 0.09, then 0.171. It works downward as well, when a target drops.
bool ProductScript::StepBody(FillBody& f, float k) {
    const float y = f.height;
    const float target = f.target;
    float next = y + k * (target - y);
    // Without the snap the body could creep closer for many frames and keep the item in the
    // filling list.
    if (std::abs(next - target) < kSnap) next = target;
    if (next != y) {
        f.body->localScale = glm::vec3(1.0f, next, 1.0f);
        f.height = next;
    }
    return next == target;
}

void ProductScript::AnimateFill(float frameSeconds) {
    if (!filling_) return;
    // A frame of 0.02 s covers a tenth of the distance; from 0.2 s on the body lands in one step,
    // and the clamp keeps a long frame from overshooting.
    const float k = std::clamp(frameSeconds * 5.0f, 0.0f, 1.0f);
    if (fillBodies_.size() <= kMarkedBodies) {
        // A body on its target cannot move until the next Fill or reset, which marks it again.
        uint64_t moving = moving_;
        // m &= m - 1 clears the lowest set bit, so the loop visits just the marked bodies while
        // the settled ones are dropped from the copy.
        for (uint64_t m = moving_; m != 0; m &= m - 1) {
            const int b = std::countr_zero(m);
            if (StepBody(fillBodies_[static_cast<size_t>(b)], k)) moving &= ~(uint64_t{1} << b);
        }
        moving_ = moving;
        filling_ = moving != 0;
        return;
    }
    const size_t targets = fillTargetCount_;
    bool settled = true;
    for (size_t s = 0; s < fillSlots_; ++s) {
        if (!bottleFills[s]) continue;
        for (size_t f = 0; f < targets; ++f) {
            FillBody& body = fillBodies_[s * targets + f];
            // StepBody stands left of && so that it runs even after another body was found
            // unsettled; swapped, the remaining bodies would stall for the frame.
            if (body.body != nullptr) settled = StepBody(body, k) && settled;
        }
    }
    if (settled) filling_ = false;
}

void ProductScript::SetFillHeight(const Transform& body, float height) {
    for (FillBody& f : fillBodies_) {
        if (f.body == &body) f.height = height;
    }
}

bool ProductScript::CoverBox() {
    if (state == ProductionLineScript::ProductStates::Smashed) return false;
    // The state changes at once, the look only after the delay; Smash changes both together when
    // its call runs.
    state = ProductionLineScript::ProductStates::Boxed;
    ++pendingCovers_;
    Invoke("CoverBox2", LookDelay(), [this] {
        --pendingCovers_;
        CoverBox2();
    });
    return true;
}

void ProductScript::CoverBox2() {
    SetActive(boxCover, true);
    SetActive(mainProd, false);
}

bool ProductScript::SmashWithDelay() {
    if (productCount > 0) return false;
    ++pendingSmashes_;
    Invoke("Smash", LookDelay(), [this] {
        --pendingSmashes_;
        Smash();
    });
    return true;
}

void ProductScript::Smash() {
    state = ProductionLineScript::ProductStates::Smashed;
    SetActive(boxCover, false);
    SetActive(mainProd, false);
}

void ProductScript::Hide() {
    ProductionLineScript* owner = production::LineAt(productLineIdx);
    // Payment comes before the reset, which clears the count and puts the values back to 1. An
    // item with no products retires without paying.
    if (productCount > 0) {
        float amount = 0.0f;
        for (float v : values) amount += v;
        if (owner != nullptr) owner->ShowPayout(line, amount);
        if (GameManager* wallet = GameManager::Instance) wallet->addCoin(amount);
        if (owner != nullptr && owner->fakeFieldManager != nullptr)
            owner->fakeFieldManager->ShowBox(transform().position());
    }
    productCount = 0;
    state = ProductionLineScript::ProductStates::Empty;
    for (size_t s = 0; s < bottleList.size(); ++s) {
        SetActive(Slot(static_cast<int>(s)), false);
        // With the flags cleared first, MarkMoving inside SetItemState marks no body, so the
        // bodies just shrunk to 0 do not rise again toward the reset target of 0.9.
        if (s < bottleFills.size()) bottleFills[s] = false;
    }
    SetItemState(static_cast<int>(BottleState::Empty), -1, 0);
    SetActive(mainProd, true);
    SetActive(boxCover, false);
    // A box or smash still due would land on the item's next trip down a lane.
    // Each cancel searches every scheduled call, so only a kind still due is cancelled.
    if (pendingCovers_ > 0) {
        CancelInvoke("CoverBox2");
        pendingCovers_ = 0;
    }
    if (pendingSmashes_ > 0) {
        CancelInvoke("Smash");
        pendingSmashes_ = 0;
    }
    if (owner != nullptr) {
        // Comes last, since the line puts the object in its pool and deactivates it, and a pooled
        // item is handed out again as it stands.
        owner->ProductCompleted(this);
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace fw
