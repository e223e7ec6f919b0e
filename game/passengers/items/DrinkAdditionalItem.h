#pragma once
// The drinks: the holder is weakened for a fight at once and again at every drink it takes
// while it rides; what a drink adds (passing out, a spit) belongs to each kind.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/passengers/items/PassengerAdditionalItem.h"

namespace engine {
class AudioSource;
}

namespace Passengers {

class PassengerAI;
class PassengerAnimations;
class PassengerFight;
class PassengerParticles;

class DrinkAdditionalItem : public PassengerAdditionalItem {
public:
    /// Divides the holder's aggressiveness threshold; kinds without it leave it at 1 and unused.
    float aggressivenessDivisor = 1.f;
    float healthDivisor = 1.f;
    engine::Ref<PassengerFight> passengerFightController;
    engine::Ref<PassengerAnimations> passengerAnimationsController;
    engine::Ref<PassengerAI> passengerAIController;
    engine::Ref<PassengerParticles> passengerParticlesController;
    engine::Ref<engine::AudioSource> drinkSound;
    float drinkTime = 0.f;
    float makeDecisionCooldown = 0.f;

protected:
    double _lastDecisionTime = 0.0;

public:
    float drinkChance = 0.f;
    engine::Ref<engine::AudioSource> passOutSound;
    float passOutChance = 0.f;
    float passOutDelay = 0.f;

    void Awake() override;
    void ApplyInitialEffect() override;
    void Activate() override;
    void Deactivate(bool fully) override;
    void Update() override;

protected:
    virtual bool DividesThreshold() const { return true; }
    virtual bool CanPassOut() const { return false; }
    /// What the kind adds to the start of a drink (the mouthwash's spit).
    virtual void OnDrinkStarted() {}
    virtual void PassOut() {}

private:
    engine::Routine EndDrink(float delay);
    engine::Routine PassOutAfter(float delay);
};

}  // namespace Passengers
