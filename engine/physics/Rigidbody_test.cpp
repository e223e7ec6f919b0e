/*
 * Drives bodies through a live World and compares speed and position with values worked out by
 * hand. The cases cover force and torque modes, constraints, gravity, drag and sleep, kinematic
 * moves, parented bodies and colliders that join late. Impulse and VelocityChange pushes can be
 * read back at once, while Force and Acceleration show only after a step. Tolerances are mostly
 * tight where the motion is exact and wider where contacts or many steps are involved.
 */
#include <gtest/gtest.h>

#include "tests/support/PhysicsTestKit.h"

using namespace engine;
using namespace engine::testkit;

namespace {

constexpr float kStep = 0.02f;  // one physics step per world.Step(kStep)

// GoogleTest builds a new fixture for each test, so every test starts with its own world.
struct BodyTest : testing::Test {
    World world;
    // With gravity and angular drag off, and linear drag zero by default, only the test's own
    // pushes change the ball's motion.
    Rigidbody* FreeBall(const Vector3& pos, float mass = 2.f) {
        GameObject* go = Ball("ball", pos, 0.5f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.f);
        return rb;
    }
    // The box is 1 m thick and centred at -0.5, so its top lies at y = 0 and a unit crate rests
    // with its centre at 0.5.
    GameObject* Floor() { return Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40)); }
};

struct ModeCase {
    ForceMode mode;
    float expected;  // speed after one step for a push of 10 on 2 kg
};

class ForceModeTest : public BodyTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, EachModeScalesByMassAndStepAsItShould) {
    const ModeCase c = GetParam();
    Rigidbody* rb = FreeBall(Vector3(0, 0, 0), 2.f);
    rb->AddForce(Vector3(10, 0, 0), c.mode);
    world.Step(kStep);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    // Nothing is carried over: the next step keeps the speed.
    world.Step(kStep);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    // Bullet updates velocity before position, so the first step already moves at full speed. For
    // Impulse that is 5 m/s over two steps of 0.02 s, or 0.2 m.
    EXPECT_NEAR(rb->position().x, c.expected * 2 * kStep, 1e-3f);
}

// A push of 10 on 2 kg gives 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and 10 for
// VelocityChange. Only the first two depend on the step length, and only Force and Impulse on the
// mass.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         testing::Values(ModeCase{ForceMode::Force, 10.f / 2.f * kStep},
                                         ModeCase{ForceMode::Acceleration, 10.f * kStep},
                                         ModeCase{ForceMode::Impulse, 10.f / 2.f},
                                         ModeCase{ForceMode::VelocityChange, 10.f}));

// Pushes once per frame, whether or not that frame has a physics step.
struct PushInUpdate : Component {
    Rigidbody* rb = nullptr;
    void Update() override { rb->AddForce(Vector3(0, 0, 50), ForceMode::Force); }
};

// Each push of 50 on 1 kg adds 1 m/s when a step of 0.02 s uses it, so the speeds read 0, then 1,
// then 3. A push that was lost or applied twice would break that series.
TEST_F(BodyTest, ForcesFromUpdateAddUpUntilTheNextStep) {
    Rigidbody* rb = FreeBall(Vector3(0, 0, 0), 1.f);
    world.Step(kStep);
    rb->gameObject().AddComponent<PushInUpdate>()->rb = rb;
    // Two frames of 1/100 s: the first has no physics step, so both pushes reach the next one.
    world.Step(0.01f);  // Update pushes once, no step yet
    EXPECT_EQ(rb->velocity().z, 0.f);
    world.Step(0.01f);  // a step (with the first push), then the second push waits
    EXPECT_NEAR(rb->velocity().z, 50.f * kStep, 1e-4f);
    world.Step(0.01f);
    world.Step(0.01f);  // this step had the second and third pushes
    EXPECT_NEAR(rb->velocity().z, 3 * 50.f * kStep, 1e-4f);
}

