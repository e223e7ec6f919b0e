/*
 * Keeps transforms and the Bullet world in agreement, runs the fixed step, and turns contacts into
 * trigger and collision callbacks. A step pushes transform changes and kinematic targets into
 * Bullet, sweeps fast colliders, simulates, and writes the new poses back. It then gathers
 * touching pairs sorted by collider id and merges them with those of the previous step, which
 * yields the enter, stay and exit events. Callbacks may end pairs while events are still being
 * delivered, so ended pairs are marked at once and removed only when the outermost delivery is
 * done.
 */
#include "engine/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LibraryTime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsInternal.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;
using namespace physics_internal;

// ---- poses -----------------------------------------------------------------------------------

void PhysicsSystem::Prepare() {
    if (flushing_) return;
    // If nothing is marked dirty and no transform has changed since the last sync, a query pays
    // only for these comparisons. The false argument keeps pending move targets out of it, as they
    // belong to the next step.
    if (!dirtyColliders_.empty() || !dirtyBodies_.empty() || !dirtyJoints_.empty() || refilterAll_ ||
        Transform::changeClock() != syncedClock_)
        SyncPoses(false);
}

void PhysicsSystem::SyncPoses(bool step) {
    // Structural changes first: layers, re-parenting, scale.
    for (Collider* c : colliders_) {
        int layer = c->gameObject().layer();
        if (layer != c->layer_) {
            c->layer_ = layer;
            if (c->object_) RefreshObject(c->object_.get());
            if (c->childIndex_ >= 0 && c->body_) MarkDirty(*c->body_, false);
        }
        unsigned long v = c->transform().version();
        if (v == c->syncedVersion_ || c->stateDirty_) continue;
        std::uint64_t key = 0;
        Rigidbody* rb = BodyOf(*c, &key);
        // A plain move needs no rebuild and is handled by the pose loops below. The collider is
        // marked only when it is not in the world, belongs to another body, has a different chain
        // key, or has a scale unlike the one its shape was built with.
        if (!c->inWorld_ || rb != c->body_ || key != c->chainKey_ ||
            !SameScale(c->transform().lossyScale(), c->builtScale_))
            MarkDirty(*c);
    }
    Flush();

    // Bodies: teleports follow their transforms; kinematic move targets become moves.
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) continue;
        Transform& tr = rb->transform();
        unsigned long v = tr.version();
        bool target = step && (rb->hasMoveTarget_ || rb->hasRotateTarget_);
        if (!target && v == rb->syncedVersion_) continue;
        Vector3 P = tr.position();
        Quaternion R = tr.rotation();
        if (target) {
            if (rb->hasMoveTarget_) P = rb->movePosition_;
            if (rb->hasRotateTarget_) R = rb->moveRotation_;
        }
        // Bullet places a body at its centre of mass. With P (0, 2, 0), no rotation and com_ (0,
        // 1, 0) it goes to (0, 3, 0); WriteBack takes the same offset off again.
        btTransform t = ToBt(P + R * rb->com_, R);
        if (!SamePose(t, rb->body_->getWorldTransform()) || !target) {
            rb->body_->setWorldTransform(t);
            // A kinematic move keeps the previous pose, so Bullet derives the body's speed from it.
            if (!(target && rb->isKinematic_)) rb->body_->setInterpolationWorldTransform(t);
            // The broad phase keeps its own bounds. Without this, a query made before the next
            // step would look for the body at its old place.
            if (!rb->children_.empty()) {
                LibraryTime::Scope lib(LibraryTime::Library::Bullet);
                world_->updateSingleAabb(rb->body_.get());
            }
        }
        rb->syncedVersion_ = v;
    }

    // Colliders with their own objects follow their transforms; compound children their bodies.
    const float frameDt = std::max(Time::unscaledDeltaTime * Time::timeScale, Time::fixedDeltaTime);
    for (Collider* c : colliders_) {
        if (!c->inWorld_) continue;
        Transform& tr = c->transform();
        unsigned long v = tr.version();
        Rigidbody* rb = c->body_;
        bool target = step && rb && rb->isKinematic_ && (rb->hasMoveTarget_ || rb->hasRotateTarget_);
        if (c->object_) {
            if (v != c->syncedVersion_ || target) {
                Vector3 pos;
                Quaternion rot;
                c->ShapePose(pos, rot);
                if (target) {
                    // Carried by the body's move: the same change of pose as the body's.
                    Transform& bt = rb->transform();
                    Quaternion invR = glm::inverse(bt.rotation());
                    Vector3 toP = rb->hasMoveTarget_ ? rb->movePosition_ : bt.position();
                    Quaternion toR = rb->hasRotateTarget_ ? rb->moveRotation_ : bt.rotation();
                    // The collider's offset is taken in the body's frame and put back at the
                    // target. For a body at the origin moving to (5, 0, 0) without turning, a
                    // collider at (1, 0, 0) lands at (6, 0, 0).
                    pos = toP + toR * (invR * (pos - bt.position()));
                    rot = glm::normalize(toR * (invR * rot));
                }
                PoseOwnObject(*c, pos, rot, target);
                c->syncedVersion_ = v;
            }
            if (step) {
                // Compare with the pose of the last step: a fast move is swept for triggers, and
                // a solid that moved wakes what it touches.
                const btTransform& wt = c->object_->getWorldTransform();
                // The pose is read from the object because a query since the last step may already
                // have moved it and updated syncedVersion_. Only lastPosition_ and lastRotation_
                // still hold the pose of that step.
                Vector3 pos = FromBt(wt.getOrigin());
                Quaternion rot = FromBt(wt.getRotation());
                float dist = glm::length(pos - c->lastPosition_);
                bool moved = dist > 0.f || std::fabs(std::fabs(glm::dot(rot, c->lastRotation_)) - 1.f) > 1e-7f;
                // Moves above kMaxSweepSpeed count as teleports and are not swept. Speed is taken
                // over the longer of frame and fixed step: at time scale 1, 5 units moved in a 0.1
                // s frame with 0.02 s steps count as 50 per second, not 250. The shape must be
                // convex because convexSweepTest takes nothing else.
                if (dist > kMinSweepDistance && dist / frameDt <= kMaxSweepSpeed && c->shape_->isConvex()) {
                    // Only a move longer than half the collider's own length along it can jump
                    // over something; shorter ones overlap whatever they pass at one end or the other.
                    btVector3 mn, mx;
                    c->object_->getCollisionShape()->getAabb(wt, mn, mx);
                    Vector3 dir = (pos - c->lastPosition_) / dist;
                    // Extent of the bounding box along the move. A box 2 units long in x that
                    // moves along x qualifies after 1.1 units but not after 0.9, where its end
                    // poses still overlap.
                    float length = glm::dot(glm::abs(dir), FromBt(mx - mn));
                    if (dist > 0.5f * length) sweeps_.push_back({c, c->lastPosition_, pos, c->lastRotation_, rot});
                }
                if (!c->isTrigger_) {
                    int want = moved || c->movedSinceStep_ ? ACTIVE_TAG : ISLAND_SLEEPING;
                    if (c->object_->getActivationState() != want) c->object_->forceActivationState(want);
                    if (want == ISLAND_SLEEPING)
                        if (auto* body = btRigidBody::upcast(c->object_.get())) {
                            // Standing still: no speed left over from an earlier move.
                            body->setLinearVelocity(btVector3(0, 0, 0));
                            body->setAngularVelocity(btVector3(0, 0, 0));
                            body->setInterpolationWorldTransform(body->getWorldTransform());
                        }
                }
                c->lastPosition_ = pos;
                c->lastRotation_ = rot;
                c->movedSinceStep_ = false;
            }
        } else if (c->childIndex_ >= 0 && rb && rb->compound_ && v != c->syncedVersion_) {
            // Moved within its body: update the child's offset.
            Transform& bt = rb->transform();
            Quaternion invR = glm::inverse(bt.rotation());
            Vector3 pos;
            Quaternion rot;
            c->ShapePose(pos, rot);
            // Children are placed relative to the centre of mass, not the transform. For a body at
            // (10, 0, 0) without rotation and com_ (0, 1, 0), a shape at (12, 1, 0) gets the
            // offset (2, 0, 0).
            btTransform local = ToBt(invR * (pos - bt.position()) - rb->com_, glm::normalize(invR * rot));
            if (!SamePose(local, rb->compound_->getChildTransform(c->childIndex_))) {
                rb->compound_->updateChildTransform(c->childIndex_, local, true);
                LibraryTime::Scope lib(LibraryTime::Library::Bullet);
                world_->updateSingleAabb(rb->body_.get());
            }
            c->syncedVersion_ = v;
        }
    }
    syncedClock_ = Transform::changeClock();
}

