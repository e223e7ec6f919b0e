#pragma once
// A character's two bodies: the animated one (its animator, one main body and collider) and a
// ragdoll of jointed bones under a root bone (the hips). This switches between them and spreads
// pushes over the bones. Passengers and ticket inspectors use it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Animator;
class CharacterJoint;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Passengers {

class RagdollController : public engine::Component {
protected:
    /// True while the ragdoll is the active body; true from creation until the first EnableAnimator.
    bool _ragdollEnabled = true;

public:
    /// The character's animator.
    engine::Ref<engine::Animator> animator;
    /// The root bone (the hips).
    engine::Ref<engine::Transform> ragdollRoot;

protected:
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
    std::vector<engine::Ref<engine::CharacterJoint>> _joints;
    std::vector<engine::Ref<engine::Collider>> _colliders;

public:
    /// The animated body's rigid body and collider.
    engine::Ref<engine::Rigidbody> mainRigidbody;
    engine::Ref<engine::Collider> mainCollider;

    engine::Transform* RagdollRoot() const { return ragdollRoot.get(); }
    bool RagdollEnabled() const { return _ragdollEnabled; }
    /// The bone bodies, in hierarchy order.
    const std::vector<engine::Ref<engine::Rigidbody>>& Rigidbodies() const { return _rigidbodies; }

    /// Collects every rigid body, character joint and collider under the root bone.
    void Awake() override;

    /// Makes the ragdoll the active body; nothing when it already is or there is no root.
    void EnableRagdoll(bool switchCollidersAndRigidbodiesImmediately);
    /// Gives the body back to the animator (re-bound and posed at once).
    virtual void EnableAnimator(bool switchCollidersAndRigidbodiesImmediately);
    /// true: the main body and collider carry the character, the bones are kinematic and off;
    /// false: the bones carry it, the main body is off.
    void SwitchCollidersAndRigidbodies(bool toMainOnes);
    /// Every bone body receives an equal share of `force`.
    void ApplyForceToRagdoll(const engine::Vector3& force, engine::ForceMode mode);
};

}  // namespace Passengers
