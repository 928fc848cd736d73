/*
 * Runs a real Engine with fixed time steps and checks the order in which it wakes, updates, clones
 * and destroys objects, along with routines, scene loads and single instances. Hooks write short
 * lines through Trace into the vector that g_trace points at, and tests compare the whole list, so
 * a missing, extra or misplaced call fails. Many tests clear the trace after their set-up to leave
 * just the calls under test. Destroy and LoadScene take effect in a later Step, so it matters
 * where a Step stands between action and check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SingleInstance.h"
#include "platform/Singleton.h"

using namespace eng;

namespace {

// Points at the running test's vector. Whoever sets it must null it before that vector goes, since
// a hook may still fire while an engine is torn down; Trace then drops the line.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

// Writes one line per lifecycle hook, prefixed with tag so that several recorders can share a
// trace. On an active object outside a Build, Awake and OnEnable have already run with the default
// "r" when AddComponent returns.
class Recorder : public Component {
    ENG_COMPONENT(Recorder)
public:
    std::string tag = "r";
    int setBeforeAwake = 0;
    int seenInAwake = -1;
    void Awake() override {
        seenInAwake = setBeforeAwake;
        Trace(tag + ".Awake");
    }
    void OnEnable() override { Trace(tag + ".OnEnable"); }
    void Start() override { Trace(tag + ".Start"); }
    void Update() override { Trace(tag + ".Update"); }
    void LateUpdate() override { Trace(tag + ".LateUpdate"); }
    void OnDisable() override { Trace(tag + ".OnDisable"); }
    void OnDestroy() override { Trace(tag + ".OnDestroy"); }
    // Leaves a line on each side of one suspension, so the trace shows which part ran inside
    // StartRoutine and where in the next frame the rest resumed.
    Routine Steps() {
        Trace(tag + ".routine0");
        co_await NextFrame{};
        Trace(tag + ".routine1");
    }
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
    Engine engine;
};

}  // namespace

TEST_F(EngineFixture, FrameOrderStartUpdateRoutinesLateUpdate) {
    Recorder* r = nullptr;
    // Awake and OnEnable run before Build returns; Start is held back until the first Step, where
    // it comes right before the first Update.
    engine.Build([&] { r = engine.CreateObject("a")->AddComponent<Recorder>(); });
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    trace.clear();
    r->StartRoutine(r->Steps());  // first step runs at once
    EXPECT_EQ(trace, (std::vector<std::string>{"r.routine0"}));
    trace.clear();
    engine.Step(1.0f / 60);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"r.Start", "r.Update", "r.routine1", "r.LateUpdate"}));
}

TEST_F(EngineFixture, BuildModeRunsAwakeAfterFieldsAreSet) {
    Recorder* r = nullptr;
    engine.Build([&] {
        r = engine.CreateObject("a")->AddComponent<Recorder>();
        // Build holds Awake back until the callback is done, so this assignment comes after
        // AddComponent and still reaches Awake as 7.
        r->setBeforeAwake = 7;
    });
    EXPECT_EQ(r->seenInAwake, 7);
    // Outside a build, Awake runs inside AddComponent.
    Recorder* now = engine.CreateObject("b")->AddComponent<Recorder>();
    EXPECT_EQ(now->seenInAwake, 0);
}

TEST_F(EngineFixture, InactiveObjectWakesOnFirstActivation) {
    GameObject* go = engine.CreateObject("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    // On an inactive object AddComponent wakes nothing; SetActive(true) then runs both hooks at
    // once, without waiting for a Step.
    EXPECT_TRUE(trace.empty());
    go->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    (void)r;
}

TEST_F(EngineFixture, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = engine.CreateObject("a");
    auto* r = go->AddComponent<Recorder>();
    // A Ref turns false once its object is gone, which the raw pointer cannot show; it must still
    // be true right after Destroy.
    Ref<GameObject> ref(go);
    engine.Step(0.016f);
    trace.clear();
    engine.Destroy(go);
    EXPECT_TRUE(ref);
    EXPECT_EQ(engine.Find("a"), go);
    engine.Step(0.016f);
    EXPECT_FALSE(ref);
    // Destroyed at the end of the frame: it still updated in that frame.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    (void)r;
}

TEST_F(EngineFixture, DestroyingAParentTakesItsChildren) {
    GameObject* parent = engine.CreateObject("p");
    GameObject* child = engine.CreateObject("c", &parent->transform());
    Ref<GameObject> childRef(child);
    engine.Destroy(parent);
    engine.Step(0.016f);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(EngineFixture, SceneOrderIsRootsInOrderEachDepthFirst) {
    engine.Build([&] {
        GameObject* a = engine.CreateObject("A");
        GameObject* a1 = engine.CreateObject("A1", &a->transform());
        engine.CreateObject("A1a", &a1->transform())->AddComponent<Recorder>()->tag = "A1a";
        a1->AddComponent<Recorder>()->tag = "A1";
        GameObject* a2 = engine.CreateObject("A2", &a->transform());
        a2->AddComponent<Recorder>()->tag = "A2";
        a2->SetActive(false);
        engine.CreateObject("B")->AddComponent<Recorder>()->tag = "B";
        // A gets its recorder last and A1a before A1, yet both lists below follow the tree: the
        // order comes from the position of the objects, not from when components were added.
        a->AddComponent<Recorder>()->tag = "A";
    });
    std::vector<std::string> names;
    for (Recorder* r : engine.FindObjectsOfType<Recorder>(true))
        names.push_back(r->tag);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "A1a", "A2", "B"}));
    names.clear();
    for (Recorder* r : engine.FindObjectsOfType<Recorder>(false))
        names.push_back(r->tag);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "A1a", "B"}));
    EXPECT_EQ(engine.FindObjectOfType<Recorder>()->tag, "A");
}

TEST_F(EngineFixture, RoutinesWaitInGameOrRealTime) {
    struct Waiter : Component {
        ENG_COMPONENT(Waiter)
        double gameDone = -1, realDone = -1;
        Routine Game() {
            co_await Seconds(1.0f);
            gameDone = Time::realtimeSinceStartup();
        }
        Routine Real() {
            co_await RealSeconds(1.0f);
            realDone = Time::realtimeSinceStartup();
        }
    };
    auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
    Time::SetTimeScale(0.5f);
    w->StartRoutine(w->Game());
    w->StartRoutine(w->Real());
    // 300 steps of 0.01 make 3 real seconds, enough for the slower wait of 2. The tolerance of
    // 0.011 allows for a routine resuming one whole frame late.
    for (int i = 0; i < 300; ++i)
        engine.Step(0.01f);
    EXPECT_NEAR(w->realDone, 1.0, 0.011);
    EXPECT_NEAR(w->gameDone, 2.0, 0.011);  // half speed: one game second takes two real ones
}

TEST_F(EngineFixture, StoppingRoutinesStopsOnlyTheOwnersAndDeactivationStopsThem) {
    struct Counter : Component {
        ENG_COMPONENT(Counter)
        int ticks = 0;
        Routine Loop() {
            for (;;) {
                ++ticks;
                co_await NextFrame{};
            }
        }
    };
    auto* a = engine.CreateObject("a")->AddComponent<Counter>();
    GameObject* bObj = engine.CreateObject("b");
    auto* b = bObj->AddComponent<Counter>();
    // Each Loop counts 1 inside StartRoutine and 2 in the first Step. Stopping a's routines leaves
    // a at 2 while b goes on to 3 in the second Step.
    a->StartRoutine(a->Loop());
    b->StartRoutine(b->Loop());
    engine.Step(0.016f);
    a->StopAllRoutines();
    engine.Step(0.016f);
    EXPECT_EQ(a->ticks, 2);
    EXPECT_EQ(b->ticks, 3);
    // Switching the object off ends its routine for good: switching it on again does not resume
    // the loop, so the third Step leaves b at 3.
    bObj->SetActive(false);
    bObj->SetActive(true);
    engine.Step(0.016f);
    EXPECT_EQ(b->ticks, 3);
}

TEST_F(EngineFixture, RoutineCanAwaitAnotherRoutine) {
    struct Nest : Component {
        ENG_COMPONENT(Nest)
        std::vector<int> order;
        Routine Inner() {
            order.push_back(1);
            co_await NextFrame{};
            order.push_back(2);
        }
        Routine Outer() {
            order.push_back(0);
            // Inner's first part runs at once, inside the StartRoutine call, which gives 0, 1.
            // When Inner ends in the next Step, Outer continues in that same Step, so 3 directly
            // follows 2.
            co_await Inner();
            order.push_back(3);
        }
    };
    auto* n = engine.CreateObject("n")->AddComponent<Nest>();
    n->StartRoutine(n->Outer());
    EXPECT_EQ(n->order, (std::vector<int>{0, 1}));
    engine.Step(0.016f);
    EXPECT_EQ(n->order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(EngineFixture, InstantiateClonesTheHierarchyAndRemapsReferences) {
    struct Holder : Component {
        ENG_COMPONENT(Holder)
        GameObject* part = nullptr;
        int value = 0;
        int valueInAwake = -1;
        void Awake() override { valueInAwake = value; }
        // Shows the engine which pointers this component holds, so that Instantiate can turn one
        // into the template's hierarchy into one to the matching object of the copy.
        void References(ReferenceVisitor& refs) override { refs(part); }
    };
    GameObject* tmpl = engine.CreateTemplate("T");
    GameObject* part = engine.CreateObject("Part", &tmpl->transform());
    auto* h = tmpl->AddComponent<Holder>();
    h->part = part;
    h->value = 42;
    EXPECT_EQ(h->valueInAwake, -1);  // templates never wake
    EXPECT_EQ(engine.FindObjectOfType<Holder>(true), nullptr);
    GameObject* copy = engine.Instantiate(tmpl);
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    // The value was copied before the clone's Awake ran; in the other order Awake would have seen
    // the default 0.
    EXPECT_EQ(hc->valueInAwake, 42);
    EXPECT_EQ(hc->part, copy->transform().Find("Part")->gameObject());
    EXPECT_NE(hc->part, part);
}

TEST_F(EngineFixture, SceneLoadRaisesUnloadAndKeepsSurvivors) {
    int unloads = 0;
    // The count covers both loads below and still ends at 1, since the first one has no earlier
    // scene to unload.
    engine.sceneUnloading.SubscribeForever([&](int) { ++unloads; });
    engine.RegisterScene(0, [](Engine& e) { e.CreateObject("zero"); });
    engine.RegisterScene(1, [](Engine& e) { e.CreateObject("one"); });
    engine.LoadSceneNow(0);
    GameObject* keep = engine.CreateObject("keep");
    engine.DontDestroyOnLoad(keep);
    engine.LoadScene(1);
    EXPECT_NE(engine.Find("zero"), nullptr);  // deferred to the next frame
    engine.Step(0.016f);
    EXPECT_EQ(engine.Find("zero"), nullptr);
    EXPECT_NE(engine.Find("one"), nullptr);
    EXPECT_EQ(engine.Find("keep"), keep);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(unloads, 1);
}

namespace {
// Registers in Awake and unregisters in OnDestroy. A duplicate runs both hooks too, so
// UnregisterInstance must leave the registration of the first one alone.
class Manager : public Component, public SingleInstance<Manager> {
    ENG_COMPONENT(Manager)
public:
    void Awake() override { RegisterInstance(this); }
    void OnDestroy() override { UnregisterInstance(this); }
};
class OnDemand : public Singleton<OnDemand> {
    ENG_COMPONENT(OnDemand)
};
}  // namespace

TEST_F(EngineFixture, FirstRegisteredInstanceWinsAndADuplicateRemovesItself) {
    auto* first = engine.CreateObject("m1")->AddComponent<Manager>();
    auto* second = engine.CreateObject("m2")->AddComponent<Manager>();
    engine.Step(0.016f);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(engine.FindObjectsOfType<Manager>().size(), 1u);
    (void)second;
}

TEST_F(EngineFixture, SingletonCreatesOnDemandAndRefusesAfterQuit) {
    // The refusal checked below outlasts the instance, so the state is reset at both ends to keep
    // it from other tests.
    OnDemand::ResetForTests();
    Log::Clear();
    OnDemand* a = OnDemand::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name, "(singleton) OnDemand");
    EXPECT_EQ(OnDemand::Instance(), a);
    // Destroying the instance is what the singleton takes for an application quit: from then on
    // Instance gives null and logs, where the first call had created an object.
    engine.Destroy(a->gameObject());
    engine.Step(0.016f);
    EXPECT_EQ(OnDemand::Instance(), nullptr);
    EXPECT_TRUE(
        Log::Contains("[Singleton] Instance 'OnDemand' already destroyed on application quit. "
                      "Won't create again - returning null."));
    OnDemand::ResetForTests();
}

TEST_F(EngineFixture, SingletonUsesAnExistingOneAndComplainsAboutTwo) {
    OnDemand::ResetForTests();
    Log::Clear();
    engine.CreateObject("Existing")->AddComponent<OnDemand>();
    EXPECT_EQ(OnDemand::Instance()->gameObject()->name, "Existing");
    EXPECT_TRUE(Log::Contains("[Singleton] Using instance already created: Existing"));
    // Forgets the instance but not the object: Existing still lives in the engine, so with Second
    // added the next look-up finds two. It logs the error and still returns an instance.
    OnDemand::ResetForTests();
    engine.CreateObject("Second")->AddComponent<OnDemand>();
    EXPECT_NE(OnDemand::Instance(), nullptr);
    EXPECT_TRUE(
        Log::Contains("[Singleton] Something went really wrong  - there should never be more than "
                      "1 singleton! Reopening the scene might fix it."));
    OnDemand::ResetForTests();
}

namespace {

// Logs its name each Update; may act on the tree from inside its Update.
class Updater : public Component {
    ENG_COMPONENT(Updater)
public:
    std::string label;
    std::function<void()> act;
    void Update() override {
        Trace(label);
        if (act) {
            // Taken out of the member first, so it runs in one frame only and the callable lives
            // in a local while it changes the tree. A moved-from std::function is in an
            // unspecified state, hence the explicit null.
            auto once = std::move(act);
            act = nullptr;
            once();
        }
    }
};

// A component without an Update of its own, sitting between updaters.
class Quiet : public Component {
    ENG_COMPONENT(Quiet)
};

// One change to the tree and the labels expected in the next two frames. The second frame shows
// that the change lasts and that the kept list is not stale.
struct TreeChange {
    const char* name;
    // Runs before the frames (or, for `during`, from A's Update in the first frame).
    std::function<void(Engine&, std::map<std::string, GameObject*>&)> change;
    bool during;
    std::vector<std::string> firstFrame, secondFrame;
};

void PrintTo(const TreeChange& t, std::ostream* os) {
    *os << t.name;
}

class UpdateOrderTest : public ::testing::TestWithParam<TreeChange> {};

}  // namespace

// The frame loop keeps its list of what to update between frames; every kind of change to the
// tree must show in it: A and B are roots, C is A's child, D an inactive root.
TEST_P(UpdateOrderTest, FollowsTheTree) {
    std::vector<std::string> trace;
    g_trace = &trace;
    Engine engine;
    std::map<std::string, GameObject*> o;
    Updater* a = nullptr;
    engine.Build([&] {
        for (const char* n : {"A", "B", "D"})
            o[n] = engine.CreateObject(n);
        // C is created after B and D but updates before B, since the walk is depth first: the
        // untouched order is A, C, B.
        o["C"] = engine.CreateObject("C", &o["A"]->transform());
        for (const char* n : {"A", "B", "C", "D"}) {
            o[n]->AddComponent<Quiet>();
            auto* u = o[n]->AddComponent<Updater>();
            u->label = n;
            if (std::string(n) == "A") a = u;
        }
        o["D"]->SetActive(false);
    });
    // Two frames first, so that the list is made and the quiet components are known.
    engine.Step(0.016f);
    engine.Step(0.016f);
    trace.clear();
    const TreeChange& t = GetParam();
    // With during set, the change happens inside A's Update, when C and B are still to come in
    // that frame; otherwise it is done before the frame starts.
    if (t.during)
        a->act = [&] { t.change(engine, o); };
    else
        t.change(engine, o);
    engine.Step(0.016f);
    EXPECT_EQ(trace, t.firstFrame) << t.name;
    trace.clear();
    engine.Step(0.016f);
    EXPECT_EQ(trace, t.secondFrame) << t.name;
    g_trace = nullptr;
}

using V = std::vector<std::string>;
using Objects = std::map<std::string, GameObject*>;
// The bool after each function is during. In mid-frame, something switched off or destroyed before
// its turn is skipped at once, while something switched on waits: D is missing from its first list
// and comes last in the second. Where A switches itself off, its label is already written, but its
// child C is skipped in that frame.
const TreeChange kTreeChanges[] = {
    TreeChange{"Nothing", [](Engine&, Objects&) {}, false, V{"A", "C", "B"}, V{"A", "C", "B"}},
    TreeChange{"SiblingIndex", [](Engine&, Objects& o) { o["B"]->transform().SetSiblingIndex(0); },
               false, V{"B", "A", "C"}, V{"B", "A", "C"}},
    TreeChange{"Reparent",
               [](Engine&, Objects& o) { o["C"]->transform().SetParent(&o["B"]->transform()); },
               false, V{"A", "B", "C"}, V{"A", "B", "C"}},
    TreeChange{"UnderAnInactiveParent",
               [](Engine&, Objects& o) { o["C"]->transform().SetParent(&o["D"]->transform()); },
               false, V{"A", "B"}, V{"A", "B"}},
    TreeChange{"ParentOffAndOn",
               [](Engine&, Objects& o) {
                   o["A"]->SetActive(false);
                   o["A"]->SetActive(true);
               },
               false, V{"A", "C", "B"}, V{"A", "C", "B"}},
    TreeChange{"ParentOff", [](Engine&, Objects& o) { o["A"]->SetActive(false); }, false, V{"B"},
               V{"B"}},
    TreeChange{"ComponentDisabled",
               [](Engine&, Objects& o) { o["C"]->GetComponent<Updater>()->SetEnabled(false); },
               false, V{"A", "B"}, V{"A", "B"}},
    TreeChange{"ComponentAdded",
               [](Engine&, Objects& o) { o["A"]->AddComponent<Updater>()->label = "A2"; }, false,
               V{"A", "A2", "C", "B"}, V{"A", "A2", "C", "B"}},
    TreeChange{"ComponentDestroyed",
               [](Engine& e, Objects& o) { e.Destroy(o["C"]->GetComponent<Updater>()); }, false,
               V{"A", "B"}, V{"A", "B"}},
    TreeChange{
        "Cloned",
        [](Engine& e, Objects& o) { e.Instantiate(o["B"])->GetComponent<Updater>()->label = "B'"; },
        false, V{"A", "C", "B", "B'"}, V{"A", "C", "B", "B'"}},
    // Changes made during the frame: what was active at its start is what updates in it.
    TreeChange{"DeactivatedLaterInTheFrame", [](Engine&, Objects& o) { o["B"]->SetActive(false); },
               true, V{"A", "C"}, V{"A", "C"}},
    TreeChange{"ActivatedDuringTheFrame", [](Engine&, Objects& o) { o["D"]->SetActive(true); },
               true, V{"A", "C", "B"}, V{"A", "C", "B", "D"}},
    TreeChange{"DestroyedAtOnceDuringTheFrame",
               [](Engine& e, Objects& o) { e.DestroyImmediate(o["C"]); }, true, V{"A", "B"},
               V{"A", "B"}},
    TreeChange{"OwnObjectDeactivatedDuringItsUpdate",
               [](Engine&, Objects& o) { o["A"]->SetActive(false); }, true, V{"A", "B"}, V{"B"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, UpdateOrderTest, ::testing::ValuesIn(kTreeChanges),
                         [](const ::testing::TestParamInfo<TreeChange>& info) {
                             // The name becomes part of the test's name, so it has to be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(EngineFixture, ActiveInHierarchyFollowsEveryAncestorAndContainer) {
    GameObject* top = engine.CreateObject("top");
    GameObject* mid = engine.CreateObject("mid", &top->transform());
    GameObject* leaf = engine.CreateObject("leaf", &mid->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    top->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // mid becomes a root while top is still off, so leaf, whose own flag has not changed, turns
    // active again with no SetActive call on it.
    mid->transform().SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    mid->SetActive(false);
    top->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->transform().SetParent(&top->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    engine.DontDestroyOnLoad(leaf);
    EXPECT_TRUE(leaf->activeInHierarchy());
    // A template and what is under it are never active; a clone of it is.
    GameObject* shape = engine.CreateTemplate("shape");
    GameObject* part = engine.CreateObject("part", &shape->transform());
    EXPECT_FALSE(part->activeInHierarchy());
    GameObject* copy = engine.Instantiate(shape);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->transform().GetChild(0)->gameObject()->activeInHierarchy());
    engine.DestroyImmediate(mid);
    EXPECT_TRUE(top->activeInHierarchy());
}

TEST(EngineCurrentTest, WhenTheCurrentEngineGoesTheNewestLiveOneTakesOver) {
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), second.get());
    first.reset();  // not the current one: the current one stays
    EXPECT_EQ(Engine::Current(), second.get());
    auto third = std::make_unique<Engine>();
    // third became current when it was made. Handing the role back to second makes third a newest
    // engine that is not current, so its end must change nothing.
    second->MakeCurrent();
    third.reset();
    EXPECT_EQ(Engine::Current(), second.get());
    second.reset();
    // None left: not one of the engines already gone.
    EXPECT_EQ(Engine::Current(), nullptr);
    Engine outer;
    {
        Engine inner;
        EXPECT_EQ(Engine::Current(), &inner);
    }
    EXPECT_EQ(Engine::Current(), &outer);
}

TEST_F(EngineFixture, ActivationReachesGrandchildrenEvenWhenAHookReparentsASibling) {
    // A child's OnEnable moves its sibling away: the walk goes on over the children as they
    // were when it reached their parent.
    GameObject* top = engine.CreateObject("top");
    GameObject* a = engine.CreateObject("a", &top->transform());
    GameObject* b = engine.CreateObject("b", &top->transform());
    GameObject* bChild = engine.CreateObject("bChild", &b->transform());
    auto* ra = a->AddComponent<Recorder>();
    ra->tag = "a";
    b->AddComponent<Recorder>()->tag = "b";
    bChild->AddComponent<Recorder>()->tag = "bChild";
    // The recorders woke when they were added. Switching top off and clearing the trace leaves
    // just the OnEnable calls of the switch back on.
    top->SetActive(false);
    trace.clear();
    GameObject* elsewhere = engine.CreateObject("elsewhere");
    struct Mover : Component {
        ENG_COMPONENT(Mover)
    public:
        Transform* move = nullptr;
        Transform* to = nullptr;
        void OnEnable() override {
            if (move) move->SetParent(to);
        }
    };
    // Added while a is inactive, so its OnEnable waits until move and to are set. It sits behind
    // a's recorder, which is why a.OnEnable is written before b is moved.
    auto* mover = a->AddComponent<Mover>();
    mover->move = &b->transform();
    mover->to = &elsewhere->transform();
    top->SetActive(true);
    // By the time b's turn comes it is already under elsewhere. Each label appears exactly once:
    // b's branch is neither skipped nor enabled a second time through its new parent.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnEnable", "b.OnEnable", "bChild.OnEnable"}));
    EXPECT_TRUE(bChild->activeInHierarchy());
}
