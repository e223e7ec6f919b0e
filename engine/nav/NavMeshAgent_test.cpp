/*
 * Steps a World by hand and checks what NavMeshAgent reports through its getters, its transform
 * and the log. The fixture bakes one floor around the origin for each test, and some tests add a
 * second surface far away along x, so the two do not touch. SetDestination only files a request:
 * the path stays pending until a later world step answers it, which is why the waits that follow a
 * new destination look at pathPending before they trust remainingDistance. Positions get loose
 * tolerances where the mesh may shift a requested point, and exact or near exact ones where the
 * agent must not move at all.
 */
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/support/NavTestScene.h"

namespace engine {
namespace {

using navtest::Agent;
using navtest::Box;
using navtest::Floor;
using navtest::StepUntil;
using navtest::Surface;

// Tests start from an already baked mesh. The ASSERT in SetUp keeps a test body from running when
// that bake fails, so a broken builder shows up here and not as a string of odd agent failures.
class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = Surface("Floor", 0.3f);
        Floor(surface, Vector3(0, 0, 0), 12.f, 12.f);
        ASSERT_TRUE(surface->BuildNavMesh());
    }

    World world;
    // Set in SetUp and not deleted by the fixture; the removed-surface test switches it off and on
    // through this pointer.
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavMeshAgentTest, WalksToItsDestinationAndStops) {
    NavMeshAgent* a = Agent(Vector3(-4, 0, -4));
    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    ASSERT_TRUE(a->SetDestination(Vector3(4, 0, 3)));
    EXPECT_TRUE(a->pathPending());
    // One step is enough here because a single request is waiting; the test on spreading requests
    // shows that a longer queue takes several steps.
    world.Step(1 / 60.f);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    const float start = a->remainingDistance();
    // From (-4, -4) to (4, 3) is 8 along x and 7 along z, so a straight path measures sqrt(113),
    // about 10.63.
    EXPECT_NEAR(start, std::sqrt(8.f * 8.f + 7.f * 7.f), 0.3f);

    world.StepSeconds(1.f);
    EXPECT_LT(a->remainingDistance(), start - 1.f);
    EXPECT_GT(glm::length(a->velocity()), 1.f);
    // The object faces where it walks.
    const Vector3 fwd = a->transform().forward();
    // A dot product above 0.9 allows about 26 degrees between the facing and the straight line to
    // the goal. Height is dropped first so that a tilt cannot spoil the comparison.
    EXPECT_GT(glm::dot(glm::normalize(Vector3(fwd.x, 0, fwd.z)), glm::normalize(Vector3(8, 0, 7))), 0.9f);

    // Both conditions are needed: the remaining distance may reach zero while the agent still has
    // some speed.
    ASSERT_TRUE(
        StepUntil(world, [&] { return a->remainingDistance() == 0.f && glm::length(a->velocity()) < 1e-3f; }, 10.f));
    // The requested point is matched within 0.12 but destination() within 0.0001, since the agent
    // stops on its stored destination, which may lie slightly off the point asked for.
    EXPECT_NEAR(Vec3::Distance(a->transform().position(), Vector3(4, 0, 3)), 0.f, 0.12f);
    EXPECT_NEAR(Vec3::Distance(a->transform().position(), a->destination()), 0.f, 1e-4f);
    // Arriving does not clear the path; here Warp and disabling the agent are what drop it.
    EXPECT_TRUE(a->hasPath());
    // And stays there.
    const Vector3 rest = a->transform().position();
    world.StepSeconds(1.f);
    EXPECT_NEAR(Vec3::Distance(a->transform().position(), rest), 0.f, 1e-4f);
}

