#include "game/frame/RandomNavMeshPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/geom/MeshFilter.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/NavSurfaceBuilder.h"

namespace Frame {
namespace {

using namespace engine;

constexpr int kFloor = 3;

bool InTriangle(const Vector3& p, int idx, float eps = 1e-4f) {
    const auto& tris = RandomNavMeshPoint::mesh.GetTriangles(0);
    const auto& v = RandomNavMeshPoint::mesh.vertices();
    const Vector3 A = v[tris[3 * static_cast<std::size_t>(idx)]];
    const Vector3 B = v[tris[3 * static_cast<std::size_t>(idx) + 1]];
    const Vector3 C = v[tris[3 * static_cast<std::size_t>(idx) + 2]];
    const Vector3 n = glm::cross(B - A, C - A);
    if (std::fabs(glm::dot(p - A, glm::normalize(n))) > eps) return false;  // on the plane
    const float area = glm::length(n);
    const float a = glm::length(glm::cross(B - p, C - p)), b = glm::length(glm::cross(C - p, A - p)),
                c = glm::length(glm::cross(A - p, B - p));
    return std::fabs(a + b + c - area) <= eps * std::max(1.f, area) * 10.f;
}

class RandomNavMeshPointTest : public ::testing::Test {
protected:
    void TearDown() override { RandomNavMeshPoint::SetRandomSource({}); }

    NavMeshSurface* Surface() { return MakeNavSurface("ShadowBus").AgentRadius(0.25f).Voxel(0.1f).DefaultArea(kFloor); }
    void Slab(NavMeshSurface* s, const Vector3& top, float sx, float sz, int area = -1) {
        NavFloor(&s->transform(), top, sx, sz, area);
    }
    void Create() { GameObject::Create("RandomPoints")->AddComponent<RandomNavMeshPoint>(); }

    /// Hand-made triangles in place of the mesh (the mesh stays cached while nothing changes).
    void UseTriangles(std::vector<Vector3> verts, std::vector<int> indices, std::vector<int> areas) {
        Create();
        RandomNavMeshPoint::nav = NavMeshTriangulation{verts, indices, areas};
        RandomNavMeshPoint::mesh.Clear();
        RandomNavMeshPoint::mesh.SetVertices(verts);
        RandomNavMeshPoint::mesh.SetTriangles(std::vector<std::uint32_t>(indices.begin(), indices.end()));
    }

    /// Feeds the next values asked for; past the script, the low end of each range.
    void Script(std::deque<std::function<float(float, float)>> values) {
        script = std::move(values);
        RandomNavMeshPoint::SetRandomSource([this](float lo, float hi) {
            ++draws;
            if (script.empty()) return lo;
            auto f = script.front();
            script.pop_front();
            return f(lo, hi);
        });
    }
    static std::function<float(float, float)> Value(float v) {
        return [v](float, float) { return v; };
    }

    World world;
    std::deque<std::function<float(float, float)>> script;
    int draws = 0;
};

// A draw at the total, or rounded just past it, falls in the last candidate; an area no
// triangle has gives the zero vector.
TEST_F(RandomNavMeshPointTest, DrawAtTotalPicksLast) {
    UseTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {3, 0, 0}, {4, 0, 0}, {4, 0, 2}, {6, 0, 0},
                  {9, 0, 0}, {9, 0, 1}, {10, 0, 0}},
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {kFloor, kFloor, 5, kFloor});
    const auto top = [](float, float hi) { return hi; };
    const auto pastTop = [](float, float hi) { return std::nextafter(hi, INFINITY); };
    for (const auto& r : {std::function<float(float, float)>(top), std::function<float(float, float)>(pastTop)}) {
        Script({r, Value(0.6f), Value(0.3f)});
        const Vector3 p = RandomNavMeshPoint::GetRandomPointOnNavMesh(kFloor);
        EXPECT_TRUE(InTriangle(p, 3)) << p.x << " " << p.z;
    }
    Script({Value(0.f), Value(0.6f), Value(0.3f)});
    EXPECT_TRUE(InTriangle(RandomNavMeshPoint::GetRandomPointOnNavMesh(kFloor), 0));
    EXPECT_EQ(RandomNavMeshPoint::GetRandomPointOnNavMesh(17), Vector3(0.f));
}

