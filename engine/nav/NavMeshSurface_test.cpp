/*
 * Builds small scenes of boxes and checks the resulting meshes through the static NavMesh queries,
 * mostly by sampling points that must or must not be walkable. Most tests call BuildNavMesh
 * directly and never step the world; two rely on a world step to trigger the build. Expected sizes
 * allow for erosion by the agent radius and for voxel rounding, so the areas and positions are
 * compared with tolerances.
 */
#include "engine/nav/NavMeshSurface.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/NavTestScene.h"

namespace engine {
namespace {

using navtest::Box;
using navtest::Floor;
using navtest::Surface;

// Sums the surface area of the triangles with one area index. Entry i of `areas` belongs to the
// three indices starting at 3 * i, and half the length of the cross product of two edges is the
// area of a triangle.
float AreaOf(const NavMeshTriangulation& t, int area) {
    float sum = 0.f;
    for (std::size_t i = 0; i < t.areas.size(); ++i) {
        if (t.areas[i] != area) continue;
        const Vector3& a = t.vertices[static_cast<std::size_t>(t.indices[3 * i])];
        const Vector3& b = t.vertices[static_cast<std::size_t>(t.indices[3 * i + 1])];
        const Vector3& c = t.vertices[static_cast<std::size_t>(t.indices[3 * i + 2])];
        sum += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return sum;
}

class NavMeshSurfaceTest : public ::testing::Test {
protected:
    World world;
};

// The floor spans x from -3 to 3 and z from -2 to 2. With a radius of 0.3 the mesh should end near
// 2.7 and 1.7; the limits of 2.75 and 1.75 leave 0.05 for voxel rounding. An upward normal has a
// positive y in the cross product.
TEST_F(NavMeshSurfaceTest, FloorBuildsUpwardTrianglesInsetByTheRadius) {
    NavMeshSurface* s = Surface("S", 0.3f);
    Floor(s, Vector3(0, 0, 0), 6.f, 4.f);
    ASSERT_TRUE(s->BuildNavMesh());
    NavMeshTriangulation t = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(t.areas.empty());
    ASSERT_EQ(t.indices.size(), 3 * t.areas.size());
    for (std::size_t i = 0; i < t.areas.size(); ++i) {
        const Vector3& a = t.vertices[static_cast<std::size_t>(t.indices[3 * i])];
        const Vector3& b = t.vertices[static_cast<std::size_t>(t.indices[3 * i + 1])];
        const Vector3& c = t.vertices[static_cast<std::size_t>(t.indices[3 * i + 2])];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.f) << "triangle " << i << " faces down";
        for (const Vector3* v : {&a, &b, &c}) {
            EXPECT_NEAR(v->y, 0.f, 0.15f);
            EXPECT_LE(std::fabs(v->x), 3.f - 0.25f);
            EXPECT_LE(std::fabs(v->z), 2.f - 0.25f);
        }
    }
    // Eroded by the radius: about (6 - 0.6) x (4 - 0.6), give or take a voxel at each edge.
    EXPECT_NEAR(AreaOf(t, 0), 5.4f * 3.4f, 1.5f);
    // The inside of the slab (0.2 m high) is no room to walk in.
    NavMeshHit hit;
    // The query starts at half the slab's depth, so a mesh built inside it would be nearer than
    // the top and give a y near -0.1 or below.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, -0.1f, 0), hit, 1.f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.f, 0.15f);
}

TEST_F(NavMeshSurfaceTest, ModifiersSetAreasIgnoreAndBlock) {
    NavMeshSurface* s = Surface("S", 0.3f, 3);
    Floor(s, Vector3(0, 0, 0), 8.f, 4.f);
    // A higher index laid over part of the floor wins where they overlap.
    Box(&s->transform(), Vector3(2.f, -0.05f, 0), Vector3(3.f, 0.1f, 3.f), 20, "Mark");
    // A blocking box: neither its top nor the floor under it is walkable.
    Box(&s->transform(), Vector3(-2.5f, 0.5f, 0), Vector3(1.f, 1.f, 1.f), NavAreas::NotWalkable, "Seat");
    // Ignored geometry leaves no trace.
    GameObject* ignored = Box(&s->transform(), Vector3(0.f, 1.f, 0), Vector3(1.f, 2.f, 1.f), -1, "Ghost");
    ignored->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
    ASSERT_TRUE(s->BuildNavMesh());

    NavMeshTriangulation t = NavMesh::CalculateTriangulation();
    std::set<int> areas(t.areas.begin(), t.areas.end());
    // Only the floor's 3 and the mark's 20 may appear: the blocking seat and the ignored box add
    // no area of their own.
    EXPECT_EQ(areas, (std::set<int>{3, 20}));
    EXPECT_NEAR(AreaOf(t, 20), 3.f * 3.f, 1.2f);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(2.f, 0, 0), hit, 0.2f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 20);
    // The ignored box would have stood right here, from the floor up to 2 m. The reach of 0.2
    // stops short of the mark, which begins at x = 0.5, so area 3 is the only right answer.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0.f, 0, 0), hit, 0.2f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 3);
    // The seat fills y from 0 to 1, so this tries its top and the next line the floor beneath it.
    // Both must fail within 0.3 m.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(-2.5f, 1.f, 0), hit, 0.3f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(-2.5f, 0.f, 0), hit, 0.3f, NavMesh::AllAreas));
}

// The three floors lie 10 m apart, so a reach of 0.5 m can't find a neighbour by mistake. The mask
// has every bit but 9 set, which drops the third floor by layer, while the second is dropped for
// being inactive.
TEST_F(NavMeshSurfaceTest, InactiveAndOtherLayerGeometryIsLeftOut) {
    NavMeshSurface* s = Surface("S", 0.3f);
    s->layerMask = ~(1 << 9);
    Floor(s, Vector3(0, 0, 0), 4.f, 4.f);
    Floor(s, Vector3(10, 0, 0), 4.f, 4.f)->SetActive(false);
    Floor(s, Vector3(20, 0, 0), 4.f, 4.f)->SetLayer(9);
    ASSERT_TRUE(s->BuildNavMesh());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.5f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(10, 0, 0), hit, 0.5f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(20, 0, 0), hit, 0.5f, NavMesh::AllAreas));
}