TEST_F(NavMeshAgentTest, BrakesToRestAtTheStoppingDistance) {
    for (float stop : {0.5f, 1.5f}) {
        NavMeshAgent* a = Agent(Vector3(-5, 0, 0));
        a->SetStoppingDistance(stop);
        a->SetSpeed(3.f);
        ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
        // The distance is checked only once the path is known, and the speed must be near zero
        // too, so the wait ends at rest and not while passing the stopping radius.
        ASSERT_TRUE(StepUntil(world, [&] { return !a->pathPending() && a->remainingDistance() <= stop &&
                                                  glm::length(a->velocity()) < 0.05f; },
                              10.f));
        EXPECT_GT(a->remainingDistance(), 0.f);
        EXPECT_LT(a->remainingDistance(), stop);
        world.StepSeconds(0.5f);
        // Measured again as a straight line after another half second, which catches slow
        // creeping. For a stop of 0.5 the agent must rest between 0.3 and 0.52 from the goal, for
        // 1.5 between 1.3 and 1.52.
        const float d = Vec3::Distance(a->transform().position(), Vector3(5, 0, 0));
        EXPECT_LE(d, stop + 0.02f) << stop;
        EXPECT_GE(d, stop - 0.2f) << "overshot the stopping distance " << stop;
        // The agent is removed and the world stepped before the next round places a new one at the
        // same start.
        Destroy(&a->gameObject());
        world.Step(1 / 60.f);
    }
}

TEST_F(NavMeshAgentTest, StoppedAgentKeepsItsDestinationAndResumes) {
    NavMeshAgent* a = Agent(Vector3(-5, 0, 0));
    // A high acceleration lets the agent come to rest within the 0.2 seconds granted below, before
    // its held position is sampled.
    a->SetAcceleration(100.f);
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
    world.StepSeconds(1.f);
    a->SetIsStopped(true);
    world.StepSeconds(0.2f);  // braking
    const Vector3 held = a->transform().position();
    world.StepSeconds(1.f);
    EXPECT_NEAR(Vec3::Distance(a->transform().position(), held), 0.f, 1e-3f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->destination().x, 5.f, 0.01f);
    EXPECT_FALSE(a->pathPending());

    a->SetIsStopped(false);
    // No new SetDestination is made: releasing the stop must be enough to finish the walk.
    ASSERT_TRUE(StepUntil(world, [&] { return !a->pathPending() && a->remainingDistance() == 0.f; }, 10.f));
    EXPECT_NEAR(a->transform().position().x, 5.f, 0.05f);
}

TEST_F(NavMeshAgentTest, WithoutUpdatePositionTheTransformStaysAndCatchesUpLater) {
    NavMeshAgent* a = Agent(Vector3(-5, 0, 0));
    a->SetUpdatePosition(false);
    const Vector3 parked = a->transform().position();
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
    world.StepSeconds(1.f);
    // Exact equality, because with the update switched off the transform must not be written at
    // all, while nextPosition has already advanced by more than one unit.
    EXPECT_EQ(a->transform().position(), parked);
    EXPECT_GT(a->nextPosition().x, -4.f);
    a->SetUpdatePosition(true);
    world.Step(1 / 60.f);
    EXPECT_NEAR(Vec3::Distance(a->transform().position(), a->nextPosition()), 0.f, 1e-4f);
}

TEST_F(NavMeshAgentTest, NextPositionMovesAtOnceAndKeepsTheDestination) {
    NavMeshAgent* a = Agent(Vector3(-5, 0, -5));
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 5)));
    world.StepSeconds(0.5f);
    // The point is given 0.3 above the floor and checked against height 0, so it has to be brought
    // down to the mesh. No step lies between the call and the checks: agent and transform must
    // both move at once.
    a->SetNextPosition(Vector3(4, 0.3f, 4));
    EXPECT_NEAR(Vec3::Distance(a->nextPosition(), Vector3(4, 0, 4)), 0.f, 0.15f);
    EXPECT_NEAR(Vec3::Distance(a->transform().position(), a->nextPosition()), 0.f, 1e-4f);
    // Only about 1.41 units remain from (4, 4) to (5, 5), so 3 seconds suffice; the whole walk
    // from the start would be about 14.1.
    ASSERT_TRUE(StepUntil(world, [&] { return !a->pathPending() && a->remainingDistance() == 0.f; }, 3.f));
    EXPECT_NEAR(Vec3::Distance(a->transform().position(), Vector3(5, 0, 5)), 0.f, 0.12f);
}

