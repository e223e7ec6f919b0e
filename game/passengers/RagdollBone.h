#pragma once
// One ragdoll bone: the player can grab it and drag it in front of the camera, and it can be
// pinned to a moving point (the grab point, a trident, an oxygen tank). It also tells whether it
// is outside the bus's inside trigger, which the throw-out test counts.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputAction.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IInteractable.h"

namespace engine {
class Camera;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Passengers {

class PassengerSounds;

class RagdollBone : public engine::Component, public Frame::IInteractable {
public:
    /// Layers of the bus's inside trigger.
    engine::LayerMask busMask;

private:
    engine::LayerMask _collisionSoundMask;
    bool _hasleftBus = false;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<PassengerSounds> _soundsController;
    float _ragdollBoneHitSoundCooldown = 1.f;
    float _ragdollBoneHitSoundCooldownTimer = 0.f;
    float _hitWeakSoundThreshold = 2.f;
    float _hitMediumSoundThreshold = 5.5f;
    float _hitStrongSoundThreshold = 10.f;
    bool _forbidHitSounds = false;
    bool _forbidInteraction = false;
    engine::LayerMask _obstaclesMask;
    bool _isInteracted = false;
    float _initialDistanceToCam = 0.f;
    float _minDistanceToCam = 2.25f;
    float _distanceOffset = 0.5f;
    engine::Ref<engine::Camera> _mainCam;

public:
    float interactionMoveSmooth = 15.f;

private:
    engine::Ref<engine::Transform> _locationToCopy;
    engine::Vector3 _copyLocationPosOffset{0.f};

public:
    /// Raised first when the player grabs the bone.
    engine::Event<> OnInteracted;
    /// Raised when the bone is let go.
    engine::Event<> OnStopInteracted;

    bool IsInteractable() const override { return true; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    /// Starts the drag unless interaction is forbidden.
    void Interact(engine::GameObject* interactor) override;

    void SetCollisionSoundMask(engine::LayerMask mask) { _collisionSoundMask = mask; }
    engine::LayerMask CollisionSoundMask() const { return _collisionSoundMask; }
    bool HasLeftBus() const { return _hasleftBus; }
    void SetHasLeftBus(bool value) { _hasleftBus = value; }
    void SetForbidHitSounds(bool value) { _forbidHitSounds = value; }
    bool ForbidHitSounds() const { return _forbidHitSounds; }
    void SetForbidInteraction(bool value) { _forbidInteraction = value; }
    bool ForbidInteraction() const { return _forbidInteraction; }
    void SetObstaclesMask(engine::LayerMask mask) { _obstaclesMask = mask; }
    engine::LayerMask ObstaclesMask() const { return _obstaclesMask; }
    bool IsInteracted() const { return _isInteracted; }

    engine::Transform* LocationToCopy() const { return _locationToCopy.get(); }
    /// Pinning makes the bone kinematic without gravity; none gives it back to the physics and
    /// zeroes the offset.
    void SetLocationToCopy(engine::Transform* location);
    const engine::Vector3& CopyLocationPosOffset() const { return _copyLocationPosOffset; }
    void SetCopyLocationPosOffset(const engine::Vector3& offset) { _copyLocationPosOffset = offset; }

    void TurnOnInterpolation();
    void TurnOffInterpolation();
    /// Handler of the cancel input action: lets go when it was cancelled outside the pause.
    void CancelInteraction(const engine::InputAction::CallbackContext& context);
    /// Lets go of the bone (only when it has a body).
    void StopInteraction();

    /// The rigid body found at start (or on first need).
    engine::Rigidbody* Body();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// A hard enough contact with a sound layer plays a ragdoll hit sound by its speed.
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void FindReferences();
};

}  // namespace Passengers
