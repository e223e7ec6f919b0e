#pragma once
// The three drinks and their factories: beer, jin (may make its drinker pass out) and mouthwash
// (passing out, and a spit blob that marks the passengers where it bursts).

#include "engine/core/Prefab.h"
#include "engine/physics/LayerMask.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/items/DrinkAdditionalItem.h"
#include "game/passengers/pickups/PickupableItem.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Passengers::AdditionalItems {

class AdditionalBeer : public DrinkAdditionalItem {};

class AdditionalJin : public DrinkAdditionalItem {
protected:
    bool CanPassOut() const override { return true; }
    void PassOut() override;
};

class AdditionalMouthwash : public DrinkAdditionalItem {
public:
    engine::Prefab dropPrefab;
    engine::Ref<engine::Transform> dropAppearLocation;
    float spawnDropTime = 0.f;

protected:
    bool DividesThreshold() const override { return false; }
    bool CanPassOut() const override { return true; }
    void OnDrinkStarted() override;
    void PassOut() override;

private:
    engine::Routine SpitAfter(float delay);
    void Spit();
};

/// The spit blob: thrown forward, it bursts on contact and marks the passengers around it.
class AdditionalMouthwashDrop : public Pickupables::PickupableItem {
public:
    engine::LayerMask collisionMask;
    engine::Ref<engine::AudioSource> appearSound;
    float forceToApply = 0.f;

private:
    engine::Vector3 _forceDirection{0.f};

public:
    engine::Ref<engine::ParticleSystem> explosionParticles;
    engine::Ref<engine::AudioSource> explodeSound;
    float explosionRadius = 0.f;
    engine::LayerMask passengersMask;

    void SetForceDirection(const engine::Vector3& d) { _forceDirection = d; }
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Explode();
};

/// Hands the drink its holder's fight and animation parts (and, for jin and mouthwash, the
/// movement and particle parts too).
class DrinkFactory : public PassengerAdditionalItemsFactory {
protected:
    void StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const override;
};
class AdditionalBeerFactory : public DrinkFactory {};
class AdditionalJinFactory : public DrinkFactory {};
class AdditionalMouthwashFactory : public DrinkFactory {};

}  // namespace Passengers::AdditionalItems
