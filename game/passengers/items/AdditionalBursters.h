/*
 * Declares two carried items, the pickups they leave behind and a factory for each kind. The
 * carried classes only override hooks of DroppingAdditionalItem, so the dropping itself stays in
 * that base. The pickups run on their own Start, Update and collision callbacks, and the bucket's
 * drop holds a prefab for a further round of pickups. Tuning values are public and start at zero
 * or empty, so a drop relies on them being filled in from outside, while running state is private.
 */
#pragma once
// The corn bucket, whose dropped bucket knocks passengers over and bursts into hot corns, and
// the black-hole bag, whose black hole knocks the passengers near it limp and pulls them and
// the loose pickups towards itself for a while.

#include <memory>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IStatsManager.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/items/DroppingAdditionalItem.h"
#include "game/passengers/pickups/PickupableItem.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace Passengers {
class PassengerRagdollController;
}

namespace Passengers::AdditionalItems {

class AdditionalCornBucket : public DroppingAdditionalItem {
protected:
    bool PausesWhileFlying() const override { return true; }
};

class AdditionalBlackHoleBag : public DroppingAdditionalItem {
public:
    engine::Ref<engine::GameObject> blackHoleObj;

protected:
    bool PausesWhileFlying() const override { return true; }
    // Gets the drop by reference, so the override needs no check for a drop that failed to spawn.
    void OnDropped(engine::GameObject& drop) override;
};

class AdditionalCornBucketDrop : public Pickupables::PickupableItem {
public:
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    float forceToApply = 0.f;
    float hitPassengersForce = 0.f;
    engine::Ref<engine::AudioSource> appearSound;

private:
    // A double because a float clock turns coarse: around 100000 seconds its steps are already
    // about 0.008 seconds.
    double _appearTime = 0.0;

public:
    float explodeTime = 0.f;
    float explosionRadius = 0.f;
    float explosionForce = 0.f;
    engine::LayerMask passengersMask;
    engine::Ref<engine::AudioSource> explodeSound;
    engine::Ref<engine::ParticleSystem> explosionParticles;
    /// One hot corn.
    engine::Prefab dropPrefab;
    int dropsToSpawn = 0;

    void Start() override;
    void Update() override;
    void Interact(engine::GameObject* interactor) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Explode();
};

/// One hot corn: it knocks the passengers it touches and vanishes after a while.
class AdditionalCornBucketDropDrop : public Pickupables::PickupableItem {
public:
    float forceToApply = 0.f;
    float hitPassengersForce = 0.f;

private:
    double _appearTime = 0.0;

public:
    float disappearTime = 0.f;
    engine::LayerMask passengersMask;

    void Start() override;
    void Update() override;
    void Interact(engine::GameObject* interactor) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

class AdditionalBlackHoleBagDrop : public Pickupables::PickupableItem {
public:
    engine::LayerMask collisionMask;
    engine::Ref<engine::AudioSource> appearSound;
    float forceToApply = 0.f;
    engine::Ref<engine::ParticleSystem> attractParticles;
    engine::Ref<engine::AudioSource> explodeSound;
    float explosionRadius = 0.f;
    engine::LayerMask passengersMask;
    engine::LayerMask pickupablesMask;

private:
    bool _isAttracting = false;
    // These are Refs, so resolve each entry with get() and check it for null before use; what was
    // caught may be gone before the pull ends.
    std::vector<engine::Ref<PassengerRagdollController>> _passengersRagdolls;
    std::vector<engine::Ref<engine::Rigidbody>> _pickupablesRigidbodies;

public:
    float attractTime = 0.f;
    float attractForce = 0.f;
    engine::Ref<engine::AudioSource> attractSound;

    bool IsAttracting() const { return _isAttracting; }
    // Counts list entries, not living passengers: an entry whose ragdoll is gone still counts
    // until it is taken off the list.
    std::size_t PulledRagdolls() const { return _passengersRagdolls.size(); }
    std::size_t PulledBodies() const { return _pickupablesRigidbodies.size(); }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Open();
    // A coroutine, so it has to be handed to StartCoroutine to run across frames.
    engine::Routine Close();
};

class AdditionalCornBucketFactory : public PassengerAdditionalItemsFactory {
protected:
    // The bag's factory below keeps the base's answer, so the two kinds can differ in how their
    // items are scaled.
    bool KeepsTemplateScale() const override { return false; }
};
class AdditionalBlackHoleBagFactory : public PassengerAdditionalItemsFactory {};

}  // namespace Passengers::AdditionalItems
