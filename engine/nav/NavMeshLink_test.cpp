#include "engine/nav/NavMeshLink.h"

#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/support/NavTestScene.h"

namespace engine {
namespace {

using navtest::Agent;
using navtest::Floor;
using navtest::StepUntil;
using navtest::Surface;

// Two islands side by side with a gap between them, and a kerb one step too high to climb.
class NavMeshLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = Surface("Stop", 0.3f);
        Floor(surface, Vector3(-3.5f, 0, 0), 5.f, 6.f);  // walkable x -5.7 .. -1.3
        Floor(surface, Vector3(3.5f, 0, 0), 5.f, 6.f);   // walkable x 1.3 .. 5.7
        Floor(surface, Vector3(0, 0.6f, 10.f), 6.f, 3.f);  // the kerb, 0.6 up
        Floor(surface, Vector3(0, 0, 13.5f), 6.f, 4.f);    // the street below it
        ASSERT_TRUE(surface->BuildNavMesh());
        GameObject* go = GameObject::Create("Link");
        link = go->AddComponent<NavMeshLink>();
        link->startPoint = Vector3(-1.5f, 0, 0);
        link->endPoint = Vector3(1.5f, 0, 0);
    }

    NavMeshPathStatus PathStatus(const Vector3& from, const Vector3& to, int mask = NavMesh::AllAreas) {
        return NavMesh::CalculatePath(from, to, mask, path) ? path.status() : NavMeshPathStatus::PathInvalid;
    }

    bool PassesNear(float x, float z, float tolerance = 0.35f) const {
        for (const Vector3& c : path.corners())
            if (std::fabs(c.x - x) < tolerance && std::fabs(c.z - z) < tolerance) return true;
        return false;
    }

    World world;
    NavMeshSurface* surface = nullptr;
    NavMeshLink* link = nullptr;
    NavMeshPath path;
};

