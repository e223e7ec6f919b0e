#pragma once
// The objects the first-person hands bring into play for the consumables: the tickets grenade,
// the perfume, the wipe and the mop. (The inspector hammer lives with the inspectors it hits.)

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Event.h"
#include "game/frame/CameraShakeEventArgs.h"
#include "game/frame/IConsumablesManager.h"
#include "game/frame/IStatsManager.h"

namespace engine {
class AnimationClip;
class AudioSource;
class Camera;
class Collider;
class ParticleSystem;
class Renderer;
class Rigidbody;
class Transform;
struct Collision;
}  // namespace engine
namespace Passengers {
class Passenger;
}

namespace Shop::Consumables {

/// The passenger a collider belongs to (on its object or a parent), or none.
Passengers::Passenger* PassengerOf(const engine::Collider& collider);

class TicketsGrenade : public engine::Component {
public:
    std::shared_ptr<ConsumablesManagerSocket> consumablesManagerSocket;
    engine::Ref<engine::Collider> col;
    engine::Ref<engine::Renderer> meshRenderer;
    engine::Ref<engine::Rigidbody> rb;
    float forceToApply = 6.f;
    float explosionRadius = 2.5f;
    float discontentDecrease = 0.3f;
    engine::Ref<engine::AudioSource> hitSound;

private:
    engine::Ref<engine::Camera> mainCam;

public:
    std::shared_ptr<const engine::AnimationClip> throwClip;
    float throwAnimationOffset = 0.f;
    int collisionMask = 0;
    int passengersMask = 0;
    int busMask = 0;
    engine::Ref<engine::Transform> busTransform;

private:
    float appearTime = -1.f;

public:
    float canExplodeTime = 0.3f;
    float explodeTime = 3.f;
    engine::Ref<engine::ParticleSystem> explosionParticles;

private:
    int passengersAffected = 0;

public:
    int PassengersAffected() const { return passengersAffected; }
    bool Thrown() const { return appearTime != -1.f; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// Turns every served-able passenger aboard in the radius into a ticketed one, then goes.
    void Explode();

private:
    engine::Routine Release();
    bool exploded = false;
};

class Perfume : public engine::Component {
public:
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    int passengersMask = 0;

    void OnEnable() override {}
    void OnTriggerEnter(engine::Collider& other) override;
};

class Wipe : public engine::Component {
public:
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    int passengersMask = 0;
    engine::Ref<engine::AudioSource> wipeSound;
    engine::Ref<engine::AudioSource> wipedSound;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Marks the mop object; floor spills know it by its layer.
class Mop : public engine::Component {};

/// Knocks an inspector aboard out of the game, once.
class InspectorHammer : public engine::Component {
public:
    std::shared_ptr<ConsumablesManagerSocket> consumablesManagerSocket;
    int controllerMask = 0;
    engine::Ref<engine::Collider> col;
    Player::CameraShakeEventArgs cameraShakeEventArgs;
    engine::Event<const Player::CameraShakeEventArgs&> OnImpactInAnimation;
    std::shared_ptr<const engine::AnimationClip> attackClip;

    /// Armed only once the swing reaches its impact.
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine ArmAtImpact();
};

}  // namespace Shop::Consumables