// Two kinds of body are written: kinematic ones with a target, which go exactly to it, and dynamic
// ones that were active before or after the step. Checking both moments keeps the last movement of
// a body that fell asleep in this very step.
void PhysicsSystem::WriteBack() {
    writeList_.clear();
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) continue;
        bool target = rb->isKinematic_ && (rb->hasMoveTarget_ || rb->hasRotateTarget_);
        bool moving = !rb->isKinematic_ && (rb->wasActive_ || rb->body_->isActive());
        if (!target && !moving) continue;
        int depth = 0;
        for (const Transform* p = rb->transform().parent(); p; p = p->parent()) ++depth;
        rb->depth_ = depth;
        writeList_.push_back(rb);
    }
    // Parents first, so a child's local pose is taken against its parent's new pose.
    std::sort(writeList_.begin(), writeList_.end(), [](const Rigidbody* a, const Rigidbody* b) {
        return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->slot_ < b->slot_;
    });
    for (Rigidbody* rb : writeList_) {
        Transform& tr = rb->transform();
        if (rb->isKinematic_) {
            if (rb->hasMoveTarget_) tr.SetPosition(rb->movePosition_);
            if (rb->hasRotateTarget_) tr.SetRotation(rb->moveRotation_);
        } else {
            const btTransform& t = rb->body_->getWorldTransform();
            Quaternion R = glm::normalize(FromBt(t.getRotation()));
            tr.SetPositionAndRotation(FromBt(t.getOrigin()) - R * rb->com_, R);
        }
    }
    // Versions are recorded in a second pass, once every pose is set, because a later write could
    // change a version already taken. SyncPoses would then mistake the simulated pose for a
    // teleport.
    for (Rigidbody* rb : writeList_) {
        rb->syncedVersion_ = rb->transform().version();
        for (Collider* c : rb->children_) c->syncedVersion_ = c->transform().version();
    }
    for (Rigidbody* rb : bodies_) rb->hasMoveTarget_ = rb->hasRotateTarget_ = false;
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsSystem::OnFixedStep(float dt) {
    if (dt <= 0.f) return;
    SyncPoses(true);
    RunSweeps();
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) continue;
        // Taken after the sync and before the solver, which changes speeds on impact. Collision
        // events report these for dynamic bodies, so one that hits a wall at 10 shows 10 and not
        // the speed of its rebound.
        rb->preStepVelocity_ = FromBt(rb->body_->getLinearVelocity());
        rb->wasActive_ = rb->body_->isActive();
    }
    {
        LibraryTime::Scope lib(LibraryTime::Library::Bullet);
        // With zero substeps allowed, Bullet advances by exactly dt in one go and carries no
        // leftover time into the next call.
        world_->stepSimulation(dt, 0, dt);
    }
    WriteBack();
    // WriteBack changed transforms itself. Without this line the next query would take those
    // changes for outside edits and sync again.
    syncedClock_ = Transform::changeClock();
    GatherPairs();
    Dispatch();
}

