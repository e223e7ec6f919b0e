/*
 * Checks the point, path and triangulation queries of NavMesh against small meshes made from box
 * floors. Each test lays floors under one or two surfaces, gets them built with BuildNavMesh or by
 * stepping the world, and then queries, so the geometry has to be in place before the build. The
 * expected positions follow from the floor sizes less the 0.3 m agent radius, which trims the
 * walkable edge. Where floors or surfaces must be told apart, the area bit in the hit does it.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/NavTestScene.h"

namespace engine {
namespace {

using navtest::Box;
using navtest::Floor;
using navtest::Surface;

class NavMeshQueryTest : public ::testing::Test {
protected:
    World world;
};

// The limit is a true 3D distance and includes its end, above a floor and beside its edge.
TEST_F(NavMeshQueryTest, SamplePositionAtItsDistanceLimit) {
    NavMeshSurface* s = Surface();
    Floor(s, Vector3(0, 0, 0), 4.f, 4.f);
    ASSERT_TRUE(s->BuildNavMesh());

    // The walkable edge lies near 1.7, so the second probe is about 1.5 m out sideways, and the
    // third is off a corner, where all three axes add to the distance.
    for (const Vector3 probe : {Vector3(0.3f, 1.5f, -0.2f), Vector3(3.2f, 0.1f, 0.f), Vector3(3.f, 0.8f, 2.5f)}) {
        NavMeshHit far;
        ASSERT_TRUE(NavMesh::SamplePosition(probe, far, 10.f, NavMesh::AllAreas));
        const float d = Vec3::Distance(probe, far.position);
        EXPECT_NEAR(far.distance, d, 1e-5f);
        ASSERT_GT(d, 0.05f);

        NavMeshHit hit;
        // For a distance of 1.5 m the limit is 0.015 mm too long here, enough to absorb float
        // rounding, and 0.15 mm too short in the failing call below.
        EXPECT_TRUE(NavMesh::SamplePosition(probe, hit, d * (1.f + 1e-5f), NavMesh::AllAreas)) << probe.x;
        EXPECT_TRUE(hit.hit);
        EXPECT_NEAR(Vec3::Distance(hit.position, far.position), 0.f, 1e-4f);
        // The hit still holds the success above, so this also shows that a miss resets it.
        EXPECT_FALSE(NavMesh::SamplePosition(probe, hit, d * (1.f - 1e-4f), NavMesh::AllAreas)) << probe.x;
        EXPECT_FALSE(hit.hit);
        EXPECT_TRUE(std::isinf(hit.distance));
    }
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 1, 0), hit, -1.f, NavMesh::AllAreas));
    // A huge limit is fine (the search box is clamped to the mesh).
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 1e6f, 0), hit, 1e9f, NavMesh::AllAreas));
}

// Areas past Detour's 16 flag bits, up to bit 31 (a negative int mask), filter exactly.
TEST_F(NavMeshQueryTest, AreaMasksAboveFifteen) {
    NavMeshSurface* s = Surface();
    Floor(s, Vector3(0, 0, 0), 3.f, 3.f, 17);
    Floor(s, Vector3(5, 0, 0), 3.f, 3.f, 31);
    Floor(s, Vector3(10, 0, 0), 3.f, 3.f, 1 + 16);  // same area as the first, other island
    Floor(s, Vector3(15, 0, 0), 3.f, 3.f, 2);
    ASSERT_TRUE(s->BuildNavMesh());

    struct Case {
        int mask;
        // Compared with zero, not tested for being positive, because 1 << 31 is negative as an
        // int.
        int expectMask;  // 0 = nothing within 20
    };
    // The probe stands on the area 31 floor. The area 17 floors begin about 3.8 m away and area 2
    // about 8.8 m, so 17 wins when a mask allows both.
    const Vector3 probe(5.f, 0.f, 0.f);
    const Case cases[] = {
        {1 << 31, 1 << 31},
        {1 << 17, 1 << 17},
        {1 << 2, 1 << 2},
        {(1 << 17) | (1 << 2), 1 << 17},
        {1 << 1, 0},
        {1 << 15, 0},
        {NavMesh::AllAreas, 1 << 31},
        {static_cast<int>(0xffffffffu & ~(1u << 31)), 1 << 17},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        const bool found = NavMesh::SamplePosition(probe, hit, 20.f, c.mask);
        EXPECT_EQ(found, c.expectMask != 0) << std::hex << c.mask;
        EXPECT_EQ(hit.mask, c.expectMask) << std::hex << c.mask;
    }
    // The same filter holds for paths: area 31 alone cannot reach the area 17 floor.
    NavMeshPath path;
    // Both ends stand on area 17, and the nearest area 31 polygon is farther off than
    // kOnMeshExtents reaches.
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(0.5f, 0, 0), 1 << 31, path));
    EXPECT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(0.5f, 0, 0), 1 << 17, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshQueryTest, CalculatePathCompletePartialInvalid) {
    NavMeshSurface* s = Surface();
    // An L-shaped walk and an island beyond a gap.
    Floor(s, Vector3(0, 0, 0), 6.f, 2.f);
    // This slab starts at z = 1, exactly where the first one ends, so the two join into one
    // walkable region.
    Floor(s, Vector3(2, 0, 4), 2.f, 6.f);
    Floor(s, Vector3(10, 0, 0), 2.f, 2.f);
    ASSERT_TRUE(s->BuildNavMesh());

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-2.5f, 0, 0), Vector3(2.f, 0, 6.5f), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners().size(), 3u) << "the path turns the corner";
    EXPECT_NEAR(Vec3::Distance(path.corners().front(), Vector3(-2.5f, 0, 0)), 0.f, 0.15f);
    EXPECT_NEAR(Vec3::Distance(path.corners().back(), Vector3(2.f, 0, 6.5f)), 0.f, 0.15f);

    // A partial path still returns true; only the status tells it from a complete one.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-2.5f, 0, 0), Vector3(10.f, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners().back().x, 3.f) << "ends on the reachable floor";

    // The path object still holds the partial result, so a failed call must also clear its
    // corners.
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3(-2.5f, 5.f, -20.f), Vector3(2.f, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(40.f, 0, 40.f), NavMesh::AllAreas, path));
}

TEST_F(NavMeshQueryTest, SeveralSurfacesAnswerTogether) {
    NavMeshSurface* street = Surface("Street", 0.3f, 4);
    Floor(street, Vector3(100, 0, 0), 20.f, 6.f);
    NavMeshSurface* bus = Surface("ShadowBus", 0.3f, 3);
    Floor(bus, Vector3(0, 0, 0), 2.5f, 10.f);
    // The floor shrinks to about 0.95 either side of the middle and the pole grows to 0.6, which
    // leaves a strip some 0.35 m wide to pass on each side.
    Box(&bus->transform(), Vector3(0, 0.5f, 0), Vector3(0.6f, 1.f, 0.6f), NavAreas::NotWalkable, "Pole");
    world.Step(1 / 60.f);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(95, 0.5f, 0), hit, 2.f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 4);
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0.5f, 0.5f, 3), hit, 2.f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 3);
    // Each surface is its own world: a path from the bus to the street cannot be complete.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0.5f, 0, 3), Vector3(100, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    // Around the pole on the bus floor.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -3), Vector3(0, 0, 3), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // Two corners would be a straight line through the pole.
    EXPECT_GT(path.corners().size(), 2u);

    const NavMeshTriangulation t = NavMesh::CalculateTriangulation();
    bool sawBus = false, sawStreet = false;
    for (std::size_t i = 0; i < t.areas.size(); ++i) {
        const Vector3& v = t.vertices[static_cast<std::size_t>(t.indices[3 * i])];
        if (t.areas[i] == 3) {
            sawBus = true;
            EXPECT_LT(std::fabs(v.x), 2.f);
        } else if (t.areas[i] == 4) {
            sawStreet = true;
            EXPECT_GT(v.x, 80.f);
        }
    }
    // Without these flags an empty triangulation would pass, since the loop would check nothing.
    EXPECT_TRUE(sawBus && sawStreet);
}

}  // namespace
}  // namespace engine