TEST_F(BodyTest, RelativeForceAndForceAtPosition) {
    Rigidbody* rb = FreeBall(Vector3(0, 0, 0), 1.f);
    rb->SetRotation(Quat::AngleAxis(90.f, Vec3::up));  // local forward is world +X
    // VelocityChange acts at once, so the result is checked without a step.
    rb->AddRelativeForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().x, 3.f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.f, 1e-4f);
    Rigidbody* spun = FreeBall(Vector3(5, 0, 0), 1.f);
    // The arm (0, 1, 0) crossed with the push (0, 0, 1) gives a torque along +X, while the linear
    // speed is the same as for a push at the centre.
    spun->AddForceAtPosition(Vector3(0, 0, 1), Vector3(5, 1, 0), ForceMode::Impulse);  // above the centre
    EXPECT_NEAR(spun->velocity().z, 1.f, 1e-4f);
    EXPECT_GT(std::fabs(spun->angularVelocity().x), 0.1f);  // and it turns about X
    Rigidbody* plain = FreeBall(Vector3(10, 0, 0), 1.f);
    plain->AddForceAtPosition(Vector3(0, 0, 1), Vector3(10, 0, 0), ForceMode::Impulse);  // at the centre
    EXPECT_NEAR(glm::length(plain->angularVelocity()), 0.f, 1e-5f);
}

// The distances 1, 3 and 5 against a radius of 4 give factors of 0.75 and 0.25 and, beyond the
// radius, no push at all.
TEST_F(BodyTest, ExplosionPushesAwayAndFallsOffWithDistance) {
    Rigidbody* near = FreeBall(Vector3(1, 0, 0), 1.f);
    Rigidbody* far = FreeBall(Vector3(0, 0, 3), 1.f);
    Rigidbody* out = FreeBall(Vector3(-5, 0, 0), 1.f);
    for (Rigidbody* rb : {near, far, out}) rb->AddExplosionForce(10.f, Vector3(0, 0, 0), 4.f, 0.f, ForceMode::Impulse);
    EXPECT_NEAR(near->velocity().x, 10.f * 0.75f, 1e-3f);
    EXPECT_NEAR(far->velocity().z, 10.f * 0.25f, 1e-3f);
    EXPECT_EQ(glm::length(out->velocity()), 0.f);
    Rigidbody* lifted = FreeBall(Vector3(10, 0, 0), 1.f);
    // Radius 0 turns the falloff off. The blast point drops from (9, 0, 0) to (9, -1, 0), so the
    // push runs diagonally and about 7.07 of the 10 goes upwards.
    lifted->AddExplosionForce(10.f, Vector3(9, 0, 0), 0.f, 1.f, ForceMode::VelocityChange);
    EXPECT_GT(lifted->velocity().y, 1.f);  // the upwards modifier lifts
}

// Expected turn rates are 0.2 for Force, 0.04 for Acceleration, 10 for Impulse and 2 for
// VelocityChange. As with linear pushes, the inertia matters only for Force and Impulse.
TEST_F(BodyTest, TorqueModes) {
    struct Case {
        ForceMode mode;
        float expected;  // turn rate about Y after one step for a torque of 2
    };
    // A sphere of radius 0.5 and 2 kg: I = 0.4 * 2 * 0.25 = 0.2.
    for (Case c : {Case{ForceMode::Force, 2.f / 0.2f * kStep}, Case{ForceMode::Acceleration, 2.f * kStep},
                   Case{ForceMode::Impulse, 2.f / 0.2f}, Case{ForceMode::VelocityChange, 2.f}}) {
        Rigidbody* rb = FreeBall(Vector3(0, 0, 0), 2.f);
        rb->AddTorque(Vector3(0, 2, 0), c.mode);
        world.Step(kStep);
        EXPECT_NEAR(rb->angularVelocity().y, c.expected, c.expected * 0.02f) << int(c.mode);
        // The next case puts its ball at the same point, so this one is destroyed, and a step is
        // run, before the loop goes on.
        Destroy(&rb->gameObject());
        world.Step(kStep);
    }
}

