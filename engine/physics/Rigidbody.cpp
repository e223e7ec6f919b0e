/*
 * Carries a component's settings onto a Bullet body and moves pushes, velocities and poses between
 * the two. The Bullet body may be absent: settings then wait in the fields, while forces and
 * torques are dropped. ApplyFlags and ApplyMassProps copy the fields over once a body exists.
 * Bullet's origin is the centre of mass, so poses are shifted by com_ both ways. Changes of type
 * or pairing go to PhysicsSystem, and the Move calls only record a target.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

// The usual drag takes about this fraction of the speed per second; Bullet's damping is the
// fraction kept per second, so the two meet through exp.
float Damping(float drag) { return drag <= 0.f ? 0.f : std::clamp(1.f - std::exp(-drag), 0.f, 1.f); }

PhysicsSystem* PhysicsOf() {
    World* w = World::TryCurrent();
    return w ? &w->GetSystem<PhysicsSystem>() : nullptr;
}

// Bullet multiplies pushes by these factors, so 0 blocks an axis and 1 leaves it free:
// FreezePositionY alone gives (1, 0, 1).
btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return btVector3(HasAll(c, x) ? 0.f : 1.f, HasAll(c, y) ? 0.f : 1.f, HasAll(c, z) ? 0.f : 1.f);
}

}  // namespace

Rigidbody::Rigidbody() = default;

// The world or its physics system may already be gone at this point, so both lookups can fail and
// the body then skips unregistering.
Rigidbody::~Rigidbody() {
    if (registered_)
        if (World* w = World::TryCurrent())
            if (auto* sys = w->FindSystem<PhysicsSystem>()) sys->Unregister(*this, TriggerExitCause::ObjectDestroyed);
}

// Rewrites the Bullet state from the fields, so any setter can call it. Without a body it does
// nothing.
void Rigidbody::ApplyFlags() {
    if (!body_) return;
    const btVector3 zero(0, 0, 0);
    if (isKinematic_) {
        body_->setMassProps(0.f, zero);
        // Comes after setMassProps, because Bullet marks a body of zero mass as static. That mark
        // is cleared here so the body counts as kinematic only.
        body_->setCollisionFlags((body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                 ~btCollisionObject::CF_STATIC_OBJECT);
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setMassProps(mass_, ToBt(inertiaPerKg_ * mass_));
        body_->setCollisionFlags(body_->getCollisionFlags() &
                                 ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        // Bullet ignores a plain setActivationState in this state, so leaving it has to be forced.
        if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
    }
    body_->updateInertiaTensor();
    PhysicsSystem* sys = PhysicsOf();
    body_->setFlags(useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    // Bullet stores gravity as a force, acceleration times mass, so this follows the mass change
    // above.
    body_->setGravity(useGravity_ && !isKinematic_ && sys ? ToBt(sys->gravity()) : zero);
    body_->setDamping(Damping(drag_), Damping(angularDrag_));
    btVector3 lin = Factors(constraints_, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                            RigidbodyConstraints::FreezePositionZ);
    btVector3 ang = Factors(constraints_, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                            RigidbodyConstraints::FreezeRotationZ);
    body_->setLinearFactor(lin);
    body_->setAngularFactor(ang);
    // Frozen axes stop at once, not only for forces to come.
    body_->setLinearVelocity(body_->getLinearVelocity() * lin);
    body_->setAngularVelocity(body_->getAngularVelocity() * ang);
}

// A kinematic body must keep zero mass in Bullet, so its new mass_ waits until ApplyFlags makes it
// dynamic. Inertia grows in step with mass: 0.1 per kilogram on 2 kg gives 0.2.
void Rigidbody::ApplyMassProps() {
    if (!body_ || isKinematic_) return;
    body_->setMassProps(mass_, ToBt(inertiaPerKg_ * mass_));
    body_->updateInertiaTensor();
    if (useGravity_)
        if (PhysicsSystem* sys = PhysicsOf()) body_->setGravity(ToBt(sys->gravity()));
}

void Rigidbody::SetMass(float m) {
    // Zero mass would mean an immovable body to Bullet, so SetMass(0) stores 1e-7.
    mass_ = std::max(m, 1e-7f);
    ApplyMassProps();
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(d, 0.f);
    ApplyFlags();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.f);
    ApplyFlags();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // The Bullet body is not touched here; the change of type is queued with the system.
    if (registered_) PhysicsOf()->MarkDirty(*this, true);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    ApplyFlags();
    // A sleeping body would hang in place when gravity comes on, so it is woken.
    if (on && body_) body_->activate();
}

void Rigidbody::SetDetectCollisions(bool on) {
    if (detectCollisions_ == on) return;
    PhysicsSystem* sys = registered_ ? PhysicsOf() : nullptr;
    // Open pairs end while the flag still reads on; the refilter comes last, after the new value
    // is stored.
    if (sys && !on) sys->EndPairs(*this, TriggerExitCause::ColliderDisabled);
    detectCollisions_ = on;
    if (sys) sys->RefilterBody(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    const bool wasFrozen = constraints_ == RigidbodyConstraints::FreezeAll;
    // Bits outside FreezeAll are dropped, so the comparisons with FreezeAll stay exact. Only
    // crossing into or out of that full set refilters the body.
    constraints_ = c & RigidbodyConstraints::FreezeAll;
    ApplyFlags();
    // A body frozen on every axis pairs as a kinematic one: its pairs are found again.
    if (wasFrozen != (constraints_ == RigidbodyConstraints::FreezeAll) && registered_) PhysicsOf()->RefilterBody(*this);
}

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!body_) {
        velocity_ = v;
        return;
    }
    if (isKinematic_) return;
    // setLinearVelocity does not apply the axis factors itself. With Y frozen, (1, -2, 0) becomes
    // (1, 0, 0).
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    body_->activate();
}

Vector3 Rigidbody::angularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
    body_->activate();
}

Vector3 Rigidbody::position() const {
    if (!body_) return transform().position();
    const btTransform& t = body_->getWorldTransform();
    // Undoes the centre of mass shift: an origin of (0, 3, 0) with com_ (0, 1, 0) and no turn
    // gives (0, 2, 0).
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * com_;
}

Quaternion Rigidbody::rotation() const {
    if (!body_) return transform().rotation();
    return glm::normalize(FromBt(body_->getWorldTransform().getRotation()));
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
    if (!body_) return;
    Quaternion r = rotation();
    btTransform t(ToBt(r), ToBt(p + r * com_));
    body_->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
    // both are set, or a teleport would count as speed.
    body_->setInterpolationWorldTransform(t);
    body_->activate();
}

void Rigidbody::SetRotation(const Quaternion& q) {
    Quaternion r = glm::normalize(q);
    transform().SetRotation(r);
    if (!body_) return;
    // Read before the body's transform is replaced, since position() uses the old rotation. The
    // body thus turns about its transform's origin, not its centre of mass.
    Vector3 p = position();
    btTransform t(ToBt(r), ToBt(p + r * com_));
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    body_->activate();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (body_) return FromBt(body_->getWorldTransform().getOrigin());
    return transform().position() + transform().rotation() * com_;
}

// A later call before the target is used replaces the earlier one. The flag is needed because the
// zero vector is a valid target.
void Rigidbody::MovePosition(const Vector3& p) {
    movePosition_ = p;
    hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    moveRotation_ = glm::normalize(q);
    hasRotateTarget_ = true;
}

// Force and Acceleration gather in Bullet until the step, while Impulse and VelocityChange alter
// the velocity at once. Acceleration multiplies by mass to cancel Bullet's division by it.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange:
        body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
        break;
    }
    body_->activate();
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btVector3 f = ToBt(force);
    // The arm runs from the centre of mass, which is Bullet's origin, so a push exactly there
    // causes no turn.
    btVector3 rel = ToBt(position) - body_->getWorldTransform().getOrigin();
    switch (mode) {
    case ForceMode::Force: body_->applyForce(f, rel); break;
    case ForceMode::Acceleration: body_->applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, rel); break;
    }
    body_->activate();
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!body_ || isKinematic_) return;
    Vector3 com = worldCenterOfMass();
    float dist = glm::length(com - position);
    if (radius > 0.f && dist > radius) return;
    // With radius 4, a body at distance 1 gets 0.75 of the force and one at 3 gets 0.25. A radius
    // of zero or less means full force at any distance.
    float falloff = radius > 0.f ? 1.f - dist / radius : 1.f;
    Vector3 from = position - Vec3::up * upwardsModifier;
    Vector3 dir = Vec3::Normalized(com - from);
    // A unit direction has a squared length of 1. Anything under 0.5 means the blast point
    // coincides with the centre of mass, so the push goes straight up.
    if (glm::dot(dir, dir) < 0.5f) dir = Vec3::up;
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Acceleration: {
        // Torque = I * alpha, with I in world axes.
        btMatrix3x3 R = body_->getWorldTransform().getBasis();
        btVector3 I = ToBt(inertiaPerKg_ * mass_);
        // The inertia is per body axis, so the vector is turned into body axes, multiplied there
        // and turned back.
        btVector3 local = R.transpose() * t;
        body_->applyTorque(R * (local * I));
        break;
    }
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
        body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
        break;
    }
    body_->activate();
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Drops forces still waiting for a step, so they cannot act when the body wakes.
    body_->clearForces();
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_ && !isKinematic_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const { return body_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::OnEnable() { World::Current().GetSystem<PhysicsSystem>().Register(*this); }

void Rigidbody::OnDisable() {
    if (!registered_) return;
    World::Current().GetSystem<PhysicsSystem>().Unregister(*this, PhysicsSystem::DisableCause(*this));
}

void Rigidbody::OnDestroy() {}

}  // namespace engine
