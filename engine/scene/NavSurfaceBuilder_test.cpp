/*
 * Builds small navigation surfaces through the fluent builder and queries the resulting mesh. Each
 * test makes its own World, adds slabs, boxes or links, calls Build() and then asks NavMesh for
 * points or paths, so the queries depend on a successful build.
 */
#include "engine/scene/NavSurfaceBuilder.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurface.h"

using namespace engine;

TEST(NavSurfaceBuilder, SlabsAreasAndLinksBuildAWalkableSurface) {
    World world;
    constexpr int kStop = 4;
    auto s = MakeNavSurface("Street").AgentRadius(0.25f).Voxel(0.1f);
    // The slabs cover x -3..3 and 8..12; the link bridges the gap from edge to edge.
    s.Floor({0, 0, 0}, 6.f, 6.f).Floor({10, 0, 0}, 4.f, 4.f, kStop).Link({3, 0, 0}, {8, 0, 0}, 0.f, true);
    ASSERT_TRUE(s.Build());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.f, -1));
    EXPECT_EQ(hit.mask, 1 << 0);
    ASSERT_TRUE(NavMesh::SamplePosition({10, 0.5f, 0}, hit, 1.f, -1));
    EXPECT_EQ(hit.mask, 1 << kStop) << "the slab's modifier gives it the stop area";
    auto* link = s.surface()->GetComponentInChildren<NavMeshLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->worldEnd(), Vector3(8, 0, 0));
}

TEST(NavSurfaceBuilder, ANotWalkableBoxCutsAHole) {
    World world;
    auto s = MakeNavSurface("Bus").AgentRadius(0.25f).Voxel(0.1f);
    // The box is 3 deep, the same as the floor, so no strip is left to walk round it.
    s.Floor({0, 0, 0}, 10.f, 3.f).Box({0, 0.5f, 0}, {1.f, 1.f, 3.f}, NavAreas::NotWalkable, "Wall");
    ASSERT_TRUE(s.Build());
    NavMeshPath path;
    const bool found = NavMesh::CalculatePath({-3, 0, 0}, {3, 0, 0}, -1, path);
    // Either no path or an incomplete one passes.
    EXPECT_FALSE(found && path.status() == NavMeshPathStatus::PathComplete) << "the wall spans the floor";
    // Both ends lie on the same side of the wall, whose near face is at x -0.5.
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, 0}, {-2, 0, 0}, -1, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
}
