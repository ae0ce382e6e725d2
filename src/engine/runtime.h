// Owns one running game: objects, lifecycle, scheduler, scenes, input, time and services.
//
// One frame, in this order:
//   1. the front end has fed the input state;
//   2. pending start-ups run (also for components activated during the previous frame);
//   3. trigger contacts, collider taps and interface clicks are delivered;
//   4. frame steps run, in creation order;
//   5. due delayed calls run; the ad service is advanced;
//   6. end of frame: destroyed objects go, a pending scene load happens, dirty saved keys are
//      committed, one-frame input flags are cleared.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "engine/widgets.h"
#include "platform/services.h"

namespace fw {

class Runtime;

using SceneBuilder = std::function<void(Runtime&)>;
// A template: builds a fresh object tree under `parent` and returns its root.
using Prefab = std::function<GameObject&(Runtime&, GameObject* parent)>;

class Runtime {
public:
    explicit Runtime(platform::Services services);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    platform::Services& services() { return services_; }
    const Time& time() const { return time_; }
    InputState& input() { return input_; }
    Physics& physics() { return physics_; }
    UiSystem& ui() { return ui_; }
    AudioSystem& audio() { return audio_; }
    Scheduler& scheduler() { return scheduler_; }

    // Screen size in pixels; the interface raycast and camera rays use it.
    glm::vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    // Edges of the screen the interface keeps clear of; none by default.
    const ScreenInsets& safeInsets() const { return safeInsets_; }
    void SetSafeInsets(const ScreenInsets& insets) { safeInsets_ = insets; }

    // --- objects ---
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // Inside a frame, destruction takes effect at the end of it; outside one, at once.
    void Destroy(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    GameObject* Find(std::string_view name) const;
    size_t objectCount() const { return objectCount_; }
    // Stamps children changes: every change of any object's children takes the next one, so an
    // object's childrenVersion never repeats, not even on a new object at a freed address, and
    // while the stamp stands still no cached child lookup anywhere needs checking.
    uint32_t childrenStamp() const { return childrenStamp_; }
    uint32_t NextChildrenStamp() { return ++childrenStamp_; }

    // --- run state ---
    // State the game keeps for the whole run rather than for one scene, one object per type:
    // made on first use, ended with the runtime. Two runtimes in one process never share it.
    template <class T>
    T& RunState();

    // --- scenes ---
    void SetBuildList(std::vector<SceneBuilder> builders);
    // Dirty saved keys are committed at the end of every `frames`-th frame (1: every frame). A
    // headless run at many times real time commits less often; pause, quit and Save write at once.
    void SetCommitEveryFrames(int frames) { commitEvery_ = frames > 1 ? frames : 1; }
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    // Takes effect at the end of the current frame (or at once when no frame is running).
    void LoadScene(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    // Counts the scene loads so far: tells a new scene from one at the same index (or whose
    // objects landed at the same addresses).
    uint64_t sceneLoadCount() const { return sceneLoads_; }
    bool isSceneLoadPending() const { return pendingScene_ >= 0; }

    // --- frames ---
    // Runs one frame of `realDeltaSeconds` (capped at Time::kMaxDeltaTime).
    void Step(float realDeltaSeconds);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // --- building ---
    // Objects made between BeginBuild and EndBuild get their creation and enable calls at
    // EndBuild, so a builder can set every field first.
    void BeginBuild();
    void EndBuild();
    bool isBuilding() const { return buildDepth_ > 0; }

    Camera* mainCamera() const { return mainCamera_; }
    void SetMainCamera(Camera* camera) { mainCamera_ = camera; }

    // Lifecycle hooks used by GameObject and Component.
    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& object);
    void OnComponentEnabledChanged(Component& c);
    void OnParentChanged(GameObject& object, GameObject* oldParent);
    void SetSleeping(Component& c, bool sleeping);

private:
    void Awaken(Component& c);
    void MarkUnawoken(GameObject* object);
    void AwakeTree(GameObject& object);
    void AwakeTree(GameObject& object, bool parentActive);
    void EnableTree(GameObject& object);
    void EnableTree(GameObject& object, bool parentActive);
    void SetEnabledInHierarchy(Component& c, bool value);
    void LeaveUpdateList(Component& c);
    void RunPendingStarts();
    void MergeUpdateList();
    void ResumeWoken();
    size_t CloseUpdateGaps();
    size_t JoinPendingUpdates();
    void RunUpdates();
    void DestroyNow(GameObject& object);
    void FlushDestroyed();
    void PerformSceneLoad(int buildIndex);
    void RemoveFromList(std::vector<GameObject*>& list, GameObject* o);

    template <class T>
    static inline const char kRunStateKey = 0;  // its address names the type
    struct RunSlot {
        const void* key;
        std::unique_ptr<void, void (*)(void*)> object;
    };
    std::vector<RunSlot> runState_;

    platform::Services services_;
    Time time_;
    InputState input_;
    Scheduler scheduler_;
    Physics physics_;
    UiSystem ui_;
    AudioSystem audio_;
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    ScreenInsets safeInsets_;
    Camera* mainCamera_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    size_t objectCount_ = 0;
    uint64_t nextObjectId_ = 1;
    uint32_t childrenStamp_ = 0;
    std::vector<GameObject*> destroyQueue_;
    size_t destroyedSinceFlush_ = 0;
    std::vector<GameObject*> builtThisBuild_;
    std::vector<GameObject*> buildScratch_;
    bool buildScratchInUse_ = false;
    int buildDepth_ = 0;

    static constexpr size_t kParkedLimit = 64;
    std::vector<Component*> updateList_;
    std::vector<uint8_t> parked_;  // parallel to updateList_: its component sleeps
    size_t parkedCount_ = 0;
    std::vector<Component*> unpark_;  // woken in place; they step again from the next frame
    std::vector<Component*> pendingUpdate_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    bool updateListDirty_ = false;
    uint64_t nextComponentId_ = 1;
    uint64_t callbackSerial_ = 0;  // bumped before every lifecycle callback

    std::vector<SceneBuilder> buildList_;
    int activeScene_ = -1;
    uint64_t sceneLoads_ = 0;
    int commitEvery_ = 1;
    int framesSinceCommit_ = 0;
    int pendingScene_ = -1;
    bool inFrame_ = false;
};

template <class T>
T& Runtime::RunState() {
    for (RunSlot& slot : runState_) {
        if (slot.key == &kRunStateKey<T>) return *static_cast<T*>(slot.object.get());
    }
    runState_.push_back({&kRunStateKey<T>, {new T(), [](void* p) { delete static_cast<T*>(p); }}});
    return *static_cast<T*>(runState_.back().object.get());
}

}  // namespace fw
