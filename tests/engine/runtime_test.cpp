// Lifecycle order, activation, destruction and scene loads of the runtime.
#include "engine/runtime.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/recorder.h"
#include "platform/memory_preference_store.h"

namespace fw::test {
namespace {

// Checks when the runtime makes its lifecycle calls and in what order, mostly by comparing the log
// that Recorder components share with an exact list. Scenes come from builder functions or are
// made object by object, and Step then runs single frames. Calls made outside a frame take effect
// at once, while destruction and scene loads asked for during one wait for its end. Further tests
// cover sleeping components, the kept active flag, frame time, world poses, preference commits and
// the independence of two runtimes.
constexpr float kStep = 1.0f / 60.0f;

class RuntimeTest : public ::testing::Test {
protected:
    CallLog log;  // outlives the runtime, which logs while it tears down
    Runtime rt{platform::Services{}};
};

TEST_F(RuntimeTest, SceneLoadCreatesEnablesThenStartsBeforeFirstStep) {
    rt.SetBuildList({[&](Runtime& r) {
        GameObject& a = r.CreateObject("a");
        a.AddComponent<Recorder>(log, "a");
        GameObject& b = r.CreateObject("b", &a);
        b.AddComponent<Recorder>(log, "b");
    }});
    rt.LoadScene(0);
    // All Awake calls come before the first OnEnable, so a component can count on its neighbours
    // being awake when it is enabled. Start is held back until the first step.
    EXPECT_EQ(log, (CallLog{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    log.clear();
    rt.Step(kStep);
    // Likewise, every Start has run before the first Update of the frame.
    EXPECT_EQ(log, (CallLog{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(RuntimeTest, BuilderSetsFieldsBeforeCreation) {
    struct Reads : Component {
        int value = 0;
        int seen = -1;
        void Awake() override { seen = value; }
    };
    Reads* reads = nullptr;
    rt.SetBuildList({[&](Runtime& r) {
        reads = &r.CreateObject("o").AddComponent<Reads>();
        // The field is set after AddComponent returns, yet Awake sees it, because a scene build
        // holds the lifecycle calls back until the builder is done. Otherwise seen would be 0.
        reads->value = 7;
    }});
    rt.LoadScene(0);
    EXPECT_EQ(reads->seen, 7);
}

TEST_F(RuntimeTest, InactiveObjectIsCreatedAtFirstActivationAndEnabledEachTime) {
    GameObject* hidden = nullptr;
    rt.SetBuildList({[&](Runtime& r) {
        hidden = &r.CreateObject("line");
        hidden->SetActive(false);
        r.CreateObject("child", hidden).AddComponent<Recorder>(log, "c");
    }});
    rt.LoadScene(0);
    rt.Step(kStep);
    // Under an inactive parent not even Awake runs, although the child itself is switched on.
    EXPECT_TRUE(log.empty());

    hidden->SetActive(true);
    // Switching on outside a frame runs Awake and OnEnable before SetActive returns; Start still
    // waits for the next step.
    EXPECT_EQ(log, (CallLog{"c.Awake", "c.OnEnable"}));
    log.clear();
    rt.Step(kStep);
    EXPECT_EQ(log, (CallLog{"c.Start", "c.Update"}));
    log.clear();

    hidden->SetActive(false);
    hidden->SetActive(true);
    rt.Step(kStep);
    // Awake and Start run once in a component's life, so a second activation brings only OnEnable.
    EXPECT_EQ(log, (CallLog{"c.OnDisable", "c.OnEnable", "c.Update"}));
}

TEST_F(RuntimeTest, ComponentActivatedDuringUpdateStartsNextFrameBeforeItsStep) {
    GameObject& later = rt.CreateObject("later");
    // Switched off before the component is added: outside a build, a component on an active object
    // is awakened at once.
    later.SetActive(false);
    later.AddComponent<Recorder>(log, "l");
    struct Activator : Component {
        GameObject* target = nullptr;
        // This runs every frame; switching on an object that is already on does nothing, so the
        // second frame logs no further OnEnable.
        void Update() override { target->SetActive(true); }
    };
    rt.CreateObject("act").AddComponent<Activator>().target = &later;
    rt.Step(kStep);
    // Awake and OnEnable run inside the activating Update, but Start and Update wait for the next
    // frame.
    EXPECT_EQ(log, (CallLog{"l.Awake", "l.OnEnable"}));
    log.clear();
    rt.Step(kStep);
    EXPECT_EQ(log, (CallLog{"l.Start", "l.Update"}));
}

TEST_F(RuntimeTest, OnlyActiveEnabledComponentsStep) {
    GameObject& o = rt.CreateObject("o");
    auto& r = o.AddComponent<Recorder>(log, "o");
    r.logUpdates = false;
    rt.Step(kStep);
    r.SetEnabled(false);
    rt.Step(kStep);
    r.SetEnabled(true);
    rt.Step(kStep);
    o.SetActive(false);
    rt.Step(kStep);
    // Only the first and third frames count: in the second the component was disabled, in the
    // fourth its object was inactive.
    EXPECT_EQ(r.updates, 2);
}

TEST_F(RuntimeTest, FrameStepsKeepCreationOrderAcrossReenabling) {
    std::vector<Recorder*> rs;
    for (const char* tag : {"a", "b", "c"})
        rs.push_back(&rt.CreateObject(tag).AddComponent<Recorder>(log, tag));
    rt.Step(kStep);
    // Switching off and on again must not send "a" to the back of the step order.
    rs[0]->gameObject().SetActive(false);
    rs[0]->gameObject().SetActive(true);
    log.clear();
    rt.Step(kStep);
    EXPECT_EQ(log, (CallLog{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(RuntimeTest, ASleepingComponentSkipsStepsUntilWoken) {
    auto& r = rt.CreateObject("o").AddComponent<Recorder>(log, "o");
    r.logUpdates = false;
    rt.Step(kStep);
    r.SleepUpdates();
    rt.Step(kStep);
    r.gameObject().SetActive(false);
    // Sleep is kept apart from the active and enabled state, so enabled() stays true throughout
    // and only WakeUpdates ends the sleep.
    r.gameObject().SetActive(true);  // re-enabling does not wake it
    rt.Step(kStep);
    EXPECT_EQ(r.updates, 1);
    r.WakeUpdates();
    rt.Step(kStep);
    EXPECT_EQ(r.updates, 2);
    EXPECT_TRUE(r.enabled());
}

// Sleepers keep their place in the frame-step list; waking one in any of these ways must make
// it step again from the next frame on, still in creation order, and never twice.
TEST_F(RuntimeTest, WokenSleepersStepFromTheNextFrameInCreationOrder) {
    // More than the runtime keeps parked in place, so some rejoin the list anew.
    std::vector<Recorder*> rs;
    // Each tag is the creation index, so the log shows directly who stepped and in what order.
    for (int i = 0; i < 150; ++i)
        rs.push_back(&rt.CreateObject("o").AddComponent<Recorder>(log, std::to_string(i)));
    rt.Step(kStep);
    for (Recorder* r : rs) r->SleepUpdates();
    rt.Step(kStep);
    rt.Step(kStep);

    // The wakes come in the order 7, 3, 120, 5 on purpose: the expected log is sorted by creation,
    // not by wake.
    rs[7]->WakeUpdates();
    rs[3]->WakeUpdates();
    rs[3]->SleepUpdates();  // asleep again before it stepped
    rs[120]->WakeUpdates();
    // Switching a woken component off and on gives it a second reason to join the list, but it
    // must still appear once.
    rs[120]->gameObject().SetActive(false);
    rs[120]->gameObject().SetActive(true);
    rs[5]->WakeUpdates();
    log.clear();
    rt.Step(kStep);
    EXPECT_EQ(log, (CallLog{"5.Update", "7.Update", "120.Update"}));

    rs[9]->WakeUpdates();
    // Destroyed after waking but before its step, so it must leave no entry behind. The three
    // woken earlier go on stepping.
    rt.Destroy(rs[9]->gameObject());
    log.clear();
    rt.Step(kStep);
    EXPECT_EQ(log, (CallLog{"5.Update", "7.Update", "120.Update"}));
}

TEST_F(RuntimeTest, AComponentWokenDuringTheFrameItSleptInStepsOnceNextFrame) {
    struct Napper : Component {
        int updates = 0;
        void Update() override {
            ++updates;
            SleepUpdates();
        }
    };
    struct Waker : Component {
        Component* target = nullptr;
        void Update() override { target->WakeUpdates(); }
    };
    auto& napper = rt.CreateObject("napper").AddComponent<Napper>();
    // The waker is created second, so in each frame it runs after the napper has already gone to
    // sleep.
    rt.CreateObject("waker").AddComponent<Waker>().target = &napper;
    for (int i = 0; i < 4; ++i) rt.Step(kStep);
    // Woken after it slept each frame: it steps every frame, once.
    EXPECT_EQ(napper.updates, 4);
}

TEST_F(RuntimeTest, SwitchingAParentLeavesItsSwitchedOffBranchesAlone) {
    GameObject& root = rt.CreateObject("root");
    root.AddComponent<Recorder>(log, "root");
    GameObject& off = rt.CreateObject("off", &root);
    off.AddComponent<Recorder>(log, "off");
    rt.CreateObject("under", &off).AddComponent<Recorder>(log, "under");
    rt.CreateObject("on", &root).AddComponent<Recorder>(log, "on");
    off.SetActive(false);
    rt.Step(kStep);
    log.clear();

    root.SetActive(false);
    root.SetActive(true);
    // "off" and "under" were already inactive, so they get neither call; a second OnDisable
    // without an OnEnable between would break the pairing.
    EXPECT_EQ(log, (CallLog{"root.OnDisable", "on.OnDisable", "root.OnEnable", "on.OnEnable"}));
    log.clear();
    off.SetActive(true);
    // Switching the branch on reaches its child too, parent first.
    EXPECT_EQ(log, (CallLog{"off.OnEnable", "under.OnEnable"}));
    log.clear();
    root.SetActive(false);
    // With the branch on again, the root's switch reaches all four, each parent before its
    // children.
    EXPECT_EQ(log, (CallLog{"root.OnDisable", "off.OnDisable", "under.OnDisable", "on.OnDisable"}));
}

// The active-in-hierarchy flag is kept rather than worked out on each question: after every
// switch and move, in a build or outside one, it must equal the walk up the parents.
TEST_F(RuntimeTest, ActiveInHierarchyFollowsSwitchesAndMoves) {
    std::vector<GameObject*> all;
    // Works out the answer the slow way, as true only if the object and all its parents are
    // switched on, and compares it with the kept flag.
    auto check = [&](const char* after) {
        for (const GameObject* o : all) {
            bool walked = true;
            for (const GameObject* p = o; p != nullptr; p = p->parent())
                walked = walked && p->activeSelf();
            EXPECT_EQ(o->activeInHierarchy(), walked) << o->name << " after " << after;
        }
    };
    rt.SetBuildList({[&](Runtime& r) {
        GameObject& root = r.CreateObject("root");
        GameObject& a = r.CreateObject("a", &root);
        a.SetActive(false);
        GameObject& b = r.CreateObject("b", &a);  // made under a switched-off parent
        GameObject& c = r.CreateObject("c", &b);
        c.SetActive(false);
        GameObject& d = r.CreateObject("d", &root);
        // Filled inside the builder so that the check can already run while the build is open. The
        // pointers stay valid afterwards, since the runtime owns the objects.
        all = {&root, &a, &b, &c, &d};
        check("the build");
    }});
    rt.LoadScene(0);
    GameObject& root = *all[0];
    GameObject& a = *all[1];
    GameObject& b = *all[2];
    GameObject& c = *all[3];
    GameObject& d = *all[4];
    check("the load");
    // This makes b active as well, but not c, which is switched off itself.
    a.SetActive(true);
    check("switching a on");
    c.SetActive(true);
    root.SetActive(false);
    check("switching the root off");
    // Moved while the root is off, so b has to become active through its new parent when the root
    // comes back on.
    b.SetParent(&d);
    root.SetActive(true);
    check("moving b under d");
    d.SetActive(false);
    // Switching d off made b inactive; leaving for the top level must make it active again with no
    // switch of its own.
    b.SetParent(nullptr);
    check("moving b to the top");
    // The opposite move: c goes from an active parent to an inactive one, then follows d when that
    // is switched on.
    c.SetParent(&d);
    d.SetActive(true);
    check("moving c under d");
}

TEST_F(RuntimeTest, DestroyDuringFrameTakesEffectAtEndOfFrame) {
    GameObject& victim = rt.CreateObject("victim");
    victim.AddComponent<Recorder>(log, "v");
    struct Killer : Component {
        GameObject* target = nullptr;
        void Update() override {
            if (target) runtime().Destroy(*target);
            // Cleared so that later frames do not ask again for an object that is gone.
            target = nullptr;
        }
    };
    rt.CreateObject("killer").AddComponent<Killer>().target = &victim;
    rt.Step(kStep);
    // The victim finishes its frame, and OnDisable comes before OnDestroy.
    EXPECT_EQ(log, (CallLog{"v.Awake", "v.OnEnable", "v.Start", "v.Update", "v.OnDisable",
                            "v.OnDestroy"}));
    EXPECT_EQ(rt.Find("victim"), nullptr);
    // Only the killer is left.
    EXPECT_EQ(rt.objectCount(), 1u);
}

TEST_F(RuntimeTest, SceneLoadAtEndOfFrameKeepsSurvivors) {
    struct Loader : Component {
        // Called during a frame, so the load is only noted and carried out at the frame's end.
        void Update() override { runtime().LoadScene(1); }
    };
    rt.SetBuildList(
        {[&](Runtime& r) {
             GameObject& keep = r.CreateObject("keeper");
             keep.AddComponent<Recorder>(log, "k").logUpdates = false;
             r.DontDestroyOnLoad(keep);
             r.CreateObject("old").AddComponent<Recorder>(log, "old").logUpdates = false;
             r.CreateObject("loader").AddComponent<Loader>();
         },
         [&](Runtime& r) { r.CreateObject("new").AddComponent<Recorder>(log, "new"); }});
    rt.LoadScene(0);
    log.clear();
    rt.Step(kStep);  // the loader asks for scene 1 during this frame
    // The old scene is torn down before the new one is built, all within this one step. The keeper
    // gets neither OnDisable nor a second OnEnable, and the new component's Start waits for the
    // next frame.
    EXPECT_EQ(log, (CallLog{"k.Start", "old.Start", "old.OnDisable", "old.OnDestroy", "new.Awake",
                            "new.OnEnable"}));
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    EXPECT_NE(rt.Find("keeper"), nullptr);
    EXPECT_EQ(rt.Find("old"), nullptr);
    EXPECT_EQ(rt.Find("loader"), nullptr);
}

TEST_F(RuntimeTest, LoadOfUnknownSceneIsIgnored) {
    rt.SetBuildList({[&](Runtime& r) { r.CreateObject("only"); }});
    rt.LoadScene(0);
    // The list holds one scene, so index 5 is out of range; the current scene must be left
    // standing.
    rt.LoadScene(5);
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    EXPECT_NE(rt.Find("only"), nullptr);
}

TEST_F(RuntimeTest, PrefabInstantiatesUnderParentWithFreshTree) {
    // A prefab is a function that builds its tree under the given parent and returns the root, so
    // each call makes new objects.
    Prefab item = [&](Runtime& r, GameObject* parent) -> GameObject& {
        GameObject& root = r.CreateObject("item", parent);
        r.CreateObject("slot", &root).AddComponent<Recorder>(log, "slot");
        return root;
    };
    GameObject& pool = rt.CreateObject("pool");
    GameObject& a = rt.Instantiate(item, &pool);
    GameObject& b = rt.Instantiate(item, &pool);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(pool.childCount(), 2);
    EXPECT_EQ(a.child(0)->name, "slot");
    // Outside a build, each Instantiate has run Awake and OnEnable by the time it returns.
    EXPECT_EQ(log, (CallLog{"slot.Awake", "slot.OnEnable", "slot.Awake", "slot.OnEnable"}));
}

TEST_F(RuntimeTest, FrameTimeIsCappedAtAThirdOfASecond) {
    rt.Step(2.0f);
    // A long stall is cut to 1/3 s, so game code is not handed a two-second jump.
    EXPECT_FLOAT_EQ(rt.time().deltaTime, 1.0f / 3.0f);
    rt.Step(0.01f);
    EXPECT_FLOAT_EQ(rt.time().deltaTime, 0.01f);
    // The running total adds up the capped times, about 0.343, and not the 2.01 that was passed
    // in.
    EXPECT_NEAR(rt.time().realtimeSinceStartup, 1.0 / 3.0 + 0.01, 1e-6);
}

TEST_F(RuntimeTest, PauseAndQuitReachActiveComponents) {
    rt.CreateObject("a").AddComponent<Recorder>(log, "a").logUpdates = false;
    GameObject& off = rt.CreateObject("off");
    // Switched off before the component is added, so it is never awakened and must hear nothing of
    // pause or quit.
    off.SetActive(false);
    off.AddComponent<Recorder>(log, "off");
    rt.Step(kStep);
    log.clear();
    rt.SendApplicationPause(true);
    rt.SendApplicationPause(false);
    rt.SendApplicationQuit();
    EXPECT_EQ(log, (CallLog{"a.Pause", "a.Resume", "a.Quit"}));
}

TEST_F(RuntimeTest, WorldPoseFollowsParents) {
    GameObject& parent = rt.CreateObject("p");
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    GameObject& child = rt.CreateObject("c", &parent);
    child.transform.localPosition = {0, 0, 1};
    // The quarter turn about y carries the child's local +z to +x, giving (1, 0, 0); the parent's
    // position added makes (11, 0, 0).
    glm::vec3 w = child.transform.position();
    EXPECT_NEAR(w.x, 11.0f, 1e-5);
    EXPECT_NEAR(w.z, 0.0f, 1e-5);
    // SetPosition takes a world position and has to undo the parent's pose: here the local
    // position becomes (0, 0, -10).
    child.transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::length(child.transform.position()), 0.0f, 1e-5);
}

// Saved keys are committed at the end of a frame: every frame by default, every n-th when asked.
TEST(RuntimeCommitTest, DirtyKeysCommittedEveryFrameOrEveryNth) {
    // Pairs of interval and expected commits over seven frames. An interval of 0 acts like 1, and
    // 3 gives two commits.
    for (const auto& [every, commits] : {std::pair{1, 7}, std::pair{3, 2}, std::pair{0, 7}}) {
        SCOPED_TRACE(every);
        platform::MemoryPreferenceStore prefs;
        platform::Services services;
        services.prefs = &prefs;
        Runtime rt(services);
        rt.SetCommitEveryFrames(every);
        for (int f = 0; f < 7; ++f) {
            // A changed key in each frame makes sure there is something to save whenever a commit
            // is due.
            prefs.SetInt("frame", f);
            rt.Step(kStep);
        }
        // Every third frame: frames 3 and 6 commit, the seventh's key waits for frame 9.
        EXPECT_EQ(prefs.commitCount, commits);
    }
}

// What lives for a run lives in its runtime: two runtimes in one process share nothing, and
// either may end first (the first made ending first once left a dangling "current" runtime).
TEST(TwoRuntimesTest, KeepTheirOwnStateAndEndInAnyOrder) {
    struct Tally {
        int value = 0;
        int* ended = nullptr;
        // Counts its own end, which shows when the runtime that holds it lets it go.
        ~Tally() {
            if (ended != nullptr) ++*ended;
        }
    };
    // The log and the counter are declared before the runtimes because tearing a runtime down
    // writes to them.
    CallLog log;
    int ended = 0;
    auto first = std::make_unique<Runtime>(platform::Services{});
    auto second = std::make_unique<Runtime>(platform::Services{});
    // RunState makes the value on the first request and hands back the same one later, separately
    // for each runtime.
    first->RunState<Tally>().ended = &ended;
    second->RunState<Tally>().ended = &ended;
    first->RunState<Tally>().value = 5;
    EXPECT_EQ(second->RunState<Tally>().value, 0);

    GameObject& a = first->CreateObject("a");
    first->CreateObject("a child", &a);
    GameObject& b = second->CreateObject("b");
    auto& stepper = b.AddComponent<Recorder>(log, "b");
    // Ids and children stamps count per runtime.
    EXPECT_EQ(a.id(), b.id());
    // Only the first runtime has given an object a child, so the second's stamp is still 0.
    EXPECT_GT(first->childrenStamp(), 0u);
    EXPECT_EQ(second->childrenStamp(), 0u);
    first->Step(kStep);
    second->Step(kStep);

    // The runtime made first ends first. Its Tally goes with it, while the second runtime must
    // step on and keep its own state.
    first.reset();
    EXPECT_EQ(ended, 1);
    second->Step(kStep);
    EXPECT_EQ(stepper.updates, 2);
    EXPECT_EQ(second->RunState<Tally>().value, 0);
    second.reset();
    EXPECT_EQ(ended, 2);
}

}  // namespace
}  // namespace fw::test
