#pragma once
// A bus window that breaks during a ride (the bus picks which). Broken, it hisses, leaks air
// and sucks the passengers and loose things near it towards itself until the conductor mends
// it: by holding the use for the repair time, or with one press while the quantum tape is owned.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IInteractable.h"

namespace engine {
class AudioSource;
class Collider;
class Material;
class ParticleSystem;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine
namespace Passengers {
class PassengerRagdollController;
}

namespace Bus::Windows {

class BreakableWindow : public engine::Component, public Frame::IInteractable {
public:
    engine::Ref<engine::Renderer> meshRenderer;
    std::shared_ptr<const engine::Material> defaultMaterial, brokenMaterial;
    engine::Ref<engine::AudioSource> airHissSound;
    engine::Ref<engine::ParticleSystem> airLeakParticles;

private:
    bool _isBroken = false;
    bool _isInteractable = false;
    bool _isHold = true;

public:
    /// Seconds of holding a repair takes.
    int timeToRepair = 3;

private:
    int _timeToRepair = 3;

public:
    /// Where the pulled passengers are drawn to.
    engine::Ref<engine::Transform> attractLocation;
    float radiusToAttractPassengers = 2.f;
    float radiusToAttractPickupables = 2.f;
    float attractForce = 100.f;
    /// Seconds between two searches for things to pull.
    float checkForThingsInterval = 0.5f;

private:
    double _checkForThingsTimer = 0.0;

public:
    engine::LayerMask passengersMask;
    engine::LayerMask pickupablesMask;

private:
    std::vector<engine::Ref<engine::Collider>> _passengersColliders;
    std::vector<engine::Ref<engine::Collider>> _pickupablesColliders;
    std::vector<engine::Ref<Passengers::PassengerRagdollController>> _passengersRagdolls;
    std::vector<engine::Ref<engine::Rigidbody>> _pickupablesRigidbodies;
    // The hiss's own volume, which every fade starts from or returns to.
    float _hissVolume = -1.f;
    engine::Coroutine _hissFade;

public:
    bool IsBroken() const { return _isBroken; }
    /// What the pulls act on now.
    std::size_t PulledRagdolls() const { return _passengersRagdolls.size(); }
    std::size_t PulledBodies() const { return _pickupablesRigidbodies.size(); }

    bool IsInteractable() const override { return _isInteractable; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return _isHold; }
    float HoldTime() const override { return static_cast<float>(_timeToRepair); }
    /// The repair.
    void Interact(engine::GameObject* interactor) override;

    void Start() override;
    void Update() override;

    void BreakWindow();
    void RepairWindow();
    /// The repair needs holding for the repair time again.
    void SetIsHold();
    /// One press repairs.
    void UnsetIsHold();

private:
    void SearchPassengers();
    void SearchPickupables();
    void PullPassengers();
    void PullPickupables();
    void FadeHiss(bool in, float duration);
};

}  // namespace Bus::Windows
