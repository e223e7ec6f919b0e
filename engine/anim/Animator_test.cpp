/*
 * Runs animators on small objects and compares states, events, parameters and poses with times
 * worked out by hand. Time moves in two ways: stepping the World goes through the frame and its
 * clock, while Evaluate advances one animator directly by the given seconds. Most tests share a
 * fixture whose Listener records the delivered events; those that need other data edit a new
 * controller and pass it to SetController before playing. The last tests check curves alone and a
 * controller loaded from files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// A component whose operations are called from clip events.
struct Listener : Component {
    std::vector<std::string> calls;
    void Awake() override {
        // Registering in Awake binds the names before the first step can fire an event. Passing
        // `this` as owner lets the receiver skip these entries once the listener is destroyed.
        auto& r = AnimationEventReceiver::Of(gameObject());
        r.Register("Hit", this, &Listener::Hit);
        r.Register("Side", this, &Listener::Side);
        r.Register("End", this, &Listener::End);
    }
    void Hit() { calls.push_back("Hit"); }
    // The argument is the event's int parameter: the attack clip sends 1, which is recorded as
    // "Side1".
    void Side(int isLeft) { calls.push_back("Side" + std::to_string(isLeft)); }
    void End() { calls.push_back("End"); }
    int Count(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }
};

AnimationClip Clip(std::string name, float length, bool loop) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    return c;
}

// Members are initialised in this order, so the world exists before the object and the object
// before its components. The constructor then sets the controller, which means a test starts in
// Idle at time 0 with default parameters.
struct AnimatorTest : testing::Test {
    World world;
    GameObject* go = GameObject::Create("npc");
    Listener* listener = go->AddComponent<Listener>();
    Animator* animator = go->AddComponent<Animator>();

    // Idle (loop 1 s, "Hit" at 0.5) --Attack trigger--> Attack (0.4 s, "End" at 0.4)
    // --exit time 1--> Idle; Walking bool goes Idle -> Walk and back.
    std::shared_ptr<AnimatorController> MakeController() {
        // Each call builds a new controller, so a test may edit its own without touching the one
        // the fixture has set.
        auto c = std::make_shared<AnimatorController>();
        c->name = "test";
        c->AddParameter("Attack", AnimatorControllerParameterType::Trigger)
            .AddParameter("Walking", AnimatorControllerParameterType::Bool)
            .AddParameter("Speed", AnimatorControllerParameterType::Float, 1.f)
            .AddParameter("Index", AnimatorControllerParameterType::Int);
        AnimationClip idle = Clip("idle", 1.f, true);
        idle.AddEvent(0.5f, "Hit");
        AnimationClip attack = Clip("attack", 0.4f, false);
        attack.AddEvent(0.1f, "Side", 1);
        attack.AddEvent(0.4f, "End");
        c->AddClip(idle).AddClip(attack).AddClip(Clip("walk", 0.8f, true));
        // All uses of `sIdle` come before the next AddState, which may move the states and leave
        // the reference dangling. The same holds for `sAttack`.
        auto& sIdle = c->AddState("Idle", "idle");
        // Members left out of the braces keep their defaults: no exit time and a duration of 0, so
        // the change is a cut.
        sIdle.transitions.push_back({"Attack", {{"Attack", AnimatorConditionMode::If, 0}}});
        sIdle.transitions.push_back({"Walk", {{"Walking", AnimatorConditionMode::If, 0}}});
        auto& sAttack = c->AddState("Attack", "attack");
        AnimatorStateTransition back;
        back.destination = "Idle";
        // There are no conditions, so the exit time alone brings Attack back to Idle, after its
        // 0.4 s.
        back.hasExitTime = true;
        back.exitTime = 1.f;
        sAttack.transitions.push_back(back);
        auto& sWalk = c->AddState("Walk", "walk");
        // "Speed" defaults to 1, so Walk plays at its normal rate until a test changes the
        // parameter.
        sWalk.speedParameter = "Speed";
        sWalk.transitions.push_back({"Idle", {{"Walking", AnimatorConditionMode::IfNot, 0}}});
        c->defaultState = "Idle";
        return c;
    }
    AnimatorTest() { animator->SetController(MakeController()); }
    // During a cross-fade this is still the state being left.
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
};

// An event belongs to the step whose end reaches it, and must not fire again in the next step,
// which starts at that same point.
TEST_F(AnimatorTest, LoopingEventFiresOncePerPassAtItsPoint) {
    world.StepFrames(29);  // 29/60 s: just before 0.5
    EXPECT_EQ(listener->Count("Hit"), 0);
    world.StepFrames(1);  // 0.5 exactly
    EXPECT_EQ(listener->Count("Hit"), 1);
    world.StepFrames(30);  // to 1.0: the same pass, nothing new
    EXPECT_EQ(listener->Count("Hit"), 1);
    world.StepFrames(60);  // second pass
    EXPECT_EQ(listener->Count("Hit"), 2);
}

TEST_F(AnimatorTest, FrameJumpingOverEventsFiresEachPassItSpans) {
    // 0.3 s is below the clock's limit of a third of a second, so the animator receives the step
    // in full.
    world.Step(0.3f);
    EXPECT_EQ(listener->Count("Hit"), 0);
    world.Step(0.3f);  // 0.3 -> 0.6 jumps over 0.5
    EXPECT_EQ(listener->Count("Hit"), 1);
    // One long frame of 2.5 clip lengths (the scaled clock takes at most a third of a
    // second, so drive the animator by hand): 0.6 -> 3.1 passes 1.5 and 2.5.
    animator->Evaluate(2.5f);
    EXPECT_EQ(listener->Count("Hit"), 3);
}

TEST_F(AnimatorTest, DisabledAnimatorFiresNothingAndKeepsNoTime) {
    // Without this flag, enabling the animator again would return it to time 0 and the 0.4 s
    // checked below would be lost.
    animator->keepAnimatorStateOnDisable = true;
    world.Step(0.2f);
    world.Step(0.2f);
    animator->SetEnabled(false);
    world.StepFrames(120);
    EXPECT_EQ(listener->Count("Hit"), 0);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5f);
    animator->SetEnabled(true);
    world.Step(0.1f);
    // 0.4 + 0.1 reaches the event at 0.5. Had the two seconds of disabled frames counted, "Hit"
    // would already have fired.
    EXPECT_EQ(listener->Count("Hit"), 1);
}

// Deactivating the object disables its animator too, so the default of keepAnimatorStateOnDisable
// applies on the way back: Walk becomes Idle and "Walking" is false again.
TEST_F(AnimatorTest, InactiveObjectFiresNothingAndReenablingRestartsFromDefaults) {
    animator->SetBool("Walking", true);
    world.Step(0.1f);
    ASSERT_EQ(State(), "Walk");
    go->SetActive(false);
    world.StepFrames(90);
    EXPECT_EQ(listener->Count("Hit"), 0);
    go->SetActive(true);  // state and parameters are not kept by default
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->GetBool("Walking"));
}

TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionItFires) {
    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    world.Step(1 / 60.f);
    EXPECT_EQ(State(), "Attack");
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
    // 0.5 s is longer than the attack's 0.4 s, so its exit time is passed within this stretch.
    world.StepSeconds(0.5f);  // the attack ends through its exit time
    EXPECT_EQ(State(), "Idle");
    world.StepSeconds(0.5f);  // no second attack from the same trigger
    EXPECT_EQ(State(), "Idle");
    // "End" lies at the very end of the clip, where the exit time falls due as well, so the change
    // back to Idle must not swallow it.
    EXPECT_EQ(listener->Count("End"), 1);
    EXPECT_EQ(listener->Count("Side1"), 1);
}

TEST_F(AnimatorTest, TriggerWithoutTransitionStaysSetUntilUsedOrReset) {
    animator->SetBool("Walking", true);
    world.Step(1 / 60.f);
    ASSERT_EQ(State(), "Walk");
    animator->SetTrigger("Attack");  // Walk has no Attack transition
    world.StepFrames(10);
    // A trigger is used up only by a transition that tests it, and Walk's single transition tests
    // "Walking".
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    animator->SetBool("Walking", false);
    world.Step(1 / 60.f);  // back to Idle
    world.Step(1 / 60.f);  // the old trigger fires now
    EXPECT_EQ(State(), "Attack");
    // The transition has already used the trigger, so this reset meets an unset one and must leave
    // it that way.
    animator->ResetTrigger("Attack");
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
}

// The two states have no clips, so a case depends on the condition alone. `onInt` picks whether
// the transition tests "I" or "F"; the other parameter is set too but has no effect.
TEST_F(AnimatorTest, ConditionModesTable) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("F", AnimatorControllerParameterType::Float).AddParameter("I", AnimatorControllerParameterType::Int);
    c->AddState("A");
    c->AddState("B");
    struct Case {
        AnimatorConditionMode mode;
        float threshold;
        float f;
        int i;
        bool fires;
        bool onInt;
    };
    // The rows with 0.5 against a threshold of 0.5 pin down that Greater and Less are strict. The
    // last row shows Greater working on an int as well, with 3 over 2.
    const Case cases[] = {
        {AnimatorConditionMode::Greater, 0.5f, 0.6f, 0, true, false},
        {AnimatorConditionMode::Greater, 0.5f, 0.5f, 0, false, false},
        {AnimatorConditionMode::Less, 0.5f, 0.4f, 0, true, false},
        {AnimatorConditionMode::Less, 0.5f, 0.5f, 0, false, false},
        {AnimatorConditionMode::Equals, 2, 0, 2, true, true},
        {AnimatorConditionMode::Equals, 2, 0, 3, false, true},
        {AnimatorConditionMode::NotEqual, 2, 0, 3, true, true},
        {AnimatorConditionMode::Greater, 2, 0, 3, true, true},
    };
    for (const Case& k : cases) {
        c->State("A")->transitions = {{"B", {{k.onInt ? "I" : "F", k.mode, k.threshold}}}};
        // Has to follow the edit, because the animator resolves a controller's names once, when it
        // takes it on. It also brings the animator back to A after a case that ended in B.
        animator->SetController(c);
        // Parameters are set after SetController, which puts them back to the controller's
        // defaults.
        animator->SetFloat("F", k.f);
        animator->SetInteger("I", k.i);
        animator->Evaluate(0.f);
        EXPECT_EQ(State() == "B", k.fires) << static_cast<int>(k.mode) << " " << k.threshold;
    }
}

TEST_F(AnimatorTest, ExitTimeBelowOneRepeatsEachLoopAndWaitsForConditions) {
    auto c = MakeController();
    AnimatorStateTransition t{"Walk", {{"Walking", AnimatorConditionMode::If, 0}}};
    t.hasExitTime = true;
    t.exitTime = 0.75f;
    // Replaces both of Idle's transitions, so the one with the exit time is the only way out.
    c->State("Idle")->transitions = {t};
    animator->SetController(c);
    animator->SetBool("Walking", true);
    // "Walking" already holds, but 0.5 is short of the exit time. The next step runs from 0.5 to
    // 0.8 and crosses 0.75.
    animator->Evaluate(0.5f);
    EXPECT_EQ(State(), "Idle");  // not before 0.75
    animator->Evaluate(0.3f);
    EXPECT_EQ(State(), "Walk");
}

TEST_F(AnimatorTest, CrossFadeReportsBothStatesThenSettles) {
    animator->CrossFadeInFixedTime("Walk", 0.2f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Walk");
    animator->Evaluate(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    // 0.1 + 0.1 s fills the fade of 0.2 s, and Walk becomes the current state.
    animator->Evaluate(0.1f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Walk");
    // Walk has been running since the fade began, not since it ended: 0.2 s of 0.8 s is 0.25.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f / 0.8f, 1e-5f);
}

TEST_F(AnimatorTest, StateInfoHashesNamesAndSpeed) {
    animator->SetBool("Walking", true);
    animator->SetFloat("Speed", 2.f);
    // This zero step takes the transition, so the next one is spent wholly in Walk: 0.2 s at speed
    // 2 is 0.4 s of the clip.
    animator->Evaluate(0.f);
    animator->Evaluate(0.2f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_TRUE(info.IsName("Base Layer.Walk"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Walk"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Walk"));
    EXPECT_NE(info.fullPathHash, info.shortNameHash);
    // The length is that of the clip and does not shrink with speed: 0.8 s, not 0.4 s.
    EXPECT_FLOAT_EQ(info.length, 0.8f);
    EXPECT_NEAR(info.normalizedTime, 0.4f / 0.8f, 1e-5f);  // speed parameter doubles the rate
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0).at(0).clip->name, "walk");
    // CRC-32 of a known text.
    EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("123456789")), 0xCBF43926u);
}

TEST_F(AnimatorTest, SpeedZeroFreezesTimeAndEvents) {
    animator->speed = 0.f;
    // At speed 1 these 60 frames would last a second and pass the event at 0.5.
    world.StepFrames(60);
    EXPECT_EQ(listener->Count("Hit"), 0);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
}

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessGivenATime) {
    animator->Evaluate(0.3f);
    // Without a time the state that already plays goes on; the explicit 0 two lines below restarts
    // it.
    animator->Play("Idle");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
    animator->Play("Idle", 0, 0.f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    // The time is normalized: 0.5 means 0.2 s into the 0.4 s attack.
    animator->Play("Attack", -1, 0.5f);
    EXPECT_EQ(State(), "Attack");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    LogCapture log;
    // An unknown name is warned about and leaves the playing state alone.
    animator->Play("Nowhere");
    EXPECT_EQ(State(), "Attack");
    EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Warning));
}

TEST_F(AnimatorTest, EventAtTheStartOfAStateFiresOnEntryEvenWithUpdateZero) {
    auto c = MakeController();
    // Index 1 is the attack clip, after the order in which MakeController adds them.
    c->clips[1].AddEvent(0.f, "Hit");
    animator->SetController(c);
    animator->Play("Attack", 0, 0.f);
    // A step of 0 s covers no time, so the event at 0 fires only because the start point counts
    // when a state is entered.
    animator->Evaluate(0.f);
    EXPECT_EQ(listener->Count("Hit"), 1);
    animator->Evaluate(0.f);
    // Moves on from the start point, which has been dealt with by now, so "Hit" must not come
    // again. "Side" at 0.1 is not reached.
    animator->Evaluate(0.05f);
    EXPECT_EQ(listener->Count("Hit"), 1);
}

TEST_F(AnimatorTest, EventHandlerSwitchingStateStopsTheRestOfThatClip) {
    auto& r = AnimationEventReceiver::Of(*go);
    // This handler changes the state from inside the delivery of an event, so the step has to
    // notice that the clip it is walking through is no longer the current one.
    r.Register("Side", animator, std::function<void(const AnimationEvent&)>([this](const AnimationEvent&) {
                   animator->Play("Walk");
               }));
    animator->Play("Attack", 0, 0.f);
    animator->Evaluate(1.f);  // Side at 0.1 switches to Walk; End at 0.4 must not fire
    EXPECT_EQ(State(), "Walk");
    EXPECT_EQ(listener->Count("End"), 0);
}

TEST_F(AnimatorTest, UnreceivedEventWarnsAndDeadOwnersAreSkipped) {
    auto* other = GameObject::Create("other");
    // This object has no Listener, so nothing on it can receive "Hit".
    auto* a2 = other->AddComponent<Animator>();
    a2->SetController(MakeController());
    LogCapture log;
    a2->Evaluate(0.6f);
    EXPECT_TRUE(log.Contains("'Hit' AnimationEvent", LogLevel::Warning));

    Destroy(listener);
    // Destroy takes effect at the end of a frame, so one has to pass. Its length of 0 keeps Idle
    // at the start, and the 0.6 s below then crosses 0.5.
    world.Step(0.f);  // destruction at frame end
    // Drops the first animator's warning, which would otherwise satisfy the check below.
    log.Clear();
    animator->Evaluate(0.6f);
    EXPECT_TRUE(log.Contains("'Hit' AnimationEvent", LogLevel::Warning));
}

// Records its callbacks by state name. `log` is static because the instances are made from the
// registered type and the test never holds one to set up; it must point to a live vector before a
// state with this behaviour is entered.
struct CountingBehaviour : StateMachineBehaviour {
    static inline std::vector<std::string>* log = nullptr;
    int value = 0;
    void Configure(const Json& j) override { value = j.value("value", 0); }
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int) override {
        log->push_back("enter " + info.name);
        // Writes a parameter from within a callback, which also shows that Configure ran before
        // the state was entered.
        a.SetInteger("Index", value);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override { log->push_back("update " + info.name); }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override { log->push_back("exit " + info.name); }
};

TEST_F(AnimatorTest, StateBehavioursEnterUpdateExitAndReadTheirFields) {
    std::vector<std::string> log;
    CountingBehaviour::log = &log;
    // The controller's data carries only the type name, so the type must be registered before the
    // behaviour is created from it.
    StateMachineBehaviours::Register<CountingBehaviour>("Counting");
    auto c = MakeController();
    c->State("Attack")->behaviours.push_back({"Counting", Json{{"type", "Counting"}, {"value", 3}}});
    animator->SetController(c);
    animator->SetTrigger("Attack");
    animator->Evaluate(0.f);
    // Entry and first update both fall in the one zero step. Idle has no behaviours, so leaving it
    // records nothing.
    EXPECT_EQ(log, std::vector<std::string>({"enter Attack", "update Attack"}));
    EXPECT_EQ(animator->GetInteger("Index"), 3);
    EXPECT_NE(animator->GetBehaviour<CountingBehaviour>(), nullptr);
    animator->Evaluate(0.5f);  // exit time: back to Idle
    // Idle records nothing on entry, so Attack's exit stays the last line.
    EXPECT_EQ(log.back(), "exit Attack");
}

TEST_F(AnimatorTest, WrongParametersWarnAndReadAsZero) {
    LogCapture log;
    animator->SetFloat("Nope", 2.f);
    EXPECT_EQ(animator->GetFloat("Nope"), 0.f);
    animator->SetFloat("Walking", 1.f);  // a bool
    EXPECT_FALSE(animator->GetBool("Walking"));
    // Each fault is told once, however often it is met (a game sets its parameters every frame).
    for (int frame = 0; frame < 100; ++frame) {
        animator->SetFloat("Nope", 2.f);
        animator->SetFloat("Walking", 1.f);
    }
    // 203 faulty calls give two warnings, one for the unknown name and one for the wrong type.
    // Reading "Nope" counts as the same fault as setting it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Parameter 'Nope' does not exist", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Parameter 'Walking' of the animator", LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The hash of a name addresses the same parameter as the name itself.
    animator->SetBool(Animator::StringToHash("Walking"), true);
    EXPECT_TRUE(animator->GetBool("Walking"));
}

TEST_F(AnimatorTest, RebindAndUpdateZeroPutTheDefaultStatesFirstFrame) {
    auto c = MakeController();
    // A child of the animated object; the curve finds it by its path "Hips".
    auto* hips = GameObject::Create("Hips", &go->transform());
    ClipCurve curve;
    curve.path = "Hips";
    curve.property = ClipProperty::LocalPosition;
    curve.axis = 1;
    // The height falls from 0.9 at 0 s to 0.5 at 1 s, so the first frame of Idle is known to be
    // 0.9.
    curve.curve = AnimationCurve::Linear(0.f, 0.9f, 1.f, 0.5f);
    c->clips[0].curves.push_back(curve);
    animator->SetController(c);
    animator->SetBool("Walking", true);
    animator->Evaluate(0.5f);
    hips->transform().SetLocalPosition({0, 0.1f, 0});  // a ragdoll threw the bone about
    animator->Rebind();
    EXPECT_FALSE(animator->GetBool("Walking"));
    // Rebind resets state and parameters; this zero step writes the pose to the bone, overwriting
    // the 0.1 set above. With "Walking" false again, Idle stays current.
    animator->Evaluate(0.f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(hips->transform().localPosition().y, 0.9f);
}

TEST_F(AnimatorTest, ClipCurvesDriveTransformsAndSampleAnimationPosesOutsideTheAnimator) {
    AnimationClip standUp = Clip("standUp", 2.f, false);
    // The inner call makes Hips under the object, the outer one makes Spine under Hips, which
    // gives the path "Hips/Spine".
    auto* spine = GameObject::Create("Spine", &GameObject::Create("Hips", &go->transform())->transform());
    ClipCurve y{"Hips/Spine", ClipProperty::LocalEulerAngles, 1, AnimationCurve::Linear(0, 90, 2, 0)};
    // Drives a second axis of the same property, so applying one curve must not wipe out the
    // other.
    ClipCurve x{"Hips/Spine", ClipProperty::LocalEulerAngles, 0, AnimationCurve::Linear(0, 10, 2, 0)};
    // The empty path means the sampled object itself.
    ClipCurve s{"", ClipProperty::LocalScale, 0, AnimationCurve::Linear(0, 2, 2, 1)};
    standUp.curves = {y, x, s};
    standUp.SampleAnimation(*go, 0.f);
    Vector3 e = spine->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 90.f, 1e-3f);
    EXPECT_NEAR(e.x, 10.f, 1e-3f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.f);
    standUp.SampleAnimation(*go, 5.f);  // clamped to the end
    EXPECT_NEAR(spine->transform().localEulerAngles().y, 0.f, 1e-3f);
}

TEST(AnimationCurveTest, EvaluatesLinearAndSmoothSegments) {
    auto lin = AnimationCurve::FromPoints({{0, 0}, {1, 2}, {3, 0}});
    const float ts[] = {-1, 0, 0.5f, 1, 2, 3, 4};
    // Outside the keys the end values hold. Between them 0.5 is halfway from 0 to 2, and 2 is
    // halfway from 2 back to 0, so both give 1.
    const float expected[] = {0, 0, 1, 2, 1, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(lin.Evaluate(ts[i]), expected[i], 1e-5f) << ts[i];
    auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
    EXPECT_GT(ease.Evaluate(0.9f), 0.9f);
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.f);
}

TEST(AnimatorControllerTest, LoadsFromAssetsAndReportsBadData) {
    World world;
    auto dir = std::filesystem::temp_directory_path() / "busfare_anim_assets";
    // An ofstream creates no folders, so they must exist before the files are written.
    std::filesystem::create_directories(dir / "data/animators");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir / "data/animators/door.json") << R"({
      "name": "door",
      "parameters": [{"name": "IsOpen", "type": "bool"}, {"name": "Press", "type": "trigger"},
                     {"name": "IsRight", "type": "int", "default": 1}],
      "clips": [{"name": "open", "length": 0.5, "events": [{"time": 0.5, "function": "End", "int": 2}],
                 "curves": [{"path": "", "property": "localEulerAngles.y", "keys": [[0, 0], [0.5, 90]]}]},
                {"name": "closed", "length": 1, "loop": true}],
      "defaultState": "Closed",
      "states": [{"name": "Closed", "clip": "closed", "transitions": [
                    {"to": "Open", "conditions": [{"parameter": "IsOpen", "mode": "if"}]}]},
                 {"name": "Open", "clip": "open", "tag": "moving"}]
    })";
    // Three faults in one state: a clip that does not exist, a destination that does not exist,
    // and a transition that has nothing to fire on.
    std::ofstream(dir / "data/animators/bad.json") << R"({
      "states": [{"name": "A", "clip": "missing", "transitions": [{"to": "B"}]}]
    })";
    Assets::SetRoot(dir);
    auto door = Assets::Load<AnimatorController>("animators/door");
    // Starts after the door has been loaded, so the errors checked below come from the bad
    // controller.
    LogCapture log;
    auto bad = Assets::Load<AnimatorController>("animators/bad");
    // Done before the ASSERTs, because a failing one leaves the test at once and would keep the
    // temporary root for later tests.
    Assets::SetRoot({});
    ASSERT_TRUE(door);
    EXPECT_TRUE(door->Validate().empty());
    EXPECT_EQ(door->FindClip("open")->events.at(0).intParameter, 2);
    ASSERT_TRUE(bad);  // loads, but its faults are reported
    EXPECT_TRUE(log.Contains("unknown clip 'missing'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("unknown state 'B'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("neither conditions nor an exit time", LogLevel::Error));

    auto* go = GameObject::Create("door");
    auto* a = go->AddComponent<Animator>();
    a->SetController(door);
    EXPECT_EQ(a->GetInteger("IsRight"), 1);
    a->SetBool("IsOpen", true);
    // One frame is enough to take the transition, which has no exit time and no fade.
    world.Step(1 / 60.f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("moving"));
    world.StepSeconds(0.25f);
    // Half of the 0.5 s clip turns the door 45 of its 90 degrees. The tolerance allows for where
    // the frames fall.
    EXPECT_NEAR(go->transform().localEulerAngles().y, 45.f, 2.f);
    std::filesystem::remove_all(dir);
}

}  // namespace
