/*
 * Hands a character over between animator and bone physics. Awake gathers the bone lists that the
 * switch and the force sharing walk through, so it has to run before them. EnableRagdoll and
 * EnableAnimator change the animator and the flag, and touch the physics only when their argument
 * is true; otherwise the caller does that with SwitchCollidersAndRigidbodies.
 */
#include "game/passengers/RagdollController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Passengers {

using namespace engine;

// The lists are emptied first, so a second call does not enter a bone twice. Without a root they
// stay empty and the later loops do nothing.
void RagdollController::Awake() {
    _rigidbodies.clear();
    _joints.clear();
    _colliders.clear();
    Transform* root = ragdollRoot.get();
    if (!root) return;
    GameObject& go = root->gameObject();
    for (Rigidbody* rb : go.GetComponentsInChildren<Rigidbody>(true)) _rigidbodies.emplace_back(rb);
    for (CharacterJoint* j : go.GetComponentsInChildren<CharacterJoint>(true)) _joints.emplace_back(j);
    for (Collider* c : go.GetComponentsInChildren<Collider>(true)) _colliders.emplace_back(c);
}

// The flag starts as true, so this does nothing until EnableAnimator has run once.
void RagdollController::EnableRagdoll(bool switchCollidersAndRigidbodiesImmediately) {
    if (_ragdollEnabled || !ragdollRoot) return;
    _ragdollEnabled = true;
    if (Animator* a = animator.get()) a->SetEnabled(false);
    if (switchCollidersAndRigidbodiesImmediately) SwitchCollidersAndRigidbodies(false);
}

// Does not test the flag, so it also works as the first call, while the flag still holds its
// initial true.
void RagdollController::EnableAnimator(bool switchCollidersAndRigidbodiesImmediately) {
    if (!ragdollRoot) return;
    if (switchCollidersAndRigidbodiesImmediately) SwitchCollidersAndRigidbodies(true);
    _ragdollEnabled = false;
    if (Animator* a = animator.get()) {
        a->SetEnabled(true);
        a->Rebind();
        // A step of zero applies the pose without moving the animation forward.
        a->Evaluate(0.f);
    }
}

void RagdollController::SwitchCollidersAndRigidbodies(bool toMainOnes) {
    if (toMainOnes) {
        // The bones go off before the main collider comes on, so the overlapping shapes are not
        // enabled together and cannot push each other apart.
        for (auto& j : _joints)
            if (j) j->SetEnableCollision(false);
        for (auto& c : _colliders)
            if (c) c->SetEnabled(false);
        for (auto& rb : _rigidbodies) {
            if (!rb) continue;
            rb->SetIsKinematic(true);
            rb->SetDetectCollisions(false);
            rb->SetUseGravity(false);
        }
        if (Collider* c = mainCollider.get()) c->SetEnabled(true);
        if (Rigidbody* rb = mainRigidbody.get()) {
            rb->SetIsKinematic(false);
            rb->SetDetectCollisions(true);
            rb->SetUseGravity(true);
            // The main body starts from rest instead of resuming an earlier speed.
            rb->SetVelocity(Vector3(0.f));
        }
        return;
    }
    if (Collider* c = mainCollider.get()) c->SetEnabled(false);
    if (Rigidbody* rb = mainRigidbody.get()) {
        rb->SetDetectCollisions(false);
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
    }
    for (auto& j : _joints)
        if (j) j->SetEnableCollision(true);
    for (auto& c : _colliders)
        if (c) c->SetEnabled(true);
    for (auto& rb : _rigidbodies) {
        if (!rb) continue;
        rb->SetIsKinematic(false);
        rb->SetVelocity(Vector3(0.f));
        rb->SetDetectCollisions(true);
        rb->SetUseGravity(true);
    }
}

void RagdollController::ApplyForceToRagdoll(const Vector3& force, ForceMode mode) {
    if (_rigidbodies.empty()) return;
    // With 10 bodies a force of 50 gives each one 5, so the total does not grow with the number of
    // bones.
    const Vector3 share = force / static_cast<float>(_rigidbodies.size());
    for (auto& rb : _rigidbodies)
        if (rb) rb->AddForce(share, mode);
}

}  // namespace Passengers
