/*
 * Checks the static queries in Physics against small scenes of boxes, balls and meshes whose faces
 * sit at round coordinates, so expected distances follow by arithmetic. A test builds its
 * colliders in the World of its fixture, queries them at once without stepping the simulation, and
 * compares the reported collider, distance, point and normal. Several tests share one lane of
 * three colliders along +X, built on request. Later tests cover the bounds and triangles a
 * collider reports about itself, and the LayerMask name table, which needs no World.
 */
#include <gtest/gtest.h>

#include "engine/geom/Mesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "tests/support/PhysicsTestKit.h"

using namespace engine;
using namespace engine::testkit;

namespace {

// GoogleTest makes a new fixture object for each test, so tests start with their own World. The
// collider pointers stay null until Lane() has run; tests that build other scenes leave them so.
struct QueryTest : testing::Test {
    World world;
    // Along +X from the origin: a wall on layer 1 at x = 2, a trigger on layer 2 at x = 4,
    // a wall on layer 3 at x = 6 (each 0.5 thick).
    Collider* near_ = nullptr;
    Collider* trigger_ = nullptr;
    Collider* far_ = nullptr;
    // The expected distances come from the front faces, half a thickness before the centres: 2 -
    // 0.25 = 1.75, then 3.75 and 5.75. The three layers differ so that a mask can pick out any
    // combination.
    void Lane() {
        GameObject* a = Box("near", Vector3(2, 0, 0), Vector3(0.5f, 2, 2));
        a->SetLayer(1);
        GameObject* t = Box("trigger", Vector3(4, 0, 0), Vector3(0.5f, 2, 2));
        t->SetLayer(2);
        t->GetComponent<BoxCollider>()->SetIsTrigger(true);
        GameObject* b = Box("far", Vector3(6, 0, 0), Vector3(0.5f, 2, 2));
        b->SetLayer(3);
        near_ = a->GetComponent<Collider>();
        trigger_ = t->GetComponent<Collider>();
        far_ = b->GetComponent<Collider>();
    }
};

// One row of the mask table: what is asked and what must come back. The distance is compared only
// in rows that expect a hit.
struct MaskCase {
    int mask;
    QueryTriggerInteraction q;
    const char* first;  // name of the first collider hit, "" for none
    float distance;
};

class RaycastMaskTest : public QueryTest, public testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, MaskAndTriggerChoiceDecideWhatIsHit) {
    const MaskCase c = GetParam();
    Lane();
    RaycastHit hit;
    bool any = Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit, 100.f, c.mask, c.q);
    // A row that expects a miss ends here, because there is no collider in `hit` to look at.
    if (std::string(c.first).empty()) {
        EXPECT_FALSE(any);
        return;
    }
    // This has to be an ASSERT: the next line dereferences hit.collider, which a failed cast would
    // not have filled.
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.collider->gameObject().name(), c.first);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +X, so the x of the hit point equals the
    // distance. The normal points back towards the start, hence -1.
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
}

// Bits 2 and 3 leave out the near wall, so the trigger at 3.75 comes first; Ignore then drops it
// too and the far wall at 5.75 is left. Layer 5 holds nothing in the lane, so that mask must miss
// even with triggers included.
INSTANTIATE_TEST_SUITE_P(Masks, RaycastMaskTest,
                         testing::Values(MaskCase{~0, QueryTriggerInteraction::UseGlobal, "near", 1.75f},
                                         MaskCase{(1 << 2) | (1 << 3), QueryTriggerInteraction::UseGlobal, "trigger",
                                                  3.75f},  // triggers count
                                         MaskCase{(1 << 2) | (1 << 3), QueryTriggerInteraction::Ignore, "far", 5.75f},
                                         MaskCase{1 << 3, QueryTriggerInteraction::Collide, "far", 5.75f},
                                         MaskCase{1 << 5, QueryTriggerInteraction::Collide, "", 0.f},
                                         MaskCase{Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
                                                  "near", 1.75f}));

