/*
 * Runs the attack budget and the crowd check that the attacking kinds share. Update refills the
 * budget, lets the kind release a running attack, then tests the holder and the timers before it
 * counts colliders and calls Activate. Strike is there for the kinds to turn a touched collider
 * into a hit.
 */
#include "game/passengers/items/AttackingAdditionalItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/items/ItemHits.h"

namespace Passengers {

using namespace engine;

void AttackingAdditionalItem::Start() { _availableAttacks = maxAttacks; }

int AttackingAdditionalItem::CountNearby() const {
    return static_cast<int>(Physics::OverlapSphere(transform().position(), nearbyRadius, passengersMask.value).size());
}

void AttackingAdditionalItem::Update() {
    if (!_canBeUsed) return;
    const double now = Time::time;
    // One attack comes back per interval, up to maxAttacks. This stands before the holder's tests,
    // so the budget also refills while the holder sits or is knocked out.
    if (_availableAttacks < maxAttacks && now > _nextAttackRestoreTime) {
        ++_availableAttacks;
        _nextAttackRestoreTime = now + attackRestoreInterval;
    }
    ReleaseStep();
    Passenger* h = Holder();
    if (!h || h->IsSitting() || h->InInteraction() || h->IsKnockedOut() || !h->IsInBus()) return;
    if (PausesWhileFlying() && h->IsFlying()) return;
    if (_availableAttacks <= 0) return;
    if (now <= _lastAttackTime + attackCooldown || now <= _nextCheckPassengersTime) return;
    _nextCheckPassengersTime = now + checkPassengersInterval;
    // The count must exceed the threshold: with 3 it takes 4 colliders.
    if (CountNearby() > attackThreshold) {
        Activate();
        --_availableAttacks;
        _lastAttackTime = now;
    }
}

Passenger* AttackingAdditionalItem::Strike(Collider& other) {
    if (!_isActivated || !attackableMask.Contains(other.gameObject().layer())) return nullptr;
    Passenger* struck = ItemHits::PassengerOf(other);
    Passenger* h = Holder();
    if (struck && struck == h) return nullptr;
    // The AI is looked up apart from the passenger. Without a holder there is no swing direction,
    // so nothing is hit, yet the struck passenger is still returned.
    if (auto* ai = other.gameObject().GetComponentInParent<PassengerAI>(); ai && h)
        ItemHits::Hit(*ai, ItemHits::SwingForce(h->transform(), knockPower));
    return struck;
}

void AttackingAdditionalItem::SetAttackColliderEnabled(bool on) {
    if (Collider* c = attackCollider.get()) c->SetEnabled(on);
}

}  // namespace Passengers