namespace {

// Collects pairs rather than the nearest hit. The broad-phase test can only compare whole objects;
// RunSweeps applies the collider rules afterwards, because a compound's children can differ.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsSystem& s, Collider& m, const btCollisionObject* self,
                  std::vector<std::pair<Collider*, Collider*>>& out)
        : sys(s), mover(m), selfObj(self), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != selfObj && sys.PairAllowed(selfObj, obj);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (Collider* other = sys.ColliderOf(r.m_hitCollisionObject, child)) hits.emplace_back(&mover, other);
        return m_closestHitFraction;  // stays 1: every collider along the way is reported
    }
    const PhysicsSystem& sys;
    Collider& mover;
    const btCollisionObject* selfObj;
    std::vector<std::pair<Collider*, Collider*>>& hits;
};

}  // namespace

void PhysicsSystem::RunSweeps() {
    swept_.clear();
    for (const SweepRequest& r : sweeps_) {
        Collider& m = *r.mover;
        if (!m.inWorld_ || !m.object_ || !m.shape_ || !m.shape_->isConvex()) continue;
        std::size_t before = swept_.size();
        SweepCallback cb(*this, m, m.object_.get(), swept_);
        {
            LibraryTime::Scope lib(LibraryTime::Library::Bullet);
            world_->convexSweepTest(static_cast<const btConvexShape*>(m.shape_.get()), ToBt(r.fromPos, r.fromRot),
                                    ToBt(r.toPos, r.toRot), cb, 0.f);
        }
        // Only pairs that involve a trigger and that the rules allow count.
        auto keep = std::remove_if(swept_.begin() + static_cast<std::ptrdiff_t>(before), swept_.end(),
                                   [&](const std::pair<Collider*, Collider*>& p) {
                                       return p.second == &m || !(p.first->isTrigger_ || p.second->isTrigger_) ||
                                              !PairAllowedColliders(*p.first, *p.second);
                                   });
        swept_.erase(keep, swept_.end());
    }
    sweeps_.clear();
}

