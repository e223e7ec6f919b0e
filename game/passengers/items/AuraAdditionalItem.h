#pragma once
// The noisy items: while one is on, every passenger who comes within its radius gets a one-off
// rise of discontent and a raised floor under it; leaving calms it by half and takes the floor
// away, and switching the item off takes the floor away from everybody still inside.

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "game/passengers/items/PassengerAdditionalItem.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace engine

namespace Passengers {

class AuraAdditionalItem : public PassengerAdditionalItem {
public:
    float discontentRadius = 0.f;
    float discontentIncrease = 0.f;
    float minDiscontentBonusIncrease = 0.f;
    float discontentUpdateInterval = 0.f;

protected:
    double _nextDiscontentUpdateTime = 0.0;
    std::vector<engine::Ref<engine::Collider>> _affectedPassengersColliders;

public:
    engine::LayerMask passengersMask;
    engine::Ref<engine::AudioSource> noiseSound;
    float makeDecisionCooldown = 0.f;

protected:
    double _lastDecisionTime = 0.0;

public:
    engine::Ref<engine::ParticleSystem> noiseParticles;

    std::size_t AffectedCount() const { return _affectedPassengersColliders.size(); }

    void Activate() override;
    void Deactivate(bool fully) override;
    void OnDestroy() override;

protected:
    /// The guitar's pose change before switching on and off.
    virtual void BeforeSwitchOn() {}
    virtual void BeforeSwitchOff() {}
    /// Starts the kind's noise once the item is marked on.
    virtual void StartNoise() = 0;
    void AuraTick();
    void AuraTickIfDue();
    /// Switch-off step 2: the raised floor goes from everybody still listed.
    void RemoveFloors();
};

/// A growing chance: `chance` is used and reset to `initial` on success, else grows by `step`.
bool DrawGrowingChance(float& chance, float initial, float step);

}  // namespace Passengers
