#include "game/frame/NpcAI.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "game/frame/Layers.h"
#include "tests/support/NavTestScene.h"

namespace Frame {
namespace {

using namespace engine;
using navtest::Agent;
using navtest::Box;
using navtest::Floor;
using navtest::StepUntil;
using navtest::Surface;

struct Body : Component {};
struct Anims : Component {};

class TestAI : public NpcAI<Body, Anims> {
public:
    using NpcAI::ShadowAgent;
    float currentSpeed() const { return _currentShadowAgentSpeed; }
};

// Moves its object along a straight line after all other per-frame work, as the bus does.
struct StraightMover : Component {
    Vector3 velocity{0.5f, 0.f, 0.f};
    void LateUpdate() override { transform().SetPosition(transform().position() + velocity * Time::deltaTime); }
};

constexpr int kBusFloor = Layers::busFloorAreaType;
constexpr int kStopGround = Layers::busStopAreaType;
constexpr int kStopPatch = 20;

class NpcAITest : public ::testing::Test {
protected:
    void SetUp() override {
        // The street and its stop, far from the origin; a patch of a high area index on it.
        street = Surface("Street", 0.25f, kStopGround, 0.08f);
        Floor(street, Vector3(110, 0, 0), 40.f, 14.f);
        Floor(street, Vector3(120, -0.02f, 4), 3.f, 3.f, kStopPatch);
        // The shadow bus: a static copy of the bus interior at the origin, with a pole.
        shadowBus = Surface("ShadowBus", 0.25f, kBusFloor, 0.08f);
        Floor(shadowBus, Vector3(0, 0, 0), 10.f, 2.5f);
        Box(&shadowBus->transform(), Vector3(-1.f, 0.4f, 0), Vector3(0.4f, 1.2f, 0.4f), NavAreas::NotWalkable, "Pole");
        ASSERT_TRUE(street->BuildNavMesh());
        ASSERT_TRUE(shadowBus->BuildNavMesh());

        shadowAgentPrefab = Prefab{"ShadowAgent", [] {
                                       GameObject* go = GameObject::Create("ShadowAgent");
                                       auto* a = go->AddComponent<NavMeshAgent>();
                                       a->SetAcceleration(12.f);
                                       return go;
                                   }};
    }

    TestAI* MakeNpc(const Vector3& at) {
        BuildScope scope;
        NavMeshAgent* own = Agent(at, "Npc");
        GameObject* npc = &own->gameObject();
        auto* tie = npc->AddComponent<ShadowAgentTieToObject>();
        tie->shadowAgentPrefab = shadowAgentPrefab;
        auto* ai = npc->AddComponent<TestAI>();
        ai->regularController = npc->AddComponent<Body>();
        ai->animationsController = npc->AddComponent<Anims>();
        ai->ownAgent = own;
        ai->shadowAgentTieToObject = tie;
        ai->shadowAgentSpeed = 1.5f;
        ai->shadowAgentRadius = 0.25f;
        ai->shadowAgentStoppingDistance = 0.f;
        ai->busFloorAreaType = kBusFloor;
        ai->busStopAreaType = kStopGround;
        ai->SetShadowBus(&shadowBus->gameObject());
        return ai;
    }

    GameObject* MakeBus(const Vector3& at) {
        GameObject* bus = GameObject::Create("Bus");
        bus->transform().SetPosition(at);
        Floor(&bus->transform(), at, 10.f, 2.5f);  // its floor; no navigation of its own
        return bus;
    }

    /// Parents the NPC to the bus keeping its world pose, spawns the shadow agent and parks
    /// the own agent, as boarding does.
    void Board(TestAI* ai, GameObject* bus) {
        ai->transform().SetParent(&bus->transform(), true);
        ai->SpawnShadowAgent();
        ai->OwnAgent()->SetEnabled(false);
    }

