/*
 * Runs small physics scenes and checks which objects are told of a contact and what the notice
 * carries. Each test builds boxes and balls, attaches recorders that write to one shared log,
 * steps the world, then counts lines made of receiver, event and other object, with the cause
 * added on an exit. Points, normals and velocities are read from the Collision records a recorder
 * keeps.
 */
#include <gtest/gtest.h>

#include "tests/support/PhysicsTestKit.h"

using namespace engine;
using namespace engine::testkit;

namespace {

struct CollisionTest : testing::Test {
    std::vector<std::string> log;
    // Declared after the log so that it is destroyed first: recorders hold a pointer to the log,
    // which must outlive them.
    World world;
    Recorder* Listen(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
};

TEST_F(CollisionTest, LandingReportsOneEnterWithImpactSpeedPointAndNormal) {
    GameObject* floor = Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    floor->SetLayer(7);
    auto* floorRec = Listen(floor);
    GameObject* ball = Ball("ball", Vector3(1, 5, 2), 0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    auto* rec = Listen(ball);
    world.StepSeconds(3.f);
    // The fall takes about 0.96 s of the 3 s, so a count of one also shows that lying on the floor
    // does not enter again.
    EXPECT_EQ(Count(log, "ball CollisionEnter floor"), 1);
    EXPECT_EQ(Count(log, "floor CollisionEnter ball"), 1);
    ASSERT_EQ(rec->collisions.size(), 1u);
    const Collision& c = rec->collisions[0];
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_EQ(c.gameObject->layer(), 7);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.collider, floor->GetComponent<Collider>());
    // It fell 4.5 m: about sqrt(2 g h) = 9.4 m/s when it struck.
    EXPECT_NEAR(glm::length(c.relativeVelocity), std::sqrt(2 * 9.81f * 4.5f), 0.4f);
    // With no contacts GetContact returns a default whose normal is already (0, 1, 0), so the
    // normal check alone would prove nothing.
    ASSERT_GE(c.contactCount(), 1);
    ContactPoint p = c.GetContact(0);
    EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(p.point.x, 1.f, 0.05f);
    EXPECT_NEAR(p.point.y, 0.f, 1e-3f);  // on the floor's surface
    EXPECT_EQ(p.thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(p.otherCollider, floor->GetComponent<Collider>());
    ASSERT_EQ(floorRec->collisions.size(), 1u);
    EXPECT_NEAR(floorRec->collisions[0].GetContact(0).normal.y, -1.f, 1e-3f);
    EXPECT_EQ(floorRec->collisions[0].rigidbody, rb);
    EXPECT_LT(floorRec->collisions[0].relativeVelocity.y, -5.f);  // the ball, seen from the floor, came down
    EXPECT_GT(c.relativeVelocity.y, 5.f);                         // the floor, seen from the ball, came up
    EXPECT_NEAR(floorRec->collisions[0].GetContact(0).point.y, -0.05f, 0.1f);  // on the ball's surface
    // Lifted off: one exit each.
    rb->SetPosition(Vector3(1, 5, 2));
    world.StepFrames(3);
    EXPECT_EQ(Count(log, "ball CollisionExit floor Separated"), 1);
    EXPECT_EQ(Count(log, "floor CollisionExit ball Separated"), 1);
}

TEST_F(CollisionTest, BoxRestingOnManyPointsEntersOnce) {
    Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    GameObject* crate = Box("crate", Vector3(0, 0.6f, 0), Vector3(2, 1, 2));
    crate->AddComponent<Rigidbody>();
    auto* rec = Listen(crate);
    rec->stays = true;
    world.StepSeconds(1.f);
    EXPECT_EQ(Count(log, "crate CollisionEnter floor"), 1);
    // Stays go to the log, while the next check still expects a single record in `collisions`.
    EXPECT_GT(Count(log, "crate CollisionStay floor"), 10);
    ASSERT_EQ(rec->collisions.size(), 1u);
    EXPECT_GE(rec->collisions[0].contactCount(), 1);
}

TEST_F(CollisionTest, BodyObjectHearsContactsOfItsChildCollider) {
    Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    GameObject* body = GameObject::Create("body");
    body->transform().SetPosition(Vector3(0, 2, 0));
    body->AddComponent<Rigidbody>();
    Listen(body);
    // The only collider sits on the child. Its bottom starts at y = 1 and needs about 0.45 s to
    // land.
    GameObject* leg = Box("leg", Vector3(0, 1.5f, 0), Vector3(0.3f, 1, 0.3f), &body->transform());
    Listen(leg);
    world.StepSeconds(1.5f);
    EXPECT_EQ(Count(log, "leg CollisionEnter floor"), 1);
    EXPECT_EQ(Count(log, "body CollisionEnter floor"), 1);
}

TEST_F(CollisionTest, KinematicAgainstStaticMakesNoContact) {
    Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    // The box spans y = -0.5 to 0.5 and so overlaps the floor from the start; the silence comes
    // from the pair rule, not from distance.
    GameObject* k = Box("k", Vector3(0, 0, 0), Vector3(1, 1, 1));
    k->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Listen(k);
    world.StepFrames(5);
    EXPECT_TRUE(log.empty());
}

// Destroys its own object from inside the enter notice; the other side must still get its enter
// and a matching exit.
struct DestroyOnHit : Component {
    void OnCollisionEnter(const Collision&) override { Destroy(&gameObject()); }
};

TEST_F(CollisionTest, HandlerMayDestroyItsObject) {
    GameObject* floor = Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Listen(floor);
    GameObject* ball = Ball("ball", Vector3(0, 1, 0), 0.5f);
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<DestroyOnHit>();
    world.StepSeconds(1.f);
    EXPECT_EQ(Count(log, "floor CollisionEnter ball"), 1);
    EXPECT_EQ(Count(log, "floor CollisionExit ball ObjectDestroyed"), 1);
    EXPECT_EQ(world.Find("ball"), nullptr);
}

}  // namespace
