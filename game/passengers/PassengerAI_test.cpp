#include "game/passengers/PassengerAI.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "tests/support/PassengerTestScene.h"

namespace Passengers {
namespace {

using namespace engine;
using testscene::BusScene;
using testscene::PassengerParts;

class PassengerAITest : public ::testing::Test {
protected:
    void SetUp() override { scene.Build(Vector3(100, 0, 0)); }

    World world;
    BusScene scene;
};

// Kicked aboard, the passenger flies as a ragdoll, lands, stands up through the blend and the
// stand-up animation with its animated body back, and through it all never leaves the bus.
// Walking out of the door afterwards is one real leave and one removal.
TEST_F(PassengerAITest, KickedPassengerFliesLandsStandsUpAndStaysAboard) {
    PassengerParts p = scene.MakePassenger(Vector3(100, 0.02f, 5));
    scene.Board(world, p);
    ASSERT_TRUE(p.passenger->IsInBus());
    ASSERT_EQ(p.passenger->transform().parent(), &scene.bus->transform());
    ASSERT_NE(p.ai->GetShadowAgent(), nullptr);

    int hits = 0;
    p.passenger->OnGettingHit.Add([&] { ++hits; });
    p.ai->HandleGettingHit(Vector3(20, 25, 0), 1.f, ForceMode::Impulse);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(p.ai->IsFlying());
    EXPECT_TRUE(p.passenger->HasBeenHit());
    EXPECT_TRUE(p.ragdoll->RagdollEnabled());
    // A second hit inside the cooldown leaves no trace.
    p.ai->HandleGettingHit(Vector3(20, 25, 0), 1.f, ForceMode::Impulse);
    EXPECT_EQ(hits, 1);

    bool wasStandingUp = false, landed = false;
    for (int f = 0; f < 60 * 8 && !(wasStandingUp && !p.ai->IsStandingUp() && !p.ai->IsFlying()); ++f) {
        world.Step(1 / 60.f);
        wasStandingUp = wasStandingUp || p.ai->IsStandingUp();
        landed = landed || p.ragdoll->HipsCloseToGround(0.5f, LayerMask::Layer(testscene::kGroundLayer));
        ASSERT_TRUE(p.passenger->IsInBus()) << "frame " << f;
        ASSERT_EQ(p.passenger->transform().parent(), &scene.bus->transform()) << "frame " << f;
        for (RagdollBone* b : p.ragdollBones) ASSERT_FALSE(b->HasLeftBus()) << b->name() << " frame " << f;
        ASSERT_TRUE(scene.crowd->removed.empty());
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(wasStandingUp);
    EXPECT_FALSE(p.ai->IsStandingUp());
    EXPECT_FALSE(p.ai->IsFlying());

    // The animated body is back, as after start-up.
    EXPECT_FALSE(p.ragdoll->RagdollEnabled());
    EXPECT_TRUE(p.anims->animator->enabled());
    EXPECT_TRUE(p.mainCollider->enabled());
    EXPECT_FALSE(p.mainBody->isKinematic());
    for (std::size_t i = 0; i < p.bones.size(); ++i) {
        EXPECT_TRUE(p.bones[i]->isKinematic()) << i;
        EXPECT_FALSE(p.bones[i]->detectCollisions()) << i;
        EXPECT_FALSE(p.boneColliders[i]->enabled()) << i;
    }
    // The interaction ray finds the passenger, not a bone.
    world.StepFrames(2);
    const Vector3 chest = p.passenger->transform().position() + Vector3(0, 1.2f, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(chest + Vector3(0, 0, -1.f), Vec3::forward, hit, 3.f,
                                 LayerMask::Layer(testscene::kPassengerLayer) | LayerMask::Layer(testscene::kBonesLayer)));
    EXPECT_NE(hit.collider->gameObject().GetComponent<Passenger>(), nullptr);
    EXPECT_TRUE(scene.InsideBus(scene.Local(p.passenger->transform())));

    // Out through the door: one leave, then the removal.
    p.ai->TurnOffTieToShadowAgent();
    p.passenger->transform().SetLocalPosition(Vector3(0, 0.02f, 4.f));
    world.StepFrames(3);
    EXPECT_FALSE(p.passenger->IsInBus());
    EXPECT_EQ(p.passenger->transform().parent(), nullptr);
    EXPECT_FALSE(p.ai->enabled());
    world.StepSeconds(1.5f);
    EXPECT_EQ(scene.crowd->removed.size(), 1u);
}

// A ragdoll whose bones are flung out of the bus marks them as outside; the passenger itself
// stays aboard (throwing out is decided from those marks).
TEST_F(PassengerAITest, BonesFlungOutOfTheTriggerAreMarkedOutside) {
    PassengerParts p = scene.MakePassenger(Vector3(100, 0.02f, 5));
    scene.Board(world, p, Vector3(0, 0.02f, 0.8f));
    p.ai->canStandUp = false;
    p.passenger->bonesOutOfBusPercentToFlyOut = 1.f;  // never thrown out: only the marks are watched
    p.ai->HandleGettingHit(Vector3(0, 80, 300), 1.f, ForceMode::Impulse);
    world.StepSeconds(2.f);
    int outside = 0;
    for (RagdollBone* b : p.ragdollBones) outside += b->HasLeftBus();
    EXPECT_EQ(outside, 5);
    EXPECT_TRUE(p.passenger->IsInBus());
    EXPECT_TRUE(scene.crowd->removed.empty());
}

// Riding: the passenger walks on its shadow agent while the bus drives, and its world position
// stays inside the bus every frame.
TEST_F(PassengerAITest, RidesOnTheShadowAgentInsideTheMovingBus) {
    PassengerParts p = scene.MakePassenger(Vector3(100, 0.02f, 5), PayingMethods::Wait, DesireToSit::Stand);
    scene.Board(world, p, Vector3(-3.f, 0.02f, 0));
    NavMeshAgent* shadow = p.ai->GetShadowAgent();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->hasPath() || shadow->pathPending());  // boarding chose a standing spot
    scene.bus->AddComponent<testscene::Drive>()->speed = 12.f;
    for (int f = 0; f < 60 * 6; ++f) {
        world.Step(1 / 60.f);
        const Vector3 local = scene.Local(p.passenger->transform());
        ASSERT_TRUE(scene.InsideBus(local)) << "frame " << f << " local " << local.x << "," << local.y << "," << local.z;
        ASSERT_LT(Vec3::Distance(p.passenger->transform().localPosition(), shadow->transform().localPosition()), 1e-3f);
    }
    EXPECT_GT(scene.bus->transform().position().x, 160.f);
}

// A seat-wishing passenger takes a free seat and sits down on it; with every seat taken it
// stands at a random spot instead.
TEST_F(PassengerAITest, TakesAFreeSeatAndStandsWhenNoneIsLeft) {
    Bus::Seats::Seat* seat = scene.AddSeat(3.f);
    PassengerParts a = scene.MakePassenger(Vector3(100, 0.02f, 5), PayingMethods::Wait, DesireToSit::Sit);
    scene.Board(world, a, Vector3(-3.f, 0.02f, 0));
    EXPECT_EQ(a.ai->ChosenSeat(), seat);
    EXPECT_TRUE(seat->IsOccupied());
    ASSERT_TRUE(navtest::StepUntil(world, [&] { return a.ai->IsSitting(); }, 10.f));
    world.StepSeconds(0.5f);
    EXPECT_TRUE(a.passenger->IsSitting());
    EXPECT_LT(Vec3::Distance(a.passenger->transform().position(), seat->SitDownLocation()->position()), 0.05f);
    EXPECT_EQ(a.mainBody->constraints(), RigidbodyConstraints::FreezeAll);

    PassengerParts b = scene.MakePassenger(Vector3(102, 0.02f, 5), PayingMethods::Wait, DesireToSit::Sit);
    scene.Board(world, b, Vector3(-1.f, 0.02f, 0));
    EXPECT_EQ(b.ai->ChosenSeat(), nullptr);
    NavMeshAgent* shadow = b.ai->GetShadowAgent();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->hasPath() || shadow->pathPending());

