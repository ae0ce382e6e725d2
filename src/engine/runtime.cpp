// Lifecycle, frame loop, object ownership and scene loading of one running game.
#include "engine/runtime.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

namespace fw {
namespace {
// Distance, in slots, between the component being stepped and the one RunUpdates prefetches: while
// slot 0 steps, slot 4 is fetched. The last four steps of a walk fetch nothing, as their target
// would lie past the end.
constexpr size_t kStepAhead = 4;
}  // namespace

Runtime::Runtime(platform::Services services) : services_(services) {
    owned_.reserve(1024);
    updateList_.reserve(1024);
    pendingUpdate_.reserve(256);
    parked_.reserve(1024);
    unpark_.reserve(256);
    pendingStart_.reserve(256);
    startBatch_.reserve(256);
    destroyQueue_.reserve(256);
    builtThisBuild_.reserve(256);
    buildScratch_.reserve(256);
}

Runtime::~Runtime() {
    for (size_t i = roots_.size(); i-- > 0;) DestroyNow(*roots_[i]);
    FlushDestroyed();
    // Run state goes last and newest first: a component may have used it to its end.
    while (!runState_.empty()) runState_.pop_back();
}

// ---------------------------------------------------------------- objects

GameObject& Runtime::CreateObject(std::string name, GameObject* parent) {
    owned_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& obj = *owned_.back();
    obj.id_ = nextObjectId_++;
    ++objectCount_;
    if (parent) {
        obj.parent_ = parent;
        obj.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(&obj);
        parent->ChildrenChanged();
    } else {
        roots_.push_back(&obj);
    }
    if (buildDepth_ > 0) builtThisBuild_.push_back(&obj);
    return obj;
}

GameObject& Runtime::Instantiate(const Prefab& prefab, GameObject* parent) {
    // When called inside an open build, the depth only goes from 1 to 2 and back, so the returned
    // root has not been awoken yet; its callbacks wait for the outermost EndBuild.
    BeginBuild();
    GameObject& root = prefab(*this, parent);
    EndBuild();
    return root;
}

void Runtime::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    // Outside a frame the object is freed before this returns, so the caller's reference is dead
    // afterwards. Inside one it stays active and keeps stepping until FlushDestroyed.
    if (!inFrame_) {
        DestroyNow(object);
        FlushDestroyed();
        return;
    }
    if (std::find(destroyQueue_.begin(), destroyQueue_.end(), &object) == destroyQueue_.end()) {
        destroyQueue_.push_back(&object);
    }
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    // The mark goes on the root because PerformSceneLoad looks only at roots. Marking a deep child
    // therefore keeps its whole tree.
    root->dontDestroyOnLoad_ = true;
}

GameObject* Runtime::Find(std::string_view name) const {
    for (GameObject* r : roots_) {
        if (r->destroyed_) continue;
        // Each root is tried before its own subtree, in list order, so with duplicate names the
        // earliest root's match wins. Inactive roots are searched too.
        if (r->name == name) return r;
        if (GameObject* found = r->Find(name)) return found;
    }
    return nullptr;
}

void Runtime::RemoveFromList(std::vector<GameObject*>& list, GameObject* o) {
    list.erase(std::remove(list.begin(), list.end(), o), list.end());
}

void Runtime::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    // Children go first, last to first. The index is checked again because a callback further down
    // may have removed more than one entry from children_.
    for (size_t i = object.children_.size(); i-- > 0;) {
        if (i < object.children_.size()) DestroyNow(*object.children_[i]);
    }
    // All components are disabled before the first OnDestroy, so OnDisable runs while none of its
    // siblings has been torn down by this pass.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabledInHierarchy_) SetEnabledInHierarchy(c, false);
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // A component that never awoke gets no OnDestroy, which keeps the two calls paired.
        if (c.awoken_) c.OnDestroy();
    }
    // The object is only marked here; its memory stays until FlushDestroyed, so pointers held
    // further up the call stack remain readable.
    object.destroyed_ = true;
    ++destroyedSinceFlush_;
    // These lists hold raw component pointers, which would dangle once FlushDestroyed frees the
    // object. A new list of components needs its own removal here.
    for (auto& c : object.components_) {
        scheduler_.CancelAll(c.get());
        LeaveUpdateList(*c);
        std::erase(pendingStart_, c.get());
        std::erase(pendingUpdate_, c.get());
        std::erase(unpark_, c.get());
        std::erase(startBatch_, c.get());
    }
    if (object.parent_) {
        if (!object.parent_->destroyed_) {
            RemoveFromList(object.parent_->children_, &object);
            object.parent_->ChildrenChanged();
        }
    } else {
        RemoveFromList(roots_, &object);
    }
}

