#pragma once
// The four kinds that drop things in the bus and their drops: the tube of borsch splashes and
// marks the passengers near it, the sunscreen and the feed bag burst into a floor spill, and the
// pickles jar leaves a spill wherever it bounces until it is picked up.

#include <memory>

#include "engine/core/Prefab.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IStatsManager.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/items/DroppingAdditionalItem.h"
#include "game/passengers/pickups/PickupableItem.h"
#include "game/passengers/spills/SpeedModifyingDecal.h"

namespace engine {
class ParticleSystem;
}

namespace Passengers::AdditionalItems {

class AdditionalTubeBorsch : public DroppingAdditionalItem {};
class AdditionalSunscreen : public DroppingAdditionalItem {};
class AdditionalPicklesJar : public DroppingAdditionalItem {};
class AdditionalAnimalFeedBag : public DroppingAdditionalItem {
protected:
    bool PausesWhileFlying() const override { return true; }
};

/// A spill made where a drop lands: under the bus the drop entered, on its floor, turned by a
/// random angle; without a bus it stays at the contact point in the world.
engine::GameObject* PlaceSpill(const engine::Prefab& decalPrefab, const engine::Vector3& point,
                               engine::Transform* busTrigger, float busFloorHeight);

class AdditionalTubeBorschDrop : public Pickupables::PickupableItem {
public:
    float forceToApply = 0.f;
    engine::LayerMask collisionMask;
    engine::Ref<engine::AudioSource> appearSound;
    engine::Ref<engine::ParticleSystem> explosionParticles;
    engine::Ref<engine::AudioSource> explodeSound;
    float explosionRadius = 0.f;
    engine::LayerMask passengersMask;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// The sunscreen's and the feed bag's drop: gone on landing, leaving a spill.
class SpillingDrop : public Pickupables::PickupableItem {
public:
    engine::Prefab decalPrefab;
    engine::LayerMask collisionMask;
    engine::Ref<engine::AudioSource> appearSound;
    float busFloorHeight = 0.f;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
class AdditionalSunscreenDrop : public SpillingDrop {};
class AdditionalAnimalFeedBagDrop : public SpillingDrop {};

class AdditionalPicklesJarDrop : public Pickupables::PickupableItem {
public:
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    engine::Prefab decalPrefab;
    float forceToApply = 0.f;
    engine::LayerMask collisionMask;
    engine::Ref<engine::AudioSource> appearSound;
    float busFloorHeight = 0.f;
    float explodeCooldown = 0.f;

private:
    double _explodeCooldownTimer = 0.0;

public:
    void Start() override;
    void Interact(engine::GameObject* interactor) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// The sunscreen's spill also makes the passengers who step into it slippery.
class AdditionalSunscreenDecal : public Utils::SpeedModifyingDecal {
public:
    engine::Ref<engine::AudioSource> becomeSlipperySound;

    void OnTriggerEnter(engine::Collider& other) override;
};

class AdditionalTubeBorschFactory : public PassengerAdditionalItemsFactory {};
class AdditionalSunscreenFactory : public PassengerAdditionalItemsFactory {};
class AdditionalPicklesJarFactory : public PassengerAdditionalItemsFactory {};
class AdditionalAnimalFeedBagFactory : public PassengerAdditionalItemsFactory {};

}  // namespace Passengers::AdditionalItems
