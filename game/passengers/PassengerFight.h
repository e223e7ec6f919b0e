#pragma once
// A passenger's fight values: health, the aggressiveness that makes it ready to fight, and its
// side of the punch-and-block exchange that the player's fight controller runs. Outside a fight
// it only grows more aggressive with every provocation.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Passengers {

class Passenger;
class PassengerAnimations;
class PassengerAI;
class PassengerMaterial;
class PassengerSounds;

class PassengerFight : public engine::Component {
public:
    engine::Ref<Passenger> regularController;
    engine::Ref<PassengerAnimations> animationsController;
    engine::Ref<PassengerMaterial> materialController;
    engine::Ref<PassengerAI> aiController;
    engine::Ref<PassengerSounds> soundsController;

private:
    std::int32_t _health = 0;
    std::int32_t _maxHealth = 0;
    float _aggressiveness = 0.f;

public:
    float aggressivenessIncrement = 0.f;

private:
    float _aggressivenessThreshold = 0.f;
    bool _isBlocking = false;
    bool _inFight = false;
    bool _isKnockedOut = false;

public:
    /// Seconds its animation freezes when a blow lands in a fight.
    float getHitStunTime = 0.f;
    float deathFlyOutPower = 0.f;

private:
    bool _canPunch = true;
    bool _tookDamage = false;
    bool _isPunching = false;
    bool _readyToFight = false;
    bool _lostFight = false;

public:
    /// A blow landed; the new health.
    engine::Event<int> OnTakeDamage;
    /// Its punch landed.
    engine::Event<> OnAttack;
    engine::Event<> OnKnockedOut;
    engine::Event<> OnStartFight;

    std::int32_t Health() const { return _health; }
    std::int32_t MaxHealth() const { return _maxHealth; }
    /// Heals to the new maximum as well.
    void SetMaxHealth(std::int32_t value) { _health = _maxHealth = value; }
    float AggressivenessThreshold() const { return _aggressivenessThreshold; }
    void SetAggressivenessThreshold(float value) { _aggressivenessThreshold = value; }
    float Aggressiveness() const { return _aggressiveness; }
    bool InFight() const { return _inFight; }
    bool IsKnockedOut() const { return _isKnockedOut; }
    bool ReadyToFight() const { return _readyToFight; }
    bool LostFight() const { return _lostFight; }
    bool IsBlocking() const { return _isBlocking; }
    bool IsPunching() const { return _isPunching; }
    bool CanPunch() const { return _canPunch; }
    void SetCanPunch(bool v) { _canPunch = v; }
    bool TookDamage() const { return _tookDamage; }
    void SetTookDamage(bool v) { _tookDamage = v; }

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("regularController", regularController);
        r.Need("animationsController", animationsController);
        r.Need("materialController", materialController);
        r.Need("aiController", aiController);
        r.Need("soundsController", soundsController);
    }
    void Start() override;

    void StartFightingStage();
    /// Also drops every subscriber of OnAttack and OnTakeDamage.
    void StopFightingStage();
    void TryBlockAttack(bool isLeft);
    void TryTakeDamage(int damage, bool isLeft);
    void StartPunch();
    /// The punch's moment of impact (an animation event).
    void HandleAttack();
    void IncrementAggressiveness();
    void SetAggressive();
    void SetReadyToFight();
    void UnsetReadyToFight() { _readyToFight = false; }
    void SetIsKnockedOut() { _isKnockedOut = true; }
    void UnsetIsKnockedOut() { _isKnockedOut = false; }

private:
    bool PassengerWonFight() const;
    bool PassengerCantBeAggressive() const;
    void HandleValuableTaken(float) { IncrementAggressiveness(); }
    void HandleHitInFight();
};

}  // namespace Passengers
