/*
 * Gives callers one Play method per noise; the hum also takes whether a fight is on. Weak, medium
 * and strong bone impacts share one budget: a count of those still sounding is held against a
 * limit, and a routine gives the slot back after a wait in seconds. The hum's pitch is settled at
 * start-up from its min and max, so those must be set before the first frame.
 */
#pragma once
// A passenger's own voices and noises, each an audio source of the template. Most are played
// by animation events; the fight part plays the fight sounds and the ragdoll bones the grab and
// impact sounds, of which only a few may overlap.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

namespace Passengers {

class PassengerSounds : public engine::Component {
public:
    engine::Ref<engine::AudioSource> stepSound;

private:
    float _defaultStepVolume = 1.f;

public:
    float stepMinPitch = 1.f;
    float stepMaxPitch = 1.f;
    float stepVolumeRange = 0.f;
    engine::Ref<engine::AudioSource> getHitSound;
    float getHitMinPitch = 1.f;
    float getHitMaxPitch = 1.f;
    engine::Ref<engine::AudioSource> standUpSound;
    float standUpMinPitch = 1.f;
    float standUpMaxPitch = 1.f;
    engine::Ref<engine::AudioSource> interactSound;
    engine::Ref<engine::AudioSource> interactFightSound;
    engine::Ref<engine::AudioSource> wasServedSound;
    engine::Ref<engine::AudioSource> scammerWasServedSound;
    engine::Ref<engine::AudioSource> hmmSound;

private:
    // The calm pitch of this passenger. A fight hum plays 0.1 below it without changing it, so the
    // next calm hum returns to it.
    float _hmmPitch = 1.f;

public:
    float hmmMinPitch = 1.f;
    float hmmMaxPitch = 1.f;
    engine::Ref<engine::AudioSource> punchSound;
    engine::Ref<engine::AudioSource> blockSound;
    engine::Ref<engine::AudioSource> getHitFightSound;
    engine::Ref<engine::AudioSource> hitWeakSound;
    engine::Ref<engine::AudioSource> hitMediumSound;
    engine::Ref<engine::AudioSource> hitStrongSound;
    // Counted over the three strengths together: with 2, one weak and one strong fill it, and a
    // third impact is dropped, not queued.
    std::int32_t playingHitSoundsLimit = 0;

private:
    // Impacts still holding a slot. Each one added needs one run of DecrementPlayingHitSounds, or
    // the limit stays used up.
    std::int32_t _playingHitSounds = 0;

public:
    engine::Ref<engine::AudioSource> pickedUpSound;
    engine::Ref<engine::AudioSource> letGoSound;
    engine::Ref<engine::AudioSource> discontentIncreaseSound;
    engine::Ref<engine::AudioSource> discontentDecreaseSound;
    engine::Ref<engine::AudioSource> shrinkSound;
    engine::Ref<engine::AudioSource> passOutSound;

    float HmmPitch() const { return _hmmPitch; }
    std::int32_t PlayingHitSounds() const { return _playingHitSounds; }

    void Awake() override;
    void Start() override;

    void PlayStepSound();
    void PlayGetHitSound();
    void PlayStandUpSound();
    void PlayHmmSound(bool isFight);
    void PlayInteractSound();
    void PlayInteractFightSound();
    void PlayWasServedSound();
    void PlayScammerWasServedSound();
    void PlayDiscontentIncreaseSound();
    void PlayDiscontentDecreaseSound();
    void PlayShrinkSound();
    void PlayPassOutSound();
    void PlayPunchSound();
    void PlayBlockSound();
    void PlayGetHitFightSound();
    void PlayPickedUpSound();
    void PlayLetGoSound();
    void PlayRagdollBoneHitWeakSound();
    void PlayRagdollBoneHitMediumSound();
    void PlayRagdollBoneHitStrongSound();

private:
    void PlayLimitedHitSound(engine::AudioSource* source);
    engine::Routine DecrementPlayingHitSounds(float seconds);
};

}  // namespace Passengers
