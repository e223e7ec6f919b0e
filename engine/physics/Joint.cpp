/*
 * Keeps a joint's settings and tells the physics system when they change. Changes to frames
 * discard the rest pose and then mark the joint dirty; changes to limits only mark it. Before
 * registration neither reaches the system.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::Joint() = default;

Joint::~Joint() {
    // The world or its physics system may already be gone during teardown, so both are looked up
    // in ways that can come back null.
    if (registered_)
        if (World* w = World::TryCurrent())
            if (auto* sys = w->FindSystem<PhysicsSystem>()) sys->Unregister(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    if (connectedBody_.get() == body) return;
    connectedBody_ = Ref<Rigidbody>(body);
    // Lets a joint whose body was destroyed be told apart from one tied to the world, as both hold
    // a null reference.
    hasConnected_ = body != nullptr;
    FramesChanged();
}

void Joint::SetAnchor(const Vector3& a) {
    anchor_ = a;
    FramesChanged();
}

void Joint::SetAxis(const Vector3& a) {
    axis_ = a;
    FramesChanged();
}

Vector3 Joint::connectedAnchor() const {
    if (autoConfigure_ && !captured_) {
        // Not taken yet: where the anchor lies now, seen from the connected side.
        Vector3 wp = transform().TransformPoint(anchor_);
        Rigidbody* con = connectedBody_.get();
        return con ? con->transform().InverseTransformPoint(wp) : wp;
    }
    return connectedAnchor_;
}

void Joint::SetConnectedAnchor(const Vector3& p) {
    connectedAnchor_ = p;
    autoConfigure_ = false;
    // Keeps the rest pose, so moving the point every frame does not reset the joint's zero angle.
    LimitsChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    if (autoConfigure_ == on) return;
    autoConfigure_ = on;
    FramesChanged();
}

void Joint::SetEnableCollision(bool on) {
    if (enableCollision_ == on) return;
    enableCollision_ = on;
    LimitsChanged();
}

void Joint::LimitsChanged() {
    if (registered_) World::Current().GetSystem<PhysicsSystem>().MarkDirty(*this);
}

void Joint::FramesChanged() {
    captured_ = false;
    LimitsChanged();
}

void Joint::OnEnable() { World::Current().GetSystem<PhysicsSystem>().Register(*this); }

void Joint::OnDisable() {
    if (registered_) World::Current().GetSystem<PhysicsSystem>().Unregister(*this);
}

void Joint::OnDestroy() {}

}  // namespace engine
