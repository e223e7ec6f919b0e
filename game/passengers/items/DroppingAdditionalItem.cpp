/*
 * Creates drop objects from a limited supply, either by chance in Update or at once through the
 * events subscribed in Start. Both ways lead to Activate, which holds the guards and spends the
 * supply. The item then stays on until the coroutine switches it off, so a hit and a knock-out
 * arriving together give one drop.
 */
#include "game/passengers/items/DroppingAdditionalItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/passengers/Passenger.h"

namespace Passengers {

using namespace engine;

void DroppingAdditionalItem::Start() {
    _dropsLeft = totalDrops;
    _dropChance = initialDropChance;
    // Placed one cooldown ahead, and Update adds another: with a cooldown of 5, the first decision
    // comes a little over 10 seconds after Start.
    _lastDecisionTime = Time::time + makeDecisionCooldown;
    if (Passenger* h = Holder()) h->OnGettingHit.AddFor(this, [this] { Activate(); });
    // The base's switch-off was subscribed first, so a fight knock-out finds the item off.
    if (Passenger* h = Holder()) h->OnKnockedOut.AddFor(this, [this](Passenger*) { Activate(); });
}

void DroppingAdditionalItem::Update() {
    Passenger* h = Holder();
    if (!_canBeUsed || !h) return;
    if (h->IsKnockedOut() || h->IsSitting() || h->StartedTransitionToSitting() || !h->IsInBus()) return;
    if (PausesWhileFlying() && h->IsFlying()) return;
    if (_dropsLeft <= 0) return;
    const double now = Time::time;
    if (now <= _lastDecisionTime + makeDecisionCooldown) return;
    _lastDecisionTime = now;
    if (_isActivated) return;
    // With initial 0.2 and increment 0.3, the chance goes 0.2, 0.5, 0.8, 1. Only a success here
    // resets it; a drop caused by a hit leaves it as it is.
    if (Random::value() < _dropChance) {
        Activate();
        _dropChance = initialDropChance;
    } else {
        _dropChance = std::clamp(_dropChance + dropChanceIncrement, 0.f, 1.f);
    }
}

void DroppingAdditionalItem::Activate() {
    if (!_canBeUsed || _isActivated || gameObject().destroyRequested() || _dropsLeft <= 0) return;
    // Spent before the object is made, so an Instantiate that returns null still uses up a drop.
    --_dropsLeft;
    Transform* at = dropAppearLocation.get();
    GameObject* drop = Instantiate(dropPrefab, at ? at->position() : transform().position(), Quat::identity);
    if (drop) OnDropped(*drop);
    _isActivated = true;
    StartCoroutine(EndDropNextFrame());
}

Routine DroppingAdditionalItem::EndDropNextFrame() {
    co_await WaitForSeconds(0.f);
    Deactivate(false);
}

void DroppingAdditionalItem::Deactivate(bool) {
    if (_isActivated) _isActivated = false;
}

}  // namespace Passengers