TEST_F(NavMeshAgentTest, WarpMovesAndDropsThePathOffMeshFails) {
    NavMeshAgent* a = Agent(Vector3(-5, 0, -5));
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 5)));
    world.StepSeconds(0.5f);
    ASSERT_TRUE(a->Warp(Vector3(0, 0, 3)));
    EXPECT_FALSE(a->hasPath());
    EXPECT_NEAR(Vec3::Distance(a->transform().position(), Vector3(0, 0, 3)), 0.f, 0.15f);
    // Half a second of stepping shows that the old destination is really gone, since a surviving
    // one would pull the agent away from the warp point.
    world.StepSeconds(0.5f);
    EXPECT_LT(Vec3::Distance(a->transform().position(), Vector3(0, 0, 3)), 0.2f);

    const Vector3 before = a->transform().position();
    // A failed warp must change nothing, so the transform is compared exactly and the agent stays
    // on its mesh.
    EXPECT_FALSE(a->Warp(Vector3(40, 0, 40)));
    EXPECT_EQ(a->transform().position(), before);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, OffMeshAgentRefusesDestinationsUntilPlaced) {
    LogCapture log;
    NavMeshAgent* a = Agent(Vector3(30, 0, 0));
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination(Vector3(0, 0, 0)));
    EXPECT_TRUE(log.Contains("can only be called on an active agent that has been placed on a NavMesh",
                             LogLevel::Error));
    EXPECT_EQ(a->velocity(), Vector3(0.f));
    world.StepSeconds(0.5f);
    // An agent off the mesh neither moves nor gets snapped to the distant floor.
    EXPECT_EQ(a->transform().position(), Vector3(30, 0, 0));

    // Carried onto the mesh, it is picked up there.
    a->transform().SetPosition(Vector3(1, 0.2f, 1));
    world.StepSeconds(0.5f);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination(Vector3(-3, 0, 0)));

    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    // Clearing the log drops the error from the first refusal, so the count of 1 belongs to the
    // disabled agent alone.
    log.Clear();
    EXPECT_FALSE(a->SetDestination(Vector3(0, 0, 0)));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(NavMeshAgentTest, MovingTheTransformMovesTheAgent) {
    // Moving the parent shifts the agent's world position from outside. The walk runs along z = 0,
    // so any z offset comes from the carrier.
    GameObject* carrier = GameObject::Create("Carrier");
    NavMeshAgent* a = Agent(Vector3(-5, 0, 0));
    a->transform().SetParent(&carrier->transform());
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
    world.StepSeconds(0.5f);
    // A short push keeps the path; a long jump is a warp that plans again.
    carrier->transform().SetPosition(Vector3(0, 0, 0.3f));
    world.Step(1 / 60.f);
    EXPECT_NEAR(a->nextPosition().z, 0.3f, 0.05f);
    carrier->transform().SetPosition(Vector3(0, 0, 4.f));
    world.Step(1 / 60.f);
    EXPECT_NEAR(a->nextPosition().z, 4.f, 0.1f);
    ASSERT_TRUE(StepUntil(world, [&] { return !a->pathPending() && a->remainingDistance() == 0.f; }, 10.f));
    EXPECT_NEAR(a->transform().position().x, 5.f, 0.05f);
}