TEST_F(QueryTest, RaycastKeepsToItsLengthAndDirection) {
    Lane();
    // The lengths 1.7 and 1.8 lie on either side of the first face at 1.75.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), 1.7f));
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), 1.8f));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(-1, 0, 0)));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 0)));  // no direction, no hit
    RaycastHit hit;
    // A direction of length 10 must still give 1.75 as the distance, not 0.175: distances are in
    // world units, not multiples of the direction.
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 0, 0), Vector3(10, 0, 0)), hit));  // unnormalised is fine
    EXPECT_NEAR(hit.distance, 1.75f, 1e-3f);
}

TEST_F(QueryTest, GlobalTriggerSwitchAppliesToUseGlobalOnly) {
    Lane();
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    // Starting at x = 3 puts the near wall behind the ray, so the trigger is the first candidate.
    // With the global switch off the default query passes through it to the far wall, while an
    // explicit Collide still reports it.
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, far_);
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 0, 0), Vector3(1, 0, 0), hit, 100.f, ~0, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, trigger_);
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
    Lane();
    auto hits = Physics::RaycastAll(Vector3(0, 0, 0), Vector3(1, 0, 0), 100.f, ~0);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, near_);
    EXPECT_EQ(hits[1].collider, trigger_);
    EXPECT_EQ(hits[2].collider, far_);
    EXPECT_NEAR(hits[2].distance, 5.75f, 1e-3f);
    // Leaving bit 2 out of the mask removes the trigger from the middle of the list, so the far
    // wall moves up to index 1.
    hits = Physics::RaycastAll(Vector3(0, 0, 0), Vector3(1, 0, 0), 100.f, (1 << 1) | (1 << 3));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].collider, far_);
    // Two limits act together: Ignore removes the trigger, and the length of 5 ends before the far
    // wall at 5.75.
    hits = Physics::RaycastAll(Vector3(0, 0, 0), Vector3(1, 0, 0), 5.f, ~0, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, near_);
}

TEST_F(QueryTest, MeshColliderIsOneColliderForRaycastAll) {
    // A closed box mesh: the ray crosses two of its faces but reports the collider once, at its front.
    auto mesh = Mesh::CreateBox(Vector3(1.f));
    GameObject* go = GameObject::Create("mesh");
    go->transform().SetPosition(Vector3(3, 0, 0));
    go->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    auto hits = Physics::RaycastAll(Vector3(0, 0, 0), Vector3(1, 0, 0));
    ASSERT_EQ(hits.size(), 1u);
    // The front face is at 3 - 0.5 = 2.5. A second entry at 3.5 would mean that the back face was
    // counted as well.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
}

// Two child boxes belong to one rigid body. A hit must name the child in `collider` and
// `transform`, and the parent's body in `rigidbody`.
TEST_F(QueryTest, HitReportsTheChildColliderOfADynamicBody) {
    GameObject* body = GameObject::Create("body");
    body->transform().SetPosition(Vector3(5, 0, 0));
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* upper = Box("upper", Vector3(5, 1, 0), Vector3(1, 1, 1), &body->transform());
    GameObject* lower = Box("lower", Vector3(5, -1, 0), Vector3(1, 1, 1), &body->transform());
    upper->SetLayer(6);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, -1, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, lower->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, &lower->transform());
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, upper->GetComponent<Collider>());
    // The child's layer, not the body's, decides.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3(1, 0, 0), 100.f, ~(1 << 6)));
}

// No step runs anywhere in this test, so each query has to pick up the latest position, size and
// enabled state by itself.
TEST_F(QueryTest, QueriesSeeCollidersAsTheyAreNow) {
    GameObject* wall = Box("wall", Vector3(3, 0, 0), Vector3(1, 1, 1));  // just made: seen at once
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), 10.f));
    wall->transform().SetPosition(Vector3(3, 5, 0));  // moved, no step since
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), 10.f));
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(1, 0, 0), 10.f));
    // At y = 5 a height of 12 spans -1 to 11, so the ray at y = 0, which missed before, now meets
    // the wall.
    wall->GetComponent<BoxCollider>()->SetSize(Vector3(1, 12, 1));  // grown
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), 10.f));
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(1, 0, 0), 10.f));
    // Enabled again before the object is deactivated, so that the last miss can come only from the
    // inactive object.
    wall->GetComponent<BoxCollider>()->SetEnabled(true);
    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(1, 0, 0), 10.f));
}