// Builds fresh_, the sorted list of pairs touching now, in which each pair names a run of entries
// in points_. Bullet's manifolds are per object, so points are first split by collider and then
// grouped again by sorting on ids.
void PhysicsSystem::GatherPairs() {
    points_.clear();
    fresh_.clear();
    int seq = 0;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->inWorld_ || !c1->inWorld_) continue;
            bool trig = c0->isTrigger_ || c1->isTrigger_;
            // Bullet also keeps points for shapes that are merely near. Two solids may be up to
            // kContactOffset apart, while a trigger needs a distance of zero or less.
            if (pt.getDistance() > (trig ? 0.f : kContactOffset)) continue;
            if (!LayersCollide(c0->layer_, c1->layer_)) continue;
            Point p;
            Vector3 nB = FromBt(pt.m_normalWorldOnB);  // on collider 1, towards collider 0
            Vector3 on0 = FromBt(pt.getPositionWorldOnA()), on1 = FromBt(pt.getPositionWorldOnB());
            p.separation = pt.getDistance();
            p.seq = seq++;
            // The lower id becomes side a, which lets the same two colliders match across steps.
            // When the sides swap, the points swap and the normal flips, so it still points from b
            // towards a.
            if (c0->GetInstanceID() < c1->GetInstanceID()) {
                p.a = c0, p.b = c1, p.normal = nB, p.onA = on0, p.onB = on1;
            } else {
                p.a = c1, p.b = c0, p.normal = -nB, p.onA = on1, p.onB = on0;
            }
            p.idA = p.a->GetInstanceID();
            p.idB = p.b->GetInstanceID();
            points_.push_back(p);
        }
    }
    std::sort(points_.begin(), points_.end(), [](const Point& x, const Point& y) {
        if (x.idA != y.idA) return x.idA < y.idA;
        if (x.idB != y.idB) return x.idB < y.idB;
        return x.seq < y.seq;
    });
    for (std::size_t i = 0; i < points_.size();) {
        // Points of the pairs (3, 7), (3, 7) and (3, 9) give two entries: first point 0 with count
        // 2, and first point 2 with count 1.
        std::size_t j = i;
        while (j < points_.size() && points_[j].idA == points_[i].idA && points_[j].idB == points_[i].idB) ++j;
        Pair pr;
        pr.idA = points_[i].idA;
        pr.idB = points_[i].idB;
        pr.a = points_[i].a;
        pr.b = points_[i].b;
        pr.trigger = pr.a->isTrigger_ || pr.b->isTrigger_;
        pr.firstPoint = static_cast<int>(i);
        pr.pointCount = static_cast<int>(j - i);
        fresh_.push_back(pr);
        i = j;
    }
    // Colliders a fast move swept through without touching at the end of the step.
    if (!swept_.empty()) {
        auto less = [](const Pair& x, const Pair& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; };
        // Only the part before base is sorted, so the search is limited to it. A pair found there
        // already touches and needs no swept entry. Repeats among the swept ones, as when two
        // colliders sweep through each other, go in the unique step below.
        std::size_t base = fresh_.size();
        for (auto [m, o] : swept_) {
            Pair pr;
            Collider* a = m->GetInstanceID() < o->GetInstanceID() ? m : o;
            Collider* b = a == m ? o : m;
            pr.idA = a->GetInstanceID();
            pr.idB = b->GetInstanceID();
            pr.a = a;
            pr.b = b;
            pr.trigger = true;
            pr.sweptOnly = true;
            if (std::binary_search(fresh_.begin(), fresh_.begin() + static_cast<std::ptrdiff_t>(base), pr, less))
                continue;
            fresh_.push_back(pr);
        }
        std::sort(fresh_.begin(), fresh_.end(), less);
        fresh_.erase(std::unique(fresh_.begin(), fresh_.end(),
                                 [](const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; }),
                     fresh_.end());
        swept_.clear();
    }
}

