// Boxer and smasher volumes.
#include "production/product_checker_script.h"

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "production/product_script.h"

namespace fw {

// Gives an entering item one try at being boxed or smashed, and plays the press and the sound only
// if the item accepts. CoverBox refuses smashed items, SmashWithDelay those with something placed.
void ProductCheckerScript::OnTriggerEnter(Collider& other) {
    ProductScript* item = other.gameObject().GetComponent<ProductScript>();
    if (item == nullptr) return;
    const bool worked = isBoxer ? item->CoverBox() : item->SmashWithDelay();
    if (!worked) return;
    if (pressAnim != nullptr) pressAnim->SetTrigger("press");
    if (AudioSource* sound = gameObject().GetComponentInParent<AudioSource>()) sound->Play();
}

}  // namespace fw
