/*
 * Declares the striking items as variations on a timed attack. SwingingAdditionalItem holds the
 * swing itself, and its subclasses add to it through ApplyInitialEffect or the OnStruck hook. The
 * blower shares only the attacking base, and the umbrella stands apart with its own mask, collider
 * and crowd check. Public fields are settings or references to be filled in before use, while
 * private ones hold the state of the current attack or pin.
 */
#pragma once
// The kinds that strike the passengers crowding round their holder: the shopping bag and the
// cane (which also weaken their holder), the trident (which pins the first passenger it strikes),
// the leaf blower and the small umbrella.

#include <cstdint>
#include <memory>

#include "engine/core/Routine.h"
#include "game/frame/IStatsManager.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/items/AttackingAdditionalItem.h"

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Passengers {
class PassengerAnimations;
class PassengerFight;
class PassengerRagdollController;
class RagdollBone;
}  // namespace Passengers

namespace Passengers::AdditionalItems {

/// A swing: the item in its attacking pose with the attack trigger on for attackTime.
class SwingingAdditionalItem : public AttackingAdditionalItem {
public:
    // Local pose relative to the parent, with the rotation in Euler degrees, taken on for the
    // length of a swing.
    engine::Vector3 attackingPosition{0.f};
    engine::Vector3 attackingRotation{0.f};

protected:
    // The resting local pose, saved by Activate and put back by Deactivate; it is meaningful only
    // while a swing is running.
    engine::Vector3 _basePos{0.f};
    engine::Vector3 _baseRot{0.f};

public:
    // May be null, in which case the swing runs without the holder's attack animation.
    engine::Ref<PassengerAnimations> passengerAnimationsController;
    // Seconds from the start of the swing to the sound.
    float whooshDelay = 0.f;
    engine::Ref<engine::AudioSource> whooshSound;

    void Activate() override;
    void Deactivate(bool fully) override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Called after each strike of a swing that passes the layer test, with null when no passenger
    // was struck.
    virtual void OnStruck(engine::Collider&, Passenger*) {}

private:
    engine::Routine Whoosh(float delay);
    engine::Routine EndSwing(float delay);
};

class WeakeningSwingItem : public SwingingAdditionalItem {
public:
    // Both divide a value of the holder's fight controller when ApplyInitialEffect runs, so a
    // larger divisor weakens the holder more. The default of 1 changes nothing.
    float aggressivenessDivisor = 1.f;
    float healthDivisor = 1.f;
    engine::Ref<PassengerFight> passengerFightController;

    void Awake() override;
    void ApplyInitialEffect() override;
};

class AdditionalTorba : public WeakeningSwingItem {};
class AdditionalCane : public WeakeningSwingItem {
protected:
    bool PausesWhileFlying() const override { return true; }
};

class AdditionalTrident : public SwingingAdditionalItem {
public:
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    // The point a pinned bone follows; when null, the trident's own transform is used.
    engine::Ref<engine::Transform> catchPassengerLocation;

private:
    // Set by Pin and cleared by Release. The bone can be null while a passenger is caught, if the
    // ragdoll or its bones are absent.
    engine::Ref<Passenger> _caughtPassenger;
    engine::Ref<RagdollBone> _caughtBone;
    // True if the passenger was down before the pin, so that Release does not wake it.
    bool _caughtPassengerWasKnockedOut = false;
    engine::Ref<PassengerRagdollController> _pinnedRagdoll;
    // Handle of the subscription on _pinnedRagdoll, needed to remove it again; 0 when there is
    // none.
    std::uint64_t _pinToken = 0;

public:
    Passenger* CaughtPassenger() const { return _caughtPassenger.get(); }
    RagdollBone* CaughtBone() const { return _caughtBone.get(); }

    void Start() override;
    void Deactivate(bool fully) override;
    void OnDestroy() override;

protected:
    // Lets go when the holder is flying or knocked out.
    void ReleaseStep() override;
    void OnStruck(engine::Collider& other, Passenger* struck) override;

private:
    void Pin(Passenger& p);
    /// Lets the pinned passenger go; `count` adds to the statistic.
    void Release(bool count);
    // Reached when the ragdoll reports that its bones no longer copy a location, so the trident
    // does not hold on to a passenger already freed.
    void OnPinnedBonesLetGo();
};

class AdditionalLeafBlower : public AttackingAdditionalItem {
public:
    engine::Ref<engine::AudioSource> blowSound;
    engine::Ref<engine::ParticleSystem> blowParticles;

    void Activate() override;
    void Deactivate(bool fully) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    engine::Routine EndBlow(float delay);
};

class AdditionalSmallUmbrella : public PassengerAdditionalItem {
public:
    engine::Ref<engine::Animator> animator;
    // Radius of the sphere around the umbrella in which colliders on passengersMask are counted.
    float nearbyRadius = 0.f;
    engine::LayerMask passengersMask;
    // The count must exceed this number, so 0 opens the umbrella for a single collider.
    int attackThreshold = 0;
    float checkPassengersInterval = 0.f;

private:
    // Earliest game time of the next crowd count. It starts at 0, so the first count is not
    // delayed by an interval.
    double _nextCheckPassengersTime = 0.0;

public:
    // Seconds the umbrella stays open after _lastAttackTime before Update closes it.
    float attackRestoreCooldown = 0.f;

private:
    double _lastAttackTime = 0.0;

public:
    // Layers that can be hit, kept apart from passengersMask, which only decides who counts as a
    // crowd.
    engine::LayerMask attackableMask;
    engine::Ref<engine::Collider> attackCollider;
    float knockPower = 0.f;
    engine::Ref<engine::AudioSource> openSound;
    engine::Ref<engine::AudioSource> closeSound;

    void Awake() override;
    void Update() override;
    void Activate() override;
    void Deactivate(bool fully) override;
    void OnTriggerEnter(engine::Collider& other) override;
    // These four are called by animation events registered in Awake.
    void TurnOnAttackCollider();
    void TurnOffAttackCollider();
    void PlayOpenSound();
    void PlayCloseSound();
};

class AdditionalTorbaFactory : public PassengerAdditionalItemsFactory {
protected:
    void StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const override;
};
// Inherits StoreHolderParts unchanged, which works because the cane is a WeakeningSwingItem too.
class AdditionalCaneFactory : public AdditionalTorbaFactory {};
class AdditionalTridentFactory : public PassengerAdditionalItemsFactory {
protected:
    void StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const override;
};
class AdditionalLeafBlowerFactory : public PassengerAdditionalItemsFactory {};
class AdditionalSmallUmbrellaFactory : public PassengerAdditionalItemsFactory {};

}  // namespace Passengers::AdditionalItems
