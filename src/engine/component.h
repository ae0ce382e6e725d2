// Base of every scene component, with the lifecycle callbacks the runtime drives.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace fw {

class GameObject;
class Transform;
class Runtime;
class Collider;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Lifecycle, in the order the runtime calls them (see runtime.h).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTap() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Runtime& runtime() const { return *runtime_; }
    // Unique among the components of its runtime, in creation order, never reused.
    uint64_t id() const { return id_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // True while the component is enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const { return enabledInHierarchy_; }

    // Delayed calls by operation name; scheduling never replaces a pending call of the same name.
    void Invoke(std::string_view name, float delaySeconds, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float delaySeconds, float rateSeconds,
                         std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // A component with nothing to do can leave the frame-step list until it is woken; its
    // enabled state is untouched.
    void SleepUpdates();
    void WakeUpdates();
    bool isSleeping() const { return sleeping_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* owner_ = nullptr;
    // Kept here too, so a frame step reaches the clock without reading its object.
    Runtime* runtime_ = nullptr;
    uint64_t id_ = 0;
    bool enabled_ = true;
    bool hasUpdate_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledInHierarchy_ = false;
    bool startQueued_ = false;
    bool updateQueued_ = false;
    bool sleeping_ = false;
    int updateSlot_ = -1;
};

}  // namespace fw