TEST_F(QueryTest, ScaleOfTheTransformSizesTheShape) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalScale(Vector3(2.f));
    Ball("ball", Vector3(0, 0, 0), 0.5f, &parent->transform());
    // Scale 2 turns the radius of 0.5 into 1, which covers a probe reaching from 0.85 to 0.95. At
    // scale 1 the ball ends at 0.5 and the same probe finds nothing.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0.9f, 0, 0), 0.05f));
    parent->transform().SetLocalScale(Vector3(1.f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0.9f, 0, 0), 0.05f));
    parent->transform().SetLocalScale(Vector3(0.f));  // shrunk away: no shape at all, no fault
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0, 0), 0.05f));
}

// The box and the trigger ball both begin 1.2 - 0.5 = 0.7 from the origin, inside the query radius
// of 1, while the ball at x = 5 begins at 4.5. The results are counted per collider, so no order
// is relied on.
TEST_F(QueryTest, OverlapSphereFindsEachColliderOnceWithinItsMask) {
    GameObject* a = Ball("a", Vector3(0, 0, 0), 0.5f);
    GameObject* b = Box("b", Vector3(1.2f, 0, 0), Vector3(1, 1, 1));
    b->SetLayer(4);
    GameObject* c = Ball("c", Vector3(0, 1.2f, 0), 0.5f);
    c->GetComponent<SphereCollider>()->SetIsTrigger(true);
    Ball("far", Vector3(5, 0, 0), 0.5f);
    auto all = Physics::OverlapSphere(Vector3(0, 0, 0), 1.f);
    ASSERT_EQ(all.size(), 3u);
    for (GameObject* g : {a, b, c})
        EXPECT_EQ(std::count(all.begin(), all.end(), g->GetComponent<Collider>()), 1) << g->name();
    auto masked = Physics::OverlapSphere(Vector3(0, 0, 0), 1.f, 1 << 4);
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(masked[0], b->GetComponent<Collider>());
    auto solid = Physics::OverlapSphere(Vector3(0, 0, 0), 1.f, ~0, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solid.size(), 2u);
    // The list starts with four stale entries; it must shrink to the one collider found, not keep
    // old pointers behind it.
    std::vector<Collider*> reused{nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(5, 0, 0), 0.1f, reused), 1);
    EXPECT_EQ(reused.size(), 1u);
    // The ball ends at x = 5.5. The first probe reaches back to 5.45 and touches it, the second
    // only to 5.6 and does not.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(5.55f, 0, 0), 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(5.7f, 0, 0), 0.1f));
}

TEST_F(QueryTest, SphereCastStopsAtTheSphereTouchingAndSkipsWhatItStartsIn) {
    Box("wall", Vector3(5, 0, 0), Vector3(1, 4, 4));
    Ball("around", Vector3(0, 0, 0), 2.f);  // the cast starts inside this one
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 0), 0.5f, Vector3(1, 0, 0), hit, 20.f));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    EXPECT_NEAR(hit.distance, 4.f, 0.02f);  // centre stops a radius short of the face at 4.5
    EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.f, 0.01f);
    EXPECT_FALSE(Physics::SphereCast(Vector3(0, 0, 0), 0.5f, Vector3(1, 0, 0), hit, 3.f));
    // Passing beside the wall: a ray would miss, the sphere does not.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 2.3f, 0), Vector3(1, 0, 0), 20.f, ~0));
    // The wall's top is at y = 2, so a line at 2.3 clears it, but a sphere of radius 0.5 reaches
    // down to 1.8.
    EXPECT_TRUE(Physics::SphereCast(Vector3(0, 2.3f, 0), 0.5f, Vector3(1, 0, 0), hit, 20.f));
}

