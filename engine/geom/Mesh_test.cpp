/*
 * Checks box arithmetic, mesh validation and recalculation, the built-in shapes, and how filters
 * and renderers use meshes. The first tests work on plain values; the last two create a World
 * before their GameObjects, because enabling a renderer registers it with the current world.
 * Expected values are small enough to work out by hand, with tolerances where rotation or square
 * roots bring in rounding.
 */
#include "engine/geom/Mesh.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/MeshRenderer.h"

using namespace engine;

TEST(Bounds, MinMaxEncapsulateContainsIntersects) {
    // The arguments are centre and full size, so the extents are half of the second: 1, 2, 3
    // either side of (1, 2, 3) gives (0, 0, 0) to (2, 4, 6).
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    // Only x lies outside the box, so only min.x may move.
    b.Encapsulate(Vector3(-2, 1, 1));
    EXPECT_EQ(b.min(), Vector3(-2, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    // The box is closed: a point exactly on the max corner counts as inside.
    EXPECT_TRUE(b.Contains({2, 4, 6}));
    EXPECT_FALSE(b.Contains({2.01f, 4, 6}));

    struct Case {
        Bounds other;
        bool hits;
    } cases[] = {
        {Bounds::FromMinMax({2, 4, 6}, {3, 5, 7}), true},    // touching corner
        {Bounds::FromMinMax({2.1f, 0, 0}, {3, 1, 1}), false},
        {Bounds::FromMinMax({-1, -1, -1}, {10, 10, 10}), true},  // holds it
        {Bounds::FromMinMax({0, 5, 0}, {1, 6, 1}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(b.Intersects(c.other), c.hits) << c.other.center.x;

    Bounds u = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    // Encapsulating a box merges each axis separately: y takes -1 from the new box and keeps 1
    // from the old one.
    u.Encapsulate(Bounds::FromMinMax({5, -1, 0}, {6, 0, 2}));
    EXPECT_EQ(u.min(), Vector3(0, -1, 0));
    EXPECT_EQ(u.max(), Vector3(6, 1, 2));
}

TEST(Bounds, RayAndTransform) {
    Bounds b = Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1});
    float d = -1.f;
    // From z = -5 the ray enters through the face at z = -1, a distance of 4.
    EXPECT_TRUE(b.IntersectRay({0, 0, -5}, {0, 0, 1}, &d));
    EXPECT_FLOAT_EQ(d, 4.f);
    EXPECT_FALSE(b.IntersectRay({0, 3, -5}, {0, 0, 1}));
    EXPECT_FALSE(b.IntersectRay({0, 0, 5}, {0, 0, 1}));  // behind the origin
    // A ray that starts inside hits at distance 0; d still holds 4 from before, so this also shows
    // that it gets written.
    EXPECT_TRUE(b.IntersectRay({0, 0, 0}, {1, 0, 0}, &d));
    EXPECT_FLOAT_EQ(d, 0.f);

    // The matrix applies right to left: scale, then turn, then move. The half sizes become 2, 1, 1
    // before the turn, so x and z each reach (2 + 1) / sqrt 2, about 2.12.
    Matrix4x4 m = glm::translate(Matrix4x4(1.f), Vector3(10, 0, 0)) *
                  glm::mat4_cast(Quat::AngleAxis(45.f, Vec3::up)) * glm::scale(Matrix4x4(1.f), Vector3(2, 1, 1));
    Bounds w = b.Transformed(m);
    EXPECT_NEAR(w.center.x, 10.f, 1e-5f);
    // A 4 x 2 x 2 box turned 45 degrees spans (4 + 2) / sqrt 2 on X and Z.
    EXPECT_NEAR(w.extents.x, 3.f / std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(w.extents.z, w.extents.x, 1e-4f);
    EXPECT_NEAR(w.extents.y, 1.f, 1e-5f);
}

TEST(Mesh, TrianglesAreCheckedAgainstVertices) {
    Mesh m("m");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    LogCapture log;
    // Two indices do not make a triangle, and index 3 is one past the last of three vertices. Each
    // rejected call logs one error and leaves the index list empty.
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(m.indexCount(), 0);
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    EXPECT_EQ(m.bounds().max(), Vector3(1, 1, 0));

    // A second sub-mesh; triangles() gives all of them in order.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    // The second argument picks the sub-mesh. Sub-mesh 0 keeps its triangles through the
    // SetVertices call above, so both lists come back joined.
    EXPECT_TRUE(m.SetTriangles({1, 3, 2}, 1));
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.triangles(), (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
    // Asking for a sub-mesh that does not exist gives an empty list.
    EXPECT_TRUE(m.GetTriangles(5).empty());

    // Large meshes need 32-bit indices.
    std::vector<Vector3> many(70000, Vector3(0.f));
    m.SetVertices(many);
    // Cut to 16 bits, 69999 would become 4463 and 65536 would become 0, so reading 69999 back
    // proves the full width is kept.
    EXPECT_TRUE(m.SetTriangles({0, 69999, 65536}));
    EXPECT_EQ(m.GetTriangles(0)[1], 69999u);
}

TEST(Mesh, RecalculateNormalsAndBounds) {
    // Two triangles of a quad in the XZ plane, wound to face up, plus a vertex no triangle uses.
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {9, 9, 9}});
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::length(m.normals()[i] - Vec3::up), 0.f, 1e-6f) << i;
    // The unused vertex gets a zero normal, not NaN from normalising a zero sum, yet it still
    // counts towards the bounds.
    EXPECT_EQ(m.normals()[4], Vector3(0.f));
    EXPECT_EQ(m.bounds().max(), Vector3(9, 9, 9));

    // Changing positions drops channels that no longer fit.
    auto v0 = m.version();
    m.SetVertices({{0, 0, 0}});
    EXPECT_TRUE(m.normals().empty());
    EXPECT_GT(m.version(), v0);
    m.Clear();
    // With no vertices left, recalculating must give the default box.
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds(), Bounds());
}

TEST(Mesh, PrimitivesFaceOutwards) {
    // Grid shapes repeat the seam column, so 8 segments need 9 columns: the sphere has 9 * 7
    // vertices for 6 rings. The cube has 4 vertices for each of 6 faces, and a plane with 2
    // subdivisions has 3 * 3.
    struct Case {
        const char* name;
        std::shared_ptr<const Mesh> mesh;
        int vertices;
        Vector3 size;
    } cases[] = {
        {"cube", Mesh::CreateBox(), 24, {1, 1, 1}},
        {"sphere", Mesh::CreateSphere(0.5f, 8, 6), 9 * 7, {1, 1, 1}},
        {"capsule", Mesh::CreateCapsule(0.5f, 2.f, 8, 3), 9 * 8, {1, 2, 1}},
        {"cylinder", Mesh::CreateCylinder(0.5f, 2.f, 8), 18 + 2 * 9, {1, 2, 1}},
        {"plane", Mesh::CreatePlane({10, 10}, 2), 9, {10, 0, 10}},
        {"quad", Mesh::CreateQuad(), 4, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        EXPECT_EQ(m.vertexCount(), c.vertices);
        EXPECT_EQ(m.normals().size(), m.vertices().size());
        EXPECT_EQ(m.uv().size(), m.vertices().size());
        EXPECT_NEAR(glm::length(m.bounds().size() - c.size), 0.f, 1e-4f);
        auto idx = m.triangles();
        ASSERT_EQ(idx.size() % 3, 0u);
        ASSERT_FALSE(idx.empty());
        int degenerate = 0;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            Vector3 a = m.vertices()[idx[i]], b = m.vertices()[idx[i + 1]], cc = m.vertices()[idx[i + 2]];
            // The cross product follows the winding order, so comparing it with the stored normals
            // catches a flipped triangle.
            Vector3 face = glm::cross(b - a, cc - a);
            // Zero-area triangles have no direction to test; they are counted here and must total
            // 0 at the end.
            if (glm::length(face) < 1e-7f) {
                ++degenerate;
                continue;
            }
            Vector3 centroid = (a + b + cc) / 3.f;
            Vector3 stored = m.normals()[idx[i]] + m.normals()[idx[i + 1]] + m.normals()[idx[i + 2]];
            EXPECT_GT(glm::dot(face, stored), 0.f) << "triangle " << i / 3;
            // Convex shapes round the origin: faces point away from it.
            if (glm::length(centroid) > 1e-4f) {
                // The plane and quad pass through the origin, so their dot product is about 0;
                // hence >= with a small slack instead of > 0.
                EXPECT_GE(glm::dot(face, centroid), -1e-6f) << "triangle " << i / 3;
            }
        }
        EXPECT_EQ(degenerate, 0);
    }
    EXPECT_EQ(Mesh::CreateBox()->indexCount(), 36);
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->vertexCount(), 4);
    // Asking twice for the same primitive must give the same object, not a fresh mesh.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube).get(), Mesh::Primitive(PrimitiveType::Cube).get());
    // The quad faces -Z, towards a camera looking along +Z.
    EXPECT_EQ(Mesh::CreateQuad()->normals()[0], Vec3::back);
}