Vector3 PhysicsSystem::BodyVelocity(const Collider& c) const {
    Rigidbody* rb = c.body_;
    if (!rb || !rb->body_) return Vector3(0.f);
    if (rb->isKinematic_) return FromBt(rb->body_->getLinearVelocity());
    return rb->preStepVelocity_;
}

// Builds the events first, stores the merged pairs, and only then calls handlers, so a handler
// never runs in the middle of the merge. events_ and order run in parallel: order holds the group
// of the event at the same index.
void PhysicsSystem::Dispatch() {
    // Event groups in delivery order: every trigger notice of the step before any collision notice.
    enum { kTExit, kTEnter, kTSweptExit, kTStay, kCExit, kCEnter, kCStay, kGroups };
    events_.clear();
    std::vector<int>& order = eventGroups_;
    order.clear();
    auto push = [&](int group, EventKind kind, int pair, Collider* a, Collider* b, bool toA, bool toB,
                    TriggerExitCause cause, int first, int count) {
        PendingEvent e{kind,  pair,  Ref<Collider>(a), Ref<Collider>(b), toA,  toB, cause,
                       first, count, Vector3(0.f),     Vector3(0.f),     false};
        // Relies on EventKind listing the collision kinds after the trigger kinds. Velocities are
        // copied now, before a handler can change them.
        if (kind >= EventKind::CollisionEnter) {
            e.velA = BodyVelocity(*a);
            e.velB = BodyVelocity(*b);
        }
        events_.push_back(std::move(e));
        order.push_back(group);
    };
    auto exitOf = [&](const Pair& p) {
        TriggerExitCause cause =
            PairAllowedColliders(*p.a, *p.b) ? TriggerExitCause::Separated : TriggerExitCause::ColliderDisabled;
        // Only a side that got its enter gets an exit. The index is -1 because the old pair has no
        // place in the new list.
        if (p.reportedA || p.reportedB)
            push(p.trigger ? kTExit : kCExit, p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, -1, p.a,
                 p.b, p.reportedA, p.reportedB, cause, 0, 0);
    };

    // Merge last step's pairs with this step's (both sorted by ids).
    std::vector<Pair>& next = fresh_;  // becomes pairs_ (swept-only entries dropped below)
    std::size_t i = 0, j = 0;
    std::size_t write = 0;
    while (i < pairs_.size() || j < next.size()) {
        // Take old pairs (3, 7), (3, 9) and new pairs (3, 9), (4, 5): (3, 7) is taken as old and
        // exits, (3, 9) matches and stays, (4, 5) enters.
        bool takeOld = j >= next.size() ||
                       (i < pairs_.size() &&
                        (pairs_[i].idA < next[j].idA || (pairs_[i].idA == next[j].idA && pairs_[i].idB < next[j].idB)));
        if (takeOld) {
            exitOf(pairs_[i++]);
            continue;
        }
        Pair cur = next[j];
        bool same = i < pairs_.size() && pairs_[i].idA == cur.idA && pairs_[i].idB == cur.idB;
        // A swept pair is not touching at the end of the step. If it touched last step it just
        // exits; otherwise enter and exit are both queued now. Either way it is not stored, so no
        // stay follows.
        if (cur.sweptOnly) {
            if (same) {
                exitOf(pairs_[i++]);
            } else {
                push(kTEnter, EventKind::TriggerEnter, -1, cur.a, cur.b, true, true, TriggerExitCause::Separated, 0, 0);
                push(kTSweptExit, EventKind::TriggerExit, -1, cur.a, cur.b, true, true, TriggerExitCause::Separated, 0,
                     0);
            }
            ++j;
            continue;
        }
        // The place the pair will have in pairs_ after the swap, which Deliver uses to reach it.
        int index = static_cast<int>(write);
        bool trig = cur.trigger;
        if (same) {
            const Pair& old = pairs_[i++];
            cur.reportedA = old.reportedA;
            cur.reportedB = old.reportedB;
            // The sides are tracked apart. If a got its enter but b did not, a now gets a stay and
            // b an enter.
            if (cur.reportedA || cur.reportedB)
                push(trig ? kTStay : kCStay, trig ? EventKind::TriggerStay : EventKind::CollisionStay, index, cur.a,
                     cur.b, cur.reportedA, cur.reportedB, TriggerExitCause::Separated, cur.firstPoint, cur.pointCount);
            if (!cur.reportedA || !cur.reportedB)
                push(trig ? kTEnter : kCEnter, trig ? EventKind::TriggerEnter : EventKind::CollisionEnter, index, cur.a,
                     cur.b, !cur.reportedA, !cur.reportedB, TriggerExitCause::Separated, cur.firstPoint,
                     cur.pointCount);
        } else {
            push(trig ? kTEnter : kCEnter, trig ? EventKind::TriggerEnter : EventKind::CollisionEnter, index, cur.a,
                 cur.b, true, true, TriggerExitCause::Separated, cur.firstPoint, cur.pointCount);
        }
        // write never passes j, so this overwrites only entries already read.
        next[write++] = cur;
        ++j;
    }
    next.resize(write);
    pairs_.swap(next);

    // While the depth is above zero, ended pairs are only marked, so the indices held by events
    // stay valid.
    ++dispatchDepth_;
    for (int g = 0; g < kGroups; ++g)
        for (std::size_t k = 0; k < events_.size(); ++k)
            if (order[k] == g) Deliver(events_[k]);
    --dispatchDepth_;
    events_.clear();
    order.clear();
    if (dispatchDepth_ == 0) CompactPairs();
}