// Even a 100 m search must fail, which shows that the surface left nothing behind in the system,
// not just a false return value.
TEST_F(NavMeshSurfaceTest, NothingToBuildWarnsAndLeavesNoMesh) {
    LogCapture log;
    NavMeshSurface* s = Surface("Empty");
    EXPECT_FALSE(s->BuildNavMesh());
    EXPECT_FALSE(s->hasNavMesh());
    EXPECT_TRUE(log.Contains("Empty", LogLevel::Warning));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0), hit, 100.f, NavMesh::AllAreas));
}

// Nothing calls BuildNavMesh here; the first step has to do it.
TEST_F(NavMeshSurfaceTest, BuiltWhenTheSceneStarts) {
    NavMeshSurface* s = Surface("S");
    Floor(s, Vector3(0, 0, 0), 4.f, 4.f);
    EXPECT_FALSE(s->hasNavMesh());
    world.Step(1 / 60.f);
    EXPECT_TRUE(s->hasNavMesh());
}

// A walker made before its surface in the same scene asks for a path in its Start, which runs
// before the surface's: the surface is built for it then.
TEST_F(NavMeshSurfaceTest, AWalkerStartingBeforeItsSurfaceStillFindsIt) {
    // Asks for its path in Start and keeps the answer, so the test can tell a refused request from
    // a walk that went wrong later.
    struct GoThere : Component {
        NavMeshAgent* agent = nullptr;
        bool asked = false;
        void Start() override { asked = agent->SetDestination(Vector3(1.5f, 0, 1.5f)); }
    };
    GoThere* walker = nullptr;
    NavMeshSurface* s = nullptr;
    {
        // The walker and its agent are created before the surface, which gives the order that this
        // test is about.
        BuildScope scope;
        GameObject* go = GameObject::Create("Walker");
        go->transform().SetPosition(Vector3(-1.5f, 0, -1.5f));
        walker = go->AddComponent<GoThere>();
        walker->agent = go->AddComponent<NavMeshAgent>();
        s = Surface("Late");
        Floor(s, Vector3(0, 0, 0), 4.f, 4.f);
    }
    world.Step(1 / 60.f);
    EXPECT_TRUE(walker->asked);
    EXPECT_TRUE(s->hasNavMesh());
    world.StepSeconds(3.f);
    // The way from (-1.5, -1.5) to (1.5, 1.5) is about 4.24 m, so the walker needs an average of
    // at least 1.4 m/s to arrive in the three seconds.
    EXPECT_NEAR(Vec3::Distance(walker->transform().position(), Vector3(1.5f, 0, 1.5f)), 0.f, 0.12f);
}

