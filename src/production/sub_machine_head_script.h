// The head of a sub-machine: finds the item beneath it for its station's strokes and shows what
// it holds (one held model per reachable slot), or plays effects for effect heads.
//
// Layout: the head object carries this component; child 0 is its visible body (`model`, hidden
// until the level is 0 or more). itemList[i] is held model i (at least maxLevel + 1 of them),
// hidden at creation and shown from level i on; for effect heads (useParticle) a model plays the
// ParticleSystem on its child 0, or else the trigger "play" on its own Animator. With one of the
// product kind flags set, each model and its child 0 carry a MeshRenderer that gets liquidMat.
// moneyCanvas comes from a SubMachineColliderScript.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace fw {

class Animator;
class ItemSpots;
class ProductScript;
class Text;
struct Material;

class SubMachineHeadScript final : public Component {
public:
    std::vector<Transform*> itemList;
    ProductScript* product = nullptr;
    ProductScript* lastProduct = nullptr;
    int level = 0;
    GameObject* model = nullptr;
    Animator* moneyCanvas = nullptr;
    bool useParticle = false;
    bool preFx = false;
    bool hideItem = true;
    glm::vec3 pos{0.0f};
    GameObject* tutorial = nullptr;
    int productLineIdx = 0;
    std::shared_ptr<Material> liquidMat;
    bool lipStick = false;
    bool nailVarnish = false;
    bool perfume = false;
    int afC = 0;

    void Awake() override;
    void Start() override;

    ProductScript* GetProduct() const;
    // The same search over a look at this head's line taken since its items last moved.
    ProductScript* GetProduct(const ItemSpots& spots) const;
    void SetLevel(int lvl);
    void SetVisibleProductModels(bool visible, int affectedCount, bool isPrefx);
    // Shows "+$" and the stroke's earnings on moneyCanvas, if there is one.
    void ShowEarnings(float sum);

private:
    GameObject* HeldModel(int i) const;

    // A head earns the same sum stroke after stroke; the text is rebuilt only when it changes.
    Text* earningsLabel_ = nullptr;
    uint64_t earningsOf_ = 0;  // component id of the pop-up earningsLabel_ was found under
    float earningsShown_ = 0.0f;
    bool earningsValid_ = false;
};

}  // namespace fw
