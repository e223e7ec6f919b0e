/*
 * Drives a World frame by frame and checks which component callbacks ran, in which order. Probe
 * appends one "id.Callback" entry per callback to the list behind g_log, which the WorldTest
 * constructor points at the fixture's own log. A typical test builds objects, calls Take() to drop
 * the entries from creation, steps the world and compares the next Take() with an expected list.
 * Spawner covers creation in the middle of a frame, and the last test needs no world because it
 * checks rotation maths alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Probe callbacks write through this pointer without a null check, so a Probe may run only after a
// WorldTest has been constructed.
std::vector<std::string>* g_log = nullptr;

// The id becomes part of each entry at the moment a callback runs. Any callback that fires before
// the test assigns id is logged with an empty prefix, such as ".Awake".
struct Probe : Component {
    std::string id;
    int fieldSetAfterCreate = 0;
    // Stays -1 until Awake runs, then holds the value fieldSetAfterCreate had at that moment. A
    // result of 0 therefore proves that Awake ran before the creator wrote the field.
    int seenInAwake = -1;
    void Awake() override {
        seenInAwake = fieldSetAfterCreate;
        g_log->push_back(id + ".Awake");
    }
    void OnEnable() override { g_log->push_back(id + ".OnEnable"); }
    void Start() override { g_log->push_back(id + ".Start"); }
    void FixedUpdate() override { g_log->push_back(id + ".FixedUpdate"); }
    void Update() override { g_log->push_back(id + ".Update"); }
    void LateUpdate() override { g_log->push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log->push_back(id + ".OnDestroy"); }
};

struct Spawner : Component {
    Prefab prefab;
    Probe* spawned = nullptr;
    void Update() override {
        // The null check limits this to one instance, however many frames run, so the log holds
        // callbacks of a single spawned probe.
        if (!spawned) {
            spawned = Instantiate<Probe>(prefab, Vec3::zero, Quat::identity);
            spawned->fieldSetAfterCreate = 7;  // set between Awake and Start
        }
    }
};

struct WorldTest : testing::Test {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    WorldTest() { g_log = &log; }
    ~WorldTest() override = default;
    // The id is assigned only once AddComponent has returned, so tests that compare whole lists
    // call Take() after this to discard creation entries.
    Probe* MakeProbe(const std::string& id, Transform* parent = nullptr) {
        auto* p = GameObject::Create(id, parent)->AddComponent<Probe>();
        p->id = id;
        return p;
    }
    // Moves the entries out and leaves the log empty, so each expectation sees just what happened
    // since the previous call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(WorldTest, BuildScopeRunsEveryAwakeBeforeAnyEnableAndStartLater) {
    {
        // Callbacks are held back until this scope closes. That gives the test time to set both
        // ids, which is why the entries read "a.Awake" and "b.Awake" although the ids are assigned
        // after AddComponent.
        BuildScope scope;
        auto* a = GameObject::Create("a")->AddComponent<Probe>();
        a->id = "a";
        auto* b = GameObject::Create("b")->AddComponent<Probe>();
        b->id = "b";
        b->fieldSetAfterCreate = 3;
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    // A step of 0.02 is exactly one fixed step, so each probe gets one FixedUpdate. The expected
    // list is grouped by phase: both probes finish Start before either sees FixedUpdate, and so on
    // to LateUpdate.
    world.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                                "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(WorldTest, FixedStepsFollowTheAccumulator) {
    MakeProbe("p");
    Take();
    world.Step(0.05f);  // two fixed steps of 0.02, 0.01 left over
    auto l = Take();
    // Entries are counted, not compared as a list, because this frame also logs Start, Update and
    // LateUpdate.
    EXPECT_EQ(std::count(l.begin(), l.end(), "p.FixedUpdate"), 2);
    world.Step(0.01f);  // the left-over 0.01 plus 0.01 makes one more
    l = Take();
    EXPECT_EQ(std::count(l.begin(), l.end(), "p.FixedUpdate"), 1);
}

TEST_F(WorldTest, InstantiatedDuringPlayAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    // The builder sets the id before it returns, and the test expects "s.Awake", so Awake must
    // wait until the builder has finished.
    Prefabs::Register("probe", [] {
        auto* p = GameObject::Create("spawned")->AddComponent<Probe>();
        p->id = "s";
        return &p->gameObject();
    });
    auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
    spawner->prefab = Prefab::Named("probe");
    // 1/60 is about 0.0167, less than the fixed step of 0.02, so no FixedUpdate is due in this
    // frame. Spawner.Update creates the probe here.
    world.Step(1 / 60.f);
    ASSERT_NE(spawner->spawned, nullptr);
    // Awake saw 0, not 7, because it ran inside Instantiate, before Spawner wrote the field.
    EXPECT_EQ(spawner->spawned->seenInAwake, 0);
    // The new probe gets neither Start nor LateUpdate in the frame that created it; both wait for
    // the next one.
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    world.Step(1 / 60.f);
    auto l = Take();
    // Stops the test before l[0] is read from a log that is too short.
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], "s.Start");
    EXPECT_NE(std::find(l.begin(), l.end(), "s.Update"), l.end());
}

TEST_F(WorldTest, EnableAndDisableRunOnEveryChangeIncludingThroughParents) {
    auto* parent = MakeProbe("parent");
    auto* child = MakeProbe("child", &parent->transform());
    Take();
    // Callbacks follow the effective state: a component is on only while its own switch and every
    // object above it are on. Turning the parent off therefore reaches the child too, parent
    // first.
    parent->gameObject().SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
    // The child's own flag stays true; only the value combined with its parents turns false.
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());
    child->SetEnabled(false);
    EXPECT_TRUE(Take().empty());  // already off through the parent
    // The child stays silent because its own switch went off in the meantime. It gets OnEnable
    // only when that switch is turned on again below.
    parent->gameObject().SetActive(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"parent.OnEnable"});
    child->SetEnabled(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"child.OnEnable"});
}

TEST_F(WorldTest, AwakeWaitsForTheFirstActivationAndRunsForDisabledComponents) {
    auto* go = GameObject::Create("inactive");
    // Must come before AddComponent: an object that is still active would not hold Awake back. The
    // wait also lets the id be set before anything is logged.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->id = "p";
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));

    {
        BuildScope scope;
        auto* r = GameObject::Create("r")->AddComponent<Probe>();
        r->id = "r";
        r->SetEnabled(false);
    }
    EXPECT_EQ(Take(), std::vector<std::string>{"r.Awake"});  // disabled: awake, but no enable
    world.Step(1 / 60.f);
    auto l = Take();
    // The probe "p" from the first half is still alive and logs in this frame, so the test counts
    // r's entries and does not expect an empty log.
    EXPECT_EQ(std::count(l.begin(), l.end(), "r.Start"), 0);  // starts only once enabled
}

TEST_F(WorldTest, DestroyHappensAtTheEndOfTheFrameAndEmptiesRefs) {
    auto* p = MakeProbe("p");
    Ref<Probe> ref(p);
    // A second reference of the base type to the same probe, to check that destruction empties
    // both kinds.
    Ref<Component> asComponent = ref;
    world.Step(1 / 60.f);
    Take();
    Destroy(&p->gameObject());
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.Step(1 / 60.f);
    auto l = Take();
    // The last two entries of the frame must be OnDisable and then OnDestroy, so the object still
    // goes through its normal frame before teardown.
    EXPECT_EQ(l.back(), "p.OnDestroy");
    EXPECT_EQ(l[l.size() - 2], "p.OnDisable");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(WorldTest, DestroyWithDelayUsesScaledTime) {
    auto* p = MakeProbe("p");
    Ref<Probe> ref(p);
    // After 0.4 seconds the delay of 0.5 has not run out; after 0.4 + 0.2 = 0.6 it has.
    Destroy(&p->gameObject(), 0.5f);
    world.StepSeconds(0.4f);
    EXPECT_TRUE(ref);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, DestroyingAParentTakesItsChildren) {
    auto* parent = MakeProbe("parent");
    auto* child = MakeProbe("child", &parent->transform());
    // Destroy is called on the parent alone, so this reference can empty only if the child goes
    // with it.
    Ref<Probe> c(child);
    Destroy(&parent->gameObject());
    world.Step(1 / 60.f);
    EXPECT_FALSE(c);
}

TEST_F(WorldTest, ChildrenGoInOrderBeforeTheirParentAndLeaveItsList) {
    // A parent with many children; one of them destroyed earlier, in its own frame.
    auto* parent = MakeProbe("p");
    std::vector<Probe*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(MakeProbe("c" + std::to_string(i), &parent->transform()));
    Destroy(&kids[2]->gameObject());
    world.Step(1 / 60.f);
    // With c2 gone the list is c0, c1, c3, c4, c5. The later children move down one place, so
    // index 2 is now kids[3] and index 4 is kids[5]. The pointer kids[2] must not be used from
    // here on.
    ASSERT_EQ(parent->transform().childCount(), 5);
    EXPECT_EQ(parent->transform().GetChild(2), &kids[3]->transform());
    EXPECT_EQ(parent->transform().GetChild(4), &kids[5]->transform());
    log.clear();
    Destroy(&parent->gameObject());
    world.Step(1 / 60.f);
    std::vector<std::string> destroyed;
    // Keeps just the OnDestroy entries and cuts off the 10 characters of ".OnDestroy", leaving the
    // bare ids in order of destruction.
    for (const std::string& e : log)
        if (e.ends_with(".OnDestroy")) destroyed.push_back(e.substr(0, e.size() - 10));
    EXPECT_EQ(destroyed, (std::vector<std::string>{"c0", "c1", "c3", "c4", "c5", "p"}));
}

TEST_F(WorldTest, SceneLoadKeepsOnlyPersistentObjects) {
    SceneManager::Register(90, "A", [] { GameObject::Create("fromA"); });
    SceneManager::Register(91, "B", [] { GameObject::Create("fromB"); });
    world.LoadSceneNow(90);
    // Created while scene 90 is active, so without DontDestroyOnLoad it would be removed together
    // with "fromA".
    auto* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> a(world.Find("fromA"));
    SceneManager::LoadScene(91);
    EXPECT_TRUE(a);  // takes effect at the end of the frame
    world.Step(1 / 60.f);
    EXPECT_FALSE(a);
    EXPECT_NE(world.Find("fromB"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 91);
    // Scenes are registered with SceneManager and not with the fixture's world, so each test
    // removes the ones it added.
    SceneManager::Unregister(90);
    SceneManager::Unregister(91);
}

TEST_F(WorldTest, AsyncLoadReportsProgressThenDone) {
    SceneManager::Register(92, "C", [] { GameObject::Create("fromC"); });
    auto op = SceneManager::LoadSceneAsync(92);
    std::vector<float> progress;
    while (!op->isDone) {
        world.Step(1 / 60.f);
        progress.push_back(op->progress);
        // Ends the test after 20 frames if the load never finishes, where the loop would otherwise
        // run forever.
        ASSERT_LT(progress.size(), 20u);
    }
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Progress may not pass 0.9 until the frame that completes the load. Reading the entry before
    // the last needs a load that takes at least two frames.
    EXPECT_LE(progress[progress.size() - 2], 0.9f);
    EXPECT_NE(world.Find("fromC"), nullptr);
    SceneManager::Unregister(92);
}

TEST_F(WorldTest, AsyncLoadHeldWhileActivationIsNotAllowed) {
    SceneManager::Register(93, "D", [] {});
    auto op = SceneManager::LoadSceneAsync(93);
    op->allowSceneActivation = false;
    // Ten frames are ample for the load itself, so what keeps it at 0.9 is the flag. Once the flag
    // is set, a single frame finishes it.
    world.StepFrames(10);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    world.StepFrames(1);
    EXPECT_TRUE(op->isDone);
    SceneManager::Unregister(93);
}

TEST_F(WorldTest, MissingSceneLogsAnError) {
    // Created before the load so that it is already listening when the error is logged.
    LogCapture cap;
    world.LoadSceneNow(4242);
    EXPECT_TRUE(cap.Contains("4242", LogLevel::Error));
}

TEST_F(WorldTest, TimeScaleZeroFreezesScaledClockOnly) {
    Time::timeScale = 0.f;
    world.StepFrames(30);
    EXPECT_DOUBLE_EQ(Time::time, 0.0);
    // Thirty frames of 1/60 second add up to 0.5. The tolerance absorbs the rounding of the
    // repeated sum.
    EXPECT_NEAR(Time::unscaledTime, 0.5, 1e-6);
    EXPECT_EQ(Time::frameCount, 30);
}

TEST_F(WorldTest, FindObjectsOfTypeSkipsInactiveAndKeepsCreationOrder) {
    auto* a = MakeProbe("a");
    auto* b = MakeProbe("b");
    auto* c = MakeProbe("c");
    b->gameObject().SetActive(false);
    auto found = FindObjectsOfType<Probe>();
    EXPECT_EQ(found, (std::vector<Probe*>{a, c}));
    // Passing true includes inactive objects, so b is counted again.
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 3u);
}

TEST_F(WorldTest, MainThreadQueueRunsPostedJobsNextFrame) {
    int ran = 0;
    std::thread t([&] { world.PostToMainThread([&] { ++ran; }); });
    // Joining first proves that the job has been posted by the time ran is checked. The 0 then
    // means it was queued and not run on the posting thread.
    t.join();
    EXPECT_EQ(ran, 0);
    Time::timeScale = 0.f;  // also while paused
    world.Step(1 / 60.f);
    EXPECT_EQ(ran, 1);
}

TEST_F(WorldTest, TransformsKeepWorldPoseWhenReparented) {
    auto* a = GameObject::Create("a");
    a->transform().SetPosition({1, 2, 3});
    a->transform().SetRotation(Quat::Euler(0, 90, 0));
    auto* b = GameObject::Create("b");
    b->transform().SetPosition({0, 0, 5});
    // With true the world position must survive: b stays at (0, 0, 5) although its new parent sits
    // at (1, 2, 3) and is turned by 90 degrees.
    b->transform().SetParent(&a->transform(), true);
    EXPECT_NEAR(glm::length(b->transform().position() - Vector3(0, 0, 5)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(a->transform().InverseTransformPoint(a->transform().TransformPoint({1, 2, 3})) -
                            Vector3(1, 2, 3)),
                0.f, 1e-5f);
    // +90 about Y turns forward to +X.
    EXPECT_NEAR(glm::length(a->transform().forward() - Vector3(1, 0, 0)), 0.f, 1e-5f);
    // Only the parent link is checked after this call, not the resulting pose.
    b->transform().SetParent(nullptr, false);
    EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST_F(WorldTest, DestroyingManyInOneFrameKeepsTheOthersOrderAndCallbacks) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 40; ++i) probes.push_back(MakeProbe("p" + std::to_string(i)));
    // A second component on every object, and a child under every fifth.
    for (int i = 0; i < 40; i += 5) MakeProbe("c" + std::to_string(i), &probes[static_cast<std::size_t>(i)]->transform());
    world.Step(1 / 60.f);
    Take();
    std::vector<std::string> want;
    for (int i = 0; i < 40; ++i) {
        Probe* p = probes[static_cast<std::size_t>(i)];
        // The order of the branches matters for multiples of 15. Index 15 loses only its Probe, so
        // its object and c15 survive, while index 5 loses the whole object along with c5.
        if (i % 3 == 0) Destroy(p);
        else if (i % 5 == 0) Destroy(&p->gameObject());  // takes its child along
        else want.push_back(p->id + ".Update");
    }
    for (int i = 0; i < 40; i += 5)
        if (i % 3 == 0) want.push_back("c" + std::to_string(i) + ".Update");  // the parent stays
    // Created while the destructions are still pending, to check that their removal does not
    // disturb a newcomer.
    Probe* late = MakeProbe("late");
    world.Step(1 / 60.f);
    auto l = Take();
    int destroyed = 0;
    for (const std::string& e : l) destroyed += e.ends_with(".OnDestroy") ? 1 : 0;
    // Multiples of 3 below 40 number 14. The fifths left over are 5, 10, 20, 25 and 35, each with
    // one child.
    EXPECT_EQ(destroyed, 14 + 5 + 5);  // every third, the other fifths, and their children
    for (int i = 0; i < 40; ++i) {
        const std::string id = "p" + std::to_string(i);
        const bool gone = i % 3 == 0 || i % 5 == 0;
        EXPECT_EQ(std::count(l.begin(), l.end(), id + ".OnDestroy"), gone ? 1 : 0) << id;
        EXPECT_EQ(std::count(l.begin(), l.end(), id + ".OnDisable"), gone ? 1 : 0) << id;
    }
    // A further frame in which only survivors can log an Update.
    world.Step(1 / 60.f);
    std::vector<std::string> updates;
    for (const std::string& e : Take())
        if (e.ends_with(".Update")) updates.push_back(e);
    // Survivors in creation order: the first objects, then the children, then the late one.
    std::vector<std::string> ordered;
    for (const std::string& w : want)
        if (w[0] == 'p') ordered.push_back(w);
    for (const std::string& w : want)
        if (w[0] == 'c') ordered.push_back(w);
    ordered.push_back(late->id + ".Update");
    EXPECT_EQ(updates, ordered);
    // 21 first objects, 3 children (c0, c15, c30) and the late one make 25.
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), ordered.size());
}

struct CountingBase : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
// Declares no Update of its own, so the call has to reach the one in its base.
struct InheritsUpdate : CountingBase {};
struct HidesItsUpdate : Component {
    int updates = 0;

private:
    // Access is checked against the type used for the call, so a virtual call through Component
    // still reaches this private override.
    void Update() override { ++updates; }
};

TEST_F(WorldTest, UpdateInheritedOrPrivateIsStillCalled) {
    auto* a = GameObject::Create("a")->AddComponent<InheritsUpdate>();
    auto* b = GameObject::Create("b")->AddComponent<HidesItsUpdate>();
    world.StepFrames(3);
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(b->updates, 3);
}

TEST(MathTest, EulerRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 170, 5}, {350, 90, 0}, {80, 300, 200}};
    for (const auto& e : cases) {
        Quaternion q = Quat::Euler(e);
        Quaternion back = Quat::Euler(Quat::EulerAngles(q));
        // Compares rotations and not angles, since different triples can describe the same
        // rotation: 350 and -10 degrees of pitch are equal.
        EXPECT_LT(Quat::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    // Pitch down: +X rotation looks below the horizon.
    EXPECT_LT((Quat::Euler(30, 0, 0) * Vec3::forward).y, 0.f);
}

}  // namespace