void Runtime::FlushDestroyed() {
    // The size is read on every turn because an OnDestroy called during a frame may queue further
    // objects, which then go in this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) DestroyNow(*destroyQueue_[i]);
    destroyQueue_.clear();
    // Skips the scan of every owned object on frames that destroyed nothing.
    if (destroyedSinceFlush_ == 0) return;
    destroyedSinceFlush_ = 0;
    size_t before = owned_.size();
    std::erase_if(owned_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    // objectCount_ drops only now, by the number erased: 10 owned before and 7 after takes off 3.
    // Until then marked objects are still counted.
    objectCount_ -= before - owned_.size();
}

// ---------------------------------------------------------------- lifecycle

void Runtime::BeginBuild() {
    ++buildDepth_;
}

void Runtime::EndBuild() {
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Move the list out: creation calls may build further objects. The scratch keeps its capacity
    // so instantiating pooled items does not allocate; a nested build falls back to its own list.
    std::vector<GameObject*> nested;
    std::vector<GameObject*>& built = buildScratchInUse_ ? nested : buildScratch_;
    built.swap(builtThisBuild_);
    bool ownsScratch = !buildScratchInUse_;
    buildScratchInUse_ = true;
    for (GameObject* o : built) {
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (o->activeInHierarchy()) Awaken(*o->components_[i]);
        }
    }
    for (GameObject* o : built) {
        if (o->destroyed_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            bool want = c.awoken_ && c.enabled_ && o->activeInHierarchy();
            if (want != c.enabledInHierarchy_) SetEnabledInHierarchy(c, want);
        }
    }
    built.clear();
    if (ownsScratch) buildScratchInUse_ = false;
}

// Creation runs once per component. The serial tells a walk over the tree that a callback ran
// and may have changed what it read.
void Runtime::Awaken(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    ++callbackSerial_;
    c.Awake();
}

void Runtime::MarkUnawoken(GameObject* object) {
    // Keeps the rule that a flagged object has flagged ancestors, which is why the climb can stop
    // at the first flag it meets. AwakeTree relies on it to skip whole subtrees.
    for (; object != nullptr && !object->subtreeUnawoken_; object = object->parent_) {
        object->subtreeUnawoken_ = true;
    }
}

void Runtime::OnComponentAttached(Component& c) {
    c.id_ = nextComponentId_++;
    MarkUnawoken(&c.gameObject());
    if (buildDepth_ > 0) return;
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return;
    Awaken(c);
    if (c.enabled_ && o.activeInHierarchy() && !c.enabledInHierarchy_ && !o.destroyed_) {
        SetEnabledInHierarchy(c, true);
    }
}

void Runtime::OnActiveChanged(GameObject& object) {
    if (buildDepth_ > 0) return;
    // The whole subtree awakes before any of it is enabled, since EnableTree passes over
    // components that have not awoken.
    AwakeTree(object);
    EnableTree(object);
}

void Runtime::OnParentChanged(GameObject& object, GameObject* oldParent) {
    if (object.subtreeUnawoken_) {
        // MarkUnawoken stops at a flagged object, so the flag is cleared first to let it climb the
        // new parents. The old parents may keep theirs, which costs one extra walk and no
        // callback.
        object.subtreeUnawoken_ = false;
        MarkUnawoken(&object);
    }
    // roots_ changes only when the object gains its first parent or loses its last one; a move
    // between two parents leaves it alone.
    if (!oldParent && object.parent_) RemoveFromList(roots_, &object);
    if (oldParent && !object.parent_) roots_.push_back(&object);
    OnActiveChanged(object);
}

void Runtime::OnComponentEnabledChanged(Component& c) {
    if (buildDepth_ > 0) return;
    GameObject& o = c.gameObject();
    if (o.destroyed_) return;
    if (o.activeInHierarchy()) Awaken(c);
    bool want = c.awoken_ && c.enabled_ && o.activeInHierarchy();
    if (want != c.enabledInHierarchy_) SetEnabledInHierarchy(c, want);
}