// P is the triangle's point when r2 <= r1, else its reflection through the middle of A-C.
TEST_F(RandomNavMeshPointTest, PointInsideTheTriangleForEveryDraw) {
    const Vector3 A(0, 0, 0), B(1, 0.5f, 2), C(3, 0.2f, 0);
    UseTriangles({A, B, C}, {0, 1, 2}, {kFloor});
    const std::pair<float, float> draws[] = {{0.7f, 0.2f}, {0.2f, 0.7f}, {0.5f, 0.5f}, {0, 0}, {1, 1}, {1, 0}, {0, 1}};
    for (auto [r1, r2] : draws) {
        Script({Value(r1), Value(r2)});
        const Vector3 p = RandomNavMeshPoint::GetRandomPointOnTriangle(0);
        const Vector3 raw = A + r1 * (B - A) + r2 * (C - B);
        const Vector3 expected = r2 <= r1 ? raw : A + C - raw;
        EXPECT_LT(Vec3::Distance(p, expected), 1e-5f) << r1 << " " << r2;
        EXPECT_TRUE(InTriangle(p, 0)) << r1 << " " << r2;
    }
    // With one candidate every draw lands in it.
    RandomNavMeshPoint::SetRandomSource({});
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(InTriangle(RandomNavMeshPoint::GetRandomPointOnNavMesh(kFloor), 0));
}

TEST_F(RandomNavMeshPointTest, TriangleAreasAndTheWholeMeshDraw) {
    UseTriangles({{0, 0, 0}, {0, 0, 4}, {3, 0, 0}, {5, 0, 0}, {5, 0, 0}, {6, 0, 0}}, {0, 1, 2, 3, 4, 5},
                 {kFloor, kFloor});
    EXPECT_FLOAT_EQ(RandomNavMeshPoint::GetTriangleArea(0), 6.f);
    EXPECT_EQ(RandomNavMeshPoint::GetTriangleArea(1), 0.f) << "a sliver is 0, not NaN";
    EXPECT_FLOAT_EQ(RandomNavMeshPoint::totalArea, 0.f) << "computed at creation from the mesh of then";
    RandomNavMeshPoint::totalArea = 6.f;
    Script({Value(6.f)});
    EXPECT_EQ(RandomNavMeshPoint::GetRandomTriangleOnNavMesh(), 0);
    UseTriangles({{0, 0, 0}}, {}, {});
    EXPECT_EQ(RandomNavMeshPoint::GetRandomTriangleOnNavMesh(), 0);
}

// Over a real mesh the draw is uniform by area: a floor three times as large gets three
// quarters of the points, and only floors of the asked area get any.
TEST_F(RandomNavMeshPointTest, UniformOverTheSurfaceOfOneArea) {
    NavMeshSurface* s = Surface();
    Slab(s, Vector3(0, 0, 0), 2.5f, 2.5f);   // 2 x 2 after the radius
    Slab(s, Vector3(6, 0, 0), 4.5f, 2.5f);   // 4 x 2
    Slab(s, Vector3(0, 0, 6), 4.5f, 4.5f, 9);  // another area
    ASSERT_TRUE(s->BuildNavMesh());
    Create();
    float smallArea = 0.f, largeArea = 0.f;
    const auto& nav = RandomNavMeshPoint::nav;
    for (std::size_t i = 0; i < nav.areas.size(); ++i) {
        if (nav.areas[i] != kFloor) continue;
        const float a = RandomNavMeshPoint::GetTriangleArea(static_cast<int>(i));
        if (nav.vertices[static_cast<std::size_t>(nav.indices[3 * i])].x < 2.f) smallArea += a;
        else largeArea += a;
    }
    ASSERT_NEAR(largeArea / smallArea, 2.f, 0.3f);
    Random::InitState(1234);
    int small = 0, large = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vector3 p = RandomNavMeshPoint::GetRandomPointOnNavMesh(kFloor);
        ASSERT_LT(p.z, 1.5f) << "a point of the other area";
        if (p.x < 2.f) ++small;
        else ++large;
    }
    EXPECT_NEAR(static_cast<float>(large) / 4000.f, largeArea / (smallArea + largeArea), 0.025f);
}