void PhysicsSystem::CompactPairs() {
    std::erase_if(pairs_, [](const Pair& p) { return p.removed; });
}

// Ends a collider's pairs outside the normal merge. When there is no current world or it is
// unloading, they are dropped without any callback.
void PhysicsSystem::EndPairs(Collider& c, TriggerExitCause cause) {
    World* w = World::TryCurrent();
    bool silent = !w || w->unloading();
    ++dispatchDepth_;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].removed || (pairs_[i].a != &c && pairs_[i].b != &c)) continue;
        // Marked before delivery, so a handler that ends the same collider again does not send a
        // second exit.
        pairs_[i].removed = true;
        if (silent || (!pairs_[i].reportedA && !pairs_[i].reportedB)) continue;
        const Pair p = pairs_[i];
        PendingEvent e{p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit,
                       -1,
                       Ref<Collider>(p.a),
                       Ref<Collider>(p.b),
                       p.reportedA,
                       p.reportedB,
                       cause,
                       0,
                       0,
                       Vector3(0.f),
                       Vector3(0.f),
                       true};
        Deliver(e);
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) CompactPairs();
}

void PhysicsSystem::EndPairs(Rigidbody& rb, TriggerExitCause cause) {
    std::vector<Ref<Collider>> attached;
    for (Collider* c : colliders_)
        if (c->body_ == &rb) attached.emplace_back(c);
    for (auto& r : attached)
        if (Collider* c = r.get()) EndPairs(*c, cause);
}