void Runtime::AwakeTree(GameObject& object) {
    // Most switches meet an awoken subtree: skip the walk up the parents then.
    if (object.destroyed_ || !object.subtreeUnawoken_ || !object.activeInHierarchy()) return;
    AwakeTree(object, true);
}

// `active` is the object's state when the walk reached it; a callback may change any state,
// so after one has run the state is read again from the tree.
void Runtime::AwakeTree(GameObject& object, bool parentActive) {
    if (object.destroyed_ || !object.subtreeUnawoken_) return;
    const uint64_t before = callbackSerial_;
    bool active = parentActive && object.activeSelf_;
    if (!active) return;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (callbackSerial_ != before) active = object.activeInHierarchy();
        if (active) Awaken(c);
    }
    if (callbackSerial_ != before) active = object.activeInHierarchy();
    bool pending = false;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        pending = pending || !object.components_[i]->awoken_;
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        AwakeTree(child, active);
        pending = pending || child.subtreeUnawoken_;
    }
    object.subtreeUnawoken_ = pending;
}

void Runtime::EnableTree(GameObject& object) {
    if (object.destroyed_) return;
    const GameObject* parent = object.parent_;
    EnableTree(object, parent == nullptr || parent->activeInHierarchy());
}

void Runtime::EnableTree(GameObject& object, bool parentActive) {
    if (object.destroyed_) return;
    const uint64_t before = callbackSerial_;
    bool active = parentActive && object.activeSelf_;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (callbackSerial_ != before) active = object.activeInHierarchy();
        // Works in both directions: with active false, want is false for each component, and those
        // still enabled get their OnDisable.
        bool want = c.awoken_ && c.enabled_ && active;
        if (want != c.enabledInHierarchy_) SetEnabledInHierarchy(c, want);
    }
    if (callbackSerial_ != before) active = object.activeInHierarchy();
    for (size_t i = 0; i < object.children_.size(); ++i) {
        // A child switched off itself holds no enabled component, whatever happens above it
        // (every change of it or above it settles its subtree): the walk need not go down
        // there. Slots and pieces of items are mostly off.
        GameObject& child = *object.children_[i];
        if (child.activeSelf_) EnableTree(child, active);
    }
}

void Runtime::SetEnabledInHierarchy(Component& c, bool value) {
    // The serial and the flag change before the callback, so tree walks further up the stack
    // notice it and nested calls see the new state. Callers pass only a value that differs from
    // the current one.
    ++callbackSerial_;
    c.enabledInHierarchy_ = value;
    if (value) {
        // startQueued_ keeps a component that is switched off and on before its Start from being
        // queued twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStart_.push_back(&c);
        }
        // Joins through pendingUpdate_ rather than the list itself, as RunUpdates may be walking
        // that list right now.
        if (c.hasUpdate_ && !c.sleeping_ && c.updateSlot_ < 0 && !c.updateQueued_) {
            c.updateQueued_ = true;
            pendingUpdate_.push_back(&c);
        }
        c.OnEnable();
    } else {
        // Entries in pendingStart_ and pendingUpdate_ are left behind; both are filtered by
        // enabledInHierarchy_ when they are consumed.
        LeaveUpdateList(c);
        c.OnDisable();
    }
}

void Runtime::LeaveUpdateList(Component& c) {
    if (c.updateSlot_ < 0) return;
    const size_t slot = static_cast<size_t>(c.updateSlot_);
    // The slot is emptied, not erased, so the index of a running RunUpdates and the other
    // components' updateSlot_ stay valid. The next MergeUpdateList closes the gap.
    updateList_[slot] = nullptr;
    if (parked_[slot]) {
        parked_[slot] = 0;
        --parkedCount_;
    }
    c.updateSlot_ = -1;
    updateListDirty_ = true;
}

