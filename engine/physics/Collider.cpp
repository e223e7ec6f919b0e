/*
 * Ties a collider's life to the physics system: enabling registers it, and disabling or
 * destruction takes it out, with registered_ guarding against a second removal. Changes to shape
 * or role on a registered collider are passed on as dirty marks, while an unregistered one just
 * stores the new state.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has already taken it out; a world torn down mid-way may not have.
    if (registered_)
        if (World* w = World::TryCurrent())
            if (auto* sys = w->FindSystem<PhysicsSystem>()) sys->Unregister(*this, TriggerExitCause::ObjectDestroyed);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    if (registered_) {
        auto& sys = World::Current().GetSystem<PhysicsSystem>();
        // Pairs are ended while isTrigger_ still holds the old role; the flag flips after that and
        // before the collider is marked dirty.
        sys.EndPairs(*this, TriggerExitCause::ColliderDisabled);
        isTrigger_ = on;
        sys.MarkDirty(*this);
        if (body_) sys.MarkDirty(*body_, false);
    } else {
        isTrigger_ = on;
    }
}

// Walks from this object up through its parents and returns the nearest active, enabled body not
// awaiting destruction.
Rigidbody* Collider::attachedRigidbody() const {
    if (controller_) return nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && !rb->destroyRequested() && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

Matrix4x4 Collider::ShapeToWorld() const { return glm::translate(transform().localToWorldMatrix(), shapeCenter()); }

void Collider::ShapePose(Vector3& position, Quaternion& rotation) const {
    position = transform().TransformPoint(shapeCenter());
    rotation = transform().rotation();
}

// Reuses the built shape when it is clean and its scale matches to 1e-6, otherwise builds a
// temporary one, so the box is current even before a dirty shape is rebuilt. No shape gives a
// zero-size box at the pose.
Bounds Collider::bounds() const {
    Vector3 pos;
    Quaternion rot;
    ShapePose(pos, rot);
    Vector3 scale = transform().lossyScale();
    std::unique_ptr<btCollisionShape> temp;
    const btCollisionShape* shape = shape_.get();
    bool fresh = shape && !shapeDirty_ && glm::all(glm::lessThan(glm::abs(scale - builtScale_), Vector3(1e-6f)));
    if (!fresh) {
        temp = CreateShape(scale);
        shape = temp.get();
    }
    if (!shape) return Bounds(pos, Vector3(0.f));
    btVector3 mn, mx;
    shape->getAabb(detail::ToBt(pos, rot), mn, mx);
    return Bounds::FromMinMax(detail::FromBt(mn), detail::FromBt(mx));
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (registered_) World::Current().GetSystem<PhysicsSystem>().MarkDirty(*this);
}

void Collider::OnEnable() { World::Current().GetSystem<PhysicsSystem>().Register(*this); }

void Collider::OnDisable() {
    if (!registered_) return;
    World::Current().GetSystem<PhysicsSystem>().Unregister(*this, PhysicsSystem::DisableCause(*this));
}

void Collider::OnDestroy() {}

}  // namespace engine
