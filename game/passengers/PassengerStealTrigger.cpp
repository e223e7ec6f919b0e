/*
 * Moves money from the player's bag to the passenger's stolen total when the player leaves the
 * trigger. The exit handler checks passenger state, layer, bag, cooldown, chance and darkness in
 * turn and returns at the first that fails, with money and timer untouched.
 */
#include "game/passengers/PassengerStealTrigger.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/passengers/Passenger.h"

namespace Passengers {

using namespace engine;

// The cooldown runs from start-up, so nothing is stolen in the first stealCooldown seconds.
void PassengerStealTrigger::Start() { _lastStealTime = static_cast<float>(Time::time); }

void PassengerStealTrigger::OnTriggerExit(Collider& other) {
    Passenger* p = passenger.get();
    if (!p || !p->IsInBus() || p->IsFlying() || p->IsBeingChecked() || p->IsKnockedOut() || p->InInteraction())
        return;
    Player::IMoneyManager* money = engine::LiveInstance(moneyManagerSocket);
    if (!playerMask.Contains(other.gameObject().layer()) || !money || money->TotalAmount() == 0) return;
    const float now = static_cast<float>(Time::time);
    if (now - _lastStealTime < stealCooldown) return;
    IPassengersManager* crowd = engine::LiveInstance(passengersManagerSocket);
    // A chance of 0 never passes, as no draw lies below it.
    if (!crowd || !(Random::value() < crowd->StealInDarkChance())) return;
    if (!crowd->ArePassengerAndPlayerUnlit(&gameObject(), &other.gameObject())) return;
    // Capped by the bag: a draw of 5 from a bag of 3 takes 3.
    const int amount = std::min(Random::Range(minAmountToSteal, maxAmountToSteal), money->TotalAmount());
    p->SetMoneyStolen(p->MoneyStolen() + amount);
    money->DeductAmountFromBag(amount);
    if (AudioSource* s = stealSound.get()) s->PlayOneShot(s->clip());
    // Only a completed theft restarts the cooldown; a failed draw may be tried again at the next
    // exit.
    _lastStealTime = now;
    StartCoroutine(money->PlayStealImageAnimation());
}

}  // namespace Passengers