// Areas past bit 15 of the mask keep agents out exactly like the low ones.
TEST_F(NavMeshAgentTest, AreaMaskAboveFifteenBlocksAndPasses) {
    NavMeshSurface* s = Surface("Banded", 0.3f, 2);
    Floor(s, Vector3(100, 0, 0), 12.f, 3.f);
    // The band is 3.2 deep on a floor 3 deep, so it leaves no way round. Area 19 needs mask bit
    // 19, which a 16-bit mask could not hold.
    Box(&s->transform(), Vector3(100, -0.05f, 0), Vector3(2.f, 0.1f, 3.2f), 19, "Band");
    ASSERT_TRUE(s->BuildNavMesh());

    NavMeshAgent* blocked = Agent(Vector3(95, 0, 0), "Blocked");
    blocked->SetAreaMask(1 << 2);
    NavMeshAgent* free = Agent(Vector3(95, 0, 0.6f), "Free");
    free->SetAreaMask((1 << 2) | (1 << 19));
    // An unreachable goal is still accepted. The blockage shows up later as PathPartial, with the
    // agent waiting on the near side of the band.
    ASSERT_TRUE(blocked->SetDestination(Vector3(105, 0, 0)));
    ASSERT_TRUE(free->SetDestination(Vector3(105, 0, 0.6f)));
    world.StepSeconds(8.f);
    EXPECT_EQ(blocked->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(blocked->transform().position().x, 99.2f);
    EXPECT_EQ(free->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(free->transform().position().x, 105.f, 0.05f);
}

TEST_F(NavMeshAgentTest, PathRequestsAreSpreadOverFrames) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        // Two rows of ten, half a unit apart: i = 13 gives x = -3.5 and z = -4.
        const Vector3 at(-5.f + 0.5f * static_cast<float>(i % 10), 0, -5.f + static_cast<float>(i / 10));
        agents.push_back(Agent(at));
        agents.back()->SetRadius(0.2f);
    }
    for (NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination(Vector3(4, 0, 4)));
    std::vector<int> pendingAfter;
    for (int f = 0; f < 4; ++f) {
        world.Step(1 / 60.f);
        int pending = 0;
        for (NavMeshAgent* a : agents) pending += a->pathPending() ? 1 : 0;
        pendingAfter.push_back(pending);
    }
    // The counts hold only while kPathRequestsPerFrame lies between 5 and 10: above 10 the second
    // expectation would turn negative, and below 5 the fourth frame could not empty a queue of 20.
    EXPECT_EQ(pendingAfter[0], 20 - NavMeshSystem::kPathRequestsPerFrame);
    EXPECT_EQ(pendingAfter[1], 20 - 2 * NavMeshSystem::kPathRequestsPerFrame);
    EXPECT_EQ(pendingAfter[3], 0);
}

// Two agents meet head on in a corridor: with equal priorities both step aside; otherwise
// the important one keeps to its line and the other gives way.
TEST_F(NavMeshAgentTest, TheLessImportantAgentGivesWay) {
    NavMeshSurface* s = Surface("Corridor", 0.2f);
    Floor(s, Vector3(200, 0, 0), 14.f, 3.f);
    ASSERT_TRUE(s->BuildNavMesh());
    struct Sides {
        float first, second;
    };
    // Runs one encounter and returns how far each agent strayed sideways from its own starting
    // line, at z = 0.05 and z = -0.05. EXPECT is used because the ASSERT macros return without a
    // value, which a lambda returning Sides cannot do.
    auto meet = [&](int firstPriority, int secondPriority) {
        NavMeshAgent* first = Agent(Vector3(194, 0, 0.05f), "First");
        NavMeshAgent* second = Agent(Vector3(206, 0, -0.05f), "Second");
        first->SetAvoidancePriority(firstPriority);
        second->SetAvoidancePriority(secondPriority);
        EXPECT_TRUE(first->SetDestination(Vector3(206, 0, 0.05f)));
        EXPECT_TRUE(second->SetDestination(Vector3(194, 0, -0.05f)));
        Sides sides{0.f, 0.f};
        for (int f = 0; f < 60 * 8; ++f) {
            world.Step(1 / 60.f);
            sides.first = std::max(sides.first, std::fabs(first->transform().position().z - 0.05f));
            sides.second = std::max(sides.second, std::fabs(second->transform().position().z + 0.05f));
        }
        // Giving way must not end in a standstill: both agents have to reach the far end within
        // the 8 seconds.
        EXPECT_NEAR(first->transform().position().x, 206.f, 0.1f);
        EXPECT_NEAR(second->transform().position().x, 194.f, 0.1f);
        // Both agents go before the next encounter, which would otherwise find them standing at
        // the ends of the corridor.
        Destroy(&first->gameObject());
        Destroy(&second->gameObject());
        world.Step(1 / 60.f);
        return sides;
    };
    const Sides equal = meet(50, 50);
    EXPECT_GT(equal.first, 0.15f);
    EXPECT_GT(equal.second, 0.15f);
    // The lower number is the more important one: priority 0 holds its line within 0.05 while 99
    // swerves by more than 0.3. The reversed run shows that creation order does not decide this.
    const Sides ranked = meet(0, 99);
    EXPECT_LT(ranked.first, 0.05f);
    EXPECT_GT(ranked.second, 0.3f);
    const Sides reversed = meet(99, 10);
    EXPECT_GT(reversed.first, 0.3f);
    EXPECT_LT(reversed.second, 0.05f);
}