// Sets a falling velocity first and the constraints second, so the freeze has to remove speed the
// body already has. Later pushes and gravity must then leave the frozen axes alone, while X keeps
// drifting at 1 m/s.
TEST_F(BodyTest, FrozenAxesHoldAgainstGravityAndPushes) {
    RigidbodyConstraints c = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    // Checks the mask operators themselves: clearing one group must leave the bits of the other in
    // place.
    EXPECT_EQ(c & ~RigidbodyConstraints::FreezeRotation, RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ((c | RigidbodyConstraints::FreezePosition) & ~RigidbodyConstraints::FreezePositionY,
              RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                  RigidbodyConstraints::FreezeRotation);
    Rigidbody* rb = FreeBall(Vector3(0, 3, 0), 1.f);
    rb->SetUseGravity(true);
    rb->SetVelocity(Vector3(1, -2, 0));
    rb->SetConstraints(c);
    EXPECT_EQ(rb->velocity().y, 0.f);  // frozen at once, not only from the next force
    rb->AddForce(Vector3(0, 100, 0), ForceMode::Impulse);
    rb->AddTorque(Vector3(5, 5, 5), ForceMode::Impulse);
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(rb->position().y, 3.f);
    EXPECT_GT(rb->position().x, 0.3f);
    EXPECT_EQ(glm::length(rb->angularVelocity()), 0.f);
    rb->SetConstraints(c & ~RigidbodyConstraints::FreezePositionY);  // gravity takes over again
    world.StepFrames(30);
    EXPECT_LT(rb->position().y, 2.f);
}

// Changes gravity while the body is already falling, so the new value has to reach live bodies and
// not just ones added later.
TEST_F(BodyTest, GravityIsGlobalAndCanBeSwitchedPerBody) {
    Rigidbody* falls = FreeBall(Vector3(0, 10, 0));
    falls->SetUseGravity(true);
    Rigidbody* floats = FreeBall(Vector3(5, 10, 0));
    world.StepSeconds(0.5f);
    // Half a second at 9.81 gives about -4.9 m/s; the tolerance is about half the speed gained in
    // one 0.02 s step.
    EXPECT_NEAR(falls->velocity().y, -9.81f * 0.5f, 0.1f);
    EXPECT_EQ(floats->position().y, 10.f);
    Physics::SetGravity(Vector3(0, 0, 0));
    EXPECT_EQ(Physics::gravity(), Vector3(0.f));
    float vy = falls->velocity().y;
    world.StepSeconds(0.5f);
    EXPECT_NEAR(falls->velocity().y, vy, 1e-4f);
    Physics::SetGravity(Vector3(0, 5, 0));
    world.StepSeconds(0.5f);
    // An upward pull of 5 for half a second adds 2.5 m/s to the speed kept through the weightless
    // phase.
    EXPECT_NEAR(falls->velocity().y, vy + 2.5f, 0.1f);
}

TEST_F(BodyTest, DragSlowsAndSleepStopsAndWakeResumes) {
    Rigidbody* rb = FreeBall(Vector3(0, 0, 0), 1.f);
    rb->SetDrag(1.f);
    rb->SetVelocity(Vector3(4, 0, 0));
    world.StepSeconds(1.f);
    // A drag of 1 for one second leaves 4 × exp(-1), about 1.47 m/s.
    EXPECT_NEAR(rb->velocity().x, 4.f * std::exp(-1.f), 0.1f);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Vector3 p = rb->position();
    world.StepSeconds(0.5f);
    // The comparison is exact because a sleeping body is not moved at all.
    EXPECT_EQ(rb->position(), p);
    rb->WakeUp();
    rb->SetUseGravity(true);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(rb->IsSleeping());
    // Free fall would cover about 1.2 m in half a second. Drag is still 1 and takes off a little,
    // so the limit is set well short of that.
    EXPECT_LT(rb->position().y, -0.5f);
}

// The crate drops half a metre and settles. Bullet by default waits two seconds of near rest
// before sleeping, so four seconds leave room for both.
TEST_F(BodyTest, BodyAtRestOnTheFloorSleeps) {
    Floor();
    GameObject* crate = Box("crate", Vector3(0, 1, 0), Vector3(1, 1, 1));
    auto* rb = crate->AddComponent<Rigidbody>();
    world.StepSeconds(4.f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

TEST_F(BodyTest, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
    GameObject* go = Box("platform", Vector3(0, 0, 0), Vector3(1, 1, 1));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // The impulse must vanish rather than wait, so the position is still exactly zero ten frames
    // later.
    rb->AddForce(Vector3(100, 0, 0), ForceMode::Impulse);
    world.StepFrames(10);
    EXPECT_EQ(go->transform().position(), Vector3(0.f));
    go->transform().SetPosition(Vector3(3, 0, 0));
    world.StepFrames(2);
    EXPECT_EQ(go->transform().position(), Vector3(3, 0, 0));
    EXPECT_NEAR(rb->position().x, 3.f, 1e-5f);
}

// The pusher covers 4 m in two seconds, from -2 to 2, which puts its front face at 2.5. The
// crate's centre is half a metre further on, near 3.
TEST_F(BodyTest, KinematicMovePushesDynamicBodies) {
    Floor();
    GameObject* pusher = Box("pusher", Vector3(-2, 0.5f, 0), Vector3(1, 1, 2));
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    GameObject* crate = Box("crate", Vector3(0, 0.5f, 0), Vector3(1, 1, 1));
    crate->AddComponent<Rigidbody>();
    struct Mover : Component {
        Rigidbody* rb = nullptr;
        // Scaling by the fixed step keeps the speed at 2 m/s whatever the step length.
        void FixedUpdate() override { rb->MovePosition(rb->position() + Vector3(2.f * Time::fixedDeltaTime, 0, 0)); }
    };
    pusher->AddComponent<Mover>()->rb = rb;
    world.StepSeconds(2.f);
    EXPECT_NEAR(pusher->transform().position().x, 2.f, 0.05f);  // the move also moved the transform
    EXPECT_NEAR(rb->velocity().x, 2.f, 0.05f);                  // and gave the body its speed
    EXPECT_GT(crate->transform().position().x, 2.9f);           // pushed ahead of it
}

// The scope holds back OnEnable, so there is no Bullet body yet and the velocity sits in the
// component. Once the scope ends it must carry over: 2 m/s for half a second is 1 m.
TEST_F(BodyTest, SettingVelocityBeforeTheBodyIsEnabledIsKept) {
    Rigidbody* rb = nullptr;
    {
        BuildScope scope;
        rb = FreeBall(Vector3(0, 0, 0), 1.f);
        rb->SetVelocity(Vector3(0, 0, 2));  // before its OnEnable
        EXPECT_EQ(rb->velocity(), Vector3(0, 0, 2));
    }
    world.StepSeconds(0.5f);
    EXPECT_NEAR(rb->transform().position().z, 1.f, 0.05f);
}

TEST_F(BodyTest, DetectCollisionsOffFallsThroughTheFloor) {
    Floor();
    GameObject* crate = Box("crate", Vector3(0, 1, 0), Vector3(1, 1, 1));
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->SetDetectCollisions(false);
    world.StepSeconds(1.f);
    // One second of free fall is about 4.9 m, so a crate that passes through the floor ends far
    // below -1, while one held by it stays at 0.5.
    EXPECT_LT(crate->transform().position().y, -1.f);
    EXPECT_TRUE(Physics::Raycast(crate->transform().position() + Vector3(0, 5, 0), Vec3::down, 10.f,
                                 1 << crate->layer()));  // queries still see it
}

// Pickups and ragdoll bones parented to the moving bus keep their place in it.
TEST_F(BodyTest, DynamicBodyUnderAMovingParentKeepsItsPoseRelativeToIt) {
    GameObject* bus = GameObject::Create("bus");
    bus->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Box("busFloor", Vector3(0, -0.5f, 0), Vector3(6, 1, 12), &bus->transform());
    GameObject* pickup = Box("pickup", Vector3(1, 0.25f, 2), Vector3(0.5f, 0.5f, 0.5f), &bus->transform());
    auto* rb = pickup->AddComponent<Rigidbody>();
    world.StepSeconds(2.f);  // settled on the floor
    // Taken after settling, so that sinking into contact does not count as drift during the drive.
    const Vector3 local = pickup->transform().localPosition();
    ASSERT_NEAR(local.y, 0.25f, 0.02f);
    // Drive: 10 m in one frame, then steady speed with a turn, as the bus moves in LateUpdate.
    bus->transform().SetPosition(Vector3(0, 0, 10));
    world.Step(1 / 60.f);
    // Moves 0.25 m a frame at 60 frames per second, which is 15 m/s for two seconds, turning a
    // little each frame. Small errors per frame would add up past the 0.02 tolerance.
    for (int i = 0; i < 120; ++i) {
        bus->transform().Translate(Vector3(0, 0, 0.25f), false);
        bus->transform().Rotate(Vector3(0, 0.3f, 0));
        world.Step(1 / 60.f);
    }
    Vector3 now = pickup->transform().localPosition();
    EXPECT_NEAR(now.x, local.x, 0.02f);
    EXPECT_NEAR(now.y, local.y, 0.02f);
    EXPECT_NEAR(now.z, local.z, 0.02f);
    Physics::SyncTransforms();  // frames without a step leave the body behind its transform until then
    EXPECT_NEAR(glm::length(rb->position() - pickup->transform().position()), 0.f, 1e-4f);
    // Detached, it stays where it is in the world while the bus drives on.
    pickup->transform().SetParent(nullptr, true);
    Vector3 world0 = pickup->transform().position();
    // A pickup that still followed the bus would move the full 5 m, far outside the tolerance
    // below.
    bus->transform().Translate(Vector3(0, 0, 5), false);
    world.Step(1 / 60.f);
    EXPECT_NEAR(pickup->transform().position().z, world0.z, 0.05f);
}

// Writing a parent's transform carries its children along, so a child written first would be
// shifted by its parent's move. The child's X staying at 0 while the parent reaches 1 shows the
// order is right.
TEST_F(BodyTest, ChildBodyOfAMovingBodyIsWrittenAfterItsParent) {
    // Two free bodies, one parented to the other, both drifting: each keeps its own world path.
    Rigidbody* parent = FreeBall(Vector3(0, 0, 0), 1.f);
    GameObject* childGo = Ball("child", Vector3(0, 3, 0), 0.5f, &parent->transform());
    auto* child = childGo->AddComponent<Rigidbody>();
    child->SetUseGravity(false);
    parent->SetVelocity(Vector3(1, 0, 0));
    child->SetVelocity(Vector3(0, 0, 1));
    world.StepSeconds(1.f);
    EXPECT_NEAR(parent->transform().position().x, 1.f, 0.03f);
    EXPECT_NEAR(childGo->transform().position().x, 0.f, 0.03f);
    EXPECT_NEAR(childGo->transform().position().z, 1.f, 0.03f);
    EXPECT_NEAR(childGo->transform().position().y, 3.f, 0.001f);
}

TEST_F(BodyTest, ColliderAddedAfterTheBodyJoinsIt) {
    GameObject* go = GameObject::Create("late");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    world.Step(kStep);
    auto* col = go->AddComponent<SphereCollider>();
    col->SetRadius(0.5f);
    // The collider joins the body as soon as it is added; neither this check nor the ray below
    // waits for a step.
    EXPECT_EQ(col->attachedRigidbody(), rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-5, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.rigidbody, rb);
    Destroy(rb);
    // Destruction is complete only after a step. From here rb is no longer used, and the surviving
    // collider is checked against null instead.
    world.Step(kStep);
    ASSERT_TRUE(Physics::Raycast(Vector3(-5, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);  // a static collider now
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
}

}  // namespace
