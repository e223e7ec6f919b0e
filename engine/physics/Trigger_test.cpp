/*
 * Checks who is told when a trigger volume and a body meet, stay together and part, how often, in
 * which order and with what cause. A test builds a small scene in the fixture's world, attaches
 * listeners, steps the world and reads the shared log. A Recorder appends a line such as "zone
 * TriggerExit ball Separated": listener, event, other object and, for an exit, the cause.
 * Listeners must be in place before the step or switch whose notices are wanted.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "tests/support/PhysicsTestKit.h"

using namespace engine;
using namespace engine::testkit;

namespace {

// Members are destroyed in reverse order of declaration, so log has to stay above world; otherwise
// recorders would hold a pointer to a dead vector while the world is torn down.
struct TriggerTest : testing::Test {
    std::vector<std::string> log;  // outlives the world, whose teardown may still report
    World world;

    // Recorders made here share one log, so lines from different objects can be compared for
    // order.
    Recorder* Listen(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    GameObject* Trigger(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* go = Box(name, pos, size);
        go->GetComponent<BoxCollider>()->SetIsTrigger(true);
        return go;
    }
    // Centre at y -0.5 and height 1 put the top face at y 0.
    GameObject* Floor() { return Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40)); }
};

// The zone spans y 4.5 to 5.5. The ball touches it after falling 2.25 m (centre at 5.75) and is
// clear again after 3.75 m (centre at 4.25). With no floor it cannot come back and enter twice.
TEST_F(TriggerTest, FallingBodyEntersAndLeavesOnceWithItsCause) {
    Listen(Trigger("zone", Vector3(0, 5, 0), Vector3(4, 1, 4)));
    GameObject* ball = Ball("ball", Vector3(0, 8, 0), 0.25f);
    ball->AddComponent<Rigidbody>();
    Listen(ball);
    world.StepSeconds(2.f);
    // Both sides hear of it, each exactly once, and the exit says the two moved apart.
    EXPECT_EQ(Count(log, "zone TriggerEnter ball"), 1);
    EXPECT_EQ(Count(log, "ball TriggerEnter zone"), 1);
    EXPECT_EQ(Count(log, "zone TriggerExit ball Separated"), 1);
    EXPECT_EQ(Count(log, "ball TriggerExit zone Separated"), 1);
    EXPECT_LT(IndexOf(log, "zone TriggerEnter ball"), IndexOf(log, "zone TriggerExit ball Separated"));
}

// The crate starts wholly inside the zone, so the enter must come without any face being crossed.
// It drops 0.25 m to the floor, still inside, and falls asleep there, which must not count as
// leaving.
TEST_F(TriggerTest, StayEveryStepWhileInsideAndNoExitWhenTheBodySleeps) {
    Floor();
    Listen(Trigger("zone", Vector3(0, 0.5f, 0), Vector3(4, 1, 4)));
    GameObject* crate = Box("crate", Vector3(0, 0.5f, 0), Vector3(0.5f, 0.5f, 0.5f));
    auto* rb = crate->AddComponent<Rigidbody>();
    auto* rec = Listen(crate);
    rec->stays = true;
    world.StepSeconds(5.f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(Count(log, "crate TriggerEnter zone"), 1);
    EXPECT_EQ(Count(log, "crate TriggerExit zone Separated"), 0);
    log.clear();
    world.StepFrames(10);  // 10 frames at 60 Hz hold 8 or 9 fixed steps of 50 Hz
    // Ten frames last 0.1667 s, or 8.33 steps of 0.02 s; time carried over from earlier frames
    // decides whether a ninth step fits.
    int stays = Count(log, "crate TriggerStay zone");
    EXPECT_GE(stays, 8);
    EXPECT_LE(stays, 9);
}

TEST_F(TriggerTest, VolumeSwitchedOnAroundSleepingBodyReportsEnterThenExitWhenSwitchedOff) {
    Floor();
    GameObject* crate = Box("crate", Vector3(0, 0.25f, 0), Vector3(0.5f, 0.5f, 0.5f));
    auto* rb = crate->AddComponent<Rigidbody>();
    Listen(crate);
    world.StepSeconds(4.f);
    ASSERT_TRUE(rb->IsSleeping());
    GameObject* zone = Trigger("zone", Vector3(0, 0.5f, 0), Vector3(3, 2, 3));
    auto* zoneCollider = zone->GetComponent<BoxCollider>();
    // Switched off before any step has run with it, so no pair can have formed although the zone
    // already surrounds the crate.
    zoneCollider->SetEnabled(false);
    Listen(zone);
    // A Recorder also writes collisions, so the crate's contact with the floor has to be dropped
    // before the log is expected to be empty.
    log.clear();
    world.StepFrames(5);
    EXPECT_TRUE(log.empty());
    zoneCollider->SetEnabled(true);
    world.StepFrames(2);
    EXPECT_EQ(Count(log, "crate TriggerEnter zone"), 1);
    EXPECT_EQ(Count(log, "zone TriggerEnter crate"), 1);
    EXPECT_TRUE(rb->IsSleeping());  // a trigger does not need to wake it to see it
    log.clear();
    zoneCollider->SetEnabled(false);  // the exit comes at once, with its cause
    EXPECT_EQ(Count(log, "crate TriggerExit zone ColliderDisabled"), 1);
    EXPECT_EQ(Count(log, "zone TriggerExit crate ColliderDisabled"), 1);
    world.StepFrames(3);
    EXPECT_EQ(log.size(), 2u);
}

// The bus: a kinematic body moved by writing its transform.
TEST_F(TriggerTest, KinematicBodyMovedByTransformIsSeenByStaticTrigger) {
    // The near face is at x 4 and the bus reaches 0.5 ahead of its centre, so they touch at centre
    // x 3.5. From -5 at 0.1 a frame that takes 85 moves; the limit of 120 ends the loop if the
    // enter never comes.
    Listen(Trigger("stop", Vector3(5, 1, 0), Vector3(2, 2, 2)));
    GameObject* bus = Box("bus", Vector3(-5, 1, 0), Vector3(1, 1, 1));
    bus->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Listen(bus);
    for (int i = 0; i < 120 && Count(log, "stop TriggerEnter bus") == 0; ++i) {
        bus->transform().Translate(Vector3(0.1f, 0, 0), true);
        world.Step(1 / 60.f);
    }
    // The loop stopped in the frame that logged the enter, so the position checked below is the
    // one at entry, give or take one move of 0.1.
    EXPECT_EQ(Count(log, "stop TriggerEnter bus"), 1);
    EXPECT_EQ(Count(log, "bus TriggerEnter stop"), 1);
    // It entered when it first overlapped: its front face had just passed the trigger's near face.
    EXPECT_NEAR(bus->transform().position().x, 3.5f, 0.11f);
}

struct SweepCase {
    float distance;
    float frame;
    int events;  // enter and exit on each side
};

// TriggerTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ThinTriggerTest : public TriggerTest, public testing::WithParamInterface<SweepCase> {};

TEST_P(ThinTriggerTest, KinematicMovePassingAThinTriggerInOneFrame) {
    const SweepCase c = GetParam();
    Listen(Trigger("gate", Vector3(0, 1, 0), Vector3(0.05f, 3, 3)));
    GameObject* bus = Box("bus", Vector3(-c.distance / 2, 1, 0), Vector3(0.5f, 0.5f, 0.5f));
    bus->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Listen(bus);
    world.Step(0.02f);
    bus->transform().SetPosition(Vector3(c.distance / 2, 1, 0));
    world.Step(c.frame);
    // A frame of 1/60 s is shorter than the 0.02 s step and may hold none; with this second one at
    // least one step has run since the move.
    world.Step(1 / 60.f);
    EXPECT_EQ(Count(log, "gate TriggerEnter bus"), c.events);
    EXPECT_EQ(Count(log, "gate TriggerExit bus Separated"), c.events);
    EXPECT_EQ(Count(log, "bus TriggerEnter gate"), c.events);
    if (c.events) {
        EXPECT_LT(IndexOf(log, "gate TriggerEnter bus"), IndexOf(log, "gate TriggerExit bus Separated"));
    }
}

// Speed decides, against kMaxSweepSpeed of 100 m/s: 6 m in 1/3 s is 18 m/s and is swept, while
// 1000 m in 1/60 s is 60000 m/s and meets nothing on its way.
INSTANTIATE_TEST_SUITE_P(Moves, ThinTriggerTest,
                         testing::Values(SweepCase{6.f, 1 / 3.f, 1},     // a long frame: swept, not skipped
                                         SweepCase{1.f, 1 / 60.f, 1},    // fast but plausible (50 m/s)
                                         SweepCase{1000.f, 1 / 60.f, 0}  // a teleport across the map
                                         ));

TEST_F(TriggerTest, TriggerOnKinematicBodyTellsTheBodyObjectToo) {
    // The bus body on the root, its inside trigger on a child; a static stop collider outside.
    GameObject* bus = GameObject::Create("bus");
    // The root has the body but no collider. Moving it to x 10 carries the child's box to (10, 1,
    // 0), over the kerb, so one step must tell both the child and the body's object.
    bus->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Listen(bus);
    GameObject* inside = Box("inside", Vector3(0, 1, 0), Vector3(2, 2, 6), &bus->transform());
    inside->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Listen(inside);
    Box("kerb", Vector3(10, 1, 0), Vector3(1, 1, 1));
    bus->transform().SetPosition(Vector3(10, 0, 0));
    world.Step(0.02f);  // one physics step
    EXPECT_EQ(Count(log, "inside TriggerEnter kerb"), 1);
    EXPECT_EQ(Count(log, "bus TriggerEnter kerb"), 1);
}

struct CauseCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; what they need comes in as
    // parameters.
    void (*act)(GameObject& ball, World& world);
    const char* expected;  // the exit line the zone hears
    bool ballHears;        // whether the ball's own object hears its exit
};

class ExitCauseTest : public TriggerTest, public testing::WithParamInterface<CauseCase> {};

TEST_P(ExitCauseTest, ExitCarriesWhyThePairEnded) {
    const CauseCase c = GetParam();
    Floor();
    Listen(Trigger("zone", Vector3(0, 1, 0), Vector3(4, 2, 4)));
    GameObject* ball = Ball("ball", Vector3(0, 0.5f, 0), 0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Listen(ball);
    world.StepFrames(3);
    ASSERT_EQ(Count(log, "zone TriggerEnter ball"), 1);
    // Some causes destroy the ball, so ball and rb must not be used after this call; the checks
    // read the log alone.
    c.act(*ball, world);
    world.StepFrames(3);
    EXPECT_EQ(Count(log, std::string("zone TriggerExit ball ") + c.expected), 1) << c.name;
    EXPECT_EQ(Count(log, std::string("ball TriggerExit zone ") + c.expected), c.ballHears ? 1 : 0) << c.name;
    // One exit for the pair, whatever ended it.
    int exits = 0;
    // rfind from position 0 matches only at the start of a line, so this counts the zone's exits
    // whatever their cause. A second exit with a different cause would slip past the checks above.
    for (auto& l : log) exits += l.rfind("zone TriggerExit", 0) == 0;
    EXPECT_EQ(exits, 1) << c.name;
}

// Only a real move reads Separated. What takes the collider out of play while its object stays
// active, even a scale of 0 or an ignored layer, reads ColliderDisabled and is heard on both
// sides. Once the ball's object is deactivated or destroyed, only the zone hears the exit.
INSTANTIATE_TEST_SUITE_P(
    Causes, ExitCauseTest,
    testing::Values(
        CauseCase{"moved", [](GameObject& b, World&) { b.transform().SetPosition(Vector3(10, 0.5f, 0)); }, "Separated",
                  true},
        CauseCase{"collider off", [](GameObject& b, World&) { b.GetComponent<SphereCollider>()->SetEnabled(false); },
                  "ColliderDisabled", true},
        CauseCase{"no collisions",
                  [](GameObject& b, World&) { b.GetComponent<Rigidbody>()->SetDetectCollisions(false); },
                  "ColliderDisabled", true},
        CauseCase{"made a trigger", [](GameObject& b, World&) { b.GetComponent<SphereCollider>()->SetIsTrigger(true); },
                  "ColliderDisabled", true},
        CauseCase{"shrunk to nothing", [](GameObject& b, World&) { b.transform().SetLocalScale(Vector3(0.f)); },
                  "ColliderDisabled", true},
        CauseCase{"layer ignored",
                  [](GameObject& b, World&) {
                      Physics::IgnoreLayerCollision(0, 9);
                      b.SetLayer(9);
                  },
                  "ColliderDisabled", true},
        CauseCase{"deactivated", [](GameObject& b, World&) { b.SetActive(false); }, "ObjectDeactivated", false},
        CauseCase{"destroyed", [](GameObject& b, World&) { Destroy(&b); }, "ObjectDestroyed", false},
        CauseCase{"destroyed at once", [](GameObject& b, World& w) { w.DestroyImmediate(&b); }, "ObjectDestroyed",
                  false}),
    [](const testing::TestParamInfo<CauseCase>& i) {
        // Test names may hold only letters, digits and underscores, so "made a trigger" becomes
        // made_a_trigger. The cast matters because isalnum is undefined for negative char values.
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A bone re-enabled inside the trigger enters again; its exit on the switch was not a real leave.
TEST_F(TriggerTest, ColliderSwitchedOffAndOnInsideReportsExitWithCauseThenEnter) {
    Listen(Trigger("bus", Vector3(0, 1, 0), Vector3(4, 2, 4)));
    GameObject* bone = Ball("bone", Vector3(0, 1, 0), 0.2f);
    bone->AddComponent<Rigidbody>()->SetUseGravity(false);
    Listen(bone);
    world.StepFrames(2);
    auto* col = bone->GetComponent<SphereCollider>();
    // Both switches fall between two steps. The exit is sent by the switch itself, so switching
    // back on does not cancel it, and the frames after it let the pair be found anew.
    col->SetEnabled(false);
    col->SetEnabled(true);
    world.StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "bus TriggerEnter bone", "bone TriggerEnter bus", "bus TriggerExit bone ColliderDisabled",
                       "bone TriggerExit bus ColliderDisabled", "bus TriggerEnter bone", "bone TriggerEnter bus"}));
}

// Switches another collider off from inside its own enter notice, to disturb the round of notices
// under way.
struct DisableOther : Component {
    Collider* victim = nullptr;
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& o) override {
        log->push_back("zone TriggerEnter " + o.gameObject().name());
        if (victim) victim->SetEnabled(false);
        // Makes the switch happen once; later enters are only logged.
        victim = nullptr;
    }
    void OnTriggerExit(Collider& o) override { log->push_back("zone TriggerExit " + o.gameObject().name()); }
};

// Both balls lie inside the zone, 0.5 m apart with radii of 0.2, so they never touch each other.
// One step finds both overlaps, yet only one enter may reach the log.
TEST_F(TriggerTest, NoticeForColliderDisabledDuringDispatchIsDropped) {
    GameObject* a = Ball("a", Vector3(0, 1, 0), 0.2f);
    GameObject* b = Ball("b", Vector3(0.5f, 1, 0), 0.2f);
    for (GameObject* g : {a, b}) g->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* zone = Trigger("zone", Vector3(0, 1, 0), Vector3(4, 2, 4));
    auto* d = zone->AddComponent<DisableOther>();
    d->log = &log;
    // Pairs are reported in creation order: a's enter switches b off before b's own notice.
    d->victim = b->GetComponent<SphereCollider>();
    world.Step(0.02f);
    ASSERT_EQ(log.size(), 1u);
    d->victim = nullptr;
    world.StepFrames(3);
    EXPECT_EQ(log.size(), 1u);  // the dropped one never entered, so it never exits either
}

// Puts trigger and collision enters into one list, so that their order within a step shows.
struct Order : Component {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& o) override { log->push_back("trigger " + o.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override { log->push_back("collision " + c.gameObject->name()); }
};

TEST_F(TriggerTest, TriggerNoticesOfAStepComeBeforeItsCollisionNotices) {
    // Built so that the drop touches the floor and enters the bus trigger in its first step.
    {
        BuildScope scope;
        Floor();
        Trigger("bus", Vector3(0, 0.5f, 0), Vector3(4, 1, 4));
        // Radius 0.2 at height 0.2 puts the lowest point exactly on the floor's top at y 0, with
        // the centre inside the trigger's range of 0 to 1.
        GameObject* drop = Ball("drop", Vector3(0, 0.2f, 0), 0.2f);
        drop->AddComponent<Rigidbody>();
        drop->AddComponent<Order>()->log = &log;
    }
    world.Step(0.02f);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "trigger bus");
    EXPECT_EQ(log[1], "collision floor");
}

TEST_F(TriggerTest, IgnoredLayersNeverMeet) {
    Physics::IgnoreLayerCollision(3, 4);
    // The rule has no direction: set for (3, 4), it also reads true for (4, 3).
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
    GameObject* zone = Trigger("zone", Vector3(0, 1, 0), Vector3(4, 2, 4));
    zone->SetLayer(3);
    Listen(zone);
    GameObject* ball = Ball("ball", Vector3(0, 1, 0), 0.2f);
    ball->SetLayer(4);
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    world.StepFrames(3);
    EXPECT_TRUE(log.empty());
    // Nothing moves here; the ball already overlaps the zone, so lifting the rule alone must lead
    // to the enter.
    Physics::IgnoreLayerCollision(3, 4, false);
    world.StepFrames(2);
    EXPECT_EQ(Count(log, "zone TriggerEnter ball"), 1);
}

// The wall lies wholly inside the zone, but neither has a Rigidbody. KindsMayPair turns down two
// static sides before it looks at the trigger bit.
TEST_F(TriggerTest, StaticCollidersMeetNoStaticTrigger) {
    Listen(Trigger("zone", Vector3(0, 1, 0), Vector3(4, 2, 4)));
    Box("wall", Vector3(0, 1, 0), Vector3(1, 1, 1));
    world.StepFrames(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, SceneUnloadEndsPairsSilently) {
    GameObject* zone = Trigger("zone", Vector3(0, 1, 0), Vector3(4, 2, 4));
    GameObject* keeper = Ball("keeper", Vector3(0, 1, 0), 0.2f);
    keeper->AddComponent<Rigidbody>()->SetUseGravity(false);
    Listen(keeper);
    // Keeps the listener alive across the scene change, while the zone goes with its scene.
    DontDestroyOnLoad(keeper);
    world.StepFrames(2);
    ASSERT_EQ(Count(log, "keeper TriggerEnter zone"), 1);
    (void)zone;
    world.NewEmptyScene("Next");
    EXPECT_EQ(log.size(), 1u);
    world.StepFrames(3);
    EXPECT_EQ(log.size(), 1u);
    // Shows that the pair is really gone and not merely unreported.
    EXPECT_EQ(world.GetSystem<PhysicsSystem>().pairCount(), 0);
}

}  // namespace

namespace {
// The scale changes on the root, so the ball's own local scale stays the same and the change has
// to be noticed through its parent. Scale 0 is below kMinScale and ends the pair as if the
// collider were switched off.
TEST_F(TriggerTest, ColliderShrunkAwayAndGrownBackEntersAgain) {
    Listen(Trigger("zone", Vector3(0, 1, 0), Vector3(4, 2, 4)));
    GameObject* root = GameObject::Create("root");
    GameObject* ball = Ball("ball", Vector3(0, 1, 0), 0.2f, &root->transform());
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    world.StepFrames(2);
    for (float s : {0.f, 1.f}) {  // back to the very scale its shape was built for
        root->transform().SetLocalScale(Vector3(s));
        world.StepFrames(2);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"zone TriggerEnter ball", "zone TriggerExit ball ColliderDisabled",
                                             "zone TriggerEnter ball"}));
}
}  // namespace

namespace {

// A body frozen on every axis is moved by nothing the solver does: it pairs as a kinematic
// one, so it meets falling bodies and triggers but no longer the floor it stands on; freed,
// it meets the floor again.
TEST_F(TriggerTest, ABodyFrozenOnEveryAxisMeetsWhatMovesButNotItsFloor) {
    GameObject* floor = Floor();
    Listen(floor);
    GameObject* crate = Box("crate", Vector3(0, 0.5f, 0), Vector3(1, 1, 1));
    auto* body = crate->AddComponent<Rigidbody>();
    Listen(crate);
    world.StepSeconds(0.5f);
    EXPECT_EQ(Count(log, "crate CollisionEnter floor"), 1);
    // The collider stays on, but a frozen body no longer pairs with a static floor, so the exit
    // carries ColliderDisabled rather than Separated.
    body->SetConstraints(RigidbodyConstraints::FreezeAll);
    world.StepSeconds(0.2f);
    EXPECT_EQ(Count(log, "crate CollisionExit floor ColliderDisabled"), 1) << "the pair with its floor ends";
    // Spans y 0.5 to 2.5 and so covers the upper half of the crate, which stands from 0 to 1.
    // Added after the freeze, so the enter below is that of a frozen body.
    Listen(Trigger("zone", Vector3(0, 1.5f, 0), Vector3(2, 2, 2)));
    GameObject* ball = Ball("ball", Vector3(0, 3, 0), 0.25f);
    ball->AddComponent<Rigidbody>();
    Listen(ball);
    world.StepSeconds(1.5f);
    EXPECT_EQ(Count(log, "zone TriggerEnter crate"), 1);
    EXPECT_EQ(Count(log, "ball CollisionEnter crate"), 1);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "the ball does not push it";
    body->SetConstraints(RigidbodyConstraints::None);
    world.StepSeconds(0.2f);
    // The log was not cleared, so 2 is the first landing plus the contact made after freeing.
    EXPECT_EQ(Count(log, "crate CollisionEnter floor"), 2);
}

}  // namespace