// A sleeping component keeps its place in the list, only marked, so that waking it (animators
// sleep and wake every other frame) costs no re-insertion; it resumes from the next frame on,
// as one newly enabled would.
void Runtime::SetSleeping(Component& c, bool sleeping) {
    c.sleeping_ = sleeping;
    if (sleeping) {
        if (c.updateSlot_ >= 0 && !parked_[static_cast<size_t>(c.updateSlot_)]) {
            // Works at once: if this frame's walk has not reached the slot yet, the component is
            // skipped in it.
            parked_[static_cast<size_t>(c.updateSlot_)] = 1;
            ++parkedCount_;
        }
    } else if (c.enabledInHierarchy_ && c.hasUpdate_ && !c.updateQueued_) {
        // The parked mark stays until the next merge. updateQueued_ covers both waiting lists, so
        // a component is in at most one of them.
        if (c.updateSlot_ >= 0) {
            c.updateQueued_ = true;
            unpark_.push_back(&c);
        } else {
            c.updateQueued_ = true;
            pendingUpdate_.push_back(&c);
        }
    }
}

void Runtime::RunPendingStarts() {
    // Start-ups may enable more components; those start in this same pass.
    for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
        startBatch_.swap(pendingStart_);
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            c->startQueued_ = false;
            // One switched off since it was queued is dropped here. With startQueued_ already
            // cleared, enabling it again queues it anew.
            if (c->enabledInHierarchy_ && !c->started_) {
                c->started_ = true;
                c->Start();
            }
        }
        startBatch_.clear();
    }
}

// Brings the update list up to date before the frame steps: the woken resume, gaps close (and
// long sleepers leave), the newly enabled join in creation order; then the slots that moved are
// renumbered.
void Runtime::MergeUpdateList() {
    ResumeWoken();
    size_t moved = CloseUpdateGaps();
    moved = std::min(moved, JoinPendingUpdates());
    for (size_t s = moved; s < updateList_.size(); ++s)
        updateList_[s]->updateSlot_ = static_cast<int>(s);
}

void Runtime::ResumeWoken() {
    for (Component* c : unpark_) {
        if (c->updateSlot_ < 0) {
            // Left the list since it was woken (switched off and on): it joins anew.
            pendingUpdate_.push_back(c);
            continue;
        }
        c->updateQueued_ = false;
        const size_t slot = static_cast<size_t>(c->updateSlot_);
        if (!c->sleeping_ && parked_[slot]) {
            parked_[slot] = 0;
            --parkedCount_;
        }
    }
    unpark_.clear();
}

// Returns the first slot whose component moved (the list's old size when none did).
size_t Runtime::CloseUpdateGaps() {
    size_t moved = updateList_.size();
    // Components asleep for good would keep the list long; past a limit they leave it and
    // rejoin through the pending list when woken.
    const bool evict = parkedCount_ > kParkedLimit && parkedCount_ > updateList_.size() / 2;
    if (!updateListDirty_ && !evict) return moved;
    size_t w = 0;
    for (size_t r = 0; r < updateList_.size(); ++r) {
        Component* c = updateList_[r];
        if (c == nullptr) continue;
        if (evict && parked_[r]) {
            c->updateSlot_ = -1;
            --parkedCount_;
            continue;
        }
        if (w != r && moved > w) moved = w;
        parked_[w] = parked_[r];
        updateList_[w++] = c;
    }
    if (w < updateList_.size() && moved > w) moved = w;
    updateList_.resize(w);
    parked_.resize(w);
    updateListDirty_ = false;
    return moved;
}

// Returns the first slot whose component moved or joined (SIZE_MAX when none did).
size_t Runtime::JoinPendingUpdates() {
    size_t moved = std::numeric_limits<size_t>::max();
    if (pendingUpdate_.empty()) return moved;
    size_t w = 0;
    for (Component* c : pendingUpdate_) {
        c->updateQueued_ = false;
        if (c->enabledInHierarchy_ && !c->sleeping_ && c->updateSlot_ < 0) {
            c->updateSlot_ = 0;  // claimed; real slot below
            pendingUpdate_[w++] = c;
        }
    }
    pendingUpdate_.resize(w);
    std::sort(pendingUpdate_.begin(), pendingUpdate_.end(),
              [](const Component* a, const Component* b) { return a->id_ < b->id_; });
    // Merge from the back so the list stays in creation order without a scratch buffer.
    size_t n = updateList_.size();
    size_t m = pendingUpdate_.size();
    updateList_.resize(n + m);
    parked_.resize(n + m);
    size_t i = n, j = m, k = n + m;
    while (j > 0) {
        --k;
        if (i > 0 && updateList_[i - 1]->id_ > pendingUpdate_[j - 1]->id_) {
            --i;
            updateList_[k] = updateList_[i];
            parked_[k] = parked_[i];
        } else {
            updateList_[k] = pendingUpdate_[--j];
            parked_[k] = 0;
        }
    }
    if (m > 0) moved = k;
    pendingUpdate_.clear();
    return moved;
}