TEST_F(NavMeshLinkTest, SwitchingALinkOffAndOnChangesThePath) {
    const Vector3 a(-4, 0, 0), b(4, 0, 0);
    EXPECT_EQ(PathStatus(a, b), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(PassesNear(-1.5f, 0.f));
    EXPECT_TRUE(PassesNear(1.5f, 0.f));

    link->activated = false;
    EXPECT_EQ(PathStatus(a, b), NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners().back().x, -1.f);

    link->activated = true;
    EXPECT_EQ(PathStatus(a, b), NavMeshPathStatus::PathComplete);

    // A disabled component is no link at all; enabled again it is back.
    link->SetEnabled(false);
    EXPECT_EQ(PathStatus(a, b), NavMeshPathStatus::PathPartial);
    link->SetEnabled(true);
    EXPECT_EQ(PathStatus(a, b), NavMeshPathStatus::PathComplete);
    // The surface switched off and on again takes its links back.
    surface->SetEnabled(false);
    EXPECT_FALSE(NavMesh::CalculatePath(a, b, NavMesh::AllAreas, path));
    surface->SetEnabled(true);
    EXPECT_EQ(PathStatus(a, b), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshLinkTest, ReAimedEndsMoveThePath) {
    const Vector3 a(-4, 0, 2.f), b(4, 0, 2.f);
    ASSERT_EQ(PathStatus(a, b), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(PassesNear(-1.5f, 0.f));
    // The ends are rewritten in the link's frame...
    link->startPoint = Vector3(-1.5f, 0, 2.5f);
    link->endPoint = Vector3(1.5f, 0, 2.5f);
    ASSERT_EQ(PathStatus(a, b), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(PassesNear(-1.5f, 2.5f));
    EXPECT_FALSE(PassesNear(-1.5f, 0.f));
    // ...or the link's object moves.
    link->transform().SetPosition(Vector3(0, 0, -5.f));
    ASSERT_EQ(PathStatus(a, b), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(PassesNear(-1.5f, -2.5f));
    // Ends off the mesh connect nothing.
    link->transform().SetPosition(Vector3(0, 0, -50.f));
    EXPECT_EQ(PathStatus(a, b), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshLinkTest, OneWayAndAreaRestrictedLinks) {
    const Vector3 a(-4, 0, 0), b(4, 0, 0);
    link->bidirectional = false;
    EXPECT_EQ(PathStatus(a, b), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(PathStatus(b, a), NavMeshPathStatus::PathPartial);
    link->bidirectional = true;
    link->area = 21;
    EXPECT_EQ(PathStatus(a, b, NavMesh::AllAreas), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(PathStatus(a, b, 1 << 0), NavMeshPathStatus::PathPartial);
    EXPECT_EQ(PathStatus(a, b, (1 << 0) | (1 << 21)), NavMeshPathStatus::PathComplete);
    // Switching a link of a high area off and on keeps its area.
    link->activated = false;
    EXPECT_EQ(PathStatus(a, b, (1 << 0) | (1 << 21)), NavMeshPathStatus::PathPartial);
    link->activated = true;
    EXPECT_EQ(PathStatus(a, b, 1 << 0), NavMeshPathStatus::PathPartial);
    EXPECT_EQ(PathStatus(a, b, (1 << 0) | (1 << 21)), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshLinkTest, DownAKerbTooHighToStepAndBackUp) {
    const Vector3 kerb(0, 0.6f, 10.f), street(0, 0, 14.f);
    EXPECT_EQ(PathStatus(kerb, street), NavMeshPathStatus::PathPartial);
    GameObject* go = GameObject::Create("KerbLink");
    auto* down = go->AddComponent<NavMeshLink>();
    down->startPoint = Vector3(1.f, 0.6f, 11.f);
    down->endPoint = Vector3(1.f, 0.f, 12.f);
    EXPECT_EQ(PathStatus(kerb, street), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(PathStatus(street, kerb), NavMeshPathStatus::PathComplete);
}

// A bus door stands higher above the street than a step: the link's end is put on the mesh
// below it.
TEST_F(NavMeshLinkTest, EndsAboveTheMeshAreDroppedOntoIt) {
    link->startPoint = Vector3(-1.5f, 0.9f, 0);
    link->endPoint = Vector3(1.5f, 1.2f, 0.2f);
    EXPECT_EQ(PathStatus(Vector3(-4, 0, 0), Vector3(4, 0, 0)), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(PassesNear(1.5f, 0.2f));
    for (const Vector3& c : path.corners()) EXPECT_LT(c.y, 0.2f);
    // Higher than an agent is tall, it is not walkable from there.
    link->endPoint = Vector3(1.5f, 2.6f, 0.2f);
    EXPECT_EQ(PathStatus(Vector3(-4, 0, 0), Vector3(4, 0, 0)), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshLinkTest, AnAgentCrossesTheLink) {
    NavMeshAgent* agent = Agent(Vector3(-4, 0, 0), "Walker");
    ASSERT_TRUE(agent->SetDestination(Vector3(4, 0, 0)));
    bool crossed = false;
    float speedOnLink = 0.f;
    ASSERT_TRUE(StepUntil(
        world,
        [&] {
            if (agent->isOnOffMeshLink()) {
                crossed = true;
                speedOnLink = std::max(speedOnLink, glm::length(agent->velocity()));
            }
            return !agent->pathPending() && agent->remainingDistance() == 0.f;
        },
        15.f));
    EXPECT_TRUE(crossed);
    EXPECT_GT(speedOnLink, 0.5f);
    EXPECT_NEAR(Vec3::Distance(agent->transform().position(), Vector3(4, 0, 0)), 0.f, 0.12f);
}

TEST_F(NavMeshLinkTest, AWalkerHeadingForALinkSwitchedOffStopsShort) {
    NavMeshAgent* agent = Agent(Vector3(-5, 0, 0), "Walker", 1.5f);
    ASSERT_TRUE(agent->SetDestination(Vector3(4, 0, 0)));
    world.StepSeconds(0.5f);
    ASSERT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    link->activated = false;
    world.StepSeconds(6.f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(agent->transform().position().x, -1.f);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    // Switched on again, and told again, it goes over.
    link->activated = true;
    ASSERT_TRUE(agent->SetDestination(Vector3(4, 0, 0.1f)));
    ASSERT_TRUE(StepUntil(world, [&] { return !agent->pathPending() && agent->remainingDistance() == 0.f; }, 15.f));
    EXPECT_GT(agent->transform().position().x, 3.5f);
}

// A walker switched off half way over a link (it boarded) leaves no crossing behind for the
// next agent to finish: the next one stays where it was placed.
TEST_F(NavMeshLinkTest, AnAgentSwitchedOffOnTheLinkLeavesNoCrossingToTheNext) {
    NavMeshAgent* boarder = Agent(Vector3(-4, 0, 0), "Boarder");
    ASSERT_TRUE(boarder->SetDestination(Vector3(4, 0, 0)));
    ASSERT_TRUE(StepUntil(world, [&] { return boarder->isOnOffMeshLink(); }, 10.f));
    boarder->SetEnabled(false);
    NavMeshAgent* next = Agent(Vector3(-4, 0, 2), "Next");
    world.StepSeconds(2.f);
    EXPECT_LT(Vec3::Distance(next->transform().position(), Vector3(-4, 0, 2)), 0.1f)
        << "at " << next->transform().position().x << ", " << next->transform().position().z;
    EXPECT_FALSE(next->isOnOffMeshLink());
    // Switched on again it is an agent like any other.
    boarder->SetEnabled(true);
    ASSERT_TRUE(boarder->SetDestination(Vector3(4, 0, -2)));
    ASSERT_TRUE(StepUntil(world, [&] { return !boarder->pathPending() && boarder->remainingDistance() == 0.f; }, 15.f));
    EXPECT_GT(boarder->transform().position().x, 3.5f);
}

// Re-aiming links every frame (a stop follows its bus) leaves walkers elsewhere undisturbed.
TEST_F(NavMeshLinkTest, ReAimingEveryFrameKeepsOtherWalkersOnCourse) {
    NavMeshAgent* agent = Agent(Vector3(2, 0, -2.5f), "Walker", 1.f);
    ASSERT_TRUE(agent->SetDestination(Vector3(5, 0, 2.5f)));
    float z = 0.f;
    ASSERT_TRUE(StepUntil(
        world,
        [&] {
            z = z > 2.f ? -2.f : z + 0.05f;
            link->startPoint.z = z;
            link->endPoint.z = z;
            return !agent->pathPending() && agent->remainingDistance() == 0.f;
        },
        10.f));
    EXPECT_NEAR(Vec3::Distance(agent->transform().position(), Vector3(5, 0, 2.5f)), 0.f, 0.12f);
}

}  // namespace
}  // namespace engine
