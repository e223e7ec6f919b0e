/*
 * Plays the inspector's sounds, some from animation events bound by name in Awake and others
 * through direct calls. Steps vary around a stored base volume, which Start takes from the audio
 * source and the chase later raises. A sound whose reference is empty is skipped.
 */
#include "game/visitors/ControllerSounds.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/audio/AudioSource.h"
#include "game/frame/StaticUtils.h"

namespace Controllers {

namespace {
void Play(const engine::Ref<engine::AudioSource>& s) {
    if (engine::AudioSource* a = s.get()) a->Play();
}
}  // namespace

void ControllerSounds::Awake() {
    auto& events = engine::AnimationEventReceiver::Of(gameObject());
    events.Register("PlayStepSound", this, &ControllerSounds::PlayStepSound);
    events.Register("PlayCheckSound", this, &ControllerSounds::PlayCheckSound);
    events.Register("PlayThrowSound", this, &ControllerSounds::PlayThrowSound);
    events.Register("PlayScammerSounds", this, &ControllerSounds::PlayScammerSounds);
    events.Register("PlayNoScammerReactionSound", this, &ControllerSounds::PlayNoScammerReactionSound);
}

void ControllerSounds::Start() {
    // Without a step source the base volume keeps its initial 1.
    if (engine::AudioSource* s = stepSound.get()) _defaultStepVolume = s->volume();
}

void ControllerSounds::PlayStepSound() {
    engine::AudioSource* s = stepSound.get();
    if (!s) return;
    Utils::StaticUtils::RandomizeAudioPitch(*s, stepMinPitch, stepMaxPitch);
    // The stored base is passed instead of the source's present volume, which the previous step
    // has already varied; otherwise the variations could pile up from step to step.
    Utils::StaticUtils::RandomizeAudioVolume(*s, _defaultStepVolume, stepVolumeRange);
    s->Play();
}

void ControllerSounds::IncreaseStepVolume() {
    engine::AudioSource* s = stepSound.get();
    if (!s) return;
    s->SetVolume(s->volume() + stepVolumeFollowPlayerIncrease);
    // The raised volume becomes the new base, or the next step would be varied around the old,
    // quieter one.
    _defaultStepVolume = s->volume();
}

void ControllerSounds::PlayCatchPlayerSound() { Play(catchPlayerSound); }

void ControllerSounds::PlayNoScammerReactionSound() {
    engine::AudioSource* s = noScammerReactionSound.get();
    if (!s) return;
    Utils::StaticUtils::RandomizeAudioPitch(*s, noScammerMinPitch, noScammerMaxPitch);
    s->Play();
}

void ControllerSounds::PlayScammerSounds() {
    Play(foundScammerSound);
    Play(scammerReactionSound);
}

void ControllerSounds::PlayCheckSound() { Play(checkSound); }
void ControllerSounds::PlayThrowSound() { Play(throwSound); }
void ControllerSounds::PlayGetHitSound() { Play(getHitSound); }
void ControllerSounds::PlayLeaveBusSound() { Play(leaveBusSound); }
void ControllerSounds::PlayShrinkSound() { Play(shrinkSound); }
void ControllerSounds::PlayScreamMenuSound() { Play(screamMenuSound); }

}  // namespace Controllers
