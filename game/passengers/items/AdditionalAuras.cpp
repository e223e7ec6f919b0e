/*
 * Decides when the noisy items switch on and off and what they play. Each Update first rules out
 * holder states in which the item must rest, then makes a random decision at most once per
 * cooldown, and then calls AuraTickIfDue. The speaker differs in that its switching off is drawn
 * after each clip, inside its playing coroutine. The overridden hooks supply the noise and, for
 * the guitar, the change of pose.
 */
#include "game/passengers/items/AdditionalAuras.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAnimations.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/items/HolderWeakening.h"

namespace Passengers::AdditionalItems {

using namespace engine;

namespace {
// Tells whether the cooldown has passed and, if so, restarts it from now. With last at 10 and a
// cooldown of 2, time 12 is still too early; 12.1 returns true and moves last to 12.1. The call
// therefore uses up the turn, even if the caller then does nothing.
bool Due(double& last, float cooldown) {
    const double now = Time::time;
    if (now <= last + cooldown) return false;
    last = now;
    return true;
}

// Euler angles each in [0, 360).
Vector3 Normalised(Vector3 e) {
    for (int i = 0; i < 3; ++i) {
        e[i] = std::fmod(e[i], 360.f);
        if (e[i] < 0.f) e[i] += 360.f;
    }
    return e;
}
}  // namespace

// Speaker.

void AdditionalSpeaker::StartNoise() { StartCoroutine(PlayNoises()); }

// Plays clips in random order without repeating one until all have been played. Three clips give
// three different plays, then the list is refilled; the last of one round may be the first of the
// next.
Routine AdditionalSpeaker::PlayNoises() {
    _remainingClips = noisesClips;
    while (_isActivated) {
        if (_remainingClips.empty()) _remainingClips = noisesClips;
        // Still empty after the refill means that there are no clips at all; going on would index
        // an empty list.
        if (_remainingClips.empty()) co_return;
        const auto i = static_cast<std::size_t>(Random::Range(0, static_cast<int>(_remainingClips.size())));
        AudioClipPtr clip = _remainingClips[i];
        _remainingClips.erase(_remainingClips.begin() + static_cast<std::ptrdiff_t>(i));
        if (AudioSource* s = noiseSound.get()) {
            s->SetClip(clip);
            s->Play();
        }
        // A null clip has no length and waits 0 seconds, but still passes through the co_await.
        co_await WaitForSeconds(clip ? clip->length : 0.f);
        // Drawn once per finished clip, so a clip is not cut off by this draw. The loop condition
        // then sees the cleared flag and ends.
        if (!_cantBeRandomlyDeactivated && Random::value() < turnOffAfterNoiseChance) Deactivate(false);
    }
}

void AdditionalSpeaker::Update() {
    Passenger* h = Holder();
    if (!_canBeUsed || !h || h->IsKnockedOut() || !h->IsInBus() || h->IsFlying()) return;
    if (!_isActivated) {
        // The order matters: while random activation is barred, Due is not called and the cooldown
        // is not used up, so a decision can follow soon after the bar is lifted.
        if (!_cantBeRandomlyActivated && Due(_lastDecisionTime, makeDecisionCooldown) && Random::value() < turnOnChance)
            Activate();
        return;
    }
    // Reached only when the speaker was already on at the start of this frame.
    AuraTickIfDue();
}

// Guitar.

void AdditionalGuitar::Start() {
    // A hit on the holder interrupts the playing, whatever the chances say.
    if (Passenger* h = Holder()) h->OnGettingHit.AddFor(this, [this] { Deactivate(false); });
    _turnOnChance = initialTurnOnChance;
    _turnOffChance = initialTurnOffChance;
}

void AdditionalGuitar::BeforeSwitchOn() {
    // The resting pose must be saved before the playing pose overwrites it, since BeforeSwitchOff
    // restores it from these fields.
    _basePos = transform().localPosition();
    _baseRot = Normalised(transform().localEulerAngles());
    transform().SetLocalPosition(playingPosition);
    transform().SetLocalRotation(Quat::Euler(playingRotation));
    if (PassengerAnimations* a = passengerAnimationsController.get()) a->StartPlayingGuitar();
}

void AdditionalGuitar::BeforeSwitchOff() {
    transform().SetLocalPosition(_basePos);
    transform().SetLocalRotation(Quat::Euler(_baseRot));
    if (PassengerAnimations* a = passengerAnimationsController.get()) a->StopPlayingGuitar();
}

// Picks one clip for each time the guitar is switched on, unlike the speaker, which keeps changing
// clips.
void AdditionalGuitar::StartNoise() {
    AudioSource* s = noiseSound.get();
    if (!s || noisesClips.empty()) return;
    s->SetClip(noisesClips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(noisesClips.size())))]);
    s->Play();
}

