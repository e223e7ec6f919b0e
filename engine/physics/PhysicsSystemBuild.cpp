/*
 * Turns the engine's colliders, bodies and joints into Bullet objects, and rebuilds them when they
 * were marked dirty. Flush drains the dirty lists in the order colliders, bodies, joints, because
 * each build can mark something of the next kind. A solid collider under a dynamic body becomes a
 * child of that body's compound shape; other simulated colliders get a Bullet object of their own.
 * BuildBody derives the compound, centre of mass and inertia from the children, and BuildJoint
 * places its frames relative to that centre. Replaced shapes wait in graveyard_ until the end of
 * the flush, since a compound may still point at them.
 */
#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LibraryTime.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsInternal.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;
using namespace physics_internal;

// ---- building --------------------------------------------------------------------------------

Rigidbody* PhysicsSystem::FindBody(const Transform& t, std::uint64_t* chainKey) const {
    // The key folds in each transform visited, from `t` up to the one holding the body, or to the
    // root when there is none. It therefore stands for the path walked, not just for the body
    // found.
    std::uint64_t key = 0xcbf29ce484222325ull;
    for (const Transform* p = &t; p; p = p->parent()) {
        key = Mix(key, p);
        // The set lookup spares most ancestors the scan over their components with a dynamic_cast
        // each.
        if (bodyTransforms_.count(p)) {
            for (auto& comp : p->gameObject().components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->registered_) {
                    if (chainKey) *chainKey = key;
                    return rb;
                }
        }
    }
    if (chainKey) *chainKey = key;
    return nullptr;
}

Rigidbody* PhysicsSystem::BodyOf(const Collider& c, std::uint64_t* chainKey) const {
    // A character controller is a body of its own, never part of one above it (the bus).
    if (c.controller_) {
        if (chainKey) *chainKey = 0;
        return nullptr;
    }
    return FindBody(c.transform(), chainKey);
}