    World world;
    NavMeshSurface* street = nullptr;
    NavMeshSurface* shadowBus = nullptr;
    Prefab shadowAgentPrefab;
};

// The NPC walks on its own agent to a box moving along a straight line, boards it, walks on
// the shadow copy to a bus-local point and ends at that point of the moving box. In every
// frame its local pose under the box is its shadow agent's local pose under the shadow bus,
// as copied after the navigation step and every Update.
TEST_F(NpcAITest, BoardsAMovingBoxAndEndsAtTheBusLocalPoint) {
    GameObject* bus = MakeBus(Vector3(100, 0, 0));
    bus->AddComponent<StraightMover>()->velocity = Vector3(0.5f, 0, 0);
    TestAI* ai = MakeNpc(Vector3(104, 0, 5));
    const Vector3 door(0, 0, 0.8f);        // just inside the bus's side
    const Vector3 seatSpot(-3.5f, 0, -0.6f);  // beyond the pole, bus-local

    // Walk to the door of the moving box, re-aimed as it moves on.
    float retarget = 0.f;
    ASSERT_TRUE(StepUntil(
        world,
        [&] {
            if ((retarget -= 1 / 60.f) <= 0.f) {
                ai->SetOwnAgentDestination(bus->transform().TransformPoint(door));
                retarget = 0.25f;
            }
            const Vector3 local = bus->transform().InverseTransformPoint(ai->transform().position());
            return std::fabs(local.x) < 4.5f && std::fabs(local.z) < 1.f;
        },
        20.f));
    Board(ai, bus);
    NavMeshAgent* shadow = ai->ShadowAgent();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->transform().parent(), &shadowBus->transform());
    EXPECT_FLOAT_EQ(shadow->speed(), 1.5f);
    EXPECT_FLOAT_EQ(shadow->radius(), 0.25f);
    ASSERT_TRUE(shadow->isOnNavMesh());
    ASSERT_TRUE(shadow->SetDestination(shadowBus->transform().TransformPoint(seatSpot)));