// Built at creation, and drawn again from the current mesh after a surface changes.
TEST_F(RandomNavMeshPointTest, FollowsTheCurrentNavigationMesh) {
    NavMeshSurface* s = Surface();
    Slab(s, Vector3(0, 0, 0), 3.f, 3.f);
    ASSERT_TRUE(s->BuildNavMesh());
    Create();
    const float total = RandomNavMeshPoint::totalArea;
    EXPECT_NEAR(total, 2.5f * 2.5f, 0.6f);
    EXPECT_EQ(RandomNavMeshPoint::GetRandomPointOnNavMesh(11), Vector3(0.f));

    NavMeshSurface* other = Surface();
    other->defaultArea = 11;
    Slab(other, Vector3(50, 0, 0), 3.f, 3.f);
    ASSERT_TRUE(other->BuildNavMesh());
    EXPECT_GT(RandomNavMeshPoint::GetRandomPointOnNavMesh(11).x, 48.f);
    EXPECT_EQ(RandomNavMeshPoint::totalArea, total) << "kept from creation";
    other->SetEnabled(false);
    EXPECT_EQ(RandomNavMeshPoint::GetRandomPointOnNavMesh(11), Vector3(0.f));
}

TEST_F(RandomNavMeshPointTest, ConnectedTrianglesAreThoseAPathReaches) {
    NavMeshSurface* s = Surface();
    Slab(s, Vector3(0, 0, 0), 4.f, 4.f);
    Slab(s, Vector3(8, 0, 0), 2.f, 2.f);  // an island
    ASSERT_TRUE(s->BuildNavMesh());
    Create();
    Random::InitState(99);
    for (int i = 0; i < 100; ++i) {
        const Vector3 p = RandomNavMeshPoint::GetConnectedPointOnNavMesh(Vector3(0, 0, 0));
        ASSERT_LT(p.x, 2.5f);
    }
    for (int i = 0; i < 30; ++i) ASSERT_GT(RandomNavMeshPoint::GetConnectedPointOnNavMesh(Vector3(8, 0, 0)).x, 6.5f);
    // From nowhere no triangle is reached: triangle 0.
    EXPECT_EQ(RandomNavMeshPoint::GetRandomConnectedTriangleOnNavMesh(Vector3(0, 30, 0)), 0);
}

// A search for a point meeting a condition ends after a bounded number of draws; when none
// meets it, the best draw is used (a 3 x 3 floor, the player in the middle,
// a point at least 10 away asked for).
TEST_F(RandomNavMeshPointTest, SearchesAreBounded) {
    NavMeshSurface* s = Surface();
    Slab(s, Vector3(0, 0, 0), 3.f, 3.f);
    ASSERT_TRUE(s->BuildNavMesh());
    Create();
    const Vector3 player(0, 0, 0);
    int calls = 0;
    Random::InitState(5);
    RandomNavMeshPoint::SetRandomSource([&](float lo, float hi) {
        ++calls;
        return Random::Range(lo, hi);
    });
    float farthest = 0.f;
    const Vector3 p = RandomNavMeshPoint::SearchRandomPointOnNavMesh(
        kFloor, [&](const Vector3& q) { return Vec3::Distance(q, player) >= 10.f; },
        [&](const Vector3& q) {
            farthest = std::max(farthest, Vec3::Distance(q, player));
            return Vec3::Distance(q, player);
        });
    EXPECT_EQ(calls, 3 * RandomNavMeshPoint::kMaxSearchDraws);
    EXPECT_FLOAT_EQ(Vec3::Distance(p, player), farthest);
    // The first draw that passes is taken at once.
    calls = 0;
    RandomNavMeshPoint::SearchRandomPointOnNavMesh(kFloor, [](const Vector3&) { return true; },
                                                   [](const Vector3&) { return 0.f; });
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace Frame