void PhysicsSystem::RemoveOwnObject(Collider& c) {
    if (c.object_) {
        // A broadphase handle exists only while the object is in the world. It has to leave the
        // world before it is destroyed, or Bullet would keep a dangling pointer.
        if (c.object_->getBroadphaseHandle()) world_->removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
}

// Takes the collider out of its body's child list and has the compound rebuilt without it. body_
// stays set, because the collider still belongs to that body, for example after becoming a
// trigger.
void PhysicsSystem::DetachFromBody(Collider& c) {
    if (!c.body_) return;
    auto& kids = c.body_->children_;
    auto it = std::find(kids.begin(), kids.end(), &c);
    if (it != kids.end()) {
        kids.erase(it);
        MarkDirty(*c.body_, false);
    }
    c.childIndex_ = -1;
}

void PhysicsSystem::PoseOwnObject(Collider& c, const Vector3& pos, const Quaternion& rot, bool move) {
    btTransform t = ToBt(pos, rot);
    c.object_->setWorldTransform(t);
    // A move keeps the last pose, from which Bullet derives the speed; a teleport has none.
    if (!move) c.object_->setInterpolationWorldTransform(t);
    // Refreshing the box at once lets a query made before the next step find the object at its new
    // pose. An object outside the world has no box to refresh.
    if (c.object_->getBroadphaseHandle()) {
        LibraryTime::Scope lib(LibraryTime::Library::Bullet);
        world_->updateSingleAabb(c.object_.get());
    }
}

void PhysicsSystem::BuildCollider(Collider& c) {
    c.stateDirty_ = false;
    if (!c.registered_) return;
    std::uint64_t key = 0;
    Rigidbody* rb = BodyOf(c, &key);
    c.chainKey_ = key;
    // Both removals must come before the assignment: DetachFromBody finds the child list to leave
    // through the old body_.
    if (rb != c.body_) {
        DetachFromBody(c);
        RemoveOwnObject(c);
        c.body_ = rb;
    }
    c.layer_ = c.gameObject().layer();
    Vector3 scale = c.transform().lossyScale();
    bool degenerate = Degenerate(scale);
    // A degenerate scale builds nothing and leaves shapeDirty_ as it was, so a pending shape
    // change is still made once the scale is usable again.
    if (!degenerate && (c.shapeDirty_ || !c.shape_ || !SameScale(scale, c.builtScale_))) {
        // The old shape may still be in use by the body's compound or by the collider's own
        // object, so it is parked here and not freed.
        if (c.shape_) graveyard_.push_back(std::move(c.shape_));
        c.shape_ = c.CreateShape(scale);
        c.builtScale_ = scale;
        c.shapeDirty_ = false;
        if (c.childIndex_ >= 0 && c.body_) MarkDirty(*c.body_, false);  // its compound holds the old shape
    }
    bool dynamicBody = rb && !rb->isKinematic_;
    // Triggers and controller colliders are exempt because they never join the compound of a
    // dynamic body; they keep an object of their own.
    bool concaveOnDynamic = dynamicBody && !c.isConvex() && !c.isTrigger_ && !c.controller_;
    if (concaveOnDynamic && !c.warnedConcave_) {
        c.warnedConcave_ = true;
        Debug::LogError("MeshCollider on '" + c.gameObject().name() +
                        "': a concave mesh cannot move with a dynamic body; make it convex or the body kinematic");
    }
    bool simulate = !degenerate && c.shape_ && !concaveOnDynamic;
    if (!simulate) {
        RemoveOwnObject(c);
        DetachFromBody(c);
        c.inWorld_ = false;  // its pairs end at the next step with a "disabled" cause
        c.syncedVersion_ = c.transform().version();
        return;
    }
    // From here a collider is either a compound child or an own object, never both. Each branch
    // first undoes the other form, so switching the trigger flag or the body type needs no extra
    // cleanup.
    bool child = dynamicBody && !c.isTrigger_ && !c.controller_;
    Vector3 pos;
    Quaternion rot;
    c.ShapePose(pos, rot);
    if (child) {
        RemoveOwnObject(c);
        auto& kids = rb->children_;
        if (std::find(kids.begin(), kids.end(), &c) == kids.end()) kids.push_back(&c);
        // Marked even when the collider was already listed, because its pose, layer or shape may
        // have changed and the compound holds copies of the pose.
        MarkDirty(*rb, false);
    } else {
        DetachFromBody(c);
        // Solids of a kinematic body are kinematic Bullet bodies, so that the solver sees the
        // speed of a move; everything else is a plain collision object.
        bool wantBody = rb && !c.isTrigger_;
        bool isBody = c.object_ && btRigidBody::upcast(c.object_.get()) != nullptr;
        // A btRigidBody and a plain btCollisionObject are different classes, so a change between
        // them needs a new object; otherwise the old one is reused.
        if (c.object_ && isBody != wantBody) RemoveOwnObject(c);
        if (!c.object_) {
            if (wantBody) {
                btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, c.shape_.get());
                c.object_ = std::make_unique<btRigidBody>(info);
            } else {
                c.object_ = std::make_unique<btCollisionObject>();
            }
        } else if (c.object_->getBroadphaseHandle()) {
            // Bullet takes the group and mask only when an object is added, so a reused object
            // leaves the world here and is added again below with fresh ones.
            world_->removeCollisionObject(c.object_.get());
        }
        btCollisionObject& o = *c.object_;
        o.setCollisionShape(c.shape_.get());
        // Bullet sees every own object as kinematic: solids wake what they touch while they move
        // and sleep otherwise (see SyncPoses); triggers stay awake so that sleeping bodies inside
        // them are still seen. Which pairs exist at all is our filter's choice, not these flags'.
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setUserPointer(&c);
        // Tells what the user pointer is: a Collider for kOwnObject, a Rigidbody for kBodyObject.
        // The two must be set together.
        o.setUserIndex(kOwnObject);
        o.setFriction(kFriction);
        btTransform t = ToBt(pos, rot);
        o.setWorldTransform(t);
        // With both poses equal, Bullet derives no speed from the jump to the new place.
        o.setInterpolationWorldTransform(t);
        o.setUserIndex2(KindBits(o));
        int group = 0, mask = 0;
        FilterBits(o, group, mask);
        if (auto* body = btRigidBody::upcast(&o)) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            world_->addRigidBody(body, group, mask);
        } else {
            world_->addCollisionObject(&o, group, mask);
        }
        // Forced, because setActivationState does not replace DISABLE_DEACTIVATION: a reused
        // object that stopped being a trigger would otherwise never sleep.
        o.forceActivationState(c.isTrigger_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    c.inWorld_ = true;
    c.lastPosition_ = pos;
    c.lastRotation_ = rot;
    c.movedSinceStep_ = true;  // awake for its first step, so what it was put against reacts
    c.syncedVersion_ = c.transform().version();
}

// Rebuilds the whole body from its child list: filters and sorts the children, weighs them, makes
// a new compound and puts the body back into the world. The btRigidBody itself is kept across
// rebuilds, and with it its velocity.
void PhysicsSystem::BuildBody(Rigidbody& rb) {
    rb.dirty_ = false;
    if (!rb.registered_) return;
    if (rb.body_ && rb.body_->isInWorld()) world_->removeRigidBody(rb.body_.get());

    auto& kids = rb.children_;
    std::erase_if(kids, [&](Collider* c) { return c->body_ != &rb || !c->registered_ || !c->shape_; });
    // Flush takes colliders from the back of its list, so children arrive in no useful order.
    // Sorting by instance id makes child indices, and the rounding of the sums below, independent
    // of it.
    std::sort(kids.begin(), kids.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });

    Transform& tr = rb.transform();
    const Vector3 P = tr.position();
    const Quaternion R = tr.rotation();
    const Quaternion invR = glm::inverse(R);

    // Centre of mass: the colliders' centres weighted by their volumes.
    float totalVolume = 0.f;
    Vector3 com(0.f);
    std::vector<Vector3> localPos(kids.size());
    std::vector<Quaternion> localRot(kids.size());
    std::vector<float> volume(kids.size());
    std::uint32_t bits = 0, collide = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Vector3 p;
        Quaternion q;
        kids[i]->ShapePose(p, q);
        localPos[i] = invR * (p - P);
        localRot[i] = glm::normalize(invR * q);
        // The floor keeps totalVolume above zero for flat or empty shapes, so the divisions by it
        // below are valid whenever there is a child.
        volume[i] = std::max(ShapeVolume(*kids[i]->shape_), 1e-9f);
        totalVolume += volume[i];
        // Example: volume 1 at x = 0 and volume 3 at x = 4 sum to 12, and 12 / 4 puts the centre
        // of mass at x = 3.
        com += localPos[i] * volume[i];
        int layer = kids[i]->gameObject().layer();
        kids[i]->layer_ = layer;
        bits |= 1u << layer;
        // The compound is one Bullet object with one mask, so it gets the union over its children.
        // The mask alone cannot tell which child may touch the other object.
        collide |= layerCollide_[layer];
    }
    if (totalVolume > 0.f) com /= totalVolume;
    rb.layerBits_ = bits;
    rb.collideMask_ = collide;

    btCollisionShape* shape = nullptr;
    Vector3 inertia(0.f);
    // A body without colliders still has to move and carry joints, so it gets an empty shape, its
    // centre at the transform's origin and a made-up inertia.
    if (kids.empty()) {
        if (!rb.empty_) rb.empty_ = std::make_unique<btEmptyShape>();
        shape = rb.empty_.get();
        com = Vector3(0.f);
        inertia = Vector3(0.1f);
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(kids.size()));
        for (std::size_t i = 0; i < kids.size(); ++i) {
            Vector3 d = localPos[i] - com;
            compound->addChildShape(ToBt(d, localRot[i]), kids[i]->shape_.get());
            kids[i]->childIndex_ = static_cast<int>(i);
            // Inertia of one kilogram spread by volume: each child's own, turned into the body's
            // axes (diagonal kept), plus its offset from the centre of mass.
            float m = volume[i] / totalVolume;
            btVector3 li;
            kids[i]->shape_->calculateLocalInertia(m, li);
            glm::mat3 Rm = glm::mat3_cast(localRot[i]);
            glm::mat3 I = Rm * glm::mat3(glm::vec3(li.x(), 0, 0), glm::vec3(0, li.y(), 0), glm::vec3(0, 0, li.z())) *
                          glm::transpose(Rm);
            inertia += Vector3(I[0][0], I[1][1], I[2][2]);
            // Continuing the example, the offsets are -3 and 1 with masses 0.25 and 0.75, which
            // adds 2.25 + 0.75 = 3 to both the y and z axes and nothing to x.
            inertia += m * Vector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
        }
        // Bullet reads a zero inertia as an axis that cannot turn, so each axis gets a small
        // minimum.
        inertia = glm::max(inertia, Vector3(1e-6f));
        // The btRigidBody points at the old compound until setCollisionShape below, so it must
        // outlive this line.
        if (rb.compound_) graveyard_.emplace_back(std::move(rb.compound_));
        rb.compound_ = std::move(compound);
        shape = rb.compound_.get();
    }
    rb.com_ = com;
    rb.inertiaPerKg_ = inertia;

    if (!rb.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, shape, ToBt(inertia * rb.mass_));
        info.m_friction = kFriction;
        info.m_rollingFriction = kRollingFriction;
        info.m_spinningFriction = kRollingFriction;
        rb.body_ = std::make_unique<btRigidBody>(info);
        rb.body_->setUserPointer(&rb);
        rb.body_->setUserIndex(kBodyObject);
        rb.body_->setLinearVelocity(ToBt(rb.velocity_));
        rb.body_->setAngularVelocity(ToBt(rb.angularVelocity_));
    } else {
        rb.body_->setCollisionShape(shape);
    }
    // Bullet places a body by its centre of mass, not by the transform's origin. With P = (10, 0,
    // 0), com = (3, 0, 0) and a quarter turn about z, the body sits at (10, 3, 0).
    btTransform t = ToBt(P + R * com, R);
    rb.body_->setWorldTransform(t);
    rb.body_->setInterpolationWorldTransform(t);
    rb.ApplyFlags();
    rb.body_->setUserIndex2(KindBits(*rb.body_));
    world_->addRigidBody(rb.body_.get(), static_cast<int>(rb.layerBits_), static_cast<int>(rb.collideMask_));
    rb.ApplyFlags();  // adding resets the gravity of bodies that use the world's
    rb.syncedVersion_ = tr.version();
    for (Collider* c : kids) c->syncedVersion_ = c->transform().version();
    // Joint frames are stored relative to com_, which may just have changed. Joints with no
    // constraint are retried too, as they may have been waiting for this body.
    for (Joint* j : joints_)
        if (j->builtBody_ == &rb || j->builtConnected_ == &rb || !j->constraint_) MarkDirty(*j);
}