TEST(MeshFilter, SharedMeshAndOwnCopy) {
    World world;
    auto shared = Mesh::CreateQuad();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* fa = a->AddComponent<MeshFilter>();
    auto* fb = b->AddComponent<MeshFilter>();
    fa->SetSharedMesh(shared);
    fb->SetSharedMesh(shared);
    // The first mesh() call replaces the filter's pointer with a copy; the second must return that
    // same copy. Editing it must leave the shared quad and the other filter as they were.
    auto own = fa->mesh();
    EXPECT_NE(own.get(), shared.get());
    EXPECT_EQ(fa->mesh().get(), own.get());
    own->SetVertices({{0, 0, 0}});
    EXPECT_EQ(shared->vertexCount(), 4);
    EXPECT_EQ(fb->sharedMesh().get(), shared.get());
}

TEST(MeshRenderer, WorldBoundsAndRendererSet) {
    World world;
    GameObject* go = GameObject::Create("box");
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox({2, 2, 2}));
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform().SetPosition({0, 5, 0});
    go->transform().SetLocalScale({1, 3, 1});
    // The 2-unit box has extents of 1; the scale makes them (1, 3, 1) and the position moves the
    // centre to (0, 5, 0).
    Bounds b = r->bounds();
    EXPECT_NEAR(glm::length(b.center - Vector3(0, 5, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(b.extents - Vector3(1, 3, 1)), 0.f, 1e-5f);

    auto& set = world.GetSystem<RendererSet>();
    ASSERT_EQ(set.renderers().size(), 1u);
    // Disabling the component and deactivating its object must each take the renderer out of the
    // set, and undoing either must put it back exactly once.
    r->SetEnabled(false);
    EXPECT_TRUE(set.renderers().empty());
    r->SetEnabled(true);
    go->SetActive(false);
    EXPECT_TRUE(set.renderers().empty());
    go->SetActive(true);
    EXPECT_EQ(set.renderers().size(), 1u);
    Destroy(go);
    // The set is checked only after a world step has followed Destroy.
    world.Step(1 / 60.f);
    EXPECT_TRUE(set.renderers().empty());
}
