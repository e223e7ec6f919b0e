/*
 * Lets the player drag one bone of a ragdoll, pins the bone to another transform, plays impact
 * sounds and tracks whether the bone has left the bus. A drag starts in Interact, is carried out
 * in FixedUpdate and ends in StopInteraction, reached from Update or from the input callback.
 * Dragging and pinning both need a kinematic body without gravity, and letting go or unpinning
 * makes it dynamic again. The drag wins over the pin: FixedUpdate drops the pin while
 * _isInteracted is set, otherwise LateUpdate applies it.
 */
#include "game/passengers/RagdollBone.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/PassengerSounds.h"

namespace Passengers {

using namespace engine;

// Looks up only the references that are still empty, so it can be called again and retries
// whatever was not found before.
void RagdollBone::FindReferences() {
    if (!_rb) _rb = GetComponent<Rigidbody>();
    if (!_mainCam) _mainCam = Camera::main();
    if (!_soundsController) _soundsController = gameObject().GetComponentInParent<PassengerSounds>();
}

// Looks the body up on demand, so pinning and interpolation calls also work before Start has run.
Rigidbody* RagdollBone::Body() {
    if (!_rb) _rb = GetComponent<Rigidbody>();
    return _rb.get();
}

void RagdollBone::Start() { FindReferences(); }

void RagdollBone::Interact(GameObject*) {
    if (_forbidInteraction) return;
    FindReferences();
    // The grab handlers switch the ragdoll on (every bone dynamic) and unpin; only then does
    // this bone become the kinematic one that drags the rest.
    OnInteracted.Raise();
    _isInteracted = true;
    // Stores the drag distance for FixedUpdate. A bone 3 units from the camera with an offset of
    // 0.5 is held at 2.5.
    if (Camera* cam = _mainCam.get())
        _initialDistanceToCam = Vec3::Distance(cam->transform().position(), transform().position()) - _distanceOffset;
    if (Rigidbody* rb = _rb.get()) {
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
    }
    if (auto* sounds = _soundsController.get()) sounds->PlayPickedUpSound();
}

void RagdollBone::SetLocationToCopy(Transform* location) {
    _locationToCopy = location;
    Rigidbody* rb = Body();
    if (location) {
        if (rb) {
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
        }
        return;
    }
    if (rb) {
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
    }
    // Clears the offset on unpinning, so it does not carry over to the next pin.
    _copyLocationPosOffset = Vector3(0.f);
}

void RagdollBone::TurnOnInterpolation() {
    if (Rigidbody* rb = Body()) rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
}

void RagdollBone::TurnOffInterpolation() {
    if (Rigidbody* rb = Body()) rb->SetInterpolation(RigidbodyInterpolation::None);
}

void RagdollBone::CancelInteraction(const InputAction::CallbackContext& context) {
    if (context.canceled() && !Menus::PauseMenu::IsPaused && _isInteracted) StopInteraction();
}

void RagdollBone::StopInteraction() {
    Rigidbody* rb = Body();
    if (!rb) return;
    _initialDistanceToCam = 0.f;
    rb->SetIsKinematic(false);
    rb->SetUseGravity(true);
    // Cleared before the event is raised, so handlers already see the bone as released.
    _isInteracted = false;
    if (auto* sounds = _soundsController.get()) sounds->PlayLetGoSound();
    OnStopInteracted.Raise();
}

void RagdollBone::OnCollisionEnter(const Collision& collision) {
    if (_ragdollBoneHitSoundCooldownTimer > 0.f || _forbidHitSounds) return;
    if (!collision.gameObject || !_collisionSoundMask.Contains(collision.gameObject->layer())) return;
    auto* sounds = _soundsController.get();
    if (!sounds) return;
    const float v = glm::length(collision.relativeVelocity);
    // The thresholds must ascend from weak to strong. A hit below the weak one returns before the
    // cooldown starts, so a light touch cannot mute a harder hit that follows.
    if (v < _hitWeakSoundThreshold) return;
    if (v < _hitMediumSoundThreshold)
        sounds->PlayRagdollBoneHitWeakSound();
    else if (v < _hitStrongSoundThreshold)
        sounds->PlayRagdollBoneHitMediumSound();
    else
        sounds->PlayRagdollBoneHitStrongSound();
    _ragdollBoneHitSoundCooldownTimer = _ragdollBoneHitSoundCooldown;
}

void RagdollBone::FixedUpdate() {
    if (!_isInteracted) return;
    // A dragged bone is no longer pinned; its body settings belong to the drag now.
    _locationToCopy.reset();
    Camera* cam = _mainCam.get();
    Rigidbody* rb = _rb.get();
    if (!cam || !rb) return;
    const Vector3 origin = cam->transform().position();
    const Vector3 forward = cam->transform().forward();
    float d = std::max(_initialDistanceToCam, _minDistanceToCam);
    RaycastHit hit;
    // An obstacle on the view ray shortens the distance after the minimum was applied: a hit at 2
    // with an offset of 0.5 gives 1.5, even if the minimum is larger.
    if (Physics::Raycast(origin, forward, hit, d, _obstaclesMask.value)) d = hit.distance - _distanceOffset;
    rb->MovePosition(origin + forward * d);
}

void RagdollBone::Update() {
    if (_isInteracted) {
        bool released = Input::GetMouseButtonUp(0);
        // Any finger that lifts ends the drag, not just the one that began it. Unlike
        // CancelInteraction, this path does not check for pause.
        for (const Touch& t : Input::touches())
            released = released || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (released) StopInteraction();
    }
    if (_ragdollBoneHitSoundCooldownTimer > 0.f) _ragdollBoneHitSoundCooldownTimer -= Time::deltaTime;
}

void RagdollBone::LateUpdate() {
    Transform* pin = _locationToCopy.get();
    if (!pin) return;
    // The offset is added along world axes and does not turn with the pin.
    const Vector3 p = pin->position() + _copyLocationPosOffset;
    const Quaternion q = pin->rotation();
    if (Rigidbody* rb = _rb.get()) {
        rb->SetPosition(p);
        rb->SetRotation(q);
    } else {
        transform().SetPositionAndRotation(p, q);
    }
}

void RagdollBone::OnTriggerEnter(Collider& other) {
    if (!busMask.Contains(other.gameObject().layer())) return;
    // Re-entering the bus clears the flag, so it reflects the latest counted crossing.
    _hasleftBus = false;
}

void RagdollBone::OnTriggerExit(Collider& other) {
    if (!busMask.Contains(other.gameObject().layer())) return;
    // A bone switched off inside the bus has not left it; only a real separation counts.
    if (Physics::triggerExitCause() != TriggerExitCause::Separated) return;
    _hasleftBus = true;
}

}  // namespace Passengers
