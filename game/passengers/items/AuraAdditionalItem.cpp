/*
 * Keeps track of who is inside the item's radius and matches each raised floor with a later
 * removal. Activate fills the list of colliders, AuraTick compares it with a fresh query and
 * replaces it, and RemoveFloors walks the last list when the item goes off or is destroyed. The
 * bonus amount must stay the same while the item is on, because it is not stored per passenger and
 * the removal uses its current value.
 */
#include "game/passengers/items/AuraAdditionalItem.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/passengers/Passenger.h"

namespace Passengers {

using namespace engine;

namespace {
// Only a collider on the passenger's own object counts (bones do not).
Passenger* OwnPassenger(Collider* c) { return c ? c->gameObject().GetComponent<Passenger>() : nullptr; }

// The result is held as Refs because it is kept until the next tick, and a collider may be
// destroyed in between; such an entry then tests as empty.
std::vector<Ref<Collider>> InAura(const Vector3& at, float radius, int mask) {
    std::vector<Ref<Collider>> out;
    for (Collider* c : Physics::OverlapSphere(at, radius, mask)) out.emplace_back(c);
    return out;
}

bool Listed(const std::vector<Ref<Collider>>& list, const Collider* c) {
    return std::any_of(list.begin(), list.end(), [c](const Ref<Collider>& r) { return r.get() == c; });
}

void PruneDestroyed(std::vector<Ref<Collider>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Collider>& r) { return !r; }), list.end());
}
}  // namespace

// The draw uses the chance as it stood before growing. With initial 0.1 and step 0.2, failed draws
// take it to 0.3, 0.5 and so on, held at 1, and a success puts it back to 0.1.
bool DrawGrowingChance(float& chance, float initial, float step) {
    if (Random::value() < chance) {
        chance = initial;
        return true;
    }
    chance = std::clamp(chance + step, 0.f, 1.f);
    return false;
}

void AuraAdditionalItem::Activate() {
    if (!_canBeUsed || _isActivated) return;
    BeforeSwitchOn();
    _affectedPassengersColliders = InAura(transform().position(), discontentRadius, passengersMask.value);
    // Those inside now get their rise below, so the first comparison waits a full interval.
    _nextDiscontentUpdateTime = Time::time + discontentUpdateInterval;
    for (const Ref<Collider>& c : _affectedPassengersColliders)
        if (Passenger* p = OwnPassenger(c.get())) {
            p->IncreaseDiscontent(discontentIncrease);
            p->IncreaseMinDiscontentBonus(minDiscontentBonusIncrease);
        }
    if (ParticleSystem* fx = noiseParticles.get()) {
        // Unparented before the scale is set, so that 1 is the size in the world whatever the
        // item's own scale.
        fx->transform().SetParent(nullptr, true);
        fx->transform().SetLocalScale(Vector3(1.f));
        fx->Play();
    }
    _isActivated = true;
    StartNoise();
}

void AuraAdditionalItem::AuraTickIfDue() {
    if (_isActivated && Time::time > _nextDiscontentUpdateTime) AuraTick();
}

void AuraAdditionalItem::AuraTick() {
    _nextDiscontentUpdateTime = Time::time + discontentUpdateInterval;
    std::vector<Ref<Collider>> now = InAura(transform().position(), discontentRadius, passengersMask.value);
    PruneDestroyed(_affectedPassengersColliders);
    // Both loops need the old list: the first finds those who came in, the second those who left.
    // It may only be replaced after them.
    for (const Ref<Collider>& c : now)
        if (!Listed(_affectedPassengersColliders, c.get()))
            if (Passenger* p = OwnPassenger(c.get())) {
                p->IncreaseDiscontent(discontentIncrease);
                p->IncreaseMinDiscontentBonus(minDiscontentBonusIncrease);
            }
    for (const Ref<Collider>& c : _affectedPassengersColliders)
        if (!Listed(now, c.get()))
            if (Passenger* p = OwnPassenger(c.get())) {
                // With an increase of 10 and a bonus of 4, leaving asks for 5 and 4 back. Coming
                // in again counts as a new entry and brings the full rise once more.
                p->DecreaseDiscontent(discontentIncrease * 0.5f, false);
                p->DecreaseMinDiscontentBonus(minDiscontentBonusIncrease);
            }
    _affectedPassengersColliders = std::move(now);
}

// The list is not cleared here. Both callers check _isActivated first, so after a switch-off the
// floors are not taken twice, and the next Activate replaces the list.
void AuraAdditionalItem::RemoveFloors() {
    PruneDestroyed(_affectedPassengersColliders);
    for (const Ref<Collider>& c : _affectedPassengersColliders)
        if (Passenger* p = OwnPassenger(c.get())) p->DecreaseMinDiscontentBonus(minDiscontentBonusIncrease);
}

void AuraAdditionalItem::Deactivate(bool) {
    if (!_isActivated) return;
    BeforeSwitchOff();
    RemoveFloors();
    if (ParticleSystem* fx = noiseParticles.get()) fx->Stop();
    if (AudioSource* s = noiseSound.get()) s->Stop();
    _isActivated = false;
}

// Going with its holder while on, the item still takes the raised floor away from those
// inside; their discontent stays and nothing is heard or shown.
void AuraAdditionalItem::OnDestroy() {
    if (!_isActivated) return;
    RemoveFloors();
    _affectedPassengersColliders.clear();
}

}  // namespace Passengers