TEST_F(QueryTest, ColliderReportsItsWorldBoundsAndTriangles) {
    GameObject* go = Box("box", Vector3(1, 2, 3), Vector3(2, 1, 4));
    go->transform().SetLocalScale(Vector3(1, 2, 1));
    auto* box = go->GetComponent<BoxCollider>();
    // The centre is in local space, so the scale applies to it: world y is 2 + 0.5 * 2 = 3. The
    // half height is 1 * 2 / 2 = 1.
    box->SetCenter(Vector3(0, 0.5f, 0));
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.y, 3.f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 1.f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2.f, 1e-4f);
    // One vertex is already there, so the box's 8 corners make 9. Its 12 triangles give 36
    // indices.
    std::vector<Vector3> verts{Vector3(9.f)};  // appended after what is there
    std::vector<std::uint32_t> idx;
    box->AppendWorldTriangles(verts, idx);
    ASSERT_EQ(verts.size(), 9u);
    ASSERT_EQ(idx.size(), 36u);
    Vector3 centre = b.center;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        Vector3 p0 = verts[idx[t]], p1 = verts[idx[t + 1]], p2 = verts[idx[t + 2]];
        // Indices must be offset by the vertices already in the list; index 0 would refer to the
        // caller's own vertex.
        EXPECT_GE(idx[t], 1u);
        // Every face looks away from the centre.
        EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), (p0 + p1 + p2) / 3.f - centre), 0.f);
        // The bounds are widened by a thousandth so that corners lying exactly on them survive
        // rounding.
        for (const Vector3& p : {p0, p1, p2}) EXPECT_TRUE(Bounds(b.center, b.size() + Vector3(1e-3f)).Contains(p));
    }
}

TEST_F(QueryTest, CurvedCollidersTessellateOutward) {
    GameObject* go = GameObject::Create("capsule");
    go->transform().SetPosition(Vector3(0, 1, 0));
    auto* cap = go->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(3.f);
    // Direction 2 lays the capsule along Z. The height includes the round ends, so 3 gives z from
    // -1.5 to 1.5.
    cap->SetDirection(2);
    std::vector<Vector3> verts;
    std::vector<std::uint32_t> idx;
    cap->AppendWorldTriangles(verts, idx);
    ASSERT_FALSE(idx.empty());
    float minZ = 1e9f, maxZ = -1e9f;
    for (const Vector3& v : verts) minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
    EXPECT_NEAR(minZ, -1.5f, 1e-4f);
    EXPECT_NEAR(maxZ, 1.5f, 1e-4f);
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        Vector3 p0 = verts[idx[t]], p1 = verts[idx[t + 1]], p2 = verts[idx[t + 2]];
        Vector3 mid = (p0 + p1 + p2) / 3.f;
        // Outward is measured from the nearest point of the capsule's inner segment, which ends at
        // 1.5 - 0.5 = 1 on both sides. This suits the straight part and the round ends alike.
        Vector3 axisPoint(0, 1, Mathf::Clamp(mid.z, -1.f, 1.f));
        EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), mid - axisPoint), 0.f) << t;
    }
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
    LayerMask::SetLayerName(24, "RagdollBones");
    EXPECT_EQ(LayerMask::LayerToName(24), "RagdollBones");
    // A name that is not known adds no bit, so the mask holds just layers 0 and 24.
    EXPECT_EQ(int(LayerMask::GetMask({"Default", "RagdollBones", "nope"})), 1 | (1 << 24));
    EXPECT_TRUE(LayerMask(1 << 31).Contains(31));
    // Layer 32 is one past the last valid layer and must not wrap round to layer 0.
    EXPECT_FALSE(LayerMask::Layer(32).Contains(0));
}

}  // namespace

namespace {
// The origin is inside both the room and the ball, so neither may be reported, not even where the
// ray leaves them at 5 and 3. The wall outside is the sole result of both queries.
TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
    Box("room", Vector3(0, 0, 0), Vector3(10, 10, 10));
    Ball("ball", Vector3(0, 0, 0), 3.f);
    Box("wall", Vector3(20, 0, 0), Vector3(1, 10, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 0, 0), Vector3(1, 0, 0)).size(), 1u);
}
}  // namespace
