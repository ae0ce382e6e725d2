// A scene object: name, layer, active flag, transform, ordered children and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace fw {

class Runtime;

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int UI = 5;
int NameToLayer(std::string_view name);
std::string_view LayerToName(int layer);
}  // namespace Layers

class GameObject {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // First, with the parent link and the active flags beside it: the frame's movement, contact
    // and animation passes read them for every moving object.
    Transform transform{*this};

private:
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept up to date, so asking never walks the parents
    bool destroyed_ = false;
    uint32_t childrenVersion_ = 0;
    Runtime* runtime_;
    uint64_t id_ = 0;
    // After the own flag or the parent changed: settles this object and the part of its
    // subtree whose state follows.
    void RefreshActiveInHierarchy();
    void ChildrenChanged();

public:
    std::string name;
    int layer = Layers::Default;

    Runtime& runtime() const { return *runtime_; }
    // Unique among the objects of its runtime, never reused: tells objects apart where an
    // address could be a freed object's.
    uint64_t id() const { return id_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool isDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const {
        return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
    }
    const std::vector<GameObject*>& children() const { return children_; }
    // Changes whenever a child joins or leaves, so a cached child lookup can be checked cheaply;
    // a stamp of the runtime's (Runtime::childrenStamp), so no other object ever has it.
    uint32_t childrenVersion() const { return childrenVersion_; }
    // Re-parents this object; keeps its local pose unless worldPositionStays.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int GetSiblingIndex() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds a descendant by name (depth first); nullptr when none.
    GameObject* Find(std::string_view childName) const;

private:
    friend class Runtime;
    void AttachComponent(std::unique_ptr<Component> c, bool hasUpdate);

    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool dontDestroyOnLoad_ = false;
    // Some component in this subtree may still await its creation call; cleared by the walk
    // that finds none, so activating a created subtree skips that walk.
    bool subtreeUnawoken_ = false;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    // A component is put in the frame-step list only when its class overrides Update.
    constexpr bool hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    AttachComponent(std::move(owned), hasUpdate);
    return ref;
}

// A component as kind T, or nullptr. A final kind has no subclasses, so its exact type is the
// only match: a type compare instead of the hierarchy walk of a cast.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* c : children_) {
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    for (GameObject* c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
}

// Shows or hides `object`; a missing object (an element a scene leaves out) is skipped.
inline void SetActive(GameObject* object, bool value) {
    if (object != nullptr) object->SetActive(value);
}

// Switches `object` by its own flag, whatever its parents show; a missing object is skipped.
inline void Flip(GameObject* object) {
    if (object != nullptr) object->SetActive(!object->activeSelf());
}

// Whether `object` is there and drawn (it and every parent active).
inline bool IsActive(const GameObject* object) {
    return object != nullptr && object->activeInHierarchy();
}

// Whether `object` is there and switched on itself, whatever its parents.
inline bool IsShown(const GameObject* object) {
    return object != nullptr && object->activeSelf();
}

inline Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

}  // namespace fw
