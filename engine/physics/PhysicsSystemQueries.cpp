/*
 * Answers ray, sphere-cast and sphere-overlap questions against the Bullet world and draws
 * collider outlines for debugging. A query checks its arguments, calls Prepare so that Bullet sees
 * the latest transforms, and runs a Bullet test with one of the callbacks below. The callback uses
 * QueryFilter twice, on broad-phase proxies and on reported shapes, and keeps the colliders that
 * pass. Casts come back as fractions of the path, which are multiplied by the clamped length to
 * give distances. Debug drawing works straight from the colliders and does not ask the Bullet
 * world.
 */
#include "engine/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/LibraryTime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsInternal.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;
using namespace physics_internal;

// ---- queries ---------------------------------------------------------------------------------

namespace {

// What every query keeps: its layers and whether triggers count. Bullet's proxies are first
// sorted by it, then each reported shape is mapped back to its collider and checked again (a
// compound body's child has a collider of its own).
struct QueryFilter {
    const PhysicsSystem& sys;
    int layerMask;
    bool hitTriggers;
    // An own object stands for one collider, so the full test can be made here. A body object is
    // let through untested because its children may differ in layer or trigger state; Accepted
    // decides once the child is known. Objects of other kinds are dropped.
    bool Admits(const btBroadphaseProxy* proxy) const {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj->getUserIndex() == kOwnObject)
            return sys.QueryAccepts(*sys.ColliderOf(obj, -1), layerMask, hitTriggers);
        return obj->getUserIndex() == kBodyObject;
    }
    // The child number counts for body objects only. For an own object it may be the triangle of a
    // mesh, so -1 is passed in its place. Null means the hit has to be ignored.
    Collider* Accepted(const btCollisionObject* obj, int child) const {
        Collider* c = sys.ColliderOf(obj, obj->getUserIndex() == kBodyObject ? child : -1);
        return c && sys.QueryAccepts(*c, layerMask, hitTriggers) ? c : nullptr;
    }
};

// Works in two modes. With out null it keeps the nearest accepted hit and shrinks
// m_closestHitFraction, which lets Bullet skip what lies farther. With out set the fraction stays
// at its starting value of 1, so nothing is cut off, and out holds one entry per collider.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsSystem& s, int mask, bool triggers, std::vector<RaycastHit>* all, float length)
        : filter{s, mask, triggers}, out(all), rayLength(length) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Admits(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c =
            filter.Accepted(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (out) {
            float d = r.m_hitFraction * rayLength;
            // One collider can be reported several times, for example for several triangles of a
            // mesh. The entry keeps the nearest: hits at fractions 0.5 and 0.25 of a 40 unit ray
            // give 20 and then 10, and 10 stays with its normal.
            for (RaycastHit& h : *out)
                if (h.collider == c) {
                    if (d < h.distance) h.distance = d, h.normal = FromBt(n.normalized());
                    return m_closestHitFraction;
                }
            RaycastHit h;
            h.collider = c;
            h.distance = d;
            h.normal = FromBt(n.normalized());
            out->push_back(h);
            return m_closestHitFraction;  // keep going: every hit counts
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = c;
            normal = n;
        }
        return m_closestHitFraction;
    }
    QueryFilter filter;
    std::vector<RaycastHit>* out;
    float rayLength;
    Collider* best = nullptr;
    btVector3 normal{0, 0, 0};
};

}  // namespace

// A collider can point to a body that is not registered; the hit then reports no rigidbody.
// Distance, point and normal are left to the caller.
void PhysicsSystem::FillHit(RaycastHit& h, Collider* c) const {
    h.collider = c;
    h.rigidbody = c->body_ && c->body_->registered_ ? c->body_ : nullptr;
    h.transform = &c->transform();
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                            QueryTriggerInteraction q, RaycastHit* hit) {
    float len = glm::length(direction);
    // The negated comparisons also reject NaN, which fails every ordered comparison. An infinite
    // maxDistance passes and is cut to kMaxRayLength below, so the ray keeps a finite length.
    if (!(len > 1e-8f) || !(maxDistance > 0.f) || !std::isfinite(len)) return false;
    Prepare();
    Vector3 dir = direction / len;
    float d = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * d);
    RayCallback cb(*this, layerMask, ResolveTriggers(q), nullptr, d);
    {
        LibraryTime::Scope lib(LibraryTime::Library::Bullet);
        world_->rayTest(from, to, cb);
    }
    if (!cb.best) return false;
    if (hit) {
        FillHit(*hit, cb.best);
        hit->distance = cb.m_closestHitFraction * d;
        hit->point = origin + dir * hit->distance;
        hit->normal = FromBt(cb.normal.normalized());
    }
    return true;
}

int PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
    out.clear();
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.f) || !std::isfinite(len)) return 0;
    Prepare();
    Vector3 dir = direction / len;
    float d = std::min(maxDistance, kMaxRayLength);
    RayCallback cb(*this, layerMask, ResolveTriggers(q), &out, d);
    {
        LibraryTime::Scope lib(LibraryTime::Library::Bullet);
        world_->rayTest(ToBt(origin), ToBt(origin + dir * d), cb);
    }
    for (RaycastHit& h : out) {
        Collider* c = h.collider;
        FillHit(h, c);
        h.point = origin + dir * h.distance;
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        // Equal distances fall back to the instance id, so the result order does not depend on the
        // order in which Bullet visits the shapes.
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return static_cast<int>(out.size());
}

namespace {

struct CastCallback final : btCollisionWorld::ConvexResultCallback {
    CastCallback(const PhysicsSystem& s, int mask, bool triggers) : filter{s, mask, triggers} {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Admits(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c =
            filter.Accepted(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c) return m_closestHitFraction;
        // On a sweep of 100 units this drops hits within the first 0.0001 units. Skipping them
        // leaves the fraction alone, so a collider farther along can still be found.
        if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // overlapping at the start
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            best = c;
            point = r.m_hitPointLocal;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
    QueryFilter filter;
    Collider* best = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsSystem& s, const btCollisionObject* probe, int mask, bool triggers,
                    std::vector<Collider*>* all)
        : filter{s, mask, triggers}, self(probe), out(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // With no list to fill, one accepted collider settles the answer, so the remaining proxies
        // are turned away.
        if (found && !out) return false;
        return filter.Admits(proxy);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool selfIs0 = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = selfIs0 ? index1 : index0;
        Collider* c = filter.Accepted(other, index);
        if (!c) return 0;
        found = true;
        if (out && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject* self;
    std::vector<Collider*>* out;
    bool found = false;
};

}  // namespace

// The reported distance is the travel of the sphere's centre, while the point lies on the surface
// that was hit. A sphere of radius 1 cast straight down from 10 units above a floor reports a
// distance of about 9.
bool PhysicsSystem::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                               int layerMask, QueryTriggerInteraction q, RaycastHit* hit) {
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.f) || !(radius > 0.f) || !std::isfinite(len)) return false;
    Prepare();
    Vector3 dir = direction / len;
    float d = std::min(maxDistance, kMaxRayLength);
    btSphereShape sphere(radius);
    btTransform from = ToBt(origin, Quat::identity), to = ToBt(origin + dir * d, Quat::identity);
    CastCallback cb(*this, layerMask, ResolveTriggers(q));
    {
        LibraryTime::Scope lib(LibraryTime::Library::Bullet);
        world_->convexSweepTest(&sphere, from, to, cb, 0.f);
    }
    if (!cb.best) return false;
    if (hit) {
        FillHit(*hit, cb.best);
        hit->distance = cb.m_closestHitFraction * d;
        hit->point = FromBt(cb.point);
        hit->normal = FromBt(cb.normal.normalized());
    }
    return true;
}

int PhysicsSystem::OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q,
                                 std::vector<Collider*>* out) {
    if (out) out->clear();
    if (!(radius >= 0.f)) return 0;
    Prepare();
    btSphereShape sphere(std::max(radius, 1e-5f));
    // The probe is never added to the world. It and its shape live on the stack and only have to
    // last through contactTest.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quat::identity));
    OverlapCallback cb(*this, &probe, layerMask, ResolveTriggers(q), out);
    {
        LibraryTime::Scope lib(LibraryTime::Library::Bullet);
        world_->contactTest(&probe, cb);
    }
    // The return value is a count only when a list is given; without one it is 1 for a find and 0
    // otherwise.
    if (out) return static_cast<int>(out->size());
    return cb.found ? 1 : 0;
}

void PhysicsSystem::OnDebugDraw(DebugDraw& draw) {
    std::vector<Vector3> verts;
    std::vector<std::uint32_t> indices;
    for (Collider* c : colliders_) {
        if (!c || !c->inSimulation()) continue;
        const Color color = c->isTrigger() ? DebugDraw::kTrigger : DebugDraw::kCollider;
        const Transform& t = c->transform();
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            draw.AddBox(t.TransformPoint(box->center()), box->size() * t.lossyScale() * 0.5f, t.rotation(), color);
            continue;
        }
        if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 with
            // scale (1, -3, 2) is drawn with radius 1.5.
            const Vector3 s = glm::abs(t.lossyScale());
            draw.AddSphere(t.TransformPoint(sphere->center()), sphere->radius() * std::max({s.x, s.y, s.z}), color);
            continue;
        }
        // Capsules and meshes: the edges of their triangles.
        verts.clear();
        indices.clear();
        c->AppendWorldTriangles(verts, indices);
        // Indices come in threes, and an incomplete group at the end is left out. The edges run
        // 0-1, 1-2 and 2-0, so an edge shared by two triangles is drawn twice.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            for (int e = 0; e < 3; ++e)
                draw.AddLine(verts[indices[i + e]], verts[indices[i + (e + 1) % 3]], color);
    }
}

}  // namespace engine
