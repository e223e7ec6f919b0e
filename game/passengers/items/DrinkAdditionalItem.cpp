/*
 * Weakens the holder by dividing its fight values, and repeats the division at every drink. Update
 * decides by chance once per cooldown and calls Activate, which starts the animation, the sound
 * and a coroutine that ends the drink after drinkTime. The virtual methods let a kind leave the
 * threshold alone, pass out or add its own step.
 */
#include "game/passengers/items/DrinkAdditionalItem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAnimations.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/items/HolderWeakening.h"

namespace Passengers {

using namespace engine;

// This only reports bad divisors; the item goes on working, since the division itself skips them.
void DrinkAdditionalItem::Awake() {
    if (DividesThreshold()) HolderWeakening::CheckDivisor(gameObject().name().c_str(), "aggressivenessDivisor", aggressivenessDivisor);
    HolderWeakening::CheckDivisor(gameObject().name().c_str(), "healthDivisor", healthDivisor);
}

void DrinkAdditionalItem::ApplyInitialEffect() {
    PassengerFight* fight = passengerFightController.get();
    if (!fight) return;
    if (DividesThreshold()) HolderWeakening::DivideThreshold(*fight, aggressivenessDivisor);
    // Repeated drinks compound: with a divisor of 2, a maximum of 100 becomes 50, then 25.
    HolderWeakening::DivideMaxHealth(*fight, healthDivisor);
}

void DrinkAdditionalItem::Update() {
    Passenger* h = Holder();
    if (!_canBeUsed || !h || h->InInteraction() || h->IsKnockedOut() || !h->IsInBus() || h->IsFlying()) return;
    const double now = Time::time;
    if (now <= _lastDecisionTime + makeDecisionCooldown) return;
    // Set before the draw, so a failed draw also costs a full cooldown.
    _lastDecisionTime = now;
    if (Random::value() < drinkChance) Activate();
}

void DrinkAdditionalItem::Activate() {
    if (!_canBeUsed || _isActivated) return;
    if (PassengerAnimations* a = passengerAnimationsController.get()) a->Drink();
    if (AudioSource* s = drinkSound.get()) s->Play();
    ApplyInitialEffect();
    StartCoroutine(EndDrink(drinkTime));
    OnDrinkStarted();
    // The delay runs apart from the drink: PassOutAfter does not look at _isActivated, so
    // Deactivate does not call it off.
    if (CanPassOut() && Random::value() < passOutChance) StartCoroutine(PassOutAfter(passOutDelay));
    _isActivated = true;
}

Routine DrinkAdditionalItem::EndDrink(float delay) {
    co_await WaitForSeconds(delay);
    Deactivate(false);
}

Routine DrinkAdditionalItem::PassOutAfter(float delay) {
    co_await WaitForSeconds(delay);
    PassOut();
}

void DrinkAdditionalItem::Deactivate(bool) {
    if (!_isActivated) return;
    if (AudioSource* s = drinkSound.get()) s->Stop();
    _isActivated = false;
}

}  // namespace Passengers
