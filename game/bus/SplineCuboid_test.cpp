/*
 * Tests the ribbon mesh and the sampler that feeds it, using short straight splines whose corners
 * can be worked out by hand. The fixture holds one container, and Ribbon builds an object with a
 * sampler, a mesh filter and a cuboid that follows it, so the mesh is ready when the call returns.
 * The tests then read corners, indices, normals and texture coordinates, and finally check which
 * spline changes cause a rebuild.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/geom/SplineContainer.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/SplineCuboid.h"
#include "game/bus/SplineSampler.h"

using namespace engine;
using Splines::SplineCuboid;
using Splines::SplineSampler;

namespace {

// world comes before container because the container's object is created while the members are
// initialised.
struct SplineCuboidTest : testing::Test {
    World world;
    SplineContainer* container = GameObject::Create("Track")->AddComponent<SplineContainer>();

    // A ribbon 2 wide and 1 deep along the container, built as a scene builds it.
    SplineCuboid* Ribbon(int resolution, bool upper = true, bool left = false, bool right = false, bool lower = false,
                         Vector3 position = Vector3(0.f)) {
        // The sampler and the filter are added before the cuboid, which takes pointers to both and
        // uses them as soon as it samples and builds.
        BuildScope scope;
        auto ribbon = engine::Make("Ribbon").At(position);
        auto* sampler = ribbon.Add<SplineSampler>([&](SplineSampler& s) {
            s.splineContainer = container;
            s.width = 2.f;
            s.height = 1.f;
        });
        auto* filter = ribbon.Add<MeshFilter>();
        ribbon.With<MeshRenderer>();
        return ribbon.Add<SplineCuboid>([&](SplineCuboid& c) {
            c.resolution = resolution;
            c.splineSampler = sampler;
            c.meshFilter = filter;
            c.upper = upper;
            c.left = left;
            c.right = right;
            c.lower = lower;
        });
    }
    // A sampler with no container set, for tests that call it without a ribbon.
    SplineSampler* Sampler() { return engine::Make("Sampler").Add<SplineSampler>(); }
    // Needs a ribbon whose mesh has been built, since the shared pointer is dereferenced
    // unchecked.
    static const Mesh& MeshOf(SplineCuboid* c) { return *c->meshFilter->sharedMesh(); }
};

// Worked out from the index order, not from the stored normals, so it tests the winding itself:
// swapping two indices of a triangle turns the result round.
Vector3 Normal(const Mesh& m, int triangle) {
    const auto& v = m.vertices();
    const auto& t = m.GetTriangles(0);
    const Vector3 a = v[t[3 * triangle]], b = v[t[3 * triangle + 1]], c = v[t[3 * triangle + 2]];
    return Vec3::Normalized(glm::cross(b - a, c - a));
}

void ExpectVec(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(SplineCuboidTest, ResolutionFourSamplesFivePointsAndBuildsFourFacesPerSegment) {
    container->AddSpline(Spline::Linear({Vector3(0, 0, 0), Vector3(0, 0, 10)}));
    SplineCuboid* c = Ribbon(4, true, true, true, true);
    // An ASSERT, since the loop below indexes five entries of the lists.
    ASSERT_EQ(c->_vertsP1.size(), 5u);
    const float zs[] = {0.f, 2.5f, 5.f, 7.5f, 10.f};
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        // Along +Z with up +Y the side vector is tangent x up = -X: p1 on the left, p2 on the right.
        ExpectVec(c->_vertsP1[j], Vector3(-1, 0, zs[j]));
        ExpectVec(c->_vertsP2[j], Vector3(1, 0, zs[j]));
        ExpectVec(c->_vertsP3[j], Vector3(-1, -1, zs[j]));
        ExpectVec(c->_vertsP4[j], Vector3(1, -1, zs[j]));
    }
    const Mesh& m = MeshOf(c);
    // 4 segments with 4 faces of 4 vertices make 64 vertices, and 6 indices for each of the 16
    // quads make 96.
    EXPECT_EQ(m.vertexCount(), 64);
    EXPECT_EQ(m.indexCount(), 96);
    EXPECT_EQ(m.uv().size(), 64u);
    // Each face's own normal, outward: top, left (-X), right (+X), bottom, for every segment.
    ASSERT_EQ(m.normals().size(), 64u);
    const Vector3 faces[] = {{0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}};
    for (int v = 0; v < 64; ++v) {
        SCOPED_TRACE(v);
        // v / 4 is the quad and the remainder by 4 its face. Vertex 22 is in quad 5, which is face
        // 1, the left side of the second segment.
        ExpectVec(m.normals()[static_cast<std::size_t>(v)], faces[(v / 4) % 4]);
    }
}

TEST_F(SplineCuboidTest, EveryFaceWindsOutwardOnASmallSpline) {
    container->AddSpline(Spline::Linear({Vector3(0, 0, 0), Vector3(0, 0, 4)}));
    SplineCuboid* c = Ribbon(2, true, true, true, true);
    const Mesh& m = MeshOf(c);
    ASSERT_EQ(m.vertexCount(), 32);
    ASSERT_EQ(m.indexCount(), 48);
    // The first segment's quads: top, left, right, bottom, 4 vertices each.
    const std::vector<std::uint32_t> firstSegment = {
        0, 2, 3, 3, 1, 0,     // top
        4, 5, 7, 7, 6, 4,     // left, flipped
        8, 10, 11, 11, 9, 8,  // right
        12, 13, 15, 15, 14, 12,  // bottom, flipped
    };
    const auto& tris = m.GetTriangles(0);
    // The first 24 indices are one segment: 4 faces with 6 indices each.
    EXPECT_EQ(std::vector<std::uint32_t>(tris.begin(), tris.begin() + 24), firstSegment);
    EXPECT_EQ(tris[24], 16u);  // the second segment starts at 4 faces x 4 vertices
    const Vector3 outward[] = {Vec3::up, Vec3::left, Vec3::right, Vec3::down};
    for (int segment = 0; segment < 2; ++segment)
        for (int face = 0; face < 4; ++face)
            for (int half = 0; half < 2; ++half) {
                SCOPED_TRACE(testing::Message() << "segment " << segment << " face " << face);
                // A segment has 8 triangles, 2 for each face. Segment 1, face 2, half 1 is
                // triangle 8 + 4 + 1 = 13.
                ExpectVec(Normal(m, segment * 8 + face * 2 + half), outward[face]);
            }
}

TEST_F(SplineCuboidTest, OnlyTheTopFaceAddsOneQuadPerSegment) {
    // Three knots make two unequal curves, yet the number of quads follows the resolution alone,
    // because sampling runs over the spline as a whole.
    container->AddSpline(Spline::Linear({Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(9, 0, 0)}));
    for (int res : {1, 3, 7}) {
        SCOPED_TRACE(res);
        SplineCuboid* c = Ribbon(res);
        EXPECT_EQ(MeshOf(c).vertexCount(), 4 * res);
        EXPECT_EQ(MeshOf(c).indexCount(), 6 * res);
        // Each quad has two triangles, hence 2 * res. The bound just below 1 leaves room for
        // rounding.
        for (int t = 0; t < 2 * res; ++t) EXPECT_GT(Normal(MeshOf(c), t).y, 0.99f);
        Destroy(&c->gameObject());
    }
}

TEST_F(SplineCuboidTest, TextureCoordinatesRunAlongEachSplineByDistanceInLocalUnits) {
    container->AddSpline(Spline::Linear({Vector3(0, 0, 0), Vector3(0, 0, 10)}));
    container->AddSpline(Spline::Linear({Vector3(5, 0, 0), Vector3(5, 0, 4)}));
    // The ribbon stands at x = 100 while the track stays at the origin, so world and local corners
    // differ by 100.
    SplineCuboid* c = Ribbon(10, true, false, false, false, Vector3(100, 0, 0));
    const Mesh& m = MeshOf(c);
    ASSERT_EQ(m.vertexCount(), 2 * 10 * 4);
    // The first spline's 10 quads use vertices 0 to 39. The last quad is 36 to 39, and its end
    // section is 38 and 39.
    const auto& uv = m.uv();
    // First spline: the last quad ends at (10, 0) and (10, 1).
    EXPECT_NEAR(uv[38].x, 10.f, 1e-4f);
    EXPECT_EQ(uv[38].y, 0.f);
    EXPECT_NEAR(uv[39].x, 10.f, 1e-4f);
    EXPECT_EQ(uv[39].y, 1.f);
    // The second spline starts again at 0 and ends at its own length.
    EXPECT_EQ(uv[40], Vector2(0.f, 0.f));
    EXPECT_EQ(uv[41], Vector2(0.f, 1.f));
    // Vertex 79 is the last of all, at the end of the second spline, which is 4 long.
    EXPECT_NEAR(uv[79].x, 4.f, 1e-4f);
    // Vertices are in the ribbon object's own space, wherever it stands.
    ExpectVec(m.vertices()[0], Vector3(-101, 0, 0));
    // The second spline runs at x = 5, so its left corner is at 4 in the world and at 4 - 100 =
    // -96 in the ribbon's space.
    ExpectVec(m.vertices()[40], Vector3(-96, 0, 0));
    // The first spline takes 10 * 6 = 60 indices, so entry 60 is the second spline's first,
    // pointing at vertex 40.
    EXPECT_EQ(m.GetTriangles(0)[60], 40u);
}

TEST_F(SplineCuboidTest, ATangentAlongTheUpVectorCollapsesTheSection) {
    // Straight up, with the knots' up vector also straight up.
    container->AddSpline(Spline::Linear({Vector3(0, 0, 0), Vector3(0, 3, 0)}));
    auto* sampler = Sampler();
    sampler->splineContainer = container;
    sampler->width = 2.f;
    sampler->height = 1.f;
    Vector3 p1, p2, p3, p4;
    // The cross product of parallel vectors is zero, so the width has no direction and both upper
    // corners fall on the spline's midpoint at y = 1.5. The height of 1 still puts the lower pair
    // at 0.5.
    sampler->SampleSplineWidthAndHeight(0, 0.5f, p1, p2, p3, p4);
    ExpectVec(p1, Vector3(0, 1.5f, 0));
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(p3, p4);
    ExpectVec(p3, Vector3(0, 0.5f, 0));
}

TEST_F(SplineCuboidTest, SamplerWithoutAContainerGivesZeroCornersAndNoSplines) {
    auto* sampler = Sampler();
    // The corners start at 1 so that zeros afterwards prove the sampler wrote them.
    Vector3 p1(1), p2(1), p3(1), p4(1);
    sampler->SampleSplineWidthAndHeight(0, 0.3f, p1, p2, p3, p4);
    EXPECT_EQ(p1, Vector3(0.f));
    EXPECT_EQ(p4, Vector3(0.f));
    // Opened after the sampling call, so the single error counted comes from NumSplines.
    LogCapture log;
    EXPECT_EQ(sampler->NumSplines(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SplineCuboidTest, ZeroOrNegativeResolutionBuildsAnEmptyMesh) {
    container->AddSpline(Spline::Linear({Vector3(0, 0, 0), Vector3(0, 0, 10)}));
    SplineCuboid* zero = Ribbon(0, true, true, true, true);
    EXPECT_EQ(zero->_vertsP1.size(), 1u);  // the end sample alone
    // One sample makes no segment, so even with all four faces on there is nothing to join.
    EXPECT_EQ(MeshOf(zero).vertexCount(), 0);
    // Opened before the ribbon is made, because the error is logged while it builds. Sampling can
    // happen more than once on the way, so the count is checked as at least 1.
    LogCapture log;
    SplineCuboid* negative = Ribbon(-1, true, true, true, true);
    EXPECT_EQ(MeshOf(negative).vertexCount(), 0);
    EXPECT_EQ(MeshOf(negative).indexCount(), 0);
    EXPECT_GE(log.Count(LogLevel::Error), 1);
}

TEST_F(SplineCuboidTest, AnySplineChangeRebuildsAlsoWhileDisabledButNotOnceDestroyed) {
    Spline& track = container->AddSpline(Spline::Linear({Vector3(0, 0, 0), Vector3(0, 0, 10)}));
    SplineCuboid* c = Ribbon(2);
    // Holding the old mesh keeps it alive, so a new one cannot get the same address and the
    // pointer comparison can be relied on.
    std::shared_ptr<Mesh> before = c->meshFilter->sharedMesh();
    // Knot 1 is the end of the track, so the last sample must follow it to z = 20.
    track.SetKnot(1, BezierKnot(Vector3(0, 0, 20)));
    ASSERT_NE(c->meshFilter->sharedMesh(), before);
    EXPECT_NEAR(c->_vertsP1.back().z, 20.f, 1e-4f);

    // A spline of another container also counts.
    SplineContainer* other = GameObject::Create("Other")->AddComponent<SplineContainer>();
    before = c->meshFilter->sharedMesh();
    // The change event is shared by all splines and the ribbon does not ask which one changed, so
    // this rebuilds it although its own track is untouched.
    other->AddSpline(Spline::Linear({Vector3(0), Vector3(1, 0, 0)})).SetKnot(1, BezierKnot(Vector3(2, 0, 0)));
    EXPECT_NE(c->meshFilter->sharedMesh(), before);

    // Disabling drops one of the two subscriptions; the other still rebuilds.
    c->SetEnabled(false);
    before = c->meshFilter->sharedMesh();
    track.SetKnot(1, BezierKnot(Vector3(0, 0, 30)));
    EXPECT_NE(c->meshFilter->sharedMesh(), before);
    EXPECT_NEAR(c->_vertsP1.back().z, 30.f, 1e-4f);

    // Copied before the destruction because c must not be used afterwards. The reference reads as
    // empty once the filter is gone.
    Ref<MeshFilter> filter = c->meshFilter;
    // Immediate destruction takes the ribbon away before the next knot change, with no world step
    // between.
    world.DestroyImmediate(&c->gameObject());
    track.SetKnot(1, BezierKnot(Vector3(0, 0, 40)));  // no call into the destroyed ribbon
    EXPECT_FALSE(filter);
}

}  // namespace