void PhysicsSystem::RemoveConstraint(Joint& j) {
    if (j.constraint_) {
        world_->removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    // Uses the bodies the constraint was built with, since the joint's connected body may have
    // been changed since then.
    for (Rigidbody* rb : {j.builtBody_, j.builtConnected_})
        if (rb) std::erase(rb->joints_, &j);
    j.builtBody_ = nullptr;
    j.builtConnected_ = nullptr;
}

void PhysicsSystem::BuildJoint(Joint& j) {
    j.dirty_ = false;
    // Remembered before RemoveConstraint clears them: if the old constraint kept two bodies from
    // colliding, their pairs must be found again once it is gone.
    Rigidbody* oldA = j.builtBody_;
    Rigidbody* oldB = j.builtConnected_;
    bool hadIgnore = j.constraint_ && j.builtIgnore_;
    RemoveConstraint(j);
    j.builtIgnore_ = false;
    auto refilterOld = [&] {
        if (hadIgnore)
            for (Rigidbody* rb : {oldA, oldB})
                if (rb) RefilterBody(*rb);
    };
    if (!j.registered_) return refilterOld();
    Rigidbody* own = j.GetComponent<Rigidbody>();
    Rigidbody* con = j.connectedBody_.get();
    // Giving up here is not final: BuildBody marks joints without a constraint dirty again, so the
    // joint is retried when a body is built.
    if (!own || !own->registered_ || !own->body_ || own == con) return refilterOld();
    if (con && (!con->registered_ || !con->body_)) return refilterOld();
    // Without this check, a joint whose connected body is gone would be taken for one meant to be
    // fixed to the world.
    if (!con && j.hasConnected_) return refilterOld();  // its body is gone

    Transform& ot = own->transform();
    // Captured once and kept over rebuilds. Taking it again after the bodies have moved would make
    // their current pose the new rest pose.
    if (!j.captured_) {
        // The rest pose: where the joint's frame lies now, seen from both sides.
        Vector3 x = Vec3::Normalized(j.axis_);
        if (glm::dot(x, x) < 0.5f) x = Vec3::right;
        Vector3 y = j.secondAxis();
        // Removes the part of y along x, so the axes are perpendicular: x = (1, 0, 0) with a
        // second axis (1, 1, 0) gives y = (0, 1, 0). If nothing is left, the next line picks a
        // world axis not parallel to x.
        y = y - x * glm::dot(x, y);
        if (glm::dot(y, y) < 1e-8f) y = std::fabs(x.y) < 0.9f ? Vec3::up : Vec3::forward, y = y - x * glm::dot(x, y);
        y = Vec3::Normalized(y);
        Vector3 z = glm::cross(x, y);
        // Frames carry no scale, so it is applied here: anchor (0, 1, 0) at scale 2 becomes (0, 2,
        // 0).
        j.ownFramePos_ = j.anchor_ * ot.lossyScale();
        j.ownFrameRot_ = glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
        Vector3 wp = ot.position() + ot.rotation() * j.ownFramePos_;
        Quaternion wr = glm::normalize(ot.rotation() * j.ownFrameRot_);
        if (con) {
            Transform& ct = con->transform();
            Quaternion invC = glm::inverse(ct.rotation());
            // Automatic mode takes the connected anchor from where the own anchor lies now, so the
            // two coincide. A given anchor is kept, and the two may start apart.
            if (j.autoConfigure_) {
                j.connectedFramePos_ = invC * (wp - ct.position());
                j.connectedAnchor_ = ct.InverseTransformPoint(wp);
            } else {
                j.connectedFramePos_ = j.connectedAnchor_ * ct.lossyScale();
            }
            j.connectedFrameRot_ = glm::normalize(invC * wr);
        } else {
            if (j.autoConfigure_) j.connectedAnchor_ = wp;
            j.connectedFramePos_ = j.autoConfigure_ ? wp : j.connectedAnchor_;
            j.connectedFrameRot_ = wr;
        }
        j.captured_ = true;
    } else if (!con) {
        // Without a connected body the anchor is a world position. It is read again at each
        // rebuild, so an edited anchor takes effect without a new capture.
        j.connectedFramePos_ = j.connectedAnchor_;
    } else if (!j.autoConfigure_) {
        j.connectedFramePos_ = j.connectedAnchor_ * con->transform().lossyScale();
    }
    // Shifts from the transform's origin to the centre of mass: a frame at (0, 2, 0) with com_ (0,
    // 0.5, 0) becomes (0, 1.5, 0).
    btTransform frameB = ToBt(j.ownFramePos_ - own->com_, j.ownFrameRot_);
    btTransform frameA = con ? ToBt(j.connectedFramePos_ - con->com_, j.connectedFrameRot_)
                             : ToBt(j.connectedFramePos_, j.connectedFrameRot_);
    // The connected body is Bullet's body A and the joint's own is B. Bullet's fixed body sits at
    // the world origin, so world coordinates serve as its local frame.
    btRigidBody& a = con ? *con->body_ : btTypedConstraint::getFixedBody();
    j.constraint_ = j.CreateConstraint(a, *own->body_, frameA, frameB);
    if (!j.constraint_) return refilterOld();
    world_->addConstraint(j.constraint_.get(), false);  // our pair filter keeps joined bodies apart
    j.builtBody_ = own;
    j.builtConnected_ = con;
    j.builtWithWorld_ = !con;
    own->joints_.push_back(&j);
    if (con) con->joints_.push_back(&j);
    // A sleeping body would not respond to the new constraint until something else woke it.
    own->body_->activate();
    if (con) con->body_->activate();
    j.builtIgnore_ = !j.enableCollision_ && con;
    // Pairs are looked up again only when the ignore rule was switched on or off, or when it now
    // covers other bodies; the old bodies are included so that they can collide again.
    if (j.builtIgnore_ != hadIgnore || (hadIgnore && (oldA != own || oldB != con))) {
        for (Rigidbody* rb : {oldA, oldB, own, con})
            if (rb) RefilterBody(*rb);
    }
}

void PhysicsSystem::Flush() {
    // A call made while a build is running returns at once; the outer loop picks up whatever was
    // marked meanwhile.
    if (flushing_) return;
    flushing_ = true;
    // A build can mark more work, such as a joint for a rebuilt body, so the lists are drained in
    // rounds. The limit stops components that keep marking each other; anything left stays listed
    // for the next flush.
    for (int guard = 0; guard < 8; ++guard) {
        if (dirtyColliders_.empty() && dirtyBodies_.empty() && dirtyJoints_.empty()) break;
        while (!dirtyColliders_.empty()) {
            Collider* c = dirtyColliders_.back();
            dirtyColliders_.pop_back();
            // The flag decides, not the list: an entry already built through an earlier duplicate
            // is skipped.
            if (c->stateDirty_) BuildCollider(*c);
        }
        while (!dirtyBodies_.empty()) {
            Rigidbody* rb = dirtyBodies_.back();
            dirtyBodies_.pop_back();
            if (rb->dirty_) BuildBody(*rb);
        }
        while (!dirtyJoints_.empty()) {
            Joint* j = dirtyJoints_.back();
            dirtyJoints_.pop_back();
            if (j->dirty_) BuildJoint(*j);
        }
    }
    // Runs after the builds, so that objects created or replaced above are covered as well.
    if (refilterAll_) {
        refilterAll_ = false;
        for (Collider* c : colliders_)
            if (c->object_) RefreshObject(c->object_.get());
        for (Rigidbody* rb : bodies_)
            if (rb->body_) RefreshObject(rb->body_.get());
    }
    // Must come after the bodies are rebuilt, because until then an old compound can still point
    // at these shapes.
    graveyard_.clear();
    flushing_ = false;
}

}  // namespace engine