void AdditionalGuitar::Update() {
    Passenger* h = Holder();
    if (!_canBeUsed || !h || h->IsKnockedOut() || h->IsFlying() || h->IsSitting() || h->InInteraction() ||
        h->StartedTransitionToSitting() || !h->IsInBus() || h->IsStandingUp())
        return;
    // One cooldown serves both directions: after switching on, the guitar waits a full cooldown
    // before it may draw to switch off.
    if (Due(_lastDecisionTime, makeDecisionCooldown)) {
        if (_isActivated) {
            if (DrawGrowingChance(_turnOffChance, initialTurnOffChance, turnOffChanceIncrement)) Deactivate(false);
        } else if (DrawGrowingChance(_turnOnChance, initialTurnOnChance, turnOnChanceIncrement)) {
            Activate();
        }
    }
    AuraTickIfDue();
}

// Baby.

void AdditionalBaby::Awake() { HolderWeakening::CheckDivisor(gameObject().name().c_str(), "aggressivenessDivisor", aggressivenessDivisor); }

void AdditionalBaby::Start() {
    _turnOnChance = initialTurnOnChance;
    _turnOffChance = initialTurnOffChance;
}

// Works in two directions: the holder's aggressiveness threshold is divided, while its maximum
// health is multiplied. Without a fight controller neither is touched.
void AdditionalBaby::ApplyInitialEffect() {
    PassengerFight* fight = passengerFightController.get();
    if (!fight) return;
    HolderWeakening::DivideThreshold(*fight, aggressivenessDivisor);
    HolderWeakening::MultiplyMaxHealth(*fight, healthMultiplier);
}

void AdditionalBaby::StartNoise() {
    if (AudioSource* s = noiseSound.get()) s->Play();
}

void AdditionalBaby::Update() {
    Passenger* h = Holder();
    if (!_canBeUsed || !h || h->IsKnockedOut() || !h->IsInBus() || h->IsFlying()) return;
    // Due comes before the bars on random switching here, so the cooldown keeps running while they
    // are set, and a barred turn makes no draw.
    if (Due(_lastDecisionTime, makeDecisionCooldown)) {
        if (_isActivated) {
            if (!_cantBeRandomlyDeactivated && DrawGrowingChance(_turnOffChance, initialTurnOffChance, turnOffChanceIncrement))
                Deactivate(false);
        } else if (!_cantBeRandomlyActivated &&
                   DrawGrowingChance(_turnOnChance, initialTurnOnChance, turnOnChanceIncrement)) {
            Activate();
        }
    }
    AuraTickIfDue();
}

void AdditionalGuitarFactory::StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const {
    // Without this reference the guitar still plays and changes pose, but the holder's playing
    // animation does not start.
    if (auto* g = dynamic_cast<AdditionalGuitar*>(&item)) g->passengerAnimationsController = holder.animationsController.get();
}

void AdditionalBabyFactory::StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const {
    // Must happen before ApplyInitialEffect, which does nothing while this reference is null.
    if (auto* b = dynamic_cast<AdditionalBaby*>(&item)) b->passengerFightController = holder.fightController.get();
}

}  // namespace Passengers::AdditionalItems
