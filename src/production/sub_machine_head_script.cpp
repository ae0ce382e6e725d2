// Sub-machine head: item search, level display and the held models at each stroke.
#include "production/sub_machine_head_script.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "production/item_spots.h"
#include "production/product_script.h"
#include "production/production_common.h"
#include "production/production_line_script.h"

namespace fw {

// An index outside the list and an empty slot both give null, so callers can loop without checking
// the slots first.
GameObject* SubMachineHeadScript::HeldModel(int i) const {
    if (i < 0 || i >= static_cast<int>(itemList.size())) return nullptr;
    Transform* t = itemList[static_cast<size_t>(i)];
    return t != nullptr ? &t->gameObject() : nullptr;
}

// Everything starts hidden, and `model` is found here, so a SetLevel call must come after this to
// have a body to show.
void SubMachineHeadScript::Awake() {
    for (Transform* t : itemList) {
        if (t != nullptr) t->gameObject().SetActive(false);
    }
    model = gameObject().child(0);
    SetActive(model, false);
}

void SubMachineHeadScript::Start() {
    // One product kind flag is enough, but a liquid material must be set as well. The material
    // goes on each held model and on its child 0, whichever of them has a renderer.
    if ((lipStick || nailVarnish || perfume) && liquidMat) {
        for (Transform* t : itemList) {
            if (t == nullptr) continue;
            if (auto* r = t->gameObject().GetComponent<MeshRenderer>())
                r->sharedMaterial = liquidMat;
            GameObject* first = t->gameObject().child(0);
            if (auto* r = first != nullptr ? first->GetComponent<MeshRenderer>() : nullptr)
                r->sharedMaterial = liquidMat;
        }
    }
    pos = transform().position();
    // Rounds x to a whole number: 2.6 becomes 3. Under the default rounding mode a half goes to
    // the even neighbour, so 2.5 becomes 2.
    pos.x = std::nearbyint(pos.x);
}

ProductScript* SubMachineHeadScript::GetProduct() const {
    const ProductionLineScript* line = production::LineAt(productLineIdx);
    if (line == nullptr) return nullptr;
    return ItemSpots::Nearest(*line, transform().position());
}

// Takes the caller's prepared spots instead of looking up the line, so several heads can share one
// look at it.
ProductScript* SubMachineHeadScript::GetProduct(const ItemSpots& spots) const {
    return spots.Nearest(transform().position());
}

void SubMachineHeadScript::ShowEarnings(float sum) {
    if (moneyCanvas == nullptr) return;
    // A different pop-up brings a different label, so the remembered sum no longer counts and the
    // text is written again.
    if (moneyCanvas->id() != earningsOf_) {
        earningsOf_ = moneyCanvas->id();
        earningsLabel_ = production::LabelOf(moneyCanvas->gameObject().child(0));
        earningsValid_ = false;
    }
    // The validity flag makes the first text appear even for a sum of 0, which equals the initial
    // `earningsShown_`.
    if (earningsLabel_ != nullptr && (!earningsValid_ || earningsShown_ != sum)) {
        production::SetMoneyText(*earningsLabel_, "+$", sum);
        earningsShown_ = sum;
        earningsValid_ = true;
    }
    // The animation is triggered on each call, even when the text stayed the same.
    moneyCanvas->SetTrigger("show");
}

void SubMachineHeadScript::SetLevel(int lvl) {
    if (lvl > 0 && tutorial != nullptr) tutorial->SetActive(false);
    level = lvl;
    // A negative level is stored but shows nothing, so a locked head stays hidden as Awake left
    // it.
    if (lvl < 0) return;
    // Levels only grow, so models are only ever shown here.
    const int last = std::min(lvl, static_cast<int>(itemList.size()) - 1);
    for (int i = 0; i <= last; ++i) SetActive(HeldModel(i), true);
    SetActive(model, true);
}

void SubMachineHeadScript::SetVisibleProductModels(bool visible, int affectedCount, bool isPrefx) {
    afC = affectedCount;
    // A count of 3 reaches models 0 to 2 and a count of 0 reaches none. A negative count falls
    // back to `level`.
    const int reach = affectedCount >= 0 ? affectedCount - 1 : level;
    const int last = std::min(reach, static_cast<int>(itemList.size()) - 1);
    if (!hideItem) return;
    // Heads without particles react only to the call with `isPrefx` false, which shows or hides
    // their models.
    if (!isPrefx && !useParticle) {
        for (int i = 0; i <= last; ++i) SetActive(HeldModel(i), visible);
    }
    // Effect heads play only in the call whose `isPrefx` equals their `preFx`. They ignore
    // `visible`, and a ParticleSystem on child 0 takes precedence over the model's Animator.
    if (isPrefx == preFx && useParticle) {
        for (int i = 0; i <= last; ++i) {
            GameObject* m = HeldModel(i);
            if (m == nullptr) continue;
            GameObject* first = m->child(0);
            if (auto* fx = first != nullptr ? first->GetComponent<ParticleSystem>() : nullptr) {
                fx->Play();
            } else if (auto* anim = m->GetComponent<Animator>()) {
                anim->SetTrigger("play");
            }
        }
    }
}

}  // namespace fw
