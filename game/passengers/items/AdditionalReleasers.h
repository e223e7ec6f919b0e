/*
 * Declares the carried items, their loose drops and the factories. Bottle, chicken and ball leave
 * their release to ReleasingAdditionalItem, while the oxygen tank has its own triggers and its own
 * handover to the flying drop. Each drop mixes public tuning values with private clock readings,
 * which its Start, Update and contact callbacks share. Durations are in seconds of Time::time.
 */
#pragma once
// The kinds that get loose when their holder is hit: the soda bottle bursts, the chicken runs
// about in a zigzag and bursts, the beach ball bounces around, and the oxygen tank flies off
// under its leak's thrust dragging its holder along by one bone for a while.

#include <memory>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IStatsManager.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/items/ReleasingAdditionalItem.h"
#include "game/passengers/pickups/PickupableItem.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace Passengers {
class RagdollBone;
}

namespace Passengers::AdditionalItems {

class AdditionalBaban : public ReleasingAdditionalItem {};
class AdditionalChicken : public ReleasingAdditionalItem {};
class AdditionalBeachBall : public ReleasingAdditionalItem {};

// Derives from the plain item base, not the releasing one, so it does its own listening, rolling
// and spawning.
class AdditionalOxygenTank : public PassengerAdditionalItem {
public:
    engine::Prefab dropPrefab;
    float makeDecisionCooldown = 0.f;

private:
    double _lastDecisionTime = 0.0;

public:
    // The chance per roll, not per second; a shorter makeDecisionCooldown therefore makes leaks
    // more frequent too.
    float leakChance = 0.f;

    void Start() override;
    void Update() override;
    void Activate() override;
    void Deactivate(bool fully) override;
};

class AdditionalBabanDrop : public Pickupables::PickupableItem {
public:
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    float forceToApply = 0.f;
    engine::LayerMask collisionMask;
    // Used for the blast's search, whereas collisionMask picks the contacts that make a sound or
    // set the bottle off.
    engine::LayerMask passengersMask;
    float explosionRadius = 0.f;
    float explosionForce = 0.f;
    engine::Ref<engine::AudioSource> appearSound;
    engine::Ref<engine::AudioSource> explodeSound;
    engine::Ref<engine::ParticleSystem> explosionParticles;

private:
    double _appearTime = 0.0;

public:
    // Keep this below explodeTime; otherwise the timer goes first and contacts never set the
    // bottle off.
    float canExplodeTime = 0.f;
    float explodeTime = 0.f;

    void Start() override;
    void Update() override;
    void Interact(engine::GameObject* interactor) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Explode();
};

class AdditionalChickenDrop : public Pickupables::PickupableItem {
public:
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    engine::Ref<engine::Animator> animator;
    float forceToApply = 0.f;
    // The first contact with one of these layers starts the run.
    engine::LayerMask collisionMask;
    engine::LayerMask passengersMask;
    float explosionRadius = 0.f;
    float explosionForce = 0.f;
    float hitPassengersForce = 0.f;
    engine::Ref<engine::AudioSource> appearSound;
    engine::Ref<engine::AudioSource> movingSound;
    engine::Ref<engine::AudioSource> jumpSound;
    engine::Ref<engine::AudioSource> explodeSound;
    engine::Ref<engine::ParticleSystem> explosionParticles;

private:
    double _appearTime = 0.0;

public:
    float explodeTime = 0.f;

private:
    // Turns true at the first landing and is not reset, so the start of the run happens once per
    // chicken.
    bool _isMoving = false;

public:
    float moveForce = 0.f;
    float rotationSpeed = 0.f;
    float changeDirectionInterval = 0.f;

private:
    // A moment on the game clock, not a remaining time; it is moved one interval ahead at each
    // flip.
    double _nextChangeDirectionTime = 0.0;

public:
    // Meant as a sign, 1 or -1. It multiplies rotationSpeed, so another size would also change the
    // turn rate.
    float rotationDirection = 1.f;
    float jumpInterval = 0.f;

private:
    double _nextJumpTime = 0.0;

public:
    // Added to moveForce in a single push, so jumpInterval sets how often the chicken moves
    // forward as well as how often it hops.
    float jumpForce = 0.f;

    bool IsMoving() const { return _isMoving; }
    void Start() override;
    void Update() override;
    void Interact(engine::GameObject* interactor) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Explode();

private:
    void KeepHeadingOnly();
};

class AdditionalBeachBallDrop : public Pickupables::PickupableItem {
public:
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    float forceToApply = 0.f;
    float hitPassengersForce = 0.f;
    engine::LayerMask collisionMask;
    engine::LayerMask passengersMask;
    engine::Ref<engine::AudioSource> appearSound;
    // Limits the sound alone; a ball rolling along the floor would otherwise sound at every new
    // contact.
    float hitSoundCooldown = 0.f;

private:
    double _lastHitSoundTime = 0.0;

public:
    void Start() override;
    void Interact(engine::GameObject* interactor) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

class AdditionalOxygenTankDrop : public Pickupables::PickupableItem {
    // True from the start, so the thrust begins with the first Update and ends for good once
    // leakTime has passed.
    bool _isFlying = true;

public:
    std::vector<engine::Ref<engine::Transform>> leakLocations;
    // Matched to leakLocations by index: entry 2 is the jet shown while nozzle 2 pushes.
    std::vector<engine::Ref<engine::ParticleSystem>> leakParticles;

private:
    // Start replaces this with a random nozzle, or with -1 if there are none, so check the range
    // before indexing.
    int _leakLocationIndex = 0;

public:
    float leakForce = 0.f;
    float leakTime = 0.f;
    // Runs independently of leakTime: the holder can be let go while the tank still flies, or stay
    // tied after it is spent.
    float untieHolderTime = 0.f;

private:
    double _leakStartTime = 0.0;

public:
    float leakLocationChangeCooldown = 0.f;

private:
    double _lastLeakLocationChangeTime = 0.0;
    // True before any tying is done, so a tank destroyed early still goes through Untie, which
    // copes with a missing holder or bone.
    bool _holderTied = true;
    engine::Ref<Passenger> _holder;
    bool _holderWasKnockedOut = false;
    // A Ref that is resolved and checked at each use, since the ragdoll may be gone before the
    // tank is.
    engine::Ref<RagdollBone> _boneToHoldTank;

public:
    engine::Vector3 holdPosOffset{0.f};
    float hitPassengersForce = 0.f;
    engine::LayerMask collisionMask;
    engine::LayerMask passengersMask;
    engine::Ref<engine::AudioSource> appearSound;
    float hitSoundCooldown = 0.f;

private:
    double _lastHitSoundTime = 0.0;

public:
    engine::Ref<engine::AudioSource> airHissSound;

    // Call this and SetBoneToHoldTank before Start; a later call would leave the holder standing
    // and the bone untied.
    void SetHolder(Passenger* p);
    void SetBoneToHoldTank(RagdollBone* b);
    bool IsFlying() const { return _isFlying; }
    bool HolderTied() const { return _holderTied; }
    int LeakLocationIndex() const { return _leakLocationIndex; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

private:
    engine::Routine UntieHolder();
    void Untie();
    void PlayNozzle(bool on);
};

// The factories add nothing to their base; each one just gives its kind a type of its own.
class AdditionalBabanFactory : public PassengerAdditionalItemsFactory {};
class AdditionalChickenFactory : public PassengerAdditionalItemsFactory {};
class AdditionalBeachBallFactory : public PassengerAdditionalItemsFactory {};
class AdditionalOxygenTankFactory : public PassengerAdditionalItemsFactory {};

}  // namespace Passengers::AdditionalItems