void PhysicsSystem::Deliver(const PendingEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    auto pairGone = [&] { return e.pair >= 0 && pairs_[static_cast<std::size_t>(e.pair)].removed; };
    if (pairGone()) return;
    bool enter = e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter;
    bool exit = e.kind == EventKind::TriggerExit || e.kind == EventKind::CollisionExit;
    // Swept events have no pair whose removed flag could be checked, so presence in the world is
    // tested directly.
    if (enter && e.pair < 0 && (!a->inWorld_ || !b->inWorld_)) return;
    TriggerExitCause saved = exitCause_;
    if (exit) exitCause_ = e.cause;
    if (e.toA) {
        // Set before the handlers run: if one of them leads to EndPairs, the flag is already there
        // and the matching exit is sent.
        if (enter && e.pair >= 0) pairs_[static_cast<std::size_t>(e.pair)].reportedA = true;
        DeliverSide(e.kind, *a, *b, e, true, e.forced);
    }
    // Side a's handlers may have destroyed a collider or ended the pair, so both are looked up
    // anew before side b is told.
    a = e.a.get();
    b = e.b.get();
    if (e.toB && a && b && !pairGone()) {
        if (enter && e.pair >= 0) pairs_[static_cast<std::size_t>(e.pair)].reportedB = true;
        DeliverSide(e.kind, *b, *a, e, false, e.forced);
    }
    exitCause_ = saved;
}

void PhysicsSystem::DeliverSide(EventKind kind, Collider& self, Collider& other, const PendingEvent& e, bool selfIsA,
                                bool forced) {
    Ref<Collider> otherRef(&other);
    Ref<GameObject> receivers[2] = {Ref<GameObject>(&self.gameObject()), {}};
    if (self.body_ && self.body_->registered_ && &self.body_->gameObject() != &self.gameObject())
        receivers[1] = Ref<GameObject>(&self.body_->gameObject());

    Collision* col = nullptr;
    if (kind >= EventKind::CollisionEnter) {
        // Each depth has its own Collision, reused between events, so a nested delivery does not
        // overwrite the one an outer handler is reading. A handler that keeps the reference will
        // later see the data of other events.
        auto depth = static_cast<std::size_t>(dispatchDepth_);
        while (collisionPool_.size() <= depth) collisionPool_.push_back(std::make_unique<Collision>());
        col = collisionPool_[depth].get();
        col->collider = &other;
        col->rigidbody = other.body_ && other.body_->registered_ ? other.body_ : nullptr;
        col->gameObject = &other.gameObject();
        col->transform = &other.transform();
        // Velocity of the other as seen from self: self falling at (0, -3, 0) onto something at
        // rest gives (0, 3, 0).
        col->relativeVelocity = selfIsA ? e.velB - e.velA : e.velA - e.velB;
        col->contacts.clear();
        if (kind != EventKind::CollisionExit) {
            for (int k = 0; k < e.pointCount; ++k) {
                const Point& p = points_[static_cast<std::size_t>(e.firstPoint + k)];
                ContactPoint cp;
                // Both sides get the point on the other collider and a normal from the other
                // towards self, hence the choice of point and sign.
                cp.point = selfIsA ? p.onB : p.onA;
                cp.normal = selfIsA ? p.normal : -p.normal;
                cp.separation = p.separation;
                cp.thisCollider = &self;
                cp.otherCollider = &other;
                col->contacts.push_back(cp);
            }
        }
    }
    for (auto& rgo : receivers) {
        GameObject* go = rgo.get();
        if (!go || (forced && go->destroyRequested())) continue;
        for (std::size_t i = 0; i < go->components().size(); ++i) {
            // Checked before every component, since the previous handler may have destroyed or
            // deactivated something. The return also leaves out the second receiver.
            if (!rgo.get() || !go->activeInHierarchy() || !otherRef.get()) return;
            Component* comp = go->components()[i].get();
            if (comp->destroyRequested()) continue;
            switch (kind) {
            case EventKind::TriggerEnter: comp->OnTriggerEnter(other); break;
            case EventKind::TriggerStay: comp->OnTriggerStay(other); break;
            case EventKind::TriggerExit: comp->OnTriggerExit(other); break;
            case EventKind::CollisionEnter: comp->OnCollisionEnter(*col); break;
            case EventKind::CollisionStay: comp->OnCollisionStay(*col); break;
            case EventKind::CollisionExit: comp->OnCollisionExit(*col); break;
            }
        }
    }
}

}  // namespace engine