    // A hit stands the seated one up and frees its seat.
    a.ai->HandleGettingHit(Vector3(0, 10, 0), 1.f, ForceMode::Impulse);
    EXPECT_FALSE(a.ai->IsSitting());
    EXPECT_FALSE(seat->IsOccupied());
}

// Every random search on a floor too small for its condition ends after the bounded number of
// draws and takes the draw that came closest.
TEST_F(PassengerAITest, RandomSearchesAreBoundedOnASmallFloor) {
    int draws = 0;
    float next = 0.f;
    Frame::RandomNavMeshPoint::SetRandomSource([&](float lo, float hi) {
        ++draws;
        next += 0.37f;
        return lo + (hi - lo) * (next - std::floor(next));
    });
    PassengerParts p = scene.MakePassenger(Vector3(100, 0.02f, 5), PayingMethods::Wait, DesireToSit::Stand);
    scene.Board(world, p);
    p.ai->shadowAgentStoppingDistance = 50.f;  // no point of the floor is that far
    draws = 0;
    p.ai->SetRandom();
    const int perCall = draws;
    EXPECT_GT(perCall, 0);
    draws = 0;
    p.ai->TeleportToRandom();
    EXPECT_EQ(draws, perCall);
    Frame::RandomNavMeshPoint::SetRandomSource({});
    // The fallback is the farthest of the draws; every draw is on the shadow floor.
    NavMeshAgent* shadow = p.ai->GetShadowAgent();
    ASSERT_NE(shadow, nullptr);
    EXPECT_LT(std::fabs(shadow->transform().position().x), BusScene::kBusLength / 2 + 0.01f);
}

TEST_F(PassengerAITest, DefaultKnockoutTimeReplacesTheHitsOwn) {
    PassengerParts p = scene.MakePassenger(Vector3(100, 0.02f, 5));
    scene.Board(world, p);
    p.ai->defaultKnockoutTime = 3.f;
    p.ai->HandleGettingHit(Vector3(0, 5, 0), 10.f, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(p.ai->KnockoutTime(), 3.f);
    // A passenger outside the bus is not hit at all.
    PassengerParts q = scene.MakePassenger(Vector3(110, 0.02f, 5));
    world.StepFrames(2);
    int hits = 0;
    q.passenger->OnGettingHit.Add([&] { ++hits; });
    q.ai->HandleGettingHit(Vector3(0, 5, 0), 1.f, ForceMode::Impulse);
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(q.ai->IsFlying());
}

}  // namespace
}  // namespace Passengers
