// Resting place of a shipping box taken from the scene.
#include "production/prod_fake_setter.h"

#include "engine/game_object.h"
#include "production/product_fake_script.h"

namespace fw {

void ProdFakeSetter::Update() {
    if (!set) return;
    set = false;
    if (auto* fake = gameObject().GetComponent<ProductFakeScript>())
        fake->realPos = transform().position();
}

}  // namespace fw