void Runtime::RunUpdates() {
    MergeUpdateList();
    // The count can be fixed because additions wait in the pending lists and removals only empty
    // their slots, so the walk never sees a resize.
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        // Components lie scattered; the next few awake ones are fetched while this one steps.
        if (i + kStepAhead < n && !parked_[i + kStepAhead] && updateList_[i + kStepAhead])
            __builtin_prefetch(updateList_[i + kStepAhead]);
        // Read densely first: sleepers are skipped without touching their memory.
        if (parked_[i]) continue;
        Component* c = updateList_[i];
        // started_ matters for a component enabled after this frame's start-ups, by a contact for
        // instance: it is already in the list but waits for its Start in the next frame.
        if (c && c->enabledInHierarchy_ && c->started_) c->Update();
    }
}

// ---------------------------------------------------------------- frames and scenes

void Runtime::Step(float realDeltaSeconds) {
    // A negative delta counts as 0. The clock below adds the clamped value, so after a long stall
    // it lags behind real time, and delayed calls lag with it.
    float dt = std::clamp(realDeltaSeconds, 0.0f, Time::kMaxDeltaTime);
    time_.deltaTime = dt;
    time_.realtimeSinceStartup += dt;
    ++time_.frameCount;
    // From here until the end of the frame, Destroy and LoadScene only queue their work.
    inFrame_ = true;

    RunPendingStarts();
    physics_.Step(*this);
    ui_.Step(*this);
    RunUpdates();
    scheduler_.RunDue(time_.realtimeSinceStartup);
    if (services_.ads) services_.ads->Update(dt);

    FlushDestroyed();
    if (pendingScene_ >= 0) {
        int scene = pendingScene_;
        // Cleared before the load, so a LoadScene call from the new scene's own callbacks survives
        // and runs at the end of the next frame.
        pendingScene_ = -1;
        PerformSceneLoad(scene);
    }
    // With commitEvery_ at 3, frames 3, 6 and 9 commit. Without a prefs service the counter does
    // not move.
    if (services_.prefs && ++framesSinceCommit_ >= commitEvery_) {
        framesSinceCommit_ = 0;
        services_.prefs->CommitDirty();
    }
    input_.EndFrame();
    inFrame_ = false;
}

void Runtime::SetBuildList(std::vector<SceneBuilder> builders) {
    buildList_ = std::move(builders);
}

void Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        spdlog::error("scene {} is not in the build list ({} scenes); load ignored", buildIndex,
                      sceneCount());
        return;
    }
    if (inFrame_) {
        // A later request in the same frame replaces an earlier one.
        pendingScene_ = buildIndex;
    } else {
        PerformSceneLoad(buildIndex);
    }
}

void Runtime::PerformSceneLoad(int buildIndex) {
    for (size_t i = roots_.size(); i-- > 0;) {
        // Roots marked to survive stay in place. The bounds check is needed because one teardown
        // can remove several roots.
        if (i < roots_.size() && !roots_[i]->dontDestroyOnLoad_) DestroyNow(*roots_[i]);
    }
    // The old scene is freed before the builder runs, and the new index and load count are set
    // first, so the new scene's callbacks already read them.
    FlushDestroyed();
    activeScene_ = buildIndex;
    ++sceneLoads_;
    BeginBuild();
    buildList_[buildIndex](*this);
    EndBuild();
}

void Runtime::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < owned_.size(); ++i) {
        GameObject& o = *owned_[i];
        if (o.destroyed_) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            // Only enabled components hear a pause, whereas quit below reaches every awoken one,
            // even if it is switched off.
            if (c.enabledInHierarchy_) c.OnApplicationPause(paused);
        }
    }
}

void Runtime::SendApplicationQuit() {
    for (size_t i = 0; i < owned_.size(); ++i) {
        GameObject& o = *owned_[i];
        if (o.destroyed_) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            if (c.awoken_) c.OnApplicationQuit();
        }
    }
    // Saved after the callbacks, so values they store while quitting are written too.
    if (services_.prefs) services_.prefs->Save();
}

}  // namespace fw
