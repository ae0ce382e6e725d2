// Product item: slots, pieces, fill bodies and their animation, boxing, smashing and payout.
#include "production/product_script.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "engine/game_object.h"
#include "engine/widgets.h"
#include "production/fake_field_manager.h"
#include "production/production_common.h"

namespace fw {
namespace {

constexpr float kFullBody = 0.9f;
constexpr float kSnap = 0.005f;
constexpr float kLookDelay = 0.25f;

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
    fillAmounts.assign(slots, std::vector<float>(fillIdxList.size(), 1.0f));
    bottleFills.assign(slots, false);
    values.assign(slots, 1.0f);
    // The slot layout never changes, so the animation reaches its bodies directly.
    const size_t targets = fillIdxList.size();
    fillBodies_.assign(slots * targets, nullptr);
    fillHeights_.assign(slots * targets, 0.0f);
    fillTargets_.assign(slots * targets, TargetHeight(1.0f));
    fillSlots_ = slots;
    fillTargetCount_ = targets;
    for (size_t s = 0; s < slots; ++s) {
        GameObject* slot = Slot(static_cast<int>(s));
        for (size_t f = 0; f < targets && slot != nullptr; ++f) {
            if (GameObject* body = slot->child(fillIdxList[f])) {
                fillBodies_[s * targets + f] = &body->transform;
                fillHeights_[s * targets + f] = body->transform.localScale.y;
            }
        }
    }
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
    if (ProductionLineScript* l = production::LineAt(productLineIdx))
        l->activeProducts.push_back(this);
}

void ProductScript::PlaceItem(int pos) {
    GameObject* slot = Slot(pos);
    if (slot == nullptr) return;
    slot->SetActive(true);
    productCount = std::min(productCount + 1, kMaxProductCount);
}

void ProductScript::SetItemState(int newState, int level, int targetIdx) {
    const int slots = static_cast<int>(bottleList.size());
    if (level < 0) level = slots;
    if (newState == static_cast<int>(BottleState::Lid)) {
        if (!InRange(pieceIdxList, targetIdx)) return;
        const int piece = pieceIdxList[static_cast<size_t>(targetIdx)];
        for (int s = 0; s <= level && s < slots; ++s) {
            if (SlotInUse(s)) production::SetActive(Slot(s)->child(piece), true);
        }
    } else if (newState == static_cast<int>(BottleState::Empty)) {
        for (auto& row : fillAmounts) std::fill(row.begin(), row.end(), 1.0f);
        std::fill(fillTargets_.begin(), fillTargets_.end(), TargetHeight(1.0f));
        std::fill(values.begin(), values.end(), 1.0f);
        filling_ = true;  // bodies still flagged now follow the new levels
        for (int s = 0; s < level && s < slots; ++s) {
            if (GameObject* slot = Slot(s)) ResetSlot(*slot);
        }
    }
}

void ProductScript::ResetSlot(GameObject& slot) {
    for (int piece : pieceIdxList) production::SetActive(slot.child(piece), false);
    if (defItem >= 0) production::SetActive(slot.child(defItem), true);
    for (size_t f = 0; f < fillIdxList.size(); ++f) {
        GameObject* body = slot.child(fillIdxList[f]);
        if (body == nullptr) continue;
        body->SetActive(false);
        body->transform.localScale = glm::vec3(1.0f, 0.0f, 1.0f);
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
        a += amount;
        const size_t b = static_cast<size_t>(s) * fillTargetCount_ + t;
        if (b < fillTargets_.size()) fillTargets_[b] = TargetHeight(a);
    }
    std::shared_ptr<Material> material;
    if (t < colors.size() && InRange(colors[t].colors, color))
        material = colors[t].colors[static_cast<size_t>(color)];
    for (int s = 0; s <= last; ++s) {
        if (!SlotInUse(s)) continue;
        GameObject* body = Slot(s)->child(c);
        if (body == nullptr) continue;
        body->SetActive(true);
        if (InRange(bottleFills, s)) bottleFills[static_cast<size_t>(s)] = true;
        filling_ = true;
        if (!material) continue;
        if (MeshRenderer* r = OwnRenderer(body)) {
            r->sharedMaterial = material;
        } else if (MeshRenderer* inner = OwnRenderer(body->child(0))) {
            inner->sharedMaterial = material;
            body->SetActive(true);
        }
    }
}

void ProductScript::CloseItem(int level, const std::vector<int>& idxList) {
    const int last = std::min(level, static_cast<int>(bottleList.size()) - 1);
    for (int s = 0; s <= last; ++s) {
        if (!SlotInUse(s)) continue;
        GameObject* slot = Slot(s);
        for (int p : idxList) {
            if (InRange(pieceIdxList, p))
                production::SetActive(slot->child(pieceIdxList[static_cast<size_t>(p)]), false);
        }
    }
}

void ProductScript::AnimateFill(float frameSeconds) {
    if (!filling_) return;
    const float k = std::clamp(frameSeconds * 5.0f, 0.0f, 1.0f);
    const size_t targets = fillTargetCount_;
    // Once every body stands on its target it cannot move until the next Fill or reset.
    bool settled = true;
    for (size_t s = 0; s < fillSlots_; ++s) {
        if (!bottleFills[s]) continue;
        for (size_t f = 0; f < targets; ++f) {
            const size_t b = s * targets + f;
            Transform* body = fillBodies_[b];
            if (body == nullptr) continue;
            // The height is kept here as well (only this script sizes the bodies), so a body
            // that stands still is not even read.
            const float y = fillHeights_[b];
            const float target = fillTargets_[b];
            float next = y + k * (target - y);
            if (std::abs(next - target) < kSnap) next = target;
            if (next != y) {
                body->localScale = glm::vec3(1.0f, next, 1.0f);
                fillHeights_[b] = next;
            }
            settled = settled && next == target;
        }
    }
    if (settled) filling_ = false;
}

void ProductScript::SetFillHeight(const Transform& body, float height) {
    for (size_t b = 0; b < fillBodies_.size(); ++b) {
        if (fillBodies_[b] == &body) fillHeights_[b] = height;
    }
}

bool ProductScript::CoverBox() {
    if (state == ProductionLineScript::ProductStates::Smashed) return false;
    state = ProductionLineScript::ProductStates::Boxed;
    ++pendingLooks_;
    Invoke("CoverBox2", kLookDelay, [this] {
        --pendingLooks_;
        CoverBox2();
    });
    return true;
}

void ProductScript::CoverBox2() {
    production::SetActive(boxCover, true);
    production::SetActive(mainProd, false);
}

bool ProductScript::SmashWithDelay() {
    if (productCount > 0) return false;
    ++pendingLooks_;
    Invoke("Smash", kLookDelay, [this] {
        --pendingLooks_;
        Smash();
    });
    return true;
}

void ProductScript::Smash() {
    state = ProductionLineScript::ProductStates::Smashed;
    production::SetActive(boxCover, false);
    production::SetActive(mainProd, false);
}

void ProductScript::Hide() {
    ProductionLineScript* owner = production::LineAt(productLineIdx);
    if (productCount > 0) {
        float amount = 0.0f;
        for (float v : values) amount += v;
        if (owner != nullptr && InRange(owner->moneyEarningAnimators, line)) {
            if (Animator* popup = owner->moneyEarningAnimators[static_cast<size_t>(line)]) {
                if (Text* label = production::LabelOf(popup->gameObject().child(0)))
                    production::SetMoneyText(*label, "+$", amount);
                popup->SetTrigger("show2");
            }
        }
        if (GameManager* wallet = GameManager::Instance) wallet->addCoin(amount);
        if (owner != nullptr && owner->fakeFieldManager != nullptr)
            owner->fakeFieldManager->ShowBox(transform().position());
    }
    productCount = 0;
    state = ProductionLineScript::ProductStates::Empty;
    for (size_t s = 0; s < bottleList.size(); ++s) {
        production::SetActive(Slot(static_cast<int>(s)), false);
        if (s < bottleFills.size()) bottleFills[s] = false;
    }
    filling_ = false;
    SetItemState(static_cast<int>(BottleState::Empty), -1, 0);
    production::SetActive(mainProd, true);
    production::SetActive(boxCover, false);
    // A box or smash still due would land on the item's next trip down a lane.
    if (pendingLooks_ > 0) {
        CancelInvoke("CoverBox2");
        CancelInvoke("Smash");
        pendingLooks_ = 0;
    }
    if (owner != nullptr) {
        owner->ProductCompleted(this);
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace fw
