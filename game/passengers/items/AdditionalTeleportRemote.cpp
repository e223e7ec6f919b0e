/*
 * Teleports the item's holder around the bus at random intervals. Start draws the first due time,
 * and Update, once that time has passed and the holder is fit for it, starts the Teleport
 * coroutine and draws the next. The factory copies the holder's AI and particles into the item; if
 * either reference is empty, the coroutine skips its step and still runs to the end.
 */
#include "game/passengers/items/AdditionalTeleportRemote.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerParticles.h"

namespace Passengers::AdditionalItems {

using namespace engine;

void AdditionalTeleportRemote::Start() {
    _nextTeleportTime = Time::time + Random::Range(minTeleportInterval, maxTeleportInterval);
}

void AdditionalTeleportRemote::Update() {
    Passenger* h = Holder();
    // The due time stays put while these tests fail, so an overdue teleport starts at the first
    // Update that passes them.
    if (!_canBeUsed || !h || h->IsKnockedOut() || h->IsFlying() || h->IsBeingChecked() || !h->IsInBus()) return;
    const double now = Time::time;
    if (now <= _nextTeleportTime) return;
    StartCoroutine(Teleport(teleportDelay));
    // The interval counts from the start of the sequence, which takes 1.5 times the delay: 3
    // seconds for a delay of 2.
    _nextTeleportTime = now + Random::Range(minTeleportInterval, maxTeleportInterval);
}

Routine AdditionalTeleportRemote::Teleport(float delay) {
    if (AudioSource* s = teleportSound.get()) s->Play();
    if (PassengerParticles* p = particlesController.get()) p->PlayTeleportParticles();
    co_await WaitForSeconds(delay);
    if (PassengerAI* ai = aiController.get()) ai->TeleportToRandom();
    co_await WaitForSeconds(delay * 0.5f);
    if (PassengerParticles* p = particlesController.get()) p->StopTeleportParticles();
}

void AdditionalTeleportRemote::Activate() {
    if (_canBeUsed && !_isActivated) _isActivated = true;
}

void AdditionalTeleportRemote::Deactivate(bool) {
    if (_isActivated) _isActivated = false;
}

void AdditionalTeleportRemoteFactory::StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const {
    if (auto* t = dynamic_cast<AdditionalTeleportRemote*>(&item)) {
        t->aiController = holder.aiController.get();
        t->particlesController = holder.particlesController.get();
    }
}

}  // namespace Passengers::AdditionalItems
