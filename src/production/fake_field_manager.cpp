// Shipping stack: one box per paying item, cleared when full.
#include "production/fake_field_manager.h"

#include "engine/game_object.h"
#include "engine/render.h"
#include "production/product_fake_script.h"
#include "production/production_common.h"

namespace fw {

void FakeFieldManager::Awake() {
    // The boxes' scene positions are their resting places.
    for (GameObject* box : fakeBoxes) {
        if (box == nullptr) continue;
        if (auto* fake = box->GetComponent<ProductFakeScript>()) {
            fake->realPos = box->transform.position();
            fake->set = true;
        }
    }
}

void FakeFieldManager::ShowBox(glm::vec3 pos) {
    const int n = static_cast<int>(fakeBoxes.size());
    if (idx + 1 >= n) {
        for (int i = 0; i < n; ++i) HideBox();
        if (truck != nullptr) truck->SetTrigger("work");
        return;
    }
    if (idx < 0) idx = 0;
    if (GameObject* box = fakeBoxes[static_cast<size_t>(idx)]) {
        box->transform.SetPosition(pos);
        box->SetActive(true);
        SetActive(box->child(factoryType), true);
    }
    ++idx;
}

void FakeFieldManager::HideBox() {
    // Box 0 always stays on the stack.
    if (idx - 1 <= 0) return;
    --idx;
    if (idx < static_cast<int>(fakeBoxes.size()))
        SetActive(fakeBoxes[static_cast<size_t>(idx)], false);
}

}  // namespace fw