// The ends of the path sit 1 m inside a 120 m strip, clear of the eroded border. A complete status
// proves that neighbouring tiles are connected, since one broken seam would leave the path
// partial.
TEST_F(NavMeshSurfaceTest, LongStripSpansManyTilesThatJoin) {
    NavMeshSurface* s = Surface("Kerb", 0.3f);
    Floor(s, Vector3(0, 0, 0), 120.f, 2.f);
    ASSERT_TRUE(s->BuildNavMesh());
    ASSERT_GT(s->data()->tileCount(), 10);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-59, 0, 0), Vector3(59, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners().back().x, 59.f, 0.2f);
}

// The second surface has area 7, so the set of areas tells which surfaces are visible.
TEST_F(NavMeshSurfaceTest, DisablingASurfaceHidesItAndEnablingShowsItAgain) {
    NavMeshSurface* a = Surface("A");
    Floor(a, Vector3(0, 0, 0), 4.f, 4.f);
    NavMeshSurface* b = Surface("B");
    Floor(b, Vector3(50, 0, 0), 4.f, 4.f, 7);
    ASSERT_TRUE(a->BuildNavMesh());
    ASSERT_TRUE(b->BuildNavMesh());
    const auto v0 = NavMesh::triangulationVersion();
    std::set<int> both;
    for (int x : NavMesh::CalculateTriangulation().areas) both.insert(x);
    EXPECT_EQ(both, (std::set<int>{0, 7}));

    b->SetEnabled(false);
    EXPECT_NE(NavMesh::triangulationVersion(), v0);
    for (int x : NavMesh::CalculateTriangulation().areas) EXPECT_EQ(x, 0);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(50, 0, 0), hit, 1.f, NavMesh::AllAreas));
    // No rebuild is called: disabling keeps the mesh in the surface, and enabling registers it
    // again.
    b->SetEnabled(true);
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(50, 0, 0), hit, 1.f, NavMesh::AllAreas));
}

// Colliders are solid: a big box standing on the floor has a walkable top but no walkable
// room inside it; triggers and disabled colliders are not geometry.
TEST_F(NavMeshSurfaceTest, CollidersAreSolidTriggersAndDisabledOnesDoNotCount) {
    // The kiosk fills x and z from 0.5 to 4.5 and y from 0 to 3. The trigger and the disabled box
    // would each cover 3 x 3 m of floor around their sample points if they counted.
    GameObject* root = GameObject::Create("Street");
    auto* s = root->AddComponent<NavMeshSurface>();
    s->agentRadius = 0.3f;
    s->voxelSize = 0.1f;
    auto box = [&](const Vector3& center, const Vector3& size) {
        GameObject* go = GameObject::Create("Box", &root->transform());
        go->transform().SetPosition(center);
        go->transform().SetLocalScale(size);
        return go->AddComponent<BoxCollider>();
    };
    box(Vector3(0, -0.1f, 0), Vector3(12.f, 0.2f, 12.f));
    box(Vector3(2.5f, 1.5f, 2.5f), Vector3(4.f, 3.f, 4.f));                // a kiosk
    box(Vector3(-3.f, 1.f, -3.f), Vector3(3.f, 2.f, 3.f))->SetIsTrigger(true);  // a trigger volume
    box(Vector3(-3.f, 1.f, 3.f), Vector3(3.f, 2.f, 3.f))->SetEnabled(false);
    GameObject* ball = GameObject::Create("Ball", &root->transform());
    ball->transform().SetPosition(Vector3(-3.f, 0.5f, 0.f));
    ball->AddComponent<SphereCollider>();
    ASSERT_TRUE(s->BuildNavMesh());

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(2.5f, 3.f, 2.5f), hit, 0.3f, NavMesh::AllAreas)) << "kiosk roof";
    // From the middle of the kiosk the free floor is at least 2 m away and the roof 3 m up, so a
    // hit within 0.5 m could only be a mesh inside the box.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(2.5f, 0.f, 2.5f), hit, 0.5f, NavMesh::AllAreas)) << "inside the kiosk";
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(-3.f, 0.f, -3.f), hit, 0.2f, NavMesh::AllAreas)) << "under the trigger";
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(-3.f, 0.f, 3.f), hit, 0.2f, NavMesh::AllAreas)) << "disabled box";
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(-3.f, 0.f, 0.f), hit, 0.2f, NavMesh::AllAreas)) << "under the ball";
}

}  // namespace
}  // namespace engine
