/*
 * Plays a passenger's sounds, varying some so that repeats do not sound alike. Awake ties two of
 * the methods to animation events, and Start fixes the base step volume and this passenger's own
 * hum pitch, which later calls build on. Most methods just play their source, while the three
 * bone-hit sounds share one counter that limits how many sound at once.
 */
#include "game/passengers/PassengerSounds.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace Passengers {

using namespace engine;

namespace {

void PlayAt(AudioSource* source, float pitch) {
    if (!source) return;
    source->SetPitch(pitch);
    source->Play();
}

void PlaySource(AudioSource* source) {
    if (source) source->Play();
}

}  // namespace

// The walking clip's step events and the getting-up clips' sound come to the object that carries
// the animator and this part.
void PassengerSounds::Awake() {
    auto& receiver = engine::AnimationEventReceiver::Of(gameObject());
    // The string has to match the event name in the clip, or the event will not reach this method.
    receiver.Register("PlayStepSound", this, &PassengerSounds::PlayStepSound);
    receiver.Register("PlayStandUpSound", this, &PassengerSounds::PlayStandUpSound);
}

void PassengerSounds::Start() {
    // Kept as the fixed centre for the step variation; starting from the current volume each time
    // would let it drift.
    if (AudioSource* step = stepSound.get()) _defaultStepVolume = step->volume();
    // Drawn once, so the passenger keeps the same voice for its lifetime.
    _hmmPitch = Random::Range(hmmMinPitch, hmmMaxPitch);
    if (AudioSource* hmm = hmmSound.get()) hmm->SetPitch(_hmmPitch);
}

void PassengerSounds::PlayStepSound() {
    AudioSource* step = stepSound.get();
    if (!step) return;
    step->SetPitch(Random::Range(stepMinPitch, stepMaxPitch));
    step->SetVolume(_defaultStepVolume + Random::Range(-stepVolumeRange, stepVolumeRange));
    step->Play();
}

void PassengerSounds::PlayGetHitSound() { PlayAt(getHitSound.get(), Random::Range(getHitMinPitch, getHitMaxPitch)); }
void PassengerSounds::PlayStandUpSound() {
    PlayAt(standUpSound.get(), Random::Range(standUpMinPitch, standUpMaxPitch));
}
// The pitch is set on each call, so a fight hum, 0.1 lower, does not carry over into the next calm
// one.
void PassengerSounds::PlayHmmSound(bool isFight) { PlayAt(hmmSound.get(), isFight ? _hmmPitch - 0.1f : _hmmPitch); }
void PassengerSounds::PlayInteractSound() { PlaySource(interactSound.get()); }
void PassengerSounds::PlayInteractFightSound() { PlaySource(interactFightSound.get()); }
void PassengerSounds::PlayWasServedSound() { PlaySource(wasServedSound.get()); }
void PassengerSounds::PlayScammerWasServedSound() { PlaySource(scammerWasServedSound.get()); }
void PassengerSounds::PlayDiscontentIncreaseSound() { PlaySource(discontentIncreaseSound.get()); }
void PassengerSounds::PlayDiscontentDecreaseSound() { PlaySource(discontentDecreaseSound.get()); }
void PassengerSounds::PlayShrinkSound() { PlaySource(shrinkSound.get()); }
void PassengerSounds::PlayPassOutSound() { PlaySource(passOutSound.get()); }
void PassengerSounds::PlayPunchSound() { PlaySource(punchSound.get()); }
void PassengerSounds::PlayBlockSound() { PlaySource(blockSound.get()); }
void PassengerSounds::PlayGetHitFightSound() { PlaySource(getHitFightSound.get()); }
void PassengerSounds::PlayPickedUpSound() { PlaySource(pickedUpSound.get()); }
void PassengerSounds::PlayLetGoSound() { PlaySource(letGoSound.get()); }
void PassengerSounds::PlayRagdollBoneHitWeakSound() { PlayLimitedHitSound(hitWeakSound.get()); }
void PassengerSounds::PlayRagdollBoneHitMediumSound() { PlayLimitedHitSound(hitMediumSound.get()); }
void PassengerSounds::PlayRagdollBoneHitStrongSound() { PlayLimitedHitSound(hitStrongSound.get()); }

void PassengerSounds::PlayLimitedHitSound(AudioSource* source) {
    // Weak, medium and strong hits count together. With a limit of 3 and three sounding, a fourth
    // is dropped, not queued.
    if (_playingHitSounds >= playingHitSoundsLimit || !source) return;
    source->PlayOneShot(source->clip(), 1.f);
    ++_playingHitSounds;
    // Each counted hit starts one routine that gives its place back after the clip's length; a
    // source without a clip waits 0 seconds.
    StartCoroutine(DecrementPlayingHitSounds(source->clip() ? source->clip()->length : 0.f));
}

Routine PassengerSounds::DecrementPlayingHitSounds(float seconds) {
    co_await WaitForSeconds(seconds);
    --_playingHitSounds;
}

}  // namespace Passengers
