#pragma once
// The attacking kinds: when enough passenger colliders crowd around the item, it strikes,
// spending an attack from a budget that refills over time.

#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "game/passengers/items/PassengerAdditionalItem.h"

namespace engine {
class Collider;
}

namespace Passengers {

class AttackingAdditionalItem : public PassengerAdditionalItem {
public:
    float nearbyRadius = 0.f;
    engine::LayerMask passengersMask;
    int attackThreshold = 0;
    float attackCooldown = 0.f;

protected:
    double _lastAttackTime = 0.0;

public:
    float checkPassengersInterval = 0.f;

protected:
    double _nextCheckPassengersTime = 0.0;

public:
    int maxAttacks = 0;

protected:
    int _availableAttacks = 0;

public:
    float attackRestoreInterval = 0.f;

protected:
    double _nextAttackRestoreTime = 0.0;

public:
    engine::LayerMask attackableMask;
    engine::Ref<engine::Collider> attackCollider;
    float attackTime = 0.f;
    float knockPower = 0.f;

    int AvailableAttacks() const { return _availableAttacks; }

    void Start() override;
    void Update() override;

    /// The passenger colliders within nearbyRadius, the holder's own included.
    int CountNearby() const;

protected:
    /// The trident's release check, between the budget step and the holder's tests.
    virtual void ReleaseStep() {}
    virtual bool PausesWhileFlying() const { return false; }
    /// A swing hit on whatever the collider belongs to, unless it is the holder; the passenger
    /// the collider belongs to (not the holder), or none.
    Passenger* Strike(engine::Collider& other);
    void SetAttackColliderEnabled(bool on);
};

}  // namespace Passengers