    bool arrived = false;
    for (int f = 0; f < 60 * 15 && !arrived; ++f) {
        world.Step(1 / 60.f);
        // The tie ran after the navigation step: the poses agree exactly, wherever the box is.
        ASSERT_EQ(ai->transform().localPosition(), shadow->transform().localPosition()) << "frame " << f;
        ASSERT_LT(Quat::Angle(ai->transform().localRotation(), shadow->transform().localRotation()), 0.01f)
            << "frame " << f;
        const Vector3 expected = bus->transform().TransformPoint(shadow->transform().localPosition());
        ASSERT_LT(Vec3::Distance(ai->transform().position(), expected), 1e-4f);
        arrived = !shadow->pathPending() && shadow->hasPath() && shadow->remainingDistance() == 0.f;
    }
    ASSERT_TRUE(arrived);
    EXPECT_GT(bus->transform().position().x, 103.f) << "the box kept moving";
    // At the bus-local point of the moving box, within a few centimetres.
    const Vector3 target = bus->transform().TransformPoint(seatSpot);
    const Vector3 at = ai->transform().position();
    EXPECT_LT(glm::length(Vector2(at.x - target.x, at.z - target.z)), 0.03f);
    EXPECT_NEAR(at.y, target.y, 0.06f);
    // And it stays there while the box drives on.
    world.StepSeconds(1.f);
    EXPECT_LT(glm::length(Vector2(ai->transform().position().x - bus->transform().TransformPoint(seatSpot).x,
                                  ai->transform().position().z - bus->transform().TransformPoint(seatSpot).z)),
              0.03f);
}

TEST_F(NpcAITest, LastingAndTemporarySpeedChanges) {
    TestAI* ai = MakeNpc(Vector3(110, 0, 0));
    EXPECT_FLOAT_EQ(ai->currentSpeed(), 1.5f);
    // A lasting change made before boarding is the speed the shadow agent starts with.
    ai->ChangeCurrentShadowAgentSpeed(0.5f);
    ai->ModifyShadowAgentSpeed(0.1f);  // no shadow agent: nothing to slow
    GameObject* bus = MakeBus(Vector3(110, 0, 0));
    Board(ai, bus);
    NavMeshAgent* shadow = ai->ShadowAgent();
    ASSERT_NE(shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->speed(), 0.75f);
    ai->ChangeCurrentShadowAgentSpeed(0.5f);
    EXPECT_FLOAT_EQ(ai->currentSpeed(), 0.375f);
    EXPECT_FLOAT_EQ(shadow->speed(), 0.375f);
    ai->RefreshCurrentShadowAgentSpeedToDefault();
    EXPECT_FLOAT_EQ(shadow->speed(), 1.5f);

    // Two spills at once multiply; leaving either one drops both factors.
    ai->ModifyShadowAgentSpeed(0.5f);
    ai->ModifyShadowAgentSpeed(0.8f);
    EXPECT_FLOAT_EQ(shadow->speed(), 0.6f);
    ai->RefreshShadowAgentSpeedToCurrent();
    EXPECT_FLOAT_EQ(shadow->speed(), 1.5f);
    EXPECT_FLOAT_EQ(ai->currentSpeed(), 1.5f);
}

// The agents' states as the table gives them, through boarding, a pause, resuming, alighting.
TEST_F(NpcAITest, AgentStatesFromBoardingToAlighting) {
    TestAI* ai = MakeNpc(Vector3(110, 0, 0));
    NavMeshAgent* own = ai->OwnAgent();
    ShadowAgentTieToObject* tie = ai->shadowAgentTieToObject.get();
    GameObject* bus = MakeBus(Vector3(110, 0, 0));
    world.Step(1 / 60.f);

    // Walking outside: own agent on and updating, no shadow agent.
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(own->updatePosition());
    EXPECT_EQ(ai->ShadowAgent(), nullptr);
    EXPECT_FLOAT_EQ(ai->GetVelocity(), 0.f);

    // Riding.
    Board(ai, bus);
    NavMeshAgent* shadow = ai->ShadowAgent();
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(own->enabled());
    EXPECT_TRUE(shadow->updatePosition());
    EXPECT_FALSE(shadow->isStopped());
    EXPECT_TRUE(tie->enabled());
    ASSERT_TRUE(shadow->SetDestination(Vector3(3.5f, 0, 0.5f)));
    world.StepSeconds(0.5f);
    EXPECT_NEAR(ai->GetVelocity(), glm::length(shadow->velocity()), 1e-6f);
    EXPECT_GT(ai->GetVelocity(), 0.3f);

    // Paused: the tie lets go, the shadow agent stops and stops updating; the NPC is moved by
    // other means (a fall, a seat) and is not pulled back.
    ai->TurnOffTieToShadowAgent();
    EXPECT_FALSE(tie->enabled());
    EXPECT_TRUE(shadow->isStopped());
    EXPECT_FALSE(shadow->updatePosition());
    EXPECT_FALSE(shadow->updateRotation());
    ai->transform().SetLocalPosition(Vector3(-4.f, 0.f, -0.5f));
    world.StepSeconds(0.5f);
    EXPECT_EQ(ai->transform().localPosition(), Vector3(-4.f, 0.f, -0.5f));

    // Resuming puts the shadow agent where the NPC now stands, and it walks on from there.
    ai->TurnOnTieToShadowAgent();
    EXPECT_TRUE(tie->enabled());
    EXPECT_FALSE(shadow->isStopped());
    EXPECT_LT(Vec3::Distance(shadow->nextPosition(), Vector3(-4.f, 0.f, -0.5f)), 0.1f);
    world.Step(1 / 60.f);
    EXPECT_LT(Vec3::Distance(ai->transform().localPosition(), Vector3(-4.f, 0.f, -0.5f)), 0.15f);
    ASSERT_TRUE(StepUntil(world, [&] { return !shadow->pathPending() && shadow->remainingDistance() == 0.f; }, 10.f));
    EXPECT_LT(Vec3::Distance(ai->transform().localPosition(), Vector3(3.5f, 0, 0.5f)), 0.05f);

    // Alighting: own agent on, synced to where the NPC is, untied, sent to a point of the stop.
    own->SetEnabled(true);
    ai->SyncOwnAgentPosition();
    ai->TurnOffTieToShadowAgent();
    ai->SetOwnAgentDestination(Vector3(118, 0, -5));
    EXPECT_NEAR(Vec3::Distance(own->nextPosition(), ai->transform().position()), 0.f, 0.1f);
    ASSERT_TRUE(StepUntil(world, [&] { return !own->pathPending() && own->remainingDistance() == 0.f; }, 10.f));
    EXPECT_LT(Vec3::Distance(ai->transform().position(), Vector3(118, 0, -5)), 0.1f);
    EXPECT_NEAR(ai->GetVelocity(), 0.f, 1e-3f);

    // Removed: the shadow agent goes, the velocity is the own agent's, the tie copies nothing.
    tie->SetEnabled(true);
    ai->DestroyShadowAgent();
    EXPECT_EQ(ai->ShadowAgent(), nullptr);
    own->SetEnabled(false);
    EXPECT_FLOAT_EQ(ai->GetVelocity(), 0.f);
    const Vector3 before = ai->transform().localPosition();
    world.Step(1 / 60.f);
    EXPECT_EQ(ai->transform().localPosition(), before);
}

TEST_F(NpcAITest, TurningOnIsGuardedByTheOwnAgentsComponent) {
    TestAI* ai = MakeNpc(Vector3(110, 0, 0));
    NavMeshAgent* own = ai->OwnAgent();
    GameObject* bus = MakeBus(Vector3(110, 0, 0));
    Board(ai, bus);
    NavMeshAgent* shadow = ai->ShadowAgent();
    ai->TurnOffTieToShadowAgent();
    ai->TurnOffOwnAgent();  // disabled: does nothing
    EXPECT_TRUE(own->updatePosition());

    // The own agent is disabled: turning it on does nothing.
    ai->TurnOnOwnAgent();
    EXPECT_TRUE(own->updatePosition());
    EXPECT_FALSE(own->isStopped());
    // The own agent is enabled: turning the tie on does nothing.
    own->SetEnabled(true);
    ai->TurnOnTieToShadowAgent();
    EXPECT_TRUE(shadow->isStopped());
    EXPECT_FALSE(ai->shadowAgentTieToObject->enabled());

    ai->TurnOffOwnAgent();
    EXPECT_TRUE(own->isStopped());
    EXPECT_FALSE(own->updatePosition());
    ai->TurnOnOwnAgent();
    EXPECT_FALSE(own->isStopped());
    EXPECT_TRUE(own->updatePosition());
    EXPECT_TRUE(own->updateRotation());
}

// The nearest point of one area (index above 15, taken modulo 32) within 10, else nothing.
TEST_F(NpcAITest, DestinationToTheClosestPointOfOneArea) {
    TestAI* ai = MakeNpc(Vector3(114, 0, 0));
    NavMeshAgent* own = ai->OwnAgent();
    world.Step(1 / 60.f);
    ai->SetDestinationToClosestPoint(kStopPatch + 32);
    world.Step(1 / 60.f);
    ASSERT_TRUE(own->hasPath());
    const Vector3 first = own->destination();
    EXPECT_NEAR(first.x, 118.5f, 0.3f) << "the patch's near edge";
    EXPECT_NEAR(first.z, 2.5f, 0.3f);

    // Too far from the patch: the destination stays as it was.
    ai->SetOwnAgentDestination(Vector3(95, 0, 0));
    ASSERT_TRUE(StepUntil(world, [&] { return ai->transform().position().x < 100.f; }, 15.f));
    const Vector3 kept = own->destination();
    ai->SetDestinationToClosestPoint(kStopPatch);
    EXPECT_EQ(own->destination(), kept);
    // The plain ground of the stop is right there.
    ai->SetDestinationToClosestPoint(kStopGround);
    EXPECT_LT(Vec3::Distance(own->destination(), ai->transform().position()), 0.5f);
}

TEST_F(NpcAITest, NoShadowBusNoShadowAgent) {
    LogCapture log;
    TestAI* ai = MakeNpc(Vector3(110, 0, 0));
    ai->SetShadowBus(nullptr);
    ai->SpawnShadowAgent();
    EXPECT_EQ(ai->ShadowAgent(), nullptr);
    EXPECT_TRUE(log.Contains("no shadow bus", LogLevel::Error));
    // Everything that needs it does nothing.
    ai->TurnOffTieToShadowAgent();
    ai->TurnOnTieToShadowAgent();
    ai->ModifyShadowAgentSpeed(2.f);
    ai->DestroyShadowAgent();
    ai->ChangeCurrentShadowAgentSpeed(2.f);
    EXPECT_FLOAT_EQ(ai->currentSpeed(), 3.f);
}

}  // namespace
}  // namespace Frame
