// Scene object tree: children, activation and component ownership.
#include "engine/game_object.h"

#include <algorithm>
#include <array>

#include "engine/runtime.h"

namespace fw {

namespace Layers {
namespace {
// Maps layer numbers to names and keeps the scene tree consistent. Each object caches whether it
// and all its parents are active; SetActive and SetParent settle that cache down the subtree
// before they notify the runtime. A change to a child list also takes a new stamp, which tells
// holders of cached child lookups to look again. The array index is the layer number, so "UI" at
// index 5 matches Layers::UI.
constexpr std::array<std::string_view, 8> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", ""};
}
int NameToLayer(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (!kNames[i].empty() && kNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}
std::string_view LayerToName(int layer) {
    if (layer < 0 || layer >= static_cast<int>(kNames.size())) return {};
    return kNames[layer];
}
}  // namespace Layers

GameObject::GameObject(Runtime& runtime, std::string objectName)
    : runtime_(&runtime), name(std::move(objectName)) {}

GameObject::~GameObject() = default;

void GameObject::ChildrenChanged() {
    childrenVersion_ = runtime_->NextChildrenStamp();
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads only the parent's cached flag, so the parent must be settled first; the recursion
    // therefore stores its own value before visiting the children.
    const bool value = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (value == activeInHierarchy_) return;  // then nothing below changes either
    activeInHierarchy_ = value;
    for (GameObject* c : children_) c->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
    runtime_->OnActiveChanged(*this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Read before the parent link changes, since the world pose depends on the parents.
    glm::vec3 worldPos = transform.position();
    glm::quat worldRot = transform.rotation();
    GameObject* old = parent_;
    if (old) {
        auto& siblings = old->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        old->ChildrenChanged();
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        newParent->ChildrenChanged();
    }
    RefreshActiveInHierarchy();
    if (worldPositionStays) {
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
    }
    runtime_->OnParentChanged(*this, old);
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

GameObject* GameObject::Find(std::string_view childName) const {
    for (GameObject* c : children_) {
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (c->name == childName) return c;
        if (GameObject* found = c->Find(childName)) return found;
    }
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, bool hasUpdate) {
    c->owner_ = this;
    c->runtime_ = runtime_;
    c->hasUpdate_ = hasUpdate;
    // Taken before the move empties `c`; the component itself stays at the same address.
    Component& ref = *c;
    components_.push_back(std::move(c));
    runtime_->OnComponentAttached(ref);
}

}  // namespace fw