TEST_F(NavMeshAgentTest, AgentsOfARemovedSurfaceLeaveTheMeshAndReturn) {
    NavMeshAgent* a = Agent(Vector3(0, 0, 0));
    ASSERT_TRUE(a->isOnNavMesh());
    surface->SetEnabled(false);
    // Leaving the mesh is visible without a step, whereas the return is checked only after half a
    // second of stepping.
    EXPECT_FALSE(a->isOnNavMesh());
    world.StepSeconds(0.5f);
    surface->SetEnabled(true);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(a->isOnNavMesh());
    // Rebuilding a surface puts its agents back on the new mesh.
    surface->BuildNavMesh();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination(Vector3(2, 0, 0)));
}

// The navigation step lies between Update and LateUpdate.
TEST_F(NavMeshAgentTest, MovesBetweenUpdateAndLateUpdate) {
    // Samples the watched position in both callbacks of a frame. The watched pointer must be set
    // before the first step, since Update dereferences it unchecked.
    struct Probe : Component {
        Transform* watched = nullptr;
        Vector3 inUpdate{0.f}, inLate{0.f};
        void Update() override { inUpdate = watched->position(); }
        void LateUpdate() override { inLate = watched->position(); }
    };
    NavMeshAgent* a = Agent(Vector3(-5, 0, 0));
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    probe->watched = &a->transform();
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
    world.StepSeconds(0.5f);
    Vector3 lastLate = probe->inLate;
    for (int f = 0; f < 10; ++f) {
        world.Step(1 / 60.f);
        // Update must still see the position of the last LateUpdate, and LateUpdate one that is at
        // least 0.01 further on. At 60 steps a second that is a speed above 0.6, which the half
        // second of walking beforehand allows for.
        EXPECT_EQ(probe->inUpdate, lastLate);
        EXPECT_GT(probe->inLate.x, probe->inUpdate.x + 0.01f);
        lastLate = probe->inLate;
    }
}

TEST_F(NavMeshAgentTest, DestroyedWhileWalkingLeavesTheOthersWalking) {
    NavMeshAgent* a = Agent(Vector3(-5, 0, 0), "A");
    NavMeshAgent* b = Agent(Vector3(-5, 0, 2), "B");
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
    ASSERT_TRUE(b->SetDestination(Vector3(5, 0, 2)));
    world.StepSeconds(0.5f);
    // Destroyed in the middle of its path, so the following steps must cope with one agent
    // vanishing from among those being moved.
    Destroy(&a->gameObject());
    ASSERT_TRUE(StepUntil(world, [&] { return !b->pathPending() && b->remainingDistance() == 0.f; }, 10.f));
    EXPECT_NEAR(b->transform().position().x, 5.f, 0.05f);
}

}  // namespace
}  // namespace engine
